#pragma once
// Frame-stepped tasks: routines wrapped in task states that can be started,
// paused, resumed and stopped from outside, that report when they finish, and
// that run in named groups, so an owner can stop all of its routines at once and
// a game reset can stop all of them.
//
// All groups are components on one node, "TaskManager", which survives scene
// loads: the default group ("DEFAULT_GROUP") and one TaskGroup per named group.
// A task state's wrapper checks its running and paused flags only when it
// resumes, i.e. after the wait its routine yielded last is over.
//
// Ending from outside never leaves a task state Running, so code waiting for it
// to fall never hangs: StopAllTasksInGroup marks each running task of the group
// not running and stopped and raises Finished(true); Reset and the destruction
// of the manager's node mark them the same way and raise nothing; a step that
// throws is logged and ends its task with Finished(false).
//
// Threading: main thread only (other threads go through ThreadUtility). The
// Finished events accept subscribers from any thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ConcurrentEvent.h"
#include "engine/Routine.h"

namespace Moorfield::Core {

class TaskGroup : public Engine::Component {
public:
    std::string ID;
};

class TaskManager : public TaskGroup {
public:
    class TaskState : public std::enable_shared_from_this<TaskState> {
    public:
        using FinishedHandler = std::function<void(bool manual)>;

        TaskState(Engine::Routine routine, TaskGroup* owner);

        // Raised with manual = whether Stop was ever called, when the routine runs out.
        Engine::OwnedConcurrentEvent<TaskState, bool> Finished;

        bool Running() const { return _running; }
        bool Paused() const { return _paused; }
        bool DoesOwnerExist() const;

        Engine::RoutineHandle Start();
        // Throws std::logic_error for a task state that was never started.
        void Stop();
        void Pause() { _paused = true; }
        void Unpause() { _paused = false; }

    private:
        static Engine::Routine CallWrapper(std::shared_ptr<TaskState> self);
        void RaiseFinished(bool manual) {
            if (!Finished.empty())
                Finished.Invoke(manual);
        }

        Engine::Routine _routine;
        Engine::RoutineHandle _runningRoutine;
        bool _running = false;
        bool _paused = false;
        bool _stopped = false;
        Engine::Ref<TaskGroup> _owner;
        bool _starting = false;
        bool _stopDuringStart = false;
        // Every task state started and still alive, for StopAllTasksInGroup.
        static std::vector<std::weak_ptr<TaskState>> _started;
        friend class TaskManager;
    };

    static std::shared_ptr<TaskState> CreateTask(Engine::Routine routine);
    static std::shared_ptr<TaskState> CreateTask(Engine::Routine routine, const std::string& groupID);
    static void StopAllTasksInGroup(const std::string& groupID);
    static void Reset();

private:
    static void EnsureDefaultGroup();
    static TaskGroup* FindCreatedGroup(const std::string& groupID);

    static Engine::Ref<TaskGroup> _defaultGroup;
    // In creation order, which is the order Reset stops them in.
    static std::vector<std::pair<std::string, Engine::Ref<TaskGroup>>> _createdGroups;
};

// A small handle over a task state in the default group.
class Task {
public:
    using FinishedHandler = std::function<void(bool manual)>;

    explicit Task(Engine::Routine routine, bool autoStart = true);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Mirrors the wrapped task state's Finished.
    Engine::OwnedConcurrentEvent<Task, bool> Finished;
    // The wrapper's handle, as returned by the last Start.
    Engine::RoutineHandle routine;

    bool Running() const { return _task->Running(); }
    bool Paused() const { return _task->Paused(); }
    void Start() { routine = _task->Start(); }
    void Stop() { _task->Stop(); }
    void Pause() { _task->Pause(); }
    void Unpause() { _task->Unpause(); }

private:
    std::shared_ptr<TaskManager::TaskState> _task;
    Engine::Subscription _subscription;
};

}  // namespace Moorfield::Core
