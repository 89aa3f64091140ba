// The liquor ad on the map: when Pemble may appear, the schedule kept in the
// player's data and its game-clock trigger, the offer, the reward and the
// failure, the time controls, the hosts, and a content switch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "map/LiquorAdCameraCrew.h"
#include "map/LiquorAdController.h"
#include "map/MapTypes.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeUserDataService.h"
#include "tests/ui/ScreenTesting.h"

namespace liquor_ad_test {

namespace {

using Crew = LiquorAdCameraCrew::LiquorCrewState;
using Engine::DateTime;
using Engine::Node;

// The button field points by id at the blueprint's own node, so the crew uses the Button beside
// it. There is no animator here, which the test of the undrawn crew relies on.
constexpr const char* kPemble = R"({
  "name": "Pemble", "id": "pemble",
  "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"},
    {"$type": "LiquorAdCameraCrew", "fields": {"button": {"$node": "pemble"}}}]})";

// Stands in for the program around the controller. The controller reaches the outside through the
// static rules() table, which the constructor points at this struct's members, so a test steers it
// by changing a member and reads the outcome from available, calls and state(). The usual order is
// to set available, call Initialize, then invoke availability, which makes the controller look at
// its requirements again.
struct Map {
    Engine::Testing::FrameDriver driver;
    Testing::FakeGameController game;
    Testing::FakeUserDataService user;
    TimerService* clock = nullptr;
    Engine::Event<> availability, ascensionStarted, ascensionFinished;
    // In order: 3600 seconds between appearances, a reward of 25, a lowest season index of 2 and
    // the content switch on.
    LiquorAdController::SoftCurrencyAdInfo info{3600, 25, 2, true};
    bool videoAvailable = true;
    // MinValue means the schedule was never set, which the controller treats differently from a
    // time that has passed.
    DateTime available = DateTime::MinValue();
    std::vector<std::string> calls;
    // The two answers of the confirm dialog, kept so that a test picks one and decides when it
    // arrives, even after the controller has gone.
    std::function<void()> watch, decline;
    LiquorAdController* controller = nullptr;
    MapCameraCrewParent* host = nullptr;

    explicit Map(bool withHost = true) {
        // Pins the process to UTC so that date arithmetic does not depend on the machine's zone;
        // tzset makes the C library read the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        Engine::RegisterDocumentTypes();
        RegisterMapTypes();
        game.Install();
        clock = Node::Create("Clock")->AddComponent<TimerService>();
        clock->Initialize();
        user.seasonIndex = 3;
        auto& rules = LiquorAdController::rules();
        // The table is static and outlives a test, so it is emptied first and a rule not set below
        // stays unset.
        rules = {};
        rules.isAdAvailable = [this] { return videoAvailable; };
        rules.videoAvailabilityChanged = [this] { return &availability; };
        // Returns the member's value at the time of the call, so a test may change info after
        // construction.
        rules.adInfo = [this] { return info; };
        rules.liquorAdAvailableTime = [this] { return available; };
        rules.setLiquorAdAvailableTime = [this](DateTime time) { available = time; };
        rules.ascensionStarted = [this] { return &ascensionStarted; };
        rules.ascensionFinished = [this] { return &ascensionFinished; };
        rules.openConfirmDialog = [this](std::function<void()> w, std::function<void()> d, bool forced) {
            calls.push_back(forced ? "confirm forced" : "confirm");
            watch = std::move(w);
            decline = std::move(d);
        };
        // Notes the request and plays nothing. A test that wants the video to end calls
        // GiveVideoReward or HandleVideoRewardFailed itself.
        rules.showRewardedVideo = [this](LiquorAdController& c) {
            calls.push_back(std::string("video ") + c.Source());
        };
        rules.openSuccessDialog = [this] { calls.push_back("success"); };
        rules.reportFailure = [this](const std::string& text) { calls.push_back("report " + text); };
        rules.openVideoErrorDialog = [this] { calls.push_back("error dialog"); };
        rules.playCameraCrewSound = [this] { calls.push_back("sound"); };

        Node* mapNode = Node::Create("Map");
        // The controller is not initialised here, because tests first set the schedule, season or
        // rules that Initialize reads.
        controller = mapNode->AddComponent<LiquorAdController>();
        controller->pembleBlueprint = ScreenTest::MakeBlueprint("Pemble", kPemble);
        if (withHost) {
            host = Node::Create("Panel Host", mapNode)->AddComponent<MapCameraCrewParent>();
            host->Setup(controller);
        }
    }
    ~Map() {
        // The rules capture this Map, so they must be dropped before it goes, or the static table
        // would hold dangling pointers.
        LiquorAdController::rules() = {};
        game.Clear();
    }

    DateTime now() const { return clock->now(); }
    // Positive while the schedule is pending, negative once it is due.
    double SecondsAhead() const { return (available - now()).TotalSeconds(); }
    // None means that no crew was spawned, while Inactive means one exists but is burrowed. The
    // tests depend on the difference.
    Crew state() const {
        LiquorAdCameraCrew* crew = controller->pembleInstance();
        return crew ? crew->state() : Crew::None;
    }
    // Spreads the time over ten frames, so Advance(3) steps 0.3 seconds at a time and frames
    // remain after a trigger fires for the work it starts.
    void Advance(double seconds) {
        for (int i = 0; i < 10; ++i)
            driver.StepFrame(seconds / 10);
    }
};

TEST(LiquorAdTest, PembleAppearsOnlyWhenEveryRequirementHolds) {
    struct Case {
        const char* name;
        bool video;
        int32_t season;
        UserDataContent content;
        double secondsAhead;
        bool switchOn;
        bool met;
    };
    // A failing row breaks one requirement and keeps the others. The first row has season 2,
    // exactly the minimum, so the limit is inclusive; the event row passes with season 0.
    const Case cases[] = {
        {"all met", true, 2, UserDataContent::Permanent, -1, true, true},
        {"no video", false, 2, UserDataContent::Permanent, -1, true, false},
        {"season too low", true, 1, UserDataContent::Permanent, -1, true, false},
        {"an event ignores the season", true, 0, UserDataContent::TimeLimitedEvent, -1, true, true},
        {"not yet time", true, 5, UserDataContent::Permanent, 60, true, false},
        {"switched off", true, 5, UserDataContent::Permanent, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        map.videoAvailable = c.video;
        map.user.seasonIndex = c.season;
        map.user.content = c.content;
        map.info.canVideoCrewAppear = c.switchOn;
        map.available = map.now().AddSeconds(c.secondsAhead);
        // The check reads the rules directly, so it already answers before Initialize.
        EXPECT_EQ(map.controller->AllRequirementsMet(), c.met);
        map.controller->Initialize();
        map.availability.Invoke();
        // The crew is spawned in both outcomes, so an unmet requirement shows as Inactive and not
        // as None.
        EXPECT_EQ(map.state(), c.met ? Crew::Active : Crew::Inactive);
    }
}

TEST(LiquorAdTest, InitializationPullsAFarScheduleBackToOneInterval) {
    Map map;
    // Five hours is 18000 seconds, beyond the 3600 of one interval, so Initialize cuts the wait to
    // 3600. This keeps a far-off time in the save from holding Pemble back for longer than an
    // interval.
    map.available = map.now().AddHours(5);
    map.controller->Initialize();
    EXPECT_NEAR(map.SecondsAhead(), 3600, 1);
    EXPECT_EQ(map.controller->pembleInstance(), nullptr);  // not spawned here
}

TEST(LiquorAdTest, AFreshSaveIsScheduledOneIntervalAheadAndAppearsWhenTheTriggerFires) {
    Map fresh;
    fresh.controller->Initialize();
    // The switch makes the controller rebuild its schedule and trigger; the two frames after it
    // give that delayed work time to run.
    fresh.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    fresh.driver.Step(2);
    EXPECT_NEAR(fresh.SecondsAhead(), 3600, 1);
    ASSERT_NE(fresh.controller->timerRequest(), nullptr);
    EXPECT_EQ(fresh.controller->timerRequest()->id, "LIQUOR AD TIMER");
    EXPECT_EQ(fresh.state(), Crew::None);  // not at once

    fresh.available = fresh.now().AddSeconds(2);  // the schedule comes due
    // A shift of zero leaves the schedule as it is but arms the trigger again. That is needed
    // because the line above changed the time without telling the controller.
    fresh.controller->SimulateTime(0);
    fresh.Advance(3);
    EXPECT_EQ(fresh.state(), Crew::Active);
}

TEST(LiquorAdTest, DecliningAndWatchingBothMoveTheNextAppearanceOneIntervalOn) {
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "declined");
        Map map;
        // Ten seconds overdue, so the crew comes up as soon as the availability event is raised.
        map.available = map.now().AddSeconds(-10);
        map.controller->Initialize();
        map.availability.Invoke();
        ASSERT_EQ(map.state(), Crew::Active);
        map.controller->pembleInstance()->button->onClick.Invoke();
        ASSERT_TRUE(map.watch && map.decline);
        if (watched) {
            map.watch();
            // Plays the mediation's part, since the video rule above just notes the call.
            map.controller->GiveVideoReward(false);
        } else {
            map.decline();
        }
        EXPECT_EQ(map.state(), Crew::Inactive);
        // The new time counts from now and not from the old schedule, which was ten seconds in the
        // past: 3600 ahead, not 3590.
        EXPECT_NEAR(map.SecondsAhead(), 3600, 1);
        const std::vector<std::string> expected =
            watched ? std::vector<std::string>{"sound", "confirm", "video softCurrencyAd", "success"}
                    : std::vector<std::string>{"sound", "confirm"};
        EXPECT_EQ(map.calls, expected);
        // Declining costs the player the reward, yet moves the schedule just as watching does.
        EXPECT_EQ(map.user.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent), watched ? 25 : 0);
    }
}

TEST(LiquorAdTest, TheRewardNamesItsSourceAndABadAmountPaysNothing) {
    struct Case {
        bool hasError;
        double reward;
        double paid;
        // Null marks the rows where no payment may be made.
        const char* source;
    };
    const Case cases[] = {
        {false, 25, 25, "Rewarded Video"},
        {true, 25, 25, "Rewarded Video Error"},
        {false, NAN, 0, nullptr},
        {false, -5, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        Engine::Testing::LogCapture log;
        // A new Map for each row starts the list of currency calls empty, so the count of one
        // below belongs to this row.
        Map map;
        map.info.softCurrencyVideoAdReward = c.reward;
        map.controller->GiveVideoReward(c.hasError);
        // An error flag changes the source that is named, not the amount: both valid rows pay 25.
        // NaN and -5 are refused before any currency call.
        EXPECT_EQ(map.user.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent), c.paid);
        if (c.source) {
            ASSERT_EQ(map.user.currencyCalls.size(), 1u);
            EXPECT_EQ(map.user.currencyCalls[0].source, c.source);
            EXPECT_EQ(map.user.currencyCalls[0].subSource, "AdMediation");
            EXPECT_TRUE(map.user.currencyCalls[0].sendTelvarEvent);
        } else {
            EXPECT_TRUE(map.user.currencyCalls.empty());
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, "nothing is paid"));
        }
        // The success dialog opens even when the amount was refused and nothing was paid.
        EXPECT_EQ(map.calls.back(), "success");
    }
}

TEST(LiquorAdTest, AFailedVideoReportsAndLeavesPembleAndTheSchedule) {
    Map map;
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    // Kept for an exact comparison: a failure must not start a new interval, so the player can try
    // again with Pemble still up.
    const DateTime before = map.available;
    map.controller->HandleVideoRewardFailed("no fill");
    const std::vector<std::string> expected = {"report LiquorAdController HandleVideoRewardFailed: no fill",
                                               "error dialog"};
    EXPECT_EQ(map.calls, expected);
    EXPECT_EQ(map.state(), Crew::Active);
    EXPECT_EQ(map.available, before);
}

TEST(LiquorAdTest, ATimeSkipMovesOnlyAPendingScheduleWithAVideoAndTheSeason) {
    struct Case {
        const char* name;
        bool video;
        int32_t season;
        double secondsAhead;
        // How many seconds earlier the schedule must stand after the skip.
        double movedBy;
    };
    const Case cases[] = {
        {"pending", true, 3, 3 * 3600.0, 3600},
        {"already due", true, 3, -60, 0},
        {"no video", false, 3, 3 * 3600.0, 0},
        {"season too low", true, 1, 3 * 3600.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        map.videoAvailable = c.video;
        map.user.seasonIndex = c.season;
        map.available = map.now().AddSeconds(c.secondsAhead);
        const DateTime before = map.available;
        // The argument is in hours: a schedule three hours ahead moves to two, a change of 3600
        // seconds. In the other rows it stays put.
        map.controller->SkipTime(1);
        EXPECT_NEAR((before - map.available).TotalSeconds(), c.movedBy, 1e-3);
    }
    // A schedule never set has no time to bring forward, so MinValue must survive the skip.
    Map never;
    never.controller->SkipTime(1);
    EXPECT_EQ(never.available, DateTime::MinValue());
}

TEST(LiquorAdTest, SimulatedTimeMovesASetScheduleAndRearmsTheTrigger) {
    Map map;
    map.controller->SimulateTime(400);  // nothing to move on a never-set schedule
    EXPECT_EQ(map.available, DateTime::MinValue());
    map.available = map.now().AddSeconds(600);
    map.controller->SimulateTime(400);
    // 600 seconds ahead less 400 simulated leaves 200.
    EXPECT_NEAR(map.SecondsAhead(), 200, 1);
    ASSERT_NE(map.controller->timerRequest(), nullptr);
    // The trigger must follow the moved time exactly, or the crew would come up at the old one.
    EXPECT_EQ(map.controller->timerRequest()->scheduledTime(), map.available);
    // A move past the calendar's start is refused, not thrown.
    Engine::Testing::LogCapture log;
    map.controller->SimulateTime(1e18);
    // 1e18 seconds is over thirty billion years, so the subtraction cannot give a date and the
    // earlier schedule is kept.
    EXPECT_NEAR(map.SecondsAhead(), 200, 1);
}

TEST(LiquorAdTest, WithoutTheAdSettingsThePlayersScheduleIsLeftAlone) {
    Map map;
    // Without the settings there is no interval to schedule by. The steps below go through
    // initialisation, a content switch and an ascension's end, and none of them may write a time
    // or arm a trigger.
    LiquorAdController::rules().adInfo = nullptr;
    map.controller->Initialize();
    map.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    map.driver.Step(2);
    map.ascensionFinished.Invoke();
    EXPECT_EQ(map.available, DateTime::MinValue());
    EXPECT_EQ(map.controller->timerRequest(), nullptr);
}

TEST(LiquorAdTest, WithoutAHostNothingIsSpawnedAndNoDialogOpens) {
    Map map(false);
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    EXPECT_EQ(map.controller->pembleInstance(), nullptr);
    // Hide and Show must cope with there being no crew.
    map.controller->Hide();
    map.controller->Show();
    EXPECT_TRUE(map.calls.empty());
}

TEST(LiquorAdTest, TheHostFallsBackToTheBackupAndThenToAnyLiveHost) {
    Map map;
    auto* second = Node::Create("Second Host")->AddComponent<MapCameraCrewParent>();
    second->Setup(map.controller);
    // The fixture's host already holds the first place, so the second to be set up becomes the
    // backup.
    EXPECT_EQ(map.controller->pembleParentBackup.Get(), second);
    EXPECT_EQ(map.controller->PembleParent(), map.host);

    Node::Destroy(map.host->node());
    // A frame is stepped so that the destruction takes effect before the parent is asked for
    // again.
    map.driver.Step();
    EXPECT_EQ(map.controller->PembleParent(), second);

    // Setup is not called on this one, so the controller has no reference to it and has to find it
    // among the live hosts.
    auto* third = Node::Create("Third Host")->AddComponent<MapCameraCrewParent>();
    Node::Destroy(second->node());
    map.driver.Step();
    EXPECT_EQ(map.controller->PembleParent(), third);
}

TEST(LiquorAdTest, AContentSwitchDestroysPembleAndRebuildsTheScheduleAFrameLater) {
    Map map;
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    ASSERT_EQ(map.state(), Crew::Active);
    // A Ref and not a plain pointer, because it turns false once the crew is destroyed, which is
    // checked below.
    Engine::Ref<LiquorAdCameraCrew> old = map.controller->pembleInstance();

    map.available = map.now().AddSeconds(30);  // the other content's schedule
    map.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    // The crew and the trigger are let go during the switch itself, so nothing of the old content
    // can fire before the rebuild.
    EXPECT_EQ(map.controller->pembleInstance(), nullptr);
    EXPECT_EQ(map.controller->timerRequest(), nullptr);
    map.driver.Step(2);
    EXPECT_FALSE(old);
    ASSERT_NE(map.controller->timerRequest(), nullptr);
    EXPECT_EQ(map.state(), Crew::Inactive);  // spawned, burrowed until its time
    // 40 seconds pass the 30 of the new schedule, so the trigger brings up the crew already
    // spawned.
    map.Advance(40);
    EXPECT_EQ(map.state(), Crew::Active);
}

TEST(LiquorAdTest, AnAscensionBurrowsPembleAndItsEndMakesHimDueAtOnce) {
    Map map;
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    map.ascensionStarted.Invoke();
    EXPECT_EQ(map.state(), Crew::Inactive);
    // Set 900 seconds ahead to show that the ascension's end overrides a pending schedule;
    // otherwise Pemble would stay burrowed.
    map.available = map.now().AddSeconds(900);
    map.ascensionFinished.Invoke();
    EXPECT_EQ(map.state(), Crew::Active);
}

TEST(LiquorAdTest, TheCrewFollowsPressAndRelease) {
    Map map;
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    LiquorAdCameraCrew* crew = map.controller->pembleInstance();
    ASSERT_NE(crew, nullptr);
    EXPECT_TRUE(crew->button->interactable());
    crew->OnPressed();
    // Returning to normal after a press leaves an active crew active, but after Burrow the same
    // call must not bring it back up.
    crew->OnNormal();
    EXPECT_EQ(crew->state(), Crew::Active);
    crew->Burrow();
    crew->OnNormal();
    EXPECT_EQ(crew->state(), Crew::Inactive);
    // A burrowed crew takes no clicks, so it cannot open the dialog.
    EXPECT_FALSE(crew->button->interactable());
}

// The shipped crew has no animator to dig him in: burrowed, his picture is not
// drawn (a player saw him, greyed, before his season); popped up, it is again.
TEST(LiquorAdTest, WithoutAnAnimatorABurrowedCrewIsNotDrawn) {
    Map map;
    // Below the minimum of 2, so the crew is spawned but stays burrowed although its time has
    // come.
    map.user.seasonIndex = 0;
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    LiquorAdCameraCrew* crew = map.controller->pembleInstance();
    ASSERT_NE(crew, nullptr);
    auto* picture = crew->node()->GetComponent<Engine::Graphic>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(crew->state(), Crew::Inactive);
    EXPECT_FALSE(picture->enabled()) << "a crew before his season is drawn";
    map.user.seasonIndex = 3;
    // The event makes the controller check again, and the same crew pops up, so the pointers taken
    // above still hold.
    map.availability.Invoke();
    EXPECT_EQ(crew->state(), Crew::Active);
    EXPECT_TRUE(picture->enabled());
}

TEST(LiquorAdTest, ADestroyedControllerIgnoresLateCallbacks) {
    Map map;
    map.available = map.now().AddSeconds(-10);
    map.controller->Initialize();
    map.availability.Invoke();
    // The argument asks for the forced form of the dialog, which the fixture logs under its own
    // name.
    map.controller->OnPemblePressed(true);
    ASSERT_TRUE(map.watch);
    EXPECT_EQ(map.calls.back(), "confirm forced");
    map.available = map.now().AddSeconds(5);
    map.controller->SimulateTime(0);  // a trigger pending
    Node::Destroy(map.controller->node());
    map.driver.Step();
    // Both answers arrive after the controller was destroyed; the callbacks must notice that and
    // not touch it.
    map.watch();
    map.decline();
    map.availability.Invoke();
    map.ascensionFinished.Invoke();
    map.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    // Ten seconds run past the trigger that was due in five.
    map.Advance(10);
    // The last entry is still the dialog, so no late callback started a video or opened another
    // dialog.
    EXPECT_EQ(map.calls.back(), "confirm forced");
    // The destroyed controller must have left the event's listeners, or a later Invoke would reach
    // a dead object.
    EXPECT_EQ(map.availability.size(), 0u);
}

}  // namespace

}  // namespace liquor_ad_test
