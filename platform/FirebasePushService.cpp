/*
 * Carries the device's push token from the messaging SDK to the player's save and the server, and
 * a message's link to the push service. Start initialises the service, and a routine waits for the
 * platform SDK before subscribing and asking for the token. Tokens from a request and from the
 * token event both end in SaveFcmTokenToUserData, which waits for the save if needed and skips
 * work already done for that token. The last saved and last registered tokens are tracked
 * separately, because the two steps have different conditions.
 */
#include "platform/FirebasePushService.h"

#include "engine/Log.h"
#include "engine/Wiring.h"
#include "platform/PushNotificationService.h"

namespace Services {

namespace {

// Lives outside the service object, so the static LastKnownToken can answer without an instance.
std::string& StoredToken() {
    return Engine::Wired<std::string, struct LastKnownPushToken>("platform");
}

}  // namespace

FirebasePushService::~FirebasePushService() = default;

std::string FirebasePushService::LastKnownToken() {
    return StoredToken();
}

void FirebasePushService::Awake() {
    IResettableExtensions::RegisterForReset(this);
}

void FirebasePushService::Start() {
    Initialize();
}

void FirebasePushService::OnDestroy() {
    Unsubscribe();
}

void FirebasePushService::Initialize() {
    // Start also calls this, so the guard keeps an earlier call from leading to a second waiting
    // routine.
    if (isInitialized())
        return;
    ServiceBase::Initialize();
    StartRoutine(WaitForFirebaseAndInitializeMessaging());
}

void FirebasePushService::Reset() {
    Unsubscribe();
    StoredToken().clear();
    // With both marks cleared, even an unchanged token is saved and registered again the next time
    // it arrives.
    _lastSavedTokenToUserData.clear();
    _lastRegisteredToken.clear();
    _pendingTokenToSave.clear();
    _waitingForUserData = false;
}

Engine::Routine FirebasePushService::WaitForFirebaseAndInitializeMessaging() {
    while (!Ready())
        co_yield Engine::WaitForNextFrame{};
    Subscribe();
    RequestAndLogFcmToken();
}

void FirebasePushService::Subscribe() {
    // The flag keeps a repeated call from attaching the handlers twice, which would process each
    // token and message twice.
    if (_subscribed || _messaging == nullptr)
        return;
    _subscribed = true;
    _tokenSubscription =
        _messaging->onTokenReceived.Subscribe([this](const std::string& token) { OnTokenReceived(token); });
    _messageSubscription = _messaging->onMessageReceived.Subscribe(
        [this](const Sdk::Messaging::RemoteMessage& message) { OnMessageReceived(message); });
}

void FirebasePushService::Unsubscribe() {
    _tokenSubscription = {};
    _messageSubscription = {};
    _subscribed = false;
}

void FirebasePushService::RefreshFcmToken() {
    if (Ready())
        RequestAndLogFcmToken();
}

void FirebasePushService::OnApplicationFocus(bool focused) {
    if (focused && isInitialized())
        RefreshFcmToken();
}

void FirebasePushService::RequestAndLogFcmToken() {
    if (_messaging == nullptr)
        return;
    // The answer may come after this object is gone; the Ref then reads null and the callback
    // stops before touching the service.
    Engine::Ref<FirebasePushService> self(this);
    _messaging->GetTokenAsync([self](std::optional<std::string> token, std::optional<std::string> error) {
        FirebasePushService* service = self.Get();
        if (service == nullptr)
            return;
        if (error) {
            Engine::Log(Engine::LogType::Error, "#FCM# GetTokenAsync failed: " + *error);
            return;
        }
        if (!token || token->empty())
            return;
        StoredToken() = *token;
        service->SaveFcmTokenToUserData(*token);
    });
}

void FirebasePushService::OnTokenReceived(const std::string& token) {
    StoredToken() = token;
    SaveFcmTokenToUserData(token);
}

void FirebasePushService::SaveFcmTokenToUserData(const std::string& token) {
    if (token.empty())
        return;
    if (!_sources.saveReady || !_sources.saveReady()) {
        // A later token overwrites the waiting one: if A and then B arrive before the save is
        // ready, only B is handled. The flag keeps it to one waiting routine.
        _pendingTokenToSave = token;
        if (!_waitingForUserData)
            StartRoutine(WaitForUserDataAndSaveToken());
        return;
    }
    // Registration comes before the save checks, so a token that production rules keep out of the
    // save still reaches the server. The mark is set only when the hook exists; without it a later
    // call tries again.
    if (token != _lastRegisteredToken && _sources.registerWithServer) {
        _lastRegisteredToken = token;
        _sources.registerWithServer(token);
    }
    if (token == _lastSavedTokenToUserData)
        return;
    // A refused token is not marked as saved, so the next refresh checks again and can save it
    // once the setting or the account allows it.
    if (!ShouldSaveFcmTokenToUserData())
        return;
    // Written first, so that the cloud save that follows can include the token.
    if (_sources.writeToken)
        _sources.writeToken(token);
    if (_sources.saveRemote)
        _sources.saveRemote();
    _lastSavedTokenToUserData = token;
}

Engine::Routine FirebasePushService::WaitForUserDataAndSaveToken() {
    _waitingForUserData = true;
    while (!_sources.saveReady || !_sources.saveReady())
        co_yield Engine::WaitForNextFrame{};
    _waitingForUserData = false;
    if (!_pendingTokenToSave.empty()) {
        const std::string token = std::move(_pendingTokenToSave);
        // A moved-from string has no guaranteed content; clearing it makes sure no pending token
        // remains.
        _pendingTokenToSave.clear();
        SaveFcmTokenToUserData(token);
    }
}

bool FirebasePushService::ShouldSaveFcmTokenToUserData() const {
    // A missing isProduction hook counts as not production, so the token is saved.
    if (!_sources.isProduction || !_sources.isProduction())
        return true;
    const std::optional<bool> enabled = _sources.captureEnabled ? _sources.captureEnabled() : std::nullopt;
    // In production everything must agree: a missing setting counts as disabled, and an empty uid
    // or a missing whitelist hook refuses too.
    if (!enabled || !*enabled)
        return false;
    const std::string uid = _sources.accountUid ? _sources.accountUid() : std::string();
    return !uid.empty() && _sources.uidWhitelisted && _sources.uidWhitelisted(uid);
}

void FirebasePushService::OnMessageReceived(const Sdk::Messaging::RemoteMessage& message) {
    if (message.data.empty())
        return;
    const auto url = message.data.find(URL_KEY);
    if (url == message.data.end() || url->second.empty())
        return;
    // The push service is looked up for each message rather than stored, so a message uses
    // whichever one runs at that moment.
    if (PushNotificationService* push = _sources.push ? _sources.push() : nullptr)
        push->ProcessDeeplinkURLFromNotification(url->second);
    else
        Engine::Log(Engine::LogType::Warning, "#FCM# no push service runs: dropped " + url->second);
}

}  // namespace Services
