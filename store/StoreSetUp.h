#pragma once
// The store module's set-up: registers the store screen's types (the screen,
// its sections, cards and dialogs). The boot calls it once, from SetUpModules
// (boot/ModuleSetUps.h), before any design data is read; a second call does
// nothing. A new type, dialog or data kind of this module is registered here,
// never in the boot.

void SetUpStore();
