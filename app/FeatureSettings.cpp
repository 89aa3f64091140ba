/*
 * Answers whether a feature is on from the value set in this run, else from a fixed default or the
 * device preferences. LoadFeatureSettings asks the backend; the reply is parsed into flags and ad
 * records, then the caller's callback runs, then the completion source completes. A failed request
 * completes the source with false and starts LoadFeatureSettingsAsync, which waits for a
 * connection, asks once more and reports through the settings-changed event instead of the
 * callbacks. Lifetime watches keep a late reply from touching a destroyed instance.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "app/FeatureSettings.h"

#include <cctype>
#include <stdexcept>

#include "app/ports/BackendServiceCallManager.h"
#include "core/web/ConnectionTester.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Wiring.h"

namespace {

// Returns the owning pointer by reference, so that instance() can fill and ResetInstance() can
// empty the same slot.
std::unique_ptr<FeatureSettings>& Instance() {
    return Engine::Wired<std::unique_ptr<FeatureSettings>, struct InstanceTable>("app");
}

// The flags looked for in a reply. A new Feature must be added here too, or the backend's value
// for it is ignored and GetFeature keeps answering from the default.
constexpr FeatureSettings::Feature kAllFeatures[] = {
    FeatureSettings::Feature::NonFriendLeaderboardEnabled,
    FeatureSettings::Feature::NonFriendLeaderboardShow,
    FeatureSettings::Feature::MainReturnAdEnabled,
    FeatureSettings::Feature::EventReturnAdEnabled,
    FeatureSettings::Feature::fanEnabled,
    FeatureSettings::Feature::facebookPurchaseEventsEnabled,
    FeatureSettings::Feature::DiscountCallout,
    FeatureSettings::Feature::SeasonPassEnabled,
    FeatureSettings::Feature::DaysChallengeEnabled,
    FeatureSettings::Feature::SubscriptionEnabled,
    FeatureSettings::Feature::XsollaIntegration,
    FeatureSettings::Feature::XsollaCheckout,
};

// A missing key, a null value or a json that is not an object gives T{}, that is 0, false or an
// empty text. Any other value goes through get<T>(), and what that throws passes to the caller.
template <class T>
T Field(const Engine::Json& json, const char* key) {
    if (!json.is_object() || !json.contains(key) || json[key].is_null())
        return T{};
    return json[key].get<T>();
}

}  // namespace

ReturnAdSettings::ReturnAdSettings(int64_t minimumTime, int64_t maximumTime, int32_t multiplier,
                                   int32_t notificationTime, int32_t loadingTimeout,
                                   std::string localizationText)
    : minimumTime(minimumTime),
      maximumTime(maximumTime),
      multiplier(multiplier),
      notificationTime(notificationTime),
      loadingTimeout(loadingTimeout),
      localizationText(std::move(localizationText)) {}

// The constructor takes its arguments by position and neighbours share a type, so two swapped
// fields would still compile.
ReturnAdSettings ReturnAdSettings::FromJson(const Engine::Json& json) {
    return ReturnAdSettings(Field<int64_t>(json, "minimumTime"), Field<int64_t>(json, "maximumTime"),
                            Field<int32_t>(json, "multiplier"), Field<int32_t>(json, "notificationTime"),
                            Field<int32_t>(json, "loadingTimeout"),
                            Field<std::string>(json, "localizationText"));
}

EventReturnAdSettings::EventReturnAdSettings(int64_t minimumTime, int64_t maximumTime, int32_t multiplier,
                                             int32_t notificaitonTime, int32_t loadingTimeout,
                                             std::string localizationText, bool success, int64_t serverTime)
    : minimumTime(minimumTime),
      maximumTime(maximumTime),
      multiplier(multiplier),
      notificaitonTime(notificaitonTime),
      loadingTimeout(loadingTimeout),
      localizationText(std::move(localizationText)),
      success(success),
      serverTime(serverTime) {}

// Keys are matched letter for letter: this record reads "notificaitonTime" where ReturnAdSettings
// reads "notificationTime". A key the reply does not have gives 0 without any message.
EventReturnAdSettings EventReturnAdSettings::FromJson(const Engine::Json& json) {
    return EventReturnAdSettings(Field<int64_t>(json, "minimumTime"), Field<int64_t>(json, "maximumTime"),
                                 Field<int32_t>(json, "multiplier"), Field<int32_t>(json, "notificaitonTime"),
                                 Field<int32_t>(json, "loadingTimeout"),
                                 Field<std::string>(json, "localizationText"), Field<bool>(json, "success"),
                                 Field<int64_t>(json, "serverTime"));
}

std::string FeatureSettingsUtils::FirstCharToLower(const std::string& input) {
    if (input.empty())
        return "";
    std::string out = input;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold. "DiscountCallout" becomes "discountCallout"; "fanEnabled" stays as it is.
    out[0] = char(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

// The first result wins. After a failed first fetch the source stays at false, even when the
// background retry succeeds later.
bool BoolCompletionSource::TrySetResult(bool value) {
    if (_state->completed)
        return false;
    _state->completed = true;
    _state->value = value;
    return true;
}

Engine::Async<bool> BoolCompletionSource::Task() const {
    // The coroutine frame now shares ownership of the state, so the wait and the result no longer
    // depend on the source object.
    const std::shared_ptr<State> state = _state;
    // The condition holds a plain pointer: a shared_ptr copied into the awaited
    // temporary is released twice by the compiler we build with.
    const State* waitedFor = state.get();
    co_await Engine::WaitUntil([waitedFor] { return waitedFor->completed; });
    co_return state->value;
}

FeatureSettings& FeatureSettings::instance() {
    // Created on first use. The constructor is private, so std::make_unique could not call it. A
    // reference taken earlier dangles after ResetInstance().
    if (!Instance())
        Instance().reset(new FeatureSettings());
    return *Instance();
}

void FeatureSettings::ResetInstance() {
    Instance().reset();
}

FeatureSettings::~FeatureSettings() {
    // The destructor body runs before the members are destroyed, so the watches report the end
    // while the instance is still whole.
    _lifetime.End();
}

// These texts are stored keys: SetFeature writes preferences under them, and with the first letter
// lowered they are the keys of the backend's reply. Changing one loses the cached value and the
// match with the reply.
std::string FeatureSettings::FeatureName(Feature feature) {
    switch (feature) {
        case Feature::NonFriendLeaderboardEnabled:
            return "NonFriendLeaderboardEnabled";
        case Feature::NonFriendLeaderboardShow:
            return "NonFriendLeaderboardShow";
        case Feature::MainReturnAdEnabled:
            return "MainReturnAdEnabled";
        case Feature::EventReturnAdEnabled:
            return "EventReturnAdEnabled";
        case Feature::fanEnabled:
            return "fanEnabled";
        case Feature::facebookPurchaseEventsEnabled:
            return "facebookPurchaseEventsEnabled";
        case Feature::DiscountCallout:
            return "DiscountCallout";
        case Feature::SeasonPassEnabled:
            return "SeasonPassEnabled";
        case Feature::DaysChallengeEnabled:
            return "DaysChallengeEnabled";
        case Feature::SubscriptionEnabled:
            return "SubscriptionEnabled";
        case Feature::XsollaIntegration:
            return "XsollaIntegration";
        case Feature::XsollaCheckout:
            return "XsollaCheckout";
    }
    // Reached only by a value outside the enum: 42 cast to Feature gives "42".
    return std::to_string(int32_t(feature));
}

// Returns true on every path, so value is always written. For the flags with a fixed default, a
// preference stored by an earlier run is not consulted.
bool FeatureSettings::TryGetFeatureDefault(Feature feature, bool& value) const {
    switch (feature) {
        case Feature::NonFriendLeaderboardEnabled:
        case Feature::NonFriendLeaderboardShow:
        case Feature::MainReturnAdEnabled:
        case Feature::EventReturnAdEnabled:
        case Feature::fanEnabled:
        case Feature::facebookPurchaseEventsEnabled:
        case Feature::DiscountCallout:
            value = true;
            return true;
        case Feature::SeasonPassEnabled:
        case Feature::DaysChallengeEnabled:
        case Feature::XsollaIntegration:
            value = false;
            return true;
        // Only a stored 1 reads as on; a key that was never written gives 0 and so false.
        default:
            // SubscriptionEnabled, XsollaCheckout and anything beyond the table:
            // what an earlier run cached on the device.
            value = Engine::Prefs::GetInt(FeatureName(feature), 0) == 1;
            return true;
    }
}

bool FeatureSettings::GetFeature(Feature feature) const {
    if (const auto it = _features.find(feature); it != _features.end())
        return it->second;
    bool value = false;
    TryGetFeatureDefault(feature, value);
    return value;
}

void FeatureSettings::SetFeature(Feature feature, bool value) {
    // Stored on the device as well as in memory: XsollaCheckout set to true here still reads true
    // in a later run that has fetched nothing.
    Engine::Prefs::SetInt(FeatureName(feature), value ? 1 : 0);
    _features[feature] = value;
}

void FeatureSettings::ProcessFeatureSettingsData(const Engine::Json& reply) {
    // Flags take effect one by one in list order. If "fanEnabled", the fifth, is not a boolean,
    // the exception leaves any of the first four already stored, and both ad records stay
    // untouched.
    for (Feature feature : kAllFeatures) {
        const std::string key = FeatureSettingsUtils::FirstCharToLower(FeatureName(feature));
        // An absent flag keeps its present value, whereas a null one is present but not a boolean
        // and throws. A reply that is not an object sets nothing and ends in the two warnings
        // below, not in an exception.
        if (reply.is_object() && reply.contains(key)) {
            const Engine::Json& value = reply[key];
            if (!value.is_boolean())
                throw std::invalid_argument("\"" + key + "\" is not a boolean");
            SetFeature(feature, value.get<bool>());
        }
    }
    if (reply.is_object() && reply.contains(MAIN_RETURN_AD_SETTINGS_KEY))
        _mainReturnAdSettings = ReturnAdSettings::FromJson(reply[MAIN_RETURN_AD_SETTINGS_KEY]);
    else
        Engine::Log(Engine::LogType::Warning,
                    std::string("Feature settings reply has no \"") + MAIN_RETURN_AD_SETTINGS_KEY + "\"");
    if (reply.is_object() && reply.contains(EVENT_RETURN_AD_SETTINGS_KEY))
        _eventReturnAdSettings = EventReturnAdSettings::FromJson(reply[EVENT_RETURN_AD_SETTINGS_KEY]);
    else
        Engine::Log(Engine::LogType::Warning,
                    std::string("Feature settings reply has no \"") + EVENT_RETURN_AD_SETTINGS_KEY + "\"");
}

void FeatureSettings::LoadFeatureSettings(std::function<void()> onComplete, std::function<void()> onError) {
    // One pair of callbacks is kept. A second call made before the first reply replaces it, and
    // both replies then call the newer pair.
    _onCompleteCallback = std::move(onComplete);
    _onErrorCallback = std::move(onError);
    BackendServiceCallManager* backend = BackendServiceCallManager::instance();
    // Without a backend the error callback runs before this method returns, so a caller must be
    // ready for it by the time it calls.
    if (!backend) {
        BackendError error;
        error.errorDescription = "no backend client";
        OnFailedToLoadFeatureSettings(error);
        return;
    }
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    backend->GetFeatureSettings(
        [this, alive](const Engine::Json& reply) {
            // When the instance is gone the reply is dropped, and neither callback is called.
            if (alive)
                OnSuccessfullyLoadedFeatureSettings(reply);
        },
        [this, alive](const BackendError& error) {
            if (alive)
                OnFailedToLoadFeatureSettings(error);
        });
}

void FeatureSettings::OnSuccessfullyLoadedFeatureSettings(const Engine::Json& reply) {
    try {
        ProcessFeatureSettingsData(reply);
    } catch (const std::exception& exception) {
        Engine::Log(Engine::LogType::Error,
                    std::string("There was an error parsing Feature Settings \n") + exception.what());
        // A reply that arrived but could not be parsed counts as fetched: HasFetchedSettings()
        // gives true, the completion source gives false, and no retry starts.
        _hasFetchedSettings = true;
        if (_onErrorCallback)
            _onErrorCallback();
        _fetchCompletionSource.TrySetResult(false);
        return;
    }
    // Set before the callback, so a callback that asks HasFetchedSettings() already gets true. The
    // callback stands outside the try block, so an exception of its own is not taken for a parsing
    // error; it passes on and the source is left uncompleted.
    _hasFetchedSettings = true;
    if (_onCompleteCallback)
        _onCompleteCallback();
    _fetchCompletionSource.TrySetResult(true);
}

void FeatureSettings::OnFailedToLoadFeatureSettings(const BackendError& error) {
    Engine::Log(Engine::LogType::Error, "Error loading feature settings. \n" + error.errorDescription);
    _hasFetchedSettings = false;
    if (_onErrorCallback)
        _onErrorCallback();
    _fetchCompletionSource.TrySetResult(false);
    // Started last, when the caller has its error and the source is completed. Nothing awaits the
    // retry, and it never calls the two callbacks.
    LoadFeatureSettingsAsync().Forget();
}

Engine::Async<void> FeatureSettings::LoadFeatureSettingsAsync() {
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    try {
        if (Engine::Application::isQuitting())
            co_return;
        // With a connection already there the retry goes on at once; otherwise it waits without a
        // time limit.
        if (!Moorfield::Core::ConnectionTester::isConnected())
            co_await Engine::WaitUntil([] { return Moorfield::Core::ConnectionTester::isConnected(); });
        BackendServiceCallManager* backend = BackendServiceCallManager::instance();
        // The wait may have lasted long, so the backend is looked up only after it and the
        // instance is checked again.
        if (!backend || !alive)
            co_return;
        struct Outcome {
            bool done = false;
            std::optional<Engine::Json> reply;
            std::string error;
        };
        // Shared with both reply handlers, so a reply that comes after this coroutine has ended
        // still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        backend->GetFeatureSettings(
            [outcome](const Engine::Json& reply) {
                outcome->reply = reply;
                outcome->done = true;
            },
            [outcome](const BackendError& error) {
                outcome->error = "[" + std::to_string(int32_t(error.errorType)) + "] " +
                                 error.errorDescription + " - " + error.serverTime.ToString();
                outcome->done = true;
            });
        // The condition holds a plain pointer (see BoolCompletionSource::Task); the frame keeps the outcome
        // alive.
        const Outcome* waitedFor = outcome.get();
        co_await Engine::WaitUntil([waitedFor] { return waitedFor->done; });
        // No reply means the request failed. The exception leads to the log entry below and there
        // is no third attempt.
        if (!outcome->reply)
            throw std::runtime_error(outcome->error);
        // The instance may have gone during the second wait too; from here on its members are
        // used.
        if (!alive)
            co_return;
        ProcessFeatureSettingsData(*outcome->reply);
        _hasFetchedSettings = true;
        // Raised after the flags, the records and the fetched mark are in place, so a listener
        // that reads them sees the new values.
        _onSettingsChanged.Invoke();
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& exception) {
        // A parsing error in the retry ends here as well. Unlike in the first attempt, it leaves
        // _hasFetchedSettings as it was.
        Engine::Log(Engine::LogType::Log, exception.what());
    }
}
