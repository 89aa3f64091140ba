/*
 * Repeats a check on a detached coroutine, which shares two things with the object that started
 * it: a cancellation token and a heap flag telling whether that run is still live.
 */
#include "seasonpass/goals/watchers/WatchRoutine.h"

#include <utility>

#include "engine/Async.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

namespace {

Engine::Async<> RunWatchRoutine(WatchRoutine::Wait wait, bool checkFirst, std::function<bool()> check,
                                Engine::CancellationToken token, std::shared_ptr<bool> running) {
    // Clears the flag on every way out of the coroutine, an exception included. It holds its own
    // shared pointer, so the write is valid even after the WatchRoutine is gone.
    struct Finish {
        std::shared_ptr<bool> running;
        ~Finish() { *running = false; }
    } finish{running};
    if (checkFirst && !check())
        co_return;
    for (;;) {
        if (wait.frames > 0) {
            for (int i = 0; i < wait.frames; ++i)
                co_await Engine::NextFrame(token);
        } else {
            co_await Engine::Delay(wait.seconds, token);
        }
        if (token.IsCancellationRequested() || !check())
            co_return;
    }
}

}  // namespace

void WatchRoutine::Start(Wait wait, bool checkFirst, std::function<bool()> check) {
    Stop();
    _source = std::make_unique<Engine::CancellationTokenSource>();
    // Each run gets a new flag, so an old coroutine that ends late cannot mark the new run as
    // finished.
    _running = std::make_shared<bool>(true);
    RunWatchRoutine(wait, checkFirst, std::move(check), _source->Token(), _running).Forget();
}

void WatchRoutine::Stop() {
    if (_source) {
        _source->Cancel();
        _source.reset();
    }
    if (_running)
        *_running = false;
    _running.reset();
}

bool WatchRoutine::isRunning() const {
    return _running && *_running;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
