#include "core/tasks/ThreadUtility.h"

#include <stdexcept>

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "engine/Application.h"

std::mutex ThreadUtility::queueLock;
std::vector<ThreadUtility::Action> ThreadUtility::queue;
std::atomic<std::thread::id> ThreadUtility::_mainThread{};
Engine::RoutineHandle ThreadUtility::_mainThreadRoutine;
Engine::Ref<Engine::Node> ThreadUtility::_mainThreadRoutineRunner;

namespace {
// The engine starts the dispatcher once its first scene has loaded.
const bool registered = [] {
    Engine::Application::AddAfterFirstSceneLoadHook(&ThreadUtility::AfterLoad);
    return true;
}();
}  // namespace

std::thread::id ThreadUtility::mainThread() {
    const std::thread::id recorded = _mainThread.load();
    return recorded != std::thread::id() ? recorded : Engine::Application::mainThread();
}

void ThreadUtility::SetMainThread(std::thread::id id) {
    _mainThread.store(id);
}

bool ThreadUtility::onMainThread() {
    const std::thread::id main = mainThread();
    return main != std::thread::id() && main == std::this_thread::get_id();
}

void ThreadUtility::Append(Action action) {
    std::lock_guard lock(queueLock);
    queue.push_back(std::move(action));
}

std::shared_ptr<ThreadUtility::ActionExecution> ThreadUtility::ActionExecution::Run(Action action) {
    auto execution = std::make_shared<ActionExecution>(std::move(action));
    Append([execution] { execution->Run(); });
    return execution;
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
    Append(std::move(action));
}

Engine::Routine ThreadUtility::MainThreadRoutine() {
    for (;;) {
        std::vector<Action> snapshot;
        {
            std::lock_guard lock(queueLock);
            snapshot.swap(queue);
        }
        for (auto& action : snapshot) {
            try {
                action();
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
    SetMainThread(std::this_thread::get_id());
    _mainThreadRoutine = runner->StartRoutine(MainThreadRoutine());
}
