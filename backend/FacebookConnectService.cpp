/*
 * Runs log-in, profile and friends requests as one chain: friends need the profile, and a profile
 * that is not cached needs a log-in, which may pass through a prompt and end in the reward. The
 * SDK answers through callbacks, so each step continues in the reply to the one before and first
 * checks a lifetime watch. The running flags are cleared before the caller's handlers are called,
 * which lets those handlers start new requests. Profile and friends stay cached until
 * ClearCachedData, which LogOut calls.
 */
#include "backend/FacebookConnectService.h"

#include <algorithm>

#include "core/Debug.h"
#include "sdk/social/SocialSdk.h"

namespace {

using Kind = FacebookConnectServiceError::FacebookConnectError;
// Typed as the service itself, beside the FacebookSession pointer, so callers can reach LogOut and
// ForceLogIn.
FacebookConnectService* installed = nullptr;

std::string ProfileText(const Engine::Json* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

FacebookConnectService::FacebookConnectService(Sdk::Social::SocialSdk& sdk, Hooks hooks)
    : _sdk(sdk), _hooks(std::move(hooks)) {
    installed = this;
    FacebookSession::SetInstance(this);
}

// Ends the watches first, so SDK replies still pending are dropped. The globals are cleared only
// if they still point here, since a newer service may have replaced them.
FacebookConnectService::~FacebookConnectService() {
    _lifetime.End();
    if (installed == this)
        installed = nullptr;
    if (FacebookSession::instance() == this)
        FacebookSession::SetInstance(nullptr);
}

bool FacebookConnectService::isInitialized() const {
    return _sdk.IsInitialized();
}

bool FacebookConnectService::isLoggedIn() const {
    return _sdk.IsLoggedIn();
}

FacebookConnectService* FacebookConnectService::instance() {
    return installed;
}

FacebookProfileData FacebookConnectService::GetProfileData(const Engine::Json& result) {
    FacebookProfileData profile;
    profile.appId = ProfileText(Engine::JsonMember(result, "id"));
    profile.name = ProfileText(Engine::JsonMember(result, "name"));
    const Engine::Json* data = Engine::JsonMember(Engine::JsonMember(result, "picture"), "data");
    profile.pictureUrl = ProfileText(Engine::JsonMember(data, "url"));
    if (const Engine::Json* silhouette = Engine::JsonMember(data, "is_silhouette")) {
        if (silhouette->is_boolean())
            profile.pictureIsSilhouette = silhouette->get<bool>();
        else if (silhouette->is_string())
            profile.pictureIsSilhouette =
                silhouette->get<std::string>() == "true" || silhouette->get<std::string>() == "True";
    }
    return profile;
}

bool FacebookConnectService::HasPermission(const std::string& permission) const {
    // Copied once, so that begin and end belong to the same container even if Permissions returns
    // a new one per call.
    const auto permissions = _sdk.Permissions();
    return std::find(permissions.begin(), permissions.end(), permission) != permissions.end();
}

// ---- log-in ------------------------------------------------------------------------

void FacebookConnectService::RequestLogIn(Done onComplete, OnError onError) {
    const FacebookConnectServiceError canceled("Login Canceled", Kind::LoginCanceled);
    if (_hooks.trackingGranted && !_hooks.trackingGranted()) {
        if (_hooks.showTrackingWarning)
            _hooks.showTrackingWarning();
        if (onError)
            onError(canceled);
        return;
    }
    if (!_sdk.IsInitialized()) {
        const std::string message = "[FacebookConnectService] Error on RequestLogIn. FB not initialized.";
        Moorfield::Core::Debug::LogError(message);
        if (onError)
            onError(FacebookConnectServiceError(message, Kind::FacebookNotInitialized));
        return;
    }
    // Without the hook the reward counts as given, so neither the reward nor the prompt below
    // comes up.
    const bool rewarded = _hooks.creditReceived ? _hooks.creditReceived() : true;
    if (_sdk.IsLoggedIn()) {
        // A player already logged in can still collect a reward that is due. onLoggedIn is not
        // raised on this path, and the hook gets a callable Done even when the caller passed none.
        if (!rewarded && _hooks.rewardPlayer)
            _hooks.rewardPlayer(onComplete ? onComplete : Done([] {}));
        else if (onComplete)
            onComplete();
        return;
    }
    if (_isLoggingIn) {
        // Another log-in is open: this one ends here, and says so.
        if (onError)
            onError(canceled);
        return;
    }
    // The prompt comes up only while the reward is due. The flag is set before ForceLogIn because
    // the SDK's reply clears it; a reply arriving inside the call would otherwise leave it set.
    if (rewarded || !_hooks.showPrompt) {
        _isLoggingIn = true;
        ForceLogIn(std::move(onComplete), std::move(onError));
        return;
    }
    auto alive = _lifetime.Watch();
    // Shared by both prompt callbacks so that the first one wins. If the prompt reports a log-in
    // press and then its own closing, the caller would otherwise get LoginCanceled for a log-in
    // that is under way.
    auto closed = std::make_shared<bool>(false);
    _hooks.showPrompt(
        [this, alive, closed, onComplete, onError] {
            if (!alive || *closed)
                return;
            *closed = true;
            _isLoggingIn = true;
            ForceLogIn(onComplete, onError);
        },
        [closed, onError, canceled] {
            if (*closed)
                return;
            *closed = true;
            if (onError)
                onError(canceled);
        });
}

// Opens the SDK log-in without RequestLogIn's checks, prompt or shortcut for a player already
// logged in. It does not set _isLoggingIn; RequestLogIn does that beforehand.
void FacebookConnectService::ForceLogIn(Done onComplete, OnError onError) {
    auto alive = _lifetime.Watch();
    Done flowComplete = [this, alive, onComplete] {
        if (onComplete)
            onComplete();
        // Tested after onComplete, which may have destroyed the service.
        if (alive && onLoggedIn)
            onLoggedIn();
    };
    _sdk.LogInWithReadPermissions(
        {PERMISSION_PUBLIC_PROFILE, PERMISSION_EMAIL, PERMISSION_USER_FRIENDS},
        [this, alive, flowComplete, onError](const Sdk::Social::LoginResult& result) {
            if (!alive)
                return;
            _isLoggingIn = false;
            if (result.cancelled) {
                if (onError)
                    onError(
                        FacebookConnectServiceError("Facebook login was cancelled.", Kind::LoginCanceled));
            } else if (result.error.empty()) {
                // Asked again, since the player's state may have changed while the log-in was
                // open. flowComplete is handed to the reward, so the caller and onLoggedIn wait
                // until the reward calls back.
                const bool rewarded = _hooks.creditReceived ? _hooks.creditReceived() : true;
                if (!rewarded && _hooks.rewardPlayer)
                    _hooks.rewardPlayer(flowComplete);
                else
                    flowComplete();
            } else if (onError) {
                onError(FacebookConnectServiceError(result.error, Kind::FailedLogin));
            }
        });
}

void FacebookConnectService::LogOut() {
    _sdk.LogOut();
    // Cached data goes before the event, so listeners of onLoggedOut no longer find the old
    // profile or friends.
    ClearCachedData();
    onLoggedOut.Invoke();
}

void FacebookConnectService::ClearCachedData() {
    _userProfileData.reset();
    _friendsProfileData.reset();
}

// ---- profile -----------------------------------------------------------------------

void FacebookConnectService::RequestUsersFacebookProfile(OnProfile onComplete, OnError onError) {
    if (_profileRunning)
        return;
    if (_userProfileData) {
        if (onComplete)
            onComplete(*_userProfileData);
        return;
    }
    _profileRunning = true;
    auto alive = _lifetime.Watch();
    // Shared by the log-in, the permission check and the profile request, so a failure at any of
    // them lets the next profile request run.
    auto fail = [this, alive, onError](const FacebookConnectServiceError& error) {
        if (!alive)
            return;
        _profileRunning = false;
        if (onError)
            onError(error);
    };
    RequestLogIn(
        [this, alive, onComplete, fail] {
            if (!alive)
                return;
            if (!HasPermission(PERMISSION_PUBLIC_PROFILE)) {
                fail(FacebookConnectServiceError("Missing Public Profile Permission",
                                                 Kind::MissingPublicProfilePermission));
                return;
            }
            _sdk.GraphGet(
                "/me", {{"fields", PROFILE_FIELDS}},
                [this, alive, onComplete, fail](const Sdk::Social::GraphResult& result) {
                    if (!alive)
                        return;
                    if (!result.error.empty() || !result.result.is_object()) {
                        fail(FacebookConnectServiceError("Failed when requesting user facebook profile.",
                                                         Kind::FailedToRetrieveProfile));
                        return;
                    }
                    _userProfileData = GetProfileData(result.result);
                    // A request made inside the handler is now answered from the cache. The
                    // handler gets a reference into that cache, so it must copy what it keeps past
                    // ClearCachedData.
                    _profileRunning = false;
                    if (onComplete)
                        onComplete(*_userProfileData);
                });
        },
        fail);
}

// ---- friends -----------------------------------------------------------------------

void FacebookConnectService::RequestFacebookFriends(OnFriends onComplete, OnError onError) {
    if (_friendsRunning)
        return;
    _friendsRunning = true;
    _friendsComplete = std::move(onComplete);
    _friendsError = std::move(onError);
    auto alive = _lifetime.Watch();
    // Friends already held also pass through here: with the profile cached, no log-in or network
    // request is made and they are handed out at once.
    RequestUsersFacebookProfile(
        [this, alive](const FacebookProfileData&) {
            if (!alive)
                return;
            if (_friendsProfileData) {
                EndFriends(std::nullopt);
                return;
            }
            if (!HasPermission(PERMISSION_USER_FRIENDS)) {
                EndFriends(FacebookConnectServiceError("Missing friends permissions",
                                                       Kind::MissingUserFriendsPermission));
                return;
            }
            _friendsProfileData.emplace();
            LoadFriendsPage("/me/friends");
        },
        [this, alive](const FacebookConnectServiceError& error) {
            if (alive)
                EndFriends(error);
        });
}

void FacebookConnectService::LoadFriendsPage(const std::string& path) {
    auto alive = _lifetime.Watch();
    _sdk.GraphGet(
        path, {{"fields", PROFILE_FIELDS}, {"limit", std::to_string(FRIENDS_USER_DATA_REQUEST_LIMIT)}},
        [this, alive](const Sdk::Social::GraphResult& result) {
            if (!alive)
                return;
            const Engine::Json* data = Engine::JsonMember(result.result, "data");
            if (!result.error.empty() || !data || !data->is_array()) {
                EndFriends(FacebookConnectServiceError("Error loading page of facebook friends.",
                                                       Kind::PagingError));
                return;
            }
            for (const auto& entry : *data) {
                FacebookProfileData profile = GetProfileData(entry);
                // A friend repeated on two pages is added once. Entries without an id share the
                // empty one, so only the first of them is kept.
                const bool known = std::any_of(
                    _friendsProfileData->begin(), _friendsProfileData->end(),
                    [&profile](const FacebookProfileData& f) { return f.appId == profile.appId; });
                if (!known)
                    _friendsProfileData->push_back(std::move(profile));
            }
            std::string next =
                ProfileText(Engine::JsonMember(Engine::JsonMember(result.result, "paging"), "next"));
            if (next.empty()) {
                EndFriends(std::nullopt);
                return;
            }
            const std::string root = _sdk.apiRoot();
            // Turns an absolute next into a path like the first page's. With root "abc" and next
            // "abc/me/friends?after=x", the path becomes "/me/friends?after=x"; a next that does
            // not start with the root is passed on whole.
            if (!root.empty() && next.rfind(root, 0) == 0)
                next = next.substr(root.size());
            LoadFriendsPage(next);
        });
}

// Ends a friends load for success and failure alike. The callbacks move to locals before they run,
// so a handler can start a new request that stores its own. Without an error, _friendsProfileData
// must hold a list.
void FacebookConnectService::EndFriends(std::optional<FacebookConnectServiceError> error) {
    _friendsRunning = false;
    auto onComplete = std::move(_friendsComplete);
    auto onError = std::move(_friendsError);
    if (error) {
        Moorfield::Core::Debug::LogError("[FacebookConnectService] Error loading facebook friends.");
        // Nothing half-loaded stays: the next request starts from the first page.
        _friendsProfileData.reset();
        if (onError)
            onError(*error);
        return;
    }
    if (onComplete)
        onComplete(*_friendsProfileData);
}
