#pragma once
// Services::RemoteConfig::RemoteConfigComponent: the game's remote settings.
// A component of the loading scene that starts as soon as it exists: it waits
// for the platform SDK's start-up, serves the values cached by the previous
// run at once when the device is offline, fetches and activates the remote
// values once online, keeps every key's JSON text and a copy of it in the
// device preferences (the key list under "RemoteConfigKeyList", each value
// under its own key), and follows real-time updates.
//
// Readers ask for a key and a setting class (FindSettings<T>) and get a fresh
// object each time, or wait for the first values with FindSettingsAsync.
// RemoteConfigFetched is raised at each merge: once when starting online,
// twice when starting offline with a cache (cached, then fetched), and not
// before the device is online on a first install. OnRemoteConfigUpdated is
// raised with the keys a real-time update changed.
//
// Threading: main thread only; the start-up and the updates are tasks on the
// frame loop bound to the component's life.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "analytics/remoteconfig/Settings.h"
#include "core/ServiceBase.h"
#include "data/ports/RemoteConfigService.h"
#include "engine/Async.h"
#include "engine/Event.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"

namespace Services::RemoteConfig {

class RemoteConfigComponent final : public ServiceBase, public RemoteConfigService {
public:
    static constexpr const char* REMOTE_CONFIG_KEY_LIST_KEY = "RemoteConfigKeyList";
    // The user property set before the first fetch, so the service can target A/B tests.
    static constexpr const char* kAbTestFeatureFlag = "ab_test_improvement";

    // The live service, or null.
    static RemoteConfigComponent* Instance();

    bool HasFetchedConfigs() const override { return _hasFetchedConfigs; }
    Engine::Subscribable<>& RemoteConfigFetched() { return _remoteConfigFetched; }
    static Engine::Subscribable<const std::vector<std::string>&>& OnRemoteConfigUpdated();

    // A new T from the key's JSON (this run's value, else the cached one), or
    // null when neither holds the key or the JSON does not map (logged).
    template <class T>
    std::shared_ptr<T> FindSettings(const std::string& key) const {
        const std::optional<std::string> text = TryGetSettingsOrDefault(key);
        return text ? Settings::SettingFromJson<T>(*text) : nullptr;
    }
    // The key's JSON document, or none when absent or not JSON.
    std::optional<Engine::Json> FindSettings(const std::string& key) const override;

    // Waits, once per frame, until a service has values, then FindSettings.
    // No time-out; the token's cancellation ends the wait with cancellation.
    template <class T>
    static Engine::Async<std::shared_ptr<T>> FindSettingsAsync(std::string key,
                                                               Engine::CancellationToken token) {
        co_await Engine::WaitUntil([] { return Instance() != nullptr && Instance()->HasFetchedConfigs(); },
                                   token);
        co_return Instance()->FindSettings<T>(key);
    }

    // Already initialised on creation; the preloader's call changes nothing.
    void Initialize() override {}

    // Whether the device is online: the connection tester unless set; an
    // empty function puts it back.
    static void SetConnectivityProbe(std::function<bool()> probe);

    // This run's values and the cached ones, for the developer tools and tests.
    const std::map<std::string, std::string>& settings() const { return _settings; }
    const std::map<std::string, std::string>& defaultSettings() const { return _defaultSettings; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Async<void> InitializeAsync(Engine::CancellationToken token);
    Engine::Async<void> SetFeatureFlags(Engine::CancellationToken token);
    void GetDefaultSettings();
    std::map<std::string, Engine::Json> CreateSettingsDictionary() const;
    void HandleRemoteConfigsFetched();
    void OverwriteLocalSettingsWithFirebaseConfigs();
    void OnConfigUpdateListener(const Sdk::RemoteConfig::ConfigUpdate& update);
    Engine::Async<void> UpdateRemoteConfigRealTime(std::vector<std::string> keys,
                                                   Engine::CancellationToken token);
    void UpdateRemoteConfigSettings(const std::vector<std::string>& keys);
    void SetAndSaveSetting(const std::string& key, bool updating);
    void SendAbTestEvent(const std::string& json);
    void WriteKeyList(const std::vector<std::string>& keys) const;
    std::optional<std::string> TryGetSettingsOrDefault(const std::string& key) const;

    bool _hasFetchedConfigs = false;
    Engine::Event<> _remoteConfigFetched;
    std::shared_ptr<RemoteConfigSettings> _remoteConfigSettings;
    Sdk::RemoteConfig::RemoteConfigClient* _firebaseRemoteConfig = nullptr;
    std::map<std::string, std::string> _settings;
    std::map<std::string, std::string> _defaultSettings;
    Engine::Subscription _configUpdateSubscription;
    Engine::CancellationToken _lifetime;
};

// The remote value as JSON text: its text, else its bytes as a JSON array,
// else a non-zero integer or double, else "True" for true, else "".
std::string FromConfigValueToJson(const Sdk::RemoteConfig::ConfigValue& value);

}  // namespace Services::RemoteConfig
