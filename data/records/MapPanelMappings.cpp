/*
 * Registers the two mapping records under their field names and looks up a slot's character name
 * by a linear search.
 */
#include "data/records/MapPanelMappings.h"

#include "engine/Fields.h"

void RegisterMapPanelMappingTypes() {
    // The static initialiser runs on the first call only; RegisterMapPanelTypes calls this too, so
    // repeated calls must do nothing.
    static const bool once = [] {
        Engine::Fields::Register<StringMapping>("StringMapping",
                                                {Engine::Fields::Field("key", &StringMapping::key),
                                                 Engine::Fields::Field("value", &StringMapping::value)});
        Engine::Fields::Register<MapPanelMappings>(
            "MapPanelMappings", {Engine::Fields::Field("keys", &MapPanelMappings::keys),
                                 Engine::Fields::Field("automatedBusinessTravelerKey",
                                                       &MapPanelMappings::automatedBusinessTravelerKey),
                                 Engine::Fields::Field("characters", &MapPanelMappings::characters)});
        return true;
    }();
    (void)once;
}

std::string MapPanelMappings::GetValue(const std::string& key) const {
    for (const StringMapping& mapping : characters)
        if (mapping.key == key)
            return mapping.value;
    // A key mapped to an empty value gives the same result, so callers can't tell it from an
    // unlisted key.
    return {};
}
