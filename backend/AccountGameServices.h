#pragma once
// The game services over our server: a sign-in to an account our server keeps (a
// name and a secret, made by the server's admin route "gameServicesAccount"),
// which answers a device-independent player id. Any device whose data folder
// holds the account's credentials ("GameServicesAccount.json": {"name",
// "secret"}) signs in to the same account, so the account linking finds the
// same player's save from another device. The secret is sent only in the
// signed sign-in request and never logged; a device without the file has no
// account to sign in to and its sign-in fails, saying so.
//
// Achievements have no store of their own here: a load answers none, a report
// succeeds.
//
// Threading: main thread; callbacks run on the main thread.

#include <optional>
#include <string>

#include "engine/Lifetime.h"
#include "sdk/gameservices/GameServicesKit.h"

class BackendClient;

class AccountGameServices final : public Sdk::GameServices::GameServicesKit {
public:
    static constexpr const char* kCredentialsFile = "GameServicesAccount.json";
    // The credentials file is read bounded.
    static constexpr std::size_t kMaxCredentialsBytes = 4096;

    struct Credentials {
        std::string name, secret;
    };
    // The credentials in the data folder `folder`; none (logged) when the file
    // is missing, too large, or not {"name": text, "secret": text}.
    static std::optional<Credentials> ReadCredentials(const std::string& folder);

    explicit AccountGameServices(BackendClient& backend) : backend_(backend) {}
    ~AccountGameServices() override { lifetime_.End(); }

    bool IsSignedIn() const override { return signedIn_; }
    void Authenticate(AuthCallback callback) override;
    void SignOut() override;
    std::string LocalPlayerId() const override { return signedIn_ ? playerId_ : std::string(); }
    std::string LegacyPlayerId() const override { return {}; }
    void LoadAchievements(LoadCallback callback) override;
    void ReportAchievementProgress(const std::string& id, double percent, ReportCallback callback) override;

private:
    BackendClient& backend_;
    bool signedIn_ = false;
    bool signingIn_ = false;
    std::string playerId_;
    Engine::Lifetime lifetime_;
};
