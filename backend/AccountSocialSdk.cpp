/*
 * Signs the device in to a social account kept by the server and answers two graph paths from it.
 * A log-in reads the credentials from the data folder, sends them with the player's id, and on a
 * matching reply fills credentials_, name_ and signedIn_. GraphGet needs that state: "/me" is
 * answered from it at once, while "/me/friends" asks the server and has the reply checked by
 * FriendsPage. Server replies are dropped once lifetime_ has ended, so none touches a destroyed
 * object.
 */
#include "backend/AccountSocialSdk.h"

#include "backend/AccountCredentials.h"
#include "backend/BackendClient.h"
#include "core/Debug.h"
#include "engine/Application.h"

namespace account_social_sdk {

constexpr const char* kSocialTag = "[Social] ";

// Only what a player of the stand-in is asked for; the server keeps no finer grants.
std::vector<std::string> GrantedPermissions() {
    // The list is fixed; what the caller asked for at log-in plays no part in it.
    return {"public_profile", "email", "user_friends"};
}

// The null test comes first, so a looked-up member can be passed in unchecked. The length counts
// bytes and the limit is inclusive: with a maxLength of 64, a text of 64 bytes passes, while one
// of 65, an empty one or a number fails.
bool IsBoundedText(const Engine::Json* value, std::size_t maxLength) {
    return value && value->is_string() && !value->get<std::string>().empty() &&
           value->get<std::string>().size() <= maxLength;
}

}  // namespace account_social_sdk

using account_social_sdk::GrantedPermissions;
using account_social_sdk::IsBoundedText;

std::optional<AccountSocialSdk::Credentials> AccountSocialSdk::ReadCredentials(const std::string& folder) {
    const auto read = ReadAccountCredentials(
        folder, {kCredentialsFile, "id", kMaxCredentialsBytes, kMaxIdLength, account_social_sdk::kSocialTag});
    if (!read)
        return std::nullopt;
    return Credentials{read->id, read->secret};
}

// All or nothing: one bad entry refuses the whole page, so the caller never gets a partial list.
Sdk::Social::GraphResult AccountSocialSdk::FriendsPage(const Engine::Json& reply) {
    const Engine::Json* data = Engine::JsonMember(reply, "data");
    if (!data || !data->is_array())
        return {"the friends reply holds no list", Engine::Json::object()};
    // Tested before the loop to bound the copying; 5000 friends pass, 5001 are refused.
    if (data->size() > kMaxFriends)
        return {"the friends reply lists more than " + std::to_string(kMaxFriends) + " friends",
                Engine::Json::object()};
    Engine::Json friends = Engine::Json::array();
    for (const auto& entry : *data) {
        const Engine::Json* id = Engine::JsonMember(entry, "id");
        const Engine::Json* name = Engine::JsonMember(entry, "name");
        if (!IsBoundedText(id, kMaxIdLength) || !IsBoundedText(name, kMaxNameLength))
            return {"the friends reply holds a friend without a bounded id and name", Engine::Json::object()};
        // Each friend is rebuilt from the two checked texts, which drops whatever else the server
        // put in the entry.
        friends.push_back(Engine::Json{{"id", id->get<std::string>()}, {"name", name->get<std::string>()}});
    }
    // The empty error text marks success; GraphGet tests for it.
    return {std::string(), Engine::Json{{"data", std::move(friends)}}};
}

void AccountSocialSdk::LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) {
    // Holds the callback by value and no `this`, because copies of it live on in the reply
    // handlers after this method has returned.
    const auto fail = [callback](const std::string& why) {
        Moorfield::Core::Debug::Log(std::string(account_social_sdk::kSocialTag) + "log-in failed: " + why);
        if (callback)
            callback(Sdk::Social::LoginResult{false, why});
    };
    if (signedIn_) {
        if (callback)
            callback(Sdk::Social::LoginResult{});
        return;
    }
    if (signingIn_) {
        fail("a log-in is already under way");
        return;
    }
    const auto credentials = ReadCredentials(Engine::Application::persistentDataPath());
    if (!credentials) {
        fail("this device has no social account");
        return;
    }
    // An unset platformId_ function counts as having no player.
    const std::string platformId = platformId_ ? platformId_() : std::string();
    if (platformId.empty()) {
        fail("the game has no player to link the account to yet");
        return;
    }
    // Set after the local checks, so their early returns need not undo it, and before the call,
    // because the client can report a failure before MakeServiceCall returns; set later, the flag
    // would stay on.
    signingIn_ = true;
    const auto alive = lifetime_.Watch();
    backend_.MakeServiceCall(
        "socialSignIn", BackendClient::GetPlatform(),
        {{"platformId", platformId}, {"socialId", credentials->id}, {"socialSecret", credentials->secret}},
        [this, alive, fail, callback, credentials = *credentials](const Engine::Json& reply) {
            if (!alive)
                return;
            signingIn_ = false;
            const Engine::Json* id = Engine::JsonMember(reply, "id");
            const Engine::Json* name = Engine::JsonMember(reply, "name");
            // The answer must carry the very id that was sent. IsBoundedText runs first, so get()
            // is reached only for a text.
            if (!IsBoundedText(id, kMaxIdLength) || id->get<std::string>() != credentials.id ||
                !IsBoundedText(name, kMaxNameLength)) {
                fail("the server's answer names no account");
                return;
            }
            // State changes only after the whole reply has passed, and before the callback, which
            // may therefore call GraphGet at once.
            credentials_ = credentials;
            name_ = name->get<std::string>();
            signedIn_ = true;
            Moorfield::Core::Debug::Log(std::string(account_social_sdk::kSocialTag) + "logged in as " +
                                        credentials.id);
            if (callback)
                callback(Sdk::Social::LoginResult{});
        },
        [this, alive, fail](const BackendError& error) {
            if (!alive)
                return;
            signingIn_ = false;
            fail(BackendError::TypeName(error.errorType));
        });
}

void AccountSocialSdk::LogOut() {
    if (signedIn_)
        Moorfield::Core::Debug::Log(std::string(account_social_sdk::kSocialTag) + "logged out");
    signedIn_ = false;
    credentials_ = {};
    name_.clear();
}

void AccountSocialSdk::GraphGet(const std::string& path, const std::map<std::string, std::string>&,
                                GraphCallback callback) {
    const auto fail = [callback, path](const std::string& why) {
        Moorfield::Core::Debug::LogError(std::string(account_social_sdk::kSocialTag) + path + ": " + why);
        if (callback)
            callback(Sdk::Social::GraphResult{why, Engine::Json::object()});
    };
    if (!signedIn_) {
        fail("not logged in");
        return;
    }
    // Answered from memory, so the callback runs before GraphGet returns.
    if (path == "/me") {
        if (callback)
            callback(Sdk::Social::GraphResult{std::string(),
                                              Engine::Json{{"id", credentials_.id}, {"name", name_}}});
        return;
    }
    if (path != "/me/friends") {
        fail("no such path");
        return;
    }
    // The handlers below use no members and do not capture `this`; the watch just keeps the
    // callback quiet after destruction.
    const auto alive = lifetime_.Watch();
    backend_.MakeServiceCall(
        "socialFriends", BackendClient::GetPlatform(),
        {{"socialId", credentials_.id}, {"socialSecret", credentials_.secret}},
        [alive, fail, callback](const Engine::Json& reply) {
            if (!alive)
                return;
            Sdk::Social::GraphResult page = FriendsPage(reply);
            if (!page.error.empty()) {
                fail(page.error);
                return;
            }
            if (callback)
                callback(page);
        },
        [alive, fail](const BackendError& error) {
            if (alive)
                fail(BackendError::TypeName(error.errorType));
        });
}

std::vector<std::string> AccountSocialSdk::Permissions() const {
    return signedIn_ ? GrantedPermissions() : std::vector<std::string>();
}
