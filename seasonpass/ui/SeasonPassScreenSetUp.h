#pragma once
// Registers the season-pass screen's types for blueprints (the screen, its
// goal cards, milestone rows and reward cards, the lootable points, the
// gradient, the developers' points buttons) and the pass's tutorial steps.
// Idempotent; the module's set-up calls it.
//
// Threading: main thread.

void SetUpSeasonPassScreen();
