#pragma once
// The promotions module's set-up: registers its dialog and the grid its
// newer templates lay the cards out with.
//
// Threading: main thread, before the first blueprint is read.

void SetUpPromos();
