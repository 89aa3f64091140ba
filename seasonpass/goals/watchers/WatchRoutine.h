#pragma once
// WatchRoutine: a watcher's polling routine on the frame loop. It waits, runs
// its check, and goes on until the check says it is done or the routine is
// stopped. Stopping (or dropping the routine) cancels the wait, so a stopped
// routine never runs its check again, even when its watcher is gone.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Cancellation.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

class WatchRoutine {
public:
    // How long each wait lasts: whole frames, or seconds of game time.
    struct Wait {
        int frames = 0;
        double seconds = 0;
    };

    WatchRoutine() = default;
    WatchRoutine(const WatchRoutine&) = delete;
    WatchRoutine& operator=(const WatchRoutine&) = delete;
    ~WatchRoutine() { Stop(); }

    // Starts the routine (a running one is stopped first). With checkFirst the
    // first check runs at once, else after the first wait. The check returns
    // true to go on waiting.
    void Start(Wait wait, bool checkFirst, std::function<bool()> check);
    void Stop();
    bool isRunning() const;

private:
    std::unique_ptr<Engine::CancellationTokenSource> _source;
    std::shared_ptr<bool> _running;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
