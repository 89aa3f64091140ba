/*
 * Carries actions from other threads to the main thread through one locked queue. Runtime start
 * opens the queue, the first scene load starts a routine that drains it, and quit closes it and
 * abandons what is left. A blocking call queues an ActionExecution as its own waiter, and that
 * record's Run or Abandon sets the event the caller sleeps on. Append tests the open flag under
 * the lock that quit also takes, so no action can slip in behind the close.
 */
#include "core/tasks/ThreadUtility.h"

#include <stdexcept>

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/Cancellation.h"
#include "engine/Wiring.h"

std::atomic<std::thread::id> ThreadUtility::_mainThread{};
Engine::RoutineHandle ThreadUtility::_mainThreadRoutine;
Engine::Ref<Engine::Node> ThreadUtility::_mainThreadRoutineRunner;

namespace {
// The engine starts the dispatcher once its first scene has loaded.
const bool registered = [] {
    Engine::Application::AddAfterFirstSceneLoadHook(&ThreadUtility::AfterLoad);
    Engine::Application::AddRuntimeStartHook(&ThreadUtility::OnRuntimeStart);
    Engine::Application::AddRuntimeQuitHook(&ThreadUtility::OnRuntimeQuit);
    return true;
}();
}  // namespace

std::thread::id ThreadUtility::mainThread() {
    const std::thread::id recorded = _mainThread.load();
    // A default id means nothing is recorded yet, so the engine's own record answers.
    return recorded != std::thread::id() ? recorded : Engine::Application::mainThread();
}

void ThreadUtility::SetMainThread(std::thread::id id) {
    _mainThread.store(id);
}

bool ThreadUtility::onMainThread() {
    const std::thread::id main = mainThread();
    return main != std::thread::id() && main == std::this_thread::get_id();
}

ThreadUtility::Queue& ThreadUtility::queue() {
    return Engine::Wired<Queue>("core");
}

bool ThreadUtility::Append(Action action, std::shared_ptr<ActionExecution> waiter) {
    Queue& q = queue();
    std::lock_guard lock(q.lock);
    if (!q.open)
        return false;
    q.entries.push_back({std::move(action), std::move(waiter)});
    return true;
}

std::shared_ptr<ThreadUtility::ActionExecution> ThreadUtility::ActionExecution::Run(Action action) {
    auto execution = std::make_shared<ActionExecution>(std::move(action));
    // A refused action will not be drained, so it is abandoned here; otherwise the caller would
    // wait for ever.
    if (!Append([execution] { execution->Run(); }, execution))
        execution->Abandon(std::make_exception_ptr(Engine::OperationCanceledException()));
    return execution;
}

void ThreadUtility::ActionExecution::Abandon(std::exception_ptr failure) {
    // Stored before the event is set, because the waiter reads the failure as soon as its wait
    // ends.
    _failure = std::move(failure);
    _completeHandle.Set();
}

size_t ThreadUtility::queuedCount() {
    Queue& q = queue();
    std::lock_guard lock(q.lock);
    return q.entries.size();
}

void ThreadUtility::OnRuntimeStart() {
    Queue& q = queue();
    std::lock_guard lock(q.lock);
    q.open = true;
}

void ThreadUtility::OnRuntimeQuit() {
    std::vector<Queued> dropped;
    {
        Queue& q = queue();
        std::lock_guard lock(q.lock);
        q.open = false;
        // Swapped out so that waking waiters and destroying captures happen after unlocking; a
        // capture whose destructor queues an action would otherwise deadlock on this lock.
        dropped.swap(q.entries);
    }
    const auto failure = std::make_exception_ptr(Engine::OperationCanceledException());
    for (auto& entry : dropped)
        if (entry.waiter)
            entry.waiter->Abandon(failure);
}

void ThreadUtility::ActionExecution::Run() {
    try {
        _toRun();
    } catch (...) {
        _failure = std::current_exception();
        _completeHandle.Set();
        throw;
    }
    _completeHandle.Set();
}

void ThreadUtility::RunOnMainThread(const Action& action) {
    if (!action)
        throw std::invalid_argument("ThreadUtility::RunOnMainThread: the action is empty");
    // Queuing from the main thread would block the very thread that drains the queue.
    if (onMainThread()) {
        action();
        return;
    }
    auto execution = ActionExecution::Run(action);
    execution->completeHandle().Wait();
    if (execution->failure())
        std::rethrow_exception(execution->failure());
}

void ThreadUtility::QueueOnMainThread(Action action) {
    if (!action)
        throw std::invalid_argument("ThreadUtility::QueueOnMainThread: the action is empty");
    Append(std::move(action));  // dropped between a quit and the next start
}

Engine::Routine ThreadUtility::MainThreadRoutine() {
    for (;;) {
        std::vector<Queued> snapshot;
        {
            Queue& q = queue();
            std::lock_guard lock(q.lock);
            // Taking the whole list frees the lock while actions run, so they may queue more;
            // those wait for the next pass.
            snapshot.swap(q.entries);
        }
        for (auto& entry : snapshot) {
            try {
                entry.action();
            } catch (const std::exception& e) {
                Moorfield::Core::Debug::LogException(e);
            } catch (...) {
                Moorfield::Core::Debug::LogError(
                    "[ThreadUtility] a queued action failed with an unknown exception");
            }
        }
        co_yield nullptr;
    }
}

void ThreadUtility::AfterLoad() {
    // One drain per running engine: a new engine (a new test, a restart) gets its own.
    if (_mainThreadRoutineRunner && !_mainThreadRoutine.IsDone())
        return;
    Engine::Node* node = Engine::Node::Create("ThreadUtilityProxy");
    auto* runner = node->AddComponent<Moorfield::Core::TaskManager>();
    node->SetSurviveSceneLoads();
    _mainThreadRoutineRunner = node;
    // Recorded before the routine starts, since its first step can run inside StartRoutine and
    // queued actions may ask which thread is main.
    SetMainThread(std::this_thread::get_id());
    _mainThreadRoutine = runner->StartRoutine(MainThreadRoutine());
}
