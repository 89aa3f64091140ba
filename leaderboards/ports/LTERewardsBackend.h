#pragma once
// The backend route the event reward reply service calls: the leaderboard
// rewards of one event (form key "eventId"). The boot implements it over the
// backend client; each call runs exactly one of its two actions, on the main
// thread.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "app/records/BackendError.h"
#include "engine/Json.h"

class LTERewardsBackend {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~LTERewardsBackend() = default;

    virtual void GetLTERewards(const std::string& eventId, ReplyAction onReply, ErrorAction onError) = 0;
};
