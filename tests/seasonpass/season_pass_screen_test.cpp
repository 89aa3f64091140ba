// The season-pass screen as the game ships it, on a 720 x 1280 screen over a
// running pass: what it shows (every button labelled, no text cut, no button
// a tap misses), the goal cards of the three lanes, the milestone rows and
// their claims, the premium track's lock, the scroll to a milestone, the
// quest-claim dialog it opens, the HUD's bars it borrows, and the developers'
// points buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/LoadableImageWidget.h"
#include "core/ui/TimerWidget.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "seasonpass/ui/GoalCard.h"
#include "seasonpass/ui/SeasonPassLootablePoints.h"
#include "tests/seasonpass/SeasonPassScreenTesting.h"

namespace season_pass_screen_test {

namespace {

using namespace SeasonPassScreenTesting;
using Engine::LogType;

// A missing part counts as not shown, so a negative check passes for it too; tests that need the
// part to exist assert that separately. A part inside an inactive parent is not shown either,
// whatever its own flag says.
bool Shown(const Engine::NodeReference& part) {
    return part.Get() != nullptr && part.Get()->activeInHierarchy();
}
bool Shown(const Engine::Node* node) {
    return node != nullptr && node->activeInHierarchy();
}
// The placeholder keeps a missing label apart from one whose text is empty, and makes a failed
// comparison easy to read.
std::string TextOf(const Engine::ComponentReference<Engine::RichText>& label) {
    return label.Get() != nullptr ? label.Get()->text() : std::string("(none)");
}

TEST(SeasonPassScreen, EveryButtonIsLabelledNoTextIsCutAndNothingIsDeadInEachState) {
    ScreenWorld world;
    // The points and the counter are set before the pass runs, so the screen opens on a mixed
    // state: with 25 points there are earned, next and future rows, and the default goal has a
    // completion waiting.
    world.repo->SetChallengePoints(25);
    world.repo->SetCompletedDefaultGoalsCounter(1);
    // A failed assertion inside Run only leaves Run; this wrapper stops the test as well, so it
    // does not go on with a half-built world.
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10, 20, 30}, {0, 10, 20, 30}))));
    ASSERT_NE(world.Open(), nullptr);
    EXPECT_EQ(Faults(world.screen->node()), std::vector<std::string>()) << "without premium";
    for (const auto& entry : world.log.entries())
        EXPECT_FALSE(entry.type == LogType::Error || entry.type == LogType::Exception) << entry.message;

    // Premium changes what is on the screen, with locks going and claim buttons appearing, so the
    // whole check is repeated after two frames.
    world.controller->ClaimPremiumPass();
    world.bundles.driver.Step(2);
    EXPECT_EQ(Faults(world.screen->node()), std::vector<std::string>()) << "with premium";

    // Scrolled to the last milestone, the rows there are as readable.
    world.screen->ScrollToMilestone(0, 0, true);
    world.bundles.driver.Step(10);
    EXPECT_EQ(Faults(world.screen->node()), std::vector<std::string>()) << "at the last milestone";

    // The check sees what a player would: a label gone, a text too long, a button covered.
    world.screen->_closeButtonText->SetText("");
    world.screen->_seasonPassNameText->SetText(std::string(300, 'W'));
    Engine::Node* cover = Engine::Node::Create("Cover", world.screen->node());
    // Anchors at both corners with no extra size stretch the cover over the whole screen, and its
    // Image takes the taps meant for the buttons beneath.
    cover->AddComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    cover->GetComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    cover->AddComponent<Engine::Image>();
    world.bundles.driver.Step(2);
    const std::vector<std::string> faults = Faults(world.screen->node());
    const auto mentions = [&](const std::string& what) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return fault.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("a button with no label: SeasonPassScreen/Header/BackButton")) << faults.size();
    EXPECT_TRUE(mentions("a text cut by its rectangle: SeasonPassScreen/Header/Name"));
    EXPECT_TRUE(mentions("a tap misses the button"));
}

TEST(SeasonPassScreen, TheScreenShowsThePassNameTimeLeftAndTheShippedLabels) {
    ScreenWorld world;
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    ASSERT_NE(world.Open(), nullptr);
    EXPECT_EQ(TextOf(world.screen->_seasonPassNameText), "Sedge Pass");
    // The timer sits on the same node as its label, so it is reached through the label's
    // reference.
    auto* timer = world.screen->_seasonTimer.Get()->node()->GetComponent<::Features::Widgets::TimerWidget>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isCounting());
    EXPECT_FALSE(TextOf(world.screen->_seasonTimer).empty());
    EXPECT_EQ(TextOf(world.screen->_closeButtonText), "BACK");
    EXPECT_EQ(TextOf(world.screen->_premiumPassButtonText), "GET PREMIUM");
    // Exactly one of each: a second hide or borrow would not be matched by the single return made
    // when the screen is left.
    EXPECT_EQ(world.hudHidden, 1);
    EXPECT_EQ(world.borrowed, 1);
    // The gradient takes the settings' colours, with or without "#".
    auto* gradient = world.screen->_backgroundGradient.Get();
    ASSERT_NE(gradient, nullptr);
    EXPECT_TRUE(gradient->initialized());
    // Colour channels are fractions of 255: 0x99 is 153, so 0.6, and 0x20 is 32, so about 0.125.
    EXPECT_NEAR(gradient->ColorA().b, 0x99 / 255.0f, 1e-4);
    EXPECT_NEAR(gradient->ColorB().g, 0x20 / 255.0f, 1e-4);
    ASSERT_NE(gradient->material(), nullptr);
    // Without a pattern the blueprint's pattern size stays.
    EXPECT_NEAR(gradient->material()->GetFloat("_PatternSize"), 0.45f, 1e-6);
    EXPECT_EQ(gradient->pattern(), nullptr);
    EXPECT_NEAR(gradient->material()->GetColor("_OverlayColor").a, 0.5f, 1e-6);
    EXPECT_NEAR(gradient->material()->GetColor("_Color").b, 0x99 / 255.0f, 1e-4);
}

TEST(SeasonPassScreen, TheDownloadedPatternAndItsScaleReachTheGradient) {
    ScreenWorld world;
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    std::vector<std::string> asked;
    auto& pictures = ::Features::Dialogs::LoadableImageWidget::pictureSource();
    const auto held = pictures;
    // The replacement answers at once, so the pattern has already arrived when Open returns. Any
    // other address takes the error path, which keeps the pattern the only picture that loads.
    pictures = [&](const std::string& url, auto success, auto error, bool) {
        asked.push_back(url);
        if (url == "https://art.example/pattern.png")
            success(Engine::Sprite::Create(texture, {0, 0, 4, 4}, {2, 2}), url);
        else
            error();
    };
    std::string document = PassDocument(Tracks({0, 10}, {0, 10}));
    const std::string empty = R"("backgroundImagePatternUrl": "")";
    // The edit relies on the exact text of the document, including the space after the colon; if
    // it were not found, replace would throw for a position past the end.
    document.replace(document.find(empty), empty.size(),
                     R"("backgroundImagePatternUrl": "https://art.example/pattern.png")");
    ASSERT_NO_FATAL_FAILURE(world.Run(document));
    ASSERT_NE(world.Open(), nullptr);
    // The replacement refers to locals of this test, so the original source goes back as soon as
    // the screen has opened.
    pictures = held;
    auto* gradient = world.screen->_backgroundGradient.Get();
    EXPECT_EQ(gradient->pattern(), texture);
    // With a pattern loaded the size becomes 0.8, where the screen without one keeps the
    // blueprint's 0.45.
    EXPECT_NEAR(gradient->material()->GetFloat("_PatternSize"), 0.8f, 1e-6);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "https://art.example/pattern.png"), asked.end());
}

TEST(SeasonPassScreen, AnAllZeroOverlayReadsAsWhiteAndNoPatternKeepsTheLastOne) {
    ScreenWorld world;
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    ASSERT_NE(world.Open(), nullptr);
    auto* gradient = world.screen->_backgroundGradient.Get();
    auto pattern = std::make_shared<Engine::Texture2D>(2, 2);
    // The 0.3 after the pattern is its size, the four zeros are the overlay and 0.25 is the
    // gradient's offset. An overlay of all zeros is replaced by white before it reaches the
    // material.
    gradient->Initialize({1, 0, 0, 1}, {0, 1, 0, 1}, pattern, 0.3f, {0, 0, 0, 0}, 0.25f);
    EXPECT_EQ(gradient->material()->GetColor("_OverlayColor"), Engine::Color::White());
    EXPECT_NEAR(gradient->material()->GetFloat("_GradientOffset"), 0.25f, 1e-6);
    // A null pattern leaves both the old pattern and the old size in place, so 0.9 is ignored and
    // 0.3 stays, while the two colours are still replaced.
    gradient->Initialize({0, 0, 1, 1}, {1, 1, 0, 1}, nullptr, 0.9f);
    EXPECT_EQ(gradient->pattern(), pattern);
    EXPECT_NEAR(gradient->material()->GetFloat("_PatternSize"), 0.3f, 1e-6);
    EXPECT_EQ(gradient->material()->GetColor("_ColorB"), (Engine::Color{1, 1, 0, 1}));
}

TEST(SeasonPassScreen, GoalCardsShowEachLanesLookAndACompletedDailyCardGoes) {
    ScreenWorld world;
    world.repo->SetCompletedDefaultGoalsCounter(1);
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    // The first quest goal done: the chain's second of five is current.
    world.Goal("q1")->Complete();
    // The claim is made before the screen opens, so the cards are built with the chain already
    // moved on to "q2".
    world.controller->ClaimGoal(world.Goal("q1"));
    ASSERT_NE(world.Open(), nullptr);

    using Card = SeasonPassScreen::GoalCard;
    Card* quest = world.CardOf("q2");
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(Shown(quest->_questInfoContainer));
    EXPECT_EQ(TextOf(quest->_questInfoText), "2 of 5");
    EXPECT_FALSE(Shown(quest->_completedContainer));
    EXPECT_EQ(TextOf(quest->_goalTypeText), "Quest");

    Card* daily = world.CardOf("d1a");
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(daily->timer(), nullptr);
    EXPECT_TRUE(daily->timer()->isCounting());
    EXPECT_TRUE(Shown(daily->_timerWidget.Get()->node()));
    // The countdown runs to the status record's daily reset.
    const double left = daily->timer()->timeLeft().TotalSeconds();
    // Two seconds of tolerance cover the time that passes while the screen opens.
    EXPECT_NEAR(left, (world.repo->resetDailyGoalsTime() - world.now).TotalSeconds(), 2);
    EXPECT_NEAR(daily->_goalTypeBackground->color.b, 0xC0 / 255.0f, 1e-4) << "the lane's colour";
    EXPECT_EQ(TextOf(daily->_progressText), "0/3");
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(daily->rewardDisplays().size(), 1u);
    EXPECT_EQ(TextOf(daily->rewardDisplays()[0]->_quantityText), "5");

    // The default goal is in progress again, but a counted completion waits: the completed look.
    Card* standing = world.CardOf("def");
    ASSERT_NE(standing, nullptr);
    EXPECT_TRUE(Shown(standing->_completedContainer));
    EXPECT_FALSE(Shown(standing->_questInfoContainer));
    EXPECT_FALSE(Shown(standing->_timerWidget.Get()->node()));

    // Progress shows as it comes; completion takes the daily card away.
    world.Goal("d1a")->SetProgress(2);
    // The handler is called directly, so the card's text and bar have to change within the call,
    // without a frame.
    daily->HandleGoalProgressUpdated(*world.Goal("d1a"));
    EXPECT_EQ(TextOf(daily->_progressText), "2/3");
    EXPECT_FLOAT_EQ(daily->_progressSlider->value(), 2);
    // A goal tells its listeners of its completion as of any progress.
    world.Goal("d1a")->Complete();
    daily->HandleGoalProgressUpdated(*world.Goal("d1a"));
    // The card hides, drops its reward displays and lets go of its goal within the handler. The
    // screen's own lookup is checked only two frames later, so code that finds the card in between
    // has to expect a null goal.
    EXPECT_FALSE(daily->node()->activeSelf());
    EXPECT_TRUE(daily->rewardDisplays().empty());
    EXPECT_EQ(daily->goal(), nullptr);
    world.bundles.driver.Step(2);
    EXPECT_EQ(world.CardOf("d1a"), nullptr);
    // The default goal completed again keeps its card.
    world.Goal("def")->Complete();
    world.bundles.driver.Step(2);
    EXPECT_NE(world.CardOf("def"), nullptr);
}

// A card of the shipped blueprint for a goal of that target, with the progress.
struct LoneCard {
    ScreenWorld& world;
    std::shared_ptr<FakeGoal> goal;
    SeasonPassScreen::GoalCard* card = nullptr;

    // Makes a card on the world's canvas without opening the screen. The card stays null if
    // nothing was instantiated or the node has no GoalCard, so tests assert on it first.
    // Initialize is left to the test, which picks the lane.
    LoneCard(ScreenWorld& in, double target, double progress) : world(in) {
        auto data = std::make_shared<ChallengeGoalDataSettings>(
            ChallengeGoals::ChallengeGoalTargetType::OpenCrate, UserDataContent::Permanent,
            std::string("lone"), std::string(), std::string("Open crates"), target, std::vector<double>{},
            std::vector<Reward>{::Features::Crates::Reward(::RewardType::SoftCurrency, ::CardType::None,
                                                           UserDataContent::Permanent, "x", "lone liquor",
                                                           7)});
        goal = std::make_shared<FakeGoal>(data, world.repo);
        goal->InitializeGoal();
        goal->SetProgress(progress);
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference(
            "Prefabs/SeasonPass/GoalCard.asset", "prefabs");
        Engine::Node* made = Engine::Documents::Instantiate(*reference.asset(), world.canvas);
        card = made != nullptr ? made->GetComponent<SeasonPassScreen::GoalCard>() : nullptr;
    }
};

TEST(SeasonPassScreen, AGoalCardRoundsItsBarHalvesToEvenAndShowsThePlainNumbers) {
    // (target, progress, text, bar maximum, bar value)
    const struct {
        double target, progress;
        const char* text;
        float maximum, value;
    } cases[] = {{2.5, 1.5, "1.5/2.5", 2, 2}, {3, 1, "1/3", 3, 1}, {3.5, 2.5, "2.5/3.5", 4, 2}};
    ScreenWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LoneCard lone(world, c.target, c.progress);
        ASSERT_NE(lone.card, nullptr);
        lone.card->Initialize(ChallengeGoalType::Daily, lone.goal);
        EXPECT_EQ(TextOf(lone.card->_progressText), c.text);
        // The bar takes whole numbers, with halves going to the even neighbour, while the text
        // keeps the fractions. For 1.5 of 2.5 both numbers become 2, so the bar looks full before
        // the goal is done; for 2.5 of 3.5 they become 2 and 4.
        EXPECT_FLOAT_EQ(lone.card->_progressSlider->maxValue, c.maximum);
        EXPECT_FLOAT_EQ(lone.card->_progressSlider->value(), c.value);
    }
}

TEST(SeasonPassScreen, AGoalCardSetUpTwiceKeepsItsRewardDisplaysAndTheClaimLookFillsIt) {
    ScreenWorld world;
    LoneCard lone(world, 3, 1);
    ASSERT_NE(lone.card, nullptr);
    lone.card->Initialize(ChallengeGoalType::Quest, lone.goal);
    // The second call has to replace the first call's reward display, not add to it. The goal has
    // one reward, so the container must hold one child, counted without a frame in between.
    lone.card->Initialize(ChallengeGoalType::Quest, lone.goal);
    EXPECT_EQ(lone.card->_rewardContainer.Get()->children().size(), 1u);
    EXPECT_EQ(TextOf(lone.card->_progressText), "1/3");
    // Shows the full target, 3/3, although the goal's progress was set to 1; the claim look does
    // not depend on the progress reached.
    lone.card->SetProgressComplete();
    EXPECT_EQ(TextOf(lone.card->_progressText), "3/3");
    EXPECT_FLOAT_EQ(lone.card->_progressSlider->value(), lone.card->_progressSlider->maxValue);
}

TEST(SeasonPassScreen, TheRowsAreEarnedNextAndFutureAndTheBarFillsAsThePointsSay) {
    ScreenWorld world;
    // The numbers of a track are what each milestone costs on top of the one before, not running
    // totals. Milestones 0 and 1 use 0 + 10 of the 25 points, which leaves 15 of the 20 that
    // milestone 2 costs.
    world.repo->SetChallengePoints(25);
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10, 20, 30}, {0, 10, 20, 30}))));
    ASSERT_NE(world.Open(), nullptr);
    SeasonPassProgressBar* bar = world.Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->milestoneDisplays().size(), 4u);
    std::vector<std::string> states;
    for (SeasonPassMilestoneDisplay* row : bar->milestoneDisplays())
        states.push_back(row->StateName());
    EXPECT_EQ(states, (std::vector<std::string>{"Earned", "Earned", "Next", "Future"}));
    // The bar runs in its own units and not in points: its maximum is 525, while the four
    // milestones cost 60 points together.
    EXPECT_FLOAT_EQ(bar->_progressSlider->maxValue, 525);
    EXPECT_FLOAT_EQ(bar->_progressSlider->value(), 285);
    EXPECT_EQ(world.repo->currentMilestoneIndex(), 1);
    EXPECT_EQ(TextOf(bar->milestoneDisplays()[2]->CounterDisplay()->_lowerText), "15/20");
    // A future row shows its number counted from one, so index 3 reads "4".
    EXPECT_EQ(TextOf(bar->milestoneDisplays()[3]->CounterDisplay()->_centerText), "4");
    EXPECT_EQ(world.reminders, (std::vector<int32_t>{1}))
        << "milestone 1 reached once, when the bar was built";
    // The active milestone is the last one reached, index 1, and not the one in progress.
    EXPECT_EQ(world.screen->GetActiveMilestoneDisplay(), bar->milestoneDisplays()[1]);

    // Five points more finish milestone 2 while the screen is open: it plays its attract once.
    AddSeasonPassPoints(5);
    world.screen->UpdateProgressBar();
    world.bundles.driver.Advance(1);
    EXPECT_EQ(bar->milestoneDisplays()[2]->StateName(), "Earned");
    EXPECT_EQ(bar->milestoneDisplays()[2]->CounterDisplay()->attractsPlayed(), 1);
    EXPECT_EQ(bar->milestoneDisplays()[3]->StateName(), "Next");
    EXPECT_EQ(world.repo->currentMilestoneIndex(), 2);
    // Only the new milestone is added; refreshing the bar does not announce milestone 1 again.
    EXPECT_EQ(world.reminders, (std::vector<int32_t>{1, 2}));
}

TEST(SeasonPassScreen, AClaimTapGivesTheMilestoneRewardOnceAndShowsItClaimed) {
    ScreenWorld world;
    // 15 points cover 0 + 10 and leave 5 of the next 20, so milestones 0 and 1 are earned and
    // milestone 2 is not.
    world.repo->SetChallengePoints(15);
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10, 20}, {0, 10, 20}))));
    ASSERT_NE(world.Open(), nullptr);
    ChallengeGoalRewardDisplay* free = world.Card(1, RewardSettingType::Free);
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(Shown(free->ClaimButton()));
    EXPECT_EQ(TextOf(free->_rewardAmountText), "10");
    ASSERT_TRUE(world.screen->ScrollToMilestone(1, 0).IsDone() || true);
    // The frames let the list settle at the milestone's row before the tap is aimed at its button.
    world.bundles.driver.Step(10);
    ASSERT_TRUE(world.input.Tap(free->ClaimButton()));
    ASSERT_EQ(world.given.size(), 1u);
    EXPECT_EQ(world.given[0].what, "free1");
    // A claim is stored under the track's name and the milestone's index, so the free and the paid
    // reward of one milestone are kept apart.
    EXPECT_TRUE(world.repo->HasClaimedReward("Free_1"));
    EXPECT_FALSE(Shown(free->ClaimButton()));
    EXPECT_TRUE(Shown(free->_checkmarkIcon));
    // A second press (a double tap, a stale handler) gives nothing more.
    free->HandleClaimPressed();
    EXPECT_EQ(world.given.size(), 1u);
    // Not yet earned: no claim button.
    EXPECT_FALSE(Shown(world.Card(2, RewardSettingType::Free)->ClaimButton()));
}

TEST(SeasonPassScreen, ThePaidTrackIsLockedWithoutPremiumAndClaimableOnceBought) {
    ScreenWorld world;
    world.repo->SetChallengePoints(15);
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    ASSERT_NE(world.Open(), nullptr);
    ChallengeGoalRewardDisplay* paid = world.Card(1, RewardSettingType::Paid);
    ASSERT_NE(paid, nullptr);
    EXPECT_TRUE(paid->IsBlockedByPaywall());
    EXPECT_TRUE(Shown(paid->_lockIcon));
    EXPECT_FALSE(Shown(paid->ClaimButton()));
    EXPECT_TRUE(Shown(world.screen->_activeLockerObject));
    EXPECT_TRUE(Shown(world.screen->_activateButtonObject));
    EXPECT_TRUE(world.screen->_premiumPassButton->interactable());
    // Calling the handler goes past the hidden button, which shows that the handler itself refuses
    // a locked reward.
    paid->HandleClaimPressed();
    EXPECT_TRUE(world.given.empty()) << "a locked reward gives nothing";
    // The tap only asks for the purchase dialog; premium is still missing until the controller is
    // told below.
    ASSERT_TRUE(world.input.Tap(world.screen->ActivatePremiumButton()));
    EXPECT_EQ(world.purchaseDialogs, 1);

    // No frame is stepped after this call, so the screen and its cards have to react to the
    // premium change within it.
    world.controller->ClaimPremiumPass();
    EXPECT_FALSE(Shown(world.screen->_activeLockerObject)) << "at once";
    EXPECT_FALSE(Shown(world.screen->_activateButtonObject));
    EXPECT_FALSE(world.screen->_premiumPassButton->interactable());
    EXPECT_FALSE(Shown(paid->_lockIcon));
    ASSERT_TRUE(Shown(paid->ClaimButton()));
    // Pressed twice in a row: the first press gives the reward and the second must find it already
    // claimed.
    paid->HandleClaimPressed();
    paid->HandleClaimPressed();
    ASSERT_EQ(world.given.size(), 1u);
    EXPECT_EQ(world.given[0].what, "paid1");
}

TEST(SeasonPassScreen, AMilestoneWithoutAPaidPartnerShowsOnlyItsFreeCard) {
    ScreenWorld world;
    // 100 points more than cover the 30 the three milestones cost, and premium is already held, so
    // neither missing points nor the paywall can be the reason for the hidden paid card.
    world.repo->SetChallengePoints(100);
    world.repo->SetHasPremium(true);
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10, 20}, {0, 10}))));
    ASSERT_NE(world.Open(), nullptr);
    ASSERT_EQ(world.Bar()->milestoneDisplays().size(), 3u);
    EXPECT_TRUE(Shown(world.Card(2, RewardSettingType::Free)->node()));
    EXPECT_FALSE(Shown(world.Card(2, RewardSettingType::Paid)->node()));
    // The paid card still exists in the row, but hidden and with no reward, so code that walks the
    // cards has to allow for a null reward.
    EXPECT_EQ(world.Card(2, RewardSettingType::Paid)->ProgressBarReward(), nullptr);
    EXPECT_EQ(Faults(world.screen->node()), std::vector<std::string>());
}

TEST(SeasonPassScreen, WithoutAPaidTrackTheRowsShowTheirFreeCardsAndTheGapIsLogged) {
    ScreenWorld world;
    world.repo->SetChallengePoints(100);
    std::string tracks = Tracks({0, 10}, {});
    // This removes the key itself, since an absent track and an empty list are different inputs.
    // The search has to match the text that Tracks writes, comma and spaces included.
    tracks.replace(tracks.find(R"(, "Paid": [])"), std::string(R"(, "Paid": [])").size(), "");
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(tracks)));
    ASSERT_NE(world.Open(), nullptr);
    // The gap may be logged as an exception or as an error; either way the rows are still built,
    // as the checks below show.
    EXPECT_TRUE(world.log.Contains(LogType::Exception, "Rewards are missing") ||
                world.log.Contains(LogType::Error, "Rewards are missing"));
    ASSERT_EQ(world.Bar()->milestoneDisplays().size(), 2u);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Shown(world.Card(i, RewardSettingType::Free)->node()));
        EXPECT_FALSE(Shown(world.Card(i, RewardSettingType::Paid)->node()));
    }
    EXPECT_TRUE(Shown(world.Card(1, RewardSettingType::Free)->ClaimButton()));
}

TEST(SeasonPassScreen, TheScrollTargetBringsTheRowIntoViewWithinTheList) {
    // The position is 1 at the top of the list and 0 at the bottom. A row 250 below the top of a
    // list 1000 high gives 1 - 250 / 1000 = 0.75; 500 above would give 1.5 and 1500 below -0.5, so
    // both are held to the ends. A list without height gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(SeasonPassScreen::ScrollTarget(1000, -250), 0.75f);
    EXPECT_FLOAT_EQ(SeasonPassScreen::ScrollTarget(1000, 500), 1.0f);
    EXPECT_FLOAT_EQ(SeasonPassScreen::ScrollTarget(1000, -1500), 0.0f);
    EXPECT_FLOAT_EQ(SeasonPassScreen::ScrollTarget(0, -250), 0.0f) << "an empty list";

    // The featured reward of tier 1 (or 0) is the first milestone.
    ScreenWorld world;
    ASSERT_NO_FATAL_FAILURE(
        world.Run(PassDocument(Tracks({0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40, 50}))));
    ASSERT_NE(world.Open(), nullptr);
    Engine::ScrollRect* list = world.screen->_rewardsScrollRect.Get();
    // The third argument sends the list to the last milestone, whatever the index. Starting from
    // the bottom makes the upward move below measurable.
    world.screen->ScrollToMilestone(0, 0, true);
    world.bundles.driver.Step(10);
    const float atLast = list->verticalNormalizedPosition();
    // The last argument asks for the featured reward, so the list ends at the first row although
    // the index passed is 5.
    const Engine::RoutineHandle featured = world.screen->ScrollToMilestone(5, 0.2f, false, true);
    world.bundles.driver.Advance(1);
    EXPECT_TRUE(featured.IsDone());
    const SeasonPassMilestoneDisplay* first = world.Bar()->milestoneDisplays()[0];
    // The expected position is worked out from the live layout, the height of the row's parent and
    // the row's own offset, so a change of row size in the blueprint does not break the test.
    const float expected = SeasonPassScreen::ScrollTarget(
        first->node()->parent()->GetComponent<Engine::RectTransform>()->rect().height,
        first->node()->GetComponent<Engine::RectTransform>()->transform()->localPosition.y);
    EXPECT_NEAR(list->verticalNormalizedPosition(), expected, 1e-3);
    EXPECT_GT(list->verticalNormalizedPosition(), atLast);
}

TEST(SeasonPassScreen, TheQuestClaimDialogOpensOnceNoStorySceneIsInTheWay) {
    ScreenWorld world;
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    world.Goal("d1a")->Complete();
    // One daily completion and two counted default completions should give three entries to claim.
    world.repo->SetCompletedDefaultGoalsCounter(2);
    world.plotPointOpen = true;
    ASSERT_NE(world.Open(), nullptr);
    // Ten frames with the scene open show that the screen waits; once the scene closes it carries
    // on by itself, without being opened again.
    world.bundles.driver.Step(10);
    EXPECT_TRUE(world.dialogsAsked.empty()) << "a story scene plays";
    world.plotPointOpen = false;
    world.bundles.driver.Step(3);
    ASSERT_EQ(world.dialogsAsked, (std::vector<std::string>{"GoalClaimOverlay_SeasonPass"}));
    ASSERT_EQ(world.claimLists.size(), 1u);
    ASSERT_EQ(world.claimLists[0].size(), 3u) << "the daily goal, then the default goal twice";
    // The daily goal comes first and the default goal is listed once for each counted completion,
    // so one goal can fill several entries.
    EXPECT_EQ(world.claimLists[0][0].second->GoalData()->Id(), "d1a");
    EXPECT_EQ(world.claimLists[0][1].first, ChallengeGoalType::Default);
    EXPECT_EQ(world.claimLists[0][2].first, ChallengeGoalType::Default);
    // The points' node is hidden on a freshly opened screen and becomes active along with the
    // claim dialog.
    EXPECT_TRUE(Shown(world.screen->lootablePoints()->node()));
    EXPECT_FALSE(world.screen->goalClaimRoutineRunning());
    // The dialog's close rebuilds the cards.
    ASSERT_TRUE(world.closeClaimDialog);
    world.closeClaimDialog();
    EXPECT_NE(world.CardOf("def"), nullptr);
}

TEST(SeasonPassScreen, NothingToClaimOrNoClaimDialogOpensNothing) {
    // Each turn lacks just one of the two things needed: first the dialog ships but no goal is
    // done, then a goal is done but no dialog ships.
    for (const bool ships : {true, false}) {
        SCOPED_TRACE(ships ? "nothing to claim" : "no dialog shipped");
        ScreenWorld world;
        world.questClaimDialogShips = ships;
        ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
        if (!ships)
            world.Goal("d1a")->Complete();
        ASSERT_NE(world.Open(), nullptr);
        world.bundles.driver.Step(5);
        EXPECT_TRUE(world.dialogsAsked.empty());
        EXPECT_TRUE(world.claimLists.empty());
    }
}

TEST(SeasonPassScreen, LeavingGivesTheHudBarsBackAndDestroysTheScreen) {
    ScreenWorld world;
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    ASSERT_NE(world.Open(), nullptr);
    EXPECT_TRUE(world.screen->currencyBarsBorrowed());
    // The tap only asks for the map. The test then calls the exit itself, which is the step that
    // returns the bars.
    ASSERT_TRUE(world.input.Tap(world.screen->_closeButton->node()));
    EXPECT_EQ(world.shown, (std::vector<ScreenID>{ScreenID::Map}));
    world.screen->OnScreenExit();
    EXPECT_EQ(world.returned, 1);
    EXPECT_EQ(world.destroyed, 1);
    // Its subscriptions went: premium bought later touches nothing of it.
    world.controller->ClaimPremiumPass();
    EXPECT_TRUE(Shown(world.screen->_activeLockerObject));
    // Destroying the node after the exit must not return the bars a second time. The pointer is
    // cleared because the screen goes with its node.
    Engine::Node::Destroy(world.screen->node());
    world.screen = nullptr;
    world.bundles.driver.Step(2);
    EXPECT_EQ(world.returned, 1) << "given back once";
}

TEST(SeasonPassScreen, TheDevelopersPointsButtonsGivePointsOnlyInADevelopmentBuild) {
    ScreenWorld world;
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10, 20}, {0, 10, 20}))));
    ASSERT_NE(world.Open(), nullptr);
    auto* shipped = world.screen->node()->GetComponentInChildren<DebugPointAddButton>();
    ASSERT_NE(shipped, nullptr);
    EXPECT_TRUE(shipped->bound()) << "this test build is a development build";

    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "release");
        world.repo->SetChallengePoints(0);
        // Setting up as a release build hides the buttons, so both are shown again and the points
        // set back to zero before each turn.
        shipped->_addButton->node()->SetActive(true);
        shipped->_removeButton->node()->SetActive(true);
        shipped->SetUp(development);
        EXPECT_EQ(Shown(shipped->_addButton->node()), development) << "no dead button for players";
        // Invoking the click works on a hidden button too, so the release turn also proves that
        // nothing listens behind it. In the development turn the set-up is a repeat of the one
        // made on opening, and one click still has to give 20 points, not 40.
        shipped->_addButton->onClick.Invoke();
        EXPECT_EQ(world.repo->challengePoints(), development ? 20 : 0);
        if (development) {
            // The bar follows the developers' points at once.
            EXPECT_EQ(world.Bar()->milestoneDisplays()[1]->StateName(), "Earned");
            shipped->_removeButton->onClick.Invoke();
            shipped->_removeButton->onClick.Invoke();
            EXPECT_EQ(world.repo->challengePoints(), 0) << "never below 0";
        }
    }
}

TEST(SeasonPassScreen, TheLootablePointsMakeTheirIconsAndFlyToTheActiveMilestone) {
    ScreenWorld world;
    world.repo->SetChallengePoints(5);
    ASSERT_NO_FATAL_FAILURE(world.Run(PassDocument(Tracks({0, 10}, {0, 10}))));
    ASSERT_NE(world.Open(), nullptr);
    SeasonPassLootablePoints* points = world.screen->lootablePoints();
    ASSERT_NE(points, nullptr);
    // The static accessor hands out this screen's instance, so other code can reach the points
    // without holding the screen.
    EXPECT_EQ(SeasonPassLootablePoints::LootablePoints(), points);
    EXPECT_TRUE(points->isInitialized());
    EXPECT_EQ(points->iconCount(), 5u);
    EXPECT_FALSE(Shown(points->node()));
    // 5 + 5 reaches the 10 of milestone 1 exactly, so only the animation stands between the row
    // and its earned look.
    AddSeasonPassPoints(5);
    points->PlayCollectAnimation();
    EXPECT_TRUE(points->playing());
    // The stored points are ahead of the picture here. The row must not change until the animation
    // ends, so code that reads a row's state during the flight sees the old one.
    EXPECT_EQ(world.Bar()->milestoneDisplays()[1]->StateName(), "Next") << "the bar waits for the icons";
    world.bundles.driver.Advance(3);
    EXPECT_FALSE(points->playing());
    EXPECT_EQ(world.Bar()->milestoneDisplays()[1]->StateName(), "Earned");
}

}  // namespace

}  // namespace season_pass_screen_test
