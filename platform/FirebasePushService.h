#pragma once
// FirebasePushService: the device's push token and the push messages, over
// the messaging SDK (sdk/messaging). Once the platform SDK is ready
// (FirebaseService::HasInitializedFirebaseApp) it attaches to the SDK's token
// and message events, asks for the token and, on every return to the
// foreground, asks again. A token is written to the player's save ("fcmToken")
// and sent with a cloud save once per token: outside production always, in
// production only for the accounts the remote "FcmTokenCaptureSettings" list;
// a token that comes before the save is ready waits for it (only the last one
// that came is written). Each token is also registered with our server for
// the signed-in account, so the server can send the account messages. A
// message's "url" goes to PushNotificationService.
//
// This desktop has no launch intent: a message reaches the running game only
// (our server keeps it until a reply to the account carries it).
//
// What it reads of the game comes through Sources, filled by the boot.
//
// Threading: main thread; the SDK's events arrive there.

#include <functional>
#include <optional>
#include <string>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "sdk/messaging/MessagingClient.h"

namespace Services {

class PushNotificationService;

class FirebasePushService final : public ServiceBase, public IResettable {
public:
    static constexpr const char* URL_KEY = "url";

    struct Sources {
        // The platform SDK has started.
        std::function<bool()> firebaseReady;
        // The player's data and the save store are there.
        std::function<bool()> saveReady;
        std::function<void(const std::string& token)> writeToken;
        // A cloud save (none while the store is not initialised).
        std::function<void()> saveRemote;
        std::function<bool()> isProduction;
        // The remote capture setting: none when missing, else whether it is enabled.
        std::function<std::optional<bool>()> captureEnabled;
        std::function<bool(const std::string& uid)> uidWhitelisted;
        // The save store's account uid; empty without a store.
        std::function<std::string()> accountUid;
        // Registers the token with our server for the signed-in account.
        std::function<void(const std::string& token)> registerWithServer;
        // Where a message's link goes; null: the link is dropped (logged).
        std::function<PushNotificationService*()> push;
    };

    ~FirebasePushService() override;
    static std::string LastKnownToken();

    void SetSources(Sources sources) { _sources = std::move(sources); }
    // The SDK; the caller keeps it alive while the service runs.
    void SetMessaging(Sdk::Messaging::MessagingClient* messaging) { _messaging = messaging; }

    void Initialize() override;
    void Reset() override;
    // Asks the SDK for the token again, when the platform SDK is ready.
    void RefreshFcmToken();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    Engine::Routine WaitForFirebaseAndInitializeMessaging();
    Engine::Routine WaitForUserDataAndSaveToken();
    void Subscribe();
    void Unsubscribe();
    void RequestAndLogFcmToken();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Sdk::Messaging::RemoteMessage& message);
    void SaveFcmTokenToUserData(const std::string& token);
    bool ShouldSaveFcmTokenToUserData() const;
    bool Ready() const { return _sources.firebaseReady && _sources.firebaseReady(); }

    Sources _sources;
    Sdk::Messaging::MessagingClient* _messaging = nullptr;
    bool _subscribed = false;
    Engine::Subscription _tokenSubscription;
    Engine::Subscription _messageSubscription;
    std::string _lastSavedTokenToUserData;
    std::string _lastRegisteredToken;
    std::string _pendingTokenToSave;
    bool _waitingForUserData = false;
};

}  // namespace Services
