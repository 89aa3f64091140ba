#pragma once
// The few flags of the saved player records that the boot reads and writes.
// The app shell is built before the player state and reaches its records only
// through these calls; the boot takes the roots out of the loaded save and
// passes the user record in.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/DateTime.h"

class User;

class SaveRoots {
public:
    static bool HasAcceptedAnyTos(const std::shared_ptr<User>& user);
    static bool ShouldViewTos(const std::shared_ptr<User>& user, int32_t version);
    static void UpdateTosVersionViewed(const std::shared_ptr<User>& user, int32_t version);
    // The first-start flag of the permanent world (true while no controller
    // holds its record).
    static bool IsFirstStart(const std::shared_ptr<User>& user);
    static void ClearFirstStart(const std::shared_ptr<User>& user);
    // The step the first start's tutorial goes on at (saved with the
    // permanent world's progress); -1 while it has not begun or when no
    // world holds it.
    static int32_t FirstStartTutorialStep(const std::shared_ptr<User>& user);
    static void SetFirstStartTutorialStep(const std::shared_ptr<User>& user, int32_t step);
    static void SetLastPauseUTC(const std::shared_ptr<User>& user, Engine::DateTime time);
    static Engine::DateTime LastPauseUTC(const std::shared_ptr<User>& user);
    // Sessions started in this run of the program; not saved.
    static int32_t CountSession(const std::shared_ptr<User>& user);
    static int32_t sessionCount(const std::shared_ptr<User>& user);
    static void SetPurchased(const std::shared_ptr<User>& user, bool purchased);
    static bool purchased(const std::shared_ptr<User>& user);
    // The device-derived player id.
    static std::string playerId(const std::shared_ptr<User>& user);
    static std::string zoltCoinsTestGroup(const std::shared_ptr<User>& user);
    static void SetZoltCoinsTestGroup(const std::shared_ptr<User>& user, const std::string& group);
};
