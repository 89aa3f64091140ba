/*
 * Collects objects to reset and, on a run, orders them by their dependencies and resets them one
 * by one. The queue holds plain pointers, each at most once, and a run empties it, so an object
 * must register again to take part in the next run.
 */
#include "app/ResetQueue.h"

#include <exception>
#include <optional>
#include <typeinfo>

#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

void IResettableExtensions::RegisterForReset(IResettable* resettable,
                                             std::vector<ResetAfterProvider> resetAfter) {
    ResetQueue::QueueResettable(resettable, std::move(resetAfter));
}

bool ResetQueue::QueuedReset::ShouldResetAfter(const IResettable* other) const {
    // Providers are asked while sorting, not when registering, so they can name objects created
    // later. One that returns null matches nothing, as null targets are refused at queueing.
    for (const auto& provider : resetAfter)
        if (provider && provider() == other)
            return true;
    return false;
}

std::vector<ResetQueue::QueuedReset>& ResetQueue::Steps() {
    return Engine::Wired<std::vector<QueuedReset>, struct StepsTable>("app");
}

void ResetQueue::QueueResettable(IResettable* resettable,
                                 std::vector<IResettableExtensions::ResetAfterProvider> resetAfter) {
    if (resettable == nullptr) {
        Engine::Log(Engine::LogType::Warning, "Cannot queue null resettable.");
        return;
    }
    std::vector<QueuedReset>& steps = Steps();
    // A second registration is ignored along with its resetAfter list; the first one stands.
    for (const QueuedReset& step : steps)
        if (step.resetTarget == resettable)
            return;
    steps.push_back(
        QueuedReset{std::move(resetAfter), resettable, Engine::DemangledName(typeid(*resettable))});
}

void ResetQueue::Sort() {
    std::vector<QueuedReset>& steps = Steps();
    std::vector<QueuedReset> sorted;
    sorted.reserve(steps.size());
    // For A after B, then B, then C after A: A goes in alone, B is put before A at 0, and C
    // follows A at 2, giving B, A, C. When both bounds exist, the first step that must follow
    // decides the place.
    for (QueuedReset& step : steps) {
        std::optional<size_t> first;
        std::optional<size_t> last;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (!first && sorted[i].ShouldResetAfter(step.resetTarget))
                first = i;
            if (step.ShouldResetAfter(sorted[i].resetTarget))
                last = i;
        }
        if (first)
            sorted.insert(sorted.begin() + std::ptrdiff_t(*first), std::move(step));
        else if (!last)
            sorted.push_back(std::move(step));
        else
            sorted.insert(sorted.begin() + std::ptrdiff_t(*last + 1), std::move(step));
    }
    steps = std::move(sorted);
}

void ResetQueue::RunResetSteps() {
    Sort();
    std::vector<QueuedReset>& steps = Steps();
    while (!steps.empty()) {
        // Moved out and erased before the call because Reset may queue or dequeue objects, which
        // shifts the vector. It also means that an object can queue itself again from its own
        // Reset; doing so every time would keep the loop from ending.
        QueuedReset step = std::move(steps.front());
        steps.erase(steps.begin());
        Engine::Log(Engine::LogType::Log, "Resetting " + step.resetDebugName);
        try {
            step.resetTarget->Reset();
        } catch (const std::exception& exception) {
            Engine::Log(Engine::LogType::Exception, exception.what());
            Engine::Log(Engine::LogType::Error, step.resetDebugName + " couldn't be reset.");
        } catch (...) {
            Engine::Log(Engine::LogType::Exception, "unknown exception");
            Engine::Log(Engine::LogType::Error, step.resetDebugName + " couldn't be reset.");
        }
    }
}

void ResetQueue::Dequeue(const IResettable* resettable) {
    std::erase_if(Steps(), [resettable](const QueuedReset& step) { return step.resetTarget == resettable; });
}

int ResetQueue::ResetStepsCount() {
    return int(Steps().size());
}
