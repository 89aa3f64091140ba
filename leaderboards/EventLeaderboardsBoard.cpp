/*
 * Serves the event code with the final bucket of an ended event, translating between two result
 * types that share a name: the board's own in this namespace and the event port's global one. A
 * request goes to the results service; its answer is first stored in LeaderboardServices and then
 * summarised for the caller. Clearing drops that stored copy along with the service's caches.
 */
#include "leaderboards/EventLeaderboardsBoard.h"

#include "core/Debug.h"
#include "leaderboards/GlobalResultsLeaderboardService.h"
#include "leaderboards/LeaderboardServices.h"

using Moorfield::Core::Debug;

namespace Leaderboards {

::LeaderboardResults EventLeaderboardsBoard::Summarise(const LeaderboardResults& results) {
    ::LeaderboardResults summary;
    // Without a list the summary keeps its defaults, ranked count and bucket size included.
    if (!results.entries)
        return summary;
    for (const auto& entry : *results.entries) {
        ::LeaderboardResults::Entry row;
        row.playerId = entry->player()->name().value_or("");
        row.displayName = entry->player()->displayName();
        row.score = entry->eventProgress;
        row.rank = entry->rank;
        // The active entry becomes an index, taken before the row is pushed: when it is the third
        // entry, two rows are stored and the index is 2.
        if (entry == results.activeEntry)
            summary.activeEntry = static_cast<int32_t>(summary.entries.size());
        summary.entries.push_back(std::move(row));
    }
    summary.rankedEntries = results.numberOfRankedEntries;
    summary.maximumBucketSize = results.maxBucketSize;
    return summary;
}

void EventLeaderboardsBoard::RequestLatestBucketResults(ResultsAction onResults, ErrorAction onError) {
    GlobalResultsLeaderboardService* board = LeaderboardServices::Get().results;
    // Without a board the error callback runs before this method returns.
    if (board == nullptr) {
        BackendError error;
        error.errorType = BackendError::BackendErrorTypeKey::UNKNOWN;
        error.errorDescription = "no final results board";
        onError(error);
        return;
    }
    board->RequestLeaderboardEntries(
        [alive = _lifetime.Watch(), onResults](const std::shared_ptr<LatestGlobalLeaderboardPlayerProvider>&,
                                               const LeaderboardResults& results) {
            // Once this object is gone the answer is dropped and neither callback runs.
            if (!alive)
                return;
            // Stored before onResults, so the callback can already read the full results there.
            LeaderboardServices::Get().latestResults = results;
            onResults(Summarise(results));
        },
        [alive = _lifetime.Watch(), onError](const LeaderboardServiceError& error) {
            if (!alive)
                return;
            Debug::LogWarning("#Leaderboards# the final results are not in: " + error.ToString());
            BackendError failure;
            if (error.backendError()) {
                failure = *error.backendError();
            } else {
                failure.errorType = BackendError::BackendErrorTypeKey::UNKNOWN;
                failure.errorDescription = error.message();
            }
            onError(failure);
        },
        LeaderboardDateTargets::EventEndTime);
}

void EventLeaderboardsBoard::ClearCache() {
    LeaderboardServices& services = LeaderboardServices::Get();
    services.latestResults = LeaderboardResults();
    if (services.results != nullptr) {
        services.results->ClearCachedData();
        services.results->registry().Clear();
    }
}

}  // namespace Leaderboards
