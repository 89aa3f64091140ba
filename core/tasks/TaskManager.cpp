#include "core/tasks/TaskManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/Debug.h"
#include "engine/Node.h"

namespace Moorfield::Core {

Engine::Ref<TaskGroup> TaskManager::_defaultGroup;
std::vector<std::pair<std::string, Engine::Ref<TaskGroup>>> TaskManager::_createdGroups;
std::vector<std::weak_ptr<TaskManager::TaskState>> TaskManager::TaskState::_started;

namespace {
// How many started tasks were kept after the last clearing out of ended ones.
size_t startedAfterClearing = 0;
}  // namespace

static bool Exists(const Engine::Ref<TaskGroup>& group) {
    return group && !group->IsDestroyRequested();
}

TaskManager::TaskState::TaskState(Engine::Routine routine, TaskGroup* owner)
    : _routine(std::move(routine)), _owner(owner) {}

bool TaskManager::TaskState::DoesOwnerExist() const {
    return Exists(_owner);
}

Engine::Routine TaskManager::TaskState::CallWrapper(std::shared_ptr<TaskState> self) {
    // Runs when the wrapper's frame goes away without finishing: ended from
    // outside (Reset, the node destroyed), which raises nothing.
    struct EndedFromOutside {
        TaskState* state;
        bool finished = false;
        ~EndedFromOutside() {
            if (!finished) {
                state->_running = false;
                state->_stopped = true;
            }
        }
    } guard{self.get()};

    while (self->_running) {
        if (self->_paused) {
            co_yield nullptr;
            continue;
        }
        bool more = false;
        bool threw = false;
        try {
            more = self->_routine && self->_routine.MoveNext();
        } catch (const std::exception& e) {
            Debug::LogException(e);
            threw = true;
        } catch (...) {
            Debug::LogError("[TaskManager] a task's step threw something that is not an exception");
            threw = true;
        }
        if (threw) {
            // The task is over, and not by anyone's request.
            self->_running = false;
            guard.finished = true;
            self->RaiseFinished(false);
            co_return;
        }
        if (more)
            co_yield self->_routine.Current();
        else
            self->_running = false;
    }
    guard.finished = true;
    self->RaiseFinished(self->_stopped);
}

Engine::RoutineHandle TaskManager::TaskState::Start() {
    TaskGroup* owner = _owner.Get();
    if (!owner) {
        Debug::LogError("[TaskManager] a task can't start: its group no longer exists");
        return {};
    }
    // Ended tasks are cleared out once they may make up half of the list, not at
    // every start: a load that starts hundreds of tasks in a frame would walk
    // the whole list for each of them.
    if (_started.size() >= std::max<size_t>(64, 2 * startedAfterClearing)) {
        std::erase_if(_started, [](const std::weak_ptr<TaskState>& task) { return task.expired(); });
        startedAfterClearing = _started.size();
    }
    _started.push_back(weak_from_this());
    _running = true;
    _starting = true;
    _stopDuringStart = false;
    _runningRoutine = owner->StartRoutine(CallWrapper(shared_from_this()));
    _starting = false;
    // The engine refuses a routine on a group marked for destruction (or on an
    // inactive node) and hands back a finished handle without running anything:
    // nothing will ever end this task, so it is not running.
    if (_runningRoutine.IsDone())
        _running = false;
    // The routine stopped its own task during its first step, before the handle existed.
    if (_stopDuringStart && _owner)
        _owner->StopRoutine(_runningRoutine);
    return _runningRoutine;
}

void TaskManager::TaskState::Stop() {
    if (_starting && !_runningRoutine) {
        _stopDuringStart = true;
    } else {
        if (!_runningRoutine)
            throw std::logic_error("TaskState::Stop: the task was never started");
        if (TaskGroup* owner = _owner.Get())
            owner->StopRoutine(_runningRoutine);
    }
    _running = false;
    _stopped = true;
}

void TaskManager::EnsureDefaultGroup() {
    if (Exists(_defaultGroup))
        return;
    Engine::Node* node = Engine::Node::Create("TaskManager");
    auto* group = node->AddComponent<TaskManager>();
    group->ID = "DEFAULT_GROUP";
    node->SetSurviveSceneLoads();
    _defaultGroup = group;
}

TaskGroup* TaskManager::FindCreatedGroup(const std::string& groupID) {
    for (auto& [name, group] : _createdGroups)
        if (name == groupID)
            return group.Get();
    return nullptr;
}

std::shared_ptr<TaskManager::TaskState> TaskManager::CreateTask(Engine::Routine routine) {
    EnsureDefaultGroup();
    return std::make_shared<TaskState>(std::move(routine), _defaultGroup.Get());
}

std::shared_ptr<TaskManager::TaskState> TaskManager::CreateTask(Engine::Routine routine,
                                                                const std::string& groupID) {
    EnsureDefaultGroup();
    TaskGroup* group = FindCreatedGroup(groupID);
    if (!group) {
        // A group left over from a destroyed manager node is replaced by a fresh one.
        std::erase_if(_createdGroups, [&](const auto& entry) { return entry.first == groupID; });
        group = _defaultGroup->node()->AddComponent<TaskGroup>();
        group->ID = groupID;
        _createdGroups.emplace_back(groupID, group);
    }
    return std::make_shared<TaskState>(std::move(routine), group);
}

void TaskManager::StopAllTasksInGroup(const std::string& groupID) {
    TaskGroup* group = FindCreatedGroup(groupID);
    if (!group)
        return;
    // Each running task of the group ends as a Stop would, and says so: code
    // waiting on Running or Finished goes on.
    std::vector<std::shared_ptr<TaskState>> ended;
    for (const auto& weak : TaskState::_started)
        if (auto task = weak.lock(); task && task->_running && task->_owner.Get() == group) {
            task->_running = false;
            task->_stopped = true;
            ended.push_back(std::move(task));
        }
    group->StopAllRoutines();
    for (const auto& task : ended)
        task->RaiseFinished(true);
}

void TaskManager::Reset() {
    if (!Exists(_defaultGroup))
        return;
    _defaultGroup->StopAllRoutines();
    for (auto& [name, group] : _createdGroups)
        if (TaskGroup* g = group.Get())
            g->StopAllRoutines();
    Engine::Node::Destroy(_defaultGroup->node());
    _defaultGroup = nullptr;
    _createdGroups.clear();
}

Task::Task(Engine::Routine routine, bool autoStart) : _task(TaskManager::CreateTask(std::move(routine))) {
    _subscription = _task->Finished.Subscribe([this](bool manual) { Finished.Invoke(manual); });
    if (autoStart)
        Start();
}

Task::~Task() = default;

}  // namespace Moorfield::Core
