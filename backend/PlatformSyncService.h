#pragma once
// PlatformSyncService: ties the player's save to the account of the phone
// platform's game services. It asks the backend whom the signed-in id is
// linked to and then adopts the cloud save at once (the same account), asks
// the player to choose between the cloud's and the device's save (another
// account), or links the id (no account yet); it also re-points and removes
// the link.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/records/BackendError.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"

class BackendClient;
namespace Sdk::GameServices {
class GameServicesKit;
}

// The boot-time sign-in's race with the preloader: the boot waits while
// waitForGameServices holds.
struct SilentBootRaceHandler {
    bool isSilentBoot = true;
    volatile bool waitForGameServices = true;
    void StopWaitingForGameServices() { waitForGameServices = false; }
};

// One side of the save choice.
struct SaveSummary {
    std::string seasonLabel, lastSaveLabel;
    int32_t zoltCoins = 0, liquor = 0;
};

class PlatformSyncService {
public:
    static constexpr const char* NO_AUTO_SIGN_IN = "NO_AUTO_SIGN_IN";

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
        // The in-game choice: (remote, device, on remote, on local, on cancel).
        std::function<void(const SaveSummary&, const SaveSummary&, std::function<void()>,
                           std::function<void()>, std::function<void()>)>
            confirmationDialog;
        // Opens a dialog by key (general, success and basic dialogs) with its
        // title and content: the fixed texts, or the names of the UI text
        // settings ("linkDeviceDialogTitle", "cannotContactServer"...), which the
        // hook localizes; onClosed runs when the dialog closes.
        std::function<void(const std::string& key, const std::string& title, const std::string& content,
                           std::function<void()> onClosed)>
            showDialog;
    };

    PlatformSyncService(BackendClient& backend, Sdk::GameServices::GameServicesKit& kit, Hooks hooks);
    ~PlatformSyncService();
    PlatformSyncService(const PlatformSyncService&) = delete;
    PlatformSyncService& operator=(const PlatformSyncService&) = delete;

    std::string GameServiceID() const;
    bool IsPlayerAuthenticated() const;

    void OnGameServicesAuthResponseReceivedHandler(bool success, std::function<void()> onCompleted,
                                                   std::shared_ptr<SilentBootRaceHandler> silentBoot);
    void RequestGameServicesConnection(std::function<void()> onCompleted,
                                       std::shared_ptr<SilentBootRaceHandler> silentBoot);
    void UnlinkGameServicesId();
    void SetConnectionStatus(bool loadDataUsingGameServiceID, const std::string& gameServicesID);
    void SetConnectionStatus(bool loadDataUsingGameServiceID);

    // Reads the details reply's remote side; throws std::runtime_error when a key is missing or mistyped.
    static SaveSummary RemoteSummary(const Engine::Json& reply);

    std::function<void()> OnAccountLinkedUpdate;

private:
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
    Engine::Lifetime _lifetime;
};
