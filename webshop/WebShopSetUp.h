#pragma once
// The web shop module's set-up: registers its types (the buy button). The
// boot calls it once, from SetUpModules (boot/ModuleSetUps.h), before any
// design data is read; a second call does nothing.

void SetUpWebShop();
