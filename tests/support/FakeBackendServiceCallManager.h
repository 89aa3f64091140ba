#pragma once
// Test double of the backend client: installed while it lives. Each request is
// answered at once from the scripted queue of its route (a reply or an
// error); an empty queue keeps the request pending until the test answers it
// with Answer...(). Replies run the auxiliary handlers, as the real client does.

#include <deque>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "app/ports/BackendServiceCallManager.h"

namespace Testing {

class FakeBackendServiceCallManager final : public BackendServiceCallManager {
public:
    using Outcome = std::variant<Engine::Json, BackendError>;
    struct Pending {
        ReplyAction onReply;
        ErrorAction onError;
    };

    FakeBackendServiceCallManager() { SetInstance(this); }
    ~FakeBackendServiceCallManager() override { SetInstance(nullptr); }
    FakeBackendServiceCallManager(const FakeBackendServiceCallManager&) = delete;
    FakeBackendServiceCallManager& operator=(const FakeBackendServiceCallManager&) = delete;

    void AddAuxiliaryDataHandler(const std::string& key, AuxiliaryDataHandler handler) override {
        handlers.emplace(key, std::move(handler));
    }
    void RemoveAuxiliaryDataHandler(const std::string& key) override { handlers.erase(key); }

    void GetFeatureSettings(ReplyAction onReply, ErrorAction onError) override {
        Request("features", std::move(onReply), std::move(onError));
    }
    void GetUnixTimeStamp(ReplyAction onReply, ErrorAction onError) override {
        Request("unixTime", std::move(onReply), std::move(onError));
    }
    void GetServerTime(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        lastPlayerId = playerId;
        Request("serverTime", std::move(onReply), std::move(onError));
    }

    void GetServerMetadata(ReplyAction onReply, ErrorAction onError) override {
        Request("serverMetadata", std::move(onReply), std::move(onError));
    }
    void GetUserSeasonIndex(ReplyAction onReply, ErrorAction onError) override {
        Request("seasonIndex", std::move(onReply), std::move(onError));
    }
    void GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        lastPlayerId = playerId;
        Request("assetVersion", std::move(onReply), std::move(onError));
    }

    // Scripts the next answer of a route ("features", "unixTime", "serverTime",
    // "serverMetadata", "seasonIndex", "assetVersion").
    void Script(const std::string& route, Outcome outcome) { scripted[route].push_back(std::move(outcome)); }
    static BackendError Error(std::string description, Engine::DateTime serverTime = {}) {
        BackendError error;
        error.errorDescription = std::move(description);
        error.serverTime = serverTime;
        return error;
    }

    // Hands a reply to every auxiliary handler of its keys (what any successful call does).
    void DeliverAuxiliary(const Engine::Json& reply) {
        if (!reply.is_object())
            return;
        for (const auto& [key, handler] : handlers)
            if (reply.contains(key))
                handler(reply[key]);
    }

    int Calls(const std::string& route) const {
        const auto it = calls.find(route);
        return it == calls.end() ? 0 : it->second;
    }

    std::map<std::string, AuxiliaryDataHandler> handlers;
    std::map<std::string, std::deque<Outcome>> scripted;
    std::map<std::string, std::vector<Pending>> pending;
    std::map<std::string, int> calls;
    std::string lastPlayerId;

private:
    void Request(const std::string& route, ReplyAction onReply, ErrorAction onError) {
        ++calls[route];
        auto& queue = scripted[route];
        if (queue.empty()) {
            pending[route].push_back(Pending{std::move(onReply), std::move(onError)});
            return;
        }
        Outcome outcome = std::move(queue.front());
        queue.pop_front();
        if (const auto* reply = std::get_if<Engine::Json>(&outcome)) {
            onReply(*reply);
            DeliverAuxiliary(*reply);
        } else {
            onError(std::get<BackendError>(outcome));
        }
    }
};

}  // namespace Testing
