#include "boot/BootHooks.h"

#include "rewards/GameRewardGrants.h"

#include <cstdio>

#include "app/ApplicationPause.h"
#include "app/ApplicationVersion.h"
#include "app/UnixTimerService.h"
#include "boot/AdBonusStartUp.h"
#include "boot/BaseGameController.h"
#include "boot/Preloader.h"
#include "characters/Character.h"
#include "characters/cards/CardPorts.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "engine/Wiring.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "rewards/crates/GameCrates.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"

namespace BootHooks {

using Moorfield::GenericStore::GenericStore;

namespace {

// Cash earned as the save choice shows it: whole, in groups of three (the
// design data's short forms are not loaded yet when it asks); none without progress.
std::string EarnedText(double cash) {
    if (!(cash >= 0))
        return "";
    if (cash >= 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", cash);
        return text;
    }
    return FormattingUtilities::FloorToDecimalPlaces(cash, 0);
}

bool AskWithThePreloader(const GenericStore::SelectionLabels& remote,
                         const GenericStore::SelectionLabels& local, GenericStore::SelectionAnswer answer) {
    Preloader* preloader = Preloader::_instance();
    if (preloader == nullptr)
        return false;
    preloader->ShowSaveSelectionDialog(
        remote.season, remote.lastSave, remote.zoltCoins, remote.liquor, local.season, local.lastSave,
        local.zoltCoins, local.liquor, std::move(answer),
        Preloader::SaveSelectionDetails{EarnedText(remote.cashEarned), EarnedText(local.cashEarned),
                                        remote.moreProgress});
    return true;
}

}  // namespace

bool SavingBlocked() {
    const auto settings = BaseGameController::currentSettings();
    return settings && settings->blockSaving;
}

void InstallStoreHooks(GenericStore& store) {
    Engine::Wiring::Installer installing("boot: BootHooks::InstallStoreHooks (BootHooks)");
    store.SetSelectionPrompt(AskWithThePreloader);
    store.SetSavingBlocked(SavingBlocked);
    store.SetSaveClock([] { return UnixTimerService::SafeNow(true); });
}

void InstallStoreHooks(Moorfield::GenericStore::LocalStoreService& service) {
    Engine::Wiring::Installer installing("boot: BootHooks::InstallStoreHooks (BootHooks)");
    service.SetSavingBlocked(SavingBlocked);
}

void ClearStoreHooks(GenericStore& store) {
    store.SetSelectionPrompt(nullptr);
    store.SetSavingBlocked(nullptr);
    store.SetSaveClock(nullptr);
}

void InstallControllerHooks() {
    Engine::Wiring::Installer installing("boot: BootHooks::InstallControllerHooks (BootHooks)");
    ApplicationPause::SetSubscriber([](ApplicationPause::Handler handler) {
        BaseGameController* controller = BaseGameController::instance();
        return controller ? controller->onApplicationPause.Subscribe(std::move(handler))
                          : Engine::Subscription();
    });
    UserData::SetCurrentSource([]() -> std::shared_ptr<UserData> {
        BaseGameController* controller = BaseGameController::instance();
        return controller && controller->user ? controller->user->userData() : nullptr;
    });
    PlayerRecordSources::Edit().progress = [](UserDataContent mode) -> std::shared_ptr<UserProgressData> {
        BaseGameController* controller = BaseGameController::instance();
        if (controller == nullptr)
            return nullptr;
        return mode == UserDataContent::TimeLimitedEvent ? controller->eventContentProgression
                                                         : controller->permanentContentProgression;
    };
    PlayerRecordSources::Edit().applicationVersion = [] {
        const ApplicationVersion* version = ApplicationVersion::instance;
        return version ? version->version() : std::string();
    };
    PlayerRecordSources::Edit().accountUid = [] { return GenericStore::instance().uid(); };
}

void InstallPlayerHooks(UserDataService& data, GameUserService& saves) {
    Engine::Wiring::Installer installing("boot: BootHooks::InstallPlayerHooks (BootHooks)");
    // The player's character records, their look-ups and the upgrade the
    // repeaters share come from the characters subsystem.
    InstallCharacterServices();
    // The character and business cards read the player through its ports.
    CardPorts::Install({&data, &data, &data, &data, &data});
    // The businesses read the ad bonus through their port; the player service switches it.
    InstallAdBonus();
    // The program's reward grants book into the player's wallet, cards and account.
    GameRewardGrants::Install({.wallet = [&data]() -> Wallet* { return &data; },
                               .cards = [&data]() -> PlayerCards* { return &data; },
                               .user = [] { return UserData::current(); }});
    // The crates the businesses' breakpoints and the other rewards open.
    GameCrates::Install({.wallet = [&data]() -> Wallet* { return &data; },
                         .cards = [&data]() -> PlayerCards* { return &data; },
                         .owned = [&data]() -> const OwnedItems* { return &data; },
                         .data = []() -> const DataManager* { return DataManager::instance(); },
                         .contentMode = [&data] { return data.contentMode(); }});
    // An opened crate is saved at once, on the device and in the cloud, so
    // that a kill right after gives nothing twice and loses nothing.
    Features::Crates::Dialog::CrateDialog::services().saveRemote = [&saves] {
        saves.SaveData(Moorfield::GenericStore::StoreServiceType::Both);
    };
    data.SetNowSource([] { return UnixTimerService::SafeNow(); });
    saves.SetSettingsSource([]() -> std::optional<GameUserService::Settings> {
        const auto settings = BaseGameController::currentSettings();
        if (!settings)
            return std::nullopt;
        return GameUserService::Settings{settings->blockSaving.load(), settings->localSaveAttemptSeconds,
                                         settings->remoteSaveAttemptSeconds};
    });
}

void ClearControllerHooks() {
    ApplicationPause::SetSubscriber(nullptr);
    UserData::SetCurrentSource(nullptr);
    PlayerRecordSources::Edit().progress = nullptr;
    PlayerRecordSources::Edit().applicationVersion = nullptr;
    PlayerRecordSources::Edit().accountUid = nullptr;
}

}  // namespace BootHooks
