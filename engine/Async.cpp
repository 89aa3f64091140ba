/*
 * Suspends coroutines and resumes them from the frame loop. A wait fills in an AsyncWaiter and
 * hands it to the current runtime's scheduler; Step resumes it when it is due, and await_resume
 * turns a failure or cancellation recorded meanwhile into an exception inside the task. A
 * coroutine that reaches its end goes through Finish, which runs the WhenAny callbacks and returns
 * the coroutine that awaited it. Tasks coming from worker threads take another way, the
 * mutex-guarded posted queue, which RunPosted drains.
 */
#include "engine/Async.h"

#include <algorithm>
#include <vector>

#include "engine/Application.h"
#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

namespace Detail {

AsyncStateBase::~AsyncStateBase() {
    if (!error || observed || canceled)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log(LogType::Exception,
            DemangledName(typeid(e)) + ": " + e.what() + " (in an awaitable task nobody awaited)");
    } catch (...) {
        Log(LogType::Exception, "unknown exception (in an awaitable task nobody awaited)");
    }
}

void AsyncStateBase::SetException(std::exception_ptr e) {
    error = std::move(e);
    try {
        // Rethrowing is how the type behind an exception_ptr is found out. error keeps the
        // exception in both cases, so an awaiter gets a cancellation too; canceled only tells it
        // from a fault.
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        canceled = true;
    } catch (...) {
    }
}

std::coroutine_handle<> AsyncStateBase::Finish() {
    // Set before the callbacks run, so that one of them awaiting this task goes straight on
    // instead of suspending for a completion that has passed.
    done = true;
    auto callbacks = std::move(onDone);
    onDone.clear();
    const auto next = continuation;
    for (auto& callback : callbacks)
        callback();
    return next ? next : std::noop_coroutine();
}

bool AnyAwaiter::await_ready() {
    // If several are done already, the lowest index wins, whichever finished first: with 1 and 2
    // done and 0 running the answer is 1.
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i]->done) {
            shared->index = i;
            return true;
        }
    }
    return false;
}

void AnyAwaiter::await_suspend(std::coroutine_handle<> handle) {
    shared->handle = handle;
    for (size_t i = 0; i < states.size(); ++i) {
        states[i]->onDone.push_back([s = shared, i] {
            // The callbacks stay on the losing tasks after the first one has fired. By then the
            // waiting coroutine may be gone and its handle dangling, so fired, in the block the
            // callbacks co-own, is checked before the handle is used.
            if (s->fired)
                return;
            s->fired = true;
            s->index = i;
            s->handle.resume();
        });
    }
}

Async<size_t> WhenAnyStates(std::vector<std::shared_ptr<AsyncStateBase>> states) {
    // A named awaiter: GCC 12 mishandles temporaries with destructors inside co_await.
    AnyAwaiter awaiter{std::move(states)};
    const size_t index = co_await awaiter;
    co_return index;
}

}  // namespace Detail

Async<void> CompletedTask() {
    auto state = std::make_shared<Detail::AsyncState<void>>();
    state->done = true;
    return Async<void>(std::move(state));
}

Async<void> WhenAll(std::vector<Async<void>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            // The tasks are already running, so awaiting them in turn adds no time: delays of 3
            // and 1 seconds end after about 3, not 4. Catching here keeps the loop going, so the
            // tasks after a failed one are still awaited.
            co_await task;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// ---- the scheduler ---------------------------------------------------------

namespace {

struct Posted {
    std::coroutine_handle<> handle;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

// Tasks switching to the main thread wait here; process-wide, since a worker
// cannot safely reach the running runtime.
std::mutex postedMutex;
// Hold postedMutex around any use of the returned reference.
std::vector<Posted>& PostedQueue() {
    static std::vector<Posted> queue;
    return queue;
}

std::vector<Posted> TakePosted() {
    std::lock_guard lock(postedMutex);
    std::vector<Posted> taken;
    // Swapping the queue out lets the handles be resumed without the lock, so workers can post
    // meanwhile; what they add waits for the next call.
    taken.swap(PostedQueue());
    return taken;
}

}  // namespace

Detail::AsyncScheduler::~AsyncScheduler() {
    Shutdown();
}

bool Detail::AsyncScheduler::Add(std::shared_ptr<Detail::AsyncWaiter> waiter) {
    if (shuttingDown_)
        return false;
    waiters_.push_back(std::move(waiter));
    return true;
}

void Detail::AsyncScheduler::Step() {
    const TimeState& t = Runtime::Require().time();
    const size_t count = waiters_.size();  // waits begun during the pass start with the next one
    for (size_t i = 0; i < count; ++i) {
        // Tasks resumed below may add waits and make the vector reallocate, hence the index and
        // the raw pointer; the waiter itself stays owned by waiters_ until the erase after the
        // loop.
        Detail::AsyncWaiter* w = waiters_[i].get();
        if (w->resumed)
            continue;
        bool ready = w->cancelled.load();
        if (!ready && t.frameCount > w->yieldFrame) {
            switch (w->kind) {
                case Detail::AsyncWaiter::Kind::NextFrame:
                    ready = true;
                    break;
                case Detail::AsyncWaiter::Kind::Seconds:
                    // The margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999
                    // in double, which could otherwise hold a one-second delay back a frame.
                    ready = t.time >= w->resumeAt - 1e-9;
                    break;
                case Detail::AsyncWaiter::Kind::UnscaledSeconds:
                    ready = t.unscaledTime >= w->resumeAt - 1e-9;
                    break;
                case Detail::AsyncWaiter::Kind::Condition:
                    try {
                        ready = !w->condition || w->condition();
                    } catch (...) {
                        // Kept for await_resume, so the exception surfaces in the waiting task and
                        // not in the frame loop.
                        w->failure = std::current_exception();
                        ready = true;
                    }
                    break;
            }
        }
        if (!ready)
            continue;
        w->resumed = true;
        w->handle.resume();
    }
    waiters_.erase(std::remove_if(waiters_.begin(), waiters_.end(), [](const auto& w) { return w->resumed; }),
                   waiters_.end());
}

void Detail::AsyncScheduler::RunPosted() {
    for (auto& posted : TakePosted())
        posted.handle.resume();
}

void Detail::AsyncScheduler::Shutdown() {
    // Set first, so that Add refuses new waits from the tasks resumed below; further rounds then
    // pick up only handles posted in the meantime.
    shuttingDown_ = true;
    // A task that catches the cancellation and waits again is cancelled again at
    // once; a bounded number of rounds keeps a stubborn one from hanging the exit.
    for (int round = 0; round < 1000; ++round) {
        auto waiting = std::move(waiters_);
        waiters_.clear();
        auto posted = TakePosted();
        if (waiting.empty() && posted.empty())
            return;
        for (auto& w : waiting) {
            if (w->resumed)
                continue;
            w->cancelled = true;
            w->resumed = true;
            w->handle.resume();
        }
        for (auto& p : posted) {
            *p.cancelled = true;
            p.handle.resume();
        }
    }
    Log(LogType::Error, "Awaitable tasks kept waiting while the application quit.");
}

// ---- waits -----------------------------------------------------------------

FrameWait::FrameWait(Detail::AsyncWaiter::Kind kind, double seconds, std::function<bool()> condition,
                     CancellationToken token)
    : waiter_(std::make_shared<Detail::AsyncWaiter>()), seconds_(seconds), token_(std::move(token)) {
    waiter_->kind = kind;
    waiter_->condition = std::move(condition);
}

bool FrameWait::await_ready() {
    // False sends a cancelled wait on to await_suspend, which records the cancellation; returning
    // true would skip that and let await_resume end normally.
    if (token_.IsCancellationRequested())
        return false;
    if (waiter_->kind != Detail::AsyncWaiter::Kind::Condition || !waiter_->condition)
        return false;
    Runtime* runtime = Runtime::current();
    if (!runtime || runtime->async().shuttingDown())
        return false;
    return waiter_->condition();
}

bool FrameWait::await_suspend(std::coroutine_handle<> handle) {
    Runtime* runtime = Runtime::current();
    if (!runtime || token_.IsCancellationRequested()) {
        waiter_->cancelled = true;
        // False from await_suspend continues the coroutine at once, and await_resume then throws.
        return false;
    }
    const TimeState& t = runtime->time();
    waiter_->handle = handle;
    waiter_->yieldFrame = t.frameCount;
    if (waiter_->kind == Detail::AsyncWaiter::Kind::Seconds)
        waiter_->resumeAt = t.time + seconds_;
    if (waiter_->kind == Detail::AsyncWaiter::Kind::UnscaledSeconds)
        waiter_->resumeAt = t.unscaledTime + seconds_;
    if (!runtime->async().Add(waiter_)) {
        waiter_->cancelled = true;
        return false;
    }
    // A weak reference keeps the token from prolonging the waiter's life. The callback only sets a
    // flag; resuming the task is left to Step.
    std::weak_ptr<Detail::AsyncWaiter> weak = waiter_;
    registration_ = token_.Register([weak] {
        if (auto w = weak.lock())
            w->cancelled = true;
    });
    return true;
}

void FrameWait::await_resume() {
    registration_.Dispose();
    if (waiter_->failure)
        std::rethrow_exception(waiter_->failure);
    if (waiter_->cancelled)
        throw OperationCanceledException(token_);
}

FrameWait NextFrame(CancellationToken token) {
    return FrameWait(Detail::AsyncWaiter::Kind::NextFrame, 0, nullptr, std::move(token));
}

FrameWait Delay(double seconds, CancellationToken token, bool ignoreTimeScale) {
    return FrameWait(
        ignoreTimeScale ? Detail::AsyncWaiter::Kind::UnscaledSeconds : Detail::AsyncWaiter::Kind::Seconds,
        seconds, nullptr, std::move(token));
}

FrameWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return FrameWait(Detail::AsyncWaiter::Kind::Condition, 0, std::move(condition), std::move(token));
}

bool MainThreadSwitch::await_ready() const {
    return Application::onMainThread();
}

void MainThreadSwitch::await_suspend(std::coroutine_handle<> handle) {
    std::lock_guard lock(postedMutex);
    // Once the lock is released the main thread may resume the coroutine and destroy this awaiter,
    // so nothing may touch it after the push. The flag is shared so that Shutdown can still set
    // it.
    PostedQueue().push_back({handle, cancelled_});
}

void MainThreadSwitch::await_resume() const {
    if (*cancelled_)
        throw OperationCanceledException();
}

MainThreadSwitch SwitchToMainThread() {
    return {};
}

}  // namespace Engine
