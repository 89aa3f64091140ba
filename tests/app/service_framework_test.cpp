/*
 * Checks that services attached to one node are started by a manager one frame apart, that a
 * locator finds them by class, and that a reset queue runs registered objects in dependency order.
 * The fakes write down what happens in two namespace-level lists, one of service starts with their
 * frame and one of resets, and the tests compare those lists with the expected order. Time moves
 * only when a test steps the frame driver, so frame numbers can be compared exactly. Both fixtures
 * drain the reset queue and clear their list before a test, because queue and lists outlive a
 * single test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/ServiceLocator.h"
#include "app/ServiceManager.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeBugSnag.h"

namespace service_framework_test {

namespace {

using Engine::Testing::FrameDriver;
using Engine::Testing::LogCapture;

// Label and frame number of each service start, in the order they ran. It is shared by the tests
// that use the service fixture, whose SetUp clears it.
std::vector<std::pair<std::string, int64_t>> initialized;

// A service that records its own start. The subclasses below differ by class as well as by label,
// since the framework finds, names and looks up services by type.
class RecordingService : public ServiceBase {
public:
    explicit RecordingService(std::string label, bool throws = false)
        : label(std::move(label)), throws(throws) {}
    // The record is written before the throw, so a failing service still counts as tried. The
    // throw also skips the base call at the end, and that is why such a service still reads as not
    // initialised afterwards.
    void Initialize() override {
        InitLogBreadCrumb(label);
        initialized.emplace_back(label, Engine::Time::frameCount());
        if (throws)
            throw std::runtime_error("broken");
        ServiceBase::Initialize();
    }
    std::string label;
    bool throws;
};
class ServiceA : public RecordingService {
public:
    ServiceA() : RecordingService("A") {}
};
class ServiceB : public RecordingService {
public:
    explicit ServiceB(bool throws = false) : RecordingService("B", throws) {}
};
class ServiceC : public RecordingService {
public:
    ServiceC() : RecordingService("C") {}
};
// Adds nothing but a type of its own, which the locator test needs to tell an object's exact class
// from its base.
class DerivedC : public ServiceC {};

class ServiceFrameworkTest : public ::testing::Test {
protected:
    // Resetting at both ends keeps singletons from leaking between tests: the locator, for one,
    // queues itself for reset, so running the steps drops what an earlier test stored in it.
    void SetUp() override {
        initialized.clear();
        ResetQueue::RunResetSteps();
    }
    void TearDown() override { ResetQueue::RunResetSteps(); }
    FrameDriver driver;
    Testing::FakeBugSnag bugsnag;
};

TEST_F(ServiceFrameworkTest, InitialisesOneServicePerFrameInAttachOrder) {
    Engine::Node* node = Engine::Node::Create("Services");
    node->AddComponent<ServiceA>();
    node->AddComponent<ServiceB>();
    node->AddComponent<ServiceC>();
    auto* manager = node->AddComponent<ServiceManager>();
    driver.Step();
    // Read after the step and just before the walk begins, so the expected frames are start + 1,
    // start + 2 and start + 3 for A, B and C.
    const int64_t start = Engine::Time::frameCount();
    Engine::RoutineHandle routine = manager->Initialize();
    // Starting the routine must not initialise anything in the same frame; the first service has
    // to wait for the next step.
    EXPECT_TRUE(initialized.empty());
    for (int i = 0; i < 3; ++i) {
        // Asked before each step, so the routine must still be running after two services and be
        // done right after the third, without a spare frame at the end.
        EXPECT_FALSE(routine.IsDone());
        driver.Step();
    }
    ASSERT_EQ(initialized.size(), 3u);
    EXPECT_EQ(initialized[0], (std::pair<std::string, int64_t>("A", start + 1)));
    EXPECT_EQ(initialized[1], (std::pair<std::string, int64_t>("B", start + 2)));
    EXPECT_EQ(initialized[2], (std::pair<std::string, int64_t>("C", start + 3)));
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(bugsnag.breadcrumbs,
              (std::vector<std::string>{"[Service] Initializing A", "[Service] Initializing B",
                                        "[Service] Initializing C"}));
}

TEST_F(ServiceFrameworkTest, EmptyManagerEndsAtOnce) {
    auto* manager = Engine::Node::Create("Services")->AddComponent<ServiceManager>();
    // No frame is stepped here: with no services to walk, the routine has to be finished by the
    // time the call returns.
    EXPECT_TRUE(manager->Initialize().IsDone());
}

TEST_F(ServiceFrameworkTest, ThrowingInitializeIsLoggedAndTheNextServiceStillStarts) {
    LogCapture log;
    Engine::Node* node = Engine::Node::Create("Services");
    node->AddComponent<ServiceA>();
    // The throwing service sits in the middle, so one started before it and one started after it
    // can both be checked.
    node->AddComponent<ServiceB>(true);
    node->AddComponent<ServiceC>();
    auto* manager = node->AddComponent<ServiceManager>();
    Engine::RoutineHandle routine = manager->Initialize();
    driver.Step(2);
    // Two steps have tried A and B. The routine must still be alive with C to come, so the
    // exception from B may not end the walk.
    EXPECT_FALSE(routine.IsDone());
    driver.Step();
    ASSERT_EQ(initialized.size(), 3u);
    EXPECT_EQ(initialized[2].first, "C");
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    // The message has to carry the class name. The label handed to the base is just "B", so a log
    // built from the label would not match.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ServiceB"));
    EXPECT_FALSE(node->GetComponent<ServiceB>()->isInitialized());
    EXPECT_TRUE(node->GetComponent<ServiceC>()->isInitialized());
}

TEST_F(ServiceFrameworkTest, AddServiceInitialisesBeforeReturningAndTheWalkDoesNotRepeatIt) {
    Engine::Node* node = Engine::Node::Create("Services");
    node->AddComponent<ServiceA>();
    auto* manager = node->AddComponent<ServiceManager>();
    Engine::RoutineHandle routine = manager->Initialize();
    // Called before any frame is stepped, so C starts ahead of A although A was attached first and
    // the walk is already under way. The later count of two after three steps shows that the walk
    // passed over C.
    ServiceC* added = manager->AddService<ServiceC>();
    EXPECT_TRUE(added->isInitialized());
    ASSERT_EQ(initialized.size(), 1u);
    EXPECT_EQ(initialized[0].first, "C");
    driver.Step(3);
    EXPECT_TRUE(routine.IsDone());
    ASSERT_EQ(initialized.size(), 2u);
    EXPECT_EQ(initialized[1].first, "A");
}

TEST_F(ServiceFrameworkTest, RemoveAllServicesDestroysEveryService) {
    Engine::Node* node = Engine::Node::Create("Services");
    node->AddComponent<ServiceA>();
    node->AddComponent<ServiceC>();
    auto* manager = node->AddComponent<ServiceManager>();
    manager->RemoveAllServices<ServiceBase>();
    // The manager's list must be empty at once, while the component itself is looked up only after
    // a further frame step.
    EXPECT_TRUE(manager->services().empty());
    driver.Step();
    EXPECT_EQ(node->GetComponent<ServiceA>(), nullptr);
}

TEST_F(ServiceFrameworkTest, LocatorIsKeyedByExactRunTimeType) {
    Engine::Node* node = Engine::Node::Create("Services");
    auto* derived = node->AddComponent<DerivedC>();
    ServiceLocator& locator = ServiceLocator::instance();
    locator.SetService(derived);
    EXPECT_EQ(locator.GetService<DerivedC>(), derived);
    // The object is a ServiceC by inheritance, but asking for a base class finds nothing: the key
    // is DerivedC alone, with no search up the hierarchy.
    EXPECT_EQ(locator.GetService<ServiceC>(), nullptr);
    EXPECT_EQ(locator.GetService<ServiceBase>(), nullptr);
    EXPECT_FALSE(locator.HasService<ServiceC>());

    auto* second = node->AddComponent<DerivedC>();
    // A second object of the same class replaces the first under the same key.
    locator.SetService(second);
    EXPECT_EQ(locator.GetService<DerivedC>(), second);
    // Removal goes by the object's class, whatever object is stored.
    locator.RemoveService(derived);
    EXPECT_FALSE(locator.HasService<DerivedC>());
}

TEST_F(ServiceFrameworkTest, LocatorResetGivesAFreshLocatorQueuedForTheNextReset) {
    Engine::Node* node = Engine::Node::Create("Services");
    ServiceLocator& first = ServiceLocator::instance();
    first.SetService(node->AddComponent<ServiceA>());
    ResetQueue::RunResetSteps();
    // Fetched again after the reset instead of reusing the earlier reference. This call also puts
    // the new locator into the queue, which is the single step counted below, and TearDown then
    // runs it.
    ServiceLocator& fresh = ServiceLocator::instance();
    EXPECT_FALSE(fresh.HasService<ServiceA>());
    EXPECT_EQ(ResetQueue::ResetStepsCount(), 1);
}

// ---- reset queue ---------------------------------------------------------

std::vector<std::string> resetOrder;

// A resettable that records its name first, then either throws or calls its hook. A name in the
// list therefore means that Reset was entered, not that it succeeded, and whatever the hook
// registers comes after the object's own entry.
class Named : public IResettable {
public:
    explicit Named(std::string name, bool throws = false) : name(std::move(name)), throws(throws) {}
    void Reset() override {
        resetOrder.push_back(name);
        if (throws)
            throw std::runtime_error("reset failed");
        if (onReset)
            onReset();
    }
    std::string name;
    bool throws;
    std::function<void()> onReset;
};

class ResetQueueTest : public ::testing::Test {
protected:
    // The queue is drained before the list is cleared. In the opposite order, a leftover step that
    // records its name would show up in the next test's result.
    void SetUp() override {
        ResetQueue::RunResetSteps();
        resetOrder.clear();
    }
};

TEST_F(ResetQueueTest, OrderTable) {
    // One scenario: the function registers some of three fresh objects, and the expected list
    // holds the names in the order their resets must run.
    struct Case {
        const char* name;
        std::function<void(Named& a, Named& b, Named& c)> queue;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"registration order without providers",
         [](Named& a, Named& b, Named& c) {
             IResettableExtensions::RegisterForReset(&a);
             IResettableExtensions::RegisterForReset(&b);
             IResettableExtensions::RegisterForReset(&c);
         },
         {"A", "B", "C"}},
        {"dependant registered first",
         [](Named& a, Named& b, Named&) {
             // The second argument lists providers, functions returning an object that must be
             // reset earlier. Here b names a before a is queued, so plain registration order would
             // give B, A.
             IResettableExtensions::RegisterForReset(&b, {[&a]() -> IResettable* { return &a; }});
             IResettableExtensions::RegisterForReset(&a);
         },
         {"A", "B"}},
        {"dependency registered first",
         [](Named& a, Named& b, Named&) {
             IResettableExtensions::RegisterForReset(&a);
             IResettableExtensions::RegisterForReset(&b, {[&a]() -> IResettable* { return &a; }});
         },
         {"A", "B"}},
        {"a provider returning null constrains nothing",
         [](Named& a, Named& b, Named&) {
             // The provider list is not empty, but its answer is null, so a keeps its place by
             // registration.
             IResettableExtensions::RegisterForReset(&a, {[]() -> IResettable* { return nullptr; }});
             IResettableExtensions::RegisterForReset(&b);
         },
         {"A", "B"}},
        {"second registration adds no dependency",
         [](Named& a, Named& b, Named&) {
             IResettableExtensions::RegisterForReset(&a);
             IResettableExtensions::RegisterForReset(&b);
             // Were this late dependency on b honoured, the result would be B, A. The expected
             // list also shows that registering a twice resets it once.
             IResettableExtensions::RegisterForReset(&a, {[&b]() -> IResettable* { return &b; }});
         },
         {"A", "B"}},
        // S (c) must follow P (b) and precede D (a), sorted list already [D, P]:
        // S goes directly before its first dependant.
        {"contradiction goes before the first dependant",
         [](Named& a, Named& b, Named& c) {
             // The three needs form a ring: a after c, b after a, c after b. No order meets them
             // all; C, A, B keeps the first two and gives up the third.
             IResettableExtensions::RegisterForReset(&a, {[&c]() -> IResettable* { return &c; }});
             IResettableExtensions::RegisterForReset(&b, {[&a]() -> IResettable* { return &a; }});
             IResettableExtensions::RegisterForReset(&c, {[&b]() -> IResettable* { return &b; }});
         },
         {"C", "A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetOrder.clear();
        // Made anew for each case and alive until the run below is over, since the queue is handed
        // their plain addresses.
        Named a("A"), b("B"), cc("C");
        c.queue(a, b, cc);
        ResetQueue::RunResetSteps();
        EXPECT_EQ(resetOrder, c.expected);
        // The run must leave nothing behind, or the next case would start with steps pointing at
        // objects that no longer exist.
        EXPECT_EQ(ResetQueue::ResetStepsCount(), 0);
    }
}

TEST_F(ResetQueueTest, ThrowingResetIsIsolated) {
    LogCapture log;
    // The thrower is in the middle, so C in the expected order proves that the run went on after
    // the exception.
    Named a("A"), b("B", true), c("C");
    IResettableExtensions::RegisterForReset(&a);
    IResettableExtensions::RegisterForReset(&b);
    IResettableExtensions::RegisterForReset(&c);
    ResetQueue::RunResetSteps();
    EXPECT_EQ(resetOrder, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    // The error names the class, Named, and not the instance's own name, B.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Named couldn't be reset."));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Resetting "));
}

TEST_F(ResetQueueTest, RegistrationFromInsideResetRunsLastInTheSameRun) {
    Named a("A"), b("B"), late("late");
    // The hook fires while a is being reset and b is still waiting. The newcomer must go behind b,
    // yet still be run before RunResetSteps returns.
    a.onReset = [&] { IResettableExtensions::RegisterForReset(&late); };
    IResettableExtensions::RegisterForReset(&a);
    IResettableExtensions::RegisterForReset(&b);
    ResetQueue::RunResetSteps();
    EXPECT_EQ(resetOrder, (std::vector<std::string>{"A", "B", "late"}));
    EXPECT_EQ(ResetQueue::ResetStepsCount(), 0);
}

TEST_F(ResetQueueTest, NullRegistrationWarns) {
    LogCapture log;
    // Null is turned down with a warning and takes no place in the queue, so a later run has no
    // null entry to call.
    IResettableExtensions::RegisterForReset(nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Cannot queue null resettable."));
    EXPECT_EQ(ResetQueue::ResetStepsCount(), 0);
}

}  // namespace

}  // namespace service_framework_test
