#pragma once
// What start-up does with the saved player records: reads the roots "user",
// "progress" and "event" out of the loaded save (making fresh ones where the
// save has none) and the few flags of the player's record that the boot reads
// and writes. The app shell is built before the player state and reaches its
// records only through these calls.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"

class User;
class UserProgressData;

class SaveRoots {
public:
    struct Taken {
        std::shared_ptr<User> user;
        std::shared_ptr<UserProgressData> permanent;
        std::shared_ptr<UserProgressData> event;
        // "UserData", "SeasonData", "EventData" for each root made fresh.
        std::vector<std::string> newObjects;
    };

    // Reads the three roots from the save store, storing the fresh ones in it.
    static Taken TakeRoots();
    // The local save's user has accepted a terms version.
    static bool LocalUserAcceptedTos();

    static bool HasAcceptedAnyTos(const std::shared_ptr<User>& user);
    static bool ShouldViewTos(const std::shared_ptr<User>& user, int32_t version);
    static void UpdateTosVersionViewed(const std::shared_ptr<User>& user, int32_t version);
    static bool IsFirstStart(const std::shared_ptr<User>& user);
    static void ClearFirstStart(const std::shared_ptr<User>& user);
    static void SetLastPauseUTC(const std::shared_ptr<User>& user, Engine::DateTime time);
    static Engine::DateTime LastPauseUTC(const std::shared_ptr<User>& user);
    static int32_t CountSession(const std::shared_ptr<User>& user);
    static int32_t sessionCount(const std::shared_ptr<User>& user);
    static void SetPurchased(const std::shared_ptr<User>& user, bool purchased);
    static bool purchased(const std::shared_ptr<User>& user);
    // The backend's id of the player (empty before the first sign-in).
    static std::string playerId(const std::shared_ptr<User>& user);
    static std::string zoltCoinsTestGroup(const std::shared_ptr<User>& user);
    static void SetZoltCoinsTestGroup(const std::shared_ptr<User>& user, const std::string& group);
};
