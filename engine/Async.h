#pragma once
// Engine::Async<T>: awaitable tasks on the frame loop (C++20 coroutines).
//
//   Engine::Async<int> CountCoins(Engine::CancellationToken token) {
//       co_await Engine::NextFrame(token);
//       co_await Engine::Delay(2.0, token);                  // scaled game time
//       co_await Engine::WaitUntil([&] { return ready; }, token);
//       co_return 42;
//   }
//
// A task starts at once, runs synchronously up to its first wait, and is then
// resumed by the frame loop (after the frame's routines) once the wait is over.
// Waits never end in the frame they started in, except a WaitUntil whose
// condition already holds. A cancelled token ends the wait with
// OperationCanceledException, thrown at the co_await; a task whose body lets it
// escape counts as cancelled. An exception escaping a task is kept and rethrown
// to whoever awaits it or reads Result(); one nobody observed is logged when the
// task is dropped — so `std::move(task).Forget()` is fire-and-forget that logs
// failures (cancellations are not logged).
//
// When the application quits, every task still waiting is resumed with
// OperationCanceledException, and any wait begun afterwards ends the same way at
// once, so no coroutine frame outlives the runtime.
//
// Threading: tasks run on the main thread. `co_await SwitchToMainThread()` is the
// one awaitable a worker thread may use: it resumes the task on the main thread at
// the start of the next frame (at once when already on the main thread).

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Cancellation.h"

namespace Engine {

namespace Detail {

struct AsyncStateBase {
    bool done = false;
    bool canceled = false;
    bool observed = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    std::vector<std::function<void()>> onDone;

    AsyncStateBase() = default;
    AsyncStateBase(const AsyncStateBase&) = delete;
    ~AsyncStateBase();
    void SetException(std::exception_ptr e);
    void RethrowIfFailed() {
        observed = true;
        if (error)
            std::rethrow_exception(error);
    }
    // Marks done and runs the completion callbacks; returns what to resume next.
    std::coroutine_handle<> Finish();
};

template <class T>
struct AsyncState : AsyncStateBase {
    std::optional<T> value;
};
template <>
struct AsyncState<void> : AsyncStateBase {};

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
        // The frame goes first; only the shared state lives on.
        std::shared_ptr<AsyncStateBase> state = std::move(handle.promise().state);
        handle.destroy();
        return state->Finish();
    }
    void await_resume() noexcept {}
};

template <class T>
struct AsyncPromiseBase {
    std::shared_ptr<AsyncState<T>> state = std::make_shared<AsyncState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->SetException(std::current_exception()); }
};

template <class T>
struct AsyncPromise : AsyncPromiseBase<T> {
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};
template <>
struct AsyncPromise<void> : AsyncPromiseBase<void> {
    void return_void() {}
};

}  // namespace Detail

template <class T = void>
class [[nodiscard]] Async {
public:
    struct promise_type : Detail::AsyncPromise<T> {
        Async get_return_object() { return Async(this->state); }
    };

    Async() = default;
    explicit Async(std::shared_ptr<Detail::AsyncState<T>> state) : state_(std::move(state)) {}

    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return IsCompleted() && state_->error && !state_->canceled; }
    bool IsCanceled() const { return IsCompleted() && state_->canceled; }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->error; }

    // The result of a completed task; rethrows its failure. Throws std::logic_error
    // while the task still runs.
    decltype(auto) Result() {
        if (!IsCompleted())
            throw std::logic_error("Async::Result: the task has not completed");
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return (*state_->value);
    }

    // Lets the task run on alone; a failure is logged when it happens.
    void Forget() && { state_.reset(); }

    struct Awaiter {
        std::shared_ptr<Detail::AsyncState<T>> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) {
            if (state->continuation)
                throw std::logic_error("Async: a task can be awaited only once");
            state->continuation = handle;
        }
        T await_resume() {
            state->RethrowIfFailed();
            if constexpr (!std::is_void_v<T>)
                return std::move(*state->value);
        }
    };
    Awaiter operator co_await() const {
        if (!state_)
            throw std::logic_error("Async: awaiting an empty task");
        return Awaiter{state_};
    }

    const std::shared_ptr<Detail::AsyncState<T>>& state() const { return state_; }

private:
    std::shared_ptr<Detail::AsyncState<T>> state_;
};

// Already-finished tasks.
template <class T>
Async<T> FromResult(T value) {
    auto state = std::make_shared<Detail::AsyncState<T>>();
    state->value.emplace(std::move(value));
    state->done = true;
    return Async<T>(std::move(state));
}
Async<void> CompletedTask();
template <class T = void>
Async<T> FromCanceled(CancellationToken token = {}) {
    auto state = std::make_shared<Detail::AsyncState<T>>();
    state->SetException(std::make_exception_ptr(OperationCanceledException(std::move(token))));
    state->observed = true;
    state->done = true;
    return Async<T>(std::move(state));
}

// ---- waits ---------------------------------------------------------------

namespace Detail {

// One task waiting in the frame loop.
struct AsyncWaiter {
    enum class Kind { NextFrame, Seconds, UnscaledSeconds, Condition };
    Kind kind = Kind::NextFrame;
    std::coroutine_handle<> handle;
    int64_t yieldFrame = 0;
    double resumeAt = 0;
    std::function<bool()> condition;
    std::atomic<bool> cancelled{false};
    std::exception_ptr failure;  // a condition that threw
    bool resumed = false;
};

// Resumes the waiting tasks of one runtime. Owned by the runtime.
class AsyncScheduler {
public:
    ~AsyncScheduler();
    // False when the runtime is shutting down: the wait must end cancelled at once.
    bool Add(std::shared_ptr<AsyncWaiter> waiter);
    void Step();
    // Resumes the tasks that switched to the main thread; start of each frame.
    void RunPosted();
    // Resumes every waiting task cancelled; later waits end cancelled at once.
    void Shutdown();
    bool shuttingDown() const { return shuttingDown_; }
    size_t waiting() const { return waiters_.size(); }

private:
    std::vector<std::shared_ptr<AsyncWaiter>> waiters_;
    bool shuttingDown_ = false;
};

}  // namespace Detail

class FrameWait {
public:
    FrameWait(Detail::AsyncWaiter::Kind kind, double seconds, std::function<bool()> condition,
              CancellationToken token);
    bool await_ready();
    bool await_suspend(std::coroutine_handle<> handle);
    void await_resume();

private:
    std::shared_ptr<Detail::AsyncWaiter> waiter_;
    double seconds_;
    CancellationToken token_;
    CancellationRegistration registration_;
};

// Resumes in the next frame.
FrameWait NextFrame(CancellationToken token = {});
// Resumes once `seconds` of game time (or, with ignoreTimeScale, unscaled time) have passed.
FrameWait Delay(double seconds, CancellationToken token = {}, bool ignoreTimeScale = false);
// Resumes once the condition holds; checked now, then once per frame.
FrameWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

class MainThreadSwitch {
public:
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};
// Continues the task on the main thread.
MainThreadSwitch SwitchToMainThread();

// ---- combinators -----------------------------------------------------------

// Completes when every task has; rethrows the first failure (in list order) after all are done.
template <class T>
Async<std::vector<T>> WhenAll(std::vector<Async<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            results.push_back(co_await task);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
    co_return results;
}
Async<void> WhenAll(std::vector<Async<void>> tasks);

namespace Detail {
struct AnyAwaiter {
    std::vector<std::shared_ptr<AsyncStateBase>> states;
    struct Shared {
        bool fired = false;
        size_t index = 0;
        std::coroutine_handle<> handle;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle);
    size_t await_resume() const { return shared->index; }
};
Async<size_t> WhenAnyStates(std::vector<std::shared_ptr<AsyncStateBase>> states);
}  // namespace Detail

// Completes with the index of the first task to complete (in any way). Throws
// std::invalid_argument for an empty list.
template <class T>
Async<size_t> WhenAny(const std::vector<Async<T>>& tasks) {
    if (tasks.empty())
        throw std::invalid_argument("WhenAny: no tasks");
    std::vector<std::shared_ptr<Detail::AsyncStateBase>> states;
    for (const auto& t : tasks) {
        if (!t.state())
            throw std::invalid_argument("WhenAny: an empty task");
        states.push_back(t.state());
    }
    return Detail::WhenAnyStates(std::move(states));
}

}  // namespace Engine
