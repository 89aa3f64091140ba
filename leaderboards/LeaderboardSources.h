#pragma once
// What the leaderboards read of the game around them: the clocks, the backend,
// the saved records, the feature flags, the remote save and the account. The
// boot fills the table (boot/LeaderboardsStartUp); tests fill what they use.
// An unset entry reads as "nothing there" (no user data, flags off, no
// backend: requests fail with a logged error).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "app/FeatureSettings.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "leaderboards/ports/LeaderboardBackendCalls.h"
#include "leaderboards/ports/LeaderboardSocial.h"

class UserData;

namespace Leaderboards {

struct LeaderboardSources {
    LeaderboardBackendCalls* backend = nullptr;
    // The social network (absent: the friends' boards report it is not there).
    LeaderboardSocial* social = nullptr;
    // The game clock's UTC time (what boards project to "now").
    std::function<Engine::DateTime()> utcNow;
    // The device's UTC time.
    std::function<Engine::DateTime()> deviceUtcNow;
    std::function<std::shared_ptr<UserData>()> userData;
    std::function<bool(FeatureSettings::Feature)> getFeature;
    std::function<void(FeatureSettings::Feature, bool)> setFeature;
    // A remote save; the action gets the save's error text (empty: saved).
    std::function<void(std::function<void(const std::string& error)>)> remoteSave;
    // Subscribes to every save the user service asked for, once it completed:
    // (error text, empty when saved; whether it went to the cloud).
    std::function<Engine::Subscription(std::function<void(const std::string& error, bool remote)>)>
        subscribeSaveCompleted;
    // The active content mode is the time-limited event's.
    std::function<bool()> inEventContent;
    // The save store's account uid (the cache registry's key).
    std::function<std::string()> accountUid;
    // The device's player id (the cache files' passphrase).
    std::function<std::string()> playerId;
    // The credentials' encrypted-file secret (the cache files' signing key).
    std::function<std::string()> fileSecret;
    // The application's persistent data folder.
    std::function<std::string()> dataFolder;
    // A production build (no readable debug copies of the cache files).
    bool isProduction = false;

    static LeaderboardSources& Get() { return Engine::Wired<LeaderboardSources>("leaderboards"); }

    Engine::DateTime UtcNow() const { return utcNow ? utcNow() : Engine::DateTime::UtcNow(); }
    Engine::DateTime DeviceUtcNow() const {
        return deviceUtcNow ? deviceUtcNow() : Engine::DateTime::UtcNow();
    }
    bool Feature(FeatureSettings::Feature feature) const { return getFeature && getFeature(feature); }
    void SetFeature(FeatureSettings::Feature feature, bool value) const {
        if (setFeature)
            setFeature(feature, value);
    }
    std::shared_ptr<UserData> User() const { return userData ? userData() : nullptr; }
};

}  // namespace Leaderboards
