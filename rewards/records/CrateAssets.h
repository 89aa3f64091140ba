#pragma once
// The crate assets the configuration assets reference or hold: the fallback
// item generators, the card blueprint factories (the card views' design data,
// characters/records/CrateCardFactories.h) and the crates themselves. The
// crates subsystem fills in the generators and crates.
//
// Threading: main thread.

#include "characters/records/CrateCardFactories.h"
#include "engine/Bundles.h"
#include "rewards/records/CrateData.h"

class CrateItemFallbackGenerator : public Engine::Asset {};

// Registers the records above (the card factories too) with the field
// registry. Idempotent.
void RegisterCrateAssetTypes();
