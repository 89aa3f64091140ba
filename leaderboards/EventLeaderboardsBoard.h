#pragma once
// What the event service asks of the leaderboards, answered by the final
// results board: the ended event's final bucket projected to its end (the
// results are also kept in LeaderboardServices for the results dialog and the
// collector), and the drop of the event's caches (the results board's
// provider and the cache registry).
//
// Threading: main thread.

#include "engine/Lifetime.h"
#include "events/ports/EventLeaderboards.h"
#include "leaderboards/LeaderboardEntry.h"

namespace Leaderboards {

class EventLeaderboardsBoard final : public EventLeaderboards {
public:
    void RequestLatestBucketResults(ResultsAction onResults, ErrorAction onError) override;
    void ClearCache() override;

    // The event port's summary of the board's results.
    static ::LeaderboardResults Summarise(const Leaderboards::LeaderboardResults& results);

private:
    Engine::Lifetime _lifetime;
};

}  // namespace Leaderboards
