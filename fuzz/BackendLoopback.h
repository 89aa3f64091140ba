#pragma once
// The backend server as the backend fuzz targets talk to it: one server per
// process on a free loopback port, its database in the fuzz scratch folder, its
// clock fixed, its scripted delays not waited and its request log dropped; one
// kept-alive client that signs its forms as the game does; and a connection of
// the target's own to the database, to put the players back as they were
// between inputs (the server keeps no player state in memory).
//
// Threading: the fuzzing thread; the server answers on threads of its own.

#include <httplib.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"
#include "apps/backend/Server.h"
#include "apps/backend/Wire.h"
#include "fuzz/ScratchFolder.h"

namespace FuzzBackend {

inline constexpr const char* kKey = "fuzz-backend-signing-key";
inline constexpr const char* kAdminKey = "fuzz-backend-admin-key";
inline constexpr const char* kDevice = "fuzz-device";
inline constexpr const char* kGameServiceId = "fuzz-game-service";
inline constexpr std::int64_t kNow = 1767225600;  // 01/01/2026 00:00:00 UTC

struct Reply {
    int status = 0;  // 0: no reply came
    std::string body;
};

class Loopback {
public:
    Loopback() {
        const std::string folder = FuzzScratch::Folder() + "/backend";
        std::filesystem::create_directories(folder);
        Backend::ServerOptions options;
        options.databasePath = folder + "/backend.sqlite";
        options.secret = kKey;
        options.adminKey = kAdminKey;
        options.maxBodyBytes = 1024 * 1024;
        options.workers = 2;
        options.clock = [] { return kNow; };
        options.sleep = [](std::int64_t) {};
        server_ = std::make_unique<Backend::Server>(options);
        const int port = server_->Start("127.0.0.1", 0);
        if (port <= 0)
            std::abort();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);
        client_->set_read_timeout(10, 0);
        client_->set_write_timeout(10, 0);
        db_ = std::make_unique<Backend::Database>(options.databasePath);
    }
    ~Loopback() {
        client_.reset();
        server_.reset();
    }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    // The identity of the game's full user call for the fuzz device.
    static Backend::Wire::Fields Full(const std::string& session, Backend::Wire::Fields extra = {},
                                      const std::string& gameServiceId = "") {
        extra.emplace_back("platform", "android");
        extra.emplace_back("clientVersion", "1.0.0");
        extra.emplace_back("platformId", kDevice);
        extra.emplace_back("gameServiceName", "playservices");
        extra.emplace_back("gameServiceId", gameServiceId);
        extra.emplace_back("adId", "fuzz-ad");
        extra.emplace_back("cachedUid", "");
        extra.emplace_back("sessionKey", session);
        return extra;
    }

    // A path whose bytes reach the server as they are (each one escaped).
    static std::string EscapedPath(const std::string& route) {
        static const char* digits = "0123456789ABCDEF";
        std::string path = "/";
        for (const unsigned char c : route) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/') {
                path.push_back(char(c));
            } else {
                path.push_back('%');
                path.push_back(digits[c >> 4]);
                path.push_back(digits[c & 15]);
            }
        }
        return path;
    }

    Reply PostRaw(const std::string& route, const std::string& body) {
        return Done(client_->Post(EscapedPath(route).c_str(), body, "application/x-www-form-urlencoded"));
    }
    Reply Post(const std::string& route, const Backend::Wire::Fields& fields) {
        return PostRaw(route,
                       Backend::Wire::BuildSignedBody(fields, Backend::Wire::ClientPlatform::Android, kKey));
    }
    Reply Admin(const std::string& action, const std::string& body) {
        return Done(client_->Post(("/admin" + EscapedPath(action)).c_str(),
                                  httplib::Headers{{"X-Admin-Key", kAdminKey}}, body, "application/json"));
    }

    // A reply that must be a JSON object; anything else stops the run.
    static nlohmann::ordered_json Object(const Reply& reply) {
        auto json = nlohmann::ordered_json::parse(reply.body, nullptr, false);
        if (reply.status != 200 || !json.is_object())
            std::abort();
        return json;
    }

    // The fuzz device's load: its session key (it must load).
    std::string Load() {
        const auto reply =
            Object(Post("loadUserData",
                        Full("", {{"lastUpdatedTimeStampFromDevice", ""}, {"lastSeasonFromDevice", "0"}})));
        if (reply.value("success", 0) != 1 || !reply.contains("sessionKey") ||
            !reply["sessionKey"].is_string())
            std::abort();
        return reply["sessionKey"].get<std::string>();
    }

    Backend::Database& db() { return *db_; }

private:
    static Reply Done(const httplib::Result& result) {
        return result ? Reply{result->status, result->body} : Reply{};
    }

    std::unique_ptr<Backend::Server> server_;
    std::unique_ptr<httplib::Client> client_;
    std::unique_ptr<Backend::Database> db_;
};

}  // namespace FuzzBackend
