/*
 * Plays an ad network in-process: loads, shows, the start and the prompts are answered from
 * scripted outcomes, stored preferences and fixed figures. A load marks its ad unit ready, a show
 * spends that readiness, and playback then raises the display, revenue, reward and close events.
 * Answers are queued through one delayed-call helper so that they arrive after the asking call has
 * returned, or they come from the callbacks handed to the screens when those are set. Pending
 * steps capture the object itself, so they all carry a cancellation token tied to its lifetime.
 * One flag shared by both formats keeps a second video from starting.
 */
#include "sdk/ads/LocalAdNetwork.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Sdk::Ads {

namespace {

constexpr const char* kTag = "[LocalAdNetwork] ";
constexpr double kRewardedRevenue = 0.012;
constexpr double kInterstitialRevenue = 0.006;
// How long a player who leaves a video early watches without screens.
constexpr double kEarlyCloseSeconds = 1;

void Note(const std::string& text) {
    Engine::Log(Engine::LogType::Log, kTag + text);
}

}  // namespace

LocalAdNetwork::LocalAdNetwork() : life_(std::make_unique<Engine::CancellationTokenSource>()) {}

// Cancels the token before withdrawing the screens, because both the queued steps and the
// callbacks held by the screens capture this object.
LocalAdNetwork::~LocalAdNetwork() {
    life_->Cancel();
    if (screens_ != nullptr)
        screens_->Withdraw();
}

// Drops only the outcomes not yet taken. A load or show already asked for holds its own copy and
// still ends as scripted.
void LocalAdNetwork::ClearScript() {
    loads_.clear();
    shows_.clear();
}

void LocalAdNetwork::After(double seconds, std::function<void()> then) {
    Wait(seconds, std::move(then), life_->Token()).Forget();
}

// The callback and the token are taken by value because the coroutine outlives the call to After,
// and references would dangle at the first suspension. Zero seconds still waits for the next
// frame, so the callback never runs inside the call that asked.
Engine::Async<void> LocalAdNetwork::Wait(double seconds, std::function<void()> then,
                                         Engine::CancellationToken token) {
    if (seconds > 0)
        co_await Engine::Delay(seconds, token, true);
    else
        co_await Engine::NextFrame(token);
    then();
}

void LocalAdNetwork::InitializeSdk() {
    // Started again (the game was reset): the network answers with its start once more.
    if (initialized_) {
        After(0, [this] { onSdkInitialized.Invoke(GetSdkConfiguration()); });
        return;
    }
    // A second call during the start is absorbed: one event answers both.
    if (initializing_)
        return;
    initializing_ = true;
    Note("starting with key \"" + sdkKey_ + "\" for user \"" + userId_ + "\"");
    After(0, [this] {
        // Both flags change before the event, since GetSdkConfiguration reports the geography only
        // once initialized_ is set, and handlers may ask for it again.
        initializing_ = false;
        initialized_ = true;
        onSdkInitialized.Invoke(GetSdkConfiguration());
    });
}

SdkConfiguration LocalAdNetwork::GetSdkConfiguration() const {
    SdkConfiguration configuration;
    configuration.consentFlowUserGeography = initialized_ ? geography_ : ConsentFlowUserGeography::Unknown;
    return configuration;
}

// The preference holds 1 for agreed and 2 for refused, with 0 read when nothing is stored. Only 1
// counts as consent, so refused and unanswered look alike here.
bool LocalAdNetwork::HasUserConsent() const {
    return Engine::Prefs::GetInt(kConsentPreference, 0) == 1;
}

void LocalAdNetwork::ShowMediationDebugger() {
    Note("mediation debugger: network " + std::string(kNetworkName) + ", key \"" + sdkKey_ + "\", " +
         std::to_string(loads_.size()) + " scripted loads, " + std::to_string(shows_.size()) +
         " scripted shows");
}

AdInfo LocalAdNetwork::InfoFor(Format format, const std::string& adUnit, const std::string& placement,
                               int creative) const {
    AdInfo info;
    info.adUnitIdentifier = adUnit;
    info.placement = placement;
    info.networkName = kNetworkName;
    info.creativeIdentifier = "creative-" + std::to_string(creative);
    info.adFormat = format == Format::Rewarded ? "REWARDED" : "INTER";
    info.revenue = format == Format::Rewarded ? kRewardedRevenue : kInterstitialRevenue;
    return info;
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnit) {
    Load(Format::Rewarded, adUnit);
}

void LocalAdNetwork::LoadInterstitial(const std::string& adUnit) {
    Load(Format::Interstitial, adUnit);
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnit) const {
    const auto found = rewarded_.find(adUnit);
    return found != rewarded_.end() && found->second.ready;
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnit) const {
    const auto found = interstitial_.find(adUnit);
    return found != interstitial_.end() && found->second.ready;
}

void LocalAdNetwork::Load(Format format, const std::string& adUnit) {
    ++loadsAsked_;
    // The lookup creates the entry on the first load of an ad unit. The delayed steps capture the
    // name and look the unit up again instead of holding this reference.
    Unit& unit = Units(format)[adUnit];
    // A loaded ad stays loaded and answers the load again; a load under way is not started twice.
    if (unit.ready) {
        After(0, [this, format, adUnit] {
            const Unit& loaded = Units(format)[adUnit];
            // The ad may have been shown between the request and this frame; then no loaded event
            // is raised.
            if (!loaded.ready)
                return;
            const AdInfo info = InfoFor(format, adUnit, {}, loaded.creative);
            (format == Format::Rewarded ? onRewardedAdLoaded : onInterstitialLoaded).Invoke(adUnit, info);
        });
        return;
    }
    if (unit.loading)
        return;
    unit.loading = true;
    ScriptedLoad load;
    // An outcome is taken when the load starts, not when it answers, so outcomes follow the order
    // of requests. Calls for a unit that is ready or loading return earlier and use none up: with
    // two scripted outcomes, loading A twice and then B gives the first to A and the second to B.
    if (!loads_.empty()) {
        load = loads_.front();
        loads_.pop_front();
    }
    After(loadSeconds, [this, format, adUnit, load] {
        Unit& loading = Units(format)[adUnit];
        // Cleared before any event, so a handler that loads again from a failure starts a new load
        // instead of being ignored as a duplicate.
        loading.loading = false;
        const bool rewarded = format == Format::Rewarded;
        if (load.outcome == LoadOutcome::Fill) {
            loading.ready = true;
            loading.creative = ++creatives_;
            const AdInfo info = InfoFor(format, adUnit, {}, loading.creative);
            (rewarded ? onRewardedAdLoaded : onInterstitialLoaded).Invoke(adUnit, info);
            return;
        }
        AdError error;
        if (load.outcome == LoadOutcome::NoFill) {
            error.code = ErrorCodes::kNoFill;
            error.message = "No fill";
        } else {
            error.code = load.code;
            error.message = "Ad load failed";
        }
        Note(std::string(rewarded ? "rewarded" : "interstitial") +
             " load failed: " + std::to_string(error.code) + " " + error.message);
        (rewarded ? onRewardedAdLoadFailed : onInterstitialLoadFailed).Invoke(adUnit, error);
    });
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                                    const std::string& customData) {
    (void)customData;
    Show(Format::Rewarded, adUnit, placement);
}

void LocalAdNetwork::ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                      const std::string& customData) {
    (void)customData;
    Show(Format::Interstitial, adUnit, placement);
}

void LocalAdNetwork::Show(Format format, const std::string& adUnit, const std::string& placement) {
    ++showsAsked_;
    const bool rewarded = format == Format::Rewarded;
    Unit& unit = Units(format)[adUnit];
    const AdInfo info = InfoFor(format, adUnit, placement, unit.creative);
    auto& displayFailed = rewarded ? onRewardedAdDisplayFailed : onInterstitialDisplayFailed;
    // A refused show uses up neither the loaded ad nor a scripted outcome. The flag covers both
    // formats, so a rewarded video also blocks an interstitial. Its value is copied for the
    // message because it may have changed by the next frame.
    if (!unit.ready || videoShowing_) {
        After(0, [&displayFailed, adUnit, info, showing = videoShowing_] {
            displayFailed.Invoke(
                adUnit, AdError{ErrorCodes::kNotReady, showing ? "Another ad is showing" : "Ad not ready"},
                info);
        });
        return;
    }
    // The ad is spent even when the script makes the display fail; the unit needs another load
    // before it can be shown.
    unit.ready = false;
    ScriptedShow show;
    if (!shows_.empty()) {
        show = shows_.front();
        shows_.pop_front();
    }
    if (show.outcome == ShowOutcome::ShowFail) {
        After(0, [&displayFailed, adUnit, info, code = show.code] {
            displayFailed.Invoke(adUnit, AdError{code, "Ad display failed"}, info);
        });
        return;
    }
    // Set here and not in Play, which runs a frame later; otherwise two shows in the same frame
    // would both be accepted.
    videoShowing_ = true;
    After(0, [this, format, adUnit, info, outcome = show.outcome] { Play(format, adUnit, info, outcome); });
}

// Raises displayed and revenue first, then hands the countdown and close callbacks to the screens
// or times them itself. The callbacks are copied, so they share the counting flag through a
// pointer: a close seen by one copy stops the reward in another.
void LocalAdNetwork::Play(Format format, const std::string& adUnit, AdInfo info, ShowOutcome outcome) {
    const bool rewarded = format == Format::Rewarded;
    (rewarded ? onRewardedAdDisplayed : onInterstitialDisplayed).Invoke(adUnit, info);
    (rewarded ? onRewardedAdRevenuePaid : onInterstitialRevenuePaid).Invoke(adUnit, info);
    const bool early = outcome == ShowOutcome::CloseEarly;
    // The reward comes when the countdown ends, before the close; a close ends
    // the countdown.
    auto counting = std::make_shared<bool>(true);
    auto countdownEnded = [this, counting, rewarded, adUnit, info] {
        if (!*counting)
            return;
        *counting = false;
        if (rewarded)
            onRewardedAdReceivedReward.Invoke(adUnit, info);
    };
    auto closed = [this, counting, rewarded, adUnit, info] {
        *counting = false;
        // Cleared before the hidden event, so its handler can show another loaded ad at once.
        videoShowing_ = false;
        (rewarded ? onRewardedAdHidden : onInterstitialHidden).Invoke(adUnit, info);
    };
    const double seconds = rewarded ? rewardedSeconds : interstitialSeconds;
    if (screens_ != nullptr) {
        VideoRequest request;
        request.adFormat = info.adFormat;
        request.title = rewarded ? "Watch to the end for your reward" : "A word from our sponsors";
        request.countdownSeconds = seconds;
        request.closableAtOnce = early;
        screens_->ShowVideo(request, countdownEnded, closed);
        return;
    }
    // Without screens an early close comes after one second and the countdown callback is never
    // queued, so a rewarded ad closes with no reward. With screens, the same outcome only offers
    // the button from the start, and a viewer who waits still earns it.
    if (early) {
        After(kEarlyCloseSeconds, closed);
        return;
    }
    After(seconds, [this, countdownEnded, closed] {
        countdownEnded();
        // The close follows the reward by a frame, so handlers see the two events in separate
        // frames.
        After(0, closed);
    });
}

void LocalAdNetwork::ShowCmpForExistingUser(std::function<void(std::optional<ConsentFlowError>)> done) {
    // Reads the configured geography directly, so the flow works before the start has finished.
    // Outside the region the stored consent is left untouched.
    if (geography_ != ConsentFlowUserGeography::Gdpr) {
        After(0, [done] {
            if (done)
                done(ConsentFlowError{3, "The consent form is not required outside the GDPR region"});
        });
        return;
    }
    auto answered = [done](bool agreed) {
        // Stored before the callback runs, so HasUserConsent already gives the new answer there.
        // An earlier answer does not skip the prompt; the new one replaces it.
        Engine::Prefs::SetInt(kConsentPreference, agreed ? 1 : 2);
        Engine::Prefs::Save();
        Note(std::string("consent ") + (agreed ? "given" : "refused"));
        if (done)
            done(std::nullopt);
    };
    if (screens_ != nullptr) {
        screens_->ShowConsentPrompt(answered);
        return;
    }
    After(0, [answered] { answered(true); });
}

TrackingAuthorizationStatus LocalAdNetwork::GetTrackingAuthorizationStatus() const {
    const int32_t stored = Engine::Prefs::GetInt(kTrackingPreference, 0);
    // Guards the cast: a stored number outside 0 to 3, such as 7, reads as not determined, so the
    // next request asks again.
    if (stored < 0 || stored > 3)
        return TrackingAuthorizationStatus::NotDetermined;
    return static_cast<TrackingAuthorizationStatus>(stored);
}

void LocalAdNetwork::RequestTrackingAuthorization() {
    const TrackingAuthorizationStatus status = GetTrackingAuthorizationStatus();
    // An answer already stored is repeated through the event without another prompt.
    if (status != TrackingAuthorizationStatus::NotDetermined) {
        After(0, [this, status] { onTrackingAuthorizationStatus.Invoke(status); });
        return;
    }
    // Requests made while one is pending share its single event.
    if (trackingAsking_)
        return;
    trackingAsking_ = true;
    auto answered = [this](TrackingAuthorizationStatus given) {
        trackingAsking_ = false;
        // Restricted is the device's own answer: nothing is kept, the next ask asks again.
        if (given == TrackingAuthorizationStatus::Authorized ||
            given == TrackingAuthorizationStatus::Denied) {
            Engine::Prefs::SetInt(kTrackingPreference, static_cast<int32_t>(given));
            Engine::Prefs::Save();
        }
        onTrackingAuthorizationStatus.Invoke(given);
    };
    if (screens_ != nullptr) {
        screens_->ShowTrackingPrompt([answered](bool allowed) {
            answered(allowed ? TrackingAuthorizationStatus::Authorized : TrackingAuthorizationStatus::Denied);
        });
        return;
    }
    // The configured answer is copied when asked, so changing it afterwards affects only later
    // requests.
    After(0, [answered, given = headlessTrackingAnswer] { answered(given); });
}

}  // namespace Sdk::Ads
