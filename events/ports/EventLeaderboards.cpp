#include "events/ports/EventLeaderboards.h"

namespace {

// Never has results: every request fails at once.
class Standing final : public EventLeaderboards {
public:
    void RequestLatestBucketResults(ResultsAction, ErrorAction onError) override {
        if (onError)
            onError(BackendError());
    }
};

Standing standingLeaderboards;
EventLeaderboards* installedLeaderboards = nullptr;

}  // namespace

EventLeaderboards& EventLeaderboards::instance() {
    return installedLeaderboards != nullptr ? *installedLeaderboards : standingLeaderboards;
}

void EventLeaderboards::SetInstance(EventLeaderboards* leaderboards) {
    installedLeaderboards = leaderboards;
}
