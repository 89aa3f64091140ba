#include "boot/AdBonusStartUp.h"

#include "ads/AdBonusRunner.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"

namespace {

UserDataService* RunningPlayer() {
    return UserDataService::instance();
}

}  // namespace

void InstallAdBonus() {
    Engine::Wiring::Installer installing("boot: InstallAdBonus (AdBonusStartUp)");
    AdBonus::SetInstance(&AdBonusRunner::Installed());
    // The player's side, read from the running player service at each call
    // (a test's player may go before the install is cleared); the clock, the
    // game data and the notifications come with the video features' install
    // (AdFeaturesStartUp).
    AdBonusRunner::Sources& sources = AdBonusRunner::sources();
    sources.hasPlayer = [] { return UserData::current() != nullptr; };
    sources.contentMode = [] {
        const UserDataService* running = RunningPlayer();
        return running != nullptr ? running->contentMode() : UserDataContent::None;
    };
    sources.adBonusEndTimeUtc = [] {
        const UserDataService* running = RunningPlayer();
        return running != nullptr ? running->adBonusEndTimeUtc() : Engine::DateTime::MinValue();
    };
    sources.notificationPermissionRequested = [] {
        const UserDataService* running = RunningPlayer();
        return running != nullptr && running->notificationPermissionRequested();
    };
    sources.setAdBonusEndTimeUtc = [](UserDataContent content, Engine::DateTime end) {
        if (UserDataService* running = RunningPlayer())
            running->SetAdBonusEndTimeUtc(content, end);
    };
    sources.globalBonusChanged = [] {
        if (UserDataService* running = RunningPlayer())
            running->HandleGlobalBonusChanged();
    };
    UserDataService::SetAdBonusUpdate([] { AdBonusRunner::Installed().UpdateAdBonus(); });
}

void ClearAdBonus() {
    if (AdBonus::instance() == &AdBonusRunner::Installed())
        AdBonus::SetInstance(nullptr);
    UserDataService::SetAdBonusUpdate({});
    AdBonusRunner::sources() = {};
}
