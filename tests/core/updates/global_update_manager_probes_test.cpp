/*
 * Runs the update probes and the performance scene frame by frame to check that callbacks through
 * the manager keep pace with the engine's own. Each probe counts both kinds of call side by side,
 * so equal counts mean that the manager neither missed nor repeated one. The scene test repeats
 * the same steps for movers driven by the engine and by the manager in two ways, and compares
 * positions instead of counts. In both tests a first frame has to pass before anything is
 * measured, because components start during it.
 */
#include <gtest/gtest.h>

#include "core/updates/GlobalUpdateManagerList.h"
#include "core/updates/GlobalUpdateManagerPerformanceTest.h"
#include "core/updates/GlobalUpdateManagerProbes.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace global_update_manager_probes_test {

using namespace Moorfield::Core;
using Engine::Testing::FrameDriver;

TEST(GlobalUpdateManagerProbeTest, ProbesMatchTheEngineCountAndFinish) {
    FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("Probes");
    auto* manager = node->AddComponent<GlobalUpdateManagerList>();
    auto* update = node->AddComponent<UpdateObjectTest>();
    auto* fixed = node->AddComponent<FixedUpdateObjectTest>();
    auto* late = node->AddComponent<LateUpdateObjectTest>();
    update->_globalUpdateManager = fixed->_globalUpdateManager = late->_globalUpdateManager = manager;
    driver.StepFrame(0.02);  // let every component start

    update->Subscribe(5);
    fixed->Subscribe(5);
    late->Subscribe(5);
    EXPECT_EQ(update->state(), TestState::Ready);
    // The limit of ten frames turns a probe that never finishes into a failed check below instead
    // of an endless loop.
    for (int frame = 0;
         frame < 10 && !(update->IsTestFinished() && fixed->IsTestFinished() && late->IsTestFinished());
         ++frame)
        driver.StepFrame(0.02);
    // The three probes have different types, so the list names their common base, which holds the
    // counters.
    for (Detail::ProbeCounters* probe : std::initializer_list<Detail::ProbeCounters*>{update, fixed, late}) {
        EXPECT_TRUE(probe->IsTestFinished());
        EXPECT_EQ(probe->engineCallbackCount, probe->managerCallbackCount);
        // At least five, not exactly: a probe can go on counting while the loop waits for the
        // others.
        EXPECT_GE(probe->engineCallbackCount, 5);
    }

    // After removal the engine keeps counting and the manager must not.
    update->Unsubscribe();
    const int managerCalls = update->managerCallbackCount;
    const int engineCalls = update->engineCallbackCount;
    driver.Step(3);
    EXPECT_EQ(update->state(), TestState::AfterRemove);
    EXPECT_EQ(update->managerCallbackCount, managerCalls);
    // The engine's count must grow by the three frames, which proves that frames ran and that the
    // manager's unchanged count means something.
    EXPECT_EQ(update->engineCallbackCount, engineCalls + 3);
}

TEST(GlobalUpdateManagerProbeTest, PerformanceSceneMovesEveryObjectOncePerCall) {
    for (const TestType type : {TestType::Engine, TestType::GUMBehaviour, TestType::GUMPlain}) {
        SCOPED_TRACE(static_cast<int>(type));
        FrameDriver driver;
        Engine::Node* node = Engine::Node::Create("Benchmark");
        // The node stays inactive while the fields are set, because the scene creates its objects
        // on activation and reads the settings then.
        node->SetActive(false);
        node->AddComponent<GlobalUpdateManagerList>();
        auto* scene = node->AddComponent<GlobalUpdateManagerPerformanceTest>();
        scene->_testType = type;
        scene->_testUpdate = scene->_testFixedUpdate = scene->_testLateUpdate = true;
        scene->_nbObjectsToCreate = 4;
        node->SetActive(true);
        // Four objects for each of the three callback kinds, 4 * 3 = 12, present as soon as the
        // node is active.
        ASSERT_EQ(scene->movers().size(), 12u);
        driver.StepFrame(0.02);  // starts the engine movers
        // A copy, not a reference: the two frames that follow move the object, and the difference
        // in x must be 2.
        const Engine::Vector3 before = scene->movers()[0]->localPosition;
        driver.StepFrame(0.02);
        driver.StepFrame(0.02);
        for (const MovedPosition* mover : scene->movers()) {
            EXPECT_EQ(mover->localPosition.x, mover->localPosition.z);
        }
        EXPECT_EQ(scene->movers()[0]->localPosition.x - before.x,
                  2.0f);  // an update mover: one move per frame
        EXPECT_EQ(scene->movers()[11]->localPosition.y, scene->movers()[0]->localPosition.y);
    }
}

}  // namespace global_update_manager_probes_test
