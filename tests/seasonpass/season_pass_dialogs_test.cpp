// The season pass's dialogs as shipped, opened in the screens' test scene:
// the forced-reward dialog (merged cards, every reward given once, the back
// key collecting too, the alternate section), the premium purchase dialog
// (bought once through the store, the completed form, the store's refusals),
// the quest-claim dialog (points, scrolling, one claim) and the introduction;
// each form with every button labelled and no text cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/ModuleSetUps.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassForceRewardDialog.h"
#include "seasonpass/ui/SeasonPassHudUtility.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"
#include "tests/seasonpass/SeasonPassHudTesting.h"
#include "tests/support/FakePlatformProduct.h"
#include "tests/support/FakeStorePurchasing.h"

namespace season_pass_dialogs_test {

namespace {

using namespace SeasonPassHudTesting;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassForceRewardDialog;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseDialog;

// Adds a fake store and a purchase manager to World and joins them through process-wide hooks. A
// tap on a dialog's buy button goes from the purchasePremium hook to the manager and ends as an
// entry in store.purchases, which the test answers by hand. The hooks hold this object's address,
// so it has to stay alive and in place while a dialog can still call them.
struct Dialogs : World {
    Testing::FakeStorePurchasing store;
    SeasonPassPremiumProducts products;
    // Declared after store and products, so it is destroyed before them: its hook hands out the
    // address of products.
    std::unique_ptr<SeasonPassPurchaseManager> manager;
    std::vector<std::string> messages;
    // Runs parallel to messages: entry i is the callback for message i, and a test calls it to act
    // as the player dismissing that message.
    std::vector<std::function<void()>> messageCloses;

    Dialogs() {
        SetUpModules();
        auto product = std::make_shared<Testing::FakePlatformProduct>("pass", "pass");
        // The purchase test expects this exact text on the buy button, which shows that the price
        // comes from the store's product.
        product->meta.localizedPriceString = "$4.99";
        store.Add("pass", product);
        // Back to the defaults first, so that no source set by an earlier test remains; then the
        // store source alone is replaced.
        SeasonPassPurchaseSources::Get() = SeasonPassPurchaseSources();
        SeasonPassPurchaseSources::Get().store = [this]() -> StorePurchasing* { return &store; };
        // The hooks read settings and controller when they are called, not here. That matters
        // because the manager is built in the constructor, while the tests call Start, with their
        // own document, only afterwards.
        manager = std::make_unique<SeasonPassPurchaseManager>(
            SeasonPassPurchaseManager::Hooks{[this] { return settings; }, [this] { return &products; },
                                             [this] {
                                                 // A purchase may be answered while no controller
                                                 // exists; the claim is then skipped instead of going
                                                 // through a null pointer.
                                                 if (controller)
                                                     controller->ClaimPremiumPass();
                                             }});
        SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
        // The finished callback is handed on to the manager untouched, so the dialog hears the
        // result from the manager and not from this hook.
        hooks.purchasePremium = [this](std::shared_ptr<const SeasonPassProduct> product,
                                       std::function<void(bool)> finished) {
            manager->PurchaseSeasonPassPremium(std::move(product), std::move(finished));
        };
        hooks.showMessage = [this](const std::string& title, const std::string& text,
                                   const std::string& button, std::function<void()> closed) {
            // Title, text and button are joined into one string so that a test can compare a whole
            // message at once. An empty title leaves a leading bar, as in "|You already purchased
            // this.|Ok".
            messages.push_back(title + "|" + text + "|" + button);
            messageCloses.push_back(std::move(closed));
        };
    }
    // The store source captures this object, so it is cleared here, before the members are
    // destroyed; a later test would otherwise reach a store that is gone.
    ~Dialogs() { SeasonPassPurchaseSources::Get() = SeasonPassPurchaseSources(); }

    // Opens the dialog stored under key and returns it as a T. The callback writes to a local
    // variable that is checked straight after the call, so it counts on being run before
    // ShowDialogSync returns. If no dialog comes, or one of another type, the result is null and
    // the failure is not fatal; callers therefore assert on the pointer before using it.
    template <class T>
    T* OpenSync(const std::string& key, bool fullScreen = false) {
        T* opened = nullptr;
        scene.screens->ShowDialogSync(key, false, fullScreen,
                                      [&](Engine::Component* dialog) { opened = dynamic_cast<T*>(dialog); });
        EXPECT_NE(opened, nullptr) << key;
        return opened;
    }
    // Reports each fault found under the dialog's node as its own non-fatal failure, prefixed with
    // the form's name, so one run lists them all. Tests call it again after a form changes, since
    // the other sections come into view then.
    void ExpectLabelledAndUncut(const Engine::Component* dialog, const char* form) {
        for (const std::string& fault : Faults(dialog->node()))
            ADD_FAILURE() << form << ": " << fault;
    }
};

// --- the forced-reward dialog ----------------------------------------------------------------------

TEST(SeasonPassForceRewardDialog, EqualItemsShowOneCardAndCollectGivesEachRewardOnce) {
    Dialogs world;
    world.repo->SetChallengePoints(300);
    // Paid_0 in the list below is on the premium track; with premium set it counts beside the two
    // Free rewards.
    world.repo->SetHasPremium(true);
    world.Start(Document("", Tracks({{"cash"}, {"cash"}, {"free2"}}, {{"cash"}})));
    auto* dialog = world.OpenSync<SeasonPassForceRewardDialog>("SeasonPassForceRewardDialog", true);
    ASSERT_NE(dialog, nullptr);
    // A Bonus id and an unknown id are skipped; a listed id twice is given once.
    dialog->Setup(world.settings, {"Free_0", "Free_1", "Paid_0", "Bonus_0", "Nope", "Free_0"});
    world.scene.driver.Step(2);
    // Six ids go in and three rewards stay: Free_0, Free_1 and Paid_0.
    EXPECT_EQ(dialog->unclaimedRewards().size(), 3u);
    ASSERT_EQ(dialog->shownItems().size(), 1u) << "three cash rewards, one card";
    // The card carries the sum, 10 + 10 + 10 = 30. Merging concerns the display alone: further
    // down the same rewards are given as three separate items of 10.
    EXPECT_DOUBLE_EQ(dialog->shownItems()[0].quantity, 30);
    EXPECT_FALSE(dialog->_alternateSection->activeSelf());
    EXPECT_TRUE(dialog->_rewardsArea->activeSelf());
    EXPECT_EQ(dialog->_rewardsContainer->children().size(), 1u);
    world.ExpectLabelledAndUncut(dialog, "rewards");

    // Saves made while the world was set up are already in the counter, so the check compares with
    // this value and not with zero.
    const int savesBefore = world.saves;
    dialog->_collectButton->onClick.Invoke();
    // The second tap comes before any frame has run, while the dialog still exists. It must add
    // neither rewards nor another save.
    dialog->_collectButton->onClick.Invoke();
    world.scene.driver.Step(2);
    ASSERT_EQ(world.given.size(), 3u);
    for (const Given& item : world.given)
        EXPECT_DOUBLE_EQ(item.quantity, 10);
    // One save covers the whole collection, not one for each reward.
    EXPECT_EQ(world.saves, savesBefore + 1);
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassForceRewardDialog>(), nullptr) << "collect closes it";
}

TEST(SeasonPassForceRewardDialog, TheBackKeyCollectsTooAndNothingIsGivenTwice) {
    Dialogs world;
    world.repo->SetChallengePoints(200);
    world.Start(Document("", Tracks({{"free0"}, {"free1"}}, {})));
    auto* dialog = world.OpenSync<SeasonPassForceRewardDialog>("SeasonPassForceRewardDialog", true);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(world.settings, {"Free_0", "Free_1"});
    int closed = 0;
    // Starts at -1 so that a handler that never ran can be told apart from one that ran before any
    // reward was given, which would leave 0.
    int givenAtClose = -1;
    (void)dialog->onClosed
        .Subscribe([&](DialogBase*) {
            ++closed;
            // Taken inside the handler, because a count read after the frames have run could not
            // show whether giving came before closing.
            givenAtClose = int(world.given.size());
        })
        .Release();
    // The back key takes the place of the collect button here; no button is tapped in this test.
    dialog->HandleBackButtonPressed();
    world.scene.driver.Step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(givenAtClose, 2) << "the rewards are given before the dialog says it closed";
    EXPECT_EQ(world.given.size(), 2u);
    EXPECT_TRUE(world.repo->HasClaimedReward("Free_1"));

    // A second dialog for the same ids gives nothing: the record holds them claimed.
    auto* again = world.OpenSync<SeasonPassForceRewardDialog>("SeasonPassForceRewardDialog", true);
    ASSERT_NE(again, nullptr);
    again->Setup(world.settings, {"Free_0", "Free_1"});
    // Called directly, without a tap or a closing, so the claimed record is what stops the rewards
    // and not the state of a button. The count stays at 2.
    again->RewardPlayer();
    EXPECT_EQ(world.given.size(), 2u);
}

TEST(SeasonPassForceRewardDialog, AClosingThatIsNotCollectGivesTheRewardsToo) {
    Dialogs world;
    world.repo->SetChallengePoints(100);
    world.Start(Document("", Tracks({{"free0"}}, {})));
    auto* dialog = world.OpenSync<SeasonPassForceRewardDialog>("SeasonPassForceRewardDialog", true);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(world.settings, {"Free_0"});
    // Closes the dialog from outside, with neither the button nor the back key. Rewards that were
    // forced on the player must not be lost on this path either.
    world.scene.screens->ForceCloseAllDialog();
    world.scene.driver.Step(2);
    ASSERT_EQ(world.given.size(), 1u);
    // The reward's id travels with the item as its subSource, which ties the gift to the milestone
    // it came from.
    EXPECT_EQ(world.given[0].subSource, "Free_0");
}

TEST(SeasonPassForceRewardDialog, AnEmptyListShowsTheMilestonesReachedAndCollectOnlySaves) {
    Dialogs world;
    // The saved index counts from zero and the text counts from one, so index 4 has to appear as
    // "5".
    world.repo->SetCurrentMilestoneIndex(4);
    world.Start(Document("", Tracks({{"free0"}}, {{"paid0"}})));
    auto* dialog = world.OpenSync<SeasonPassForceRewardDialog>("SeasonPassForceRewardDialog", true);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(world.settings, {});
    // An empty list swaps the two sections: the alternate one is switched on and the rewards area
    // off. The button and the description change their text with it.
    EXPECT_TRUE(dialog->_alternateSection->activeSelf());
    EXPECT_FALSE(dialog->_rewardsArea->activeSelf());
    EXPECT_EQ(dialog->_alternateMilestoneCounterText->text(), "5");
    EXPECT_EQ(dialog->_collectButtonText->text(), "OK");
    EXPECT_EQ(dialog->_descriptionText->text(), "The season pass has ended.");
    world.ExpectLabelledAndUncut(dialog, "nothing to claim");
    const int savesBefore = world.saves;
    // With nothing to give, the call still saves once, so an empty list is not a reason to return
    // early without a save.
    dialog->RewardPlayer();
    EXPECT_TRUE(world.given.empty());
    EXPECT_EQ(world.saves, savesBefore + 1);
}

// --- the purchase dialog ---------------------------------------------------------------------------

TEST(SeasonPassPurchaseDialog, ItBuysThroughTheStoreOnceAndShowsTheCompletedForm) {
    Dialogs world;
    world.Start(Document("", Tracks({{"free0"}, {"free1"}}, {{"cash0"}, {"cash1"}})));
    // Drops the actions recorded during Start, so the viewPromo entry looked for below must come
    // from opening the buy screen.
    world.actions.clear();
    // Goes through the controller, as the game does, instead of OpenSync. The dialog is therefore
    // fetched from the controller after two frames and not taken from a callback.
    SeasonPassUIController::Get().OpenSeasonPassBuyScreen();
    world.scene.driver.Step(2);
    auto* dialog = SeasonPassUIController::Get().currentPurchaseDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->productId(), "pass");
    ASSERT_NE(dialog->_buyButton.Get(), nullptr);
    EXPECT_TRUE(dialog->_buyButton->interactable());
    EXPECT_EQ(dialog->_buyButtonPriceText->text(), "$4.99");
    EXPECT_FALSE(dialog->webShopShown());
    EXPECT_NE(std::find(world.actions.begin(), world.actions.end(), "viewPromo|sp|pass|Sedge Pass"),
              world.actions.end());
    world.ExpectLabelledAndUncut(dialog, "purchase");

    dialog->_buyButton->onClick.Invoke();
    dialog->_buyButton->onClick.Invoke();
    ASSERT_EQ(world.store.purchases.size(), 1u) << "the second tap finds the button off";
    // A tap alone grants nothing: the fake store has recorded the purchase but has not answered it
    // yet.
    EXPECT_FALSE(world.repo->hasPremium());
    // The test plays the store's answer by calling the recorded callback. No frame is stepped
    // before the checks, so premium and the completed form must both be in place when the call
    // returns.
    world.store.purchases[0].args.onPurchaseComplete("", nullptr, true);
    EXPECT_TRUE(world.repo->hasPremium());
    EXPECT_TRUE(dialog->completeShown());
    // The two screens belong to the same dialog; the answer hides one and shows the other, and the
    // buy button is reused with the text "CLAIM".
    EXPECT_FALSE(dialog->_purchaseScreen->activeSelf());
    EXPECT_TRUE(dialog->_rewardsUnlockScreen->activeSelf());
    EXPECT_TRUE(dialog->_buyButtonDecentText->node()->activeSelf());
    EXPECT_EQ(dialog->_buyButtonDecentText->text(), "CLAIM");
    world.ExpectLabelledAndUncut(dialog, "complete");

    // The claim closes the dialog; a repeated store answer touches nothing that went.
    dialog->_buyButton->onClick.Invoke();
    // The button that sent the purchase in the first form now closes the dialog. The purchase
    // count checked below stays at 1, so this tap did not order a second time.
    world.scene.driver.Step(2);
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassPurchaseDialog>(), nullptr);
    // The recorded callback outlives the dialog. Calling it again now checks that the answer does
    // not depend on a dialog that has closed.
    world.store.purchases[0].args.onPurchaseComplete("", nullptr, true);
    EXPECT_EQ(world.store.purchases.size(), 1u);
    // With premium the purchase screen no longer opens.
    SeasonPassUIController::Get().OpenSeasonPassBuyScreen();
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassPurchaseDialog>(), nullptr);
}

TEST(SeasonPassPurchaseDialog, TheCornerButtonClosesWithoutBuying) {
    Dialogs world;
    world.Start();
    auto* dialog = world.OpenSync<SeasonPassPurchaseDialog>("SeasonPassPurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(false, false);
    world.scene.driver.Step(2);
    ASSERT_NE(dialog->_closebutton.Get(), nullptr);
    dialog->_closebutton->onClick.Invoke();
    world.scene.driver.Step(2);
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassPurchaseDialog>(), nullptr);
    EXPECT_TRUE(world.store.purchases.empty());
}

TEST(SeasonPassPurchaseDialog, TheStoresRecoveredPurchaseShowsTheCompletedForm) {
    Dialogs world;
    world.Start();
    auto* dialog = world.OpenSync<SeasonPassPurchaseDialog>("SeasonPassPurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    // No Setup comes before this call, so it has to bring up the completed form by itself. The
    // button must be usable afterwards, since it is the one that claims, and no purchase may reach
    // the store.
    SeasonPassPurchaseDialog::ShowPurchaseComplete(dialog);
    world.scene.driver.Step(2);
    EXPECT_TRUE(dialog->completeShown());
    EXPECT_TRUE(dialog->_buyButton->interactable());
    EXPECT_TRUE(world.store.purchases.empty());
    world.ExpectLabelledAndUncut(dialog, "recovered");
}

TEST(SeasonPassPurchaseDialog, AProductTheStoreDoesNotKnowLeavesTheButtonOffAndSaysSo) {
    Dialogs world;
    // The Dialogs constructor has already added "pass". Emptying the map before the dialog is set
    // up makes the lookup of that product fail.
    world.store.productsById.clear();
    world.Start();
    auto* dialog = world.OpenSync<SeasonPassPurchaseDialog>("SeasonPassPurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(false, false);
    world.scene.driver.Step(2);
    EXPECT_FALSE(dialog->_buyButton->interactable());
    // Without a product there is no price, so the text must be empty and not keep some other
    // value.
    EXPECT_EQ(dialog->_buyButtonPriceText->text(), "");
    ASSERT_EQ(world.messages.size(), 1u);
    EXPECT_EQ(world.messages[0],
              "Not available|The premium pass cannot be bought right now. Please try again later.|Ok");
    // Plays the player's dismissal of the message; the dialog behind it has to close as a result.
    world.messageCloses[0]();
    world.scene.driver.Step(2);
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassPurchaseDialog>(), nullptr);
}

TEST(SeasonPassPurchaseDialog, OfflineTheButtonWaitsAndAPlayerWithPremiumIsTold) {
    Dialogs world;
    bool online = false;
    // The hook reads the local variable at every call, so changing online later acts as the
    // connection coming back, with no new Setup.
    SeasonPassUiHooks::Get().isConnected = [&] { return online; };
    world.Start();
    auto* dialog = world.OpenSync<SeasonPassPurchaseDialog>("SeasonPassPurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(true, false);
    world.scene.driver.Step(5);
    EXPECT_FALSE(dialog->_buyButton->interactable());
    // Premium arrives while the dialog is still waiting offline. Once the connection is back, the
    // dialog must look at the record again and tell the player, instead of offering the purchase.
    world.repo->SetHasPremium(true);
    online = true;
    world.scene.driver.Step(2);
    ASSERT_EQ(world.messages.size(), 1u);
    EXPECT_EQ(world.messages[0], "|You already purchased this.|Ok");
}

TEST(SeasonPassPurchaseDialog, TheFanPlacesItsRewardsAroundTheExclusivePicture) {
    Dialogs world;
    world.Start();
    auto* dialog = world.OpenSync<SeasonPassPurchaseDialog>("SeasonPassPurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    // Both angles are set here so that the expected numbers do not depend on the values designed
    // into the form. With 30 and 90, the inner pair of an even count sits at plus and minus 30
    // degrees, and from three items up the outermost ones sit at plus and minus 90.
    dialog->_angleBetweenOddFirstCards = 30;
    dialog->_angleAroundExclusiveRewards = 90;
    // Degrees are measured from the negative y axis towards positive x, and distances are factors
    // of the radius handed to FanPosition. Item 0 of 2 is at -30 degrees and 1.35, so with radius
    // 100 it lands near (-67.5, -116.9).
    struct Case {
        int32_t count;
        std::vector<double> degrees, distances;
    };
    // The middle item of an odd count stands at factor 1, and each place further out adds 0.35.
    // Even counts have no middle item, so they begin at 1.35.
    const Case cases[] = {
        {1, {0}, {1}},
        {2, {-30, 30}, {1.35, 1.35}},
        {3, {-90, 0, 90}, {1.35, 1, 1.35}},
        {4, {-90, -30, 30, 90}, {1.7, 1.35, 1.35, 1.7}},
        {5, {-90, -45, 0, 45, 90}, {1.7, 1.35, 1, 1.35, 1.7}},
    };
    for (const Case& c : cases)
        for (int32_t i = 0; i < c.count; ++i) {
            SCOPED_TRACE(std::to_string(c.count) + " item " + std::to_string(i));
            const double phi = c.degrees[size_t(i)] * 3.14159265358979323846 / 180;
            const Engine::Vector2 at = dialog->FanPosition(i, c.count, 100);
            // Compared with a tolerance because the cosine of 90 degrees does not come out as
            // exactly zero in floating point.
            EXPECT_NEAR(at.x, std::sin(phi) * c.distances[size_t(i)] * 100, 1e-3);
            EXPECT_NEAR(at.y, -std::cos(phi) * c.distances[size_t(i)] * 100, 1e-3);
        }
}

TEST(SeasonPassPurchaseDialog, TheFanShowsThePaidKindsItsFlagsAllowSummedByKind) {
    Dialogs world;
    // Two cash milestones and a liquor one on the Paid track; the shipped flags show both kinds.
    world.Start(Document("", Tracks({{"a"}, {"b"}, {"c"}}, {{"cash0"}, {"liquor"}, {"cash2"}})));
    auto* dialog = world.OpenSync<SeasonPassPurchaseDialog>("SeasonPassPurchaseDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(false, false);
    world.scene.driver.Step(2);
    // The two cash milestones add up to 10 + 10 = 20 and the liquor one stays at 10. The Free
    // rewards a, b and c add nothing. The pairs are compared in order, so cash has to come first.
    const std::vector<std::pair<std::string, double>> expected{{"IdleCurrency", 20}, {"SoftCurrency", 10}};
    EXPECT_EQ(dialog->rewardsToDisplay(), expected);
    // Three paid milestones make two cards, one for each kind.
    EXPECT_EQ(dialog->_rewardsContainer->node()->children().size(), 2u);
    world.ExpectLabelledAndUncut(dialog, "with rewards");
}

// --- the quest-claim dialog ------------------------------------------------------------------------

std::string PointsGoal(const std::string& id, const std::string& rewards) {
    // Only gives the second argument of Goal a clear role at the call: the rewards as a JSON
    // array.
    return Goal(id, rewards);
}

TEST(SeasonPassQuestClaimDialog, PointsRoundHalvesToEvenAndFourCardsScroll) {
    Dialogs world;
    // The second reward is not points; its count of 1000 must stay out of the total checked below.
    const std::string points25 =
        R"([{"rewardType": "SeasonPassPoints", "contentMode": "Permanent", "dataId": "", "displayName": "p", "count": 25, "cardType": "None"},
            {"rewardType": "IdleCurrency", "contentMode": "Permanent", "dataId": "", "displayName": "cash", "count": 1000, "cardType": "None"}])";
    // 2.5 lies exactly halfway and has an exact binary form, so the rounding rule alone decides:
    // to even gives 2, while rounding halves up would give 3.
    const std::string points2_5 =
        R"([{"rewardType": "SeasonPassPoints", "contentMode": "Permanent", "dataId": "", "displayName": "p", "count": 2.5, "cardType": "None"}])";
    std::string document = Document();
    // The daily goals of the first lane give 25 points and 2.5 points.
    const std::string a = Goal("d1a"), b = Goal("d1b");
    // Relies on Document() containing exactly the text that Goal returns for the id. If it did
    // not, find would return npos and replace would throw std::out_of_range.
    document.replace(document.find(a), a.size(), PointsGoal("d1a", points25));
    document.replace(document.find(b), b.size(), PointsGoal("d1b", points2_5));
    world.Start(document);
    // The quest goal q1 is the third card. It keeps its ordinary rewards and adds nothing to the
    // points total.
    for (const char* id : {"d1a", "d1b", "q1"})
        world.Active(id)->Complete();
    // A copy of the list, taken before the claim; it is used again below, when the controller no
    // longer has unclaimed goals.
    const LaneGoals waiting = world.controller->GetUnclaimedTasks();
    ASSERT_EQ(waiting.size(), 3u);
    // The program's hook sets up the screen's goal cards; the shipped claim card fills itself.
    int hookCalls = 0;
    SeasonPassUiHooks::Get().setUpGoalCard = [&](Engine::Node*, ChallengeGoalType,
                                                 const ChallengeGoals::ChallengeGoalPtr&) -> Engine::Async<> {
        ++hookCalls;
        co_return;
    };
    auto* dialog = world.OpenSync<SeasonPassQuestClaimDialog>("GoalClaimOverlay_SeasonPass");
    ASSERT_NE(dialog, nullptr);
    int closedCalls = 0;
    dialog->Setup(waiting, world.settings, [&] { ++closedCalls; });
    world.scene.driver.Step(2);
    EXPECT_EQ(hookCalls, 0);
    std::vector<std::string> shown;
    // Children without a claim card are passed over. The cards found are compared as a whole list,
    // so their order must match the waiting goals too.
    for (const Engine::Node* card : dialog->_goalContainer->children())
        if (const auto* view = card->GetComponent<SeasonPassQuestClaimCard>())
            shown.push_back(view->_descriptionText->text() + " " + view->_progressText->text());
    std::vector<std::string> expected;
    // These goals are completed, so both halves of the progress text are the target quantity. The
    // cast to an integer keeps decimals out of the expected text.
    for (const auto& pair : waiting)
        expected.push_back(pair.second->GetDescription() + " " +
                           std::to_string(int64_t(pair.second->GetTargetQuantity())) + "/" +
                           std::to_string(int64_t(pair.second->GetTargetQuantity())));
    EXPECT_EQ(shown, expected) << "each card shows its goal";
    // The hook refers to the local hookCalls, so it is removed once the cards have been checked.
    SeasonPassUiHooks::Get().setUpGoalCard = nullptr;
    EXPECT_FALSE(dialog->scrollable()) << "three cards stay fixed";
    // Rounding happens per goal, before the sum: 25 + 2 = 27. Adding first would give 27.5, which
    // rounds to the even 28.
    EXPECT_EQ(dialog->totalPoints(), 27) << "25 + 2 (2.5 rounds to even)";
    EXPECT_EQ(dialog->_pointsEarnedText->text(), "27");
    EXPECT_TRUE(dialog->claimReady());
    world.ExpectLabelledAndUncut(dialog, "three goals");

    dialog->_claimButton->onClick.Invoke();
    // The second tap falls in the same frame as the first. The checks below expect one callback,
    // one closing of the menus and 27 points, not 54.
    dialog->_claimButton->onClick.Invoke();
    world.scene.driver.Step(2);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(world.closeMenus, 1);
    EXPECT_EQ(world.repo->challengePoints(), 27);
    EXPECT_TRUE(world.controller->GetUnclaimedTasks().empty());
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassQuestClaimDialog>(), nullptr);

    // The first goal is repeated just to reach four cards. These goals are already claimed, which
    // does not matter here because only the layout is checked.
    LaneGoals four = waiting;
    four.push_back(waiting[0]);
    auto* scrolling = world.OpenSync<SeasonPassQuestClaimDialog>("GoalClaimOverlay_SeasonPass");
    ASSERT_NE(scrolling, nullptr);
    // The closing callback may be left out: Setup takes a null function.
    scrolling->Setup(four, world.settings, nullptr);
    EXPECT_TRUE(scrolling->scrollable());
    EXPECT_TRUE(scrolling->_scrollRect->enabled());
    EXPECT_EQ(scrolling->_questGroup->padding.left, 108);
}

TEST(SeasonPassQuestClaimDialog, ClosingWithTheBackKeyClaimsNothing) {
    Dialogs world;
    world.Start();
    world.Active("q1")->Complete();
    auto* dialog = world.OpenSync<SeasonPassQuestClaimDialog>("GoalClaimOverlay_SeasonPass");
    ASSERT_NE(dialog, nullptr);
    int closedCalls = 0;
    dialog->Setup(world.controller->GetUnclaimedTasks(), world.settings, [&] { ++closedCalls; });
    world.scene.driver.Step(2);
    dialog->HandleBackButtonPressed();
    world.scene.driver.Step(2);
    // The callback belongs to a claim and not to closing in general, so it stays silent here. The
    // goal remains in the list and can be claimed later.
    EXPECT_EQ(closedCalls, 0);
    EXPECT_EQ(world.controller->GetUnclaimedTasks().size(), 1u);
}

// --- the introduction ------------------------------------------------------------------------------

TEST(SeasonPassFTUEDialog, AnEmptyDescriptionKeepsTheDesignedOneAndTheLongNameShows) {
    Dialogs world;
    std::string document = Document();
    // Must match the text of Document() character for character, as the replacement below works on
    // the first place where it is found.
    const std::string longName = R"("longName": "")";
    document.replace(document.find(longName), longName.size(), R"("longName": "Spring Sedge Pass")");
    world.Start(document);
    auto* dialog = world.OpenSync<SeasonPassFTUEDialog>("SeasonPassFTUEDialog");
    ASSERT_NE(dialog, nullptr);
    // Read before Setup, because Setup is the call that could overwrite the designed text.
    const std::string designed = dialog->_descriptionText->text();
    // Has to exist before Setup runs, or the warning would be missed.
    Engine::Testing::LogCapture log;
    dialog->Setup();
    EXPECT_EQ(dialog->_descriptionText->text(), designed);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "#SeasonPassFTUEDialog# SetText: ftueDialogDescriptionText is null or empty"));
    EXPECT_EQ(dialog->_endText->text(), "Spring Sedge Pass");
    world.ExpectLabelledAndUncut(dialog, "introduction");
    dialog->_greenButton->onClick.Invoke();
    world.scene.driver.Step(2);
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassFTUEDialog>(), nullptr);

    // The corner button closes it too.
    auto* again = world.OpenSync<SeasonPassFTUEDialog>("SeasonPassFTUEDialog");
    ASSERT_NE(again, nullptr);
    again->Setup();
    again->_closeButton->onClick.Invoke();
    world.scene.driver.Step(2);
    EXPECT_EQ(world.scene.screens->GetDialog<SeasonPassFTUEDialog>(), nullptr);
}

TEST(SeasonPassHudUtility, ColoursReadSixDigitsWithOrWithoutTheHashAndFallBackOtherwise) {
    // Differs from every colour the valid strings stand for, so a result equal to it can only mean
    // that the text was refused.
    const Engine::Color fallback{0.1f, 0.2f, 0.3f, 1};
    const Engine::Color red{1, 0, 0, 1};
    EXPECT_EQ(SeasonPassUtility::GetColor(std::string("#FF0000"), fallback), red);
    EXPECT_EQ(SeasonPassUtility::GetColor(std::string("FF0000"), fallback), red);
    // Three digits are the short form, each one doubled: F00 becomes FF0000.
    EXPECT_EQ(SeasonPassUtility::GetColor(std::string("F00"), fallback), red);
    // Eight digits carry alpha in the last pair: hexadecimal 80 is 128, so alpha is 128 / 255,
    // about 0.5.
    EXPECT_EQ(SeasonPassUtility::GetColor(std::string("FF000080"), fallback).a, 128.0f / 255.0f);
    // Covers no digits at all, letters outside the hexadecimal range, and a length of five.
    for (const char* bad : {"", "#", "red", "#12345", "#GG0000"})
        EXPECT_EQ(SeasonPassUtility::GetColor(std::string(bad), fallback), fallback) << bad;
    EXPECT_EQ(SeasonPassUtility::GetColor(std::nullopt, fallback), fallback);
    EXPECT_TRUE(SeasonPassHudUtility::IsWebPictureAddress("https://cdn.example/p.png"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(SeasonPassHudUtility::IsWebPictureAddress("HTTP://cdn.example/p.png"));
    // Refused are another scheme, a relative path, an empty text, and a scheme with nothing after
    // it.
    for (const char* bad : {"ftp://cdn.example/p.png", "pictures/p.png", "", "https://"})
        EXPECT_FALSE(SeasonPassHudUtility::IsWebPictureAddress(bad)) << bad;
}

TEST(SeasonPassHudUtility, UnclaimedRewardsNeedTheMilestoneReachedAndPremiumForThePaidTrack) {
    Dialogs world;
    // 150 points reach milestone 0 but not milestone 1, so Free_1 and Paid_1 must stay out of
    // every answer below.
    world.repo->SetChallengePoints(150);
    world.Start(Document("", Tracks({{"f0"}, {"f1"}}, {{"p0"}, {"p1"}})));
    world.repo->SetRewardClaimed("Free_0", true);
    // Paid_0 is reached and unclaimed at this point, but does not count without premium. Setting
    // premium turns the answer to true with no other change.
    EXPECT_FALSE(SeasonPassHudUtility::HasUnclaimedRewards());
    world.repo->SetHasPremium(true);
    EXPECT_TRUE(SeasonPassHudUtility::HasUnclaimedRewards());
    world.repo->SetRewardClaimed("Paid_0", true);
    // Both rewards of milestone 0 are claimed now, and premium does not open the milestone that
    // was not reached.
    EXPECT_FALSE(SeasonPassHudUtility::HasUnclaimedRewards());
}

}  // namespace

}  // namespace season_pass_dialogs_test
