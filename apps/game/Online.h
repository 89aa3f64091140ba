#pragma once
// The program's connection to a backend (the --backend option): the signed
// client installed as the game's backend, the cloud save as the store's remote
// service, and the client's own blocking answers (a forced update, an invalid
// session) shown as dialogs.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "backend/AccountGameServices.h"
#include "backend/AccountSocialSdk.h"
#include "backend/BackendClient.h"
#include "backend/PlatformSyncService.h"

namespace Game {

class OnlineBackend {
public:
    // `root` is the backend's address ("http://127.0.0.1:8080/"); every route is
    // joined to it.
    explicit OnlineBackend(const std::string& root);
    ~OnlineBackend();
    OnlineBackend(const OnlineBackend&) = delete;
    OnlineBackend& operator=(const OnlineBackend&) = delete;

    BackendClient& client() { return *client_; }
    // What GameController::remoteStoreService makes.
    std::shared_ptr<Moorfield::GenericStore::IStoreService> MakeRemoteStore();

    // The account linking over the game services: the accounts our server keeps
    // (AccountGameServices; a device without an account's credentials cannot sign in).
    PlatformSyncService& platformSync() { return *platformSync_; }
    AccountGameServices& gameServices() { return *gameServices_; }
    // The social network over our server (AccountSocialSdk; a device without an account's credentials
    // cannot log in).
    AccountSocialSdk& social() { return *social_; }
    // Each boot's "Loading": the linking's deferred start-up check starts again.
    void OnLoading();

    // Whether the text is an address the client can join routes to.
    static bool IsUsableRoot(const std::string& root);

private:
    static PlatformSyncService::Hooks PlatformSyncHooks();

    std::unique_ptr<BackendClient> client_;
    std::unique_ptr<AccountGameServices> gameServices_;
    std::unique_ptr<PlatformSyncService> platformSync_;
    std::unique_ptr<AccountSocialSdk> social_;
};

}  // namespace Game
