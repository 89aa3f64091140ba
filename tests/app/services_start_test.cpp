// The second half of the boot over the data load's fixture: what the data load
// waits for of the preloader, the services start after the player and the
// data, and what it hands on (the content switch, the event progress, the
// clock's maximum pause).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "boot/BootState.h"
#include "boot/ServicesStart.h"
#include "data/DataManager.h"
#include "economy/EconomyServiceBehaviour.h"
#include "engine/Node.h"
#include "engine/testing/LogCapture.h"
#include "tests/data/PipelineFixture.h"

namespace services_start_test {

namespace {

using Engine::LogType;
using Testing::PipelineTest;

// The boot's order: the data load, then the services start.
Engine::Routine LoadAndStart(DataManager* data, DataLoadConditions conditions) {
    // Yielding the load routine suspends this one until the load has ended, so the services start
    // is not even created before then. The conditions are taken by value because a coroutine keeps
    // its parameters in its own frame, where they outlast the caller's.
    Engine::Routine load = data->LoadDataAsync(std::move(conditions));
    co_yield std::move(load);
    Engine::Routine start = ServicesStart::Run(data->shared());
    co_yield std::move(start);
}

TEST_F(PipelineTest, TheBootsConditionsAskTheBootState) {
    {
        // Without a boot state nothing is held back.
        DataLoadConditions conditions = ServicesStart::BootConditions(nullptr);
        EXPECT_TRUE(conditions.abTestsSettled());
        EXPECT_TRUE(conditions.generatorLoaded("data"));
        EXPECT_TRUE(conditions.bundlesToLoad().empty());
    }
    AddContent(true);
    StartBundles();
    auto state = std::make_shared<BootState>();
    DataLoadConditions conditions = ServicesStart::BootConditions(state);
    // Filled after the conditions were built. That they return this list shows that they ask the
    // state at the moment of the call and hold no copy from the time they were made.
    state->bundlesToLoad = bootBundles;
    // With this bundle gone, the "event" generator must read as not loaded while "data" is
    // unaffected, so the answer follows the bundles actually loaded and not the list in the state.
    Moorfield::Services::AssetManagement::AssetManager::Instance().UnloadBundleAssets("eventcommon", true);
    EXPECT_FALSE(conditions.abTestsSettled());
    EXPECT_FALSE(conditions.generatorLoaded("event"));
    EXPECT_TRUE(conditions.generatorLoaded("data"));
    EXPECT_EQ(conditions.bundlesToLoad(), bootBundles);
    // Raising the event must turn the same condition object from false to true, as the load keeps
    // asking it while it waits.
    state->Raise(state->abTestsSettled);
    EXPECT_TRUE(conditions.abTestsSettled());
}

TEST_F(PipelineTest, TheBootsDataLoadEnablesTheEconomyBehaviour) {
    AddContent(false);
    StartBundles();
    auto state = std::make_shared<BootState>();
    state->bundlesToLoad = bootBundles;
    // Set up front, because the load asks for it and nothing in this test raises the event later.
    state->abTestsSettled = true;
    Engine::Node* services = Engine::Node::Create("Services");
    auto* economy = services->AddComponent<EconomyServiceBehaviour>();
    // Switched off first, so that finding it enabled afterwards can only be the work of the load.
    economy->SetEnabled(false);
    auto* manager = services->AddComponent<ServiceManager>();
    ServiceManager::SetInstance(manager);
    DataManager* data = DataManager::instance();
    Engine::RoutineHandle load =
        runner->StartRoutine(data->LoadDataAsync(ServicesStart::BootConditions(state)));
    ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_TRUE(economy->enabled());
    // The instance pointer is static and would otherwise go on pointing at this test's manager in
    // the tests that follow.
    ServiceManager::SetInstance(nullptr);
}

TEST_F(PipelineTest, TheServicesStartWaitsForPlayerAndDataThenStartsTheServices) {
    AddContent(true);
    StartBundles();
    Engine::Node* servicesNode = Engine::Node::Create("Services");
    auto* manager = servicesNode->AddComponent<ServiceManager>();
    ServiceManager::SetInstance(manager);
    // With no user the services start has to hold, even once the data is complete. The saved event
    // name is made to differ from the shipped "Fair" so that the progress reset can be seen as
    // well.
    users.hasUser = false;
    users.eventContentName = std::string("Spring");
    DataManager* data = DataManager::instance();
    int raised = 0;
    // The check inside the callback fixes the order: the data must already read as initialised
    // while its listeners are being told.
    auto subscription = data->onInitialized.Subscribe([&] {
        ++raised;
        EXPECT_TRUE(data->isInitialized());
    });
    // Started ahead of the data load, so it has to wait for two things in turn. Once the data is
    // in, three more frames without a user must change nothing.
    Engine::RoutineHandle services = runner->StartRoutine(ServicesStart::Run(data->shared()));
    ASSERT_TRUE(RunDataLoad());
    driver.Step(3);
    EXPECT_FALSE(services.IsDone());
    EXPECT_EQ(users.postInitializations, 0);
    users.hasUser = true;
    ASSERT_TRUE(StepUntil([&] { return services.IsDone(); }));
    EXPECT_EQ(users.postInitializations, 1);
    EXPECT_EQ(users.modesSet, std::vector<UserDataContent>{UserDataContent::Permanent});
    // An exact list, so the order counts: the user is activated before the save loop begins, and
    // each happens once.
    EXPECT_EQ(user.calls, (std::vector<std::string>{"Activate", "BeginSaveLoop"}));
    EXPECT_TRUE(data->isInitialized());
    EXPECT_EQ(raised, 1);
    // The loaded event differs from the saved one: its progress starts over.
    EXPECT_EQ(users.eventContentName, std::optional<std::string>("Fair"));
    EXPECT_EQ(users.eventProgressResets, 1);
    EXPECT_EQ(users.nextEventTimesCleared, 1);
    ServiceManager::SetInstance(nullptr);
}

TEST_F(PipelineTest, TheServicesStartGivesTheClockTheDesignDatasMaximumPause) {
    coreSettings = R"({"_maxGamePauseTime": 1234})";
    AddContent(false);
    StartBundles();
    TimerService* clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
    driver.Step();
    DataManager* data = DataManager::instance();
    int raised = 0;
    // Holds the clock's limit as it was at the moment the event fired. Looking at the clock after
    // the routine ended could not tell whether the limit came before or after the event.
    std::optional<double> atInitialized;
    auto subscription = data->onInitialized.Subscribe([&] {
        ++raised;
        atInitialized = clock->maxPauseSeconds();
    });
    users.hasUser = false;
    Engine::RoutineHandle all = runner->StartRoutine(LoadAndStart(data, Conditions()));
    // All data is loaded here but there is still no user, so the limit has been read from the
    // content and not yet handed to the clock.
    ASSERT_TRUE(StepUntil([&] { return data->allDataLoaded(); }));
    driver.Step(3);
    EXPECT_EQ(clock->maxPauseSeconds(), std::nullopt) << "not before the services start";
    users.hasUser = true;
    ASSERT_TRUE(StepUntil([&] { return all.IsDone(); }));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(atInitialized, 1234.0) << "in place when the data reads as initialised";
}

TEST_F(PipelineTest, ASwitchOfContentPreloadsTheCurrentSeason) {
    AddContent(false);
    StartBundles();
    // The services start switches to the permanent world.
    users.content = UserDataContent::TimeLimitedEvent;
    users.seasonIndex = 1;
    DataManager* data = DataManager::instance();
    Engine::RoutineHandle all = runner->StartRoutine(LoadAndStart(data, Conditions()));
    ASSERT_TRUE(StepUntil([&] { return all.IsDone(); }));
    EXPECT_EQ(Testing::CountingSeason::goalTargets, 1);
    EXPECT_EQ(Testing::CountingSeason::activeBusinesses, 1);

    // A season index beyond the list is logged, not thrown.
    users.seasonIndex = 5;
    Engine::Testing::LogCapture logs;
    // The services start left the content on Permanent, so the test leaves and comes back to get a
    // fresh switch. Index 5 must be logged, and the counter must stay at 1 because no season was
    // preloaded.
    users.SetContentMode(UserDataContent::TimeLimitedEvent);
    users.SetContentMode(UserDataContent::Permanent);
    EXPECT_TRUE(logs.Contains(LogType::Error, "season index 5"));
    EXPECT_EQ(Testing::CountingSeason::goalTargets, 1);
}

TEST_F(PipelineTest, EventProgressIsResetExactlyWhenTheEventChanged) {
    // Resets counts the event progress starting over, cleared counts the next event times being
    // dropped. With "Fair" loaded and "Spring" saved, progress resets once; forced debug times
    // then keep the event times, giving 1 and 0. With no event loaded at all, forcing does not
    // keep them, giving 1 and 1.
    struct Case {
        bool withEvent;
        const char* saved;
        bool forceDebugTimes;
        int resets;
        int cleared;
    };
    const Case cases[] = {
        {true, "Fair", false, 0, 0},
        {true, "Spring", false, 1, 1},
        {true, "Spring", true, 1, 0},
        {false, "Spring", true, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case needs a new data manager and its own bundles, so the queue is run, the bundles
        // are cleared, and the instance is fetched again further down.
        ResetQueue::RunResetSteps();
        bundles.Clear();
        AddContent(c.withEvent);
        StartBundles();
        users.eventContentName = std::string(c.saved);
        users.forceDebugTimes = c.forceDebugTimes;
        // The fake user data lives as long as the whole test, so its counters go back to zero for
        // each case.
        users.eventProgressResets = 0;
        users.nextEventTimesCleared = 0;
        DataManager* data = DataManager::instance();
        Engine::RoutineHandle all = runner->StartRoutine(LoadAndStart(data, Conditions()));
        ASSERT_TRUE(StepUntil([&] { return all.IsDone(); })) << c.saved;
        EXPECT_EQ(users.eventProgressResets, c.resets) << c.saved << c.withEvent;
        EXPECT_EQ(users.nextEventTimesCleared, c.cleared) << c.saved << c.withEvent;
        EXPECT_TRUE(data->isInitialized());
    }
}

}  // namespace

}  // namespace services_start_test
