#pragma once
// A backend server on a free loopback port with its database in a fresh folder,
// a clock the test moves and delays that are recorded instead of waited, and a
// client that signs its forms as the game does. Restart() keeps the database.
// With HoldDelays() a scripted delay holds its reply until ReleaseDelays() (or
// a safety limit of a few seconds), so a client on a virtual clock sees the
// attempt outlast its deadline however fast the machine is; heldDelays() counts
// the replies held right now. Admin calls carry the fixture's admin key;
// Configure() changes the options of the next Launch (or Restart).

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/backend/Server.h"
#include "apps/backend/Wire.h"

namespace BackendServerTesting {

inline constexpr const char* kKey = "fixture-key-not-a-real-one";
inline constexpr const char* kAdminKey = "fixture-admin-key-not-a-real-one";
inline constexpr std::int64_t kStart = 1767225600;  // 01/01/2026 00:00:00 UTC

class BackendServerTest : public ::testing::Test {
protected:
    BackendServerTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("backend-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Launch();
    }
    ~BackendServerTest() override {
        ReleaseDelays();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void Launch() {
        Backend::ServerOptions options;
        options.databasePath = (folder_ / "backend.sqlite").string();
        options.secret = kKey;
        options.sessionLifetimeSeconds = 3600;
        options.deletionSeconds = 60;
        options.maxBodyBytes = 64 * 1024;
        // Idle connections close after a second (a stop closes them at once).
        options.keepAliveSeconds = 1;
        options.adminKey = kAdminKey;
        options.clock = [this] { return now_.load(); };
        options.sleep = [this](std::int64_t ms) {
            std::unique_lock lock(mutex_);
            sleeps_.push_back(ms);
            if (!holdDelays_)
                return;
            ++held_;
            released_.wait_for(lock, std::chrono::seconds(8), [this] { return !holdDelays_; });
            --held_;
        };
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            logs_.push_back(line);
        };
        if (configure_)
            configure_(options);
        server_ = std::make_unique<Backend::Server>(options);
        port_ = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
    }
    void Restart() {
        ReleaseDelays();
        server_.reset();
        Launch();
    }
    void Configure(std::function<void(Backend::ServerOptions&)> configure) {
        configure_ = std::move(configure);
    }
    Backend::Server& server() { return *server_; }
    // An admin route over HTTP with the admin key (or another, for the refusals):
    // the status and the reply's JSON; 0 when no reply came.
    std::pair<int, nlohmann::json> AdminCall(const std::string& action, const nlohmann::json& body,
                                             const std::string& key = kAdminKey) {
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(), httplib::Headers{{"X-Admin-Key", key}},
                                  body.dump(), "application/json");
        if (!result)
            return {0, nlohmann::json()};
        return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
    }
    std::string databasePath() const { return (folder_ / "backend.sqlite").string(); }
    void HoldDelays() {
        std::lock_guard lock(mutex_);
        holdDelays_ = true;
    }
    void ReleaseDelays() {
        {
            std::lock_guard lock(mutex_);
            holdDelays_ = false;
        }
        released_.notify_all();
    }
    int heldDelays() const { return held_.load(); }

    // The common fields every sender adds, with the client's version.
    static Backend::Wire::Fields Common(Backend::Wire::Fields fields) {
        fields.emplace_back("platform", "android");
        fields.emplace_back("clientVersion", "1.0.0");
        return fields;
    }
    // The identity of a full user call for the device, with a session key.
    static Backend::Wire::Fields Full(const std::string& device, const std::string& session,
                                      Backend::Wire::Fields extra = {},
                                      const std::string& gameServiceId = "") {
        extra.emplace_back("platformId", device);
        extra.emplace_back("gameServiceName", "playservices");
        extra.emplace_back("gameServiceId", gameServiceId);
        extra.emplace_back("adId", "ad-" + device);
        extra.emplace_back("cachedUid", "");
        extra.emplace_back("sessionKey", session);
        return Common(extra);
    }

    httplib::Result PostRaw(const std::string& route, const std::string& body) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(5, 0);
        return client.Post(("/" + route).c_str(), body, "application/x-www-form-urlencoded");
    }
    // Posts a signed form and returns the reply, which must be a JSON object.
    nlohmann::json Post(const std::string& route, const Backend::Wire::Fields& fields,
                        const std::string& key = kKey) {
        auto result = PostRaw(
            route, Backend::Wire::BuildSignedBody(fields, Backend::Wire::ClientPlatform::Android, key));
        if (!result) {
            ADD_FAILURE() << "no reply from " << route;
            return nlohmann::json::object();
        }
        EXPECT_EQ(result->status, 200) << route;
        auto reply = nlohmann::json::parse(result->body, nullptr, false);
        EXPECT_TRUE(reply.is_object()) << result->body;
        return reply.is_object() ? reply : nlohmann::json::object();
    }
    nlohmann::json Admin(const std::string& action, const nlohmann::json& body) {
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(), httplib::Headers{{"X-Admin-Key", kAdminKey}},
                                  body.dump(), "application/json");
        EXPECT_TRUE(result && result->status == 200) << action << " " << (result ? result->body : "no reply");
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }
    // Loads the device's save and returns the reply (its "sessionKey" opens a session).
    nlohmann::json Load(const std::string& device, const std::string& deviceStamp = "",
                        const std::string& gameServiceId = "") {
        return Post("loadUserData", Full(device, "",
                                         {{"lastUpdatedTimeStampFromDevice", deviceStamp},
                                          {"lastSeasonFromDevice", "0"},
                                          {"interstitialMainPurchaseCutoffOverride", "-1"},
                                          {"interstitialMainSeasonCutoffOverride", "-1"},
                                          {"interstitialEventPurchaseCutoffOverride", "-1"},
                                          {"interstitialEventSeasonCutoffOverride", "-1"}},
                                         gameServiceId));
    }
    // The three category fields of a save, each the one-member object of its root.
    static Backend::Wire::Fields SaveFields(const nlohmann::json& user, const nlohmann::json& progress,
                                            const nlohmann::json& event) {
        return {{"user", nlohmann::json{{"user", user}}.dump()},
                {"progress", nlohmann::json{{"progress", progress}}.dump()},
                {"event", nlohmann::json{{"event", event}}.dump()}};
    }
    nlohmann::json Save(const std::string& device, const std::string& session, const nlohmann::json& user,
                        Backend::Wire::Fields extra = {}) {
        auto fields = SaveFields(user, {{"season", 1}}, {{"event", "none"}});
        fields.insert(fields.end(), extra.begin(), extra.end());
        return Post("saveUserData", Full(device, session, fields));
    }

    std::vector<std::int64_t> Sleeps() {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }
    std::vector<std::string> Logs() {
        std::lock_guard lock(mutex_);
        return logs_;
    }

    std::atomic<std::int64_t> now_{kStart};
    int port_ = 0;

private:
    static inline std::atomic<int> counter_{0};
    std::filesystem::path folder_;
    std::function<void(Backend::ServerOptions&)> configure_;
    std::unique_ptr<Backend::Server> server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool holdDelays_ = false;
    std::atomic<int> held_{0};
    std::vector<std::int64_t> sleeps_;
    std::vector<std::string> logs_;
};

}  // namespace BackendServerTesting
