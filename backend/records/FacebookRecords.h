#pragma once
// The social network's records the game passes around: a profile (the
// player's or a friend's) and the error of a social request, by its kind.
//
// Threading: value types.

#include <cstdint>
#include <string>
#include <utility>

struct FacebookProfileData {
    std::string appId, name, pictureUrl;
    bool pictureIsSilhouette = false;
    std::string ToString() const;
};

class FacebookConnectServiceError {
public:
    enum class FacebookConnectError : int32_t {
        None = 0,
        MissingPublicProfilePermission = 1,
        MissingUserFriendsPermission = 2,
        FailedLogin = 3,
        PagingError = 4,
        FacebookNotInitialized = 5,
        LoginCanceled = 6,
        FailedToRetrieveProfile = 7,
    };
    FacebookConnectServiceError(std::string message, FacebookConnectError kind)
        : message(std::move(message)), facebookConnectError(kind) {}
    bool HasFacebookConnectError() const { return facebookConnectError != FacebookConnectError::None; }
    std::string GetErrorString() const;

    std::string message;
    FacebookConnectError facebookConnectError;
};
