#pragma once
// The record stored under "user" in the save root; it owns the player's root
// record (UserData, under "userData") and tells the analytics client which
// player it reports on. MinimalTelvarUser answers that question while no user
// record exists.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <memory>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "player/records/UserData.h"
#include "save/records/GSObject.h"

class User : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(User)
public:
    User();

    // True until the player-state service first activates.
    bool isNew() { return GetProperty<bool>(true, "isNew"); }
    void SetIsNew(bool value) { SetProperty(value, "isNew"); }
    std::string email() { return GetProperty<std::string>(std::string(), "email"); }
    void SetEmail(const std::string& value) { SetProperty(value, "email"); }

    // The player's root record; a fresh one (owned by this user) is made and
    // stored on first read.
    std::shared_ptr<UserData> userData();

    // The device-derived player id, fetched on first read and kept; never saved.
    const std::string& playerId();
    void SetPlayerId(std::string id) { _playerId = std::move(id); }
    // Whether the player has bought something, as the backend reported; never saved.
    bool purchased() const { return _purchased; }
    void SetPurchased(bool value) { _purchased = value; }
    // Sessions the boot counted in this run of the program; never saved.
    int32_t sessionsThisRun = 0;

    // The analytics client's "user" map: "id" (the account uid, empty before
    // the first sign-in), "level" (the permanent season number), the permanent
    // cash split as "cashAmount" (text, three decimals) and "cashMagnitude" (a
    // multiple of 3) and "facebookId" (the Facebook connection's app id).
    Engine::Json GetUserStats();

    // The cash split the stats use: the amount divided by 1000 while above
    // 999, with the exponent; a non-finite amount keeps exponent 0.
    struct SplitDouble {
        float mantissa = 0;
        int32_t exponent = 0;
    };
    static SplitDouble SplitDoubleIntoComponents(double amount);

private:
    std::optional<std::string> _playerId;
    bool _purchased = false;
};

class MinimalTelvarUser {
public:
    // "id" = the device-derived player id, "level" = 1.
    static Engine::Json GetUserStats();
};
