#pragma once
// What the friends' boards need of the social network: whether the player is
// logged in, the player's profile, the friends' profiles, and the log-in and
// log-out events. The boot implements it over the social connect service;
// each request ends in exactly one of its two actions, on the main thread.
//
// Threading: main thread.

#include <functional>
#include <vector>

#include "backend/records/FacebookRecords.h"
#include "engine/Event.h"

namespace Leaderboards {

class LeaderboardSocial {
public:
    using ProfileAction = std::function<void(const FacebookProfileData&)>;
    using FriendsAction = std::function<void(const std::vector<FacebookProfileData>&)>;
    using ErrorAction = std::function<void(const FacebookConnectServiceError&)>;

    virtual ~LeaderboardSocial() = default;

    virtual bool IsLoggedIn() const = 0;
    virtual void RequestUsersFacebookProfile(ProfileAction onComplete, ErrorAction onError) = 0;
    virtual void RequestFacebookFriends(FriendsAction onComplete, ErrorAction onError) = 0;
    virtual Engine::Subscribable<>& onLoggedIn() = 0;
    virtual Engine::Subscribable<>& onLoggedOut() = 0;
};

}  // namespace Leaderboards
