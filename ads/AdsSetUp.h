#pragma once
// The ads module's set-up: registers its dialogs.
//
// Threading: main thread, before the first blueprint is read.

void SetUpAds();
