/*
 * Describes the fallback generator's fields and registers its type along with the equation field
 * type it is built from.
 */
#include "data/records/CrateItemFallbackGenerator.h"

MOORFIELD_RECORD_DESCRIBE(CrateItemFallbackGenerator, MOORFIELD_CRATE_ITEM_FALLBACK_GENERATOR)

void RegisterCrateItemFallbackGeneratorType() {
    // The static's initialiser runs on the first call only, so repeated calls register nothing
    // again.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<EconomyEquationField>("EconomyEquationField",
                                                       EconomyEquationField::SerialisedFields());
        Engine::Fields::Register<CrateItemFallbackGenerator, Engine::Asset>(
            "CrateItemFallbackGenerator", CrateItemFallbackGenerator::SerialisedFields());
        return true;
    }();
    (void)once;
}
