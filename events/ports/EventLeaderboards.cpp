#include "events/ports/EventLeaderboards.h"

namespace {

// Never has results: every request fails at once.
class StandingLeaderboards final : public EventLeaderboards {
public:
    void RequestLatestBucketResults(ResultsAction, ErrorAction onError) override {
        if (onError)
            onError(BackendError());
    }
};

StandingLeaderboards standingLeaderboards;

}  // namespace

EventLeaderboards& EventLeaderboards::Standing() {
    return standingLeaderboards;
}
