#pragma once
// The economy asset of one world (variables, equations, modifiers). The game
// data holds one per world; the economy subsystem reads its insides.
//
// Threading: main thread only.

#include "engine/Bundles.h"

class Economy : public Engine::Asset {};

// Registers Economy and its reference. Idempotent.
void RegisterEconomyAssetTypes();
