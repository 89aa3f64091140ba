/*
 * Projects one entry's progress to a date, decides which of two entries comes first and tells
 * whether two players are the same. A board projects its entries before it sorts them, since the
 * order rests on the projected progress and turns to display names on a tie.
 */
#include "leaderboards/LeaderboardEntry.h"

#include <cctype>
#include <cmath>

#include "player/records/EventSummaryUtils.h"

namespace Leaderboards {

// Compares optionals, so an absent name and an empty one are different identities.
bool SameName(const AbstractPlayer& a, const AbstractPlayer& b) {
    return a.name() == b.name();
}

void LeaderboardEntry::RecalculateEventProgress(Engine::DateTime targetDate) {
    const double kept = eventProgress;
    eventProgress = EventSummaryUtils::CalculateCash(targetDate, _player->updated(),
                                                     _player->adBonusEndTime(), _player->lifeTimeCashEarned(),
                                                     _player->cashPerSecond(), _player->adBonusValue());
    // An entry whose projection stays NaN raises the event at each call.
    if (!(eventProgress == kept))
        OnEventProgressChanged.Invoke();
}

LeaderboardResults::LeaderboardResults(std::shared_ptr<EntryList> entries, int32_t numberOfRankedEntries,
                                       int32_t maxBucketSize, std::shared_ptr<LeaderboardEntry> activeEntry)
    : entries(std::move(entries)),
      activeEntry(std::move(activeEntry)),
      numberOfRankedEntries(numberOfRankedEntries),
      maxBucketSize(maxBucketSize) {
    // Reads the member through this->, as the parameter of the same name has been moved from. With
    // 12 entries, a size of 10 becomes 12 and a size of 50 stays.
    const auto count = this->entries ? static_cast<int32_t>(this->entries->size()) : 0;
    if (count > this->maxBucketSize)
        this->maxBucketSize = count;
}

int32_t LeaderboardSortComparer::AreNonNullCompare(const LeaderboardEntry& x,
                                                   const LeaderboardEntry& y) const {
    if (x.eventProgress > y.eventProgress)
        return -1;
    if (x.eventProgress < y.eventProgress)
        return 1;
    return CompareDisplayNames(x.player()->displayName(), y.player()->displayName());
}

int32_t CompareDisplayNames(const std::string& a, const std::string& b) {
    // First pass: letters without their case; second: lower case before upper.
    const auto fold = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = fold(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A shorter name goes before a longer one it begins, whatever their case: "ann" and "ANN" both
    // precede "Anna".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Here the names differ at most in case, so "bob" precedes "Bob".
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return std::islower(x) ? -1 : 1;
    }
    return 0;
}

}  // namespace Leaderboards
