#pragma once
// The generator of the items a crate gives when what it would give is not
// available (an unlock already owned, say). The game data's configuration
// holds the generators of its reward tracks; the crates subsystem fills in
// what they generate.
//
// Threading: main thread.

#include "engine/Bundles.h"

class CrateItemFallbackGenerator : public Engine::Asset {};

// Registers the generator with the field registry. Idempotent.
void RegisterCrateItemFallbackGeneratorType();
