#pragma once
// The crate assets the configuration assets reference or hold: the fallback
// item generators (data/records/CrateItemFallbackGenerator.h), the card
// blueprint factories (the card views' design data,
// characters/records/CrateCardFactories.h) and the crates themselves. The
// crates subsystem fills in the generators and crates.
//
// Threading: main thread.

#include "characters/records/CrateCardFactories.h"
#include "data/records/CrateItemFallbackGenerator.h"
#include "engine/Bundles.h"
#include "rewards/records/CrateData.h"

// Registers the records above (the card factories too) with the field
// registry. Idempotent.
void RegisterCrateAssetTypes();
