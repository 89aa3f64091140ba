#pragma once
// GlobalUpdateManagerPerformanceTest: a scene component that sets up the three
// ways of moving many objects every frame, so their cost can be compared
// (bench/global_update_manager_bench.cpp drives it):
//   Engine        every object is a component with its own engine callback;
//   GUMBehaviour  every object is a component registered with the manager;
//   GUMPlain      every object is a plain object, registered with the manager,
//                 that moves a node of its own.
// At creation it takes the global update manager on its own node and makes,
// for each chosen callback in the order update, fixed update, late update,
// _nbObjectsToCreate new nodes with a mover of the chosen kind. Every mover
// adds 1 to each coordinate of its node's local position on every call. Nodes
// carry no transform yet, so each mover keeps its node's local position itself.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/updates/IGlobalUpdateManager.h"
#include "engine/Component.h"
#include "engine/FixedStep.h"
#include "engine/Math.h"

namespace Moorfield::Core {

enum class TestType { Engine = 0, GUMBehaviour = 1, GUMPlain = 2 };

// The moved position of one mover's node.
struct MovedPosition {
    virtual ~MovedPosition() = default;
    Engine::Vector3 localPosition;
    void Move() {
        localPosition.x += 1;
        localPosition.y += 1;
        localPosition.z += 1;
    }
};

class UpdatePerformanceTestBehaviour : public Engine::Component, public MovedPosition {
public:
    UpdatePerformanceTestBehaviour() { SetUpdateEnabled(true); }
    void Update() override { Move(); }
};
class FixedUpdatePerformanceTestBehaviour : public Engine::FixedUpdateBehaviour, public MovedPosition {
public:
    void FixedUpdate() override { Move(); }
};
class LateUpdatePerformanceTestBehaviour : public Engine::Component, public MovedPosition {
public:
    LateUpdatePerformanceTestBehaviour() { SetLateUpdateEnabled(true); }
    void LateUpdate() override { Move(); }
};

class UpdatePerformanceTest : public Engine::Component, public IUpdateable, public MovedPosition {
public:
    void DoUpdate(float, float) override { Move(); }
};
class FixedUpdatePerformanceTest : public Engine::Component, public IFixedUpdateable, public MovedPosition {
public:
    void DoFixedUpdate(float) override { Move(); }
};
class LateUpdatePerformanceTest : public Engine::Component, public ILateUpdateable, public MovedPosition {
public:
    void DoLateUpdate(float, float) override { Move(); }
};

class UpdatePerformanceTestPlain : public IUpdateable, public MovedPosition {
public:
    explicit UpdatePerformanceTestPlain(Engine::Node* node) : node(node) {}
    void DoUpdate(float, float) override { Move(); }
    Engine::Node* node;
};
class FixedUpdatePerformanceTestPlain : public IFixedUpdateable, public MovedPosition {
public:
    explicit FixedUpdatePerformanceTestPlain(Engine::Node* node) : node(node) {}
    void DoFixedUpdate(float) override { Move(); }
    Engine::Node* node;
};
class LateUpdatePerformanceTestPlain : public ILateUpdateable, public MovedPosition {
public:
    explicit LateUpdatePerformanceTestPlain(Engine::Node* node) : node(node) {}
    void DoLateUpdate(float, float) override { Move(); }
    Engine::Node* node;
};

class GlobalUpdateManagerPerformanceTest : public Engine::Component {
public:
    TestType _testType = TestType::Engine;
    bool _testUpdate = false;
    bool _testFixedUpdate = false;
    bool _testLateUpdate = false;
    int32_t _nbObjectsToCreate = 10000;

    void Awake() override;
    void OnDestroy() override;

    // Every mover made, whatever its kind, in creation order.
    const std::vector<MovedPosition*>& movers() const { return _movers; }

private:
    template <class EngineMover, class ManagedMover, class PlainMover, class Register>
    void CreateMovers(Register&& registerWithManager);

    IGlobalUpdateManager* _globalUpdateManager = nullptr;
    std::vector<MovedPosition*> _movers;
    std::vector<std::unique_ptr<MovedPosition>> _plainMovers;
    std::vector<std::function<void()>> _unregister;
};

}  // namespace Moorfield::Core
