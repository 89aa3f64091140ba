#pragma once
// PlatformSyncService: ties the player's save to the account of the phone
// platform's game services. It asks the backend whom the signed-in id is
// linked to and then adopts the cloud save at once (the same account), asks
// the player to choose between the cloud's and the device's save (another
// account), or links the id (no account yet); it also re-points and removes
// the link. It is the settings dialog's IPlatformSyncService while it lives,
// and checks once after the start whether the player is signed in with no id
// stored yet (the deferred start-up check).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/records/BackendError.h"
#include "backend/LinkDialogs.h"
#include "backend/records/SilentBootRaceHandler.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "ui/ports/IPlatformSyncService.h"

class BackendClient;
namespace Moorfield::Core {
class Task;
}
namespace Sdk::GameServices {
class GameServicesKit;
}

// One side of the save choice.
struct SaveSummary {
    std::string seasonLabel, lastSaveLabel;
    int32_t zoltCoins = 0, liquor = 0;
};

class PlatformSyncService final : public IPlatformSyncService {
public:
    static constexpr const char* NO_AUTO_SIGN_IN = "NO_AUTO_SIGN_IN";
    // Seconds after Initialize before the deferred start-up check looks.
    static constexpr double DEFERRED_CHECK_SECONDS = 10;
    using AlreadyAuthenticated = std::function<void(bool success, const std::string& error)>;
    using AuthCallback = std::function<void(bool success, const std::optional<std::string>& error)>;

    struct Hooks {
        // The player's device id (User::playerId).
        std::function<std::string()> playerId;
        std::function<void(bool)> blockSaving;
        std::function<void()> resetGame;
        std::function<void(float)> resetGameWithDelay;
        std::function<void(bool)> setGameGoingToReset;
        // The device's save summary.
        std::function<SaveSummary()> deviceSummary;
        // The preloader's save choice while it is up: (remote, device, on choice
        // "REMOTE" / "LOCAL" / other); false when there is no preloader.
        std::function<bool(const SaveSummary&, const SaveSummary&, std::function<void(const std::string&)>)>
            preloaderSaveSelection;
        // The in-game choice: (remote, device, on remote, on local, on cancel,
        // on closed); a choice comes before the closing.
        std::function<void(const SaveSummary&, const SaveSummary&, std::function<void()>,
                           std::function<void()>, std::function<void()>, std::function<void()>)>
            confirmationDialog;
        // Opens a dialog by key (general, success and basic dialogs) with its
        // title and content: the fixed texts, or the names of the UI text
        // settings ("linkDeviceDialogTitle", "cannotContactServer"...), which the
        // hook localizes; onClosed runs when the dialog closes.
        std::function<void(const std::string& key, const std::string& title, const std::string& content,
                           std::function<void()> onClosed)>
            showDialog;
        // Whether the game controller has finished its start (isInitialized).
        std::function<bool()> isInitialized;
        // The help dialog, told not to go back to the settings when it closes.
        std::function<void()> showHelpDialog;
    };

    PlatformSyncService(BackendClient& backend, Sdk::GameServices::GameServicesKit& kit, Hooks hooks);
    ~PlatformSyncService() override;
    PlatformSyncService(const PlatformSyncService&) = delete;
    PlatformSyncService& operator=(const PlatformSyncService&) = delete;

    // The live service (the one installed as IPlatformSyncService), or null.
    static PlatformSyncService* instance();

    // Starts the deferred start-up check: DEFERRED_CHECK_SECONDS later, once
    // the game controller is initialised, a player signed in with no id stored
    // yet has the link details asked for without any prompt.
    void Initialize();

    std::string GameServiceID() const;
    bool IsPlayerAuthenticated() const;

    // Signs in: already signed in, `isAlreadyAuthenticated` (true, "") is called
    // when given; otherwise `onCompletion` hears the kit's outcome, once the kit
    // is available (with the services unavailable nothing more happens).
    void AuthenticateWithGameServices(AuthCallback onCompletion, AlreadyAuthenticated isAlreadyAuthenticated);

    void OnGameServicesAuthResponseReceivedHandler(bool success, std::function<void()> onCompleted,
                                                   std::shared_ptr<SilentBootRaceHandler> silentBoot);
    void RequestGameServicesConnection(std::function<void()> onCompleted,
                                       std::shared_ptr<SilentBootRaceHandler> silentBoot);
    void SetConnectionStatus(bool loadDataUsingGameServiceID, const std::string& gameServicesID);
    void SetConnectionStatus(bool loadDataUsingGameServiceID);

    // Reads the details reply's remote side; throws std::runtime_error when a key is missing or mistyped.
    static SaveSummary RemoteSummary(const Engine::Json& reply);

    // --- the settings dialog's port ---
    Engine::Subscribable<>& OnAccountLinkedUpdate() override { return _accountLinked; }
    // The kit's outcome is raised on onGameServicesAuthStatusChanged; already
    // signed in, it is raised at once as a success.
    void AuthenticateWithGameServices() override;
    void OnGameServicesAuthResponseReceivedHandler(bool success, const std::string& error,
                                                   std::function<void()> completion,
                                                   std::function<void()> raceHandler) override;
    void UnlinkGameServicesId() override;
    void StartLinkDeviceWorkflow() override;
    bool isSignedInToGameServices() const override { return IsPlayerAuthenticated(); }
    Engine::Subscribable<bool, std::string>& onGameServicesAuthStatusChanged() override {
        return _authStatus;
    }
    // The kit stand-in has no achievements view of its own.
    void ShowAchievements() override;

    // The open platform-choice dialog of the link-device flow, or null.
    LinkDevicePlatformDialog* currentChoosePlatformDialog() const { return _currentChoosePlatformDlg.Get(); }

private:
    void DeferredStartUpCheck();
    void OnSamePlatformChoiceSelectedHandler();
    void OnAnotherPlatformChoiceSelectedHandler();
    void ClosePlatformDialog();
    void OnGameServiceDetailsReceivedHandler(const Engine::Json& data,
                                             std::shared_ptr<SilentBootRaceHandler> silentBoot);
    void OnGameServiceDetailsBackendErrorHandler(const BackendError& error);
    void OnPlayerConfirmRemoteHandler();
    void OnPlayerConfirmRemoteHandlerForPreloader();
    void OnPlayerChooseLocalHandler();
    void OnAddReply(const Engine::Json& reply);
    void OnAddError(const BackendError& error);
    void StopSilentBoot();
    void SignOutIfSignedIn();
    void Dialog(const std::string& key, const std::string& title, const std::string& content,
                std::function<void()> onClosed = {});

    BackendClient& _backend;
    Sdk::GameServices::GameServicesKit& _kit;
    Hooks _hooks;
    std::shared_ptr<SilentBootRaceHandler> _silentBoot;
    Engine::Ref<LinkDevicePlatformDialog> _currentChoosePlatformDlg;
    Engine::Subscription _platformDialogClosed;
    Engine::Event<> _accountLinked;
    Engine::Event<bool, std::string> _authStatus;
    std::unique_ptr<Moorfield::Core::Task> _deferredCheck;
    Engine::Lifetime _lifetime;
};
