#pragma once
// The social network's SDK, as the game uses it: initialisation and log-in
// state, log-in with read permissions, log-out, the app-activated notice, GET
// queries of its graph (a relative path and string fields; the result is a
// JSON object or an error text) and the access token's permissions. This build
// has no such SDK; RecordingSocialSdk stands in for it: it records every call
// and answers from scripted replies (an unscripted query or log-in stays
// pending until the test answers it).
//
// Threading: main thread; callbacks run on the main thread.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"

namespace Sdk::Social {

struct LoginResult {
    bool cancelled = false;
    std::string error;  // empty: success
};

struct GraphResult {
    std::string error;  // empty: success
    Engine::Json result = Engine::Json::object();
};

class SocialSdk {
public:
    using LoginCallback = std::function<void(const LoginResult&)>;
    using GraphCallback = std::function<void(const GraphResult&)>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback callback) = 0;
    virtual void LogOut() = 0;
    virtual void ActivateApp() = 0;
    virtual void GraphGet(const std::string& path, const std::map<std::string, std::string>& fields,
                          GraphCallback callback) = 0;
    virtual std::vector<std::string> Permissions() const = 0;
    // The graph's absolute root, which paging addresses begin with.
    virtual std::string apiRoot() const = 0;
};

class RecordingSocialSdk final : public SocialSdk {
public:
    bool initialized = true;
    bool loggedIn = false;
    std::vector<std::string> permissions = {"public_profile", "email", "user_friends"};
    std::string root = "https://graph.social.test/v1.0/";
    std::deque<LoginResult> loginResults;
    // Replies per queried path, in turn.
    std::map<std::string, std::deque<GraphResult>> graphReplies;
    std::vector<std::string> queries;
    int logins = 0, logouts = 0, activations = 0;
    std::vector<LoginCallback> pendingLogins;

    bool IsInitialized() const override { return initialized; }
    bool IsLoggedIn() const override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) override {
        ++logins;
        if (loginResults.empty()) {
            pendingLogins.push_back(std::move(callback));
            return;
        }
        const LoginResult result = loginResults.front();
        loginResults.pop_front();
        if (!result.cancelled && result.error.empty())
            loggedIn = true;
        callback(result);
    }
    void LogOut() override {
        ++logouts;
        loggedIn = false;
    }
    void ActivateApp() override { ++activations; }
    void GraphGet(const std::string& path, const std::map<std::string, std::string>&,
                  GraphCallback callback) override {
        queries.push_back(path);
        auto& replies = graphReplies[path];
        if (replies.empty()) {
            callback(GraphResult{"no scripted reply for " + path, Engine::Json::object()});
            return;
        }
        GraphResult result = std::move(replies.front());
        replies.pop_front();
        callback(result);
    }
    std::vector<std::string> Permissions() const override { return permissions; }
    std::string apiRoot() const override { return root; }
};

}  // namespace Sdk::Social
