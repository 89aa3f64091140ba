/*
 * Signs the device in to an account kept by the server and remembers the player id it answers.
 * Authenticate reads the credentials file for each new attempt, sends its contents through the
 * backend client and settles the signed-in state when the reply comes. One sign-in runs at a time,
 * and a reply that arrives after destruction is dropped without calling back. The achievement
 * calls answer at once, without a request.
 */
#include "backend/AccountGameServices.h"

#include "backend/AccountCredentials.h"
#include "backend/BackendClient.h"
#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/Json.h"

namespace {

constexpr const char* kTag = "[GameServices] ";
constexpr std::size_t kMaxPlayerIdLength = 128;

void Fail(const Sdk::GameServices::GameServicesKit::AuthCallback& callback, const std::string& why) {
    Moorfield::Core::Debug::Log(std::string(kTag) + "sign-in failed: " + why);
    if (callback)
        callback(false, why);
}

}  // namespace

std::optional<AccountGameServices::Credentials> AccountGameServices::ReadCredentials(
    const std::string& folder) {
    // The name is bounded by the file's cap.
    const auto read = ReadAccountCredentials(
        folder, {kCredentialsFile, "name", kMaxCredentialsBytes, kMaxCredentialsBytes, kTag});
    if (!read)
        return std::nullopt;
    return Credentials{read->id, read->secret};
}

void AccountGameServices::Authenticate(AuthCallback callback) {
    // Succeeds without a request or a look at the file, so changed credentials take effect only
    // after SignOut.
    if (signedIn_) {
        if (callback)
            callback(true, std::nullopt);
        return;
    }
    if (signingIn_) {
        // A second call is refused, not queued: its callback gets false at once, while the first
        // sign-in goes on.
        Fail(callback, "a sign-in is already under way");
        return;
    }
    const auto credentials = ReadCredentials(Engine::Application::persistentDataPath());
    if (!credentials) {
        Fail(callback, "this device has no game-services account");
        return;
    }
    // Set only after the credentials are found, because the early return above has no reply that
    // would clear it. Both handlers clear it before anything else, so a new attempt is possible
    // even after a malformed answer.
    signingIn_ = true;
    const auto alive = lifetime_.Watch();
    backend_.MakeServiceCall(
        "gameServicesSignIn", BackendClient::GetPlatform(),
        {{"accountName", credentials->name}, {"accountSecret", credentials->secret}},
        [this, alive, callback, name = credentials->name](const Engine::Json& reply) {
            if (!alive)
                return;
            signingIn_ = false;
            // The id must be a string of 1 to 128 bytes. It is checked before any state changes,
            // so a bad answer leaves the device signed out.
            const Engine::Json* id = Engine::JsonMember(reply, "gameServicesPlayerId");
            if (!id || !id->is_string() || id->get<std::string>().empty() ||
                id->get<std::string>().size() > kMaxPlayerIdLength) {
                Fail(callback, "the server's answer names no player");
                return;
            }
            playerId_ = id->get<std::string>();
            signedIn_ = true;
            Moorfield::Core::Debug::Log(std::string(kTag) + "signed in as " + name);
            if (callback)
                callback(true, std::nullopt);
        },
        [this, alive, callback](const BackendError& error) {
            if (!alive)
                return;
            signingIn_ = false;
            Fail(callback, BackendError::TypeName(error.errorType));
        });
}

void AccountGameServices::SignOut() {
    if (signedIn_)
        Moorfield::Core::Debug::Log(std::string(kTag) + "signed out");
    // Only local state is cleared; nothing is sent to the server.
    signedIn_ = false;
    playerId_.clear();
}

void AccountGameServices::LoadAchievements(LoadCallback callback) {
    // An empty list without an error, delivered before the call returns.
    if (callback)
        callback({}, std::nullopt);
}

void AccountGameServices::ReportAchievementProgress(const std::string&, double, ReportCallback callback) {
    if (callback)
        callback(true, std::nullopt);
}
