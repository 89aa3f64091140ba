#include "sdk/remoteconfig/RemoteConfigClient.h"

#include <algorithm>

#include "engine/Time.h"

namespace Sdk::RemoteConfig {

namespace {
RemoteConfigClient* installed = nullptr;
}  // namespace

RemoteConfigClient* RemoteConfigClient::DefaultInstance() {
    return installed;
}

void RemoteConfigClient::SetDefaultInstance(RemoteConfigClient* client) {
    installed = client;
}

Engine::Async<void> LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, Engine::Json> defaults) {
    defaults_ = std::move(defaults);
    co_await Engine::NextFrame();
}

Engine::Async<void> LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds,
                                                  Engine::CancellationToken token) {
    fetchExpirations_.push_back(cacheExpirationSeconds);
    // A reply never comes back in the frame it was asked for.
    co_await Engine::NextFrame(token);
    if (holdFetches_)
        co_await Engine::WaitUntil([this] { return !holdFetches_; }, token);
    if (failNextFetch_) {
        failNextFetch_ = false;
        throw RemoteConfigError("fetch failed");
    }
    if (!reachable_)
        throw RemoteConfigError("fetch failed: the service cannot be reached");
    const double now = Engine::Time::realtimeSinceStartup();
    // Values younger than the expiration are served from the client's own cache.
    if (hasFetched_ && lastServerFetch_ && now - *lastServerFetch_ < cacheExpirationSeconds)
        co_return;
    fetched_ = server_;
    hasFetched_ = true;
    lastServerFetch_ = now;
    ++serverFetches_;
}

Engine::Async<bool> LocalRemoteConfig::ActivateAsync(Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    ++activations_;
    if (failNextActivate_) {
        failNextActivate_ = false;
        throw RemoteConfigError("activate failed");
    }
    const bool changed = fetched_ != active_;
    if (hasFetched_)
        active_ = fetched_;
    co_return changed;
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_)
        keys.push_back(key);
    for (const auto& [key, value] : defaults_)
        if (!active_.contains(key))
            keys.push_back(key);
    return keys;
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    if (std::find(throwingKeys_.begin(), throwingKeys_.end(), key) != throwingKeys_.end())
        throw RemoteConfigError("value of " + key + " cannot be read");
    ConfigValue value;
    if (auto it = active_.find(key); it != active_.end()) {
        value.source = ValueSource::Remote;
        value.text = it->second;
    } else if (auto def = defaults_.find(key); def != defaults_.end()) {
        value.source = ValueSource::Default;
        value.text =
            def->second.is_string() ? def->second.get<std::string>() : Engine::WriteJson(def->second);
    }
    if (value.text == "true")
        value.booleanValue = true;
    return value;
}

void LocalRemoteConfig::PushUpdate(const std::vector<std::string>& keys, UpdateError error) {
    ConfigUpdate update{keys, error};
    if (error == UpdateError::None)
        for (const auto& key : keys) {
            if (auto it = server_.find(key); it != server_.end())
                fetched_[key] = it->second;
            else
                fetched_.erase(key);
            hasFetched_ = true;
        }
    onUpdate_.Invoke(update);
}

}  // namespace Sdk::RemoteConfig
