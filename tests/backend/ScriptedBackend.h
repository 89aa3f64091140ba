#pragma once
// Helpers of the backend client's tests: a settings asset that points every
// route at a root, and a scripted loopback backend that counts the requests of
// each route and answers them as the test says.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/records/BackendError.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "engine/Json.h"
#include "support/LoopbackServer.h"

namespace Testing {

inline constexpr const char* kFixtureKey = "fixture-signing-key-0123456789";

inline std::shared_ptr<BackendServiceCallConfiguration> ConfigurationAt(const std::string& root) {
    Engine::Json json = Engine::Json::object();
    json["mobileUri"]["rootUri_DEV"] = root;
    for (const auto& field : BackendServiceCallConfiguration::RouteFieldNames())
        json[field] = field;
    json["loadUserDataRoute"] = "loadUserData";
    json["saveUserDataRoute"] = "saveUserData";
    return BackendServiceCallConfiguration::FromJson(json);
}

struct Outcomes {
    std::vector<Engine::Json> replies;
    std::vector<BackendError> errors;
    size_t total() const { return replies.size() + errors.size(); }
};

// A scripted loopback server: every POST /<route> is counted, and answered by `answer`.
class ScriptedBackend {
public:
    ScriptedBackend() {
        server.server().Post(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++hits;
            ++routeHits[std::string(req.matches[1])];
            bodies.push_back(req.body);
            const auto [status, body] = answer(std::string(req.matches[1]));
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    int Hits() {
        std::lock_guard lock(mutex);
        return hits;
    }
    int Hits(const std::string& route) {
        std::lock_guard lock(mutex);
        return routeHits[route];
    }
    std::function<std::pair<int, std::string>(const std::string&)> answer = [](const std::string&) {
        return std::pair<int, std::string>(200, R"({"success": 1})");
    };
    LoopbackServer server;
    std::mutex mutex;
    int hits = 0;
    std::map<std::string, int> routeHits;
    std::vector<std::string> bodies;
};

}  // namespace Testing
