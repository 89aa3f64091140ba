/*
 * Runs coroutines step by step for their owning components. Start takes a routine through its
 * first step; after that, Step looks at each pending wait once per pass and calls Advance when it
 * is over. Advance resumes the innermost nested routine until one yields a real wait, which
 * ArmWait stamps with its frame and due time. A routine that finishes, throws or is stopped goes
 * through End, which releases its event subscription and its coroutine frames. The shared
 * RoutineState ties these together and outlives its place in the list while a handle holds it.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

bool RoutineHandle::IsDone() const {
    return !state_ || state_->done;
}

bool EventWait::fired() const {
    return state_ && state_->outcome.load(std::memory_order_acquire) == Detail::EventWaitState::Fired;
}

bool EventWait::timedOut() const {
    return state_ && state_->outcome.load(std::memory_order_acquire) == Detail::EventWaitState::TimedOut;
}

bool Routine::MoveNext() {
    if (!handle_ || handle_.done())
        return false;
    handle_.resume();
    // The error is taken out of the promise, so it is thrown once; a further call finds the
    // coroutine done and returns false.
    if (auto error = std::exchange(handle_.promise().error, nullptr))
        std::rethrow_exception(error);
    return !handle_.done();
}

const Wait& Routine::Current() const {
    static const Wait none;
    return handle_ ? handle_.promise().current : none;
}

namespace Detail {

// Frame times add up in binary fractions: thirty frames of 1/60 s may fall a hair
// short of 0.5 s. A nanosecond of slack keeps such waits from slipping a frame.
constexpr double kTimeEpsilon = 1e-9;

static void LogStepFailure(const Ref<Component>& owner, const char* what) {
    Log(LogType::Exception, what, owner);
}

RoutineScheduler::Now RoutineScheduler::ReadNow() {
    const TimeState& t = Runtime::Require().time();
    return {t.frameCount, t.time, t.realtimeSinceStartup};
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->id = ++lastId_;
    if (!owner || owner->IsDestroyRequested()) {
        Log(LogType::Error, "Routine couldn't be started because its component is destroyed.");
        state->done = true;
        return RoutineHandle(state);
    }
    if (!owner->node()->activeInHierarchy()) {
        Log(LogType::Error,
            "Routine couldn't be started because the node '" + owner->name() + "' is inactive.", owner);
        state->done = true;
        return RoutineHandle(state);
    }
    state->routine = std::move(routine);
    state->owner = owner;
    owner->routineCount_++;
    // Listed and counted before the first step, so that a StopAll made inside that step finds it.
    // The local pointer keeps the state alive if the list grows meanwhile.
    routines_.push_back(state);
    Advance(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::End(RoutineState& state) {
    if (state.done)
        return;
    // A running coroutine cannot be destroyed, so only a request is left; Advance sees it after
    // MoveNext and calls End again.
    if (state.stepping) {
        // Ending a routine from inside its own step: it stops at its next yield.
        state.stopRequested = true;
        return;
    }
    // Set first, so that a destructor of the routine's locals that stops it again returns at once.
    // The wait lies inside a coroutine frame, so it is released and cleared before the frames go.
    state.done = true;
    DropEventWait(state);
    state.wait = nullptr;
    if (Component* owner = state.owner.Get())
        owner->routineCount_--;
    // Destroying the frames runs the destructors of the routine's locals.
    state.nested.clear();
    Routine finished = std::move(state.routine);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.state())
        End(*handle.state());
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->routineCount_ == 0)
        return;
    // Walked by index, because ending a routine can start others and reallocate the list.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (!s->done && s->owner.Get() == owner)
            End(*s);
    }
}

void RoutineScheduler::StopEverything() {
    // Ending a routine can start others (its locals' destructors run); repeat until none is left.
    while (!routines_.empty()) {
        auto all = std::move(routines_);
        routines_.clear();
        for (auto& s : all) {
            s->stepping = false;
            End(*s);
        }
    }
}

void RoutineScheduler::ArmWait(RoutineState& state, const Now& now) {
    state.yieldFrame = now.frame;
    // With time at 10, a two-second wait is due at 12. Untimed waits leave resumeAt stale, and
    // WaitIsOver does not read it for them.
    if (const auto* s = std::get_if<WaitForSeconds>(state.wait))
        state.resumeAt = now.time + s->seconds;
    else if (const auto* r = std::get_if<WaitForSecondsRealtime>(state.wait))
        state.resumeAt = now.realtime + r->seconds;
    else if (const auto* e = std::get_if<EventWait>(state.wait); e && e->state_)
        state.resumeAt = (e->state_->realtime ? now.realtime : now.time) + e->state_->timeout;
}

void RoutineScheduler::DropEventWait(RoutineState& state) {
    if (!state.wait)
        return;
    if (const auto* e = std::get_if<EventWait>(state.wait); e && e->state_)
        e->state_->subscription.Reset();
}

bool RoutineScheduler::EventWaitIsOver(RoutineState& state, const Now& now) {
    EventWaitState* wait = std::get<EventWait>(*state.wait).state_.get();
    if (!wait)
        return true;
    using Outcome = EventWaitState::Outcome;
    uint8_t outcome = wait->outcome.load(std::memory_order_acquire);
    if (outcome == Outcome::Waiting && wait->hasTimeout &&
        (wait->realtime ? now.realtime : now.time) >= state.resumeAt - kTimeEpsilon)
        if (wait->outcome.compare_exchange_strong(outcome, Outcome::TimedOut, std::memory_order_acq_rel))
            outcome = Outcome::TimedOut;
    switch (outcome) {
        case Outcome::Fired:
        case Outcome::TimedOut:
            wait->subscription.Reset();
            return true;
        case Outcome::Failed:
            wait->subscription.Reset();
            std::rethrow_exception(wait->error);
        default:
            return false;  // still waiting, or a predicate's throw being written down
    }
}

bool RoutineScheduler::WaitIsOver(RoutineState& state, const Now& now) {
    // A wait yielded in frame 7 is first looked at in frame 8, even one of zero seconds or with a
    // condition already true.
    if (now.frame <= state.yieldFrame)
        return false;
    const Wait& wait = *state.wait;
    if (std::holds_alternative<WaitForNextFrame>(wait))
        return true;
    if (std::holds_alternative<WaitForSeconds>(wait))
        return now.time >= state.resumeAt - kTimeEpsilon;
    if (std::holds_alternative<WaitForSecondsRealtime>(wait))
        return now.realtime >= state.resumeAt - kTimeEpsilon;
    if (const auto* condition = std::get_if<WaitForCondition>(&wait))
        return !condition->condition || condition->condition();
    // A routine earlier in the list that ends in this pass releases its waiter in the same pass;
    // one later in the list releases it in the next.
    if (const auto* handle = std::get_if<RoutineHandle>(&wait))
        return handle->IsDone();
    if (const auto* op = std::get_if<std::shared_ptr<const AsyncOperation>>(&wait))
        return !*op || (*op)->isDone();
    if (std::holds_alternative<EventWait>(wait))
        return EventWaitIsOver(state, now);
    return true;
}

void RoutineScheduler::Advance(RoutineState& state) {
    const Now now = ReadNow();
    // The wait is over; the step about to run may end the routine that holds it.
    DropEventWait(state);
    state.wait = nullptr;
    state.stepping = true;
    for (;;) {
        Routine* routine = state.nested.empty() ? &state.routine : state.nested.back().get();
        bool more = false;
        try {
            more = routine->MoveNext();
        } catch (const std::exception& e) {
            // A nested routine's exception is not thrown into its parent: the loop ends and the
            // whole stack is torn down.
            LogStepFailure(state.owner, (DemangledName(typeid(e)) + ": " + e.what()).c_str());
            break;
        } catch (...) {
            LogStepFailure(state.owner, "unknown exception in a routine");
            break;
        }
        if (state.stopRequested)
            break;
        if (!more) {
            if (state.nested.empty())
                break;
            state.nested.pop_back();  // the parent resumes at once
            continue;
        }
        const Wait& wait = routine->Current();
        if (const auto* inner = std::get_if<std::shared_ptr<Routine>>(&wait)) {
            // If A yields B and B yields C, nested holds B and C, and C runs first. The pointer is
            // copied, so the parent's promise holds the nested routine too.
            state.nested.push_back(*inner);  // a nested routine takes its first step now
            continue;
        }
        // Points into the promise of the suspended coroutine, so it is valid only until that
        // coroutine resumes or is destroyed.
        state.wait = &wait;
        ArmWait(state, now);
        state.stepping = false;
        return;
    }
    // Must be cleared before End, which would otherwise just record another stop request.
    state.stepping = false;
    End(state);
}

void RoutineScheduler::Step() {
    const Now now = ReadNow();
    const size_t count = routines_.size();  // routines started during the pass wait for the next one
    // A step may append to the list, so entries are reached by index; the states stay put on the
    // heap. Ended ones are erased only after the loop, which keeps the indices steady.
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->done)
            continue;
        bool over = false;
        try {
            over = WaitIsOver(*s, now);
        } catch (const std::exception& e) {
            LogStepFailure(s->owner, (DemangledName(typeid(e)) + ": " + e.what()).c_str());
            End(*s);
            continue;
        }
        if (over)
            Advance(*s);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
                    routines_.end());
}

}  // namespace Detail
}  // namespace Engine
