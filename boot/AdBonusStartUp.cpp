#include "boot/AdBonusStartUp.h"

#include "ads/AdBonusRunner.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"

void InstallAdBonus() {
    Engine::Wiring::Installer installing("boot: InstallAdBonus (AdBonusStartUp)");
    AdBonus::SetInstance(&AdBonusRunner::Installed());
    AdBonusRunner::sources() = {
        .hasPlayer = [] { return UserData::current() != nullptr; },
        .setAdBonusEndTimeUtc =
            [](UserDataContent content, Engine::DateTime end) {
                if (UserDataService* player = UserDataService::instance())
                    player->SetAdBonusEndTimeUtc(content, end);
            },
        .globalBonusChanged =
            [] {
                if (UserDataService* player = UserDataService::instance())
                    player->HandleGlobalBonusChanged();
            },
    };
    UserDataService::SetAdBonusSwitch([](bool active) { AdBonusRunner::Installed().Switch(active); });
}

void ClearAdBonus() {
    if (AdBonus::instance() == &AdBonusRunner::Installed())
        AdBonus::SetInstance(nullptr);
    UserDataService::SetAdBonusSwitch({});
    AdBonusRunner::sources() = {};
}
