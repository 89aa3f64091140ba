#pragma once
// Probe components that count callbacks, so that a global update manager's
// calls can be compared with the engine's own: each keeps one counter for its
// engine callback and one for the manager's, and walks through TestState:
//
//   Subscribe(minimum)      registers with the manager        -> Ready
//   first late callback     Ready                             -> Running
//   Running / Waiting       every callback counts; a counter reaching the
//                           minimum                           -> Waiting
//   next late callback      Waiting                           -> Finished (IsTestFinished)
//   Unsubscribe             unregisters                       -> AfterRemove; both callbacks
//                           still count, so a manager call arriving after removal shows.
//
// The late callback that moves the state is the engine's LateUpdate of the
// probe; for the late-update probe it moves the state before counting.
// SubscriptionObjectTest is a plain object that counts its DoUpdate calls.
//
// Threading: main thread only.

#include <cstdint>

#include "core/updates/IGlobalUpdateManager.h"
#include "engine/FixedStep.h"

namespace Moorfield::Core {

enum class TestState { None = 0, Ready = 1, Running = 2, Waiting = 3, Finished = 4, AfterRemove = 5 };

namespace Detail {

// The counting and the state walk the three probes share.
class ProbeCounters {
public:
    int32_t engineCallbackCount = 0;
    int32_t managerCallbackCount = 0;

    TestState state() const { return _state; }
    bool IsTestFinished() const { return _state == TestState::Finished; }

protected:
    void Arm(int32_t minimumCount);
    void Disarm() { _state = TestState::AfterRemove; }
    void CountEngine() { Count(engineCallbackCount); }
    void CountManager() { Count(managerCallbackCount); }
    void AdvanceOnLateCallback();

private:
    void Count(int32_t& counter);

    TestState _state = TestState::None;
    int32_t _minimumCount = 0;
};

}  // namespace Detail

class UpdateObjectTest : public Engine::Component, public IUpdateable, public Detail::ProbeCounters {
public:
    IGlobalUpdateManager* _globalUpdateManager = nullptr;

    UpdateObjectTest() {
        SetUpdateEnabled(true);
        SetLateUpdateEnabled(true);
    }
    void Subscribe(int32_t minimumCount);
    void Unsubscribe();

    void Update() override { CountEngine(); }
    void LateUpdate() override { AdvanceOnLateCallback(); }
    void DoUpdate(float, float) override { CountManager(); }
};

class FixedUpdateObjectTest : public Engine::FixedUpdateBehaviour,
                              public IFixedUpdateable,
                              public Detail::ProbeCounters {
public:
    IGlobalUpdateManager* _globalUpdateManager = nullptr;

    FixedUpdateObjectTest() { SetLateUpdateEnabled(true); }
    void Subscribe(int32_t minimumCount);
    void Unsubscribe();

    void FixedUpdate() override { CountEngine(); }
    void LateUpdate() override { AdvanceOnLateCallback(); }
    void DoFixedUpdate(float) override { CountManager(); }
};

class LateUpdateObjectTest : public Engine::Component, public ILateUpdateable, public Detail::ProbeCounters {
public:
    IGlobalUpdateManager* _globalUpdateManager = nullptr;

    LateUpdateObjectTest() { SetLateUpdateEnabled(true); }
    void Subscribe(int32_t minimumCount);
    void Unsubscribe();

    void LateUpdate() override {
        AdvanceOnLateCallback();
        CountEngine();
    }
    void DoLateUpdate(float, float) override { CountManager(); }
};

class SubscriptionObjectTest : public IUpdateable {
public:
    void DoUpdate(float, float) override { ++UpdateCount; }
    int32_t UpdateCount = 0;
};

}  // namespace Moorfield::Core
