/*
 * Drives one business panel through building, levelling up, collecting and automating. A test puts
 * cash, ownership, goals or story state into the shared fixture, sets up the panel, and taps its
 * buttons or calls it directly. UpdateDisplay only asks for a redraw, which happens at the end of
 * the frame, so a driver step stands between a change and the check of what is shown. Money is
 * checked in two ways: the stored cash, and the balance with offsets that the HUD shows.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "map/MapPanelItem.h"
#include "map/ports/AutoCollectOffer.h"
#include "support/FakeScreens.h"
#include "tests/map/MapPanelFixture.h"

namespace map_panel_item_test {

namespace {

using Testing::MapPanelFixture;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MapPanelItemTest : public MapPanelFixture {};

TEST_F(MapPanelItemTest, AnUnbuiltBusinessShowsItsBuildButtonAndCost) {
    // (The fixture's formats carry no currency symbol.) The button follows the cash the HUD shows (with
    // offsets); the arrow notification follows the stored cash, so during a coin flight they differ.
    struct Case {
        double cash;
        double offset;
        bool affordable;
        bool notified;
    } cases[] = {
        {99, 0, false, false},
        {100, 0, true, true},
        {150, -60, false, true},
        {60, 50, true, false},
    };
    // Set up once for all the rows, so each row also has to undo what the row before it showed.
    SetUpPanel();
    for (const Case& c : cases) {
        user.SetCash(c.cash);
        user.cashOffset = c.offset;
        panel->UpdateDisplay(false);
        driver.Step();
        EXPECT_TRUE(Shown(panel->buyButton->node())) << c.cash;
        EXPECT_FALSE(Shown(panel->levelSpeechBubble.Get()));
        EXPECT_FALSE(Shown(panel->levelObject.Get()));
        EXPECT_EQ(panel->buyButtonBuildText->text(), "BUILD!");
        EXPECT_EQ(panel->buyingCostText->text(), "100");
        EXPECT_EQ(panel->buyButton->interactable(), c.affordable) << c.cash << " " << c.offset;
        EXPECT_EQ(Shown(panel->buyButtonNotification->node()), c.affordable) << c.cash << " " << c.offset;
        EXPECT_EQ(Registered(), c.notified) << c.cash << " " << c.offset;
        EXPECT_EQ(ShownCustomers(), 0);
    }
}

// Goes through a real tap: 250 less the buying cost of 100 leaves 150, and the build button gives
// way to the level bubble at level 1.
TEST_F(MapPanelItemTest, TappingBuildPaysTheBuyingCostAndShowsTheLevelUpBubble) {
    user.SetCash(250);
    SetUpPanel();
    ASSERT_TRUE(input.Tap(panel->buyButton->node()));
    driver.Step();
    EXPECT_TRUE(business->isBuilt());
    EXPECT_DOUBLE_EQ(Cash(), 150);
    EXPECT_FALSE(Shown(panel->buyButton->node()));
    EXPECT_TRUE(Shown(panel->levelSpeechBubble.Get()));
    EXPECT_EQ(panel->levelText->text(), "1");
    // The cycle now runs, so nothing waits and no arrow points here.
    EXPECT_FALSE(Registered());
}

TEST_F(MapPanelItemTest, TheLevelUpBubbleShowsTheMultiBuyPriceAndCount) {
    // Level L costs 5 × L, so from level 1: one level 10, three 10 + 15 + 20 = 45.
    struct Case {
        MultiBuyState mode;
        double cash;
        std::string cost;
        std::string count;
        bool interactable;
    } cases[] = {
        {MultiBuyState::x1, 100, "10", "1", true}, {MultiBuyState::x1, 9, "10", "1", false},
        {MultiBuyState::Max, 45, "45", "3", true}, {MultiBuyState::Max, 49, "45", "3", true},
        {MultiBuyState::Max, 9, "10", "1", false},
    };
    Own(*business);
    SetUpPanel();
    for (const Case& c : cases) {
        // Max takes as many levels as the cash pays for: 49 buys three for 45, as the fourth would
        // add 25 and make 70. With 9 not even one is affordable, so the bubble shows the price of
        // a single level with the button off.
        multiBuy->SetMultiBuyState(c.mode);
        user.SetCash(c.cash);
        panel->UpdateDisplay(false);
        driver.Step();
        EXPECT_TRUE(Shown(panel->levelSpeechBubble.Get()));
        EXPECT_EQ(panel->updgradeCostText->text(), c.cost) << c.cash;
        EXPECT_EQ(panel->updgradeMultiplierText->text(), c.count) << c.cash;
        EXPECT_EQ(Upgrade()->interactable(), c.interactable) << c.cash;
    }
}

TEST_F(MapPanelItemTest, LevellingUpBuysTheShownLevelsForTheShownPrice) {
    Own(*business);
    multiBuy->SetMultiBuyState(MultiBuyState::Max);
    // Enough for three levels at 10 + 15 + 20 = 45, which takes level 1 to 4 and leaves 5.
    user.SetCash(50);
    SetUpPanel();
    ASSERT_TRUE(input.Tap(Upgrade()->node()));
    driver.Step();
    EXPECT_EQ(business->level(), 4);
    EXPECT_DOUBLE_EQ(Cash(), 5);
    EXPECT_EQ(panel->levelText->text(), "4");
    // Too little left for one more: the tap does nothing.
    ASSERT_TRUE(input.Tap(Upgrade()->node()));
    // The next level would cost 25 and only 5 is left, so neither level nor cash moves.
    EXPECT_EQ(business->level(), 4);
    EXPECT_DOUBLE_EQ(Cash(), 5);
}

// The coins fly to the HUD, but the cash shows at once: the shown balance never
// trails the booked one while they fly.
TEST_F(MapPanelItemTest, CollectingPaysOneCycleAndShowsItAtOnceWhileTheCoinsFly) {
    Own(*business);
    SetUpPanel();
    FinishCycle();
    driver.Step();
    EXPECT_TRUE(Shown(collect->node()));
    // A waiting payout raises the arrow notification, just as an affordable build does.
    EXPECT_TRUE(Registered());

    ASSERT_TRUE(input.Tap(collect->node()));
    // A second press (or a scripted one) finds nothing waiting and pays nothing.
    panel->CollectPayoutTapped();
    EXPECT_DOUBLE_EQ(Cash(), 10);
    ASSERT_EQ(coins.bursts.size(), 1u);
    EXPECT_DOUBLE_EQ(coins.bursts[0].amount, 10);
    EXPECT_EQ(coins.bursts[0].sortingLayer, "Products");
    EXPECT_EQ(coins.bursts[0].groupId, -1) << "the coins hold nothing back";
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), 10);
    EXPECT_FALSE(Shown(collect->node()));
    // Collecting starts the next cycle by itself.
    EXPECT_TRUE(business->IsProducing());

    coins.LandAll();
    // The same 10 as before the coins landed: their arrival adds nothing, since the amount was
    // booked and shown at the tap.
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), 10);
    driver.Step();
    EXPECT_FALSE(Registered());
}

// The business books a collect; the panel only shows what was booked. A payout
// the business refuses (a negative amount: the design data's payout not read as
// a number comes to the panel as 0 already) is neither paid nor shown.
class RefusedPayoutTest : public MapPanelFixture, public ::testing::WithParamInterface<double> {};

TEST_P(RefusedPayoutTest, IsNeitherBookedNorShown) {
    // Set before the business is owned and its panel is set up, so the first cycle already runs
    // with the refused amount.
    diner->_basePayout = GetParam();
    Own(*business);
    SetUpPanel();
    FinishCycle();
    driver.Step();
    // The button appears even for a negative payout; the refusal comes when the collection is
    // booked.
    ASSERT_TRUE(Shown(collect->node()));

    ASSERT_TRUE(input.Tap(collect->node()));
    // No cash is taken away, no coins fly and the shown balance stays put, so the refusal leaves a
    // log entry as its trace.
    EXPECT_DOUBLE_EQ(Cash(), 0);
    EXPECT_TRUE(coins.bursts.empty());
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), 0);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "refused to book a collection"));
}

// One modest and one huge negative amount. The second is a quarter of the largest finite double,
// so it is still an ordinary number and not infinity.
INSTANTIATE_TEST_SUITE_P(NotCashAmounts, RefusedPayoutTest,
                         ::testing::Values(-50.0, -std::numeric_limits<double>::max() / 4));

TEST_F(MapPanelItemTest, RefreshesWaitForTheEndOfTheFrame) {
    Own(*business);
    SetUpPanel();
    // Changes the level without a frame step, so the text still reads 1 until the frame ends.
    business->SetLevel(3);
    for (int i = 0; i < 3; ++i)
        panel->UpdateDisplay(i == 1);
    // Three requests, the middle one with the other argument, leave one pending flag and no
    // immediate redraw. A single step then clears the flag and shows level 3.
    EXPECT_TRUE(panel->updateDisplayAtEndOfFrame());
    EXPECT_EQ(panel->levelText->text(), "1");
    driver.Step();
    EXPECT_FALSE(panel->updateDisplayAtEndOfFrame());
    EXPECT_EQ(panel->levelText->text(), "3");
}

TEST_F(MapPanelItemTest, AFastCycleCompletingDoesNotRefreshThePanel) {
    // The level moves behind the panel's back; only a refresh shows it.
    struct Case {
        const char* cycle;
        bool refreshed;
    } cases[] = {{"BaseTimerDuration / 2", false}, {"BaseTimerDuration", true}};
    // With a base duration of 1, the first formula gives a cycle of 0.5 and the second a cycle of
    // 1. Completing the shorter one leaves the panel alone, completing the longer one refreshes
    // it.
    for (const Case& c : cases) {
        data.configuration.businessTimer = EconomyEquationField("businessTimer", c.cycle);
        diner->_baseTimerDuration = 1;
        // The business is made anew for each row, after the timer formula has changed, and
        // replaces the old one in the user's records.
        business = MakeBusiness(diner);
        user.businesses[diner.get()] = business;
        Own(*business);
        SetUpPanel();
        // Set after the panel has been drawn, so the text can read 7 only if the completed cycle
        // refreshed it.
        business->SetLevel(7);
        FinishCycle();
        EXPECT_EQ(panel->levelText->text() == "7", c.refreshed) << c.cycle;
        // Each row gets a fresh panel. The old one is fully gone after the step, and the new one
        // needs just the level object and its text, as nothing else is checked here.
        Engine::Node::Destroy(panel->node());
        driver.Step();
        panel = Rect("Panel", root, {1000, 400})->AddComponent<MapPanelItem>();
        panel->levelObject.Set(Rect("Level", panel->node(), {50, 50}));
        panel->levelText.Set(Text("LevelText", panel->levelObject.Get()));
    }
}

TEST_F(MapPanelItemTest, DuringAStorySceneOnlyTheLiftedCollectButtonAppears) {
    Own(*business);
    SetUpPanel();
    // A running story scene hides the collect button even though a payout is waiting.
    story.active = 1;
    FinishCycle();
    driver.Step();
    EXPECT_FALSE(Shown(collect->node()));
    // The host names this button as the one lifted above the scene. That alone redraws nothing,
    // hence the request that follows.
    host.liftedButton = collect->node();
    panel->UpdateDisplay(false);
    driver.Step();
    EXPECT_TRUE(Shown(collect->node()));
}

// Tries the map's two holds one at a time. The taps do reach the button, as the assertions show,
// but the panel drops them.
TEST_F(MapPanelItemTest, TapsAreDroppedWhileTheMapHoldsItsButtons) {
    user.SetCash(1000);
    SetUpPanel();
    host.screenButtons = false;
    ASSERT_TRUE(input.Tap(panel->buyButton->node()));
    host.screenButtons = true;
    host.sparkleSequence = true;
    ASSERT_TRUE(input.Tap(panel->buyButton->node()));
    EXPECT_FALSE(business->isBuilt());
    EXPECT_DOUBLE_EQ(Cash(), 1000);
    host.sparkleSequence = false;
    // The same tap works once both holds are off, so nothing but the holds stopped the earlier
    // ones; with 1000 in cash, money was no obstacle.
    ASSERT_TRUE(input.Tap(panel->buyButton->node()));
    EXPECT_TRUE(business->isBuilt());
}

TEST_F(MapPanelItemTest, ASparkleSequenceKeepsTheCollectButtonAndTimerHidden) {
    Own(*business);
    SetUpPanel();
    // Started before the cycle finishes, so the payout becomes ready during the sequence. It is
    // not lost: the button appears once the sequence ends.
    panel->StartBusinessSparkle();
    FinishCycle();
    driver.Step();
    EXPECT_FALSE(Shown(collect->node()));
    EXPECT_FALSE(Shown(timer->node()));
    panel->UpdateAfterBusinessSparkle();
    driver.Step();
    EXPECT_TRUE(Shown(collect->node()));
    EXPECT_TRUE(Shown(timer->node()));
}

TEST_F(MapPanelItemTest, TheAutomationButtonFollowsTheSeasonEntryAndTheGoals) {
    // The minimum is inclusive: with a minimum of 3, two completed goals hide the button and three
    // show it. A pending plot point hides it even then.
    struct Case {
        bool canAutoCollect;
        int32_t minimumGoal;
        int32_t completed;
        bool pending;
        bool shown;
    } cases[] = {
        {false, 0, 0, false, false}, {true, 0, 0, false, true}, {true, 3, 2, false, false},
        {true, 3, 3, false, true},   {true, 3, 3, true, false},
    };
    Own(*business);
    SetUpPanel();
    // A reference into the season, so the edits in the loop are what the panel reads at its next
    // redraw.
    ActiveBusinessData& entry = seasons.season->EntryFor(*diner);
    for (const Case& c : cases) {
        entry.canAutoCollect = c.canAutoCollect;
        entry.autoCollectMinimumGoal = c.minimumGoal;
        goals.completed = c.completed;
        goals.plotPointPending = c.pending;
        panel->UpdateDisplay(false);
        driver.Step();
        EXPECT_EQ(Shown(panel->autoCollectBuyButton->node()), c.shown)
            << c.canAutoCollect << " " << c.minimumGoal << " " << c.completed << " " << c.pending;
    }
}

// The automation offer as the panel opens it: it records the business it was shown.
class RecordingOffer final : public DialogBase, public AutoCollectOffer {
public:
    // Keeps a shared pointer to the business, so the test can compare it with the one on the
    // panel. Being a dialog and an offer at once lets the class arrive as a plain dialog and still
    // be recognised as an offer.
    void Show(std::shared_ptr<Business> business) override { shown = std::move(business); }
    std::shared_ptr<Business> shown;
};

TEST_F(MapPanelItemTest, TheAutomateButtonOpensTheOfferForItsBusinessAndRedrawsWhenItCloses) {
    Testing::FakeScreenManager screens;
    Own(*business);
    ActiveBusinessData& entry = seasons.season->EntryFor(*diner);
    // The season entry is filled in before the panel is set up, so the button is there without a
    // further redraw.
    entry.canAutoCollect = true;
    entry.autoCollectCost = EconomyEquationField("autoCollectCost", "50");
    SetUpPanel();
    ASSERT_TRUE(Shown(panel->autoCollectBuyButton->node()));
    ASSERT_TRUE(input.Tap(panel->autoCollectBuyButton->node()));
    ASSERT_EQ(screens.requests.size(), 1u);
    // A copy, so it stays valid even if more requests are recorded.
    const auto request = screens.requests[0];
    EXPECT_EQ(request.lookupKey, "BuyAutoCollectDialog");
    EXPECT_TRUE(request.showOverlay);
    EXPECT_FALSE(request.fullScreen);
    EXPECT_EQ(request.layer, -1);
    auto* offer = Engine::Node::Create("Offer")->AddComponent<RecordingOffer>();
    // Plays the screen manager's part: the panel receives the dialog and passes its business to
    // Show.
    request.onReady(offer);
    EXPECT_EQ(offer->shown, business);
    // Bought while the offer was open: its close redraws the panel without the button.
    business->SetProperty(true, "hasAutoCollect");
    // The property alone does not redraw the panel; closing the offer asks for it, and the step
    // carries it out.
    offer->Close();
    driver.Step();
    EXPECT_FALSE(Shown(panel->autoCollectBuyButton->node()));
}

TEST_F(MapPanelItemTest, AnOfferThatIsNotAnAutomationDialogIsLeftAlone) {
    Testing::FakeScreenManager screens;
    Own(*business);
    seasons.season->EntryFor(*diner).canAutoCollect = true;
    SetUpPanel();
    // Called directly, since the button's tap is covered by the test before this one.
    panel->BuyAutoCollectTapped();
    ASSERT_EQ(screens.requests.size(), 1u);
    // A dialog that is not an offer must be turned down with a log entry, not used as if it were
    // one.
    screens.requests[0].onReady(screens.dialog);  // the stock message box
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "not an offer"));
}

TEST_F(MapPanelItemTest, DestroyingThePanelRemovesItsNotificationAndStopsListening) {
    // 500 covers the building cost of 100, so the panel has a notification registered that its
    // destruction must remove.
    user.SetCash(500);
    SetUpPanel();
    ASSERT_TRUE(Registered());
    Engine::Node::Destroy(panel->node());
    driver.Step();
    EXPECT_FALSE(arrows->IsNotificationRegistered(nullptr));
    EXPECT_EQ(arrows->notificationCount(), 0u);
    // Raises the cash event after the panel is gone: a listener left behind would now be called on
    // a destroyed object.
    user.onCashChanged().Invoke(1, 0);  // nothing is left to call
    driver.Step();
}

}  // namespace

}  // namespace map_panel_item_test
