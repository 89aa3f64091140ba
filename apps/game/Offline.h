#pragma once
// The program's stand-ins for the services it has no connection to: it runs
// as a device that cannot reach the backend (every call fails as unreachable,
// the cloud save cannot be loaded). Its remote configuration and crash
// reporter are the real services over the SDK stand-ins (see main.cpp).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/BackendServiceCallManager.h"
#include "backend/BackendServiceCallStoreWrapper.h"
#include "core/web/ConnectionTester.h"

namespace Game {

// What every call that needs the server fails with on this device.
inline constexpr const char* kNoConnection = "the server could not be reached (no connection)";

// Where the device's connection probes go: the servers it was given, the
// backend's root and the analytics collector's address in turn (a failed probe
// moves on to the next), so the game is online exactly when one of them
// answers. None when it was given neither: the device has no network.
inline std::optional<Moorfield::Core::ConnectionTester::Endpoints> ProbeEndpoints(
    const std::string& backend, const std::string& analyticsUrl) {
    std::vector<std::string> targets;
    for (const std::string& target : {backend, analyticsUrl})
        if (!target.empty())
            targets.push_back(target.back() == '/' ? target : target + "/");
    if (targets.empty())
        return std::nullopt;
    Moorfield::Core::ConnectionTester::Endpoints endpoints;
    for (size_t i = 0; i < endpoints.size(); ++i)
        endpoints[i] = targets[i % targets.size()];
    return endpoints;
}
// The probes of a device without any server: a loopback port nobody listens on.
inline const Moorfield::Core::ConnectionTester::Endpoints kNoServerProbes = {
    "http://127.0.0.1:9/", "http://127.0.0.1:9/", "http://127.0.0.1:9/"};

class OfflineBackend final : public BackendServiceCallManager {
public:
    void AddAuxiliaryDataHandler(const std::string& key, AuxiliaryDataHandler handler) override {
        handlers_.emplace(key, std::move(handler));
    }
    void RemoveAuxiliaryDataHandler(const std::string& key) override { handlers_.erase(key); }
    void GetFeatureSettings(ReplyAction, ErrorAction onError) override {
        Fail("GetFeatureSettings", onError);
    }
    void GetUnixTimeStamp(ReplyAction, ErrorAction onError) override { Fail("GetUnixTimeStamp", onError); }
    void GetServerTime(const std::string&, ReplyAction, ErrorAction onError) override {
        Fail("GetServerTime", onError);
    }
    void GetServerMetadata(ReplyAction, ErrorAction onError) override { Fail("GetServerMetadata", onError); }
    void GetUserSeasonIndex(ReplyAction, ErrorAction onError) override {
        Fail("GetUserSeasonIndex", onError);
    }
    void GetAssetVersion(const std::string&, ReplyAction, ErrorAction onError) override {
        Fail("GetAssetVersion", onError);
    }

private:
    static void Fail(const std::string& route, const ErrorAction& onError);
    std::map<std::string, AuxiliaryDataHandler> handlers_;
};

// The cloud save of a device without a connection: every load fails.
class OfflineRemoteStore final : public BackendServiceCallStoreWrapper {
public:
    void Load(LoadCompletion completion) override;
    void Save(Moorfield::GenericStore::Category, const std::string&, SaveCompletion completion) override;
};

}  // namespace Game
