#pragma once
// The generator of the items a crate gives when what it would give is not
// available: an unlock the player already owns becomes cards of it, and shards
// of an owned unlock become its cards. The design data holds the amounts as
// economy equations; the crates subsystem reads them
// (rewards/crates/CrateItemFallbacks.h). The game data's configuration holds
// one generator per reward track.
//
// Threading: main thread.

#include "data/records/EconomyEquationField.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"

class CrateItemFallbackGenerator : public Engine::Asset {
#define MOORFIELD_CRATE_ITEM_FALLBACK_GENERATOR(F, H, P)   \
    P(EconomyEquationField, _characterCardCountFallback, ) \
    P(EconomyEquationField, _repeaterCardCountFallback, )  \
    P(EconomyEquationField, _costumeCardCountFallback, )   \
    P(EconomyEquationField, _shardCardCountFallback, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CRATE_ITEM_FALLBACK_GENERATOR)
};

// Registers the generator with the field registry. Idempotent.
void RegisterCrateItemFallbackGeneratorType();
