#pragma once
// Engine::Routine: the engine's routines — C++20 coroutine generators that do a
// little work per step and then yield a wait value telling the scheduler when
// to resume them:
//
//   co_yield nullptr;                             // the next frame (also: WaitForNextFrame{})
//   co_yield Engine::WaitForSeconds{2};           // two seconds of scaled game time
//   co_yield Engine::WaitForSecondsRealtime{2};   // two seconds of real time
//   co_yield Engine::WaitForCondition{[&] { return ready; }};
//   co_yield otherHandle;                         // until another started routine ends
//   co_yield SubRoutine();                        // run a routine inside this one
//   co_yield operation;                           // until an AsyncOperation (a web request) is done
//
// A Routine is also a plain iterator: MoveNext() runs one step and tells whether
// there is a further one; Current() is the wait value it yielded. An exception
// thrown by a step comes out of MoveNext.
//
// Routines run on a component (Component::StartRoutine): the first step runs at
// once, before StartRoutine returns; the scheduler resumes the routine, after
// every Update of a frame, once its wait is over, and never in the frame of the
// yield. A routine ends when it has no further step, when it is stopped, when
// its component's node is destroyed, or when a step throws (the exception is
// logged with the component as context). Stopping a routine from inside its own
// step takes effect at its next yield.
//
// Threading: main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Object.h"

namespace Engine {

class Component;
class Routine;
namespace Detail {
struct RoutineState;
class RoutineScheduler;
}  // namespace Detail

struct WaitForNextFrame {};
struct WaitForSeconds {
    double seconds = 0;
};
struct WaitForSecondsRealtime {
    double seconds = 0;
};
struct WaitForCondition {
    std::function<bool()> condition;
};

// Something that completes on its own (a web request, a bundle load).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
};

// The handle of a started routine. Yield it to wait until that routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // True once the routine has ended for any reason (or the handle is empty).
    bool IsDone() const;
    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }

private:
    friend class Detail::RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<Detail::RoutineState> state) : state_(std::move(state)) {}
    const std::shared_ptr<Detail::RoutineState>& state() const { return state_; }
    std::shared_ptr<Detail::RoutineState> state_;
};

class Routine {
public:
    // A nested routine is held by pointer so that Wait can hold a Routine.
    using Wait = std::variant<WaitForNextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForCondition,
                              RoutineHandle, std::shared_ptr<Routine>, std::shared_ptr<const AsyncOperation>>;

    struct promise_type {
        Wait current;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            current = WaitForNextFrame{};
            return {};
        }
        template <class W>
        std::suspend_always yield_value(W&& wait) {
            if constexpr (std::is_same_v<std::decay_t<W>, Routine>) {
                current = std::make_shared<Routine>(std::forward<W>(wait));
            } else if constexpr (std::is_convertible_v<std::decay_t<W>,
                                                       std::shared_ptr<const AsyncOperation>> &&
                                 !std::is_same_v<std::decay_t<W>, std::shared_ptr<Routine>>) {
                current = std::shared_ptr<const AsyncOperation>(std::forward<W>(wait));
            } else {
                current = Wait(std::forward<W>(wait));
            }
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Runs one step. False when the routine has no further step. Rethrows what a
    // step threw (after which the routine counts as ended).
    bool MoveNext();
    const Wait& Current() const;
    bool IsDone() const { return !handle_ || handle_.done(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

using Wait = Routine::Wait;

namespace Detail {

// Bookkeeping of one started routine, shared with its handles.
struct RoutineState {
    uint64_t id = 0;
    Routine routine;
    // Nested routines, innermost last; each runs until it ends, then its parent resumes.
    std::vector<std::shared_ptr<Routine>> nested;
    Ref<Component> owner;
    // The wait yielded last; it lives in the yielding routine until it resumes.
    const Wait* wait = nullptr;
    int64_t yieldFrame = 0;
    double resumeAt = 0;  // for the timed waits
    bool done = false;
    bool stopRequested = false;
    bool stepping = false;
};

// Runs the routines of one runtime. Owned by the runtime; game code reaches it
// only through Component's StartRoutine / StopRoutine / StopAllRoutines.
class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    // Ends every routine (the runtime is going away).
    void StopEverything();
    // Resumes every routine whose wait is over; called once per frame.
    void Step();
    size_t count() const { return routines_.size(); }

private:
    // Runs the state's routine (innermost nested first) until it yields a wait
    // that is not over yet, or ends.
    void Advance(RoutineState& state);
    struct Now {
        int64_t frame;
        double time;
        double realtime;
    };
    static Now ReadNow();
    bool WaitIsOver(RoutineState& state, const Now& now);
    static void ArmWait(RoutineState& state, const Now& now);
    void End(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t lastId_ = 0;
    bool stepping_ = false;
};

}  // namespace Detail
}  // namespace Engine
