// The event controller over a fake event service and player: the event button
// by the phase and the content, the guarded loads, the summary kept from the
// event world's progress (never lowered, its end kept when the window is
// gone), the throttled summary and leaderboard uploads, a new summary
// recording the earlier event as completed, the milestone list fetched for the
// right event, and the rewards paid once, from the world points in turn.

#include "events/EventController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "events/ports/TimeLimitedEvents.h"
#include "player/records/EventSummaryState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeUserDataService.h"

namespace event_controller_test {

namespace {

using Content = UserDataContent;
using State = EventGameState;
using Testing::FakeCrateItem;

// The event service as the controller reads it: a phase the test sets, a window, a list.
class FakeEvents final : public TimeLimitedEvents {
public:
    // Makes itself the running event service on construction and clears that pointer on
    // destruction, so the static pointer is not left at a dead object. Two of these at once would
    // overwrite each other.
    FakeEvents() { TimeLimitedEvents::SetRunning(this); }
    ~FakeEvents() override { TimeLimitedEvents::SetRunning(nullptr); }

    State currentState() const override { return state; }
    // Not tied to the state field: a test sets the phase by writing state, and the evaluation here
    // hands back a result built from empty input.
    EventState EvaluateState() override { return EventState(EventStateInput{}); }
    Engine::Subscribable<State, State>& onChangeState() override { return changeState; }
    Engine::Subscribable<const EventManifest&>& onEventManifestChange() override { return manifestChange; }
    Engine::Subscribable<>& onEventLoadRequested() override { return loadRequested; }
    Engine::Subscribable<>& onEventUnloadRequested() override { return unloadRequested; }
    Engine::Subscribable<>& onRequestEventStartDialog() override { return startDialog; }
    // Points into the optional, or is null while no window is set. A test that assigns a new
    // manifest changes what later reads see.
    const EventManifest* activeEventManifest() const override { return manifest ? &*manifest : nullptr; }
    Engine::TimeSpan GetTimeToStart(bool) const override { return {}; }
    Engine::TimeSpan GetTimeRemaining(bool) const override { return {}; }
    std::string activeTeaserMessage() const override { return "soon"; }
    bool hasRewardsToCollect() override { return rewardsToCollect; }
    std::shared_ptr<EventRewards> rewards() const override { return nullptr; }
    std::shared_ptr<IEventMilestoneList> milestoneList() const override { return list; }
    void ClearRuntimeMilestoneCache() override {}
    // Just counts. The phase does not move by itself, so a test can check that an evaluation was
    // asked for and still decide the next phase.
    void DelayedEvalulateState() override { ++evaluations; }
    bool WaitingForEvaluation() const override { return waiting; }
    void RequestEventStartDialog() override { startDialog.Invoke(); }
    void UnloadEvent(std::function<void()>) override {}
    LeaderboardResults GetLeaderboardResults() const override { return {}; }
    void SetLeaderboardResults(LeaderboardResults) override {}

    State state = State::Idle;
    std::optional<EventManifest> manifest;
    std::shared_ptr<IEventMilestoneList> list;
    bool rewardsToCollect = false;
    bool waiting = false;
    int evaluations = 0;
    // Setting state does not raise this event. A test that wants the controller to hear of a
    // change invokes it by hand, with the old phase first and the new one second.
    Engine::Event<State, State> changeState;
    Engine::Event<const EventManifest&> manifestChange;
    Engine::Event<> loadRequested, unloadRequested, startDialog;
};

std::shared_ptr<FakeCrateItem> Item(double quantity) {
    auto item = std::make_shared<FakeCrateItem>();
    item->quantity = quantity;
    return item;
}

const Engine::DateTime kNow(2026, 3, 4, 0, 0, 0, Engine::DateTimeKind::Utc);
const Engine::DateTime kEnd(2026, 3, 8, 0, 0, 0, Engine::DateTimeKind::Utc);

// Sets up an EventController whose hooks write down what they are asked to do. Dialogs leave a
// word in opened and keep their callback without running it, so a test decides when, or whether, a
// dialog finishes. The fake events and player are members and so exist before the controller is
// made.
class EventControllerTest : public testing::Test {
protected:
    EventControllerTest() {
        // The event world and the main game keep separate progress. Writing to event therefore
        // moves the summary's figures without touching the permanent record.
        PlayerRecordSources::Edit().progress = [this](Content mode) {
            return mode == Content::TimeLimitedEvent ? event : permanent;
        };
        UserData::SetCurrentSource([this] { return user; });
        GameRewardGrants::Install({[this]() -> Wallet* { return &player; }, {}, {}});
        // hooks() is shared by the program. The old set is saved and then emptied, so a hook that
        // this fixture does not fill is blank and not one left by other code.
        auto& h = EventController::hooks();
        saved = h;
        h = {};
        h.openStartDialog = [this](std::function<void()> onStart, const EventController::CrateItems&) {
            opened.push_back("start");
            startAction = std::move(onStart);
        };
        h.openInfoDialog = [this] { opened.push_back("info"); };
        h.openLeaveDialog = [this](std::function<void()>) { opened.push_back("leave"); };
        h.openComingSoonDialog = [this] { opened.push_back("coming soon"); };
        // The kind tells a collection for the scheduled event from one for an earlier event, and
        // the recorded words keep the two apart. Returning true reports that the dialog was
        // opened.
        h.openCompleteDialog = [this](EventController::CompleteDialogKind kind,
                                      std::function<void(const EventController::WorldPoints&)> onCollect) {
            opened.push_back(kind == EventController::CompleteDialogKind::ScheduledEvent
                                 ? "complete"
                                 : "previous complete");
            collect = std::move(onCollect);
            return true;
        };
        h.openLoadingDialog = [this](const std::string& text, std::function<void()> onDone) {
            opened.push_back("loading " + text);
            loadingDone = std::move(onDone);
        };
        h.openWaitingForLeaderboardDialog = [this] { opened.push_back("waiting"); };
        h.openHelpDialog = [this] { opened.push_back("help"); };
        h.content = [this]() -> ContentMode* { return &player; };
        h.canTransitionToMainGame = [] { return true; };
        // The two upload times that the tests below count on: requests are gathered for 5 seconds,
        // and inside the event an upload is tried at least every 60 seconds.
        h.minUploadSeconds = [] { return 5.0f; };
        h.maxUploadSeconds = [] { return 60.0f; };
        h.savingBlocked = [this] { return blocked; };
        h.uploadLeaderboardData = [this](EventSummaryState&) { ++uploads; };
        h.showRewardEffect = [this](const CrateItemDataBase&, double, const Engine::Vector3& at) {
            effects.push_back(at);
        };
        h.saveRemote = [this] { ++remoteSaves; };
        h.scheduledEventId = [] { return std::string("LanternFair"); };
        h.milestonesPath = [] { return std::string("Events/LanternFair/Milestones.asset"); };
        h.leaderboardRewardsPath = [] { return std::string("Events/LanternFair/Tiers.asset"); };
        // Half the event liquor, rounded down: 99 * 0.5 = 49.5 becomes 49. An odd amount makes the
        // rounding visible.
        h.convertEventLiquor = [](double liquor) { return std::floor(liquor * 0.5); };
        h.collectedRewardsAtEventEnd = [this]() -> std::optional<EventController::CrateItems> {
            return items;
        };
        h.fetchMilestoneList = [this](const std::string& id) { fetched.push_back(id); };
        // The node and its component come after the hooks, so the controller never runs against an
        // empty set.
        node = Engine::Node::Create("EventController");
        controller = node->AddComponent<EventController>();
    }
    // The controller is destroyed and a frame is stepped while the hooks and sources still point
    // at this fixture. Their lambdas capture this, so they are replaced before the members they
    // use are destroyed.
    ~EventControllerTest() override {
        Engine::Node::Destroy(node);
        driver.Step();
        EventController::hooks() = saved;
        GameRewardGrants::Install({});
        UserData::SetCurrentSource(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
    }

    std::shared_ptr<EventSummaryState> summary() { return user->eventSummaryState(); }
    // The player's mode changes first and the controller is told afterwards, with the new mode
    // before the old one. Changing the mode alone, as some tests do, skips what the controller
    // does on entry, such as making the summary.
    void EnterEventWorld() {
        player.SetContentMode(Content::TimeLimitedEvent);
        controller->OnContentChangedHandler(Content::TimeLimitedEvent, Content::Permanent);
    }
    // Steps frames of 0.1 s for that many seconds.
    void Run(double seconds) {
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1, which
        // without it would add an eleventh frame to a run of one second.
        for (double t = 0; t < seconds - 1e-9; t += 0.1)
            driver.StepFrame(0.1);
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    FakeEvents events;
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    EventController::Hooks saved;
    Engine::Node* node = nullptr;
    EventController* controller = nullptr;

    std::vector<std::string> opened, fetched;
    std::function<void()> startAction, loadingDone;
    std::function<void(const EventController::WorldPoints&)> collect;
    std::vector<Engine::Vector3> effects;
    EventController::CrateItems items;
    bool blocked = false;
    int uploads = 0, remoteSaves = 0;
};

TEST_F(EventControllerTest, TheEventButtonOpensWhatThePhaseAsksForAndTheLeaveDialogInsideTheEvent) {
    struct Case {
        State state;
        const char* opens;
    };
    const Case cases[] = {
        {State::Idle, ""},
        {State::Upcoming, "coming soon"},
        {State::Playable, "start"},
        {State::Playing, "start"},
        {State::RewardsUnavailable, "help"},
        {State::CollectRewards, "previous complete"},
        {State::WaitingForLeaderboardRewards, "waiting"},
        {State::RetrievingMilestoneList, ""},
    };
    // In the main game the phase picks the dialog. No summary exists yet, so CollectRewards counts
    // as an earlier event here. The empty strings stand for phases in which the button opens
    // nothing.
    player.SetContentMode(Content::Permanent);
    for (const Case& c : cases) {
        opened.clear();
        events.state = c.state;
        controller->OnEventButtonPressed();
        EXPECT_EQ(opened.empty() ? "" : opened.front(), std::string(c.opens)) << int(c.state);
    }
    // A summary of the scheduled event gets the event's own complete dialog.
    summary()->Create("LanternFair", "m", "t");
    opened.clear();
    events.state = State::CollectRewards;
    controller->OnEventButtonPressed();
    // The same phase as in the table, but now the summary's id equals the scheduled one, and that
    // alone changes the dialog.
    EXPECT_EQ(opened, std::vector<std::string>{"complete"});

    // Inside the event the phase no longer matters. The three picked here would otherwise open a
    // complete dialog, the start dialog and nothing.
    player.SetContentMode(Content::TimeLimitedEvent);
    for (State state : {State::CollectRewards, State::Playing, State::Idle}) {
        opened.clear();
        events.state = state;
        controller->OnEventButtonPressed();
        EXPECT_EQ(opened, std::vector<std::string>{"leave"}) << "inside the event the button always leaves";
    }
}

TEST_F(EventControllerTest, ALoadRunsOnceAtATimeAndNeverFromInsideTheEventWorld) {
    controller->LoadEvent();
    controller->LoadEvent();
    // One dialog for two calls: the first load is still running, because its callback has been
    // kept and not run. Calling loadingDone ends it and lets isLoadingEvent go back to false.
    EXPECT_EQ(opened, std::vector<std::string>{"loading loadingEventPark"});
    loadingDone();
    EXPECT_FALSE(controller->isLoadingEvent());

    opened.clear();
    player.SetContentMode(Content::TimeLimitedEvent);
    controller->LoadEvent();
    EXPECT_TRUE(opened.empty()) << "a deep link's load inside the event keeps the player there";
    // Unloading follows the same rule: the second call comes while the first dialog is still open
    // and adds nothing.
    controller->UnloadEvent();
    controller->UnloadEvent();
    EXPECT_EQ(opened, std::vector<std::string>{"loading loadingMainPark"});
}

TEST_F(EventControllerTest, TheEventStopsPlayingAndThePlayerIsTakenBackOnce) {
    player.SetContentMode(Content::TimeLimitedEvent);
    // A frame in Playing comes first, so that the controller sees the event running before it
    // stops.
    events.state = State::Playing;
    driver.Step();
    EXPECT_TRUE(opened.empty());
    events.state = State::CollectRewards;
    events.waiting = true;
    driver.Step();
    EXPECT_TRUE(opened.empty()) << "not while an evaluation is pending";
    events.waiting = false;
    // The change seen while the evaluation was pending is not lost: it is acted on once waiting
    // ends. The second frame, in the same phase, shows that the player is not sent back twice.
    driver.Step();
    driver.Step();
    EXPECT_EQ(opened, std::vector<std::string>{"loading loadingMainPark"});
}

TEST_F(EventControllerTest, TheSummaryFollowsTheEventWorldAndNeverLowersItsProgress) {
    // A window from 3 to 8 March. Its end is what the summary must keep once the window has gone.
    events.manifest = TimeLimitedEvents::EventManifest{kNow.AddDays(-1), kEnd};
    EnterEventWorld();
    ASSERT_EQ(summary()->eventID(), "LanternFair") << "entering makes the summary of the scheduled event";
    event->SetLifeTimeCashEarned(1000);
    event->SetLiquors(99);
    controller->UpdateSummary();
    EXPECT_EQ(summary()->progress(), 1000);
    EXPECT_EQ(summary()->liquor(), 99);
    // floor(99 * 0.5) = 49: the converted amount is stored next to the raw 99 on the same update.
    EXPECT_EQ(summary()->convertedLiquor(), 49);
    EXPECT_EQ(summary()->eventEndTime(), kEnd);

    // The window is gone (the server cache cleared): the end stays, nothing counts back from it.
    events.manifest =
        TimeLimitedEvents::EventManifest{Engine::DateTime::MinValue(), Engine::DateTime::MinValue()};
    // Both ends of the window are now the minimum date. Copying them would overwrite the stored
    // end, so the summary must hold on to 8 March.
    controller->UpdateSummary();
    EXPECT_EQ(summary()->eventEndTime(), kEnd);
    EXPECT_EQ(summary()->progress(), 1000);

    // A lower value is refused; the other figures still follow.
    event->SetLifeTimeCashEarned(500);
    // Liquor may fall, since it can be spent, unlike the lifetime cash that measures progress. One
    // update therefore refuses 500 against 1000 and still takes liquor from 99 to 10.
    event->SetLiquors(10);
    controller->UpdateSummary();
    EXPECT_EQ(summary()->progress(), 1000);
    EXPECT_EQ(summary()->liquor(), 10);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "with a lower value"));

    // Just the mode changes here, so the refusal comes from the check inside UpdateSummary itself.
    // It is reported as an error in the log.
    player.SetContentMode(Content::Permanent);
    controller->UpdateSummary();
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "outside event content mode"));
}

TEST_F(EventControllerTest, ABurstOfProgressChangesMakesOneSummaryUpdateASecond) {
    EnterEventWorld();
    event->SetLifeTimeCashEarned(10);
    event->SetLifeTimeCashEarned(20);
    // Neither change is written at once. The next frame makes one update that reads the latest
    // value, 20, and so covers both.
    EXPECT_EQ(summary()->progress(), 0) << "the update waits a frame";
    driver.StepFrame(0.1);
    EXPECT_EQ(summary()->progress(), 20);
    event->SetLifeTimeCashEarned(30);
    driver.StepFrame(0.1);
    EXPECT_EQ(summary()->progress(), 20) << "no second update within the second";
    // Another 1.1 seconds puts the last update more than a second back, so the change to 40 shows
    // after a single frame.
    Run(1.1);
    event->SetLifeTimeCashEarned(40);
    driver.StepFrame(0.1);
    EXPECT_EQ(summary()->progress(), 40);
}

TEST_F(EventControllerTest, UploadsWithinTheShortDelayShareOneAndNoneGoWhileBlockedOrUnbucketed) {
    EnterEventWorld();
    // Without this flag no upload goes out, as the later part of the test shows, so it is set
    // before the first request.
    summary()->SetHasBeenBucketed(true);
    controller->UpdateRemoteLeaderboardData();
    Run(2);
    controller->UpdateRemoteLeaderboardData();
    // The first request is now 5.5 seconds old and the second 3.5. One upload at this point means
    // that the delay of 5 seconds counts from the first request: had the second restarted it,
    // nothing would be due before 7 seconds.
    Run(3.5);
    EXPECT_EQ(uploads, 1);

    blocked = true;
    controller->UpdateRemoteLeaderboardData();
    // Six seconds outlast the short delay, so an upload held back merely by the timer would have
    // gone out by now.
    Run(6);
    EXPECT_EQ(uploads, 1) << "saving blocked";
    blocked = false;
    summary()->SetHasBeenBucketed(false);
    controller->UpdateRemoteLeaderboardData();
    Run(6);
    EXPECT_EQ(uploads, 1) << "not bucketed";

    // In the event world an upload is tried at least every long interval.
    summary()->SetHasBeenBucketed(true);
    // 66 seconds cover the long interval of 60 and a short delay of 5 after it, with a second to
    // spare. No request is made here, so the upload comes from the controller's own timer. The
    // check is a lower bound because the exact moment is left open.
    Run(66);
    EXPECT_GE(uploads, 2);
}

TEST_F(EventControllerTest, ANewEventRecordsTheEarlierOneAsCompleted) {
    summary()->Create("WinterMarket", "old.asset", "");
    // Entering finds a summary with another event's id. That id has to be noted as completed
    // before the summary is made anew for LanternFair, or it would be lost.
    EnterEventWorld();
    EXPECT_TRUE(user->IsEventPreviouslyCompleted("WinterMarket"));
    EXPECT_EQ(summary()->eventID(), "LanternFair");
    EXPECT_EQ(summary()->milestoneListPath(), "Events/LanternFair/Milestones.asset");
    EXPECT_GE(events.evaluations, 1);
}

TEST_F(EventControllerTest, APhaseEnteredBeforeTheControllerStartedIsAnsweredWhenItDoes) {
    // The service evaluates from the first frames, before the screens (and so the controller) are up.
    events.state = State::RetrievingMilestoneList;
    // No change event has been raised, so the controller must read the current phase itself at
    // this point.
    controller->OnScreensReady();
    EXPECT_EQ(fetched, std::vector<std::string>{"LanternFair"}) << "the list it waits for is fetched";
    // Leaving the phase fetches nothing and entering it again fetches once more, which makes two
    // with the fetch at the start. A third would mean that one change was answered twice.
    events.changeState.Invoke(State::RetrievingMilestoneList, State::Idle);
    events.changeState.Invoke(State::Idle, State::RetrievingMilestoneList);
    EXPECT_EQ(fetched.size(), 2u) << "and later changes are followed";
}

TEST_F(EventControllerTest, TheMilestoneListIsFetchedForAnEarlierEventOnlyWhileItsRewardsAreOwed) {
    // With no summary yet, the scheduled event's list is fetched. An earlier summary whose rewards
    // are not collected takes precedence, since its list is needed to pay them, and once they are
    // collected the scheduled event is asked for again.
    controller->OnChangeState(State::Idle, State::RetrievingMilestoneList);
    summary()->Create("WinterMarket", "old.asset", "");
    controller->OnChangeState(State::Idle, State::RetrievingMilestoneList);
    summary()->SetHasCollectedRewards(true);
    controller->OnChangeState(State::Idle, State::RetrievingMilestoneList);
    EXPECT_EQ(fetched, (std::vector<std::string>{"LanternFair", "WinterMarket", "LanternFair"}));
}

TEST_F(EventControllerTest, RewardsArePaidOnceAndShownFromTheWorldPointsInTurn) {
    summary()->Create("LanternFair", "m", "t");
    summary()->SetLiquor(99);
    summary()->SetConvertedLiquor(49);
    for (int i = 1; i <= 7; ++i)
        items.push_back(Item(i));
    // Five points for seven items, so the points have to be reused: item 5, counted from 0, takes
    // point 5 % 5 = 0 and item 6 takes point 1. The x of a point is its index, which makes the
    // choice readable.
    EventController::WorldPoints points;
    for (int i = 0; i < 5; ++i)
        points.push_back({float(i), float(10 * i)});

    controller->OnCollectReward(points);
    // An assert, because the next lines index the last two effects.
    ASSERT_EQ(effects.size(), 7u);
    EXPECT_EQ(effects[5].x, 0) << "the sixth starts again at the first point";
    EXPECT_EQ(effects[6].x, 1);
    for (const auto& item : items)
        EXPECT_EQ(std::static_pointer_cast<FakeCrateItem>(item)->granted.size(), 1u);
    // The converted 49 is paid, not the raw 99, and it goes to the permanent balance, though it
    // was earned in the event.
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, Content::Permanent), 49);
    EXPECT_TRUE(summary()->hasCollectedRewards());
    EXPECT_EQ(remoteSaves, 1);

    // A second collect (a late callback, a second dialog) pays nothing.
    controller->OnCollectReward(points);
    for (const auto& item : items)
        EXPECT_EQ(std::static_pointer_cast<FakeCrateItem>(item)->granted.size(), 1u);
    // The collected flag set by the first call is what stops the second: the dialog's callback can
    // be run again, so the guard has to sit in OnCollectReward and not in the dialog.
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, Content::Permanent), 49);
}

TEST_F(EventControllerTest, AnEarlierEventWithNothingOwedIsClosedWithoutPaying) {
    summary()->Create("WinterMarket", "old.asset", "");
    summary()->SetConvertedLiquor(20);
    items.push_back(Item(3));
    // The summary is for another event than the scheduled one and the service reports nothing to
    // collect. An item and 20 converted liquor are on hand all the same, so a payment would show
    // in the checks below.
    events.rewardsToCollect = false;
    controller->OnCollectReward({{0, 0}});
    // Marked as collected even though nothing was paid, which closes the earlier event: a summary
    // with this flag no longer has its milestone list fetched.
    EXPECT_TRUE(summary()->hasCollectedRewards());
    EXPECT_TRUE(std::static_pointer_cast<FakeCrateItem>(items[0])->granted.empty());
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, Content::Permanent), 0);
}

}  // namespace

}  // namespace event_controller_test
