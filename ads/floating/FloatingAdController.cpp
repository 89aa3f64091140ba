/*
 * Decides when the floating ad flies and what follows each flight. The next time is kept outside
 * this class through setAvailableTime and availableTime, and ListenForTimer arms one trigger for
 * it; when that fires, the ad pops up or the time is moved on by kRetrySeconds. A flight ends in a
 * catch, which fetches a reward, explodes the ship and draws a new interval, or in a miss, which
 * sets its own interval. Callbacks reach the controller through a weak handle, so they do nothing
 * once it is gone.
 */
#include "ads/floating/FloatingAdController.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"

namespace Features::FloatingAds {

namespace {

// A finite, non-negative number of seconds (a remote setting may hold anything).
double Seconds(float value) {
    // NaN, infinite and negative values become 0; large ones are capped at 30 days, which is
    // 2,592,000 seconds. Infinity thus means no delay, not the longest one.
    return std::isfinite(value) && value > 0 ? std::min<double>(value, 30 * 24 * 3600.0) : 0;
}

}  // namespace

FloatingAdController::FloatingAdController(Sources sources)
    : _sources(std::move(sources)), _alive(std::make_shared<FloatingAdController*>(this)) {
    FindSettings();
}

// Run again on each reload: a setting that is no longer found becomes null, which turns the ads
// off for that content.
void FloatingAdController::FindSettings() {
    _mainSettings = _sources.findSettings ? _sources.findSettings(kMainKey) : nullptr;
    _eventSettings = _sources.findSettings ? _sources.findSettings(kEventKey) : nullptr;
    if (!_mainSettings)
        DEBUG_LOG("#FloatingAd# no \"FloatingAd_Main\" setting: floating ads are off in the main game");
    if (!_eventSettings)
        DEBUG_LOG("#FloatingAd# no \"FloatingAd_Event\" setting: floating ads are off in events");
}

void FloatingAdController::ReloadSettings() {
    FindSettings();
    // A flight in progress is left alone. Its tap or fade handler sets the next timer and reads
    // the new settings then.
    if (_floatingAd && _floatingAd->IsFlying())
        return;
    // Cancelled before the requirements are tested, so settings that now forbid the ad leave no
    // trigger armed.
    CancelTrigger();
    if (_floatingAd && FloatingAdRequirementsMet())
        SetupFloatingAd();
}

// The shared pointer's target is nulled as well as released, because a running callback may hold a
// locked copy; it then finds null instead of a destroyed controller.
FloatingAdController::~FloatingAdController() {
    *_alive = nullptr;
    CancelTrigger();
}

std::shared_ptr<FloatingAdSettings> FloatingAdController::currentSettings() const {
    const UserDataContent mode = _sources.contentMode ? _sources.contentMode() : UserDataContent::Permanent;
    return mode != UserDataContent::Permanent ? _eventSettings : _mainSettings;
}

bool FloatingAdController::FloatingAdRequirementsMet() const {
    const UserDataContent mode = _sources.contentMode ? _sources.contentMode() : UserDataContent::Permanent;
    if (mode == UserDataContent::Permanent) {
        if (!_mainSettings)
            return false;
        // Without a source the season counts as 0. With a required season of 3, season 2 is
        // refused and season 3 goes on to the enabled flag. Events have no season condition.
        const int32_t season = _sources.permanentSeasonNumber ? _sources.permanentSeasonNumber() : 0;
        if (season < _mainSettings->MinSeasonRequired())
            return false;
        return _mainSettings->IsEnabled();
    }
    return _eventSettings && _eventSettings->IsEnabled();
}

// Called with null when the node goes away. The trigger may stay armed then; HandleTimerTriggered
// ignores it.
void FloatingAdController::Initialize(FloatingAdView* floatingAd) {
    _floatingAd = floatingAd;
    if (_floatingAd && FloatingAdRequirementsMet())
        SetupFloatingAd();
}

double FloatingAdController::DrawInterval() const {
    const auto settings = currentSettings();
    if (!settings)
        return 0;
    double least = Seconds(settings->MinPopUpInterval()), most = Seconds(settings->MaxPopUpInterval());
    if (most < least)
        std::swap(least, most);
    const float unit = _sources.rewarder.reward.unit ? _sources.rewarder.reward.unit() : 0.0f;
    // The unit is clamped, so the result stays between the two bounds. With 60 and 180 seconds and
    // a unit of 0.25, the interval is 60 + 120 * 0.25 = 90.
    const double drawn = least + (most - least) * std::clamp<double>(unit, 0, 1);
    return drawn;
}

// Keeps a stored time across sessions when it is still plausible. With a maximum of 600 seconds, a
// time 200 seconds ahead is kept, one 700 seconds ahead is drawn anew, and one already past is
// armed as it stands.
void FloatingAdController::SetupFloatingAd() {
    const auto settings = currentSettings();
    if (!settings || !_sources.now || !_sources.availableTime)
        return;
    const Engine::DateTime stored = _sources.availableTime();
    const double seconds = (stored - _sources.now()).TotalSeconds();
    // Begun before the trigger is armed, so a time that is already due meets an active buffer in
    // CanPopUp and is put off instead of flying at once.
    StartSessionStartedBuffer();
    if (stored == Engine::DateTime::MinValue() || seconds > Seconds(settings->MaxPopUpInterval()))
        SetFloatingAdTimer(DrawInterval());
    else
        ListenForTimer();
}

void FloatingAdController::StartSessionStartedBuffer() {
    // A running buffer is not extended by further calls; one that has run out starts again.
    if (bufferIsActive() || !_sources.now)
        return;
    const auto settings = currentSettings();
    const double seconds = settings ? Seconds(settings->SessionStartPopUpBuffer()) : 0;
    _bufferEndsAt = _sources.now() + Engine::TimeSpan::FromSeconds(seconds);
}

bool FloatingAdController::bufferIsActive() const {
    return _sources.now && _sources.now() < _bufferEndsAt;
}

void FloatingAdController::SetFloatingAdTimer(double seconds) {
    if (!_sources.now || !_sources.setAvailableTime)
        return;
    // Stored before listening, because ListenForTimer reads the time back through availableTime.
    _sources.setAvailableTime(_sources.now() + Engine::TimeSpan::FromSeconds(seconds));
    ListenForTimer();
}

void FloatingAdController::CancelTrigger() {
    // The handle is moved out and the field cleared before the call, so a cancel that leads back
    // here finds nothing to cancel again.
    if (auto cancel = std::move(_cancelTrigger)) {
        _cancelTrigger = nullptr;
        cancel();
    }
}

void FloatingAdController::ListenForTimer() {
    // Replaces any earlier trigger, so repeated calls leave at most one armed.
    CancelTrigger();
    if (!_sources.arm || !_sources.availableTime)
        return;
    const std::string id =
        std::string("FLOATING AD TIMER ") + (_sources.contentName ? _sources.contentName() : std::string());
    std::weak_ptr<FloatingAdController*> alive = _alive;
    _cancelTrigger = _sources.arm(_sources.availableTime(), id, [alive] {
        // The spent handle is cleared before the handling, not after: handling may arm a new
        // trigger, whose handle would otherwise be lost.
        if (auto controller = alive.lock(); controller && *controller) {
            (*controller)->_cancelTrigger = nullptr;
            (*controller)->HandleTimerTriggered();
        }
    });
}

bool FloatingAdController::CanPopUp() const {
    if (!_floatingAd || _floatingAd->IsFlying())
        return false;
    if (_sources.screenAllowsPopUp && !_sources.screenAllowsPopUp())
        return false;
    if (bufferIsActive())
        return false;
    // The comparison is negated so that the exact moment counts as due. Without a clock or a
    // stored time, nothing pops up.
    return _sources.now && _sources.availableTime && !(_sources.now() < _sources.availableTime());
}

void FloatingAdController::HandleTimerTriggered() {
    // Without the node nothing can fly: its registration sets the schedule up again.
    if (!_floatingAd)
        return;
    if (CanPopUp()) {
        PopUp();
        return;
    }
    // A refused pop-up stores a new time, now plus kRetrySeconds, so the checks repeat until one
    // passes.
    SetFloatingAdTimer(kRetrySeconds);
}

void FloatingAdController::PopUp() {
    const auto settings = currentSettings();
    if (!_floatingAd || !settings)
        return;
    std::weak_ptr<FloatingAdController*> alive = _alive;
    // Wraps a member function in a callback that holds only the weak handle, since the node may
    // outlive this controller.
    const auto call = [alive](void (FloatingAdController::*step)()) {
        return [alive, step] {
            if (auto controller = alive.lock(); controller && *controller)
                ((*controller)->*step)();
        };
    };
    DEBUG_LOG_FORMAT("#FloatingAd# spawned in {0}", AnalyticsSource());
    _floatingAd->PopUp(*settings, call(&FloatingAdController::HandleFloatingAdTapped),
                       call(&FloatingAdController::HandleFloatingAdFaded));
}

// Skips the time, the buffer, the screen and the enabled flag; it needs only a node that is not
// flying and settings for the current content.
bool FloatingAdController::SpawnNow() {
    if (!_floatingAd || _floatingAd->IsFlying() || !currentSettings())
        return false;
    CancelTrigger();
    PopUp();
    return true;
}

std::string FloatingAdController::AnalyticsSource() const {
    const UserDataContent mode = _sources.contentMode ? _sources.contentMode() : UserDataContent::Permanent;
    if (mode == UserDataContent::Permanent)
        return "main";
    return _sources.rewarder.eventId ? _sources.rewarder.eventId() : std::string();
}

void FloatingAdController::HandleFloatingAdTapped() {
    const auto settings = currentSettings();
    DEBUG_LOG("#FloatingAd# caught");
    const auto rewards =
        settings && settings->RewardSettings() ? *settings->RewardSettings() : RewardSettings{};
    _rewarder = std::make_shared<FloatingAdRewarder>(rewards, _sources.rewarder);
    std::weak_ptr<FloatingAdController*> alive = _alive;
    // Held until it delivers: the offer dialog and the video find it through weak handles.
    const std::shared_ptr<FloatingAdRewarder> rewarder = _rewarder;
    // The local shared pointer matters if the reward arrives within this call:
    // HandleRewardAvailable clears _rewarder, and the local one keeps the object alive until
    // DetermineReward returns.
    rewarder->DetermineReward([alive](const FloatingAdReward& reward) {
        if (auto controller = alive.lock(); controller && *controller)
            (*controller)->HandleRewardAvailable(reward);
    });
    if (_sources.sendAction)
        _sources.sendAction("Caught FloatingAd", AnalyticsSource());
}

void FloatingAdController::HandleFloatingAdFaded() {
    const auto settings = currentSettings();
    DEBUG_LOG("#FloatingAd# missed");
    // A miss uses its own fixed interval instead of a drawn one; without settings the delay is 0.
    SetFloatingAdTimer(settings ? Seconds(settings->IntervalIfMissed()) : 0);
    if (_sources.sendAction)
        _sources.sendAction("Missed FloatingAd", AnalyticsSource());
}

void FloatingAdController::HandleRewardAvailable(const FloatingAdReward& reward) {
    // The caught reward is handed over before the settings are looked at, so turning the ads off
    // meanwhile stops the next flight but not this reward.
    if (_floatingAd)
        _floatingAd->Explode(&reward);
    _rewarder = nullptr;
    const auto settings = currentSettings();
    if (settings && settings->IsEnabled())
        SetFloatingAdTimer(DrawInterval());
}

// Ends a flight without a reward. Neither the tap nor the fade handler runs, so no new time is set
// here; the callers see to the schedule.
void FloatingAdController::Interrupt() {
    if (_floatingAd && _floatingAd->IsFlying()) {
        _floatingAd->StopFloatingAd();
        _floatingAd->Explode(nullptr);
    }
}

void FloatingAdController::HandleAscensionStarted() {
    Interrupt();
}

void FloatingAdController::HandleAscensionFinished() {
    if (_floatingAd && FloatingAdRequirementsMet())
        SetupFloatingAd();
}

void FloatingAdController::HandleContentChanged() {
    Interrupt();
    CancelTrigger();
    // Resetting the end makes the buffer inactive, so SetupFloatingAd starts a full one for the
    // new content instead of keeping the old one's remainder.
    _bufferEndsAt = Engine::DateTime::MinValue();
    if (_floatingAd && FloatingAdRequirementsMet())
        SetupFloatingAd();
}

// Discards the stored time for a freshly drawn one, unlike SetupFloatingAd, which tries to keep
// it.
void FloatingAdController::Reinitialize() {
    SetFloatingAdTimer(DrawInterval());
    const auto settings = currentSettings();
    if (!settings || !settings->IsEnabled()) {
        // The call above has already armed a trigger, so it is withdrawn here when the ads are
        // off; the stored time remains.
        CancelTrigger();
        return;
    }
    if (_floatingAd) {
        StartSessionStartedBuffer();
        ListenForTimer();
    }
}

}  // namespace Features::FloatingAds
