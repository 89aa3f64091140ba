// The event reward tracker: what it shows for a value, the unlocks it plays
// when the goal value passes milestones (and replays after an interruption),
// its waits for a neutral map, the bar fills, and a tracker destroyed while
// it waits or animates.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "map/RewardOverlay.h"
#include "map/RewardTrackerDisplay.h"
#include "tests/support/FakeEventMilestoneList.h"
#include "tests/support/StandardDenominations.h"
#include "ui/ProgressBar.h"

namespace reward_tracker_test {

namespace {

using Engine::Node;

// Records each trigger with the game time it was played at; a held trigger
// stays not done until the test releases it.
class RecordingOverlay : public RewardOverlay {
public:
    // `played` and `times` grow together, so the same index in both describes one trigger.
    std::vector<std::string> played;
    std::vector<double> times;
    // Clearing this affects later triggers only; it does not mark a trigger that was already held
    // as done.
    std::string hold;
    void PlayAnimation(const std::string& trigger) override {
        played.push_back(trigger);
        times.push_back(Engine::Time::time());
        // The base call comes first so that the held trigger's flag is cleared last. In the other
        // order the base would have the final word on whether the animation is done.
        RewardOverlay::PlayAnimation(trigger);
        if (trigger == hold)
            _rewardOverlayAnimDone = false;
    }
};

// Builds a tracker with its views under one root and stands in for the game around it. The rules
// it installs are shared by all trackers and capture `this`, so a Tracker must stay where it was
// built and two must not be alive at once. Tests set the last seen value, the prefs and the fill
// time first and call Setup() afterwards.
struct Tracker {
    Engine::Testing::FrameDriver driver;
    Testing::StandardDenominations denominations;
    Testing::FakeEventMilestoneList milestones;
    double lastSeen = 0;
    bool safe = true, dialogOpen = false;
    int refreshes = 0;
    std::function<bool(size_t, std::function<void()>)> plotPoint;
    // Two separate sprite objects, because the dots are told apart by pointer and not by picture.
    std::shared_ptr<const Engine::Sprite> complete = std::make_shared<Engine::Sprite>(),
                                          incomplete = std::make_shared<Engine::Sprite>();

    Node* root = Node::Create("Tracker");
    Node* dots = Node::Create("Dots", root);
    Engine::RichText* label = nullptr;
    ProgressBar* bar = nullptr;
    RecordingOverlay* overlay = nullptr;
    RewardTrackerDisplay* tracker = nullptr;

    explicit Tracker(std::vector<double> thresholds, double value = 0) {
        // The watched count lives in the prefs, so one left by an earlier test would decide
        // whether this tracker replays an unlock.
        Engine::Prefs::DeleteAll();
        milestones.amounts = std::move(thresholds);
        milestones.value = value;
        auto& rules = RewardTrackerDisplay::rules();
        rules = {};
        rules.refreshMilestoneProgress = [this] { ++refreshes; };
        rules.lastSeenEventGoalProgress = [this] { return lastSeen; };
        rules.setLastSeenEventGoalProgress = [this](double v) { lastSeen = v; };
        rules.isSafeForRewardTrackerAnimation = [this] { return safe; };
        rules.isDialogOpen = [this] { return dialogOpen; };
        rules.showMilestonePlotPoint = [this](size_t i, std::function<void()> done) {
            // Without a handler the answer is false, meaning that no scene plays and `done` will
            // not be called; the unlock then goes on by itself.
            return plotPoint ? plotPoint(i, std::move(done)) : false;
        };

        dots->AddComponent<Engine::RectTransform>();
        Node* fill = Node::Create("Fill", root);
        fill->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 20});
        auto* fillImage = fill->AddComponent<Engine::Image>();
        Node* barNode = Node::Create("Bar", root);
        // The node is inactive while the bar is added, so the fill image is already set when the
        // bar first becomes active.
        barNode->SetActive(false);
        bar = barNode->AddComponent<ProgressBar>();
        bar->progressBar.Set(fillImage);
        barNode->SetActive(true);
        label = Node::Create("Label", root)->AddComponent<Engine::RichText>();
        overlay = Node::Create("Overlay", root)->AddComponent<RecordingOverlay>();

        tracker = root->AddComponent<RewardTrackerDisplay>();
        tracker->_milestoneDotContainer.Set(dots);
        tracker->_progressBar.Set(bar);
        tracker->_progressLabel.Set(label);
        tracker->_rewardOverlay.Set(overlay);
        // Seconds for the span of one whole milestone: at 1, going from 0 to 50 of 100 takes half
        // a second.
        tracker->_secondsForBarFill = 1;
        tracker->_milestoneComplete = complete;
        tracker->_milestoneIncomplete = incomplete;
    }
    // The rules outlive this object, so the lambdas that point into it have to go with it.
    ~Tracker() { RewardTrackerDisplay::rules() = {}; }

    void Setup() { tracker->Setup(&milestones); }
    // Steps until the progress routine has ended (bounded).
    void Settle(double maxSeconds = 60) {
        // The bound adds 1/60 s per step, so the default stops after about 3600 steps. Running
        // into it is not reported here; a stuck routine shows up in the expectations that follow
        // the call.
        for (double t = 0;
             t < maxSeconds && (tracker->isProgressRoutineRunning() || tracker->isWaitingForIdleMapScreen());
             t += 1.0 / 60)
            driver.Step();
    }
    int completeDots() const {
        int count = 0;
        // Children without an image are skipped, so other nodes in the container do not disturb
        // the count.
        for (Node* dot : dots->children())
            if (auto* image = dot->GetComponent<Engine::Image>(); image && image->sprite() == complete)
                ++count;
        return count;
    }
    // The stored number is a count of watched unlocks, not an index: it is 2 once the unlocks for
    // 100 and 300 have played. The default -1 keeps "nothing stored" apart from a stored 0.
    int Watched() const { return Engine::Prefs::GetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, -1); }
};

TEST(RewardTrackerTest, ShowsTheDisplayedValueAgainstTheNextThreshold) {
    struct Case {
        double value;
        std::string label;
        float bar;
        int completeDots;
    };
    // The bar covers the stretch between two thresholds, not the whole goal: 200 lies at (200 -
    // 100) / (300 - 100) = 0.5. A value equal to a threshold has passed it, so 100 shows an empty
    // bar towards 300, and from 600 on there is no next threshold to print.
    const Case cases[] = {
        {0, "0/100", 0, 0},        {50, "50/100", 0.5f, 0}, {100, "100/300", 0, 1},
        {200, "200/300", 0.5f, 1}, {600, "600", 1, 3},      {750, "750", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Tracker t({100, 300, 600});
        t.root->SetActive(false);
        // The goal value itself stays 0 here, which shows that setup displays the last seen value
        // and not the current one.
        t.lastSeen = c.value;
        t.Setup();
        EXPECT_EQ(t.label->text(), c.label);
        EXPECT_NEAR(t.bar->progress(), c.bar, 1e-5);
        EXPECT_EQ(t.completeDots(), c.completeDots);
        EXPECT_EQ(t.dots->childCount(), 4u);  // the glow and one dot per milestone
        EXPECT_NE(t.dots->FindChild("Dot 300"), nullptr);
    }
}

TEST(RewardTrackerTest, TheRewardShownIsTheNextMilestonesAndNoneOnceAllArePassed) {
    struct Case {
        double value;
        int reward;  // index of the milestone whose reward shows; -1: none
        bool finalIdle;
    };
    // 150 has passed 100, so the reward at index 1 is next; 300 equals the last threshold and
    // leaves none.
    const Case cases[] = {{0, 0, false}, {150, 1, false}, {300, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Tracker t({100, 300});
        const std::vector<std::shared_ptr<const Engine::Sprite>> rewards = {
            std::make_shared<Engine::Sprite>(), std::make_shared<Engine::Sprite>()};
        // at() throws for an index past the last milestone, so asking for a reward that does not
        // exist fails the test instead of reading out of range.
        RewardTrackerDisplay::rules().rewardIcon = [&](size_t i) { return rewards.at(i); };
        auto* icon = Node::Create("Reward", t.root)->AddComponent<Engine::Image>();
        // The icon starts with a sprite of its own, so finding none at the end proves that it was
        // cleared.
        icon->SetSprite(std::make_shared<Engine::Sprite>());
        t.tracker->_currentRewardImage.Set(icon);
        t.root->SetActive(false);
        t.lastSeen = c.value;
        t.Setup();
        EXPECT_EQ(icon->sprite(), c.reward < 0 ? nullptr : rewards[size_t(c.reward)]);
        EXPECT_EQ(!t.overlay->played.empty() && t.overlay->played.back() == "Reward Final Idle", c.finalIdle);
    }
}

TEST(RewardTrackerTest, TheRewardAreaRisesAboveTheEffectsAndGoesBack) {
    Tracker t({100});
    auto* canvas = Node::Create("Reward Canvas", t.root)->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = 4;
    t.tracker->_rewardCanvas.Set(canvas);
    t.tracker->ElevateRewardLayer(true);  // no screen manager: stays
    EXPECT_EQ(canvas->sortingOrder, 4);
    // Stands in for the raised order. Lowering brings back 4, the order the canvas had when it was
    // raised, so that order must be remembered even if the raise itself changed nothing.
    canvas->sortingOrder = 9;
    t.tracker->ElevateRewardLayer(false);
    EXPECT_EQ(canvas->sortingOrder, 4);
}

TEST(RewardTrackerTest, PassingTwoMilestonesPlaysOneUnlockEachAndEndsAfterTheLast) {
    Tracker t({100, 300, 600}, 350);
    t.lastSeen = 50;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 0);
    // A long fill makes waiting visible: half a milestone takes 5 s, while an unlock that does not
    // wait follows almost at once.
    t.tracker->_secondsForBarFill = 10;
    t.Setup();
    t.Settle();

    // The first unlock opens with "Reward Unlock Start" and the second with "Reward Unlock". Both
    // go through Exit and Next, and End and Idle come once, after the last.
    const std::vector<std::string> expected = {
        "Reward Unlock Start", "Reward Unlock Exit", "Reward Unlock Next", "Reward Unlock",
        "Reward Unlock Exit",  "Reward Unlock Next", "Reward Unlock End",  "Reward Idle"};
    std::vector<std::string> unlocks;
    std::vector<double> times;
    for (size_t i = 0; i < t.overlay->played.size(); ++i)
        if (t.overlay->played[i] != "Reward Final Idle") {
            unlocks.push_back(t.overlay->played[i]);
            times.push_back(t.overlay->times[i]);
        }
    ASSERT_EQ(unlocks, expected);
    // The first fill (half a milestone, 10 s per milestone) is waited for; the
    // second milestone's fill is not.
    EXPECT_NEAR(times[0], 5, 0.1);
    // Index 3 is the start of the second unlock. Waiting for the fill from 100 to 300 would put it
    // a further 10 s after the first.
    EXPECT_LT(times[3] - times[0], 0.2);
    EXPECT_EQ(t.Watched(), 2);
    EXPECT_EQ(t.lastSeen, 350);
    EXPECT_GE(t.refreshes, 2);
    EXPECT_EQ(t.label->text(), "350/600");
    // 350 is 50 into the 300 that separate the thresholds 300 and 600.
    EXPECT_NEAR(t.bar->progress(), 50.0 / 300, 1e-3);
    EXPECT_EQ(t.completeDots(), 2);
    EXPECT_FALSE(t.tracker->isAnimatingRewardProgress());
}

TEST(RewardTrackerTest, PassingTheLastMilestoneEndsInTheFinalIdleWithAFullBar) {
    Tracker t({100, 300}, 320);
    t.lastSeen = 150;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 1);
    t.Setup();
    t.Settle();
    // The tail below steps four back from the end, which is not valid on a shorter list, so the
    // test has to stop here if there are fewer.
    ASSERT_GE(t.overlay->played.size(), 4u);
    const std::vector<std::string> tail(t.overlay->played.end() - 4, t.overlay->played.end());
    EXPECT_EQ(tail[0], "Reward Unlock Exit");
    EXPECT_EQ(tail[1], "Reward Unlock Final");
    EXPECT_EQ(t.overlay->played.back(), "Reward Final Idle");
    // 320 lies beyond the last threshold, and the bar stays at 1 instead of going past it.
    EXPECT_FLOAT_EQ(t.bar->progress(), 1);
    EXPECT_EQ(t.label->text(), "320");
    EXPECT_EQ(t.Watched(), 2);
}

TEST(RewardTrackerTest, AnUnlockInterruptedBeforeItsEndIsReplayedAtTheNextSetup) {
    // The value and the last seen value are past the second milestone, but
    // only the first unlock was watched: the game closed during the second.
    Tracker t({100, 300, 600}, 350);
    // The last seen value equals the goal value, so the watched count of 1 against two passed
    // milestones is all that asks for the replay.
    t.lastSeen = 350;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 1);
    t.Setup();
    t.Settle();
    const std::vector<std::string> expected = {"Reward Unlock Start", "Reward Unlock Exit",
                                               "Reward Unlock Next", "Reward Unlock End", "Reward Idle"};
    EXPECT_EQ(t.overlay->played, expected);
    EXPECT_EQ(t.Watched(), 2);
    EXPECT_EQ(t.label->text(), "350/600");
}

TEST(RewardTrackerTest, NothingIsReplayedWhenEveryUnlockWasWatched) {
    Tracker t({100, 300}, 150);
    t.lastSeen = 150;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 1);
    t.Setup();
    t.Settle();
    EXPECT_TRUE(t.overlay->played.empty());
    // Setup accounts for one refresh, and with no unlock to play none is added.
    EXPECT_EQ(t.refreshes, 1);
    EXPECT_EQ(t.label->text(), "150/300");
}

TEST(RewardTrackerTest, AGoalChangeWhileTheMapIsBusyWaitsAndThenAnimates) {
    for (const bool dialogGate : {false, true}) {
        SCOPED_TRACE(dialogGate ? "dialog open" : "map not neutral");
        Tracker t({100, 300}, 10);
        t.lastSeen = 10;
        t.Setup();
        t.Settle();
        // Drops whatever setup played, so the checks below see the triggers of the change alone.
        t.overlay->played.clear();
        if (dialogGate)
            t.dialogOpen = true;
        else
            t.safe = false;
        t.milestones.Set(120);
        t.milestones.Set(130);  // a second change starts no second wait
        t.driver.Advance(2);
        EXPECT_TRUE(t.overlay->played.empty());
        // The old value stays on show during the wait; the label moves once the animation runs.
        EXPECT_EQ(t.label->text(), "10/100");
        t.safe = true;
        t.dialogOpen = false;
        t.Settle();
        ASSERT_FALSE(t.overlay->played.empty());
        EXPECT_EQ(t.overlay->played.front(), "Reward Unlock Start");
        // The value is read when the wait ends, so the result is the later 130 and not the 120
        // that started the wait.
        EXPECT_EQ(t.label->text(), "130/300");
        EXPECT_EQ(t.lastSeen, 130);
    }
}

TEST(RewardTrackerTest, AHiddenTrackerFollowsTheValueWithoutAnimation) {
    Tracker t({100, 300}, 10);
    t.lastSeen = 10;
    t.Setup();
    t.Settle();
    t.root->SetActive(false);
    t.milestones.Set(150);
    EXPECT_EQ(t.label->text(), "150/300");
    EXPECT_EQ(t.completeDots(), 1);
    // The last seen value moves along at once, so showing the tracker later does not animate this
    // change.
    EXPECT_EQ(t.lastSeen, 150);
    EXPECT_FALSE(t.tracker->isProgressRoutineRunning());
    EXPECT_TRUE(t.overlay->played.empty());
}

TEST(RewardTrackerTest, HiddenDuringAnUnlockItSettlesWhenShownAndAnimatesTheNextChange) {
    Tracker t({100, 300}, 10);
    t.lastSeen = 10;
    t.Setup();
    t.Settle();
    // Keeps the overlay from finishing its first trigger, which leaves the routine in the middle
    // of the unlock when the node is hidden.
    t.overlay->hold = "Reward Unlock Start";
    t.milestones.Set(150);
    t.driver.Advance(2);
    ASSERT_TRUE(t.tracker->isProgressRoutineRunning());
    t.root->SetActive(false);
    t.driver.Advance(1);
    t.root->SetActive(true);
    // Hiding cuts the routine off before its own end, so the running and animating marks must be
    // reset some other way. A mark left set could keep the next change from animating.
    EXPECT_FALSE(t.tracker->isProgressRoutineRunning());
    EXPECT_FALSE(t.tracker->isAnimatingRewardProgress());
    // Must come before the next change: another start trigger would be held as well and stall the
    // routine again.
    t.overlay->hold.clear();
    t.overlay->played.clear();
    t.milestones.Set(200);
    t.Settle();
    ASSERT_FALSE(t.overlay->played.empty());
    EXPECT_EQ(t.label->text(), "200/300");
}

TEST(RewardTrackerTest, AValueChangeDuringAFillFillsAgain) {
    Tracker t({100, 300}, 100);
    t.lastSeen = 100;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 1);
    t.Setup();
    t.Settle();
    t.milestones.Set(150);
    // The fill from 100 to 150 is a quarter of a milestone and lasts 0.25 s, so after 0.1 s it is
    // still under way.
    t.driver.Advance(0.1);
    t.milestones.value = 250;  // moved during the fill, without a notification
    t.Settle();
    // Both fills stay between 100 and 300, so idles are expected and no unlock.
    const std::vector<std::string> expected = {"Reward Idle", "Reward Idle"};
    EXPECT_EQ(t.overlay->played, expected);
    // (250 - 100) / (300 - 100) = 0.75, the share of the value that moved and not the 0.25 the
    // fill first aimed at.
    EXPECT_NEAR(t.bar->progress(), 0.75, 1e-3);
    EXPECT_EQ(t.label->text(), "250/300");
}

TEST(RewardTrackerTest, AFillLastsItsShareOfTheFillTimeAndEndsGoingDownAsWell) {
    Tracker t({100, 300}, 100);
    t.lastSeen = 100;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 1);
    t.tracker->_secondsForBarFill = 2;
    t.Setup();
    t.Settle();

    t.milestones.Set(200);  // half a milestone at 2 s per milestone: 1 s
    // The checks at 0.9 s and 1.1 s bracket the expected end at 1 s.
    t.driver.Advance(0.9);
    EXPECT_TRUE(t.tracker->isProgressRoutineRunning());
    t.driver.Advance(0.2);
    EXPECT_FALSE(t.tracker->isProgressRoutineRunning());
    EXPECT_NEAR(t.bar->progress(), 0.5, 1e-3);

    t.milestones.Set(150);  // a lower share within the milestone
    // From 0.5 down to 0.25 is a quarter of a milestone, 0.5 s at this rate. A fill that looked
    // for its end only on the way up would still be running.
    t.driver.Advance(0.6);
    EXPECT_FALSE(t.tracker->isProgressRoutineRunning());
    EXPECT_NEAR(t.bar->progress(), 0.25, 1e-3);
    EXPECT_EQ(t.label->text(), "150/300");
}

TEST(RewardTrackerTest, AMilestoneWithAStorySceneWaitsForItsEnd) {
    Tracker t({100, 300, 600}, 350);
    t.lastSeen = 50;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 0);
    std::function<void()> finishScene;
    std::vector<size_t> asked;
    // Index 0 has no scene and goes straight on. For index 1 the callback is kept, so the test
    // decides when the scene ends.
    t.plotPoint = [&](size_t index, std::function<void()> done) {
        asked.push_back(index);
        if (index != 1)
            return false;
        finishScene = std::move(done);
        return true;
    };
    t.Setup();
    t.driver.Advance(5);
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1}));
    // Calling an empty std::function throws, so the test stops here if the scene was not asked
    // for.
    ASSERT_TRUE(finishScene);
    const size_t playedBefore = t.overlay->played.size();
    // The scene comes between Exit and Next: the reward has left, and the next one waits until the
    // callback is called.
    EXPECT_EQ(t.overlay->played.back(), "Reward Unlock Exit");
    t.driver.Advance(1);
    EXPECT_EQ(t.overlay->played.size(), playedBefore);
    finishScene();
    t.Settle();
    EXPECT_EQ(t.overlay->played[playedBefore], "Reward Unlock Next");
    EXPECT_EQ(t.Watched(), 2);
}

TEST(RewardTrackerTest, DestroyedWhileWaitingOrAnimatingNothingRunsOnIt) {
    struct Case {
        const char* name;
        bool busyMap;
        std::string holdTrigger;
    };
    const Case cases[] = {{"waiting for the map", true, ""}, {"in an unlock", false, "Reward Unlock Start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracker t({100, 300}, 10);
        t.lastSeen = 10;
        t.Setup();
        t.Settle();
        t.safe = !c.busyMap;
        t.overlay->hold = c.holdTrigger;
        // Starts the wait or the unlock, depending on the case, and the second after it lets the
        // tracker get well into it.
        t.milestones.Set(150);
        t.driver.Advance(1);
        // The nodes and components that `t` points to are gone after this. The checks below use
        // the parts held by the Tracker itself, such as the milestone list.
        Node::Destroy(t.root);
        t.driver.Step();
        // Opening the map and changing the value are the two events that would wake a leftover
        // wait or listener.
        t.safe = true;
        t.milestones.Set(200);
        t.driver.Advance(1);
        EXPECT_EQ(t.milestones.changed.size(), 0u);
    }
}

TEST(RewardTrackerTest, AnInfoHandlerMayDestroyTheTracker) {
    Tracker t({100}, 150);
    t.lastSeen = 150;
    auto* rays = Node::Create("Rays", t.root)->AddComponent<Engine::CanvasGroup>();
    t.tracker->_raysHideGroup.Set(rays);
    t.Setup();
    t.Settle();
    rays->alpha = 1;
    int pressed = 0;
    auto subscription = t.tracker->OnInfoButtonPressed.Subscribe([&] {
        ++pressed;
        // The tracker is destroyed while its own click handler is still on the stack, so that
        // handler must not count on the tracker after raising the event. The subscription also
        // outlives the event it belongs to.
        Node::Destroy(t.root);
    });
    t.tracker->HandleInfoButtonClicked();
    // Gives work begun by the click, such as on the rays, time to run into the destroyed nodes.
    t.driver.Advance(2);
    EXPECT_EQ(pressed, 1);
}

TEST(RewardTrackerTest, CleanupLetsGoOfTheEvent) {
    Tracker t({100, 300}, 10);
    t.lastSeen = 10;
    t.Setup();
    t.Settle();
    t.tracker->Cleanup();
    // The listener is gone as soon as Cleanup() returns; the dots are checked a frame later.
    EXPECT_EQ(t.milestones.changed.size(), 0u);
    t.driver.Step();
    EXPECT_EQ(t.dots->childCount(), 0u);
    t.milestones.Set(150);
    EXPECT_FALSE(t.tracker->isProgressRoutineRunning());
    t.Setup();  // and comes back
    EXPECT_TRUE(t.tracker->isSetup());
}

TEST(RewardTrackerTest, AGoalValueThatIsNotANumberChangesNothing) {
    // Declared before the tracker, so the log is captured from its construction on.
    Engine::Testing::LogCapture log;
    Tracker t({100, 300}, 150);
    t.lastSeen = 150;
    Engine::Prefs::SetInt(RewardTrackerDisplay::LATEST_WATCHED_PLOTPOINT, 1);
    t.Setup();
    t.Settle();
    t.milestones.Set(NAN);
    t.Settle();
    EXPECT_EQ(t.label->text(), "150/300");
    // NaN equals nothing, itself included, so this would fail if the bad value had been stored.
    EXPECT_EQ(t.lastSeen, 150);
    EXPECT_EQ(t.Watched(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "not a number"));
}

}  // namespace

}  // namespace reward_tracker_test
