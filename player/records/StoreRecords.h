#pragma once
// What the save store reads and stamps of the player's records. Those records
// (User, UserProgressData, UserData) are save-store records themselves, so the
// store reaches them through these functions, defined beside the records and
// installed as its category readers (save/CategoryRecords.h) when the user
// record's type registers; it never names their classes.
//
// Threading: as the records (main thread; a load thread may read fresh ones).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"

namespace Moorfield::GenericStore {
class GSObject;
}
class User;

namespace PlayerStoreRecords {

using RecordPtr = std::shared_ptr<Moorfield::GenericStore::GSObject>;

// The category record under `key`: a User (user true) or a UserProgressData. A
// record of another type there gives a fresh one, not stored.
RecordPtr CategoryRecord(const RecordPtr& source, const std::string& key, bool user);
// The record under `key` when it is a User / a UserProgressData; null when it is
// absent, or another kind of record.
std::shared_ptr<User> UserOrAbsent(const RecordPtr& root, const std::string& key);
RecordPtr ProgressOrAbsent(const RecordPtr& root, const std::string& key);
// The user record under `key`, made when absent.
std::shared_ptr<User> ReadUser(const RecordPtr& root, const std::string& key);

// The season index of a progress record; none for a record that is not one.
std::optional<int32_t> SeasonIndex(const RecordPtr& progress);
// The liquor balance of a progress record.
double Liquors(const RecordPtr& progress);
// The premium balance of a user record; none when its "userData" is not stored.
std::optional<double> ZoltCoins(const std::shared_ptr<User>& user);

// Stamps the content mode's last-active time on the current player's record
// (the player-state service's mode, which the caller passes); nothing without
// a mode or a current player.
void StampActiveTime(Engine::DateTime now, std::optional<UserDataContent> contentMode);

// Fills the save store's category readers with the functions above; the save's
// stamp takes the mode from the records' source (PlayerRecordSources). Called
// once, while the user record's type registers.
void InstallStoreReaders();

}  // namespace PlayerStoreRecords
