/*
 * Checks which actions SeasonActionSource builds for a season, and in which lists and order they
 * stand. A test puts trunks into the fixture's season with Sell, wires a SimulatedStore and the
 * service callbacks around it, and reads the result as a list of kind names. The first test goes
 * through an InputActionsManager, the second calls BuildActions directly. The services point to
 * the store and the store's operations to the crates, so the locals are declared in the opposite
 * order, crates first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/repeaters/MultiBuyService.h"
#include "goals/records/SeasonData.h"
#include "rewards/records/CrateData.h"
#include "sim/InputActionsManager.h"
#include "sim/SeasonActionSource.h"
#include "sim/SingleActions.h"
#include "sim/business/BusinessActions.h"
#include "sim/characters/CharacterActions.h"
#include "sim/rewards/SimulatedCrate.h"
#include "sim/store/SimulatedStore.h"
#include "support/LoadedReference.h"
#include "tests/economy/BusinessFixture.h"

namespace season_action_source_test {

namespace {

using namespace Moorfield::Simulator;
using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;

class SeasonActionSourceTest : public Testing::BusinessFixture {
protected:
    // Adds the trunk at the end of the season's list, so the order of the calls is the store's
    // order, which decides the first trunk of a kind. All trunks cost 10, so the price plays no
    // part in the choice.
    std::shared_ptr<CrateData> Sell(const std::string& name, CrateType type,
                                    UserDataCurrency currency = UserDataCurrency::ZoltCoins) {
        auto crate = std::make_shared<CrateData>();
        crate->name = "Crates/" + name;
        crate->_crateType = type;
        SeasonData::SeasonalStoreCrateData entry;
        entry._crateDataAssetReference = Testing::LoadedReference<CrateRef>(crate, crate->name);
        entry._purchaseCurrency = currency;
        entry._purchasePrice = 10;
        seasons.season->_storeTrunkCrates.push_back(entry);
        return crate;
    }
};

// The action's kind, for the lists' order.
std::string Kind(const ActionPtr& action) {
    // The first match wins, so a class derived from another one named here has to be tested before
    // its base.
    const BaseInputAction* a = action.get();
    if (dynamic_cast<const UpgradeCharacterAction*>(a))
        return "character";
    if (dynamic_cast<const AutomateBusinessAction*>(a))
        return "automate";
    if (dynamic_cast<const AddCustomersBusinessAction*>(a))
        return "customers";
    if (dynamic_cast<const BuildBusinessAction*>(a))
        return "build";
    if (dynamic_cast<const PurchaseBusinessAction*>(a))
        return "purchase";
    if (dynamic_cast<const UpgradeBusinessAction*>(a))
        return "renovate";
    if (dynamic_cast<const StorePurchaseTrunkAction*>(a))
        return "store";
    // A null pointer ends here too, since dynamic_cast gives null for it, as does a kind not
    // tested above. An unexpected action in a list therefore shows up as "other".
    return "other";
}

// Keeps order and duplicates, so comparing two lists checks both.
std::vector<std::string> Kinds(const ActionList& list) {
    std::vector<std::string> kinds;
    for (const ActionPtr& action : list)
        kinds.push_back(Kind(action));
    return kinds;
}

TEST_F(SeasonActionSourceTest, TheSeasonsCharactersComeFirstThenEachRunBusinessInOrder) {
    const auto mill = MakeData("Mill", 10, 60);
    const auto millRecord = MakeBusiness(mill);
    seasons.season->EntryFor(*diner);  // the season runs the Diner only
    Sell("Silver", CrateType::StoreSilver);
    Sell("Gold", CrateType::StoreGold);
    Sell("Gold2", CrateType::StoreGold);
    Sell("Daily", CrateType::Timer);
    auto multiBuy = Engine::Node::Create("Services")->AddComponent<MultiBuyService>();
    CrateOperations crateOps;
    SimulatedCrate crates(crateOps);
    StoreOperations storeOps;
    storeOps.wallet = &user;
    storeOps.crates = &crates;
    storeOps.season = [this] { return std::shared_ptr<SeasonData>(seasons.season); };
    SimulatedStore store(storeOps);

    // tradeOffer and trade are left unset, so no trade action joins the lists below.
    SeasonActionServices services;
    services.seasons = &seasons;
    services.wallet = &user;
    services.store = &store;
    services.business.wallet = &user;
    services.business.multiBuy = multiBuy;
    services.seasonIndex = [] { return 0; };
    // The Mill stands first and belongs to the player as well, so a source that ignored the
    // season's businesses would give ten business actions in place of five.
    services.playerBusinesses = [&] { return std::vector<std::shared_ptr<Business>>{millRecord, business}; };
    // The number is the season counted from 1, while seasonIndex counts from 0: index 0 takes the
    // two characters marked 1. The null data shows that building the lists needs none.
    services.characters = [] {
        return std::vector<SeasonActionServices::Character>{{1, nullptr}, {2, nullptr}, {1, nullptr}};
    };
    // No goal can be claimed and the free crate is 100 seconds away, yet the manager is expected
    // to hold both actions: they are built whether or not they can be used now.
    services.hasClaimableGoal = [] { return false; };
    services.adBonusInactive = [] { return true; };
    services.secondsUntilFreeCrate = [] { return 100.0; };
    int subscribed = 0;
    // Counts the calls and hands back no subscriptions; one call is expected by the time the
    // manager has started.
    services.subscribe = [&](InputActionsManager&) {
        ++subscribed;
        return std::vector<Engine::Subscription>();
    };
    SeasonActionSource source(services);
    InputActionsManager manager(*clock, source, PlayerPace{});
    manager.Start();

    // Two characters of the first season (the second season's waits), then the Diner's five.
    EXPECT_EQ(Kinds(manager.allCashActions()),
              (std::vector<std::string>{"character", "character", "automate", "customers", "build",
                                        "purchase", "renovate"}));
    EXPECT_EQ(Kinds(manager.allCardActions()),
              (std::vector<std::string>{"character", "character", "renovate"}));
    EXPECT_EQ(Kinds(manager.allLiquorActions()),
              (std::vector<std::string>{"character", "character", "renovate"}));
    EXPECT_EQ(Kinds(manager.allCharacterReqActions()), (std::vector<std::string>{"automate"}));
    // The first gold trunk only.
    EXPECT_EQ(Kinds(manager.allZoltActions()), (std::vector<std::string>{"store"}));
    ASSERT_NE(manager.videoAdAction(), nullptr);
    EXPECT_TRUE(manager.videoAdAction()->available());
    ASSERT_NE(manager.freeTrunkAction(), nullptr);
    ASSERT_NE(manager.claimGoalAction(), nullptr);
    EXPECT_EQ(subscribed, 1);
    manager.Stop();
}

// A store without a gold trunk: the first trunk of each other paid kind is
// bought, filed by its price's currency, never the free timer trunk; a trade
// action comes with the trade's hooks, in every currency's list.
TEST_F(SeasonActionSourceTest, AStoreWithoutAGoldTrunkSellsItsOtherPaidTrunksAndTheTradeIsTracked) {
    Sell("Silver", CrateType::StoreSilver);
    Sell("Silver2", CrateType::StoreSilver);
    Sell("Bronze", CrateType::StoreBronze, UserDataCurrency::Cash);
    Sell("Daily", CrateType::Timer);
    CrateOperations crateOps;
    SimulatedCrate crates(crateOps);
    StoreOperations storeOps;
    storeOps.wallet = &user;
    storeOps.crates = &crates;
    storeOps.season = [this] { return std::shared_ptr<SeasonData>(seasons.season); };
    SimulatedStore store(storeOps);
    // Callbacks left out here, such as characters and subscribe, stay empty functions, which
    // BuildActions has to cope with.
    SeasonActionServices services;
    services.seasons = &seasons;
    services.wallet = &user;
    services.store = &store;
    services.seasonIndex = [] { return 0; };
    services.playerBusinesses = [] { return std::vector<std::shared_ptr<Business>>(); };
    services.tradeOffer = [] { return TradeOffer{}; };
    services.trade = [] {};
    SeasonActionSource source(services);
    const SeasonActions actions = source.BuildActions();
    std::vector<std::string> kinds;
    int trades = 0;
    // The trade is counted apart: it is expected once here, although it belongs to the list of
    // every currency.
    for (const ActionPtr& action : actions.tracked) {
        if (dynamic_cast<const TradeAction*>(action.get())) {
            ++trades;
            continue;
        }
        // Just two currencies are used here, so a trunk not priced in cash is priced in ZoltCoins.
        // Silver gives "store for zolt" and Bronze "store for cash"; Silver2 repeats a kind and
        // Daily is the timer trunk, so neither appears.
        if (Kind(action) == "store")
            kinds.push_back(action->type() == BaseInputAction::CashCost ? "store for cash"
                                                                        : "store for zolt");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"store for zolt", "store for cash"}));
    EXPECT_EQ(trades, 1);
}

}  // namespace

}  // namespace season_action_source_test
