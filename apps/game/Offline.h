#pragma once
// The program's stand-ins for the services it has no connection to: it runs
// as a device that cannot reach the backend (every call fails as unreachable,
// the cloud save cannot be loaded). Its remote configuration and crash
// reporter are the real services over the SDK stand-ins (see main.cpp).

#include <map>
#include <memory>
#include <string>

#include "backend/BackendServiceCallStoreWrapper.h"
#include "backend/ports/BackendServiceCallManager.h"

namespace Game {

// What every call that needs the server fails with on this device.
inline constexpr const char* kNoConnection = "the server could not be reached (no connection)";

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
