/*
 * Exercises the player's operations on top of its world records: currencies, affordability,
 * business income, time skips, rarity counts and finders. The fixture makes the permanent world
 * current and keeps its three goal tracks at hand, so a test can check a balance and the goal
 * counters it feeds together. Items are found through a test catalogue, which is why tests add a
 * name there before they create the item. Much of the weight lies on edge values: NaN, infinity,
 * amounts past the integer range and an absent world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "player/PlayerTesting.h"
#include "player/records/GoalState.h"

namespace user_data_operations_test {

using namespace PlayerTesting;
using Moorfield::GenericStore::GSObjectPtr;
using Currency = UserData::Currency;

namespace {

// Adding to this value can overflow to infinity, which is what the saturation cases provoke.
constexpr double kMax = std::numeric_limits<double>::max();

class OperationsTest : public PlayerRecordsTest {
protected:
    OperationsTest() {
        goals = {permanent->easyGoalState(), permanent->mediumGoalState(), permanent->hardGoalState()};
        MakeCurrent(permanent);
    }
    // A counter that was not recorded reads as 0.
    double Goal(size_t track, const char* counter) { return goals[track]->GetProperty<double>(0.0, counter); }

    std::vector<std::shared_ptr<GoalState>> goals;
};

}  // namespace

TEST_F(OperationsTest, AddingCurrenciesFeedsTheBalanceAndTheGoalTracks) {
    // Cash keeps its fraction, while liquor and coins are cut to whole units: 2.9 is stored as 2.9
    // and as 2.
    ASSERT_TRUE(player->AddCash(2.9, *permanent));
    ASSERT_TRUE(player->AddLiquors(2.9, *permanent));
    ASSERT_TRUE(player->AddZoltCoins(2.9));
    EXPECT_DOUBLE_EQ(player->cash(), 2.9);
    EXPECT_DOUBLE_EQ(player->cashEarnedSinceAscension(), 2.9);
    EXPECT_DOUBLE_EQ(player->lifeTimeCashEarned(), 2.9);
    EXPECT_EQ(player->liquors(), 2);
    EXPECT_EQ(player->zoltCoins(), 2);
    for (size_t track = 0; track < 3; ++track) {
        EXPECT_DOUBLE_EQ(Goal(track, "cashCollected"), 2.9);
        EXPECT_EQ(Goal(track, "liquorCollected"), 2);
    }
    // The removed amount is cut as well: 1.7 takes 1 from the 2 held, and the goal tracks count 1
    // as spent.
    ASSERT_TRUE(player->RemoveLiquors(1.7, *permanent));
    ASSERT_TRUE(player->RemoveZoltCoins(1.7));
    ASSERT_TRUE(player->RemoveCash(10, *permanent));
    EXPECT_EQ(player->liquors(), 1);
    EXPECT_EQ(player->zoltCoins(), 1);
    EXPECT_DOUBLE_EQ(player->cash(), 2.9 - 10) << "a balance may go below 0";
    for (size_t track = 0; track < 3; ++track) {
        EXPECT_EQ(Goal(track, "liquorSpent"), 1);
        EXPECT_EQ(Goal(track, "zoltCoinsSpent"), 1);
    }
    // The player holds no USD balance, so adding is refused and the quantity reads 0.
    EXPECT_FALSE(player->AddCurrency(Currency::USD, 5, *permanent));
    EXPECT_EQ(player->GetCurrencyQuantity(Currency::USD), 0);
    EXPECT_EQ(player->GetCurrencyQuantity(Currency::Liquor), 1);
}

// The records take amounts the wallet port has checked (the port's table of
// refused amounts is in user_data_service_test.cpp); near the limits of their
// types they saturate and stay finite.
TEST_F(OperationsTest, CheckedAmountsNearTheLimitsNeitherWrapNorLeaveTheFiniteRange) {
    struct Case {
        const char* what;
        Currency currency;
        bool add;
        double amount;
        // The balance set just before the operation; after is the exact balance expected from it.
        double before;
        double after;
        // Liquor and ZoltCoins never go below 0: more than is held is not taken (logged).
        bool refused = false;
    };
    // Liquor amounts are first limited to the int range, so 1e300 acts as 2147483647. With nothing
    // held that is refused, and with exactly 2147483647 held it leaves 0. The coins and the
    // smallest cash case end where they began because the added amount is lost in double rounding.
    const std::vector<Case> cases = {
        {"cash near the limit", Currency::Cash, true, kMax, kMax, kMax},
        {"cash out near the limit", Currency::Cash, false, kMax, -kMax, -kMax},
        {"liquor past int range", Currency::Liquor, true, 1e300, 0, 2147483647},
        {"liquor out past int range", Currency::Liquor, false, 1e300, 0, 0, true},
        {"all the liquor out past int range", Currency::Liquor, false, 1e300, 2147483647, 0},
        {"coins out beyond what is held", Currency::ZoltCoins, false, 8, 7, 7, true},
        {"coins near the limit", Currency::ZoltCoins, true, 1e10, kMax, kMax},
        {"the smallest cash amount", Currency::Cash, true, 5e-324, 5, 5},
        {"zero liquor", Currency::Liquor, false, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        permanent->SetCash(c.currency == Currency::Cash ? c.before : 0);
        permanent->SetLiquors(c.currency == Currency::Liquor ? c.before : 0);
        player->SetZoltCoins(c.currency == Currency::ZoltCoins ? c.before : 0);
        // Cleared after the balances are set, so the error count below belongs to this one
        // operation.
        log.Clear();
        const bool applied = c.add ? player->AddCurrency(c.currency, c.amount, *permanent)
                                   : player->RemoveCurrency(c.currency, c.amount, *permanent);
        const double balance = player->GetCurrencyQuantity(c.currency);
        EXPECT_EQ(applied, !c.refused);
        EXPECT_TRUE(std::isfinite(balance));
        EXPECT_EQ(balance, c.after);
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.refused ? 1u : 0u);
        // The earned totals are not set back between cases, so the huge amount from the first case
        // is still in them when later cash is added.
        EXPECT_TRUE(std::isfinite(player->lifeTimeCashEarned()));
        EXPECT_TRUE(std::isfinite(Goal(0, "cashCollected")));
    }
}

TEST_F(OperationsTest, PremiumAmountsRoundUpBelowOneAndCutOtherwise) {
    struct Case {
        double amount;
        int32_t whole;
    };
    // An amount strictly between 0 and 1 becomes 1, so a small price is not free. Others are cut
    // towards zero: 1.7 gives 1 and -0.5 gives 0. 1e12 stops at the int limit, and NaN gives 0.
    for (const Case& c : {Case{0.3, 1}, Case{0, 0}, Case{1.7, 1}, Case{-1.5, -1}, Case{-0.5, 0},
                          Case{1e12, 2147483647}, Case{std::nan(""), 0}})
        EXPECT_EQ(UserData::CastZoltcoinCurrencyToInt(c.amount), c.whole) << c.amount;
}

TEST_F(OperationsTest, AffordabilityReadsTheRightBalanceAndIgnoresFreeCosts) {
    permanent->SetCash(100);
    permanent->SetLiquors(5);
    player->SetZoltCoins(2);
    // Holding exactly the cost is enough.
    EXPECT_TRUE(player->CanAfford(Currency::Cash, 100));
    EXPECT_FALSE(player->CanAfford(Currency::Liquor, 6));
    EXPECT_TRUE(player->CanAfford(Currency::ZoltCoins, 2));
    // USD is refused even at a cost of 0, since there is no balance to pay from. NaN is refused
    // for cash in the same way.
    EXPECT_FALSE(player->CanAfford(Currency::USD, 0));
    EXPECT_FALSE(player->CanAfford(Currency::Cash, std::nan("")));

    EXPECT_FALSE(player->CanAffordUpgrade(std::nullopt, 10));
    // The costs are cards, liquor and cash, and the second argument is the cards held. 3 of 3
    // cards and 5 of 5 liquor pass; below, 4 cards against 3 and 101 cash against 100 each fail on
    // one part.
    EXPECT_TRUE(player->CanAffordUpgrade(UpgradeCosts(3, 5, 0), 3));
    EXPECT_FALSE(player->CanAffordUpgrade(UpgradeCosts(4, 5, 0), 3));
    EXPECT_FALSE(player->CanAffordUpgrade(UpgradeCosts(0, 5, 101), 0));
    permanent->SetCash(-50);
    EXPECT_TRUE(player->CanAffordUpgrade(UpgradeCosts(0, 0, 0), 0)) << "a zero cash cost ignores the balance";
    // Every other part is free here, so the refusal comes from the NaN liquor cost alone.
    EXPECT_FALSE(player->CanAffordUpgrade(UpgradeCosts(0, std::nan(""), 0), 0));
}

TEST_F(OperationsTest, CashPerSecondCountsBuiltAutomatedBusinessesWithDataAndNotifiesEveryTime) {
    TheCatalogue().Add(UpgradeableType::Business, "A");
    TheCatalogue().Add(UpgradeableType::Business, "B");
    TheCatalogue().Add(UpgradeableType::Business, "C");
    TheCatalogue().Add(UpgradeableType::Business, "D");
    const auto a = Item<TestBusiness>("A"), manual = Item<TestBusiness>("B"), lost = Item<TestBusiness>("C"),
               odd = Item<TestBusiness>("D");
    // Only A may count. B earns 100 but is not automated, C has lost its data, and D's infinite
    // income would swamp the sum, so the expected total is 4.
    a->current = 4;
    manual->current = 100;
    manual->autoCollect = false;
    lost->hasData = false;
    odd->current = INFINITY;
    for (const auto& business : {a, manual, lost, odd})
        permanent->AddBusiness(business);
    MakeCurrent(permanent);  // follows the businesses added before
    int notified = 0;
    auto watch = player->PropertyChanged.Subscribe(
        [&](UserData&, const std::string& name) { notified += name == "cashPerSecond"; });
    // The second call arrives at the same total and must still notify, which makes two
    // notifications.
    player->CalculateCashPerSecond();
    player->CalculateCashPerSecond();
    EXPECT_EQ(player->cashPerSecond(), 4);
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "Cannot get cash per second from C because it doesn't exist in data."));
    a->current = 6;
    // Changing the field tells nobody; this event is what makes the player recompute.
    a->inputsChanged.Invoke();
    EXPECT_EQ(player->cashPerSecond(), 6) << "a business's change recomputes it";
}

TEST_F(OperationsTest, IncomeQueriesGiveZeroWithoutABuiltBusiness) {
    // With no built business the average would be a division of 0 by 0, so 0 has to be answered
    // before dividing.
    EXPECT_EQ(player->HighestBusinessCashPerSecond(), 0);
    EXPECT_EQ(player->AveragePotentialCashPerSecond(), 0);
    TheCatalogue().Add(UpgradeableType::Business, "A");
    const auto unbuilt = Item<TestBusiness>("A");
    unbuilt->built = false;
    // A potential above that of the built business added later, so counting this one by mistake
    // would change both results.
    unbuilt->potential = 9;
    permanent->AddBusiness(unbuilt);
    EXPECT_EQ(player->HighestBusinessCashPerSecond(), 0);
    EXPECT_EQ(player->AveragePotentialCashPerSecond(), 0);
    EXPECT_FALSE(std::isnan(player->AveragePotentialCashPerSecond()));

    TheCatalogue().Add(UpgradeableType::Business, "B");
    const auto built = Item<TestBusiness>("B");
    built->potential = 6;
    built->customers = 12;
    permanent->AddBusiness(built);
    // The unbuilt 9 is left out of the maximum, and the average is 6 over one business, not 15
    // over two.
    EXPECT_EQ(player->HighestBusinessCashPerSecond(), 6);
    EXPECT_EQ(player->AveragePotentialCashPerSecond(), 6);
    EXPECT_EQ(player->GetTotalCustomers(), 12);
}

TEST_F(OperationsTest, TimeSkipsAndBreakpointActionsWalkEveryBusinessInOrder) {
    TheCatalogue().Add(UpgradeableType::Business, "A");
    TheCatalogue().Add(UpgradeableType::Business, "B");
    const auto a = Item<TestBusiness>("A"), b = Item<TestBusiness>("B");
    permanent->AddBusiness(a);
    permanent->AddBusiness(b);
    player->BusinessSkipTime(2);
    // The NaN skip must not reach the businesses: their call lists hold a single skip entry.
    player->BusinessSkipTime(std::nan(""));
    player->PerformBreakpointUnlockActions(*permanent);
    player->UndoBreakpointUnlockActions(*permanent);
    for (const auto& business : {a, b})
        EXPECT_EQ(business->calls, (std::vector<std::string>{"skip 2", "perform", "undo"}));
}

TEST_F(OperationsTest, RarityCountsWalkTheOwnedCharactersOrTheSeasonsAssociations) {
    const FakeData& common1 = TheCatalogue().Add(UpgradeableType::Character, "C1", ItemRarity::Common);
    const FakeData& common2 = TheCatalogue().Add(UpgradeableType::Character, "C2", ItemRarity::Common);
    const FakeData& rare = TheCatalogue().Add(UpgradeableType::Character, "R1", ItemRarity::Rare);
    permanent->AddCharacter(Item<TestCharacter>("C1"), false, "", "");
    PlayerRecordSources::Edit().seasonCharacters = [&] {
        // common2 appears twice on purpose. The season then holds three common entries, one of
        // them owned through C1, which leaves two not owned.
        return std::vector<const IProgressData*>{&common1, &common2, &common2, &rare};
    };
    EXPECT_EQ(player->commonCharactersOwned(), 1);
    EXPECT_EQ(player->commonCharactersNotOwned(), 2) << "one count per association";
    EXPECT_EQ(player->commonCharactersInSeason(), 3);
    EXPECT_EQ(player->rareCharactersNotOwned(), 1);
    EXPECT_EQ(player->legendaryCharactersInSeason(), 0);
}

TEST_F(OperationsTest, FindersAnswerNoneWithoutAWorldAndAddByKind) {
    const FakeData& ada = TheCatalogue().Add(UpgradeableType::Character, "Ada");
    player->AddUpgradeable(Item<TestCharacter>("Ada"), false, "", "");
    EXPECT_TRUE(player->IsUnlocked(&ada));
    EXPECT_TRUE(player->IsUnlocked(UpgradeableType::Character, &ada));
    // The kind has to match too: a character's data is not unlocked as a repeater.
    EXPECT_FALSE(player->IsUnlocked(UpgradeableType::Repeater, &ada));
    EXPECT_NE(player->GetUpgradeableFromCardType("Ada"), nullptr);
    EXPECT_EQ(player->GetUpgradeables([](const IUpgradeable&) { return true; }).size(), 1u);
    // This name is not in the catalogue, so there is no kind to file the item under and the add
    // throws.
    EXPECT_THROW(player->AddUpgradeable(Item<TestCharacter>("Unknown"), false, "", ""),
                 Moorfield::Core::NotImplementedException);

    // After Reset there is no current world. The finders answer null, false or an empty list,
    // whereas reading a balance throws.
    player->Reset();
    EXPECT_EQ(player->GetUpgradeableFromData(&ada), nullptr);
    EXPECT_FALSE(player->IsUnlocked(&ada));
    EXPECT_TRUE(player->GetUpgradeables([](const IUpgradeable&) { return true; }).empty());
    EXPECT_THROW(player->cash(), Moorfield::Core::InvalidOperationException);
}

}  // namespace user_data_operations_test
