#pragma once
// The crate assets the configuration assets reference or hold: the fallback
// item generators, the card blueprint factories and the crates themselves. The
// crates subsystem fills them in.
//
// Threading: main thread.

#include "engine/Bundles.h"
#include "rewards/records/CrateData.h"

class CrateItemFallbackGenerator : public Engine::Asset {};
class CrateBlueprintFactory : public Engine::Asset {};
class CrateStackBlueprintFactory : public Engine::Asset {};

// Registers the records above with the field registry. Idempotent.
void RegisterCrateAssetTypes();
