#include "map/records/MapPanelData.h"

void RegisterMapPanelTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<MapPanelMappings>("MapPanelMappings",
                                                   {Engine::Fields::Field("keys", &MapPanelMappings::keys)});
        Engine::Fields::Register<MapPanelBlueprintList, Engine::Asset>("MapPanelBlueprintList", {});
        return true;
    }();
    (void)once;
}
