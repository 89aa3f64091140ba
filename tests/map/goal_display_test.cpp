// The goal panel: its throttled refresh, the goal items (progress text, claim),
// the season part (check boxes, the boss fight), the switch between season and
// event reward tracker, and callbacks that arrive after their owner is gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Selectable.h"
#include "map/GoalDisplay.h"
#include "map/GoalDisplayItem.h"
#include "map/MapTypes.h"
#include "map/RewardTrackerDisplay.h"
#include "map/SeasonProgressDisplay.h"
#include "tests/support/FakeEventMilestoneList.h"
#include "tests/support/FakeLootService.h"
#include "tests/support/FakeMapServices.h"
#include "tests/support/FakeTrackedGoals.h"
#include "tests/support/FakeUserDataService.h"
#include "tests/support/StandardDenominations.h"
#include "tests/ui/ScreenTesting.h"

namespace goal_display_test {

namespace {

using Engine::Node;

constexpr const char* kCheckBox =
    R"({"name": "Check", "components": [{"$type": "RectTransform"}, {"$type": "Toggle"}]})";

// The node stays inactive until every reference is set, so code that runs on activation finds the
// item complete.
GoalDisplayItem* MakeItem(Node* parent, const std::string& name) {
    Node* node = Node::Create(name, parent);
    node->SetActive(false);
    auto* item = node->AddComponent<GoalDisplayItem>();
    item->_titleText.Set(Node::Create("Title", node)->AddComponent<Engine::RichText>());
    item->_progressText.Set(Node::Create("Progress", node)->AddComponent<Engine::RichText>());
    item->_goalIcon.Set(Node::Create("Icon", node)->AddComponent<Engine::Image>());
    item->_rewardIcon.Set(Node::Create("Reward", node)->AddComponent<Engine::Image>());
    Node* claim = Node::Create("Claim", node);
    claim->AddComponent<Engine::RectTransform>();
    item->_claimButton.Set(claim->AddComponent<Engine::Button>());
    node->SetActive(true);
    return item;
}

// Builds one goal panel by hand and keeps the fakes it reads. The rules capture this object, so it
// must not be copied or moved. The tests call Setup themselves, after filling in the goals.
struct Panel {
    Engine::Testing::FrameDriver driver;
    Testing::StandardDenominations denominations;
    Testing::FakeUserDataService user;
    Testing::FakeGoalProgress progress;
    Testing::FakeTrackedGoals goals;
    Testing::FakeLootService loot;
    Testing::FakeEventMilestoneList milestones;
    std::vector<std::string> calls;
    // The close callback of the dialog opened last. Calling it is how a test closes that dialog;
    // it is empty until one has been opened.
    std::function<void()> closeDialog;

    Node* root = Node::Create("Goals");
    Node* goalPanel = Node::Create("Goal Panel", root);
    GoalDisplayItem *easy = nullptr, *medium = nullptr, *hard = nullptr;
    SeasonProgressDisplay* season = nullptr;
    RewardTrackerDisplay* tracker = nullptr;
    GoalDisplay* display = nullptr;
    Node *cannotFight = nullptr, *canFight = nullptr, *moreSeasons = nullptr, *boxes = nullptr;
    Engine::RichText* seasonText = nullptr;
    Engine::Button* fight = nullptr;

    Panel() {
        Engine::RegisterDocumentTypes();
        RegisterMapTypes();
        // Counted from zero: index 3 fills the title "Season {0}" as "Season 4".
        user.seasonIndex = 3;
        milestones.amounts = {100, 300};
        auto& rules = GoalDisplay::rules();
        rules = {};
        rules.milestoneList = [this] { return &milestones; };
        rules.seasonTitle = [] { return std::string("Season {0}"); };
        // The count of interruptions is written down at the moment the dialog opens, so the text
        // shows whether the loot was interrupted before that and not just at some time.
        rules.openGoalClaimedDialog = [this](std::shared_ptr<TrackedGoal>, std::function<void()> closed) {
            calls.push_back("claim dialog after " + std::to_string(loot.interruptions) + " interruption(s)");
            closeDialog = std::move(closed);
        };
        rules.openEndSeasonDialog = [this](std::function<void()> closed) {
            calls.push_back("end season dialog");
            closeDialog = std::move(closed);
        };
        RewardTrackerDisplay::rules() = {};
        RewardTrackerDisplay::rules().isSafeForRewardTrackerAnimation = [] { return false; };

        easy = MakeItem(goalPanel, "Easy");
        medium = MakeItem(goalPanel, "Medium");
        hard = MakeItem(goalPanel, "Hard");

        Node* seasonNode = Node::Create("Season", root);
        seasonNode->SetActive(false);
        season = seasonNode->AddComponent<SeasonProgressDisplay>();
        seasonText = Node::Create("Text", seasonNode)->AddComponent<Engine::RichText>();
        season->_seasonText.Set(seasonText);
        boxes = Node::Create("Boxes", seasonNode);
        season->_checkBoxContainer.Set(boxes);
        season->_checkBoxBlueprint = ScreenTest::MakeBlueprint("Check", kCheckBox);
        cannotFight = Node::Create("Cannot", seasonNode);
        canFight = Node::Create("Can", seasonNode);
        moreSeasons = Node::Create("More", seasonNode);
        season->_cannotFightBossGroup.Set(cannotFight);
        season->_canBossFightGroup.Set(canFight);
        season->_moreSeasonsComingRoot.Set(moreSeasons);
        Node* fightNode = Node::Create("Fight", canFight);
        fightNode->AddComponent<Engine::RectTransform>();
        fight = fightNode->AddComponent<Engine::Button>();
        season->_bossFightButton.Set(fight);
        seasonNode->SetActive(true);

        tracker = Node::Create("Tracker", root)->AddComponent<RewardTrackerDisplay>();

        display = root->AddComponent<GoalDisplay>();
        display->_easyGoalItem.Set(easy);
        display->_mediumGoalItem.Set(medium);
        display->_hardGoalItem.Set(hard);
        display->_goalPanel.Set(goalPanel);
        display->_seasonProgress.Set(season);
        display->_rewardTracker.Set(tracker);
    }
    ~Panel() {
        GoalDisplay::rules() = {};
        RewardTrackerDisplay::rules() = {};
    }

    // claimable is not worked out from the amounts: a goal at 5 of 5 stays unclaimable unless the
    // test says otherwise.
    std::shared_ptr<Testing::FakeTrackedGoal> Goal(double current, double required, bool claimable = false) {
        auto goal = std::make_shared<Testing::FakeTrackedGoal>();
        goal->current = current;
        goal->required = required;
        goal->claimable = claimable;
        return goal;
    }
    int BoxesOn() const {
        int on = 0;
        // A reference to a destroyed box tests false, so it is skipped before isOn is called; a
        // box that is on adds 1.
        for (const auto& box : season->checkboxes())
            on += box && box->isOn();
        return on;
    }
};

// 20 changes, 5 ms apart, make a burst of 0.1 seconds. The first refreshes at once, the other 19
// fold into one flag, and that pending refresh runs when the throttle allows: two reads of the
// goals instead of 20.
TEST(GoalDisplayTest, ABurstOfChangesGivesOneRefreshNowAndOnePendingOne) {
    Panel p;
    p.goals.easy = p.Goal(10, 100);
    p.display->Setup();
    // Lets the throttle started by Setup run out; otherwise the first change of the burst could be
    // held back too and the count would be one short.
    p.driver.Advance(1);
    const int afterSetup = p.goals.reads;
    for (int i = 0; i < 20; ++i) {
        p.user.onCashChanged().Invoke(i, i + 1);
        p.driver.StepFrame(0.005);
    }
    EXPECT_EQ(p.goals.reads, afterSetup + 1);
    EXPECT_TRUE(p.display->updateHudWhenPossible());
    p.driver.Advance(0.3);
    EXPECT_EQ(p.goals.reads, afterSetup + 2);
    EXPECT_FALSE(p.display->updateHudWhenPossible());
}

TEST(GoalDisplayTest, EachItemShowsItsGoalOrHidesWithoutOne) {
    Panel p;
    p.goals.easy = p.Goal(40, 100);
    p.goals.hard = p.Goal(5, 5, true);
    p.display->Setup();
    EXPECT_TRUE(p.easy->node()->activeSelf());
    EXPECT_FALSE(p.medium->node()->activeSelf());
    EXPECT_EQ(p.easy->progressText()->text(), "40/100");
    EXPECT_FALSE(p.easy->claimButton()->node()->activeSelf());
    EXPECT_TRUE(p.hard->claimButton()->node()->activeSelf());
    EXPECT_TRUE(p.hard->claimButton()->interactable());
    // The lookup goes by the goal itself. A null goal has to give null, although the medium item,
    // which has no goal, would match a plain comparison.
    EXPECT_EQ(p.display->GetGoalDisplayFromData(p.goals.hard.get()), p.hard);
    EXPECT_EQ(p.display->GetGoalDisplayFromData(nullptr), nullptr);

    p.goals.easy = p.goals.hard = nullptr;
    p.display->Cleanup();
    p.display->Setup();
    EXPECT_FALSE(p.goalPanel->activeSelf());
}

// Short forms are cut, not rounded: 24960 and 24990 both become 24.9K, which would read as
// finished, so two decimals are used. 24900 of 25000 gives 24.9K and 25K, which already differ. An
// amount like 9999 is written in full.
TEST(GoalDisplayTest, TheProgressTextShowsTwoDecimalsWhereTheShortFormsMeet) {
    struct Case {
        double current, required;
        std::string text;
    };
    const Case cases[] = {
        {40, 100, "40/100"},
        {9999, 9999, "9999/9999"},
        {12000, 25000, "12K/25K"},
        {24900, 25000, "24.9K/25K"},
        // Both "24.9K" with and without the symbol: two decimals tell them apart.
        {24960, 24990, "24.96K/24.99K"},
    };
    Testing::StandardDenominations denominations;
    for (const Case& c : cases)
        EXPECT_EQ(GoalDisplayItem::ProgressText(c.current, c.required), c.text) << c.current;
}

// needed gives the number of boxes and done how many are on: 1 of 3 leaves two off and the fight
// closed. The last row has no goals at all: nothing to tick, the season counts as complete, and
// the group for more seasons appears.
TEST(GoalDisplayTest, TheSeasonPartFollowsTheGoalsDone) {
    struct Case {
        int32_t done, needed;
        bool hasGoals;
        int boxesOn;
        std::string text;
        bool canFight, more;
    };
    const Case cases[] = {
        {1, 3, true, 1, "Season 4", false, false},
        {3, 3, true, 3, "Season 4 Complete!", true, false},
        {0, 0, false, 0, "Season 4 Complete!", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Panel p;
        p.progress.completed = c.done;
        p.goals.untilComplete = c.needed;
        p.goals.hasGoals = c.hasGoals;
        p.display->Setup();
        EXPECT_EQ(p.season->checkboxes().size(), size_t(c.needed));
        EXPECT_EQ(p.BoxesOn(), c.boxesOn);
        EXPECT_EQ(p.seasonText->text(), c.text);
        EXPECT_EQ(p.canFight->activeSelf(), c.canFight);
        EXPECT_EQ(p.cannotFight->activeSelf(), !c.canFight);
        EXPECT_EQ(p.moreSeasons->activeSelf(), c.more);
        if (c.canFight) {
            EXPECT_TRUE(p.fight->interactable());
        }
    }
}

// 9 done is more than the 3 goals the fake season asks for by default, so a surplus counts as
// complete. The easy goal is still open at 1 of 2, yet the panel hides: the season's state
// outranks the single goals.
TEST(GoalDisplayTest, AllSeasonGoalsDoneHidesTheGoalPanel) {
    Panel p;
    p.goals.easy = p.Goal(1, 2);
    p.progress.completed = 9;
    p.display->Setup();
    EXPECT_FALSE(p.goalPanel->activeSelf());
}

TEST(GoalDisplayTest, TheBoxesAreRebuiltOnlyWhenTheCountChangesOrASeasonStarts) {
    Panel p;
    p.display->Setup();
    ASSERT_EQ(p.season->checkboxes().size(), 3u);
    // This reference turns false once its toggle is destroyed, which lets the test tell a kept box
    // from a rebuilt one.
    const Engine::Ref<Engine::Toggle> first = p.season->checkboxes()[0];
    p.progress.completed = 2;
    p.season->UpdateHud();
    EXPECT_EQ(p.season->checkboxes()[0].Get(), first.Get());
    EXPECT_EQ(p.BoxesOn(), 2);
    p.season->ResetCheckBoxes();
    p.season->UpdateHud();
    // The step lets the old boxes go; the child count below is taken after that, so it sees the 3
    // new ones alone.
    p.driver.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(p.boxes->childCount(), 3u);
    // Broken season data builds no runaway number of boxes.
    Engine::Testing::LogCapture log;
    p.goals.untilComplete = 1 << 30;
    p.season->UpdateHud();
    EXPECT_EQ(p.season->checkboxes().size(), size_t(SeasonProgressDisplay::kMaxCheckBoxes));
}

// onClick is raised twice with no step between, as by a fast double tap. The first marks the fight
// as being confirmed, and the second must open nothing until the dialog's callback clears that
// mark.
TEST(GoalDisplayTest, TheBossFightOpensOneDialogAndComesBackWhenItCloses) {
    Panel p;
    p.progress.completed = 3;
    p.display->Setup();
    p.fight->onClick.Invoke();
    p.fight->onClick.Invoke();
    EXPECT_EQ(p.calls, std::vector<std::string>{"end season dialog"});
    EXPECT_FALSE(p.fight->interactable());
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(p.closeDialog);
    p.closeDialog();
    EXPECT_TRUE(p.fight->interactable());
    EXPECT_FALSE(p.season->confirmingBossFight());
}

TEST(GoalDisplayTest, AClaimInterruptsTheLootFirstAndATapWithoutAGoalComesBack) {
    Panel p;
    p.goals.easy = p.Goal(5, 5, true);
    p.display->Setup();
    p.easy->claimButton()->onClick.Invoke();
    EXPECT_EQ(p.calls, std::vector<std::string>{"claim dialog after 1 interruption(s)"});
    EXPECT_FALSE(p.easy->claimButton()->interactable());

    // Called directly, since an item without a goal is hidden. The button has to come back at
    // once, because no dialog opens whose closing could bring it back.
    p.medium->HandleClaimButtonPressed();  // no goal
    EXPECT_TRUE(p.medium->claimButton()->interactable());
    EXPECT_EQ(p.calls.size(), 1u);

    // The dialog closes after the panel is gone: nothing runs on it.
    Node::Destroy(p.root);
    p.driver.Step();
    // The callback outlives the item that gave it, so it has to find out that its owner is gone
    // before touching it. There is no expectation: getting through the call is the result.
    p.closeDialog();
}

// The season part and the tracker take turns. A switch has to clean up before it sets up again,
// which the subscriptions show: one on the milestone list during the event, none after it.
TEST(GoalDisplayTest, AnEventShowsTheRewardTrackerAndTheSwitchRebuildsThePanel) {
    Engine::Testing::LogCapture log;
    Panel p;
    p.display->Setup();
    EXPECT_TRUE(p.season->node()->activeSelf());
    EXPECT_FALSE(p.tracker->node()->activeSelf());

    p.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "GoalDisplay is refreshing since content changed."));
    EXPECT_FALSE(p.season->node()->activeSelf());
    EXPECT_TRUE(p.tracker->node()->activeSelf());
    EXPECT_TRUE(p.tracker->isSetup());
    EXPECT_EQ(p.milestones.changed.size(), 1u);

    p.user.SetContentMode(UserDataContent::Permanent);
    EXPECT_FALSE(p.tracker->isSetup());
    EXPECT_EQ(p.milestones.changed.size(), 0u);
    EXPECT_TRUE(p.season->node()->activeSelf());

    // A rebuild that fails is logged; the panel stays as it was left.
    GoalDisplay::rules().milestoneList = []() -> IEventMilestoneList* {
        throw std::runtime_error("no event");
    };
    p.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "GoalDisplay.OnContentChangedHandler:\nno event"));
    GoalDisplay::rules().milestoneList = [&p] { return &p.milestones; };
    p.display->Setup();
    // A single cash subscription shows that the failed rebuild and the new Setup did not both stay
    // subscribed; two would double the work of every change.
    EXPECT_EQ(p.user.onCashChanged().size(), 1u);
}

TEST(GoalDisplayTest, CleanupLetsGoOfEverySourceAndADestroyedPanelHearsNothing) {
    Panel p;
    p.goals.easy = p.Goal(1, 10);
    p.display->Setup();
    p.display->Cleanup();
    EXPECT_EQ(p.user.onCashChanged().size(), 0u);
    EXPECT_EQ(p.goals.goalReady.size(), 0u);
    EXPECT_EQ(p.easy->goalTargetData(), nullptr);

    // Set up again and then destroyed without Cleanup, so destruction itself has to let go of the
    // sources.
    p.display->Setup();
    Node::Destroy(p.root);
    p.driver.Step();
    EXPECT_EQ(p.user.onCashChanged().size(), 0u);
    // Both events are raised with the panel gone. A handler left behind would run on a destroyed
    // object.
    p.goals.goalReady.Invoke();
    p.user.SetContentMode(UserDataContent::TimeLimitedEvent);
}

}  // namespace

}  // namespace goal_display_test
