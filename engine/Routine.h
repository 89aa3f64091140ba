#pragma once
// Engine::Routine: the engine's routines — C++20 coroutine generators that do a
// little work per step and then yield a wait value telling the scheduler when
// to resume them:
//
//   co_yield nullptr;                             // the next frame (also: WaitForNextFrame{})
//   co_yield Engine::WaitForSeconds{2};           // two seconds of scaled game time
//   co_yield Engine::WaitForSecondsRealtime{2};   // two seconds of real time
//   co_yield Engine::WaitForCondition{[&] { return ready; }};
//   co_yield Engine::WaitForEvent(loaded);        // until the event is raised
//   co_yield Engine::WaitForEvent(loaded, [](const std::string& scene) { return scene == "Main"; });
//   co_yield Engine::WaitForEvent(loaded, Engine::WaitForSeconds{5});  // or five seconds pass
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
// WaitForEvent subscribes to an Event (or a ConcurrentEvent) when it is made,
// so make it in the yield, or just before starting what raises the event: a
// raise between the two counts. The routine resumes in the first routine phase
// after the raise (never in the frame of the yield, like every wait) with the
// subscription gone. With a predicate, only a raise whose arguments it accepts
// counts (it runs inside the raise, on the raising thread; one that throws ends
// the routine, logged, and the raise goes on). With a time-out (scaled or real
// seconds from the yield) the routine resumes when the time is up; a copy of
// the wait kept in the routine tells which it was (fired / timedOut). The
// subscription also goes when the routine ends or its component's node is
// destroyed; an event destroyed first leaves the wait to its time-out (or the
// routine's end), with nothing dangling.
//
// Threading: main thread only. A ConcurrentEvent waited on may be raised from
// any thread.

#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {

class Component;
class Routine;
namespace Detail {
struct RoutineState;
class RoutineScheduler;
struct EventWaitState;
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

// The time-out of an event wait: scaled or real seconds from the yield.
struct EventTimeout {
    EventTimeout(WaitForSeconds wait) : seconds(wait.seconds) {}
    EventTimeout(WaitForSecondsRealtime wait) : seconds(wait.seconds), realtime(true) {}
    double seconds = 0;
    bool realtime = false;
};

// What WaitForEvent gives: yield it. Copies share one outcome, so a copy kept
// in the routine tells afterwards how the wait ended.
class EventWait {
public:
    // The event came (and the predicate accepted it).
    bool fired() const;
    // The time-out came first.
    bool timedOut() const;

    explicit EventWait(std::shared_ptr<Detail::EventWaitState> state) : state_(std::move(state)) {}

private:
    friend class Detail::RoutineScheduler;
    std::shared_ptr<Detail::EventWaitState> state_;
};

namespace Detail {

// The outcome of one event wait, shared by its copies and (weakly) by its
// handler, which may run on another thread for a ConcurrentEvent. Whoever
// moves `outcome` away from Waiting first decides it.
struct EventWaitState {
    enum Outcome : uint8_t { Waiting, Deciding, Fired, Failed, TimedOut };
    std::atomic<uint8_t> outcome{Waiting};
    std::exception_ptr error;   // what the predicate threw; written by the one Deciding
    Subscription subscription;  // main thread only
    bool hasTimeout = false;
    bool realtime = false;
    double timeout = 0;
    // The handler's part: the predicate accepted a raise, or threw.
    void Fire() {
        uint8_t waiting = Waiting;
        outcome.compare_exchange_strong(waiting, Fired, std::memory_order_acq_rel);
    }
    void Fail(std::exception_ptr thrown) {
        uint8_t waiting = Waiting;
        if (!outcome.compare_exchange_strong(waiting, Deciding, std::memory_order_acq_rel))
            return;
        error = std::move(thrown);
        outcome.store(Failed, std::memory_order_release);
    }
};

template <class E>
concept WaitableEvent = requires(E& event, typename E::Handler handler) {
    { event.Subscribe(std::move(handler)) } -> std::same_as<Subscription>;
};

template <class E, class Accept>
EventWait MakeEventWait(E& event, Accept accept, const EventTimeout* timeout) {
    auto state = std::make_shared<Detail::EventWaitState>();
    if (timeout) {
        state->hasTimeout = true;
        state->realtime = timeout->realtime;
        state->timeout = timeout->seconds;
    }
    std::weak_ptr<Detail::EventWaitState> weak = state;
    state->subscription =
        event.Subscribe(typename E::Handler([weak, accept = std::move(accept)](const auto&... args) mutable {
            const auto wait = weak.lock();
            if (!wait || wait->outcome.load(std::memory_order_acquire) != Detail::EventWaitState::Waiting)
                return;
            try {
                if (accept(args...))
                    wait->Fire();
            } catch (...) {
                wait->Fail(std::current_exception());
            }
        }));
    return EventWait(std::move(state));
}

}  // namespace Detail

// Waits until `event` is raised (see the top).
template <Detail::WaitableEvent E>
EventWait WaitForEvent(E& event) {
    return Detail::MakeEventWait(
        event, [](const auto&...) { return true; }, nullptr);
}
// ... or until `timeout` has passed.
template <Detail::WaitableEvent E>
EventWait WaitForEvent(E& event, EventTimeout timeout) {
    return Detail::MakeEventWait(
        event, [](const auto&...) { return true; }, &timeout);
}
// Waits until `event` is raised with arguments that `accept` returns true for.
template <Detail::WaitableEvent E, class Accept>
requires(!std::is_convertible_v<Accept, EventTimeout>) EventWait WaitForEvent(E& event, Accept accept) {
    return Detail::MakeEventWait(event, std::move(accept), nullptr);
}
// ... or until `timeout` has passed.
template <Detail::WaitableEvent E, class Accept>
EventWait WaitForEvent(E& event, Accept accept, EventTimeout timeout) {
    return Detail::MakeEventWait(event, std::move(accept), &timeout);
}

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
                              RoutineHandle, std::shared_ptr<Routine>, std::shared_ptr<const AsyncOperation>,
                              EventWait>;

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
            } else if constexpr (std::is_same_v<std::decay_t<W>, Wait>) {
                // Assigned as it is: a temporary copy of the variant would only
                // be moved from and destroyed again.
                current = std::forward<W>(wait);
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
    double resumeAt = 0;  // for the timed waits and an event wait's time-out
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
    static bool EventWaitIsOver(RoutineState& state, const Now& now);
    static void ArmWait(RoutineState& state, const Now& now);
    // Lets go of the event a routine that ends was waiting on.
    static void DropEventWait(RoutineState& state);
    void End(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t lastId_ = 0;
    bool stepping_ = false;
};

}  // namespace Detail
}  // namespace Engine
