#pragma once
// The backend routes the leaderboards call: the player's bucket, the final
// bucket of an ended event, the player's board name and the friends' records.
// The boot implements it over the backend client; each call ends in exactly
// one of its two actions, on the main thread.
//
// Threading: main thread.

#include <functional>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "engine/Json.h"

namespace Leaderboards {

class LeaderboardBackendCalls {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~LeaderboardBackendCalls() = default;

    virtual void GetGlobalLeaderboard(ReplyAction onReply, ErrorAction onError) = 0;
    virtual void GetEndOfEventLeaderboard(const std::string& eventId, ReplyAction onReply,
                                          ErrorAction onError) = 0;
    virtual void GetUsername(ReplyAction onReply, ErrorAction onError) = 0;
    virtual void GetFriendsList(const std::string& playerId, const std::vector<std::string>& friendIds,
                                ReplyAction onReply, ErrorAction onError) = 0;
};

}  // namespace Leaderboards
