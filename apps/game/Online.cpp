/*
 * Connects the game to a live backend: it makes the client the game's call manager, builds the
 * account services on it and gives them callbacks that show dialogs, block saving and reset the
 * game. The constructor does the wiring, OnLoading starts the platform sync, and MakeRemoteStore
 * gives the cloud save over the same client. Callbacks look up the controller, preloader and
 * screen manager when they run, since these come and go while the backend stays. Prompts that must
 * hold the save still set the block before they show and lift it in their button's action.
 */
#include "apps/game/Online.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "backend/BackendServiceCallStoreWrapper.h"
#include "backend/BackendWire.h"
#include "backend/PlatformSyncDialogs.h"
#include "boot/BaseGameController.h"
#include "boot/Preloader.h"
#include "core/Debug.h"
#include "core/files/PlayerID.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "save/StoreTypes.h"
#include "ui/HelpDialog.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace Game {

namespace {

// A balance as the save choice shows it: truncated, clamped to 32 bits, 0 for NaN.
int32_t TruncatedToInt32(double amount) {
    // NaN is taken out first because clamp would let it through, and casting it to an integer is
    // undefined, as is casting a value out of range. So 12.9 gives 12, -3.7 gives -3 and 3e9 gives
    // 2147483647.
    if (std::isnan(amount))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(amount), double(INT32_MIN), double(INT32_MAX)));
}

// Does nothing without a controller or its settings. The block is a plain flag, not a count: one
// call with false lifts it, however many calls have set it.
void BlockSaving(bool blocked) {
    if (BaseGameController* controller = BaseGameController::instance())
        if (auto* settings = controller->settings())
            settings->blockSaving = blocked;
}

// The boot screen's box while the preloader is up, else the game's basic dialog.
void ShowBlockingDialog(const std::string& title, const std::string& message, const std::string& button,
                        std::function<void()> onButton) {
    // The preloader comes first, as it is the screen in front during boot; its loading visuals are
    // stopped before the box opens.
    if (Preloader* preloader = Preloader::instance()) {
        preloader->StopLoadingVisuals();
        preloader->ShowDialog(title, message, button, {}, std::move(onButton), true, true);
        return;
    }
    if (ScreenManager* screens = ScreenManager::instance()) {
        // The dialog arrives later, after this function has returned, so the lambda keeps its own
        // copies of the texts and the button's action.
        screens->ShowDialogAsync(
            "BasicDialog", true, false, [title, message, button, onButton](Engine::Component* component) {
                if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                    dialog->Initialize(title, message, button, {}, onButton, true, false, true);
            });
        return;
    }
    Moorfield::Core::Debug::LogError("[Backend] No dialog can show \"" + title + "\" now.");
}

}  // namespace

bool OnlineBackend::IsUsableRoot(const std::string& root) {
    try {
        // Joins a sample route to the root as a real call would and looks at the result, so a root
        // that cannot be joined fails too: the exception counts as unusable. rfind with position 0
        // is a test of how the text begins, and it is case-sensitive.
        const std::string joined = Backend::BackendWire::ResolveReference(root, "route");
        return joined.rfind("http://", 0) == 0 || joined.rfind("https://", 0) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

OnlineBackend::OnlineBackend(const std::string& root) {
    // The routes and time policy of the built-in settings, with this root.
    client_ = std::make_unique<BackendClient>();
    // The root and hooks are set before the client is made the shared instance, so nobody reaches
    // it through there half set up.
    client_->SetRootOverride(root);
    BackendClient::Hooks hooks;
    hooks.clientVersion = [] {
        return Preloader::clientVersion ? Preloader::clientVersion() : std::string();
    };
    // The backend refuses this version: the store page is offered. The button
    // opens it and closes the dialog; the game goes on, and what is played is
    // kept on the device (the cloud, which refuses this version, is not asked
    // again in this run).
    BackendClient* client = client_.get();
    hooks.forcedUpdate = [client] {
        // Two blocks with different lives: this one ends with the button, while the block on
        // remote saves is not lifted by it.
        BlockSaving(true);
        Moorfield::GenericStore::GenericStore::instance().SetBlockRemoteDataSave(true);
        ShowBlockingDialog(
            "UPDATE AVAILABLE!",
            "<size=40> A new version is available in the store.\nPlease update your game now!</size>",
            "<size=40>GO TO STORE</size>", [client] {
                // The button may be pressed after this backend is gone. The destructor takes the
                // client out of the shared instance, so the captured pointer is compared before it
                // is used.
                if (BackendServiceCallManager::instance() == client)
                    client->OnOpenAppStoreURLClicked();
                BlockSaving(false);
            });
    };
    hooks.invalidSession = [] {
        BlockSaving(true);
        ShowBlockingDialog("Reload needed",
                           "Your session has expired. The game reloads to sign you in again.", "Reload", [] {
                               // BlockSaving finds the flag through the controller, so the block
                               // is lifted before the reset is asked of that controller.
                               BlockSaving(false);
                               if (BaseGameController* controller = BaseGameController::instance())
                                   controller->ResetGame();
                           });
    };
    client_->SetHooks(std::move(hooks));
    // The shared instance is a bare pointer; client_ keeps the ownership, and the destructor has
    // to clear it.
    BackendServiceCallManager::SetInstance(client_.get());

    // The order matters: the platform sync takes a reference to the game services, and both take
    // one to the client.
    gameServices_ = std::make_unique<AccountGameServices>(*client_);
    platformSync_ = std::make_unique<PlatformSyncService>(*client_, *gameServices_, PlatformSyncHooks());
    // The player id is passed as a function, so it is read when it is needed and not fixed at
    // construction.
    social_ = std::make_unique<AccountSocialSdk>(
        *client_, [] { return Moorfield::Services::PlayerID::PlayerID::GetPlayerID(); });
}

// The hooks capture no controller or screen, so they stay usable across a game reset; while there
// is no controller, the actions do nothing and the questions give an empty or false answer.
PlatformSyncService::Hooks OnlineBackend::PlatformSyncHooks() {
    PlatformSyncService::Hooks sync;
    sync.playerId = [] {
        BaseGameController* controller = BaseGameController::instance();
        return controller && controller->user ? controller->user->playerId() : std::string();
    };
    sync.blockSaving = BlockSaving;
    sync.resetGame = [] {
        if (BaseGameController* controller = BaseGameController::instance())
            controller->ResetGame();
    };
    sync.resetGameWithDelay = [](float seconds) {
        if (BaseGameController* controller = BaseGameController::instance())
            controller->ResetGameWithDelay(seconds);
    };
    sync.setGameGoingToReset = [](bool on) {
        if (BaseGameController* controller = BaseGameController::instance())
            controller->isGameGoingToReset = on;
    };
    sync.isInitialized = [] {
        BaseGameController* controller = BaseGameController::instance();
        return controller != nullptr && controller->isInitialized;
    };
    sync.deviceSummary = [] {
        SaveSummary device;
        const std::shared_ptr<UserData> player = UserData::current();
        // Without a loaded player the summary goes back with its default values, which is not
        // reported as an error.
        if (!player)
            return device;
        device.seasonLabel = "Episode " + std::to_string(player->permanentSeasonNumber());
        const auto modified = Moorfield::GenericStore::GenericStore::instance().LastModifiedTime(
            Moorfield::GenericStore::Category::User);
        // The stored time is turned into local time first, so the label reads as the player's
        // clock does.
        device.lastSaveLabel =
            Moorfield::GenericStore::GenericStore::GetLastSaveLabel(modified.ToLocalTime());
        device.zoltCoins = TruncatedToInt32(player->zoltCoins());
        device.liquor = TruncatedToInt32(player->liquors());
        return device;
    };
    sync.preloaderSaveSelection = [](const SaveSummary& remote, const SaveSummary& device,
                                     std::function<void(const std::string&)> onChoice) {
        // False tells the caller that no choice was shown and onChoice will not be called from
        // here; true means that the preloader has the dialog and the answer comes later through
        // onChoice.
        Preloader* preloader = Preloader::instance();
        if (preloader == nullptr)
            return false;
        preloader->ShowSaveSelectionDialog(
            remote.seasonLabel, remote.lastSaveLabel, remote.zoltCoins, remote.liquor, device.seasonLabel,
            device.lastSaveLabel, device.zoltCoins, device.liquor,
            [onChoice](Moorfield::GenericStore::GSSelectionType type) {
                // The choice travels on as text; a selection that is neither remote nor local
                // becomes an empty string.
                onChoice(type == Moorfield::GenericStore::GSSelectionType::REMOTE  ? "REMOTE"
                         : type == Moorfield::GenericStore::GSSelectionType::LOCAL ? "LOCAL"
                                                                                   : "");
            });
        return true;
    };
    sync.showHelpDialog = [] {
        if (ScreenManager* screens = ScreenManager::instance())
            screens->ShowDialogAsync("HelpDialog", true, false, [](Engine::Component* component) {
                if (auto* help = dynamic_cast<HelpDialog*>(component))
                    help->SetGoBackToSettings(false);
            });
    };
    // Called last, on the struct filled above, so a hook it sets would replace one set here.
    PlatformSyncDialogs::UseScreenDialogs(sync);
    return sync;
}

void OnlineBackend::OnLoading() {
    // Kept apart from the constructor, so the caller decides when the sync starts; the object it
    // needs exists from construction on.
    platformSync_->Initialize();
}

OnlineBackend::~OnlineBackend() {
    // Taken down in the reverse order of their making, since the platform sync refers to the game
    // services.
    platformSync_.reset();
    gameServices_.reset();
    // Clears the shared instance only while it is still this client, so a backend that has put its
    // own client there meanwhile is left in place.
    if (BackendServiceCallManager::instance() == client_.get())
        BackendServiceCallManager::SetInstance(nullptr);
}

std::shared_ptr<Moorfield::GenericStore::IStoreService> OnlineBackend::MakeRemoteStore() {
    // The store gets a bare pointer to the client. Sharing the store does not keep the client
    // alive, so it must not be used after this backend is destroyed.
    auto store = std::make_shared<BackendServiceCallStoreWrapper>(client_.get());
    store->SetInvalidUserPrompt([] {
        if (ScreenManager* screens = ScreenManager::instance())
            screens->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* component) {
                if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                    dialog->Initialize(
                        "Restart?", "This device's player is not known to the server. Restart the game?",
                        "Yes",
                        [] {
                            // The answer other than "Yes": no reset, and the game plays on with
                            // remote saves blocked.
                            Moorfield::GenericStore::GenericStore::instance().SetBlockRemoteDataSave(true);
                        },
                        [] {
                            // The action for "Yes", in the same argument place as the button's
                            // action in ShowBlockingDialog.
                            if (BaseGameController* controller = BaseGameController::instance())
                                controller->ResetGame();
                        },
                        false, false, true);
            });
    });
    // Another device saved this account since this run loaded it: the game
    // reloads, which loads the newer cloud progress and offers the save choice
    // when this device's own differs. Saving is blocked until then, so nothing
    // of either device is overwritten unasked.
    store->SetStaleSavePrompt([] {
        // Set before the dialog is asked for, because the screen manager opens it later and a save
        // could run in between.
        BlockSaving(true);
        ShowBlockingDialog("Progress changed",
                           "This account was played on another device. The game reloads to pick up its "
                           "progress.",
                           "Reload", [] {
                               BlockSaving(false);
                               if (BaseGameController* controller = BaseGameController::instance())
                                   controller->ResetGame();
                           });
    });
    return store;
}

}  // namespace Game
