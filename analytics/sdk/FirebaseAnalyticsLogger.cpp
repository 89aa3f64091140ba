/*
 * Turns the game's analytics events into events and user properties of the analytics SDK. Both
 * LogEvent overloads build one JSON object and start LogEventDataAsync without waiting for it;
 * that coroutine waits for the SDK, handles special event names, sends changed user properties and
 * then logs the remaining members as parameters. The other coroutines send a single value after
 * the same wait. User values pass through a shared cache that keeps repeats from being sent.
 */
#include "analytics/sdk/FirebaseAnalyticsLogger.h"

#include <map>
#include <set>

#include "analytics/sdk/PlatformSdk.h"
#include "engine/Wiring.h"

namespace Services::Analytics {

namespace {

using Sdk::Analytics::AnalyticsClient;
using Sdk::Analytics::Parameter;

// Members that do not become event parameters. "event" supplies the name, and "user" and
// "assetVersion" are sent as user properties by SetUserProperties.
const std::set<std::string, std::less<>>& droppedParameters() {
    static const std::set<std::string, std::less<>> names{
        "event", "user", "appId", "appVersion", "timestamp", "platform", "assetVersion"};
    return names;
}

// Holds the last text sent for each key. It is returned by reference, so callers change the shared
// table itself.
std::map<std::string, std::string>& userPropertyCache() {
    return Engine::Wired<std::map<std::string, std::string>, struct UserPropertyCacheTable>("analytics");
}

Engine::FrameWait WaitForSdk(Engine::CancellationToken token) {
    return Engine::WaitUntil(PlatformSdk::HasInitializedApp, std::move(token));
}

AnalyticsClient* Client() {
    return AnalyticsClient::DefaultInstance();
}

// The text the SDK gets for a value: texts as they are, booleans as
// "True"/"False", everything else as JSON.
std::string TextForm(const Engine::Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "True" : "False";
    return Engine::WriteJson(value);
}

// Plain comparisons rather than std::isspace, which depends on the locale and is undefined for
// negative char values such as UTF-8 bytes may have.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<Parameter> TagToParameterOrNull(const std::string& key, const Engine::Json& value) {
    if (key.empty() || value.is_null() || droppedParameters().contains(key))
        return std::nullopt;
    // Unsigned values are kept out of this branch so that the range check below sees them: 5 goes
    // as the integer 5, 2^63 as a double. What is left at the end, such as true or a list, goes as
    // text: "True" or its JSON.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return Parameter{key, value.get<int64_t>()};
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        // Past the range of a signed parameter the value goes as a double rather than wrapping.
        if (v > uint64_t(INT64_MAX))
            return Parameter{key, double(v)};
        return Parameter{key, int64_t(v)};
    }
    if (value.is_number_float())
        return Parameter{key, value.get<double>()};
    return Parameter{key, TextForm(value)};
}

void SendUserValue(const std::string& key, const std::string& text) {
    auto& cache = userPropertyCache();
    // Values 5, 5 and 6 for one key cause two sends, not three.
    if (auto it = cache.find(key); it != cache.end() && it->second == text)
        return;
    cache[key] = text;
    if (AnalyticsClient* client = Client()) {
        // These three keys set the one user id, so the last of them to be sent stands.
        if (key == "android_id" || key == "appleId" || key == "id")
            client->SetUserId(text);
        else
            client->SetUserProperty(key, text);
    }
}

void SetUserProperties(const Engine::Json& data) {
    if (const Engine::Json* user = Engine::JsonMember(data, "user"); user && user->is_object())
        for (auto it = user->begin(); it != user->end(); ++it)
            if (!it.key().empty() && !it.value().is_null())
                SendUserValue(it.key(), TextForm(it.value()));
    if (const Engine::Json* asset = Engine::JsonMember(data, "assetVersion"); asset && asset->is_string()) {
        auto& cache = userPropertyCache();
        // Tests for presence, not for a change: the first version seen is kept until the cache is
        // cleared, and a different one later is not sent. An "assetVersion" inside "user" fills
        // the same cache entry first.
        if (!cache.contains("assetVersion")) {
            cache["assetVersion"] = asset->get<std::string>();
            if (AnalyticsClient* client = Client())
                client->SetUserProperty("assetVersion", asset->get<std::string>());
        }
    }
}

// Logs the special events itself or renames them; false when nothing more is to be logged.
bool HandleSpecialEventTypes(std::optional<std::string>& name, const Engine::Json& data) {
    if (!name || name->empty() || *name == "error")
        return false;
    // A screen view is logged here in full, so its user properties and other members are not sent.
    // Without a "screen" member it goes on as an ordinary event. A missing or non-boolean isDialog
    // counts as a screen.
    if (*name == "screenView") {
        if (const Engine::Json* screen = Engine::JsonMember(data, "screen")) {
            const Engine::Json* isDialog = Engine::JsonMember(data, "isDialog");
            const bool dialog = isDialog && isDialog->is_boolean() && isDialog->get<bool>();
            if (AnalyticsClient* client = Client())
                client->LogEvent(Sdk::Analytics::kScreenViewEvent, TextForm(*screen),
                                 dialog ? "GameDialog" : "GameScreen");
            return false;
        }
        return true;
    }
    // The action's own name replaces the generic one, so "action" with the name "Open Shop" is
    // logged as open_shop. A missing or empty name leaves "action". The "name" member is also
    // still sent as a parameter.
    if (*name == "action") {
        if (const Engine::Json* actionName = Engine::JsonMember(data, "name");
            actionName && !TextForm(*actionName).empty())
            name = actionName->is_string() ? std::optional<std::string>(actionName->get<std::string>())
                                           : std::nullopt;
    }
    return true;
}

}  // namespace

std::string FirebaseAnalyticsLogger::NormalisedName(const std::string& name) {
    std::string out = name;
    // Spaces become underscores before trimming, so outer spaces survive as underscores and only
    // tabs, line breaks and the like are cut: " Open Shop\n" gives "_open_shop". Changing the
    // order would change event names already in use.
    for (char& c : out)
        if (c == ' ')
            c = '_';
    size_t begin = 0, end = out.size();
    while (begin < end && IsSpace(out[begin]))
        ++begin;
    while (end > begin && IsSpace(out[end - 1]))
        --end;
    out = out.substr(begin, end - begin);
    // Lowers ASCII letters only, so the result does not depend on the locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

void FirebaseAnalyticsLogger::ClearUserPropertyCache() {
    // After this, unchanged values are sent once more, the asset version included.
    userPropertyCache().clear();
}

void FirebaseAnalyticsLogger::LogEvent(const Moorfield::Services::Telvar::TelvarEvent& event) {
    Engine::Json data = Engine::Json::object();
    // Set before the fields are copied, so a field called "event" replaces the event's name.
    data["event"] = event.name();
    for (auto it = event.fields().begin(); it != event.fields().end(); ++it)
        data[it.key()] = it.value();
    LogEventDataAsync(std::move(data)).Forget();
}

void FirebaseAnalyticsLogger::LogEvent(Moorfield::Services::Telvar::LoggedEvent& event) {
    try {
        const std::shared_ptr<Engine::Json>& data = event.GetEventData();
        // The coroutine takes its own copy, so it can outlast the event while it waits for the
        // SDK.
        if (data)
            LogEventDataAsync(*data).Forget();
    } catch (const std::exception&) {
        // An event whose data cannot be built is not logged here; the batching logger reports it.
    }
}

void FirebaseAnalyticsLogger::LogBatchEvents(std::vector<Moorfield::Services::Telvar::LoggedEvent>& events) {
    for (Moorfield::Services::Telvar::LoggedEvent& event : events)
        LogEvent(event);
}

Engine::Async<void> FirebaseAnalyticsLogger::LogEventDataAsync(Engine::Json data) {
    try {
        co_await WaitForSdk(Engine::ApplicationExitToken());
        std::optional<std::string> name;
        if (const Engine::Json* event = Engine::JsonMember(data, "event"); event && event->is_string())
            name = event->get<std::string>();
        // Special names are compared as written, before normalising: "screenView" would no longer
        // match once lowered to "screenview". A false here also skips the user properties.
        if (!HandleSpecialEventTypes(name, data))
            co_return;
        if (name)
            name = NormalisedName(*name);
        SetUserProperties(data);
        std::vector<Parameter> parameters;
        if (data.is_object())
            for (auto it = data.begin(); it != data.end(); ++it)
                if (auto parameter = TagToParameterOrNull(it.key(), it.value()))
                    parameters.push_back(std::move(*parameter));
        if (AnalyticsClient* client = Client())
            client->LogEvent(name.value_or(""), parameters);
    } catch (...) {
        // An event that cannot be logged is dropped; the analytics client keeps its own copy.
    }
}

// Sends the name exactly as given, without NormalisedName. Any exception ends here, cancellation
// included, so a caller cannot tell whether the event was logged.
Engine::Async<void> FirebaseAnalyticsLogger::LogEventAsync(std::string name, Engine::CancellationToken token,
                                                           std::vector<Parameter> parameters) {
    try {
        co_await WaitForSdk(token);
        if (AnalyticsClient* client = Client())
            client->LogEvent(name, parameters);
    } catch (...) {
    }
}

Engine::Async<void> FirebaseAnalyticsLogger::SetUserPropertyAsync(std::string name, std::string value,
                                                                  Engine::CancellationToken token) {
    try {
        co_await WaitForSdk(token);
        // Bypasses the user property cache: repeats are sent again, and the cache does not learn
        // of this value.
        if (AnalyticsClient* client = Client())
            client->SetUserProperty(name, value);
    } catch (...) {
    }
}

Engine::Async<void> FirebaseAnalyticsLogger::SetAnalyticsCollectionEnabledAsync(
    bool enabled, Engine::CancellationToken token) {
    try {
        co_await WaitForSdk(token);
        if (AnalyticsClient* client = Client())
            client->SetAnalyticsCollectionEnabled(enabled);
    } catch (...) {
    }
}

Engine::Async<void> FirebaseAnalyticsLogger::SetFeatureFlagAsync(std::string flag,
                                                                 Engine::CancellationToken token) {
    // Outside the try, so a token already cancelled throws even for an empty flag.
    token.ThrowIfCancellationRequested();
    if (flag.empty())
        co_return;
    try {
        co_await WaitForSdk(token);
        // The property name is normalised while the value keeps its spelling: "New Shop" sets
        // new_shop to "New Shop".
        if (AnalyticsClient* client = Client())
            client->SetUserProperty(NormalisedName(flag), flag);
    } catch (const Engine::OperationCanceledException&) {
        // Unlike in the coroutines above, cancellation reaches the caller. This handler must stay
        // ahead of the catch-all, which drops every other failure.
        throw;
    } catch (...) {
    }
}

}  // namespace Services::Analytics
