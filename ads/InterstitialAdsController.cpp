/*
 * Keeps two parallel sets of values, one for the main game and one for the event, and answers from
 * the set that the content mode of AdSources selects. Values come in through
 * GetSettingsFromFirebase, the two reply handlers or, offline, LoadFirebaseSettingsWhileOffline,
 * which reads the same preference keys the others write. The queries work from the fields alone
 * and do not touch the preferences, so one of those paths has to run first: until then the flags
 * are off and the waits are 0. Loading is gated more loosely than showing, so an ad may be fetched
 * that is not allowed on screen.
 */
#include "ads/InterstitialAdsController.h"

#include <cmath>
#include <cstdio>

#include "ads/AdRemoteSettings.h"
#include "ads/AdSources.h"
#include "core/PlatformUtility.h"
#include "engine/Prefs.h"

namespace Features::InterstitialAds {

namespace {

using Services::Advertisement::AdSources;
using Services::Advertisement::FindRemoteSetting;

std::unique_ptr<InterstitialAdsController>& Slot() {
    return Engine::Wired<std::unique_ptr<InterstitialAdsController>, struct InterstitialGateSlot>("ads");
}

// Does not call Save itself: callers store their whole batch first and save once at the end.
void StoreFlag(const char* key, bool value) {
    Engine::Prefs::SetInt(key, value ? 1 : 0);
}

// A key that was never stored reads as 0, so an unknown flag is off.
bool ReadFlag(const char* key) {
    return Engine::Prefs::GetInt(key, 0) != 0;
}

float ReadTimeout(const char* key) {
    // Zero is a usable time and is kept. A stored 0 gives 0, while a stored -1, a NaN or a missing
    // key gives 3.5.
    const float value = Engine::Prefs::GetFloat(key, InterstitialAdsController::InterstitialAdsTimeout);
    // A stored value that is no usable time counts as none stored.
    return std::isfinite(value) && value >= 0 ? value : InterstitialAdsController::InterstitialAdsTimeout;
}

// The fallback differs from ReadTimeout: a received value that is no usable time becomes 0, not
// 3.5. A received -2 is stored as 0, and a later offline start reads that 0 back.
float UsableTimeout(float value) {
    return std::isfinite(value) && value >= 0 ? value : 0.0f;
}

}  // namespace

InterstitialAdsController& InterstitialAdsController::Get() {
    std::unique_ptr<InterstitialAdsController>& slot = Slot();
    // The constructor is private, so std::make_unique could not reach it; hence reset with new.
    if (!slot)
        slot.reset(new InterstitialAdsController());
    return *slot;
}

// Destroys the current controller, so references obtained earlier from Get dangle. The next Get
// builds one with default fields, which has to be filled again.
void InterstitialAdsController::ResetForTests() {
    Slot().reset();
}

std::shared_ptr<InterstitialAdSettings> InterstitialAdsController::MainInterstitialAdSettings() {
    // Only a hit is cached. A lookup that finds nothing leaves the pointer null, so the next call
    // searches again and picks up settings that arrive later.
    if (!_mainInterstitialAdSettings)
        _mainInterstitialAdSettings = FindRemoteSetting<InterstitialAdSettings>(kMainInterstitialSettingsKey);
    return _mainInterstitialAdSettings;
}

std::shared_ptr<InterstitialAdSettings> InterstitialAdsController::EventInterstitialAdSettings() {
    if (!_eventInterstitialAdSettings)
        _eventInterstitialAdSettings =
            FindRemoteSetting<InterstitialAdSettings>(kEventInterstitialSettingsKey);
    return _eventInterstitialAdSettings;
}

// Main and event are handled independently. When one setting is missing, its fields and its stored
// values stay as they were, so the last received values go on counting.
void InterstitialAdsController::GetSettingsFromFirebase() {
    if (const std::shared_ptr<InterstitialAdSettings> main = MainInterstitialAdSettings()) {
        _isFirebaseInterstitialAdsEnabledMain = main->IsEnabled();
        _isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain = main->DisplayAfterTimerTrunk();
        _isFirebaseInterstitialAdsOverrideOskelEnabledMain = main->OverrideOskel();
        // Cleaned before it reaches the field, so the field and the stored preference hold the
        // same number.
        _interstitialAdsTimerMain = UsableTimeout(main->AdLoadTimeout());
        StoreFlag(IsFirebaseInterstitialAdsEnabledMainKey, _isFirebaseInterstitialAdsEnabledMain);
        StoreFlag(IsFirebaseInterstitialAdsEnabledAfterTimerTrunkMainKey,
                  _isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain);
        StoreFlag(IsFirebaseInterstitialAdsEnabledOverrideOskelMainKey,
                  _isFirebaseInterstitialAdsOverrideOskelEnabledMain);
        Engine::Prefs::SetFloat(InterstitialAdsTimeoutMainKey, _interstitialAdsTimerMain);
    }
    if (const std::shared_ptr<InterstitialAdSettings> event = EventInterstitialAdSettings()) {
        _isFirebaseInterstitialAdsEnabledEvent = event->IsEnabled();
        _isFirebaseInterstitialAdsAfterTimerTrunkEnabledEvent = event->DisplayAfterTimerTrunk();
        _isFirebaseInterstitialAdsOverrideOskelEnabledEvent = event->OverrideOskel();
        _interstitialAdsTimerEvent = UsableTimeout(event->AdLoadTimeout());
        StoreFlag(IsFirebaseInterstitialAdsEnabledEventKey, _isFirebaseInterstitialAdsEnabledEvent);
        StoreFlag(IsFirebaseInterstitialAdsEnabledAfterTimerTrunkEventKey,
                  _isFirebaseInterstitialAdsAfterTimerTrunkEnabledEvent);
        StoreFlag(IsFirebaseInterstitialAdsEnabledOverrideOskelEventKey,
                  _isFirebaseInterstitialAdsOverrideOskelEnabledEvent);
        Engine::Prefs::SetFloat(InterstitialAdsTimeoutEventKey, _interstitialAdsTimerEvent);
    }
    // One Save covers both halves.
    Engine::Prefs::Save();
}

// Overwrites every flag and both waits, including the server's feature flags. A key that was never
// stored therefore switches its flag off even if the field was on before the call.
void InterstitialAdsController::LoadFirebaseSettingsWhileOffline() {
    _isInterstitialAdsFeatureEnableMain = ReadFlag(IsInterstitialAdsFeatureEnableMainKey);
    _isInterstitialAdsFeatureEnableEvent = ReadFlag(IsInterstitialAdsFeatureEnableEventKey);
    _isFirebaseInterstitialAdsEnabledMain = ReadFlag(IsFirebaseInterstitialAdsEnabledMainKey);
    _isFirebaseInterstitialAdsEnabledEvent = ReadFlag(IsFirebaseInterstitialAdsEnabledEventKey);
    _isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain =
        ReadFlag(IsFirebaseInterstitialAdsEnabledAfterTimerTrunkMainKey);
    _isFirebaseInterstitialAdsAfterTimerTrunkEnabledEvent =
        ReadFlag(IsFirebaseInterstitialAdsEnabledAfterTimerTrunkEventKey);
    _isFirebaseInterstitialAdsOverrideOskelEnabledMain =
        ReadFlag(IsFirebaseInterstitialAdsEnabledOverrideOskelMainKey);
    _isFirebaseInterstitialAdsOverrideOskelEnabledEvent =
        ReadFlag(IsFirebaseInterstitialAdsEnabledOverrideOskelEventKey);
    _interstitialAdsTimerMain = ReadTimeout(InterstitialAdsTimeoutMainKey);
    _interstitialAdsTimerEvent = ReadTimeout(InterstitialAdsTimeoutEventKey);
}

void InterstitialAdsController::UpdateInterstitialAdsDataMain(const Engine::Json& value) {
    // The type is tested before the value is read, so a reply of 1 or "true" counts as off and get
    // is not called on a non-boolean.
    _isInterstitialAdsFeatureEnableMain = value.is_boolean() && value.get<bool>();
    StoreFlag(IsInterstitialAdsFeatureEnableMainKey, _isInterstitialAdsFeatureEnableMain);
    Engine::Prefs::Save();
}

void InterstitialAdsController::UpdateInterstitialAdsDataEvent(const Engine::Json& value) {
    _isInterstitialAdsFeatureEnableEvent = value.is_boolean() && value.get<bool>();
    StoreFlag(IsInterstitialAdsFeatureEnableEventKey, _isInterstitialAdsFeatureEnableEvent);
    Engine::Prefs::Save();
}

// Looks at the server's feature flags only; the remote settings and their override play no part.
// With main off and event on, the answer is false in Permanent mode and true in TimeLimitedEvent
// mode.
bool InterstitialAdsController::ShouldLoadInterstitialAds() const {
    const AdSources& sources = AdSources::Get();
    if (sources.HasUserDataService()) {
        const UserDataContent mode = sources.ContentMode();
        if (mode == UserDataContent::TimeLimitedEvent)
            return _isInterstitialAdsFeatureEnableEvent;
        if (mode == UserDataContent::Permanent)
            return _isInterstitialAdsFeatureEnableMain;
    }
    // The content is not known, or is neither of the two modes: either flag is enough, so that an
    // ad can be ready for whichever content comes.
    return _isInterstitialAdsFeatureEnableMain || _isInterstitialAdsFeatureEnableEvent;
}

bool InterstitialAdsController::IsInterstitialAdsEnable() const {
    const AdSources& sources = AdSources::Get();
    // Unlike loading, showing needs a known content mode, so without the service the answer is no.
    if (!sources.HasUserDataService())
        return false;
    // Every mode other than Permanent uses the event values here, whereas
    // ShouldLoadInterstitialAds tests for TimeLimitedEvent by name.
    const bool main = sources.ContentMode() == UserDataContent::Permanent;
    const bool feature = main ? _isInterstitialAdsFeatureEnableMain : _isInterstitialAdsFeatureEnableEvent;
    const bool override = main ? _isFirebaseInterstitialAdsOverrideOskelEnabledMain
                               : _isFirebaseInterstitialAdsOverrideOskelEnabledEvent;
    const bool remote = main ? _isFirebaseInterstitialAdsEnabledMain : _isFirebaseInterstitialAdsEnabledEvent;
    const bool afterTrunk = main ? _isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain
                                 : _isFirebaseInterstitialAdsAfterTimerTrunkEnabledEvent;
    // With the override off, the feature flag decides alone. With it on, all three must agree:
    // feature on, remote off gives true without the override and false with it. The remote side
    // can thus only narrow the gate; it cannot open it while the feature flag is off.
    const bool allowed = override ? (feature && remote && afterTrunk) : feature;
    return allowed && AdAvailableInDebugMenu();
}

bool InterstitialAdsController::AdAvailableInDebugMenu() const {
    // The hook may be empty, so it is tested before the call. The editor passes without any loaded
    // video, which lets the flow be tried there.
    return (rewardedVideoAvailable && rewardedVideoAvailable()) || PlatformUtility::isEditor();
}

float InterstitialAdsController::InterstitialAdLoadTimer() const {
    const AdSources& sources = AdSources::Get();
    // Splits the modes as IsInterstitialAdsEnable does, so the wait comes from the same set as the
    // decision to show. Keep the two in step.
    return sources.ContentMode() != UserDataContent::Permanent ? _interstitialAdsTimerEvent
                                                               : _interstitialAdsTimerMain;
}

std::string InterstitialAdsController::Describe() const {
    const auto yes = [](bool on) { return on ? "on" : "off"; };
    const auto seconds = [](float value) {
        char text[32];
        // snprintf is bounded by the buffer, so a very large wait is cut short rather than written
        // past the 32 characters.
        std::snprintf(text, sizeof text, "%.1f", double(value));
        return std::string(text);
    };
    // The last two entries are evaluated live through the queries, so this line also calls the
    // rewardedVideoAvailable hook when the flags allow showing.
    return std::string("interstitials: main ") + yes(_isInterstitialAdsFeatureEnableMain) + " (remote " +
           yes(_isFirebaseInterstitialAdsEnabledMain) + ", override " +
           yes(_isFirebaseInterstitialAdsOverrideOskelEnabledMain) + ", after trunk " +
           yes(_isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain) + ", wait " +
           seconds(_interstitialAdsTimerMain) + " s), event " + yes(_isInterstitialAdsFeatureEnableEvent) +
           " (remote " + yes(_isFirebaseInterstitialAdsEnabledEvent) + ", override " +
           yes(_isFirebaseInterstitialAdsOverrideOskelEnabledEvent) + ", after trunk " +
           yes(_isFirebaseInterstitialAdsAfterTimerTrunkEnabledEvent) + ", wait " +
           seconds(_interstitialAdsTimerEvent) + " s); load " + yes(ShouldLoadInterstitialAds()) + ", show " +
           yes(IsInterstitialAdsEnable());
}

}  // namespace Features::InterstitialAds
