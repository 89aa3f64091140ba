#pragma once
// What the store reads and stamps of the records it keeps under its categories
// (the user, the permanent and the event progress). Those records are the
// player's classes, so the store never names them: the player's records install
// these readers when their types register (player/records/StoreRecords.cpp), so
// any program that can load them can read them. With no readers installed a
// category reads as absent and nothing is stamped.
//
// Threading: installed during static initialisation; read from any thread that
// reads the records (the main thread; a load thread may read fresh ones).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/DateTime.h"

class User;

namespace Moorfield::GenericStore {

class GSObject;

struct CategoryRecordReaders {
    using RecordPtr = std::shared_ptr<GSObject>;

    // The category record under `key`: the user record (user true) or a
    // progress record. A record of another type there gives a fresh one, not stored.
    std::function<RecordPtr(const RecordPtr& source, const std::string& key, bool user)> categoryRecord;
    // The record under `key` when it is the user / a progress record; null when
    // it is absent or another kind of record.
    std::function<std::shared_ptr<User>(const RecordPtr& root, const std::string& key)> userOrAbsent;
    std::function<RecordPtr(const RecordPtr& root, const std::string& key)> progressOrAbsent;
    // The user record under `key`, made when absent.
    std::function<std::shared_ptr<User>(const RecordPtr& root, const std::string& key)> readUser;
    // The season index of a progress record; none for a record that is not one.
    std::function<std::optional<int32_t>(const RecordPtr& progress)> seasonIndex;
    // The liquor balance of a progress record.
    std::function<double(const RecordPtr& progress)> liquors;
    // The cash a progress record has earned over its whole life: how far its
    // player has come within a season, as every collect adds to it.
    std::function<double(const RecordPtr& progress)> lifeTimeCashEarned;
    // The premium balance of a user record; none when it keeps no player data.
    std::function<std::optional<double>(const std::shared_ptr<User>& user)> zoltCoins;
    // Stamps the save's time as the current world's last active time.
    std::function<void(Engine::DateTime now)> stampActiveTime;

    static const CategoryRecordReaders& Get() { return Edit(); }
    static CategoryRecordReaders& Edit();
};

}  // namespace Moorfield::GenericStore
