#include "map/MapSetUp.h"

#include "engine/Wiring.h"
#include "events/ui/EventUiSources.h"
#include "map/GameMapScreen.h"
#include "map/MapScreenTypes.h"
#include "ui/GameScreenManager.h"

void SetUpMap() {
    Engine::Wiring::Program().SetUpOnce("map", [] {
        RegisterMapScreenTypes();
        // An event's collected rewards restart the town's production (on the map only).
        EventUiSources::Installed().restartMapProduction = [] {
            GameScreenManager* screens = GameScreenManager::instance();
            if (auto* map = screens != nullptr ? dynamic_cast<GameMapScreen*>(screens->mapScreen()) : nullptr)
                map->RestartAllPanelsProduction();
        };
    });
}
