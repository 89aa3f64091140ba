#pragma once
// What every board ranks: a player (the server's row, a friend, or the player
// themself, read live), the entry that carries the player's progress projected
// to a date and their rank, the order of entries, and the results a board
// hands out.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/BaseSortComparer.h"
#include "engine/DateTime.h"
#include "engine/Event.h"

namespace Leaderboards {

class AbstractPlayer {
public:
    virtual ~AbstractPlayer() = default;
    // The identity the player's own entry is recognised by (absent: the
    // server gave the player no name).
    virtual std::optional<std::string> name() const = 0;
    // What the board shows; also the tie-break of the order.
    virtual std::string displayName() const = 0;
    virtual double lifeTimeCashEarned() const = 0;
    virtual double cashPerSecond() const = 0;
    virtual Engine::DateTime updated() const = 0;
    // The minimum date: no ad bonus.
    virtual Engine::DateTime adBonusEndTime() const = 0;
    virtual double adBonusValue() const = 0;
    virtual Engine::DateTime eventEndDate() const = 0;
};

// Whether two players have the same identity (two absent names are the same).
bool SameName(const AbstractPlayer& a, const AbstractPlayer& b);

class LeaderboardEntry {
public:
    explicit LeaderboardEntry(std::shared_ptr<AbstractPlayer> player) : _player(std::move(player)) {}

    Engine::Event<> OnEventProgressChanged;

    const std::shared_ptr<AbstractPlayer>& player() const { return _player; }
    int32_t rank = -1;
    double eventProgress = 0;

    // Projects the player's progress to the date; raises OnEventProgressChanged
    // when it changed (a NaN on either side counts as a change).
    void RecalculateEventProgress(Engine::DateTime targetDate);

private:
    std::shared_ptr<AbstractPlayer> _player;
};

using EntryList = std::vector<std::shared_ptr<LeaderboardEntry>>;

class LeaderboardResults {
public:
    LeaderboardResults() = default;
    // The bucket size is at least the number of entries.
    LeaderboardResults(std::shared_ptr<EntryList> entries, int32_t numberOfRankedEntries,
                       int32_t maxBucketSize, std::shared_ptr<LeaderboardEntry> activeEntry);

    // In sorted order once ranked; shared with the board that made them, which
    // re-projects and re-sorts them in place.
    std::shared_ptr<EntryList> entries;
    std::shared_ptr<LeaderboardEntry> activeEntry;
    int32_t numberOfRankedEntries = 0;
    int32_t maxBucketSize = 0;

    bool HasResults() const { return entries != nullptr && activeEntry != nullptr; }
};

// Higher progress first; equal progress (or a NaN) by display name.
class LeaderboardSortComparer : public BaseSortComparer<LeaderboardEntry> {
public:
    LeaderboardSortComparer() = default;

protected:
    int32_t AreNonNullCompare(const LeaderboardEntry& x, const LeaderboardEntry& y) const override;
};

// The display-name order of the boards (the game's en-US collation: letters
// before their case, lower case first among equals, digits before letters).
int32_t CompareDisplayNames(const std::string& a, const std::string& b);

}  // namespace Leaderboards
