/*
 * Registers the panel list type and fills the list's blueprint cache, which At then reads by
 * reference index.
 */
#include "data/records/MapPanelData.h"

void RegisterMapPanelTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        RegisterMapPanelMappingTypes();
        Engine::Fields::Register<MapPanelBlueprintList, Engine::Asset>(
            "MapPanelBlueprintList",
            {Engine::Fields::Field("blueprints", &MapPanelBlueprintList::blueprints)});
        return true;
    }();
    (void)once;
}

std::shared_ptr<Engine::Blueprint> MapPanelBlueprintList::At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= cachedBlueprints.size())
        return nullptr;
    return cachedBlueprints[static_cast<size_t>(index)];
}

Engine::Routine MapPanelBlueprintList::Preload() {
    std::vector<std::shared_ptr<Engine::Blueprint>> cache;
    cache.reserve(blueprints.size());
    for (BlueprintRef& reference : blueprints) {
        co_yield reference.LoadAsyncRoutine(nullptr);
        // A failed load still adds an entry: if the second of three fails, the third stays at
        // index 2.
        cache.push_back(reference.IsAssetLoaded() ? reference.asset() : nullptr);
    }
    // Replaced only after the last load, so until then At answers from the former cache.
    cachedBlueprints = std::move(cache);
}
