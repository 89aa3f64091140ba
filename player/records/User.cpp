/*
 * Hands out the player's root record and device id, both obtained on first read, and builds the
 * map that analytics reports. GetUserStats takes the uid and the permanent progress from the
 * installed record sources and the Facebook id from userData, with fallbacks for a missing uid
 * source or progress record. MinimalTelvarUser gives the device id and a fixed level without
 * touching a record.
 */
#include "player/records/User.h"

#include <cmath>

#include "core/files/PlayerID.h"
#include "engine/Format.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/StoreRecords.h"
#include "player/records/UserProgressData.h"

MOORFIELD_GSOBJECT_TYPE(User, Moorfield::GenericStore::GSObject, "User");

namespace {
// With the type, the store learns how to read the user and progress records it
// keeps: any program that can load a user can read it.
const bool kStoreReadersInstalled = (PlayerStoreRecords::InstallStoreReaders(), true);
}  // namespace

User::User() = default;

std::shared_ptr<UserData> User::userData() {
    return GetProperty<std::shared_ptr<UserData>>(
        [this] {
            // The lock gives the new record a link back to its owner, so a shared_ptr must already
            // hold this user.
            auto self = std::static_pointer_cast<User>(weak_from_this().lock());
            return std::make_shared<UserData>(self);
        },
        "userData");
}

const std::string& User::playerId() {
    // An id set through SetPlayerId before the first read, even an empty one, keeps the fetch from
    // running.
    if (!_playerId)
        _playerId = Moorfield::Services::PlayerID::PlayerID::GetPlayerID();
    return *_playerId;
}

User::SplitDouble User::SplitDoubleIntoComponents(double amount) {
    if (!std::isfinite(amount))
        return {float(amount), 0};
    int32_t exponent = 0;
    // 2500000 becomes 2500, then 2.5 with exponent 6; 999 stays as it is, while 999.5 becomes
    // 0.9995 with exponent 3.
    while (amount > 999) {
        amount /= 1000;
        exponent += 3;
    }
    return {float(amount), exponent};
}

Engine::Json User::GetUserStats() {
    Engine::Json stats = Engine::Json::object();
    const auto& uid = PlayerRecordSources::Get().accountUid;
    stats["id"] = uid ? uid() : std::string();
    const std::shared_ptr<UserProgressData> permanent =
        PlayerRecordSources::Progress(UserDataContent::Permanent);
    const int32_t season = permanent ? permanent->seasonIndex() : 0;
    stats["level"] = season < INT32_MAX ? season + 1 : season;
    const SplitDouble split = SplitDoubleIntoComponents(permanent ? permanent->cash() : 0);
    stats["cashAmount"] = Engine::Format("{0:F3}", split.mantissa);
    stats["cashMagnitude"] = split.exponent;
    stats["facebookId"] = userData()->facebookConnectState()->facebookAppId();
    return stats;
}

Engine::Json MinimalTelvarUser::GetUserStats() {
    Engine::Json stats = Engine::Json::object();
    stats["id"] = Moorfield::Services::PlayerID::PlayerID::GetPlayerID();
    stats["level"] = 1;
    return stats;
}
