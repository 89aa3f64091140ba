#pragma once
// FloatingAdController: schedules the floating ads of the map. Each content
// mode has its remote setting ("FloatingAd_Main", "FloatingAd_Event"; a
// missing one counts as disabled) and its own saved time from which the next
// one may pop up, so a wait continues across restarts. After each set-up a
// quiet buffer runs; a trigger that fires while a dialog, a reveal or the
// buffer is in the way is moved 5 s on, never dropped. A flight that leaves
// the screen untouched re-arms after the setting's miss interval; a caught one
// is rewarded (FloatingAdRewarder) and re-arms after a new draw from the
// setting's interval. An ascension or a content switch during a flight
// explodes it without a reward and sets the new mode up.
//
// The flying node registers through Initialize; what the controller needs of
// the game (the settings, the clock and its triggers, the player's progress,
// whether a pop-up may show, the analytics) comes from its Sources, which the
// boot fills. The boot owns the controller.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/floating/FloatingAdRewarder.h"
#include "analytics/remoteconfig/RemoteSettings.h"
#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"

namespace Features::FloatingAds {

using ::Services::RemoteConfig::FloatingAdSettings;

// The flying node as the controller drives it (FloatingAd on the map).
class FloatingAdView {
public:
    virtual ~FloatingAdView() = default;
    virtual void PopUp(const FloatingAdSettings& settings, std::function<void()> pressed,
                       std::function<void()> exited) = 0;
    virtual void StopFloatingAd() = 0;
    // Explodes the node, bursting the reward when there is one.
    virtual void Explode(const FloatingAdReward* reward) = 0;
    virtual bool IsFlying() const = 0;
};

class FloatingAdController {
public:
    struct Sources {
        // The remote setting of a key; null when none is served.
        std::function<std::shared_ptr<FloatingAdSettings>(const std::string& key)> findSettings;
        std::function<UserDataContent()> contentMode;
        // UserData::permanentSeasonNumber (1-based).
        std::function<int32_t()> permanentSeasonNumber;
        // The current progress's saved available time (minimum: never set) and its content name.
        std::function<Engine::DateTime()> availableTime;
        std::function<void(Engine::DateTime)> setAvailableTime;
        std::function<std::string()> contentName;
        // The game clock.
        std::function<Engine::DateTime()> now;
        // Arms a one-shot trigger of the game clock under the id; the returned
        // function cancels it (and may be called after it fired).
        std::function<std::function<void()>(Engine::DateTime at, const std::string& id,
                                            std::function<void()> fired)>
            arm;
        // No dialog, reveal or sparkle sequence stands in the way of a pop-up.
        std::function<bool()> screenAllowsPopUp;
        // The analytics action (action, source).
        std::function<void(const std::string& action, const std::string& source)> sendAction;
        FloatingAdRewarder::Sources rewarder;
    };

    static constexpr const char* kMainKey = "FloatingAd_Main";
    static constexpr const char* kEventKey = "FloatingAd_Event";
    static constexpr double kRetrySeconds = 5;

    explicit FloatingAdController(Sources sources);
    ~FloatingAdController();
    FloatingAdController(const FloatingAdController&) = delete;
    FloatingAdController& operator=(const FloatingAdController&) = delete;

    // The node registers at its creation (null: it has gone).
    void Initialize(FloatingAdView* floatingAd);
    void Reinitialize();
    // The remote settings arrived or changed: read both settings again and
    // schedule by them (a flight under way goes on; the next schedule reads them).
    void ReloadSettings();
    // The player's ascension and the content switch.
    void HandleAscensionStarted();
    void HandleAscensionFinished();
    void HandleContentChanged();
    void HandleRewardAvailable(const FloatingAdReward& reward);

    // The setting of the current content mode; null when none is served.
    std::shared_ptr<FloatingAdSettings> currentSettings() const;
    const std::shared_ptr<FloatingAdSettings>& mainSettings() const { return _mainSettings; }
    const std::shared_ptr<FloatingAdSettings>& eventSettings() const { return _eventSettings; }
    bool FloatingAdRequirementsMet() const;
    bool bufferIsActive() const;
    bool triggerArmed() const { return static_cast<bool>(_cancelTrigger); }
    // Pops one up now, whatever the schedule (the developer console).
    bool SpawnNow();

private:
    void FindSettings();
    void SetupFloatingAd();
    void StartSessionStartedBuffer();
    void SetFloatingAdTimer(double seconds);
    void ListenForTimer();
    void CancelTrigger();
    void HandleTimerTriggered();
    bool CanPopUp() const;
    void PopUp();
    void HandleFloatingAdTapped();
    void HandleFloatingAdFaded();
    double DrawInterval() const;
    void Interrupt();
    std::string AnalyticsSource() const;

    Sources _sources;
    std::shared_ptr<FloatingAdSettings> _mainSettings, _eventSettings;
    FloatingAdView* _floatingAd = nullptr;
    Engine::DateTime _bufferEndsAt;
    std::function<void()> _cancelTrigger;
    std::shared_ptr<FloatingAdRewarder> _rewarder;
    // Cleared at destruction: callbacks of a flight or a reward that outlive the controller do nothing.
    std::shared_ptr<FloatingAdController*> _alive;
};

}  // namespace Features::FloatingAds
