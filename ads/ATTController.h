#pragma once
// ATTController: the tracking-permission flow. At a few fixed moments
// ("placements") it decides whether to ask the player for permission to
// track now, optionally shows the game's soft prompt first, asks the system
// through an IATTProvider, records the answer in analytics and tells its
// caller when the flow is over (on a later frame).
//
// The system prompt exists only on the iPhone; elsewhere the flow completes at
// once unless the developer switch _alwaysShowPrompt forces it (never in a
// production build). Before the remote "ATT" setting has loaded the flow also
// completes at once, with the switch on too. Any answer but "authorised" ends
// the flow as denied, so no caller waits for ever.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"

namespace Sdk::Ads {
class AdNetwork;
}

namespace Services::RemoteConfig {
class ATTSettings;
}

namespace Services::Advertisement {

using ATTSettings = RemoteConfig::ATTSettings;

class IATTProvider {
public:
    virtual ~IATTProvider() = default;
    virtual bool PermissionDetermined() const = 0;
    virtual void RequestTrackingPermission(std::function<void(bool authorised)> callback) = 0;
};

// Over the ad network's tracking authorisation (sdk/ads). Each request's
// handler goes after its first answer.
class NativeATTProvider final : public IATTProvider {
public:
    explicit NativeATTProvider(Sdk::Ads::AdNetwork* network) : _network(network) {}
    bool PermissionDetermined() const override;
    void RequestTrackingPermission(std::function<void(bool authorised)> callback) override;
    // Handlers still waiting for an answer (tests).
    size_t waitingHandlers() const;

private:
    Sdk::Ads::AdNetwork* _network;
    uint64_t _lastRequest = 0;
    std::shared_ptr<std::map<uint64_t, Engine::Subscription>> _waiting =
        std::make_shared<std::map<uint64_t, Engine::Subscription>>();
};

class ATTController {
public:
    enum class ATTPlacement : int32_t {
        LoadingScreen = 0,
        PreAd = 1,
        PostAd = 2,
        PostGDPR = 3,
        AdMediationInitialized = 4
    };

    // What the flow asks of the ad network's consent rules.
    struct Consent {
        std::function<bool()> inGdprRegion;
        std::function<bool()> hasUserConsent;
    };

    ATTController(std::unique_ptr<IATTProvider> provider, Consent consent = {});
    ~ATTController();
    ATTController(const ATTController&) = delete;
    ATTController& operator=(const ATTController&) = delete;

    // Runs the flow for the placement; the callback runs once the flow is over,
    // on a later frame. A later call replaces a callback that has not run yet.
    void ShowATTIfValid(ATTPlacement placement, std::function<void()> onFlowCompleted = {});
    bool ShouldShow() const;
    const std::shared_ptr<ATTSettings>& Settings() const { return _settings; }
    bool settingsLoaded() const { return _settingsLoaded; }
    // Tests: the setting as if it had been loaded.
    void SetSettingsForTests(std::shared_ptr<ATTSettings> settings);

    // Developer switch (development builds only): forces the prompt on any platform.
    static bool alwaysShowPrompt();
    static void SetAlwaysShowPrompt(bool on);

    void HandleATTResponse(bool authorised);

private:
    void ShowPrompt();
    void ShowNativePrompt();
    void QueueSoftPrompt();
    Engine::Async<void> LoadSettings(Engine::CancellationToken token);
    Engine::Async<void> ExitFlow(Engine::CancellationToken token);

    std::shared_ptr<ATTSettings> _settings;
    bool _settingsLoaded = false;
    std::unique_ptr<IATTProvider> _attProvider;
    Consent _consent;
    bool _flowComplete = false;
    bool _exitRunning = false;
    std::function<void()> _onFlowCompleted;
    std::unique_ptr<Engine::CancellationTokenSource> _life;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Services::Advertisement
