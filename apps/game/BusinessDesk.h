#pragma once
// The terminal's hands on the season's businesses: typed commands that buy
// (or build), level up, collect and automate a business by its number on the
// map (1: the first panel), through the calls the map's panel makes on the
// business, whose own checks decide; and the businesses' states as "list"
// and the status line show them. A command the game refuses changes nothing
// and says why (not enough cash, no such number, not built yet, ...).
//
// The work is done on the collaborators handed in (DeskServices), so tests
// hand in their own; RunningServices gathers the running game's.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/game/Terminal.h"

class Business;
class BusinessData;
class GoalProgress;
class LootService;
class MultiBuyService;
class PlayerBusinesses;
class PlayerCollection;
class SeasonService;
class Wallet;

namespace Game {

struct DeskServices {
    Wallet* wallet = nullptr;
    const PlayerBusinesses* owned = nullptr;
    MultiBuyService* multiBuy = nullptr;
    SeasonService* seasons = nullptr;
    const GoalProgress* goals = nullptr;
    const PlayerCollection* collection = nullptr;
    LootService* loot = nullptr;
    // The season's businesses in the map's order (the panels' order).
    std::vector<std::shared_ptr<BusinessData>> businesses;
    // Why the map takes no tap now (a presentation plays), empty when it does;
    // the panel drops its build and level-up taps then, and so does the desk.
    std::function<std::string()> busy;
    // Told after a command changed the business, so its panel shows it.
    std::function<void(const BusinessData&)> changed;
};

// The running game's services, and the map's list of businesses.
DeskServices RunningServices();

// The commands RunBusinessCommand takes, as "help" lists them.
const std::vector<TypedCommand>& BusinessCommands();

// The answer to a typed line that is one of BusinessCommands ("buy 2",
// "list"), the command run; none when the line is none of them.
std::optional<std::string> RunBusinessCommand(const std::string& line, const DeskServices& services);

// The business's state in a few words. With the timer, a running cycle tells
// the seconds it has left; without, the text changes only when the state
// does (the status line's use).
std::string BusinessState(const std::shared_ptr<Business>& business, const BusinessData& data,
                          bool withTimer);

// The player's part of the status line: " | cash C", then every business
// bought and the first still for sale, each " | [N] Name: state" (no timer).
std::string PlayerStatus(const DeskServices& services);

// What PlayerStatus makes its text of, read with the same reads in the same
// order: equal readings make equal texts, so the status line makes its text
// again only when the reading changed.
struct PlayerStatusReading {
    struct Entry {
        const BusinessData* data = nullptr;
        std::string name;
        bool known = false;
        bool bought = false;
        bool shown = false;
        bool built = false;
        bool waiting = false;
        bool producing = false;
        bool automated = false;
        int32_t level = 0;
        double price = 0;
        bool operator==(const Entry&) const = default;
    };
    bool hasWallet = false;
    double cash = 0;
    std::vector<Entry> businesses;
    bool operator==(const PlayerStatusReading&) const = default;
};
// The business records readings found, kept from one reading to the next: a
// record is looked up again (a search of the player's list and a cast) only
// once the one held has gone, as after a reset.
struct PlayerStatusRecords {
    std::vector<std::pair<const BusinessData*, std::weak_ptr<Business>>> held;
};
// Fills the reading in place (its strings and list keep their room). With
// `records`, the records found are kept there and used again.
void ReadPlayerStatus(const DeskServices& services, PlayerStatusReading& reading,
                      PlayerStatusRecords* records = nullptr);

}  // namespace Game
