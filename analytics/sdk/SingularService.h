#pragma once
// Services::Analytics::SingularService: the game's attribution service. It
// starts the attribution SDK with the build's key and secret (from the
// credentials resource, never logged) and the save store's uid as customer
// id, hands it the push token, forwards app-store purchases and rewarded-ad
// revenue, and sends the game's custom events ("tutorial_complete",
// "level_<n>_complete" for the levels of the remote setting "SingularCE").
//
// The SDK client is process-wide and outlives a game reload: the service made
// by the reloaded scene finds it started and only renews the customer id.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "core/ServiceBase.h"
#include "engine/Json.h"
#include "engine/Routine.h"
#include "sdk/attribution/AttributionClient.h"

namespace Services::Analytics {

class SingularService final : public ServiceBase {
public:
    static constexpr const char* EVENT_TUTORIAL_COMPLETE = "tutorial_complete";
    static constexpr const char* EVENT_LEVEL_COMPLETE_PREFIX = "level_";
    static constexpr const char* EVENT_LEVEL_COMPLETE_SUFFIX = "_complete";

    // The push-messaging token request: the token once it has arrived, none before.
    using TokenRequest = std::function<std::optional<std::string>()>;
    static void SetTokenRequest(TokenRequest request);

    static SingularService* Instance();
    // True once a live service has been initialised; senders wait for it.
    static bool IsInitialized();

    // The remote setting "SingularCE", read once per service life.
    const std::shared_ptr<RemoteConfig::SingularCustomEventsSettings>& Settings();

    void Initialize() override;

    static void SendSingularEvent(const std::string& name, const std::optional<Engine::Json>& arguments = {});
    // "level_<index + 1>_complete" when the setting is enabled and lists index + 1.
    static void SendLevelCompleteEvent(int32_t seasonIndex);
    static void UnsetCustomerID();

    // The store's completed purchase and the ads' rewarded-ad revenue.
    void OnPurchaseCompleted(const Sdk::Attribution::Purchase& purchase);
    void OnRewardedAdRevenuePaid(const std::string& adUnitId, double revenue, const std::string& networkName,
                                 const std::string& placement);

    // Forgets that the SDK was started (tests).
    static void ResetForTests();

protected:
    void OnDestroy() override;

private:
    void SetupSingular();
    Engine::Routine GetFCMToken(TokenRequest request);

    std::shared_ptr<RemoteConfig::SingularCustomEventsSettings> _settings;
    Engine::RoutineHandle _getFcmRoutine;
};

}  // namespace Services::Analytics
