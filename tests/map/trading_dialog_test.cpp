/*
 * Follows a trade offer from the moment a dialog shows it until its goods change hands. The
 * fixture builds fake player data and screens around real trade services, makes an offer of three
 * cards for 50 cash current, and hands the dialog one blueprint for its card views. Tests set what
 * the player holds, call Initialize, then call the button handlers directly. Accepting leaves a
 * request for a second dialog, which the test opens itself, and it is the closing of that second
 * dialog that carries out the trade. Several tests therefore change the offer or the player's
 * holdings between those two steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CurrencyData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/trades/TradeService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "map/TradingDialog.h"
#include "support/FakeCardView.h"
#include "support/FakeDataManager.h"
#include "support/FakeGameController.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"

namespace trading_dialog_test {

namespace {

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Testing::FakeCardView;

class TradingDialogTest : public ::testing::Test {
protected:
    // The component types are registered before anything else because the card blueprint below
    // names its component by a type string. The services are created and initialized before the
    // dialog, and the current offer is set before the dialog node exists, so each test starts with
    // a waiting offer and an uninitialized dialog.
    void SetUp() override {
        RegisterTradeDataTypes();
        FakeCardView::RegisterType();
        TradingDialog::RegisterType();
        controller.Install();
        Engine::Node* services = Engine::Node::Create("Services");
        clock = services->AddComponent<TimerService>();
        clock->Initialize();
        trades = services->AddComponent<TradeService>();
        trades->Initialize();
        driver.Step();
        // The texts are written under their serialized field names, so the labels the dialog fills
        // in can be compared with known words.
        Engine::Fields::Overwrite(data.texts,
                                  Engine::Json{{"_tradeDialogGotItText", {{"_text", "Got it"}}},
                                               {"_tradeDialogNeedItText", {{"_text", "Need it"}}},
                                               {"_tradeDialogYesButtonText", {{"_text", "Deal"}}}});

        // One blueprint serves both sides of a trade, so taken and given items alike come out as
        // FakeCardView.
        cardBlueprint->root = Engine::Json{{"name", "Card"}, {"components", {{{"$type", "FakeCardView"}}}}};
        character->name = "Data/Characters/Smith";
        character->_cardType = "smith";
        // The offer takes 3 cards of type "smith" and gives 50 cash. A player with 5 such cards
        // should end with 2 cards and 50 cash more.
        trade = RuntimeTradeData::Create(nullptr, false, 3, std::shared_ptr<IProgressData>(character), 50,
                                         UserDataCurrency::Cash);
        // The name identifies the trade in the list of completed trades and in the recorded
        // currency call.
        trade->name = "SmithForCash";
        // A second offer, priced at 1 liquor for 9 cash. It serves as a trade paid in currency and
        // as the offer that replaces the first one.
        other =
            RuntimeTradeData::Create(nullptr, false, 1, UserDataCurrency::Liquor, 9, UserDataCurrency::Cash);
        other->name = "Other";
        // The trade made on closing depends on this state: once another offer is current, the
        // accepted one is dropped.
        player.tradeState()->SetCurrentTradeData(trade);
        dialog = Engine::Node::Create("TradingDialog")->AddComponent<TradingDialog>();
        // This is the list's single entry and it is for characters, so changing its kind leaves a
        // character card with no blueprint to use.
        dialog->_upgradeableTradeItemBlueprints.push_back(CharacterBlueprint());
        dialog->_currencyTradeItemBlueprint =
            Testing::LoadedReference<AssetReferenceBlueprint, Engine::Blueprint>(cardBlueprint);
        dialogNode = dialog->node();
    }
    // GoogleTest calls this even after a fatal assertion, so the controller is cleared and the
    // reset steps run before the next test begins.
    void TearDown() override {
        controller.Clear();
        ResetQueue::RunResetSteps();
    }
    TradingDialog::UpgradeableBlueprint CharacterBlueprint() {
        TradingDialog::UpgradeableBlueprint entry;
        entry.upgradeableType = UpgradeableType::Character;
        entry.blueprint = Testing::LoadedReference<AssetReferenceBlueprint, Engine::Blueprint>(cardBlueprint);
        return entry;
    }
    // With both items shown, index 0 is what is taken and index 1 what is given. An index past the
    // end throws, while a view of another type comes back as null.
    FakeCardView* View(size_t index) { return dynamic_cast<FakeCardView*>(dialog->cardViews().at(index)); }
    // Sets the amount rather than adding to it. The new amount is stored before the event is
    // raised, because listeners run inside Invoke and read the amount there.
    void SetCards(int32_t amount) {
        player.cards[{UserDataContent::Permanent, "smith"}] = amount;
        player.onCardsChanged().Invoke();
    }
    double Cash() const { return player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent); }
    // Accepts, and opens the trade-complete dialog the accept asked for.
    TradeCompleteDialog* AcceptAndOpen() {
        dialog->OnYesButton();
        // The count is an EXPECT because a fatal assertion cannot be used in a function that
        // returns a value. If no request was made, the at(0) below throws and ends the test.
        EXPECT_EQ(screens.requests.size(), 1u);
        auto* complete = Engine::Node::Create("TradeCompleteDialog")->AddComponent<TradeCompleteDialog>();
        // Accepting only records the request. Calling onReady plays the part of the screen manager
        // handing over the finished dialog, after which its item and quantity can be read and
        // closing it can trade.
        screens.requests.at(0).onReady(complete);
        return complete;
    }

    // Members are destroyed in reverse order of declaration, so the controller and the frame
    // driver outlive the fakes and the offers declared after them.
    Testing::FakeGameController controller;
    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    Testing::FakeScreenManager screens;
    // Components are attached to nodes, so the fixture keeps plain pointers and deletes none of
    // them.
    TimerService* clock = nullptr;
    TradeService* trades = nullptr;
    std::shared_ptr<Engine::Blueprint> cardBlueprint = std::make_shared<Engine::Blueprint>();
    std::shared_ptr<CharacterData> character = std::make_shared<CharacterData>();
    std::shared_ptr<RuntimeTradeData> trade;
    std::shared_ptr<RuntimeTradeData> other;
    TradingDialog* dialog = nullptr;
    Engine::Node* dialogNode = nullptr;
};

TEST_F(TradingDialogTest, TheDialogShowsWhatIsTakenAndWhatIsGiven) {
    // The three arguments after the trade are the accept, decline and wait actions, in that order.
    // Null is allowed where a test has no use for one.
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    EXPECT_EQ(dialog->_gotItLabel, "Got it");
    EXPECT_EQ(dialog->_needItLabel, "Need it");
    EXPECT_EQ(dialog->_yesButtonText, "Deal");
    ASSERT_EQ(dialog->cardViews().size(), 2u);
    // Compares pointers: the view must hold the very character object the offer was made with, not
    // an equal one.
    EXPECT_EQ(View(0)->data, character);
    EXPECT_EQ(View(0)->quantity, 3);
    // The offer names its reward only as a currency kind, yet the view receives a data object for
    // it. The cast gives null for any other kind of data, so the assertion below must come before
    // the first use.
    const auto* cash = dynamic_cast<const CurrencyData*>(View(1)->data.get());
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->currency(), UserDataCurrency::Cash);
    EXPECT_EQ(View(1)->quantity, 50);
    EXPECT_EQ(View(0)->node()->parent(), dialogNode);
}

TEST_F(TradingDialogTest, AnAssetWithoutABlueprintOfItsKindShowsNothing) {
    // The only upgradeable blueprint is now for businesses, so the character finds no match and is
    // left out. Cash uses its own blueprint and moves up from index 1 to index 0.
    dialog->_upgradeableTradeItemBlueprints.front().upgradeableType = UpgradeableType::Business;
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    ASSERT_EQ(dialog->cardViews().size(), 1u);
    EXPECT_NE(dynamic_cast<const CurrencyData*>(View(0)->data.get()), nullptr);
}

TEST_F(TradingDialogTest, TheAcceptButtonFollowsWhatThePlayerHolds) {
    // The price is 3 cards, so 2 is one short, exactly 3 is enough, and going back to 2 turns the
    // button off again. The later changes come after Initialize and without a frame step, so they
    // reach the dialog through the event alone.
    SetCards(2);
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    EXPECT_FALSE(dialog->_yesButtonInteractable);
    SetCards(3);
    EXPECT_TRUE(dialog->_yesButtonInteractable);
    SetCards(2);
    EXPECT_FALSE(dialog->_yesButtonInteractable);

    // A currency trade follows the balance events.
    dialog->Close();
    // This dialog is given no blueprints, since only the state of its button is checked here.
    auto* second = Engine::Node::Create("Second")->AddComponent<TradingDialog>();
    second->Initialize(other, nullptr, nullptr, nullptr);
    EXPECT_FALSE(second->_yesButtonInteractable);
    // One liquor is the whole price, so a balance of 1 is enough. The balance is written before
    // the event so that the dialog finds it when it checks.
    player.balances[{UserDataCurrency::Liquor, UserDataContent::Permanent}] = 1;
    player.onLiquorsChanged().Invoke(1, 0);
    EXPECT_TRUE(second->_yesButtonInteractable);
}

TEST_F(TradingDialogTest, ClosingCleansUpTheViewsAndStopsFollowingTheBalances) {
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    // The views are fetched before Close because the dialog's list is empty afterwards. No frame
    // is stepped in between, and the counters are read while the view objects still exist.
    FakeCardView* taken = View(0);
    FakeCardView* given = View(1);
    dialog->Close();
    EXPECT_EQ(taken->cleanups, 1);
    EXPECT_EQ(given->cleanups, 1);
    EXPECT_TRUE(dialog->cardViews().empty());
    EXPECT_EQ(dialog->currentTradeData(), nullptr);
    // These checks ask for no listener at all, so a subscription left behind by anything else in
    // the fixture would fail them too.
    EXPECT_TRUE(player.onCardsChanged().empty());
    EXPECT_TRUE(player.onCashChanged().empty());
}

TEST_F(TradingDialogTest, DeclineAndWaitRunTheirActionsAndClose) {
    int declined = 0;
    int waited = 0;
    dialog->Initialize(
        trade, nullptr, [&] { ++declined; }, [&] { ++waited; });
    // Waiting runs the fourth argument and closes the dialog but keeps the offer current, which is
    // why the same trade can be shown again below.
    dialog->OnWaitButton();
    EXPECT_EQ(waited, 1);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(player.tradeState()->currentTradeData(), trade);

    auto* again = Engine::Node::Create("Again")->AddComponent<TradingDialog>();
    again->Initialize(
        trade, nullptr, [&] { ++declined; }, nullptr);
    again->OnNoButton();
    // The first dialog was given the same decline counter, so a count of 1 also proves that
    // waiting did not count as declining.
    EXPECT_EQ(declined, 1);
    EXPECT_TRUE(again->isClosed());
}

TEST_F(TradingDialogTest, TheTradeIsCarriedOutWhenTheTradeCompleteDialogCloses) {
    SetCards(5);
    int accepted = 0;
    int completed = 0;
    auto counting = trades->onTradeComplete.Subscribe([&] { ++completed; });
    dialog->Initialize(
        trade, [&] { ++accepted; }, nullptr, nullptr);
    TradeCompleteDialog* complete = AcceptAndOpen();
    // The accept action runs as soon as the button is pressed, before any goods have moved.
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(screens.requests.at(0).lookupKey, "TradeCompleteDialog");
    EXPECT_TRUE(dialog->isClosed());
    // Closing the trading dialog did not trade.
    EXPECT_EQ(Cash(), 0);
    const auto* shown = dynamic_cast<const CurrencyData*>(complete->data().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currency(), UserDataCurrency::Cash);
    EXPECT_EQ(complete->quantity(), 50);

    // Closing this dialog settles the offer: 5 - 3 = 2 cards remain, and cash goes from 0 to 50.
    complete->Close();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Cash(), 50);
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "smith"), 2);
    ASSERT_EQ(player.cardCalls.size(), 1u);
    EXPECT_EQ(player.cardCalls[0].source, "Trade");
    EXPECT_EQ(player.cardCalls[0].itemType, "liquor");
    EXPECT_EQ(player.cardCalls[0].itemAmount, 50);
    // The currency call describes what was paid for the cash: 3 cards of "smith", filed under the
    // name of the trade.
    ASSERT_EQ(player.currencyCalls.size(), 1u);
    EXPECT_EQ(player.currencyCalls[0].subSource, "SmithForCash");
    EXPECT_EQ(player.currencyCalls[0].itemType, "card");
    EXPECT_EQ(player.currencyCalls[0].itemName, "smith");
    EXPECT_EQ(player.currencyCalls[0].numPurchases, 3);
    EXPECT_EQ(player.tradeState()->completedTrades(), (std::vector<std::string>{"SmithForCash"}));
    EXPECT_EQ(player.goalTradesCompleted[UserDataContent::Permanent][0], 1);
}

TEST_F(TradingDialogTest, AReplacedOfferIsNotTradedWhenTheDialogThatShowedTheOldOneCloses) {
    // The player can afford both offers, with 5 cards against 3 and 10 liquor against 1. Unchanged
    // balances therefore show that the trade stopped because the offer was replaced, not for lack
    // of means, and that the new offer was not carried out in its place.
    SetCards(5);
    player.balances[{UserDataCurrency::Liquor, UserDataContent::Permanent}] = 10;
    int completed = 0;
    auto counting = trades->onTradeComplete.Subscribe([&] { ++completed; });
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    TradeCompleteDialog* complete = AcceptAndOpen();

    player.tradeState()->SetCurrentTradeData(other);
    complete->Close();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent), 10);
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "smith"), 5);
    EXPECT_TRUE(player.currencyCalls.empty());
    EXPECT_TRUE(player.cardCalls.empty());
    EXPECT_TRUE(player.tradeState()->completedTrades().empty());
}

TEST_F(TradingDialogTest, AnOfferThePlayerCanNoLongerPayForIsNotTraded) {
    SetCards(3);
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    TradeCompleteDialog* complete = AcceptAndOpen();
    // Three cards were enough when the offer was accepted, but only one is left when the dialog
    // closes. What the player holds has to be checked again at that point, or the count would fall
    // below zero.
    SetCards(1);
    complete->Close();
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "smith"), 1);
    EXPECT_TRUE(player.tradeState()->completedTrades().empty());
}

TEST_F(TradingDialogTest, QuittingWithTheTradeCompleteDialogOpenLeavesTheOfferAlone) {
    SetCards(5);
    dialog->Initialize(trade, nullptr, nullptr, nullptr);
    TradeCompleteDialog* complete = AcceptAndOpen();
    // Destroying the node is different from calling Close: the trade must not run on this path.
    // The step gives the destruction a frame to take effect before the balances are read.
    Engine::Node::Destroy(complete->node());
    driver.Step();
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "smith"), 5);
    EXPECT_EQ(player.tradeState()->currentTradeData(), trade);
}

}  // namespace

}  // namespace trading_dialog_test
