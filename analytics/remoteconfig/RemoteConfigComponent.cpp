/*
 * Fetches remote settings, keeps them as JSON text and caches them in the preferences for the next
 * start. Awake starts InitializeAsync, which loads the cached values, hands them to the client as
 * defaults, fetches and activates new ones and then listens for live updates. Both the first fetch
 * and the live updates store values through SetAndSaveSetting, so memory and cache change
 * together. Look-ups read _settings first and _defaultSettings, last run's values, second. The
 * coroutines use members after their awaits, so they depend on the _lifetime token to stop once
 * the component is destroyed.
 */
#include "analytics/remoteconfig/RemoteConfigComponent.h"

#include <charconv>
#include <exception>

#include "analytics/sdk/FirebaseAnalyticsLogger.h"
#include "analytics/sdk/PlatformSdk.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "engine/Cancellation.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Wiring.h"

namespace Services::RemoteConfig {

using Moorfield::Core::Debug;

namespace {

// Set by the first component to wake and cleared only by that same one; null before and after.
RemoteConfigComponent* liveInstance = nullptr;

std::function<bool()>& connectivityProbe() {
    return Engine::Wired<std::function<bool()>, struct ConnectivityProbeTable>("analytics");
}

// An installed probe replaces the built-in tester entirely; setting an empty function brings the
// tester back.
bool IsConnected() {
    return connectivityProbe() ? connectivityProbe()() : Moorfield::Core::ConnectionTester::isConnected();
}

Engine::Event<const std::vector<std::string>&>& updatedEvent() {
    return Engine::Wired<Engine::Event<const std::vector<std::string>&>, struct UpdatedEventTable>(
        "analytics");
}

}  // namespace

RemoteConfigComponent* RemoteConfigComponent::Instance() {
    return liveInstance;
}

Engine::Subscribable<const std::vector<std::string>&>& RemoteConfigComponent::OnRemoteConfigUpdated() {
    return updatedEvent();
}

void RemoteConfigComponent::SetConnectivityProbe(std::function<bool()> probe) {
    connectivityProbe() = std::move(probe);
}

void RemoteConfigComponent::Awake() {
    if (liveInstance != nullptr && liveInstance != this) {
        // A later scene brought a second copy: the first one carries on.
        Engine::Node::Destroy(node());
        return;
    }
    liveInstance = this;
    RemoteConfigService::instance = this;
    // Must be set before InitializeAsync starts, since that coroutine, the live updates and the
    // A/B reports all take this token.
    _lifetime = Engine::GetCancellationTokenOnDestroy(this);
    InitializeAsync(_lifetime).Forget();
    // Says only that start-up has begun. Whether values have arrived is tracked by
    // _hasFetchedConfigs, which turns true later.
    _isInitialized = true;
}

void RemoteConfigComponent::OnDestroy() {
    // Dropped first because the handler captures this and must not run on a destroyed component.
    _configUpdateSubscription = {};
    // A duplicate that Awake turned away also ends up here; the check keeps it from clearing the
    // slots of the copy that carries on.
    if (liveInstance == this) {
        liveInstance = nullptr;
        if (RemoteConfigService::instance == this)
            RemoteConfigService::instance = nullptr;
    }
    ServiceBase::OnDestroy();
}

// The order matters: the client exists only after the app is ready, and defaults must be in place
// before anyone reads values. An error on the way is logged and ends the start-up; look-ups then
// go on with whatever cached values were loaded, and no live updates are subscribed.
Engine::Async<void> RemoteConfigComponent::InitializeAsync(Engine::CancellationToken token) {
    try {
        _hasFetchedConfigs = false;
        co_await Engine::WaitUntil(Services::Analytics::PlatformSdk::HasInitializedApp, token);
        co_await SetFeatureFlags(token);
        _firebaseRemoteConfig = Sdk::RemoteConfig::RemoteConfigClient::DefaultInstance();
        if (_firebaseRemoteConfig == nullptr)
            throw std::runtime_error("no remote-configuration client is installed");
        GetDefaultSettings();
        if (auto defaults = CreateSettingsDictionary(); !defaults.empty()) {
            co_await _firebaseRemoteConfig->SetDefaultsAsync(std::move(defaults));
            // The call above takes no token, so the component may have been destroyed during the
            // await. Checking here stops the coroutine before it touches a member again.
            token.ThrowIfCancellationRequested();
        }
        if (!IsConnected()) {
            // Offline: play on last run's values until the network comes back.
            if (!_defaultSettings.empty())
                HandleRemoteConfigsFetched();
            co_await Engine::WaitUntil(IsConnected, token);
        }
        // Read before the fetch, so it comes from the cached values. An interval that changes in
        // this very fetch does not affect it.
        _remoteConfigSettings =
            FindSettings<RemoteConfigSettings>(RemoteConfigKeys::RemoteConfigurationSettings);
        if (!_remoteConfigSettings)
            _remoteConfigSettings = std::make_shared<RemoteConfigSettings>();
        // The interval is in minutes and the fetch takes seconds: 15 becomes 900. A negative
        // setting counts as 0.
        const double minutes = std::max(0, _remoteConfigSettings->refreshInterval);
        co_await _firebaseRemoteConfig->FetchAsync(minutes * 60.0, token);
        token.ThrowIfCancellationRequested();
        co_await _firebaseRemoteConfig->ActivateAsync(token);
        token.ThrowIfCancellationRequested();
        HandleRemoteConfigsFetched();
        // Subscribed last, so that a live update cannot arrive before the first full set of values
        // has been stored.
        _configUpdateSubscription = _firebaseRemoteConfig->OnConfigUpdate().Subscribe(
            [this](const Sdk::RemoteConfig::ConfigUpdate& update) { OnConfigUpdateListener(update); });
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#RemoteConfig# Failed to initialize RemoteConfigService\n{0}", e.what());
    }
}

Engine::Async<void> RemoteConfigComponent::SetFeatureFlags(Engine::CancellationToken token) {
    try {
        co_await Services::Analytics::FirebaseAnalyticsLogger::SetFeatureFlagAsync(kAbTestFeatureFlag, token);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        // A failure here is logged and start-up continues, as settings can be fetched without the
        // flag; only cancellation goes up to InitializeAsync.
        Debug::LogErrorFormat("#RemoteConfig# Failed to set feature flags\n{0}", e.what());
    }
}

// Rebuilds last run's values from the preferences. One entry holds the list of key names as a JSON
// array, and each value lies under its own key, so without the list the values could not be found
// again.
void RemoteConfigComponent::GetDefaultSettings() {
    _defaultSettings.clear();
    if (Engine::Prefs::HasKey(REMOTE_CONFIG_KEY_LIST_KEY)) {
        const std::string listText = Engine::Prefs::GetString(REMOTE_CONFIG_KEY_LIST_KEY);
        std::optional<Engine::Json> list = Engine::TryParseJson(listText);
        if (!list || !list->is_array()) {
            // Only the first 256 bytes go into the log, to keep a broken but long entry from
            // flooding it.
            Debug::LogError("#RemoteConfig# The cached key list is not a list of keys: " +
                            listText.substr(0, 256));
        } else {
            for (const auto& entry : *list) {
                if (!entry.is_string())
                    continue;
                const std::string key = entry.get<std::string>();
                if (!Engine::Prefs::HasKey(key))
                    continue;
                const std::string text = Engine::Prefs::GetString(key);
                // An empty text carries no setting, so its entry is removed and look-ups report
                // the key as missing instead of returning an empty value.
                if (text.empty())
                    Engine::Prefs::DeleteKey(key);
                else
                    _defaultSettings.emplace(key, text);
            }
        }
    }
    Engine::Prefs::Save();
}

std::map<std::string, Engine::Json> RemoteConfigComponent::CreateSettingsDictionary() const {
    std::map<std::string, Engine::Json> out;
    for (const auto& [key, text] : _defaultSettings) {
        // Text that is too long or does not parse becomes a null value, yet the key stays in the
        // result. The raw text in _defaultSettings is not changed.
        std::optional<Engine::Json> value =
            text.size() <= kMaxSettingJsonBytes ? Engine::TryParseJson(text) : std::nullopt;
        out.emplace(key, value ? std::move(*value) : Engine::Json());
    }
    return out;
}

// The event comes last, so a listener that reads a setting or the flag already sees the new state.
void RemoteConfigComponent::HandleRemoteConfigsFetched() {
    OverwriteLocalSettingsWithFirebaseConfigs();
    _hasFetchedConfigs = true;
    _remoteConfigFetched.Invoke();
}

// Replaces the whole list and does not save the preferences; both callers do that once after
// writing their values.
void RemoteConfigComponent::WriteKeyList(const std::vector<std::string>& keys) const {
    Engine::Json list = Engine::Json::array();
    for (const auto& key : keys)
        list.push_back(key);
    Engine::Prefs::SetString(REMOTE_CONFIG_KEY_LIST_KEY, Engine::WriteJson(list));
}

void RemoteConfigComponent::OverwriteLocalSettingsWithFirebaseConfigs() {
    try {
        _settings.clear();
        const std::vector<std::string> keys = _firebaseRemoteConfig->Keys();
        // With no keys, the stored list and cached values are left alone, and look-ups fall
        // through to _defaultSettings because _settings is now empty.
        if (keys.empty())
            return;
        WriteKeyList(keys);
        for (const auto& key : keys)
            SetAndSaveSetting(key, false);
        Engine::Prefs::Save();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

// Stores one key's value in memory and in the preferences. A failed read is logged and skips only
// this key, so the caller's loop goes on with the rest.
void RemoteConfigComponent::SetAndSaveSetting(const std::string& key, bool updating) {
    (void)updating;  // a key is stored whether it is new or replaces an earlier value
    Sdk::RemoteConfig::ConfigValue value;
    try {
        value = _firebaseRemoteConfig->GetValue(key);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#RemoteConfig# Failed to get config value for {0}.\n{1}", key, e.what());
        return;
    }
    // Only values that came from the service count as new. The client can also answer with
    // defaults, among them the cached values that InitializeAsync gave it, and those must not be
    // stored as fresh or reported as a test.
    if (value.source == Sdk::RemoteConfig::ValueSource::Remote) {
        const std::string json = FromConfigValueToJson(value);
        _settings[key] = json;
        SendAbTestEvent(json);
        Engine::Prefs::SetString(key, json);
        return;
    }
    auto cached = _defaultSettings.find(key);
    if (cached == _defaultSettings.end())
        return;
    if (IsConnected()) {
        // The service no longer has the key: forget the cached copy.
        Engine::Prefs::DeleteKey(key);
        _defaultSettings.erase(cached);
    } else {
        // Offline, a missing remote value proves nothing, so the cached text is kept in use. The
        // preferences already hold it and need no write.
        _settings[key] = cached->second;
    }
}

// Runs for every remote value on every fetch or update; repeats are filtered out later by the
// player's stored test names, not here.
void RemoteConfigComponent::SendAbTestEvent(const std::string& json) {
    std::shared_ptr<Settings> setting = Settings::SettingFromJson<Settings>(json);
    if (setting && setting->AbTestSettings())
        setting->AbTestSettings()->SendTelvarEvent(_lifetime);
}

void RemoteConfigComponent::OnConfigUpdateListener(const Sdk::RemoteConfig::ConfigUpdate& update) {
    // On an error the current settings simply stay in force, and the subscription remains for the
    // next update.
    if (update.error != Sdk::RemoteConfig::UpdateError::None)
        return;
    // The coroutine takes the keys by value, since the update object belongs to the caller and may
    // be gone before activation ends.
    UpdateRemoteConfigRealTime(update.updatedKeys, _lifetime).Forget();
}

Engine::Async<void> RemoteConfigComponent::UpdateRemoteConfigRealTime(std::vector<std::string> keys,
                                                                      Engine::CancellationToken token) {
    try {
        // Fetched values become readable only once activated, so this has to finish before any key
        // is read.
        co_await _firebaseRemoteConfig->ActivateAsync(token);
        token.ThrowIfCancellationRequested();
        UpdateRemoteConfigSettings(keys);
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#RemoteConfig# UpdateRemoteConfigRealTime() Failed\n{0}", e.what());
    }
}

void RemoteConfigComponent::UpdateRemoteConfigSettings(const std::vector<std::string>& keys) {
    if (keys.empty())
        return;
    try {
        // Writes all the client's keys, not just the changed ones. A list of only the updated keys
        // would make the next start forget the others.
        WriteKeyList(_firebaseRemoteConfig->Keys());
        for (const auto& key : keys)
            SetAndSaveSetting(key, true);
        Engine::Prefs::Save();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#RemoteConfig# Failed to update remote config settings\n{0}", e.what());
        return;
    }
    // Raised outside the try block and only after everything was stored, so listeners never hear
    // of an update that failed as a whole. An exception from a listener goes to the handler in
    // UpdateRemoteConfigRealTime.
    updatedEvent().Invoke(keys);
}

std::optional<std::string> RemoteConfigComponent::TryGetSettingsOrDefault(const std::string& key) const {
    if (auto it = _settings.find(key); it != _settings.end())
        return it->second;
    if (auto it = _defaultSettings.find(key); it != _defaultSettings.end())
        return it->second;
    return std::nullopt;
}

std::optional<Engine::Json> RemoteConfigComponent::FindSettings(const std::string& key) const {
    const std::optional<std::string> text = TryGetSettingsOrDefault(key);
    // The size limit is checked before parsing, as in CreateSettingsDictionary. An oversized
    // setting looks missing here, while TryGetSettingsOrDefault still returns its text.
    if (!text || text->size() > kMaxSettingJsonBytes)
        return std::nullopt;
    return Engine::TryParseJson(*text);
}

// Takes the first form that holds something, in the order text, bytes, whole number, decimal,
// boolean. Bytes 1 and 2 give [1,2], and a decimal of 0.5 gives 0.5. Zero and false cannot be told
// from unset fields, so without text or bytes they give an empty string.
std::string FromConfigValueToJson(const Sdk::RemoteConfig::ConfigValue& value) {
    if (!value.text.empty())
        return value.text;
    if (value.bytes) {
        Engine::Json bytes = Engine::Json::array();
        for (uint8_t b : *value.bytes)
            bytes.push_back(int(b));
        return Engine::WriteJson(bytes);
    }
    if (value.longValue != 0)
        return std::to_string(value.longValue);
    if (value.doubleValue != 0) {
        char buffer[64];
        // Writes the shortest digits that read back as the same double, whatever the locale. No
        // terminating zero is added, so the string is built up to result.ptr; 64 bytes are ample
        // for that form.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value.doubleValue);
        return std::string(buffer, result.ptr);
    }
    if (value.booleanValue)
        return "True";
    return {};
}

}  // namespace Services::RemoteConfig
