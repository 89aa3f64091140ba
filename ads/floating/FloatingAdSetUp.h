#pragma once
// The floating ads' set-up: registers the flying node and the offer dialog
// with the engine's types. Idempotent.
//
// Threading: main thread.

void SetUpFloatingAds();
