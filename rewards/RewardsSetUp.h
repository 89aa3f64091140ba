#pragma once
// The rewards module's set-up: registers the loot and crate data, the crate rows' items, and the reward
// dialogs (crates, welcome back, credits, deep links, time skips, the offer wall's notice, a purchase's
// success). The boot calls it once, from SetUpModules (boot/ModuleSetUps.h), before any design data is read;
// a second call does nothing. A new type, dialog or data kind of this module is registered here, never in the
// boot. The tables the module's classes read are the wiring's (engine/Wiring.h): they need no entry here.

void SetUpRewards();
