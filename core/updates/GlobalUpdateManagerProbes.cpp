/*
 * Implements the counting rule that the three probe components share, and ties each probe to its
 * own kind of manager registration. Subscribing registers first and then arms the count;
 * unsubscribing disarms it even when no manager is set. Both callback counters go through one
 * function, so whichever reaches the minimum first moves the state on.
 */
#include "core/updates/GlobalUpdateManagerProbes.h"

#include "core/Debug.h"

namespace Moorfield::Core {
namespace Detail {

void ProbeCounters::Arm(int32_t minimumCount) {
    // The counters are not reset here, so a second Subscribe continues from the earlier totals.
    _minimumCount = minimumCount;
    _state = TestState::Ready;
}

void ProbeCounters::AdvanceOnLateCallback() {
    if (_state == TestState::Ready)
        _state = TestState::Running;
    else if (_state == TestState::Waiting)
        _state = TestState::Finished;
}

void ProbeCounters::Count(int32_t& counter) {
    if (_state == TestState::AfterRemove) {
        ++counter;
        return;
    }
    // Callbacks in None, Ready or Finished are dropped. With fresh counters and a minimum of 2,
    // the second counted call of either kind sets Waiting.
    if (_state != TestState::Running && _state != TestState::Waiting)
        return;
    ++counter;
    if (counter >= _minimumCount)
        _state = TestState::Waiting;
}

}  // namespace Detail

namespace {

bool HasManager(const IGlobalUpdateManager* manager, const Engine::Object* probe) {
    if (manager)
        return true;
    Debug::LogError("[GlobalUpdateManager] The probe has no manager to register with.", probe);
    return false;
}

}  // namespace

void UpdateObjectTest::Subscribe(int32_t minimumCount) {
    // A missing manager is logged and leaves the state unchanged.
    if (!HasManager(_globalUpdateManager, this))
        return;
    _globalUpdateManager->AddToUpdate(this);
    Arm(minimumCount);
}

void UpdateObjectTest::Unsubscribe() {
    if (_globalUpdateManager)
        _globalUpdateManager->RemoveFromUpdate(this);
    Disarm();
}

void FixedUpdateObjectTest::Subscribe(int32_t minimumCount) {
    if (!HasManager(_globalUpdateManager, this))
        return;
    _globalUpdateManager->AddToFixedUpdate(this);
    Arm(minimumCount);
}

void FixedUpdateObjectTest::Unsubscribe() {
    if (_globalUpdateManager)
        _globalUpdateManager->RemoveFromFixedUpdate(this);
    Disarm();
}

void LateUpdateObjectTest::Subscribe(int32_t minimumCount) {
    if (!HasManager(_globalUpdateManager, this))
        return;
    _globalUpdateManager->AddToLateUpdate(this);
    Arm(minimumCount);
}

void LateUpdateObjectTest::Unsubscribe() {
    if (_globalUpdateManager)
        _globalUpdateManager->RemoveFromLateUpdate(this);
    Disarm();
}

}  // namespace Moorfield::Core
