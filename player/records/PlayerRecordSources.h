#pragma once
// What the player's saved records need of the running game and cannot ask a
// service for themselves (records call no service): the two progress records
// the game controller holds, the player-state service's content mode, the game
// clock, whether the game data knows an item, and where the records' analytics
// and unlock follow-ups go. The boot and the player-state service install
// them; each one left empty answers "none" (no record, no mode, no clock, no
// data, nothing sent).
//
// Threading: main thread (installed before the records are used).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/DateTime.h"

class IProgressData;
class IUpgradeable;
class UserProgressData;
namespace Moorfield::GenericStore {
class GSObject;
}

// One currency, card or shard change the player records report for analytics.
struct PlayerItemChange {
    enum class Kind { CardsIn, CardsOut, ShardsIn, ShardsOut };
    Kind kind = Kind::CardsIn;
    int32_t amount = 0;
    std::string source;
    std::string subSource;
    std::string itemType;
    std::string itemName;
    int32_t itemAmount = 0;
    bool eventContent = false;
    // The card or shard's data (cards in, shards); the player's item (cards out).
    const IProgressData* data = nullptr;
    const IUpgradeable* upgradeable = nullptr;
};

// What happens after a character, repeater or costume joined a progress record
// (the unlock analytics, the default costume, a repeater ready at once): the
// player-state service does it. The record refreshes its store slots itself
// afterwards when asked to.
struct PlayerItemUnlock {
    UpgradeableType type = UpgradeableType::Character;
    std::shared_ptr<IUpgradeable> item;
    std::string dataName;
    bool refreshStoreState = false;
    std::string source;
    std::string subSource;
};

struct PlayerRecordSources {
    // The controller's permanent record (Permanent) or event record
    // (TimeLimitedEvent); null when no controller holds one.
    std::function<std::shared_ptr<UserProgressData>(UserDataContent)> progress;
    // The player-state service's content mode; None without a service.
    std::function<UserDataContent()> contentMode;
    // The game clock's now; none while the clock does not run.
    std::function<std::optional<Engine::DateTime>()> gameClockNow;
    // Whether the game data knows an item of that kind under that data name
    // (costumes: the costume data whose card type is the name).
    std::function<bool(UpgradeableType, const std::string&)> dataExists;
    // The design data of that kind and data name; null when unknown.
    std::function<const IProgressData*(UpgradeableType, const std::string&)> findData;
    std::function<void(const PlayerItemChange&)> sendItemChange;
    // The current season's active businesses' associated characters, in
    // order, one entry per association (the rarity counts walk them).
    std::function<std::vector<const IProgressData*>()> seasonCharacters;
    // The application's version (the default of "clientVersion").
    std::function<std::string()> applicationVersion;
    // The backend account's uid; empty before the first sign-in.
    std::function<std::string()> accountUid;
    // Runs after the item joined the record's lists and index, before the
    // record raises its added events.
    std::function<void(UserProgressData&, const PlayerItemUnlock&)> afterUnlock;
    // A stored balance changed: cash or liquor of a progress record, the
    // premium coins of the root record, (record, currency, new value, old
    // value). The player-state service's wallet raises its one balance event
    // from it when the record is the current world's.
    std::function<void(const Moorfield::GenericStore::GSObject&, UserDataCurrency, double, double)>
        balanceChanged;

    static const PlayerRecordSources& Get();
    // Replaces every source at once; a default-constructed value clears them.
    static void Install(PlayerRecordSources sources);
    // The installed sources, to set or clear one without touching the others.
    static PlayerRecordSources& Edit();

    // The conveniences the records use.
    static std::shared_ptr<UserProgressData> Progress(UserDataContent content);
    static UserDataContent ContentMode();
    static std::optional<Engine::DateTime> GameClockNow();
    static bool DataExists(UpgradeableType type, const std::string& dataName);
    static const IProgressData* FindData(UpgradeableType type, const std::string& dataName);
    static void BalanceChanged(const Moorfield::GenericStore::GSObject& record, UserDataCurrency currency,
                               double now, double old);
};
