#pragma once
// The season pass's map button and dialogs: registers their component types
// for the blueprints. Called by SetUpModules (boot/ModuleSetUps.cpp).
//
// Threading: main thread, at start-up.

void SetUpSeasonPassHud();
