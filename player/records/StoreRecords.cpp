/*
 * Gives the save store plain functions for reading and stamping player records, so that it need
 * not know their classes. InstallStoreReaders puts them into the store's reader table, and the
 * store calls them from there. The readers differ in how they treat a missing record or one of the
 * wrong type: some make a fresh one, some return null or no value, and some require the right
 * type.
 */
#include "player/records/StoreRecords.h"

#include "core/SystemExceptions.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/records/CategoryRecords.h"

namespace PlayerStoreRecords {

namespace {

// The source must not be null. Only a wrong record type is caught; any other exception reaches the
// caller. Changes to the fresh record are not saved, since it belongs to no parent.
template <class R>
RecordPtr ReadOrFresh(const RecordPtr& source, const std::string& key) {
    try {
        return source->GetProperty<std::shared_ptr<R>>(key);
    } catch (const Moorfield::Core::InvalidCastException&) {
        // Another record type under the key: a fresh record, not stored.
        return std::make_shared<R>();
    }
}

// Unlike ReadOrFresh it accepts a null root, and null stands alike for no root, no record and a
// record of another type.
template <class R>
std::shared_ptr<R> RecordOrAbsent(const RecordPtr& root, const std::string& key) {
    if (!root)
        return nullptr;
    try {
        return root->GetProperty<std::shared_ptr<R>>(std::shared_ptr<R>(), key);
    } catch (const Moorfield::Core::InvalidCastException&) {
        return nullptr;
    }
}

}  // namespace

RecordPtr CategoryRecord(const RecordPtr& source, const std::string& key, bool user) {
    return user ? ReadOrFresh<User>(source, key) : ReadOrFresh<UserProgressData>(source, key);
}

std::shared_ptr<User> UserOrAbsent(const RecordPtr& root, const std::string& key) {
    return RecordOrAbsent<User>(root, key);
}

RecordPtr ProgressOrAbsent(const RecordPtr& root, const std::string& key) {
    return RecordOrAbsent<UserProgressData>(root, key);
}

// Makes the user through a function rather than a ready value. A record of another type is not
// caught here, so the cast exception reaches the caller.
std::shared_ptr<User> ReadUser(const RecordPtr& root, const std::string& key) {
    return root->GetProperty<std::shared_ptr<User>>([] { return std::make_shared<User>(); }, key);
}

std::optional<int32_t> SeasonIndex(const RecordPtr& progress) {
    auto record = std::dynamic_pointer_cast<UserProgressData>(progress);
    if (!record)
        return std::nullopt;
    return record->seasonIndex();
}

// The record must be a UserProgressData, as for LifeTimeCashEarned; SeasonIndex is the one that
// also takes other records.
double Liquors(const RecordPtr& progress) {
    return std::dynamic_pointer_cast<UserProgressData>(progress)->liquors();
}

double LifeTimeCashEarned(const RecordPtr& progress) {
    return std::dynamic_pointer_cast<UserProgressData>(progress)->lifeTimeCashEarned();
}

std::optional<double> ZoltCoins(const std::shared_ptr<User>& user) {
    // Looks in the raw properties first, so a user without stored data gives no value, which the
    // caller can tell from a balance of 0.
    const auto* userData = user->data().TryGetValue("userData");
    if (userData == nullptr || userData->IsAbsent())
        return std::nullopt;
    return user->userData()->zoltCoins();
}

void StampActiveTime(Engine::DateTime now, std::optional<UserDataContent> contentMode) {
    if (!contentMode)
        return;
    // Only these two modes are stamped; any other leaves the records untouched.
    if (*contentMode != UserData::Content::Permanent && *contentMode != UserData::Content::TimeLimitedEvent)
        return;
    if (!UserData::current())
        return;
    // The latest time the world was seen at, never moved back: a save while
    // the device clock is set back leaves it, so the next start measures the
    // time away from the latest time seen and pays no span twice.
    if (const std::shared_ptr<UserProgressData> record = PlayerRecordSources::Progress(*contentMode))
        if (now > record->lastActiveTime())
            record->SetLastActiveTime(now);
}

void InstallStoreReaders() {
    Moorfield::GenericStore::CategoryRecordReaders& readers =
        Moorfield::GenericStore::CategoryRecordReaders::Edit();
    readers.categoryRecord = CategoryRecord;
    readers.userOrAbsent = UserOrAbsent;
    readers.progressOrAbsent = ProgressOrAbsent;
    readers.readUser = ReadUser;
    readers.seasonIndex = SeasonIndex;
    readers.liquors = Liquors;
    readers.lifeTimeCashEarned = LifeTimeCashEarned;
    readers.zoltCoins = ZoltCoins;
    // The mode is asked for at each stamp, not at installation, so its source may be set later.
    // Until then no mode is passed and StampActiveTime does nothing.
    readers.stampActiveTime = [](Engine::DateTime now) {
        const auto& mode = PlayerRecordSources::Get().contentMode;
        StampActiveTime(now, mode ? std::optional(mode()) : std::nullopt);
    };
}

}  // namespace PlayerStoreRecords
