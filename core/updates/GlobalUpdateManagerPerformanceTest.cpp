/*
 * Fills the scene with movers for the chosen callbacks and registers the managed kinds with the
 * manager on the same node. Each registration leaves a closure that undoes it, which destruction
 * of this component alone runs before it frees anything. _movers merely points at the movers,
 * while _plainMovers owns those that are not components.
 */
#include "core/updates/GlobalUpdateManagerPerformanceTest.h"

#include "core/Debug.h"
#include "engine/Node.h"

namespace Moorfield::Core {

// One instance serves one callback, but the kind is chosen at run time. Every case is therefore
// compiled, and registerWithManager must accept both the managed and the plain mover through their
// shared interface.
template <class EngineMover, class ManagedMover, class PlainMover, class Register>
void GlobalUpdateManagerPerformanceTest::CreateMovers(Register&& registerWithManager) {
    // Runs once per chosen callback: a count of 10000 with all three chosen makes 30000 nodes.
    for (int32_t i = 0; i < _nbObjectsToCreate; ++i) {
        Engine::Node* moved = Engine::Node::Create("Mover");
        switch (_testType) {
            case TestType::Engine:
                _movers.push_back(moved->AddComponent<EngineMover>());
                break;
            case TestType::GUMBehaviour: {
                auto* mover = moved->AddComponent<ManagedMover>();
                registerWithManager(mover);
                _movers.push_back(mover);
                break;
            }
            case TestType::GUMPlain: {
                auto mover = std::make_unique<PlainMover>(moved);
                registerWithManager(mover.get());
                // The raw pointer is taken before the move empties mover. The object itself stays
                // at its address when _plainMovers grows, so the registered pointer remains valid.
                _movers.push_back(mover.get());
                _plainMovers.push_back(std::move(mover));
                break;
            }
        }
    }
}

void GlobalUpdateManagerPerformanceTest::Awake() {
    _globalUpdateManager = GetComponent<IGlobalUpdateManager>();
    // The Engine kind passes without a manager, because its movers are never registered.
    if (!_globalUpdateManager && _testType != TestType::Engine) {
        Debug::LogError("[GlobalUpdateManager] No global update manager on this node.", this);
        return;
    }
    IGlobalUpdateManager* manager = _globalUpdateManager;
    if (_testUpdate)
        CreateMovers<UpdatePerformanceTestBehaviour, UpdatePerformanceTest, UpdatePerformanceTestPlain>(
            [&](IUpdateable* mover) {
                manager->AddToUpdate(mover);
                // Captures the manager and the mover by value, as both locals are gone when the
                // closure runs.
                _unregister.push_back([manager, mover] { manager->RemoveFromUpdate(mover); });
            });
    if (_testFixedUpdate)
        CreateMovers<FixedUpdatePerformanceTestBehaviour, FixedUpdatePerformanceTest,
                     FixedUpdatePerformanceTestPlain>([&](IFixedUpdateable* mover) {
            manager->AddToFixedUpdate(mover);
            _unregister.push_back([manager, mover] { manager->RemoveFromFixedUpdate(mover); });
        });
    if (_testLateUpdate)
        CreateMovers<LateUpdatePerformanceTestBehaviour, LateUpdatePerformanceTest,
                     LateUpdatePerformanceTestPlain>([&](ILateUpdateable* mover) {
            manager->AddToLateUpdate(mover);
            _unregister.push_back([manager, mover] { manager->RemoveFromLateUpdate(mover); });
        });
}

// The manager lives on this node. When the node goes, the manager goes with
// it and runs no further pass; when only this component goes, the movers are
// taken out before the plain ones are freed.
void GlobalUpdateManagerPerformanceTest::OnDestroy() {
    if (!node()->IsDestroyRequested())
        for (const auto& unregister : _unregister)
            unregister();
    _unregister.clear();
    _movers.clear();
    // Freed last, after the closures and pointers that refer to these movers.
    _plainMovers.clear();
}

}  // namespace Moorfield::Core
