/*
 * Supplies settings and an application version from plain fields, each fake registering itself as
 * its base's instance on construction and clearing that on destruction, so keep one of each alive
 * at a time.
 */
#pragma once
// A remote configuration service that holds its settings in a map.

#include <map>
#include <string>

#include "app/ApplicationVersion.h"
#include "data/ports/RemoteConfigService.h"

namespace Testing {

class FakeRemoteConfigService : public Services::RemoteConfig::RemoteConfigService {
public:
    FakeRemoteConfigService() { instance = this; }
    ~FakeRemoteConfigService() override { instance = nullptr; }
    bool HasFetchedConfigs() const override { return fetched; }
    // Does not look at fetched: a listed key is found even while HasFetchedConfigs is false.
    std::optional<Engine::Json> FindSettings(const std::string& key) const override {
        auto it = settings.find(key);
        if (it == settings.end())
            return std::nullopt;
        return it->second;
    }
    bool fetched = false;
    std::map<std::string, Engine::Json> settings;
};

class FakeApplicationVersion : public ApplicationVersion {
public:
    explicit FakeApplicationVersion(std::string v) : value(std::move(v)) { instance = this; }
    ~FakeApplicationVersion() override { instance = nullptr; }
    std::string version() const override { return value; }
    // Read at each version() call, so a test can change it midway.
    std::string value;
};

}  // namespace Testing
