/*
 * Starts the attribution SDK at most once per process and passes ids, purchases, ad revenue and
 * custom events to its shared client. Initialize claims the live pointer, then runs the full
 * set-up or, when the SDK is already started, renews the customer id. The set-up also starts a
 * routine that polls for the push token. The forwarding calls look up the client each time and do
 * nothing when it is null.
 */
#include "analytics/sdk/SingularService.h"

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "app/records/CredentialsInfo.h"
#include "core/Debug.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "save/GenericStore.h"

namespace Services::Analytics {

using Moorfield::Core::Debug;
using Sdk::Attribution::AttributionClient;

namespace {

// Not owned. Initialize sets it and OnDestroy clears it, but only while it still points at the
// service being destroyed.
SingularService* liveInstance = nullptr;
// Whether a service of this process has configured and started the SDK.
bool sdkStarted = false;

SingularService::TokenRequest& tokenRequest() {
    return Engine::Wired<SingularService::TokenRequest, struct SingularServiceTokenRequestTable>("analytics");
}

}  // namespace

void SingularService::SetTokenRequest(TokenRequest request) {
    tokenRequest() = std::move(request);
}

void SingularService::ResetForTests() {
    sdkStarted = false;
}

SingularService* SingularService::Instance() {
    return liveInstance;
}

bool SingularService::IsInitialized() {
    return liveInstance != nullptr && liveInstance->isInitialized();
}

const std::shared_ptr<RemoteConfig::SingularCustomEventsSettings>& SingularService::Settings() {
    // A failed lookup is not remembered: while no settings are found, the next call tries again.
    if (!_settings)
        if (auto* remote = RemoteConfig::RemoteConfigComponent::Instance())
            _settings = remote->FindSettings<RemoteConfig::SingularCustomEventsSettings>(
                RemoteConfig::RemoteConfigKeys::SingularCE);
    return _settings;
}

void SingularService::Initialize() {
    // A second service removes its own node and returns before it touches the SDK, so the first
    // one stays live.
    if (liveInstance != nullptr && liveInstance != this) {
        Engine::Node::Destroy(node());
        return;
    }
    liveInstance = this;
    if (!sdkStarted && !_isInitialized) {
        InitLogBreadCrumb("SingularService");
        SetupSingular();
        ServiceBase::Initialize();
        return;
    }
    // The SDK survived a reload: only the customer id is renewed.
    _isInitialized = true;
    if (AttributionClient* client = AttributionClient::DefaultInstance())
        client->SetCustomUserId(Moorfield::GenericStore::GenericStore::instance().uid());
}

void SingularService::SetupSingular() {
    AttributionClient* client = AttributionClient::DefaultInstance();
    if (client == nullptr) {
        Debug::LogError("Cannot find the singular SDK object");
        return;
    }
    client->LimitDataSharing(false);
    const CredentialsInfo* credentials = CredentialsInfo::instance();
    const std::string key = credentials ? credentials->singularAPIKey : std::string();
    const std::string secret = credentials ? credentials->singularAPISecret : std::string();
    if (key.empty())
        Debug::LogError("The Singular API Key is empty");
    if (secret.empty())
        Debug::LogError("The Singular API Secret is empty");
    Settings();
    // Set before the client starts, so the id is already in place when Initialize runs.
    client->SetCustomUserId(Moorfield::GenericStore::GenericStore::instance().uid());
    client->Initialize(key, secret);
    // Reached only with a client. A set-up that found none leaves this false, and a later service
    // tries the full start again.
    sdkStarted = true;
    // The routine takes its own copy of the request, so replacing the request later does not
    // change a wait already running.
    if (tokenRequest())
        _getFcmRoutine = StartRoutine(GetFCMToken(tokenRequest()));
}

Engine::Routine SingularService::GetFCMToken(TokenRequest request) {
    std::optional<std::string> token;
    while (!(token = request()))
        co_yield nullptr;
    if (AttributionClient* client = AttributionClient::DefaultInstance())
        client->SetDeviceToken(*token);
    // The wait is over, so the handle is cleared and OnDestroy has nothing left to stop.
    _getFcmRoutine = {};
}

void SingularService::SendSingularEvent(const std::string& name,
                                        const std::optional<Engine::Json>& arguments) {
    AttributionClient* client = AttributionClient::DefaultInstance();
    if (client == nullptr)
        return;
    // Absent and empty arguments take the same path: the event goes out with its name alone.
    if (arguments && !arguments->empty())
        client->Event(name, *arguments);
    else
        client->Event(name);
}

void SingularService::SendLevelCompleteEvent(int32_t seasonIndex) {
    SingularService* service = Instance();
    if (service == nullptr || !service->Settings()) {
        Debug::LogError("#Singular# Error: Instance is null or settings is null");
        return;
    }
    const auto& settings = *service->Settings();
    if (!settings.IsEnabled() || !settings.Levels())
        return;
    // The index counts from zero and the name from one: index 4 sends "level_5_complete". Widening
    // before the addition keeps the largest index from overflowing.
    if (settings.ShouldSeasonTriggerLevelCompleteEvent(seasonIndex))
        SendSingularEvent(EVENT_LEVEL_COMPLETE_PREFIX + std::to_string(int64_t(seasonIndex) + 1) +
                          EVENT_LEVEL_COMPLETE_SUFFIX);
}

void SingularService::UnsetCustomerID() {
    if (AttributionClient* client = AttributionClient::DefaultInstance())
        client->UnsetCustomUserId();
}

void SingularService::OnPurchaseCompleted(const Sdk::Attribution::Purchase& purchase) {
    if (AttributionClient* client = AttributionClient::DefaultInstance())
        client->InAppPurchase(purchase, std::nullopt, false);
}

void SingularService::OnRewardedAdRevenuePaid(const std::string& adUnitId, double revenue,
                                              const std::string& networkName, const std::string& placement) {
    if (AttributionClient* client = AttributionClient::DefaultInstance())
        client->AdRevenue({"AppLovin", "USD", revenue, adUnitId, networkName, placement});
}

void SingularService::OnDestroy() {
    // The token routine writes to a member of this service when it ends, so it is stopped before
    // the service goes.
    if (_getFcmRoutine)
        StopRoutine(_getFcmRoutine);
    if (liveInstance == this)
        liveInstance = nullptr;
    ServiceBase::OnDestroy();
}

}  // namespace Services::Analytics
