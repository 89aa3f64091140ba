#pragma once
// FacebookConnectService: the game's one entry to the social network's SDK:
// log-in with read permissions, the player's profile, the friends (loaded page
// by page, 200 a page, kept until log-out), log-out and the one-time reward for
// connecting.
//
// Every log-in request ends in one of its callbacks: a request stopped by the
// tracking warning, or made while another log-in is open, ends with
// LoginCanceled ("Login Canceled"). A friends load that fails drops what it had
// loaded, so the next request starts again from the first page. At most one
// profile load and one friends load run at a time; a request made while one
// runs is dropped.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/FacebookRecords.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "ui/ports/FacebookButtons.h"

namespace Sdk::Social {
class SocialSdk;
}

class FacebookConnectService final : public FacebookSession {
public:
    using Done = std::function<void()>;
    using OnError = std::function<void(const FacebookConnectServiceError&)>;
    using OnProfile = std::function<void(const FacebookProfileData&)>;
    using OnFriends = std::function<void(const std::vector<FacebookProfileData>&)>;

    static constexpr const char* PERMISSION_PUBLIC_PROFILE = "public_profile";
    static constexpr const char* PERMISSION_EMAIL = "email";
    static constexpr const char* PERMISSION_USER_FRIENDS = "user_friends";
    static constexpr int FRIENDS_USER_DATA_REQUEST_LIMIT = 200;
    static constexpr const char* PROFILE_FIELDS = "id,name,picture{url,is_silhouette,width,height}";

    // What the service needs of the game around it.
    struct Hooks {
        // Whether the operating system lets the game track (always true on Android).
        std::function<bool()> trackingGranted;
        std::function<void()> showTrackingWarning;
        // The saved state: whether the connect reward was given.
        std::function<bool()> creditReceived;
        // Pays the connect reward (marking it received first) and calls back
        // when its dialog closes.
        std::function<void(Done)> rewardPlayer;
        // The prompt before a first log-in: (on the log-in button, on close).
        std::function<void(Done, Done)> showPrompt;
    };

    FacebookConnectService(Sdk::Social::SocialSdk& sdk, Hooks hooks);
    ~FacebookConnectService() override;
    FacebookConnectService(const FacebookConnectService&) = delete;
    FacebookConnectService& operator=(const FacebookConnectService&) = delete;

    static FacebookConnectService* instance();

    // The session the screens read (installed while the service lives).
    bool isInitialized() const override;
    bool isLoggedIn() const override;

    void RequestLogIn(Done onComplete, OnError onError);
    void ForceLogIn(Done onComplete, OnError onError);
    void LogOut();
    void ClearCachedData();
    void RequestUsersFacebookProfile(OnProfile onComplete, OnError onError);
    void RequestFacebookFriends(OnFriends onComplete, OnError onError);

    const std::optional<FacebookProfileData>& userProfileData() const { return _userProfileData; }
    bool friendsHeld() const { return _friendsProfileData.has_value(); }
    static FacebookProfileData GetProfileData(const Engine::Json& result);

    std::function<void()> onLoggedIn;
    // Raised after every log-out (open friends views close on it).
    Engine::Event<> onLoggedOut;

private:
    bool HasPermission(const std::string& permission) const;
    void LoadFriendsPage(const std::string& path);
    void EndFriends(std::optional<FacebookConnectServiceError> error);

    Sdk::Social::SocialSdk& _sdk;
    Hooks _hooks;
    bool _isLoggingIn = false;
    std::optional<FacebookProfileData> _userProfileData;
    std::optional<std::vector<FacebookProfileData>> _friendsProfileData;
    bool _profileRunning = false;
    bool _friendsRunning = false;
    OnFriends _friendsComplete;
    OnError _friendsError;
    Engine::Lifetime _lifetime;
};
