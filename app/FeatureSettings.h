#pragma once
// FeatureSettings: the backend's on/off switches for features, and the two
// return-ad settings records. The preloader fetches them once at boot; a flag
// never fetched in this run falls back to a fixed default, or for a few flags
// to the value an earlier run cached in the device preferences. A failed fetch
// is retried once, in the background, when the device is connected again;
// that retry raises OnSettingsChanged.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Async.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"

class BackendError;

struct ReturnAdSettings {
    int64_t minimumTime = 0;
    int64_t maximumTime = 0;
    int32_t multiplier = 0;
    int32_t notificationTime = 0;
    int32_t loadingTimeout = 0;
    std::string localizationText;

    ReturnAdSettings() = default;
    ReturnAdSettings(int64_t minimumTime, int64_t maximumTime, int32_t multiplier, int32_t notificationTime,
                     int32_t loadingTimeout, std::string localizationText);
    // Fields missing in the object stay zero or empty.
    static ReturnAdSettings FromJson(const Engine::Json& json);
};

struct EventReturnAdSettings {
    int64_t minimumTime = 0;
    int64_t maximumTime = 0;
    int32_t multiplier = 0;
    int32_t notificaitonTime = 0;
    int32_t loadingTimeout = 0;
    std::string localizationText;
    bool success = false;
    int64_t serverTime = 0;

    EventReturnAdSettings() = default;
    EventReturnAdSettings(int64_t minimumTime, int64_t maximumTime, int32_t multiplier,
                          int32_t notificaitonTime, int32_t loadingTimeout, std::string localizationText,
                          bool success, int64_t serverTime);
    static EventReturnAdSettings FromJson(const Engine::Json& json);
};

class FeatureSettingsUtils {
public:
    static std::string FirstCharToLower(const std::string& input);
};

// Completes once with a bool; awaitable.
class BoolCompletionSource {
public:
    bool isCompleted() const { return _state->completed; }
    // The result once completed (false before).
    bool result() const { return _state->value; }
    // Completes unless completed already; whether this call completed it.
    bool TrySetResult(bool value);
    Engine::Async<bool> Task() const;

private:
    struct State {
        bool completed = false;
        bool value = false;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

class FeatureSettings {
public:
    enum class Feature : int32_t {
        NonFriendLeaderboardEnabled = 0,
        NonFriendLeaderboardShow = 1,
        MainReturnAdEnabled = 2,
        EventReturnAdEnabled = 3,
        fanEnabled = 4,
        facebookPurchaseEventsEnabled = 5,
        DiscountCallout = 6,
        SeasonPassEnabled = 7,
        DaysChallengeEnabled = 8,
        SubscriptionEnabled = 9,
        XsollaIntegration = 10,
        XsollaCheckout = 11,
    };
    static constexpr const char* MAIN_RETURN_AD_SETTINGS_KEY = "mainReturnAdSettings";
    static constexpr const char* EVENT_RETURN_AD_SETTINGS_KEY = "eventReturnAdSettings";

    static FeatureSettings& instance();
    // A fresh instance (tests, and a new run of the program).
    static void ResetInstance();

    // The member's name, which is also its preference key.
    static std::string FeatureName(Feature feature);

    bool GetFeature(Feature feature) const;
    void SetFeature(Feature feature, bool value);
    bool TryGetFeatureDefault(Feature feature, bool& value) const;

    void LoadFeatureSettings(std::function<void()> onComplete, std::function<void()> onError);

    bool HasFetchedSettings() const { return _hasFetchedSettings; }
    BoolCompletionSource& FetchCompletionSource() { return _fetchCompletionSource; }
    Engine::Subscribable<>& OnSettingsChanged() { return _onSettingsChanged; }
    const ReturnAdSettings& mainReturnAdSettings() const { return _mainReturnAdSettings; }
    const EventReturnAdSettings& eventReturnAdSettings() const { return _eventReturnAdSettings; }

    void ProcessFeatureSettingsData(const Engine::Json& reply);

private:
    FeatureSettings() = default;
    void OnSuccessfullyLoadedFeatureSettings(const Engine::Json& reply);
    void OnFailedToLoadFeatureSettings(const BackendError& error);
    Engine::Async<void> LoadFeatureSettingsAsync();

    std::map<Feature, bool> _features;
    ReturnAdSettings _mainReturnAdSettings;
    EventReturnAdSettings _eventReturnAdSettings;
    BoolCompletionSource _fetchCompletionSource;
    bool _hasFetchedSettings = false;
    std::function<void()> _onCompleteCallback;
    std::function<void()> _onErrorCallback;
    Engine::Event<> _onSettingsChanged;
    // Cleared when the instance goes, so a retry still waiting ends quietly.
    Engine::Lifetime _lifetime;

public:
    ~FeatureSettings();
};
