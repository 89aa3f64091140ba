#include "rewards/records/CrateAssets.h"

void RegisterCrateAssetTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<CrateItemFallbackGenerator, Engine::Asset>("CrateItemFallbackGenerator", {});
        Fields::Register<CrateBlueprintFactory, Engine::Asset>("CrateBlueprintFactory", {});
        Fields::Register<CrateStackBlueprintFactory, Engine::Asset>("CrateStackBlueprintFactory", {});
        Fields::Register<CrateData, Engine::Asset>("CrateData", {});
        return true;
    }();
    (void)once;
}
