#pragma once
// The remote-configuration SDK as the game calls it: defaults, fetch,
// activate, the known keys, one value by key, and the real-time update event;
// and LocalRemoteConfig, the stand-in that plays the service from the game's
// side with a scripted server (values, reachability, failures, held replies)
// and records what it was asked.
//
// The client keeps three layers, as the service does: the values it fetched
// (not yet active), the active ones and the defaults the game set. A read
// answers from the active values (source Remote), else the defaults (source
// Default), else an empty static value.
//
// Threading: main thread only; the awaitable calls resume on the frame loop.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Json.h"

namespace Sdk::RemoteConfig {

enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
    ValueSource source = ValueSource::Static;
    std::string text;
    std::optional<std::vector<uint8_t>> bytes;
    int64_t longValue = 0;
    double doubleValue = 0;
    bool booleanValue = false;
};

enum class UpdateError { None, StreamError, NotFetched, UnknownError };

struct ConfigUpdate {
    std::vector<std::string> updatedKeys;
    UpdateError error = UpdateError::None;
};

// A call the service could not answer (no connection, a refused request).
class RemoteConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;

    // The process's client; null until one is installed.
    static RemoteConfigClient* DefaultInstance();
    static void SetDefaultInstance(RemoteConfigClient* client);

    virtual Engine::Async<void> SetDefaultsAsync(std::map<std::string, Engine::Json> defaults) = 0;
    // Fetches unless the last fetch is younger than the expiration (seconds).
    // The stand-in answers in the next frame at the earliest, as it does
    // when it stores defaults.
    virtual Engine::Async<void> FetchAsync(double cacheExpirationSeconds,
                                           Engine::CancellationToken token) = 0;
    // Makes the fetched values the active ones; true when anything changed.
    virtual Engine::Async<bool> ActivateAsync(Engine::CancellationToken token) = 0;
    // The active remote keys, then the default keys that are not among them.
    virtual std::vector<std::string> Keys() const = 0;
    // May throw.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual Engine::Subscribable<const ConfigUpdate&>& OnConfigUpdate() = 0;
};

class LocalRemoteConfig final : public RemoteConfigClient {
public:
    // --- the scripted server ---------------------------------------------
    void SetServerValue(const std::string& key, std::string text) { server_[key] = std::move(text); }
    void RemoveServerValue(const std::string& key) { server_.erase(key); }
    void SetReachable(bool reachable) { reachable_ = reachable; }
    // The next fetch or activate fails with RemoteConfigError.
    void FailNextFetch() { failNextFetch_ = true; }
    void FailNextActivate() { failNextActivate_ = true; }
    // While held, fetches wait (cancellably) until released.
    void HoldFetches(bool hold) { holdFetches_ = hold; }
    // Reading this key throws.
    void ThrowOnRead(const std::string& key) { throwingKeys_.push_back(key); }
    // The server pushes a change: the changed keys are fetched at once and the
    // update event is raised with them (or with the error, and nothing fetched).
    void PushUpdate(const std::vector<std::string>& keys, UpdateError error = UpdateError::None);

    // --- what the game asked ----------------------------------------------
    const std::vector<double>& fetchExpirations() const { return fetchExpirations_; }
    int serverFetches() const { return serverFetches_; }
    int activations() const { return activations_; }
    const std::map<std::string, Engine::Json>& defaults() const { return defaults_; }
    size_t updateSubscribers() const { return onUpdate_.size(); }

    // --- the client -------------------------------------------------------
    Engine::Async<void> SetDefaultsAsync(std::map<std::string, Engine::Json> defaults) override;
    Engine::Async<void> FetchAsync(double cacheExpirationSeconds, Engine::CancellationToken token) override;
    Engine::Async<bool> ActivateAsync(Engine::CancellationToken token) override;
    std::vector<std::string> Keys() const override;
    ConfigValue GetValue(const std::string& key) const override;
    Engine::Subscribable<const ConfigUpdate&>& OnConfigUpdate() override { return onUpdate_; }

private:
    std::map<std::string, std::string> server_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    std::map<std::string, Engine::Json> defaults_;
    std::vector<std::string> throwingKeys_;
    std::vector<double> fetchExpirations_;
    std::optional<double> lastServerFetch_;
    bool reachable_ = true;
    bool failNextFetch_ = false;
    bool failNextActivate_ = false;
    bool holdFetches_ = false;
    bool hasFetched_ = false;
    int serverFetches_ = 0;
    int activations_ = 0;
    Engine::Event<const ConfigUpdate&> onUpdate_;
};

}  // namespace Sdk::RemoteConfig
