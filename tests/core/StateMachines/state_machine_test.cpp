/*
 * Checks that a state machine announces each transition as leave, change, enter, and that the
 * current state switches between change and enter. A shared listener writes the events into a
 * journal, which the tests compare with expected sequences. The same sequences are then expected
 * of a singleton and of two node components, which announce their default state on the first frame
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StateMachineService.h"
#include "core/StateMachines/SingletonStateMachine.h"
#include "core/StateMachines/StateMachine.h"
#include "core/StateMachines/StateMachineService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace state_machine_test {

namespace StateMachines = Moorfield::Utilities::StateMachines;

namespace {

// Idle is zero, the value a value-initialized Phase has, and the state the machines here begin in.
enum class Phase { Idle = 0, Running = 1, Done = 2 };

const char* Name(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "Idle";
        case Phase::Running:
            return "Running";
        case Phase::Done:
            return "Done";
    }
    // Reached only by a value outside the enumerators, for instance one made by a cast.
    return "?";
}

// Subscribes to a machine's three events and writes what it hears, with the
// machine's current state at that moment, into one journal.
template <class Machine>
void Listen(Machine& machine, std::vector<std::string>& journal) {
    // The handlers hold references to the machine and the journal, so the journal must still exist
    // whenever the machine announces something.
    machine.SubscribeOnLeaveState([&](Phase state) {
        journal.push_back(std::string("leave ") + Name(state) + " @" + Name(machine.currentState()));
    });
    machine.SubscribeOnChangeState([&](Phase from, Phase to) {
        journal.push_back(std::string("change ") + Name(from) + ">" + Name(to) + " @" +
                          Name(machine.currentState()));
    });
    machine.SubscribeOnEnterState([&](Phase state) {
        journal.push_back(std::string("enter ") + Name(state) + " @" + Name(machine.currentState()));
    });
}

// The part after @ is the state the machine reported during the call: leave and change still see
// Idle, enter already sees Running.
const std::vector<std::string> kIdleToRunning = {"leave Idle @Idle", "change Idle>Running @Idle",
                                                 "enter Running @Running"};
// An initial entry runs the whole sequence although the state stays the same.
const std::vector<std::string> kInitialIdle = {"leave Idle @Idle", "change Idle>Idle @Idle",
                                               "enter Idle @Idle"};

// Overrides only EnterState, without calling the base.
class QuietEntry : public StateMachines::StateMachine<Phase> {
public:
    void EnterState(Phase state) override { entered.push_back(state); }
    std::vector<Phase> entered;
};

// Passes itself as the second template argument, so that instance() hands out a Phases pointer.
class Phases : public StateMachines::SingletonStateMachine<Phase, Phases> {};

class PhaseService : public StateMachines::StateMachineService<Phase> {};

// The unqualified base name is looked up outside the StateMachines namespace, which is aliased
// here but not opened.
class EventPhaseService : public StateMachineService<Phase> {
public:
    void LeaveState(Phase state) override {
        hooks.push_back(std::string("hook leave ") + Name(state));
        // The base call keeps the leave event going out; without it the journal would lack its
        // first line.
        StateMachineService<Phase>::LeaveState(state);
    }
    std::vector<std::string> hooks;
};

}  // namespace

TEST(StateMachineTest, TransitionAnnouncesLeaveChangeEnterInOrder) {
    StateMachines::StateMachine<Phase> machine;
    EXPECT_EQ(machine.currentState(), Phase::Idle);
    std::vector<std::string> journal;
    Listen(machine, journal);
    machine.SetState(Phase::Running);
    EXPECT_EQ(journal, kIdleToRunning);
    EXPECT_EQ(machine.currentState(), Phase::Running);
}

TEST(StateMachineTest, SameStateIsIgnoredUnlessInitial) {
    StateMachines::StateMachine<Phase> machine;
    std::vector<std::string> journal;
    Listen(machine, journal);
    // The machine is already in Idle, so this call is dropped. Passing true as the second argument
    // forces the announcement, and Start() gives the same sequence.
    machine.SetState(Phase::Idle);
    EXPECT_TRUE(journal.empty());
    machine.SetState(Phase::Idle, true);
    EXPECT_EQ(journal, kInitialIdle);
    journal.clear();
    machine.Start();
    EXPECT_EQ(journal, kInitialIdle);
}

// The leave and change events still go out, and the override receives Done, yet no enter line
// reaches the journal.
TEST(StateMachineTest, OverrideWithoutBaseSuppressesOnlyItsEvent) {
    QuietEntry machine;
    std::vector<std::string> journal;
    Listen(machine, journal);
    machine.SetState(Phase::Done);
    EXPECT_EQ(journal, (std::vector<std::string>{"leave Idle @Idle", "change Idle>Done @Idle"}));
    EXPECT_EQ(machine.entered, std::vector<Phase>{Phase::Done});
}

TEST(StateMachineTest, NoSubscribersAndUnsubscribedHandlersAreSkipped) {
    StateMachines::StateMachine<Phase> machine;
    // Runs with no subscriber at all. Of the three transitions only the one to Done happens while
    // the handler is subscribed, hence one entry.
    machine.SetState(Phase::Running);
    int entries = 0;
    const auto handle = machine.SubscribeOnEnterState([&](Phase) { ++entries; });
    machine.SetState(Phase::Done);
    machine.UnsubscribeOnEnterState(handle);
    machine.SetState(Phase::Idle);
    EXPECT_EQ(entries, 1);
}

// Subscribes through the interface but moves the concrete object, so both have to share one state
// and one list of handlers.
TEST(StateMachineTest, WorksThroughTheInterface) {
    StateMachines::StateMachine<Phase> machine;
    StateMachines::IStateMachine<Phase>& view = machine;
    std::vector<Phase> changes;
    view.SubscribeOnChangeState([&](Phase from, Phase to) {
        changes.push_back(from);
        changes.push_back(to);
    });
    machine.SetState(Phase::Running);
    EXPECT_EQ(view.currentState(), Phase::Running);
    EXPECT_EQ(changes, (std::vector<Phase>{Phase::Idle, Phase::Running}));
}

TEST(StateMachineTest, SingletonResetGivesAFreshMachineAndLeavesListenersBehind) {
    // The instance must still be in Idle here, since the expected journal starts by leaving it.
    Phases* old = Phases::instance();
    std::vector<std::string> journal;
    Listen(*old, journal);
    old->SetState(Phase::Running);
    EXPECT_EQ(journal, kIdleToRunning);

    old->Reset();
    Phases* fresh = Phases::instance();
    // The old machine is read again below, so Reset() must replace it without destroying it. Its
    // handlers stay with it: moving the fresh one to Done adds nothing to the journal.
    ASSERT_NE(fresh, old);
    EXPECT_EQ(fresh->currentState(), Phase::Idle);
    fresh->SetState(Phase::Done);
    EXPECT_EQ(journal, kIdleToRunning);
    EXPECT_EQ(old->currentState(), Phase::Running);
}

TEST(StateMachineTest, ServicesAnnounceTheDefaultStateWhenTheyStart) {
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("Services");
    auto* service = node->AddComponent<PhaseService>();
    auto* eventService = node->AddComponent<EventPhaseService>();
    std::vector<std::string> journal, eventJournal;
    Listen(*service, journal);
    Listen(*eventService, eventJournal);
    // Adding the components announces nothing yet, which leaves time to subscribe before the first
    // step starts them.
    EXPECT_TRUE(journal.empty());
    driver.Step();
    EXPECT_EQ(journal, kInitialIdle);
    EXPECT_EQ(eventJournal, kInitialIdle);
    EXPECT_EQ(eventService->hooks, std::vector<std::string>{"hook leave Idle"});
    // Starting and initializing are separate: the step has announced the state, but only
    // Initialize() sets this flag.
    EXPECT_FALSE(service->isInitialized());
    service->Initialize();
    EXPECT_TRUE(service->isInitialized());
}

}  // namespace state_machine_test
