#pragma once
// The backend's leaderboard rewards route for tests: every request is kept with
// its two actions, and the test answers it when it likes (or, to show a
// misbehaving backend, more than once).

#include <string>
#include <utility>
#include <vector>

#include "leaderboards/ports/LTERewardsBackend.h"

namespace Testing {

class FakeLTERewardsBackend final : public LTERewardsBackend {
public:
    struct Request {
        std::string eventId;
        ReplyAction onReply;
        ErrorAction onError;
    };

    void GetLTERewards(const std::string& eventId, ReplyAction onReply, ErrorAction onError) override {
        requests.push_back({eventId, std::move(onReply), std::move(onError)});
    }

    // Answers the last request; false when there is none. The actions are
    // copied first: an answer may end the object that asked.
    bool Reply(const Engine::Json& reply) {
        if (requests.empty())
            return false;
        const ReplyAction action = requests.back().onReply;
        action(reply);
        return true;
    }
    bool Fail(const BackendError& error) {
        if (requests.empty())
            return false;
        const ErrorAction action = requests.back().onError;
        action(error);
        return true;
    }

    std::vector<Request> requests;
};

}  // namespace Testing
