#pragma once
// What the game reads of the remote configuration service: whether it has
// fetched (or served cached) values, and one setting's JSON by key. The
// service itself is built with the analytics subsystem; until one is set,
// `instance` is null. The asset layer below reads it only through what its
// callers pass (assets/AssetBundleCompatibilityChecker.h).
//
// Threading: main thread only.

#include <optional>
#include <string>

#include "engine/Json.h"

namespace Services::RemoteConfig {

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    static RemoteConfigService* instance;

    virtual bool HasFetchedConfigs() const = 0;
    // The setting's JSON, or none when there is no such setting. May throw.
    virtual std::optional<Engine::Json> FindSettings(const std::string& key) const = 0;
};

}  // namespace Services::RemoteConfig
