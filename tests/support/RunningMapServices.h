#pragma once
// The map's services as a test has them running: each service the test made
// (it installs itself while it lives), as the boot would hand them to the map
// screen. Read when called, so a test that makes a service later asks again.
// SetUpMapScreen does for a manager-made map what the boot does.

#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "economy/repeaters/MultiBuyService.h"
#include "economy/trades/TradeService.h"
#include "map/GameBadgeNotificationService.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "map/ports/MapServices.h"
#include "ui/GameScreenManager.h"
#include "ui/ScreenTypes.h"

namespace Testing {

inline MapServices RunningMapServices() {
    MapServices services;
    services.screens = GameScreenManager::instance();
    services.hud = HudManager::instance();
    services.sequences = SequenceService::instance();
    services.multiBuy = MultiBuyService::instance();
    services.trades = TradeService::instance();
    services.badges = GameBadgeNotificationService::instance();
    services.timers = TimerService::instance();
    services.traveller = dynamic_cast<MapAutomatedBusinessTraveller*>(AutomatedBusinessTraveller::instance());
    return services;
}

// Has the manager make the map screen and hands it the running services, as
// the boot does before the map's first entry (a map already entered keeps its own).
inline void SetUpMapScreen(GameScreenManager& screens) {
    if (auto* map = dynamic_cast<GameMapScreen*>(screens.GetScreen(ScreenID::Map));
        map && !map->IsInitialized())
        map->SetUp(RunningMapServices());
}

}  // namespace Testing
