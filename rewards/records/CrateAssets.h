#pragma once
// The crate assets the configuration assets reference or hold: the fallback
// item generators (data/records/CrateItemFallbackGenerator.h), the card
// blueprint factories (the card views' design data,
// characters/records/CrateCardFactories.h) and the crates themselves. The
// crates subsystem fills in the generators and crates.
//
// Threading: main thread.

#include <memory>
#include <string>
#include "characters/records/CrateCardFactories.h"
#include "data/records/CrateItemFallbackGenerator.h"

#include "engine/Bundles.h"
#include "engine/Json.h"
#include "rewards/records/CrateData.h"

// An equation of a crate's design data from its stored form ({"name",
// "formula"}, the name `defaultName` when it has none); null for none, for a
// form that is not an equation and for a formula that does not compile (both
// logged, naming `where`), so a broken bound counts as 0 and a broken weight
// is never drawn. `wellFormed`, when given, says whether the form was one.
std::shared_ptr<EconomyEquation> ReadCrateEquation(const Engine::Json& json, const std::string& where,
                                                   const std::string& defaultName,
                                                   bool* wellFormed = nullptr);

// Registers the records above (the card factories too) with the field
// registry. Idempotent.
void RegisterCrateAssetTypes();
