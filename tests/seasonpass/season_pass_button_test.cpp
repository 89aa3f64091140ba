// The season pass's button on the shipped HUD: when it shows, its badge, the
// pulse while a milestone reward waits, its timer, the tap rules (the
// introduction's start event, the one-second deafness, the unsafe moments)
// and the ended pass's forced-reward dialog, which gives every reward once
// and lets the pass finish only after it closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/TimerWidget.h"
#include "engine/Image.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "seasonpass/ui/SeasonPassForceRewardDialog.h"
#include "tests/seasonpass/SeasonPassHudTesting.h"

namespace season_pass_button_test {

namespace {

using namespace SeasonPassHudTesting;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassForceRewardDialog;

// Adds the real button to the faked world. The pointer stays null until Make has run and does not
// own the button, so the helpers below must be called after Make and not once the button's node is
// destroyed.
struct Hud : World {
    SeasonPassButton* button = nullptr;

    // The button as the shipped HUD makes it, after its first frame.
    SeasonPassButton* Make() {
        // Reading the shipped prefab means that a renamed node or a lost reference in the asset
        // fails these tests, which a hand-built button would not show.
        const Engine::Json hud = Engine::ParseJson(ShippedText("prefabs/Prefabs/Hud.asset"));
        for (const Engine::Json& child : hud["root"]["children"])
            if (child["name"] == "SeasonPassButton") {
                std::string error;
                // This child alone is instantiated under the canvas; the rest of the HUD is not
                // built.
                Engine::Node* node = Engine::Documents::Instantiate(child, scene.canvas, &error);
                EXPECT_NE(node, nullptr) << error;
                button = node != nullptr ? node->GetComponent<SeasonPassButton>() : nullptr;
            }
        EXPECT_NE(button, nullptr) << "the shipped HUD has a season-pass button";
        scene.driver.Step(1);
        return button;
    }
    bool Shown() const { return button->isDisplayedOnScreen; }
    Engine::Node* Badge() const { return button->_notificationBadge.Get(); }
    std::string BadgeText() const { return button->_badgeText->text(); }
    Engine::Button* Tap() const { return button->_button.Get(); }
};

TEST(SeasonPassButton, TheShippedButtonIsWiredAndHiddenWhileNoPassRuns) {
    Hud hud;
    ASSERT_NE(hud.Make(), nullptr);
    // Being available and being initialized are separate states: the button is available with no
    // pass at all, but is initialized only once there is a pass to follow.
    EXPECT_TRUE(hud.button->IsAvailable());
    EXPECT_FALSE(hud.Shown());
    EXPECT_FALSE(hud.button->isInitialized());
    // The button hides through its CanvasGroup: alpha 0 makes it invisible, and interactable must
    // go false too, or an unseen button could still take taps.
    const auto* group = hud.button->node()->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
}

TEST(SeasonPassButton, ItShowsOnlyOnThePermanentMapWhileAPassRunsPastItsIntroduction) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so a case can change
        // nothing but the Hud it is given.
        void (*change)(Hud&);
        bool shown;
    };
    const Case cases[] = {
        {"everything holds", [](Hud&) {}, true},
        {"an event's content", [](Hud& h) { h.mode = UserDataContent::TimeLimitedEvent; }, false},
        {"another screen", [](Hud& h) { h.screen = ScreenID::Store; }, false},
        {"the delay before a new pass", [](Hud& h) { h.delay = true; }, false},
        {"no service", [](Hud& h) { h.serviceExists = false; }, false},
        {"settings no longer valid, time left", [](Hud& h) { h.settingsValid = false; }, false},
        {"an ended pass with forced rewards to give",
         [](Hud& h) {
             // The same invalid settings hide the button while time is left, as in the case above,
             // but show it once the time is zero, because rewards may still be owed.
             h.settingsValid = false;
             h.timeLeft = Engine::TimeSpan();
         },
         true},
        {"an ended pass whose forced rewards were given",
         [](Hud& h) {
             h.settingsValid = false;
             h.timeLeft = Engine::TimeSpan();
             // This event is the sole difference from the previous case, so it alone has to turn
             // the button from shown to hidden.
             SeasonPassEvents::RaiseForceRewardClaimed();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own Hud, so a changed field or a raised event cannot reach the next
        // one.
        Hud hud;
        hud.Start();
        ASSERT_NE(hud.Make(), nullptr);
        ASSERT_TRUE(hud.button->isInitialized()) << "a pass that runs before the HUD is made is followed";
        c.change(hud);
        // Writing the world's fields announces nothing, so the button is refreshed by hand before
        // it is read.
        hud.button->UpdateButton();
        EXPECT_EQ(hud.Shown(), c.shown);
    }
}

TEST(SeasonPassButton, TheEventHidesItAndTheSwitchBackShowsIt) {
    Hud hud;
    hud.Start();
    hud.Make();
    ASSERT_TRUE(hud.Shown());
    // The mode changes before the event is raised, so a handler that asks for the current content
    // gets the new one. The event passes the new content first and the old one second.
    hud.mode = UserDataContent::TimeLimitedEvent;
    hud.contentChanged.Invoke(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    EXPECT_FALSE(hud.Shown());
    hud.mode = UserDataContent::Permanent;
    hud.contentChanged.Invoke(UserDataContent::Permanent, UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(hud.Shown());
}

TEST(SeasonPassButton, LeavingTheMapHidesItAndComingBackShowsIt) {
    Hud hud;
    hud.Start();
    hud.Make();
    ASSERT_TRUE(hud.Shown());
    // No UpdateButton call follows, unlike in the table of cases: the button has to react to the
    // transition by itself.
    hud.Transition(ScreenID::Store);
    EXPECT_FALSE(hud.Shown());
    hud.Transition(ScreenID::Map);
    EXPECT_TRUE(hud.Shown());
}

TEST(SeasonPassButton, BeforeTheIntroductionStartsItStaysHiddenAndTheStartShowsIt) {
    Hud hud;
    // The button is made before the pass starts, the reverse of most tests here, so it must pick
    // up the controller's later initialisation.
    hud.Make();
    hud.Start(Document(), false);
    EXPECT_TRUE(hud.button->isInitialized()) << "the controller's initialisation reached the button";
    hud.scene.driver.Step(3);
    ASSERT_TRUE(hud.ftueLoaded) << "the introduction's scene was asked for";
    EXPECT_EQ(hud.controller->FtueStatus(), SeasonPassFtueStatus::SCHEDULED_TO_BE_SHOWN);
    // Even an explicit refresh must keep the button hidden while the introduction is only
    // scheduled; the PLAYING status reached below is what lets it show.
    hud.button->UpdateButton();
    EXPECT_FALSE(hud.Shown());
    // The scene's loading marks the introduction playing and raises its start.
    hud.ftueLoaded();
    EXPECT_EQ(hud.controller->FtueStatus(), SeasonPassFtueStatus::PLAYING);
    EXPECT_TRUE(hud.Shown());
}

TEST(SeasonPassButton, TheBadgeCountsTheGoalsWaitingElseFlagsUnseenGoalsElseHides) {
    Hud hud;
    hud.Start();
    hud.Make();
    for (const char* id : {"d1a", "d1b", "q1"}) {
        ASSERT_NE(hud.Active(id), nullptr) << id;
        hud.Active(id)->Complete();
    }
    // The badge adds both sources: three completed goals (d1a, d1b, q1) and two completions of the
    // default goal give 5.
    hud.repo->SetCompletedDefaultGoalsCounter(2);
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
    EXPECT_TRUE(hud.Badge()->activeSelf());
    EXPECT_EQ(hud.BadgeText(), "5");

    // Both sources of the number must be emptied first, since a waiting goal takes priority over
    // the unseen mark. The four unseen goals then show as "!", not as a count.
    hud.controller->ResetUnclaimedTasks();
    hud.repo->SetCompletedDefaultGoalsCounter(0);
    hud.controller->GoalsManager()->SetUnseenGoalsCount(4);
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
    EXPECT_TRUE(hud.Badge()->activeSelf());
    EXPECT_EQ(hud.BadgeText(), "!");

    hud.controller->GoalsManager()->SetUnseenGoalsCount(0);
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
    EXPECT_FALSE(hud.Badge()->activeSelf());
}

TEST(SeasonPassButton, ItPulsesWhileAMilestoneRewardWaitsAndStopsOnceNoneDoes) {
    Hud hud;
    hud.Start(Document("", Tracks({{"free0"}, {"free1"}}, {{"paid0"}, {"paid1"}})));
    hud.Make();
    EXPECT_FALSE(hud.button->pulsing());
    // 100 points reach the first milestone, so free0 can be claimed and the pulse has a reason to
    // start.
    AddSeasonPassPoints(100);
    hud.button->UpdateButton();
    EXPECT_TRUE(hud.button->pulsing());
    // The second argument is the milestone's number counted from one, while the track's index
    // counts from zero: index 0 goes with number 1.
    hud.controller->ClaimReward(hud.settings->TrackRewards(RewardSettingType::Free).at(0), 1);
    hud.button->UpdateButton();
    EXPECT_FALSE(hud.button->pulsing()) << "the Paid reward waits only with premium";
    // Premium turns paid0, whose milestone is already reached, into a waiting reward without any
    // new points.
    hud.repo->SetHasPremium(true);
    hud.button->UpdateButton();
    EXPECT_TRUE(hud.button->pulsing()) << "a later refresh starts it again";
}

TEST(SeasonPassButton, TheTimerCountsTheSeasonDownAndTurnsToTheFinishedColourAtTheEnd) {
    Hud hud;
    // The time left is set before the pass and the button are made, so the countdown begins at
    // three seconds.
    hud.timeLeft = Engine::TimeSpan::FromSeconds(3);
    hud.Start();
    hud.Make();
    ASSERT_NE(hud.button->timer(), nullptr);
    EXPECT_TRUE(hud.button->timer()->isCounting());
    EXPECT_EQ(hud.button->_bottomTextBackground->color, hud.button->_activeBottomTextBackgroundColor);
    // Four seconds run past the three-second end. The colour has to change from the timer alone,
    // as no refresh is called and no end-of-season event is raised.
    hud.scene.driver.Advance(4);
    EXPECT_EQ(hud.button->_bottomTextBackground->color, hud.button->_finishedBottomTextBackgroundColor);
}

TEST(SeasonPassButton, ATapOpensTheScreenAndASecondTapWithinASecondIsIgnored) {
    Hud hud;
    hud.Start();
    hud.Make();
    // Drops whatever the start recorded, so that the sizes and indexes below count just the tap's
    // own actions.
    hud.actions.clear();
    hud.button->OnTap();
    EXPECT_EQ(hud.shownScreens, std::vector<ScreenID>{ScreenID::SeasonPass});
    EXPECT_EQ(hud.openMenus, 1);
    ASSERT_EQ(hud.actions.size(), 1u);
    EXPECT_EQ(hud.actions[0], "seasonPassOpen|sp||");
    EXPECT_FALSE(hud.Tap()->interactable());
    hud.scene.driver.Advance(0.5);
    // OnTap is called directly and so goes round the button's interactable flag: the handler
    // itself must refuse the early tap.
    hud.button->OnTap();
    EXPECT_EQ(hud.shownScreens.size(), 1u) << "deaf for a second";
    // 0.5 + 0.6 = 1.1 seconds after the first tap, but only 0.6 after the ignored one. The button
    // answering again shows that an ignored tap does not restart the wait.
    hud.scene.driver.Advance(0.6);
    EXPECT_TRUE(hud.Tap()->interactable());
    hud.button->OnTap();
    EXPECT_EQ(hud.shownScreens.size(), 2u);
}

TEST(SeasonPassButton, DuringTheIntroductionATapAlsoSendsTheStartEvent) {
    Hud hud;
    hud.Start();
    hud.Make();
    hud.button->SetSeasonPassFtueActive(true);
    // Outside the introduction this state makes a tap do no more than log a warning, so the active
    // introduction must override the safety check.
    hud.safe = false;  // the introduction's own sequence runs
    hud.actions.clear();
    hud.button->OnTap();
    EXPECT_EQ(hud.shownScreens, std::vector<ScreenID>{ScreenID::SeasonPass});
    ASSERT_EQ(hud.actions.size(), 2u);
    // The order matters as well as the count: the start event is sent before the open event.
    EXPECT_EQ(hud.actions[0], "seasonPassStart|sp||");
    EXPECT_EQ(hud.actions[1], "seasonPassOpen|sp||");
}

TEST(SeasonPassButton, ATapWhileAStoryWaitsOrItIsUnsafeOnlyLogs) {
    for (const bool pending : {true, false}) {
        Hud hud;
        hud.Start();
        // Each pass trips one guard only: first a story waits while the screens are safe, then
        // none waits but the screens are unsafe. Either one must be enough to refuse the tap.
        hud.Make();
        // A goal's story scene waits, or (none waiting) the screens are not safe to interrupt.
        hud.plotPending = pending;
        hud.safe = pending;
        Engine::Testing::LogCapture log;
        hud.button->OnTap();
        EXPECT_TRUE(hud.shownScreens.empty());
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "#UI# Unable to open SeasonPass"));
    }
}

TEST(SeasonPassButton, AnEndedPassTapsOpenTheForcedRewardsWhichAreGivenOnceAndTheEventsFollowTheClose) {
    Hud hud;
    // Points and premium are set before the start, so the controller already counts these
    // milestones as reached when it initializes. At 100 points a milestone, 200 points reach two.
    hud.repo->SetChallengePoints(200);
    hud.repo->SetHasPremium(true);
    // Free_0, Free_1 and (with premium) Paid_0 are reached; the Paid track is one milestone short.
    hud.Start(Document("", Tracks({{"free0"}, {"cash1", "free1b"}, {"free2"}}, {{"cash0"}})));
    hud.Make();
    // The pass ends: the service hands the ended settings and the unclaimed rewards to the button.
    hud.timeLeft = Engine::TimeSpan();
    // The world is put into its ended state before the event is raised, so that a refresh made
    // while handling it already sees no time left and invalid settings.
    hud.settingsValid = false;
    const std::vector<std::string> unclaimed{"Free_0", "Free_1", "Paid_0"};
    SeasonPassEvents::RaiseSeasonEnded(hud.settings, unclaimed);
    ASSERT_TRUE(hud.Shown());
    EXPECT_EQ(hud.button->_bottomTextBackground->color, hud.button->_finishedBottomTextBackgroundColor);

    int claimedEvents = 0;
    // Starts at -1 so that a handler that never ran cannot be mistaken for one that ran before any
    // milestone event was sent.
    int milestoneEventsAtClaim = -1;
    auto listening = SeasonPassEvents::OnForceRewardClaimed().Subscribe([&] {
        ++claimedEvents;
        // The count is sampled inside the handler. Read after the fact, it could not show that the
        // milestone events came before the claim.
        milestoneEventsAtClaim = hud.Sent("seasonMilestoneReward");
    });
    hud.button->OnTap();
    auto* dialog = hud.scene.screens->GetDialog<SeasonPassForceRewardDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hud.given.empty()) << "nothing is given before Collect";
    EXPECT_EQ(dialog->unclaimedRewards().size(), 3u);
    ASSERT_NE(dialog->_collectButton.Get(), nullptr);
    // Goes through the collect button's own onClick, so the dialog's wiring is tested along with
    // the giving.
    dialog->_collectButton->onClick.Invoke();
    // The dialog gets two frames to close; the claimed event and the hiding of the map button are
    // checked after that.
    hud.scene.driver.Step(2);

    ASSERT_EQ(hud.given.size(), 3u) << "each listed reward once";
    std::vector<std::string> givenFor;
    for (const Given& item : hud.given)
        givenFor.push_back(item.subSource);
    // The order in which rewards are given is not part of the rule, so the names are sorted. The
    // expected list is already in sorted order.
    std::sort(givenFor.begin(), givenFor.end());
    EXPECT_EQ(givenFor, unclaimed);
    EXPECT_TRUE(hud.repo->HasClaimedReward("Free_0"));
    EXPECT_TRUE(hud.repo->HasClaimedReward("Paid_0"));
    EXPECT_GE(hud.saves, 1);
    EXPECT_EQ(claimedEvents, 1);
    // Free_0 has one entry, Free_1 two and Paid_0 one: 1 + 2 + 1 = 4 events, although only three
    // items were given.
    EXPECT_EQ(milestoneEventsAtClaim, 4)
        << "one event per reward entry of the three rewards, before the claim";
    EXPECT_TRUE(hud.controller->ForcedRewardsClaimedFromTheDialog());
    EXPECT_FALSE(hud.Shown());
    EXPECT_TRUE(hud.button->unclaimedRewards().empty());
}

// The game starts after the pass has ended, its introduction never seen: the
// introduction no longer plays, and the button must still offer the rewards
// (the service waits for them before the next pass).
TEST(SeasonPassButton, APassThatEndedBeforeTheStartStillOffersItsRewards) {
    Hud hud;
    hud.repo->SetChallengePoints(200);
    // Here the time is over before the controller starts, whereas the previous test ends a running
    // pass.
    hud.timeLeft = Engine::TimeSpan();
    hud.settingsValid = false;
    hud.Start(Document("", Tracks({{"free0"}, {"cash1"}}, {{"cash0"}})), /*ftueSeen=*/false);
    hud.Make();
    // Without premium, the 200 points leave the two Free rewards owed, so Paid_0 is not in the
    // list.
    SeasonPassEvents::RaiseSeasonEnded(hud.settings, {"Free_0", "Free_1"});
    EXPECT_TRUE(hud.Shown());
    hud.button->OnTap();
    EXPECT_NE(hud.scene.screens->GetDialog<SeasonPassForceRewardDialog>(), nullptr);
}

TEST(SeasonPassButton, ATapAfterTheEndWithoutTheEndedSettingsDoesNothing) {
    Hud hud;
    hud.Start();
    hud.Make();
    // The time runs out but no end-of-season event hands over settings and rewards. The tap must
    // then open neither the dialog nor the pass's normal screen.
    hud.timeLeft = Engine::TimeSpan();
    hud.button->OnTap();
    EXPECT_EQ(hud.scene.screens->GetDialog<SeasonPassForceRewardDialog>(), nullptr);
    EXPECT_TRUE(hud.shownScreens.empty());
}

TEST(SeasonPassButton, ADialogClosingAfterTheButtonWentStillLetsThePassFinish) {
    Hud hud;
    hud.repo->SetChallengePoints(100);
    hud.Start(Document("", Tracks({{"free0"}}, {{"paid0"}})));
    hud.Make();
    hud.timeLeft = Engine::TimeSpan();
    hud.settingsValid = false;
    SeasonPassEvents::RaiseSeasonEnded(hud.settings, {"Free_0"});
    int claimedEvents = 0;
    auto listening = SeasonPassEvents::OnForceRewardClaimed().Subscribe([&] { ++claimedEvents; });
    hud.button->OnTap();
    auto* dialog = hud.scene.screens->GetDialog<SeasonPassForceRewardDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog stays open without the button that opened it, so finishing the pass must not
    // depend on the button. From here on hud.button must not be used.
    Engine::Node::Destroy(hud.button->node());
    hud.scene.driver.Step(1);
    // Calls the reward step directly instead of pressing Collect; giving, closing and announcing
    // must still each happen once.
    dialog->RewardPlayer();
    hud.scene.driver.Step(2);
    EXPECT_EQ(hud.given.size(), 1u);
    EXPECT_EQ(claimedEvents, 1);
    EXPECT_EQ(hud.Sent("seasonMilestoneReward"), 1);
}

}  // namespace

}  // namespace season_pass_button_test
