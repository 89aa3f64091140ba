#pragma once
// What the event service needs of the leaderboards: the final results of the
// last finished event (the entries of its latest bucket) and the request for
// them. The leaderboards subsystem is not built yet: until it installs an
// implementer, the stand-in never has results: it answers every request at
// once with an UNKNOWN error, so an ended, bucketed event keeps waiting for its
// leaderboard rewards.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/records/BackendError.h"

// The final results of an event's leaderboard: its entries, the player's own
// entry, how many entries are ranked and the bucket's largest size.
struct LeaderboardResults {
    struct Entry {
        std::string playerId;
        std::string displayName;
        double score = 0;
        int32_t rank = 0;
    };
    std::vector<Entry> entries;
    int32_t activeEntry = -1;
    int32_t rankedEntries = 0;
    int32_t maximumBucketSize = 0;

    bool HasResults() const { return !entries.empty(); }
};

class EventLeaderboards {
public:
    using ResultsAction = std::function<void(const LeaderboardResults& results)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~EventLeaderboards() = default;

    // The stand-in: never has results.
    static EventLeaderboards& Standing();

    // Asks for the entries of the latest finished bucket at the event's end;
    // exactly one of the actions runs, on the main thread.
    virtual void RequestLatestBucketResults(ResultsAction onResults, ErrorAction onError) = 0;
    // Drops the cached results and the leaderboard cache registry.
    virtual void ClearCache() {}
    // The seconds between two polls for results.
    virtual int32_t resultsPollFrequencySeconds() const { return 60; }
};
