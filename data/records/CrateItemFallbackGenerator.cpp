#include "data/records/CrateItemFallbackGenerator.h"

void RegisterCrateItemFallbackGeneratorType() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<CrateItemFallbackGenerator, Engine::Asset>("CrateItemFallbackGenerator", {});
        return true;
    }();
    (void)once;
}
