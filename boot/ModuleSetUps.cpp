#include "boot/ModuleSetUps.h"

#include "ads/AdsSetUp.h"
#include "ads/floating/FloatingAdSetUp.h"
#include "backend/BackendSetUp.h"
#include "characters/CharactersSetUp.h"
#include "data/DataSetUp.h"
#if defined(MOORFIELD_DEV)
#include "devtools/DevtoolsSetUp.h"
#endif
#include "economy/EconomySetUp.h"
#include "events/EventsSetUp.h"
#include "goals/GoalsSetUp.h"
#include "leaderboards/LeaderboardsSetUp.h"
#include "map/MapSetUp.h"
#include "platform/PlatformSetUp.h"
#include "promos/PromosSetUp.h"
#include "rewards/RewardsSetUp.h"
#include "seasonpass/ui/SeasonPassHudSetUp.h"
#include "seasonpass/ui/SeasonPassScreenSetUp.h"
#include "store/StoreSetUp.h"
#include "story/StorySetUp.h"
#include "ui/UiSetUp.h"
#include "webshop/WebShopSetUp.h"

void SetUpModules() {
    // In the order of the module graph (docs/architecture.md); the modules with
    // nothing to register have no set-up.
    SetUpData();
    SetUpEconomy();
    SetUpPlatform();
    SetUpUi();
    SetUpAds();
    SetUpBackend();
    SetUpCharacters();
    SetUpRewards();
    SetUpGoals();
    SetUpEvents();
    SetUpStory();
    SetUpStore();
    SetUpPromos();
    SetUpLeaderboards();
    // The floating ads' flying node and offer dialog, before the map's HUD that holds the node.
    SetUpFloatingAds();
    // The season pass's map button and dialogs, before the map's HUD that holds the button.
    SetUpSeasonPassHud();
    SetUpMap();
    SetUpWebShop();
    SetUpSeasonPassScreen();
#if defined(MOORFIELD_DEV)
    // The developer tools' module is in development builds only.
    SetUpDevtools();
#endif
}
