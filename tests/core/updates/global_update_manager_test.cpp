/*
 * Drives the list and linked-list update managers with scripted frames and checks whom they call,
 * in what order and with which times. Probes write to a shared journal as they are called, so
 * comparing one frame's journal covers both the calls and their order. A probe can also change the
 * registrations from inside its own update, which is how the tests reach removal, re-adding and
 * adding in the middle of a pass. The typed tests hold both managers to the same behaviour; the
 * plain tests at the end cover where the two differ, and the dummy manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/updates/DummyGlobalUpdateManager.h"
#include "core/updates/GlobalUpdateManagerLinkedList.h"
#include "core/updates/GlobalUpdateManagerList.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace global_update_manager_test {

using namespace Moorfield::Core;
using Engine::Testing::FrameDriver;

namespace {

// A plain object registered for all three callbacks; it writes "<name><kind>"
// into a shared journal and may run an action from inside its update.
struct Probe : IUpdateable, IFixedUpdateable, ILateUpdateable {
    // The journal is kept by reference, so it must outlive the probe, and several probes can share
    // one.
    Probe(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    void DoUpdate(float deltaTime, float unscaledDeltaTime) override {
        journal.push_back(name + "U");
        lastDelta = deltaTime;
        lastUnscaled = unscaledDeltaTime;
        // The action runs after the journal entry is written, so a call is recorded even if the
        // action throws or removes the probe.
        if (onUpdate)
            onUpdate();
    }
    void DoFixedUpdate(float fixedDeltaTime) override {
        journal.push_back(name + "F");
        lastFixed = fixedDeltaTime;
    }
    void DoLateUpdate(float, float) override { journal.push_back(name + "L"); }

    std::string name;
    std::vector<std::string>& journal;
    std::function<void()> onUpdate;
    float lastDelta = 0, lastUnscaled = 0, lastFixed = 0;
};

// One fixture for both managers. Its base depends on the template argument, so the tests must
// reach its members through this.
template <class Manager>
class GlobalUpdateManagerTest : public testing::Test {
protected:
    GlobalUpdateManagerTest() : manager(Engine::Node::Create("Updates")->AddComponent<Manager>()) {}

    void RegisterForUpdate(std::initializer_list<Probe*> probes) {
        for (Probe* probe : probes)
            manager->AddToUpdate(probe);
    }
    // One frame of 0.02 s: exactly one fixed step.
    std::vector<std::string> Frame() {
        // Cleared first, so the result covers this frame alone.
        journal.clear();
        driver.StepFrame(0.02);
        return journal;
    }

    // Members are initialised in this order. The driver has to exist before the manager's node is
    // created, and the journal before the probes that refer to it.
    FrameDriver driver;
    Manager* manager;
    std::vector<std::string> journal;
    Probe a{"A", journal}, b{"B", journal}, c{"C", journal};
};

using Managers = testing::Types<GlobalUpdateManagerList, GlobalUpdateManagerLinkedList>;
TYPED_TEST_SUITE(GlobalUpdateManagerTest, Managers);

using Journal = std::vector<std::string>;

TYPED_TEST(GlobalUpdateManagerTest, CallsEachRegistrationOnceInOrderWithTheFrameTimes) {
    auto* m = this->manager;
    // A is registered twice for each kind. The second time must be ignored: A is called once and
    // keeps its first place.
    for (Probe* probe : {&this->a, &this->b, &this->c, &this->a}) {
        m->AddToUpdate(probe);
        m->AddToFixedUpdate(probe);
        m->AddToLateUpdate(probe);
    }
    Engine::Time::SetTimeScale(0.5);
    // The fixed steps come before the updates, and 0.04 s at half speed is one step.
    this->journal.clear();
    this->driver.StepFrame(0.04);
    EXPECT_EQ(this->journal, (Journal{"AF", "BF", "CF", "AU", "BU", "CU", "AL", "BL", "CL"}));
    // The frame's 0.04 s at half speed is 0.02 s of game time, while the unscaled time stays 0.04
    // s.
    EXPECT_FLOAT_EQ(this->a.lastDelta, 0.02f);
    EXPECT_FLOAT_EQ(this->a.lastUnscaled, 0.04f);
    EXPECT_FLOAT_EQ(this->c.lastFixed, 0.02f);
}

TYPED_TEST(GlobalUpdateManagerTest, RemovingStopsCallsAndUnknownRemovalsAreIgnored) {
    auto* m = this->manager;
    this->RegisterForUpdate({&this->a, &this->b});
    m->AddToLateUpdate(&this->b);
    // C was never registered, and A is registered for updates but not for the other two kinds.
    // These removals must change nothing, which also shows that the three kinds are kept apart.
    m->RemoveFromUpdate(&this->c);
    m->RemoveFromFixedUpdate(&this->a);
    m->RemoveFromLateUpdate(&this->a);
    EXPECT_EQ(this->Frame(), (Journal{"AU", "BU", "BL"}));
    m->RemoveFromUpdate(&this->a);
    m->RemoveFromLateUpdate(&this->b);
    EXPECT_EQ(this->Frame(), (Journal{"BU"}));
    m->AddToUpdate(&this->a);
    // A comes back at the end, not in its old place before B.
    EXPECT_EQ(this->Frame(), (Journal{"BU", "AU"}));
}

TYPED_TEST(GlobalUpdateManagerTest, RemovalDuringAPassSkipsTheRemovedAndKeepsTheRest) {
    auto* m = this->manager;
    this->RegisterForUpdate({&this->a, &this->b, &this->c});
    // A takes B out before B's turn, then itself.
    this->a.onUpdate = [&] {
        m->RemoveFromUpdate(&this->b);
        m->RemoveFromUpdate(&this->a);
    };
    // B must not be called once it has been removed, even though the pass had already begun, and C
    // must not be skipped because entries before it went away.
    EXPECT_EQ(this->Frame(), (Journal{"AU", "CU"}));
    EXPECT_EQ(this->Frame(), (Journal{"CU"}));
    // Registering again after a removal in a pass works as usual.
    m->AddToUpdate(&this->a);
    this->a.onUpdate = nullptr;
    EXPECT_EQ(this->Frame(), (Journal{"CU", "AU"}));
}

// Re-registering moves an object to the end; it is called once per pass all the
// same (a list pass reaches appends, and used to chase it for ever).
TYPED_TEST(GlobalUpdateManagerTest, AnObjectThatRemovesAndReAddsItselfIsCalledOncePerPass) {
    auto* m = this->manager;
    this->RegisterForUpdate({&this->a, &this->b, &this->c});
    int calls = 0;
    this->a.onUpdate = [&] {
        // A guard against an endless pass. FAIL returns from the lambda, so on the eleventh call A
        // is not added again and the pass can end.
        if (++calls > 10)
            FAIL() << "the pass keeps calling A";
        m->RemoveFromUpdate(&this->a);
        m->AddToUpdate(&this->a);
    };
    EXPECT_EQ(this->Frame(), (Journal{"AU", "BU", "CU"}));
    EXPECT_EQ(calls, 1);
    // A was moved behind C in the frame before, so it now runs last, and its own re-adding gives
    // it no second call.
    EXPECT_EQ(this->Frame(), (Journal{"BU", "CU", "AU"}));
    EXPECT_EQ(calls, 2);
}

TYPED_TEST(GlobalUpdateManagerTest, AThrowingCallbackIsLoggedAndThePassGoesOn) {
    this->RegisterForUpdate({&this->a, &this->b});
    this->a.onUpdate = [] { throw std::runtime_error("probe broke"); };
    Engine::Testing::LogCapture log;
    // The probe writes its entry before it throws, so AU is present, and BU shows that the
    // exception did not stop the pass.
    EXPECT_EQ(this->Frame(), (Journal{"AU", "BU"}));
    ASSERT_EQ(log.entries(Engine::LogType::Exception).size(), 1u);
}

TYPED_TEST(GlobalUpdateManagerTest, NullRegistrationIsRefusedWithAnError) {
    Engine::Testing::LogCapture log;
    this->manager->AddToUpdate(nullptr);
    this->manager->AddToLateUpdate(nullptr);
    // One error for each of the two refused calls, and nothing is stored, so the frame below has
    // nobody to call.
    EXPECT_EQ(log.entries(Engine::LogType::Error).size(), 2u);
    EXPECT_TRUE(this->Frame().empty());
}

TEST(GlobalUpdateManagerPassTest,
     AnObjectAddedDuringAPassRunsInTheNextPassForTheListAndAtOnceForTheLinkedList) {
    FrameDriver driver;
    std::vector<std::string> journal;
    Probe a{"A", journal}, late{"N", journal};
    auto* list = Engine::Node::Create("List")->AddComponent<GlobalUpdateManagerList>();
    auto* linked = Engine::Node::Create("Linked")->AddComponent<GlobalUpdateManagerLinkedList>();
    list->AddToUpdate(&a);
    // A adds the newcomer while the pass is running. The list fixes the end of its pass
    // beforehand, so N is not called in this frame.
    a.onUpdate = [&] { list->AddToUpdate(&late); };
    driver.StepFrame(0.02);
    EXPECT_EQ(journal, (Journal{"AU"}));
    // Both managers run under the same driver and their probes share the journal. The list has to
    // be emptied here, or its calls would mix with those of the linked list.
    list->RemoveFromUpdate(&a);
    list->RemoveFromUpdate(&late);

    journal.clear();
    linked->AddToUpdate(&a);
    a.onUpdate = [&] { linked->AddToUpdate(&late); };
    driver.StepFrame(0.02);
    // The linked list follows its links as it goes, so a node appended during A's call is reached
    // in the same pass.
    EXPECT_EQ(journal, (Journal{"AU", "NU"}));
}

TEST(GlobalUpdateManagerPassTest, DummyAcceptsEverythingAndCallsNobody) {
    FrameDriver driver;
    std::vector<std::string> journal;
    Probe a{"A", journal};
    // Used as a plain object without a node, and called through the interface as ordinary client
    // code would.
    DummyGlobalUpdateManager dummy;
    IGlobalUpdateManager& manager = dummy;
    manager.AddToUpdate(&a);
    manager.AddToFixedUpdate(&a);
    manager.AddToLateUpdate(&a);
    driver.Step(10);
    manager.RemoveFromUpdate(&a);
    manager.RemoveFromFixedUpdate(&a);
    manager.RemoveFromLateUpdate(&a);
    EXPECT_TRUE(journal.empty());
}

}  // namespace

}  // namespace global_update_manager_test
