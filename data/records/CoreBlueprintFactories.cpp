/*
 * Resolves the two factory references through LoadedAsset, which lets const getters fill the
 * caches inside the references.
 */
#include "data/records/CoreBlueprintFactories.h"

using Moorfield::Services::AssetManagement::LoadedAsset;

std::shared_ptr<CrateBlueprintFactory> CoreBlueprintFactories::crateCardFactory() const {
    return LoadedAsset(_crateCardFactory);
}

std::shared_ptr<CrateStackBlueprintFactory> CoreBlueprintFactories::crateCardStackFactory() const {
    return LoadedAsset(_crateCardStackFactory);
}
