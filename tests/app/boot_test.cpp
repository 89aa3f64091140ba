// The game controller's pause, resume and reset triggers, the bootstrap's
// sequence orders, the preloader's dialogs and the intro.

#include <gtest/gtest.h>

#include "app/FeatureSettings.h"
#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/IntroSequence.h"
#include "boot/LoadingSceneController.h"
#include "boot/Preloader.h"
#include "characters/screens/ScreenServices.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/SaveRoots.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeDataManager.h"
#include "support/FakeLocalNotifications.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeScreens.h"
#include "support/FakeTelvar.h"
#include "support/FakeUserDataService.h"
#include "support/OfflineConnection.h"
#include "ui/GameScreenManager.h"

namespace boot_test {

namespace {

using Engine::Testing::FrameDriver;

// A controller on a node, not started: tests set its flags by hand.
struct ControllerFixture : ::testing::Test {
    // The doubles are members and so exist before this body runs. The instance is set by hand
    // because the code under test looks the controller up through BaseGameController.
    ControllerFixture() {
        Engine::SceneManager::Register("boot-empty", [] {});
        driver.LoadScene("boot-empty");
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);  // no Awake: no store services, no load routine
        controller = node->AddComponent<GameController>();
        BaseGameController::SetInstance(controller);
    }
    // The instance is a static pointer that outlives the test. This body runs before the members
    // are destroyed, so the pointer is cleared before the driver goes and takes the controller's
    // node with it.
    ~ControllerFixture() override { BaseGameController::SetInstance(nullptr); }

    // Declared first, so it is built before the doubles and destroyed after them.
    FrameDriver driver;
    Testing::OfflineConnection offline;
    Testing::FakeTelvar telvar;
    GameController* controller = nullptr;
};

// The same pause is sent before and after isInitialized is set, which shows that this flag alone
// holds back both the event and the session calls.
TEST_F(ControllerFixture, PauseAndResumeDoNothingBeforeStartUpHasFinished) {
    int raised = 0;
    auto subscription = controller->onApplicationPause.Subscribe([&](bool) { ++raised; });
    controller->HandleApplicationPause(true);
    controller->HandleApplicationPause(false);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(telvar.Count("sessionEnd"), 0);
    EXPECT_EQ(telvar.Count("sessionBegin"), 0);

    controller->isInitialized = true;
    controller->HandleApplicationPause(true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(telvar.Count("sessionEnd"), 1);
}

// No TimerService exists here. The resume still begins a session, but the pause event is not
// raised, so listeners cannot count on one event for each resume.
TEST_F(ControllerFixture, AResumeWithoutAGameClockRaisesNoResumeEvent) {
    controller->isInitialized = true;
    std::vector<bool> raised;
    auto subscription =
        controller->onApplicationPause.Subscribe([&](bool paused) { raised.push_back(paused); });
    controller->HandleApplicationPause(false);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(telvar.Count("sessionBegin"), 1);
}

TEST_F(ControllerFixture, ATooLongPauseBlocksSavingAndShowsTheButtonlessReloadDialog) {
    Testing::FakeDataManager data;
    // Overwrite fills the text fields by their stored names, so the expected title "Error" and
    // content "Reload" come from here and not from defaults in the code.
    Engine::Fields::Overwrite(
        data.texts, Engine::Json{{"_error", {{"_text", "Error"}}}, {"_reloadGame", {{"_text", "Reload"}}}});
    Testing::FakeScreenManager screens;
    Engine::Node::Create("Clock")->AddComponent<TimerService>();
    driver.Step();
    // The limit is 600 seconds: the five minutes below (300 s) stay under it and resume normally,
    // while the two hours (7200 s) go over it.
    TimerService::instance()->SetMaxPauseSeconds(600);
    controller->isInitialized = true;
    std::vector<bool> raised;
    auto subscription =
        controller->onApplicationPause.Subscribe([&](bool paused) { raised.push_back(paused); });

    // A short pause resumes normally.
    TimerService::instance()->OnPause(true);
    driver.clock().Advance(std::chrono::minutes(5));
    TimerService::instance()->OnPause(false);
    controller->HandleApplicationPause(false);
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_FALSE(controller->settings()->blockSaving);

    // Two hours away: saving blocked, the dialog without a button, no event.
    TimerService::instance()->OnPause(true);
    driver.clock().Advance(std::chrono::hours(2));
    controller->HandleApplicationPause(false);
    // The one entry is left from the short pause; the long one added none.
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(controller->settings()->blockSaving);
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "BasicDialog");
    // The screen manager double only notes a request. Nothing is shown until the test opens it, so
    // the request and the dialog's contents are checked in turn.
    screens.OpenPending();
    ASSERT_EQ(screens.dialog->shown.size(), 1u);
    EXPECT_EQ(screens.dialog->shown[0].title, "Error");
    EXPECT_EQ(screens.dialog->shown[0].content, "Reload");
    EXPECT_FALSE(screens.dialog->shown[0].hasOk);
    EXPECT_TRUE(screens.dialog->shown[0].hideCancel);
}

// Negative hours become 0 and minutes are held to 0 to 59 before both are turned into seconds. So
// -3 h 75 m gives 0 h 59 m, or 3540 s, while 2 h 30 m passes unchanged as 9000 s.
TEST_F(ControllerFixture, SimulateTimeClampsItsHoursAndMinutes) {
    struct Case {
        int hours, minutes;
        int64_t seconds;
    };
    for (const Case& c : {Case{-3, 75, 59 * 60}, Case{2, 30, 9000}, Case{0, -5, 0}, Case{1, 59, 7140}}) {
        controller->SimulateTime(c.hours, c.minutes);
        EXPECT_EQ(controller->lastSimulatedSeconds, c.seconds) << c.hours << "h " << c.minutes << "m";
    }
}

// --- the return-ad reminder ------------------------------------------------------

struct ReminderFixture : ControllerFixture {
    // FeatureSettings is one shared object, so it is reset before and after each test; otherwise
    // flags set here would reach the next one.
    ReminderFixture() {
        FeatureSettings::ResetInstance();
        controller->isInitialized = true;
    }
    ~ReminderFixture() override { FeatureSettings::ResetInstance(); }
    // Sets the two feature flags and the longest away time of each kind of content, in seconds.
    // The defaults differ (3600 and 1800), so a scheduled delay shows which content's settings
    // were used.
    void Flags(bool main, bool event, int64_t mainMax = 3600, int64_t eventMax = 1800) {
        FeatureSettings::instance().SetFeature(FeatureSettings::Feature::MainReturnAdEnabled, main);
        FeatureSettings::instance().SetFeature(FeatureSettings::Feature::EventReturnAdEnabled, event);
        FeatureSettings::instance().ProcessFeatureSettingsData(
            Engine::Json{{"mainReturnAdSettings", {{"maximumTime", mainMax}}},
                         {"eventReturnAdSettings", {{"maximumTime", eventMax}}}});
        // The flags are set once more after the settings were processed, so that the test's values
        // stand whatever the processing did to them.
        FeatureSettings::instance().SetFeature(FeatureSettings::Feature::MainReturnAdEnabled, main);
        FeatureSettings::instance().SetFeature(FeatureSettings::Feature::EventReturnAdEnabled, event);
    }
    Testing::FakeUserDataService player;
    Testing::FakeLocalNotifications notifications;
};

// There are two levels of refusal. With the flag off, no permission asked, or content that is
// neither main nor event, nothing is touched at all. Once past these, the old reminder is
// cancelled first, and a new one is scheduled only if something auto-collects and the maximum time
// is above 0.
TEST_F(ReminderFixture, APauseSchedulesTheReminderOfTheActiveContent) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        UserDataContent content;
        bool main, event, autoCollect, permission;
        int64_t maximum;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"main, auto-collecting",
         UserDataContent::Permanent,
         true,
         false,
         true,
         true,
         3600,
         {"cancel WelcomeBackVideoAd", "schedule WelcomeBackVideoAd 3600"}},
        {"main, nothing collects",
         UserDataContent::Permanent,
         true,
         false,
         false,
         true,
         3600,
         {"cancel WelcomeBackVideoAd"}},
        {"main flag off", UserDataContent::Permanent, false, true, true, true, 3600, {}},
        {"no permission asked", UserDataContent::Permanent, true, true, true, false, 3600, {}},
        {"no settings arrived",
         UserDataContent::Permanent,
         true,
         false,
         true,
         true,
         0,
         {"cancel WelcomeBackVideoAd"}},
        {"event",
         UserDataContent::TimeLimitedEvent,
         false,
         true,
         true,
         true,
         3600,
         {"cancel WelcomeBackVideoAdEvent", "schedule WelcomeBackVideoAdEvent 3600"}},
        {"neither content", UserDataContent::Both, true, true, true, true, 3600, {}},
    };
    for (const Case& c : cases) {
        // One recorder and one controller serve all rows, so the calls of the row before must be
        // dropped.
        notifications.calls.clear();
        player.content = c.content;
        player.permissionRequested = c.permission;
        // Both kinds of content get the same auto-collect value, so only the active content
        // decides which reminder a row gets.
        player.permanentAutoCollect = player.eventAutoCollect = c.autoCollect;
        Flags(c.main, c.event, c.maximum, c.maximum);
        controller->HandleApplicationPause(true);
        EXPECT_EQ(notifications.calls, c.calls) << c.what;
    }
}

// The content passed second is the one being left, and its flag decides. Main's flag is on, so the
// first call cancels main's reminder and schedules the event's after 1800 s, although the event's
// own flag is off. On the way back the event is the one left, and nothing happens.
TEST_F(ReminderFixture, ASwitchToTheEventMovesTheReminderToTheEvent) {
    Flags(true, false);
    player.eventAutoCollect = true;
    controller->ScheduleWelcomeBackNotificaitonOnContentChanged(UserDataContent::TimeLimitedEvent,
                                                                UserDataContent::Permanent);
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"cancel WelcomeBackVideoAd",
                                                             "schedule WelcomeBackVideoAdEvent 1800"}));
    notifications.calls.clear();
    controller->ScheduleWelcomeBackNotificaitonOnContentChanged(UserDataContent::Permanent,
                                                                UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(notifications.calls.empty());  // the event's flag is off
}

// Flags and auto-collecting are set as for a reminder that would be scheduled, which leaves
// isInitialized as the condition on trial.
TEST_F(ReminderFixture, NothingIsScheduledBeforeStartUpHasFinished) {
    controller->isInitialized = false;
    Flags(true, true);
    player.permanentAutoCollect = true;
    controller->HandleApplicationPause(true);
    EXPECT_TRUE(notifications.calls.empty());
}

// --- the bootstrap's start-up sequences --------------------------------------------

struct BootstrapFixture : ControllerFixture {
    // Unlike the base fixture, this one activates the controller. The save store is a member and
    // so already exists by then. User and progress are put in by hand instead of being loaded, and
    // the current terms version is 2, against which the tests set the version the player has
    // viewed.
    BootstrapFixture() {
        Engine::Node* services = Engine::Node::Create("Services");
        services->AddComponent<SequenceService>()->Initialize();
        controller->node()->SetActive(true);
        // Set again after the activation, so that this controller is the current one whatever
        // waking it did.
        BaseGameController::SetInstance(controller);
        controller->user = std::make_shared<User>();
        controller->permanentContentProgression = std::make_shared<UserProgressData>();
        Engine::Fields::Overwrite(data.configuration, Engine::Json{{"_tosVersion", 2}});
        driver.Step();
    }
    // Reads the sequences that really started from the log, while queuedStartUpSequences holds
    // what was queued. The prefix "[GameController] start-up sequence: " is 36 characters long, so
    // substr(36) leaves the bare name; a change to that log text must be made here too.
    std::vector<std::string> Started() {
        std::vector<std::string> started;
        for (const auto& entry : log.entries())
            if (entry.message.rfind("[GameController] start-up sequence: ", 0) == 0)
                started.push_back(entry.message.substr(36));
        return started;
    }
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeDataManager data;
    Engine::Testing::LogCapture log;
};

// Comparing both lists shows that each queued sequence also got its turn, in the same order.
// Afterwards the first-start mark is gone from the user, so the next boot takes the returning
// player's path.
TEST_F(BootstrapFixture, AFirstStartQueuesTheSeasonTheIntroAndTheEntryThenTheAds) {
    controller->StartOnGameBootStartRoutine();
    driver.Advance(3);
    const std::vector<std::string> expected = {"new-season dialog", "intro story scene", "first-start entry",
                                               "welcome back", "ad start"};
    EXPECT_EQ(controller->queuedStartUpSequences, expected);
    EXPECT_EQ(Started(), expected);
    EXPECT_FALSE(SaveRoots::IsFirstStart(controller->user));
    EXPECT_EQ(telvar.Count("gameAction:firstStart"), 1);
}

// The viewed version 2 equals the current version 2, so no terms are due and the list begins with
// the entry.
TEST_F(BootstrapFixture, AReturningPlayerGetsTheTermsOnlyWhenANewVersionIsDue) {
    SaveRoots::ClearFirstStart(controller->user);
    SaveRoots::UpdateTosVersionViewed(controller->user, 2);
    controller->StartOnGameBootStartRoutine();
    driver.Advance(3);
    EXPECT_EQ(
        controller->queuedStartUpSequences,
        (std::vector<std::string>{"returning-player entry", "forced news", "welcome back", "ad start"}));
}

// Viewed version 1 is below the current 2, so the terms are queued ahead of everything else.
// Having shown them must also record version 2, or they would come back at each start.
TEST_F(BootstrapFixture, TheTermsComeFirstAndWaitForTheIntroToEnd) {
    SaveRoots::ClearFirstStart(controller->user);
    SaveRoots::UpdateTosVersionViewed(controller->user, 1);
    controller->StartOnGameBootStartRoutine();
    driver.Advance(3);
    EXPECT_EQ(controller->queuedStartUpSequences,
              (std::vector<std::string>{"terms dialog", "returning-player entry", "forced news",
                                        "welcome back", "ad start"}));
    EXPECT_EQ(Started(), controller->queuedStartUpSequences);
    EXPECT_FALSE(SaveRoots::ShouldViewTos(controller->user, 2));
}

// The feature tutorials are offered after the player's entry, the costume's
// first, each only once the screens are free; each one's end lets the next
// sequence start.
TEST_F(BootstrapFixture, TheFeatureTutorialsComeBeforeTheAdsOneAfterTheOther) {
    SaveRoots::ClearFirstStart(controller->user);
    SaveRoots::UpdateTosVersionViewed(controller->user, 2);
    std::vector<SeasonTutorials::Kind> offered;
    std::function<void()> finish;
    // The hook keeps the `done` callback instead of calling it, so a tutorial stays open until the
    // test calls `finish`. That is what makes the waiting of the second tutorial visible.
    GameController::seasonTutorial = [&](SeasonTutorials::Kind kind, std::function<void()> done) {
        offered.push_back(kind);
        finish = std::move(done);
    };
    controller->StartOnGameBootStartRoutine();
    driver.Advance(3);
    EXPECT_EQ(controller->queuedStartUpSequences,
              (std::vector<std::string>{"returning-player entry", "forced news", "welcome back",
                                        "costume tutorial", "collectors tutorial", "ad start"}));
    // Both tutorials are already in the queue here, yet neither has been offered: being queued and
    // being started are separate steps.
    EXPECT_TRUE(offered.empty()) << "no screens yet: the tutorial waits for them";
    Engine::Node* root = Engine::Node::Create("Screens");
    auto* screens = root->AddComponent<GameScreenManager>();
    ScreenServices::Install([screens] {
        ScreenServices services;
        services.gameScreens = screens;
        return services;
    });
    driver.Advance(1);
    ASSERT_EQ(offered, (std::vector<SeasonTutorials::Kind>{SeasonTutorials::Kind::Costume}))
        << "the collectors' waits for the costume's end";
    finish();
    driver.Advance(1);
    EXPECT_EQ(offered, (std::vector<SeasonTutorials::Kind>{SeasonTutorials::Kind::Costume,
                                                           SeasonTutorials::Kind::Collectors}));
    finish();
    driver.Advance(2);
    EXPECT_EQ(Started().back(), "ad start");
    // Both hooks are static and would outlive the test. The tutorial hook refers to the local
    // `offered` and `finish`, and the screens belong to this driver, so they must be taken out
    // before the test returns.
    GameController::seasonTutorial = nullptr;
    ScreenServices::Install(nullptr);
}

// --- mass reboot and the reload after a long absence ------------------------------

TEST(MassRebootTracker, RaisesOnlyWhenTheCounterGrowsPastItsFirstValue) {
    FrameDriver driver;
    struct Case {
        std::vector<Engine::Json> values;
        int raised;
    };
    // The first valid value only sets the baseline, and each later growth raises once. {3, 3, 2,
    // 4} raises at 4 alone, {1, 2, 3} at 2 and at 3. Invalid values do not become the baseline:
    // after "5" the 1 does, after -1 the 4 does, and after 2.5 the 2 does, so the 9 raises.
    const std::vector<Case> cases = {
        {{3, 3, 2, 4}, 1}, {{7}, 0}, {{1, 2, 3}, 2}, {{"5", 1, 2}, 1}, {{-1, 4, 4}, 0}, {{2.5, 2, 9}, 1},
    };
    // Backend and tracker are new for each row, so no baseline is carried from one row to the
    // next.
    for (const Case& c : cases) {
        Testing::FakeBackendServiceCallManager backend;
        Engine::Testing::LogCapture log;
        MassRebootTracker tracker;
        int raised = 0;
        auto subscription = tracker.onMassRebootRequired.Subscribe([&] { ++raised; });
        for (const auto& value : c.values)
            backend.DeliverAuxiliary(Engine::Json{{"massRebootCount", value}});
        EXPECT_EQ(raised, c.raised) << Engine::Json(c.values).dump();
    }
}

// A value of the wrong type and a negative integer get different messages. The counter stays empty
// after both, so the next valid value would still count as the first.
TEST(MassRebootTracker, InvalidValuesAreLoggedAndChangeNothing) {
    FrameDriver driver;
    Testing::FakeBackendServiceCallManager backend;
    Engine::Testing::LogCapture log;
    MassRebootTracker tracker;
    backend.DeliverAuxiliary(Engine::Json{{"massRebootCount", "text"}});
    backend.DeliverAuxiliary(Engine::Json{{"massRebootCount", -1}});
    EXPECT_FALSE(tracker._rebootCounter.has_value());
    EXPECT_TRUE(log.Contains(
        Engine::LogType::Error,
        "[MassRebootTracker] expected field massRebootCount to be an integer but received text"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "[MassRebootTracker] expected massRebootCount to be positive, received -1"));
}

// The reload threshold is 600 seconds away from the game, read from the remote settings, which
// count as fetched here.
struct ReloadFixture : ControllerFixture {
    ReloadFixture() {
        remote.fetched = true;
        remote.settings["GameReloadSettings"] =
            Engine::Json{{"isEnabled", true}, {"awayDurationInSeconds", 600}};
        controller->user = std::make_shared<User>();
    }
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeRemoteConfigService remote;
};

// Two hours (7200 s) are over the 600 s threshold and reset; five minutes (300 s) are not. Three
// hours do not reset either when the pause was announced as an ad, because the reason outweighs
// the duration.
TEST_F(ReloadFixture, AResumeAfterLongerThanTheAwayThresholdResets) {
    struct Case {
        std::chrono::seconds away;
        bool ads;
        bool resets;
    };
    for (const Case& c :
         {Case{std::chrono::hours(2), false, true}, Case{std::chrono::minutes(5), false, false},
          Case{std::chrono::hours(3), true, false}}) {
        GameReloaderController reloader(*controller);
        if (c.ads)
            reloader.SetPauseReasonToAds();
        reloader.OnPause(true);
        // The whole absence passes in one long frame instead of thousands of short ones.
        driver.StepFrame(double(c.away.count()));
        reloader.OnPause(false);
        EXPECT_EQ(reloader.isReloadImpending, c.resets) << c.away.count() << "s, ads " << c.ads;
        // The resume puts the reason back to Default whether it led to a reset or not.
        EXPECT_EQ(reloader._pauseReason, GameReloaderController::PauseReason::Default);
        // A reset sets this flag and clears the current instance. Both are put back so that the
        // next row starts from the same state.
        controller->isGameGoingToReset = false;
        BaseGameController::SetInstance(controller);
    }
}

// The ad reason covers a single pause. The same 3600 s away are excused the first time and cause a
// reload the second time, since nobody announced another ad.
TEST_F(ReloadFixture, AfterAnAdPauseTheNextPauseIsJudgedNormally) {
    GameReloaderController reloader(*controller);
    reloader.SetPauseReasonToAds();
    reloader.OnPause(true);
    driver.StepFrame(3600);
    reloader.OnPause(false);
    EXPECT_FALSE(reloader.isReloadImpending);
    reloader.OnPause(true);
    driver.StepFrame(3600);
    reloader.OnPause(false);
    EXPECT_TRUE(reloader.isReloadImpending);
}

// Five hours away against a threshold of one second would reload at once if the settings were
// enabled, so only isEnabled can hold it back.
TEST_F(ReloadFixture, WithoutSettingsOrDisabledNothingHappens) {
    remote.settings["GameReloadSettings"] = Engine::Json{{"isEnabled", false}, {"awayDurationInSeconds", 1}};
    GameReloaderController reloader(*controller);
    reloader.OnPause(true);
    driver.StepFrame(5 * 3600);
    reloader.OnPause(false);
    EXPECT_FALSE(reloader.isReloadImpending);
}

// The values are URL-encoded: a space becomes "+", and the "&" in the player id "p&1" becomes
// "%26", as a bare one would start a new parameter. The game services id keeps its key even when
// it has no value.
TEST_F(ControllerFixture, TheSupportPageCarriesTheDeviceThePlayerAndAnEmptyGameServicesId) {
    Testing::FakeDataManager data;
    data.configuration.zenDeskRootUrl = "https://help.example";
    Testing::FakeApplicationVersion version("1.2.3");
    Engine::Device::facts().deviceModel = "Pixel 9";
    Engine::Device::facts().operatingSystem = "Android 15";
    controller->user = std::make_shared<User>();
    controller->user->SetPlayerId("p&1");
    Moorfield::GenericStore::GenericStore::instance().Reset();
    EXPECT_EQ(controller->GetZenDeskUrl(),
              "https://help.example/?deviceModel=Pixel+9&deviceOS=Android+15&version=1.2.3&platformId=p%261"
              "&platform=android&gameServiceId=");
    SaveRoots::SetPurchased(controller->user, true);
    // "&mvp=yes" is 8 characters long and is appended at the very end, only once the user counts
    // as having purchased.
    EXPECT_EQ(controller->GetZenDeskUrl().substr(controller->GetZenDeskUrl().size() - 8), "&mvp=yes");
}

// Code that runs after a reset can no longer reach the controller through the instance, even
// though the object itself still exists.
TEST_F(ControllerFixture, ResetSetsGoingToResetAndClearsTheInstance) {
    controller->ResetGame();
    EXPECT_TRUE(controller->isGameGoingToReset);
    EXPECT_EQ(BaseGameController::instance(), nullptr);
}

// The second request comes while the first is pending and must not leave another reset waiting:
// after 1.1 s the reset has happened and isResetPending is false.
TEST_F(ControllerFixture, TwoDelayedResetsWithinTheDelayResetOnce) {
    controller->node()->SetActive(true);
    driver.Step();
    BaseGameController::SetInstance(controller);
    controller->ResetGameWithDelay(1);
    controller->ResetGameWithDelay(1);
    EXPECT_TRUE(controller->isResetPending());
    driver.Advance(1.1);
    EXPECT_TRUE(controller->isGameGoingToReset);
    EXPECT_FALSE(controller->isResetPending());
}

TEST(GameControllerGroups, ANumericUidGivesTheTestGroupByParity) {
    struct Case {
        const char* uid;
        const char* group;
    };
    // An even uid gives "B" and an odd one "A", but only if the whole text is a number that fits.
    // "12a" is refused despite its leading digits, and the twenty nines are too large for 64 bits.
    // "-7" is odd as well, though in C++ -7 % 2 is -1 and not 1.
    for (const Case& c : {Case{"1234", "B"}, Case{"1235", "A"}, Case{"abc", ""}, Case{"", ""},
                          Case{"12a", ""}, Case{"-7", "A"}, Case{"99999999999999999999", ""}})
        EXPECT_EQ(GameController::TestGroupForUid(c.uid), c.group) << c.uid;
}

struct ReplyFixture : ControllerFixture {
    ReplyFixture() {
        // Marked as accepted before the node is activated, because a load without accepted terms
        // would stop to show them and not get as far as the reply handlers.
        controller->_hasUsersTosPermission = true;
        controller->node()->SetActive(true);
        BaseGameController::SetInstance(controller);
        driver.Advance(5.5);  // the offline wait for a connection, then the reply handlers
    }
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeBackendServiceCallManager backend;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
};

// Only a string in backendDataOverride counts; the value true is ignored. Saving is blocked as
// soon as the reply arrives, so that old data cannot be written over the new, while the dialog
// waits until the data is initialized and the scene is loaded.
TEST_F(ReplyFixture, ADataOverrideStringBlocksSavingAndShowsTheResetDialogOnceTheGameRuns) {
    controller->user = std::make_shared<User>();
    backend.DeliverAuxiliary(Engine::Json{{"user", {{"uid", "1235"}}}});
    backend.DeliverAuxiliary(Engine::Json{{"backendDataOverride", true}});
    EXPECT_FALSE(controller->settings()->blockSaving);
    backend.DeliverAuxiliary(Engine::Json{{"backendDataOverride", "required"}});
    EXPECT_TRUE(controller->settings()->blockSaving);
    driver.Step(5);
    EXPECT_TRUE(screens.requests.empty());  // not before the game runs
    data.MarkInitialized();
    controller->bootState().sceneLoaded = true;
    driver.Step(2);
    ASSERT_EQ(screens.requests.size(), 1u);
    screens.OpenPending();
    ASSERT_EQ(screens.dialog->shown.size(), 1u);
    EXPECT_EQ(screens.dialog->shown[0].title, "Reset!");
    EXPECT_EQ(screens.dialog->shown[0].content,
              "Your data has been transferred or reset! Restart the game to continue!");
    EXPECT_EQ(screens.dialog->shown[0].okText, "OK!");
    driver.Advance(1.5);
    // The uid "1235" from the first reply is odd, which gives group "A".
    EXPECT_EQ(SaveRoots::zoltCoinsTestGroup(controller->user), "A");
}

// The count 1 is the baseline, so 2 and 3 both ask for a reboot, but only one dialog is requested.
// _massRebootQueued stays set while that dialog is open and is cleared once OK has been pressed,
// which is also when the reset comes.
TEST_F(ReplyFixture, TwoGrowingRebootCountsBeforeTheDialogClosesQueueOneDialog) {
    Engine::Node::Create("Services")->AddComponent<SequenceService>()->Initialize();
    driver.Step();
    auto* tracker = controller->massRebootTracker();
    ASSERT_NE(tracker, nullptr);
    backend.DeliverAuxiliary(Engine::Json{{"massRebootCount", 1}});
    backend.DeliverAuxiliary(Engine::Json{{"massRebootCount", 2}});
    backend.DeliverAuxiliary(Engine::Json{{"massRebootCount", 3}});
    driver.Step(3);
    ASSERT_EQ(screens.requests.size(), 1u);
    screens.OpenPending();
    ASSERT_EQ(screens.dialog->shown.size(), 1u);
    EXPECT_TRUE(controller->_massRebootQueued);
    EXPECT_FALSE(controller->isGameGoingToReset);
    ASSERT_TRUE(screens.dialog->lastOk);
    screens.dialog->lastOk();
    driver.Step(2);
    EXPECT_FALSE(controller->_massRebootQueued);
    EXPECT_TRUE(controller->isGameGoingToReset);
}

// --- the preloader's dialogs ------------------------------------------------------

struct PreloaderFixture : ::testing::Test {
    // The error dialog is a double that notes each call, set by hand where the scene would
    // normally link one.
    PreloaderFixture() {
        Engine::SceneManager::Register("boot-empty", [] {});
        driver.LoadScene("boot-empty");
        Engine::Node* node = Engine::Node::Create("Preloader");
        preloader = node->AddComponent<Preloader>();
        Engine::Node* dialogNode = Engine::Node::Create("ErrorDialog", node);
        dialog = dialogNode->AddComponent<Testing::FakeBasicDialog>();
        preloader->_errorDialog = dialog;
        // The boot routine starts with the node's first frame; these tests never step one.
    }
    FrameDriver driver;
    Testing::OfflineConnection offline;
    Preloader* preloader = nullptr;
    Testing::FakeBasicDialog* dialog = nullptr;
};

TEST_F(PreloaderFixture, TheErrorDialogIsChosenByTheErrorsKind) {
    using Kind = Preloader::ErrorKind;
    struct Case {
        Kind kind;
        std::string title, content, ok;
        bool hideCancel;
    };
    // These two bodies are filled by hand so that the rows below can recognise them.
    preloader->_insufficientRamDialogBodyFormatted = "ram body";
    preloader->_insufficientGraphicsDeviceDialogBodyFormatted = "gpu body";
    const std::string checkConnection =
        "Unable to connect with the server. Please ensure you have a stable internet or data connection and "
        "restart "
        "the game.";
    // The error's own message reaches the player only for MissingManifestResource, TypeLoad,
    // NullReference and Other; the other kinds show texts of their own. Cancel stays available for
    // Web, InsufficientMemory and InsufficientGraphicsDevice, and is hidden for the rest.
    const std::vector<Case> cases = {
        {Kind::Web, "UPDATE!",
         "An update is required and download failed. Please make sure you are online and try again!",
         "TRY AGAIN", false},
        {Kind::MissingManifestResource, "Manifest Error", "the message", "Quit", true},
        {Kind::FileNotFound, "Check Connection", checkConnection, "OKAY!", true},
        {Kind::MaintenanceMode, "MAINTENANCE", Preloader::MAINTENANCE_TEXT, "QUIT GAME", true},
        {Kind::TypeLoad, "Manifest Type Mismatch", "the message", "Quit", true},
        {Kind::NullReference, "No Asset Data", "the message", "Quit", true},
        {Kind::IO, "Check Connection", checkConnection, "OKAY!", true},
        {Kind::InsufficientMemory, preloader->_insufficientRamDialogTitle, "ram body",
         preloader->_insufficientRamDialogConfirmation, false},
        {Kind::InsufficientGraphicsDevice, preloader->_insufficientGraphicsDeviceDialogTitle, "gpu body",
         preloader->_insufficientGraphicsDeviceDialogConfirmation, false},
        {Kind::Other, "SOMETHING'S WRONG", "the message", "OKAY", true},
    };
    for (const Case& c : cases) {
        dialog->shown.clear();
        preloader->ShowErrorDialog({c.kind, "the message"});
        ASSERT_EQ(dialog->shown.size(), 1u) << c.title;
        EXPECT_EQ(dialog->shown[0].title, c.title);
        EXPECT_EQ(dialog->shown[0].content, c.content) << c.title;
        EXPECT_EQ(dialog->shown[0].okText, c.ok) << c.title;
        EXPECT_EQ(dialog->shown[0].hideCancel, c.hideCancel) << c.title;
        EXPECT_TRUE(dialog->shown[0].useOkButton) << c.title;
        // Each error raises the canvas to the same sorting order, whichever kind it is.
        EXPECT_EQ(preloader->canvasSortingOrder, 100);
    }
}

TEST_F(PreloaderFixture, AMaintenanceErrorShowsTheFixedTextWhateverItsMessage) {
    preloader->ShowErrorDialog({Preloader::ErrorKind::MaintenanceMode, "something else"});
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].content, Preloader::MAINTENANCE_TEXT);
}

// Adds a controller with a user to the preloader. Its node stays inactive, so it does not start
// loading by itself, and a test that wants the load activates it.
struct SupportFixture : PreloaderFixture {
    SupportFixture() {
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);
        controller = node->AddComponent<GameController>();
        controller->user = std::make_shared<User>();
        BaseGameController::SetInstance(controller);
        // As when both run one boot: each finds the other in the boot's state.
        preloader->bootState().controller = controller;
        controller->bootState().preloader = preloader;
    }
    ~SupportFixture() override { BaseGameController::SetInstance(nullptr); }
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeDataManager data;
    GameController* controller = nullptr;
};

// The fifth tap opens the dialog and sets the count back to 0, so another five are needed to open
// it again.
TEST_F(SupportFixture, FiveTapsWithinThreeSecondsOpenTheSupportDialog) {
    for (int i = 0; i < 4; ++i)
        preloader->IncrementShowIdTap();
    EXPECT_TRUE(dialog->shown.empty());
    preloader->IncrementShowIdTap();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].title, "CONTACT SUPPORT");
    EXPECT_EQ(dialog->shown[0].okText, "CONTACT US");
    EXPECT_EQ(preloader->_showIdTapCount, 0);
}

// After 3.2 s the first four taps no longer count. The late tap is therefore the first of a new
// series and not the fifth of the old one.
TEST_F(SupportFixture, TapsSpreadOverMoreThanThreeSecondsStartCountingAgain) {
    for (int i = 0; i < 4; ++i)
        preloader->IncrementShowIdTap();
    driver.Advance(3.2);
    preloader->IncrementShowIdTap();
    EXPECT_EQ(preloader->_showIdTapCount, 1);
    EXPECT_TRUE(dialog->shown.empty());
}

TEST_F(SupportFixture, SaveLoadErrorsChooseTheirDialog) {
    using Moorfield::GenericStore::GSError;
    using Moorfield::GenericStore::GSErrorType;
    using Moorfield::GenericStore::LoadMethod;
    // With the store emptied, a load that reports no error still has nothing to give, which is
    // what the last row relies on.
    Moorfield::GenericStore::GenericStore::instance().Reset();  // no data object at all
    Engine::Node* ban = Engine::Node::Create("Ban", preloader->node());
    ban->SetActive(false);
    preloader->_banDialogContainer = ban;
    struct Case {
        std::optional<GSErrorType> error;
        std::string content;  // of the ERROR! dialog; empty: none
        bool blocksSaving;
        bool banned;
        std::string otherTitle;
    };
    const std::string retry =
        "There was an error loading the save data. Please make sure you are connected to the Internet and "
        "try "
        "again.\n(Error code: ";
    // Only a tampered save blocks saving. A ban shows its own container and no error dialog, and
    // maintenance uses the maintenance dialog. A load with no error but no data either ends like
    // LoadFailed, with the same error code.
    const std::vector<Case> cases = {
        {GSErrorType::SaveTampered, retry + "0x65646974)", true, false, ""},
        {GSErrorType::UserBanned, "", false, true, ""},
        {GSErrorType::MaintenanceMode, "", false, false, "MAINTENANCE"},
        {GSErrorType::LoadFailed, retry + "0x65646975)", false, false, ""},
        {std::nullopt, retry + "0x65646975)", false, false, ""},
    };
    for (const Case& c : cases) {
        // Dialog, ban notice and saving flag are shared by all rows and must be put back, or a row
        // could pass on what the one before it left.
        dialog->shown.clear();
        ban->SetActive(false);
        controller->settings()->blockSaving = false;
        std::optional<GSError> error;
        if (c.error)
            error = GSError(*c.error, "test");
        controller->OnGenericStoreLoaded(LoadMethod::DEVICE, error);
        const std::string what = c.error ? std::to_string(int(*c.error)) : "none";
        if (!c.content.empty()) {
            ASSERT_EQ(dialog->shown.size(), 1u) << what;
            EXPECT_EQ(dialog->shown[0].title, "ERROR!") << what;
            EXPECT_EQ(dialog->shown[0].content, c.content) << what;
            EXPECT_EQ(dialog->shown[0].okText, "OK") << what;
            EXPECT_TRUE(dialog->shown[0].hideCancel) << what;
        } else if (!c.otherTitle.empty()) {
            ASSERT_EQ(dialog->shown.size(), 1u) << what;
            EXPECT_EQ(dialog->shown[0].title, c.otherTitle) << what;
        } else {
            EXPECT_TRUE(dialog->shown.empty()) << what;
        }
        EXPECT_EQ(bool(controller->settings()->blockSaving), c.blocksSaving) << what;
        EXPECT_EQ(ban->activeSelf(), c.banned) << what;
        // In none of these cases may the store count as loaded, since the boot would otherwise go
        // on without a save.
        EXPECT_FALSE(controller->isGenericStoreLoaded()) << what;
    }
}

TEST_F(PreloaderFixture, TipsRotateWithoutRepeatingTheLastOne) {
    Testing::FakeDataManager data;
    data.MarkLocalizationInitialized();
    Engine::Fields::Overwrite(data.texts, Engine::Json{{"_tips",
                                                        {{"_strings",
                                                          {{{"_value", {{"_text", "one"}}}},
                                                           {{"_value", {{"_text", "two"}}}},
                                                           {{"_value", {{"_text", "three"}}}}}}}}});
    // The routine asks this local through a reference, so the test can end the rotation at a
    // moment of its own choosing.
    bool exit = false;
    preloader->StartRoutine(preloader->TipsSequence([&] { return exit; }));
    // The first tip is read before any frame has run: starting the routine already shows one.
    std::vector<std::string> seen = {preloader->_tipsText};
    // With only three tips, a random choice that allowed repeats would almost surely show the same
    // one twice running within 40 changes.
    for (int i = 0; i < 40; ++i) {
        driver.Advance(preloader->_tipRefreshTime);
        seen.push_back(preloader->_tipsText);
    }
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]) << i;
        EXPECT_TRUE(seen[i] == "one" || seen[i] == "two" || seen[i] == "three") << seen[i];
    }
    exit = true;
    // One more refresh time plus a second lets the routine wake and notice the flag. Only then is
    // the text taken, and it must stay the same for three further periods.
    driver.Advance(preloader->_tipRefreshTime + 1);
    const std::string last = preloader->_tipsText;
    driver.Advance(preloader->_tipRefreshTime * 3);
    EXPECT_EQ(preloader->_tipsText, last) << "the tips stopped";
}

// Localization counts as initialized but there are no texts, so waiting longer would not help. The
// rotation ends with _exitTips set, and pressing OK resets the game through the controller found
// in the boot's state.
TEST_F(PreloaderFixture, TipsWithoutTheirTextsShowTheErrorThatResetsTheGame) {
    Testing::FakeDataManager data;
    data.MarkLocalizationInitialized();
    data.hasTexts = false;
    Engine::Node* node = Engine::Node::Create("GameController");
    node->SetActive(false);
    auto* controller = node->AddComponent<GameController>();
    BaseGameController::SetInstance(controller);
    preloader->bootState().controller = controller;  // as when both run one boot
    preloader->StartRoutine(preloader->TipsSequence([] { return false; }));
    driver.Step(2);
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].title, "Error");
    EXPECT_EQ(dialog->shown[0].content, "Something went wrong. Please close and reopen the app.");
    EXPECT_EQ(dialog->shown[0].okText, "ok");
    EXPECT_TRUE(preloader->_exitTips);
    dialog->lastOk();
    EXPECT_TRUE(controller->isGameGoingToReset);
    // PreloaderFixture does not clear the instance itself, so a test that sets one has to do it
    // before the driver goes.
    BaseGameController::SetInstance(nullptr);
}

// Six taps would be enough to open the dialog, but without a controller and its user they are not
// even counted.
TEST_F(PreloaderFixture, TapsDoNothingWithoutAUserOrData) {
    for (int i = 0; i < 6; ++i)
        preloader->IncrementShowIdTap();
    EXPECT_EQ(preloader->_showIdTapCount, 0);
    EXPECT_TRUE(dialog->shown.empty());
}

// The first CheckTimeout starts the 60 seconds. At 59.5 s nothing has happened; at 60.5 s the flag
// is already set without another check, but the dialog only comes with the next CheckTimeout.
// CancelTimeout clears the flag again.
TEST_F(PreloaderFixture, TheWatchdogExpiresAfterSixtySecondsOfRealTime) {
    preloader->CheckTimeout();
    EXPECT_FALSE(preloader->_didTimeout);
    driver.Advance(59.5);
    preloader->CheckTimeout();
    EXPECT_FALSE(preloader->_didTimeout);
    EXPECT_TRUE(dialog->shown.empty());
    driver.Advance(1);
    EXPECT_TRUE(preloader->_didTimeout);
    preloader->CheckTimeout();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].title, "Check Connection");
    // Not again while the dialog shows.
    preloader->CheckTimeout();
    EXPECT_EQ(dialog->shown.size(), 1u);
    preloader->CancelTimeout();
    EXPECT_FALSE(preloader->_didTimeout);
}

TEST_F(PreloaderFixture, TheDownloadPermissionBodyTurnsBackslashNIntoLineBreaks) {
    Engine::Node* wifiNode = Engine::Node::Create("WifiDialog", preloader->node());
    auto* wifi = wifiNode->AddComponent<Testing::FakeBasicDialog>();
    preloader->_wifiDialog = wifi;
    // In this literal "\\n" is a backslash followed by an n, two characters, as they would stand
    // in a text typed into a settings field. The popup must turn them into one real line break.
    preloader->_wifiDialogBody = "Download {0} MB?\\nWi-Fi is best.";
    preloader->_totalFileSize = 5 * 1024 * 1024;
    preloader->ShowWifiRecommendationPopup();
    ASSERT_EQ(wifi->shown.size(), 1u);
    EXPECT_NE(wifi->shown[0].content.find("?\nWi-Fi"), std::string::npos) << wifi->shown[0].content;
    EXPECT_EQ(wifi->shown[0].okText, "ACCEPT");
    EXPECT_TRUE(preloader->_wifiPopupOnScreen);
}

TEST_F(PreloaderFixture, AFeatureReplyAfterThePreloaderIsGoneDoesNothing) {
    FeatureSettings::ResetInstance();
    Testing::FakeBackendServiceCallManager backend;
    // This reference does not keep the preloader alive; it turns false once the object is
    // destroyed, which the test needs to know before it sends the reply.
    Engine::Ref<Preloader> alive(preloader);
    driver.Step();  // the boot routine asks for the feature flags and goes on without them
    ASSERT_EQ(backend.pending["features"].size(), 1u);
    preloader->Reset();
    driver.Step();
    ASSERT_FALSE(alive);
    // The flags arrive for a preloader that is gone; the sanitizers would
    // report its callback writing to the freed preloader.
    backend.pending["features"][0].onReply(Engine::Json::object());
    // The reply is not lost: the shared FeatureSettings still takes it in, and only the part meant
    // for the preloader is dropped.
    EXPECT_TRUE(FeatureSettings::instance().HasFetchedSettings());
    FeatureSettings::ResetInstance();
}

// The dialog keeps a callback made by the controller and can outlive it. Pressing OK must still
// close the terms, which belong to the preloader, while leaving out whatever the controller would
// have done.
TEST_F(SupportFixture, AcceptingTheTermsAfterTheControllerIsGoneDoesNothing) {
    preloader->node()->SetActive(false);  // no boot routine: only the controller's load runs
    Engine::Node* terms = Engine::Node::Create("Terms");
    terms->SetActive(false);
    auto* termsDialog = terms->AddComponent<Testing::FakeBasicDialog>();
    preloader->_tosDialogContainer = terms;
    controller->node()->SetActive(true);
    driver.Step();  // the load starts and, with no terms accepted, shows them
    ASSERT_EQ(termsDialog->shown.size(), 1u);
    ASSERT_TRUE(termsDialog->lastOk);
    Engine::Ref<GameController> alive(controller);
    Engine::Node::Destroy(controller->node());
    driver.Step();
    ASSERT_FALSE(alive);
    // The fixture's own pointer is dangling from here on, so it is cleared.
    controller = nullptr;
    // The player accepts afterwards: the dialog closes, and the sanitizers
    // would report the controller's part writing to the freed controller.
    termsDialog->lastOk();
    EXPECT_FALSE(terms->activeSelf());
}

// --- the intro ------------------------------------------------------------------------

TEST(IntroSequenceTest, AnIntroWithoutClipsIsFinishedAtOnce) {
    FrameDriver driver;
    auto* intro = Engine::Node::Create("Intro")->AddComponent<IntroSequence>();
    // With nothing to show, the sequence is finished inside this very call, before any frame, so
    // nobody waits for a press that cannot come.
    intro->BeginSequence();
    EXPECT_TRUE(intro->isFinished());
}

TEST(IntroSequenceTest, NextShowsAfterTheClipsDelayAndTheLastPressFinishes) {
    FrameDriver driver;
    auto* intro = Engine::Node::Create("Intro")->AddComponent<IntroSequence>();
    intro->_sequenceClips = {std::make_shared<IntroSequenceData>(), std::make_shared<IntroSequenceData>()};
    // One delay for each clip, in the same order: the button appears after 1 s on the first and
    // after 0.5 s on the second.
    intro->_showNextButtonTime = {1.0f, 0.5f};
    intro->BeginSequence();
    EXPECT_FALSE(intro->nextButtonShown());
    intro->OnNextButtonClicked();  // hidden: no press
    intro->OnBackKey();
    // The index is already one ahead of the clip on screen: it is 1 while the first clip shows.
    // Neither the button nor the back key moved it, as both count only while the button is
    // visible.
    EXPECT_EQ(intro->sequenceIndex(), 1);
    driver.Advance(1.05);
    EXPECT_TRUE(intro->nextButtonShown());
    intro->OnNextButtonClicked();
    EXPECT_EQ(intro->sequenceIndex(), 2);
    EXPECT_FALSE(intro->nextButtonShown());
    EXPECT_FALSE(intro->isFinished());
    driver.Advance(0.55);
    // Another requester (a screenshot) hides the button even after its delay.
    int shot = 0;
    // Each requester is known by a key, here the address of a local. The button shows only when
    // its delay is over and this requester has lifted its own refusal with the same key.
    intro->SetNextButtonActive(false, &shot);
    EXPECT_FALSE(intro->nextButtonShown());
    intro->SetNextButtonActive(true, &shot);
    EXPECT_TRUE(intro->nextButtonShown());
    // While the button is visible the back key counts as a press, and on the last clip that ends
    // the intro.
    intro->OnBackKey();
    EXPECT_TRUE(intro->isFinished());
    // Two presses had an effect and played the sound. The two made while the button was hidden
    // played none.
    EXPECT_EQ(intro->continueSoundsPlayed, 2);
}

// --- the splash scene -------------------------------------------------------------

TEST(LoadingSceneControllerTest, TheHandOverWaitsForTheMinimumTimeThenFadesAndTakesTheSplashAway) {
    struct Case {
        float loadingTime;
        double handOverBefore;  // seconds
    };
    // A loading time of 2 s and a fade of 0.5 s give at least 2.5 s; the limit of 2.8 s leaves
    // room for two more frames of 0.125 s. Without a minimum time only the fade remains as the
    // lower bound.
    for (const Case& c : {Case{2, 2.8}, Case{0, 1.6}}) {
        Engine::Testing::FrameDriverOptions options;
        // 0.125 has an exact binary value, so adding it up in `elapsed` brings no rounding error
        // into the comparisons below.
        options.frameSeconds = 0.125;
        FrameDriver driver(options);
        int loadingBuilt = 0;
        Engine::SceneManager::Register("Loading", [&] { ++loadingBuilt; });
        LoadingSceneController* controller = nullptr;
        Engine::SceneManager::Register("SplashScreen", [&] {
            controller = Engine::Node::Create("Splash")->AddComponent<LoadingSceneController>();
            controller->loadingTime = c.loadingTime;
            controller->fadeDuration = 0.5f;
        });
        driver.LoadScene("SplashScreen");
        Engine::Ref<LoadingSceneController> ref(controller);
        double elapsed = 0;
        bool finished = false;
        float lastAlpha = 1;
        // The loop ends when the splash has been destroyed, or after 10 s, so a hand-over that
        // never comes fails the test instead of hanging it.
        while (ref && elapsed < 10) {
            driver.Step();
            elapsed += 0.125;
            // The splash may go during the step, so its fields are read only through the live
            // reference and the last known value is kept. That value must be 1 in the end: the
            // overlay covers the screen fully before the splash disappears.
            lastAlpha = ref ? ref->overlayAlpha : lastAlpha;
            finished = ref ? ref->finished : true;
        }
        EXPECT_TRUE(finished) << c.loadingTime;
        EXPECT_FALSE(ref) << "the splash is gone";
        EXPECT_EQ(loadingBuilt, 1);
        EXPECT_EQ(Engine::SceneManager::activeSceneName(), "Loading");
        EXPECT_LE(elapsed, c.handOverBefore) << c.loadingTime;
        EXPECT_GE(elapsed, double(c.loadingTime) + 0.5) << c.loadingTime;
        EXPECT_FLOAT_EQ(lastAlpha, 1.0f);
    }
}

TEST_F(ControllerFixture, TheStandInPreloaderMarksTheSceneLoaded) {
    Engine::Node::Create("FakePreloader")->AddComponent<FakePreloader>();
    EXPECT_FALSE(controller->bootState().sceneLoaded);
    driver.Step();
    EXPECT_TRUE(controller->bootState().sceneLoaded);
}

}  // namespace

TEST(PreloaderSettings, BootBundlesComeFromTheDownloadSettingsAndADeepFileIsRefused) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> bundles;
        size_t errors;
    };
    // An entry that is not a string, such as the 7, is left out without an error and the others
    // are kept. A file that cannot be parsed or is nested too deeply yields no bundles at all, not
    // even the "data" in front of the bad part, and logs one error.
    const Case cases[] = {
        {"plain", R"({"bundlesToLoad": ["data", 7, "prefabs"]})", {"data", "prefabs"}, 0},
        {"not JSON", R"({"bundlesToLoad": ["data")", {}, 1},
        // 30,000 levels (60 KB): refused before anything walks it.
        {"too deep",
         R"({"bundlesToLoad": ["data", )" + std::string(30'000, '[') + std::string(30'000, ']') + "]}",
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDriver driver;
        // The settings are written into this row's data folder before the preloader is created, so
        // they are in place whenever it reads them.
        Engine::Files::WriteAtomic(
            driver.dataFolder() + "/resources/Data/Settings/AssetDownloadSettings.json", c.text);
        Engine::Testing::LogCapture log;
        auto* preloader = Engine::Node::Create("Preloader")->AddComponent<Preloader>();
        EXPECT_EQ(preloader->bundlesToLoad(), c.bundles);
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.errors);
    }
}

}  // namespace boot_test
