/*
 * Registers the map's mapping records and blueprint list type with the field registry, and looks
 * up which character a slot key stands for. The lookup scans the registered characters list, so
 * the order of that list decides between duplicates.
 */
#include "map/records/MapPanelData.h"

void RegisterMapPanelTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<StringMapping>("StringMapping",
                                                {Engine::Fields::Field("key", &StringMapping::key),
                                                 Engine::Fields::Field("value", &StringMapping::value)});
        Engine::Fields::Register<MapPanelMappings>(
            "MapPanelMappings", {Engine::Fields::Field("keys", &MapPanelMappings::keys),
                                 Engine::Fields::Field("automatedBusinessTravelerKey",
                                                       &MapPanelMappings::automatedBusinessTravelerKey),
                                 Engine::Fields::Field("characters", &MapPanelMappings::characters)});
        // Registered with an empty field list: the registry knows the type and its Engine::Asset
        // base, but neither of its blueprint vectors.
        Engine::Fields::Register<MapPanelBlueprintList, Engine::Asset>("MapPanelBlueprintList", {});
        return true;
    }();
    (void)once;
}

std::string MapPanelMappings::GetValue(const std::string& key) const {
    for (const StringMapping& mapping : characters)
        if (mapping.key == key)
            return mapping.value;
    // A missing key and a key mapped to an empty value read the same to the caller.
    return {};
}
