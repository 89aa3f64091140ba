#pragma once
// The social network over our server: a sign-in to an account our server keeps
// (table social_accounts, made with its friends and a secret by the server's
// admin route "socialAccount"). A device whose data folder holds the account's
// credentials ("SocialAccount.json": {"id", "secret"}) signs in to it, which
// links the account to the device's player on the server; the profile and the
// friends list then come from our server. The secret is sent only in signed
// requests and never logged; a device without the file has no account and
// its log-in fails, saying so.
//
// Graph paths answered: "/me" ({"id", "name"}) and "/me/friends" ({"data":
// [{"id", "name"}, ...]}, one page); any other path is an error.
//
// Threading: main thread; callbacks run on the main thread.

#include <functional>
#include <optional>
#include <string>

#include "engine/Lifetime.h"
#include "sdk/social/SocialSdk.h"

class BackendClient;

class AccountSocialSdk final : public Sdk::Social::SocialSdk {
public:
    static constexpr const char* kCredentialsFile = "SocialAccount.json";
    // The credentials file is read bounded.
    static constexpr std::size_t kMaxCredentialsBytes = 4096;
    // A friends reply names at most this many friends; ids and names are bounded too.
    static constexpr std::size_t kMaxFriends = 5000;
    static constexpr std::size_t kMaxIdLength = 128, kMaxNameLength = 64;

    struct Credentials {
        std::string id, secret;
    };
    // The credentials in the data folder `folder`; none (logged) when the file
    // is missing, too large, or not {"id": text, "secret": text}.
    static std::optional<Credentials> ReadCredentials(const std::string& folder);
    // The friends page of a server reply: {"data": [...]} with each friend's
    // {"id", "name"}; an error text when the reply is not that, or too large.
    static Sdk::Social::GraphResult FriendsPage(const Engine::Json& reply);

    // `platformId` answers the device's player id, which the sign-in links the account to.
    AccountSocialSdk(BackendClient& backend, std::function<std::string()> platformId)
        : backend_(backend), platformId_(std::move(platformId)) {}
    ~AccountSocialSdk() override { lifetime_.End(); }

    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return signedIn_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void LogOut() override;
    void ActivateApp() override {}
    void GraphGet(const std::string& path, const std::map<std::string, std::string>& fields,
                  GraphCallback callback) override;
    std::vector<std::string> Permissions() const override;
    std::string apiRoot() const override { return {}; }

private:
    BackendClient& backend_;
    std::function<std::string()> platformId_;
    bool signedIn_ = false;
    bool signingIn_ = false;
    Credentials credentials_;
    std::string name_;
    Engine::Lifetime lifetime_;
};
