// The crate items' numbers, their giving through the player's services, the
// generator of items from reward records and the fallbacks of owned unlocks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/ShardData.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/crates/CrateItemAmounts.h"
#include "rewards/crates/CrateItemFallbacks.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/CrateService.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/GameCrateItemGenerator.h"
#include "rewards/crates/RandomCardCrateItem.h"
#include "rewards/crates/RandomUnlockCrateItems.h"
#include "rewards/crates/UnlockCrateItems.h"
#include "rewards/records/Reward.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace crate_items_test {

namespace {

using Engine::LogType;
using Features::Crates::Reward;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
// The largest 32-bit count, 2147483647, at which card and shard amounts are held instead of
// wrapping around.
constexpr int32_t kCountLimit = std::numeric_limits<int32_t>::max();

// --- the numbers -------------------------------------------------------------

TEST(CrateItemAmountsTest, TheDrawStaysBetweenGuardedBounds) {
    struct Case {
        double first, second, r, expected;
        bool logged;
    };
    // A bound that is negative or not finite counts as 0 and is logged, and then the bounds are
    // ordered. So 2 and NaN become 0 to 2, and r = 1 draws 2. For 5 and 2 with r = 0.5 the draw is
    // 2 + 0.5 * 3 = 3.5. An r outside 0 to 1 is clamped and NaN draws the lower bound, both
    // without an error in the log.
    const std::vector<Case> cases = {
        {2, 5, 0, 2, false},    {2, 5, 1, 5, false},        {5, 2, 0.5, 3.5, false},  // bounds ordered
        {kNaN, 5, 1, 5, true},  {2, kNaN, 1, 2, true},      {-3, 4, 0, 0, true},
        {kInf, 4, 1, 4, true},  {-kInf, -kInf, 1, 0, true}, {0, kMax, 1, kMax, false},
        {2, 5, kNaN, 2, false}, {2, 5, 7, 5, false},        {2, 5, -1, 2, false},
    };
    for (const Case& c : cases) {
        Engine::Testing::LogCapture logs;
        const double drawn = CrateItemAmounts::DrawBetween(c.first, c.second, c.r, "test");
        EXPECT_DOUBLE_EQ(drawn, c.expected) << c.first << " " << c.second << " r " << c.r;
        // Checked for each case, because the range from 0 to the largest double must not overflow
        // on the way to its result.
        EXPECT_TRUE(std::isfinite(drawn));
        EXPECT_EQ(logs.Count(LogType::Error) > 0, c.logged) << c.first << " " << c.second;
    }
}

TEST(CrateItemAmountsTest, WholeCountsTruncateAndHoldAtTheLimit) {
    struct Case {
        double quantity;
        int32_t expected;
    };
    // Fractions are cut, not rounded, so 0.99 is 0. Infinity is refused and gives 0, while a
    // finite amount that is too large, such as 1e12, is held at the limit.
    const std::vector<Case> cases = {
        {3.9, 3},  {0.99, 0},           {kNaN, 0},           {-1, 0},
        {kInf, 0}, {1e12, kCountLimit}, {kMax, kCountLimit}, {2147483647.0, kCountLimit}};
    for (const Case& c : cases) {
        Engine::Testing::LogCapture logs;
        EXPECT_EQ(CrateItemAmounts::WholeCount(c.quantity, "test"), c.expected) << c.quantity;
    }
}

TEST(CrateItemAmountsTest, ShardsAndCardsExchangeAtTheRate) {
    struct Case {
        double amount, perCard;
        int32_t cards, shards;
    };
    // Shards to cards rounds up: 25 shards at 10 per card are 2.5, so 3 cards, and 3 shards still
    // make 1. Cards to shards multiplies: 25 cards are 250 shards. With 1e9 in both columns the
    // division gives 1, but the product 1e18 is held at the limit.
    const std::vector<Case> cases = {
        {25, 10, 3, 250},
        {3, 10, 1, 30},
        {0, 10, 0, 0},
        {kNaN, 10, 0, 0},
        {-5, 10, 0, 0},
        {kInf, 10, 0, 0},
        {25, 0, 25, 25},
        {25, kNaN, 25, 25},
        {25, -2, 25, 25},  // per card below 1 counts as 1
        {kMax, 1, kCountLimit, kCountLimit},
        {1e9, 1e9, 1, kCountLimit},
    };
    for (const Case& c : cases) {
        Engine::Testing::LogCapture logs;
        EXPECT_EQ(CrateItemAmounts::ShardsToCards(c.amount, c.perCard, "test"), c.cards)
            << c.amount << " per " << c.perCard;
        EXPECT_EQ(CrateItemAmounts::CardsToShards(c.amount, c.perCard, "test"), c.shards)
            << c.amount << " per " << c.perCard;
    }
    // The fallback amount uses the same rounding up, so 25 shards at 10 per card are again 3
    // cards.
    EXPECT_EQ(CrateItemFallbacks::GetShardFallbackAmount(25, 10), 3);
}

// Builds a weighting from JSON under the record's field names. The cost record types are
// registered first, since the fields are filled through the engine's field system.
RandomCardWeighting Weighting(const std::string& json) {
    RegisterCostRecordTypes();
    RandomCardWeighting weighting;
    Engine::Fields::Overwrite(weighting, Engine::ParseJson(json));
    return weighting;
}

TEST(CrateItemAmountsTest, RandomCardWeightsFollowTheCurve) {
    // Above the average the weight is base - above * (distance / ramp) ^ degree, below it base +
    // below * (distance / ramp) ^ degree. At level 7 with average 5 this one gives 10 - 2 * 2 = 6,
    // and at level 3 it gives 10 + 3 * 2 = 16.
    const RandomCardWeighting ramped = Weighting(R"({"_baseWeight": 10, "_aboveWeight": 2, "_belowWeight": 3,
        "_aboveRampRate": 1, "_belowRampRate": 1, "_curveDegree": 1})");
    // Shows that the distance is divided before the power is taken: level 9 with average 5 gives
    // (4 / 2) ^ 2 = 4 and a weight of 6, level 1 gives (4 / 4) ^ 2 = 1 and a weight of 11.
    const RandomCardWeighting squared = Weighting(R"({"_baseWeight": 10, "_aboveWeight": 1, "_belowWeight": 1,
        "_aboveRampRate": 2, "_belowRampRate": 4, "_curveDegree": 2})");
    // Has one ramp rate of 0 and one below 0, so both sides of the average take the guarded path
    // that avoids dividing by them.
    const RandomCardWeighting flat = Weighting(R"({"_baseWeight": 10, "_aboveWeight": 2, "_belowWeight": 3,
        "_aboveRampRate": 0, "_belowRampRate": -1, "_curveDegree": 1})");
    // At level 1 with average 5 the distance 4 is divided by 1e-30 and raised to the ninth power,
    // far beyond what a float holds.
    const RandomCardWeighting huge =
        Weighting(R"({"_baseWeight": 3e38, "_aboveWeight": 0, "_belowWeight": 3e38,
        "_aboveRampRate": 1, "_belowRampRate": 1e-30, "_curveDegree": 9})");
    struct Case {
        const RandomCardWeighting* weighting;
        int32_t level;
        float average, expected;
        bool guarded;
    };
    const std::vector<Case> cases = {
        {&ramped, 7, 5, 6, false},
        {&ramped, 5, 5, 10, false},
        {&ramped, 3, 5, 16, false},
        {&squared, 9, 5, 6, false},
        {&squared, 1, 5, 11, false},
        // A ramp rate of 0 or less drops its term: every level weighs the base.
        {&flat, 7, 5, 10, true},
        {&flat, 5, 5, 10, true},
        {&flat, 3, 5, 10, true},
        // A weight that overflows is no finite number: 0.
        {&huge, 1, 5, 0, false},
    };
    for (const Case& c : cases) {
        bool guarded = false;
        const float weight = CrateItemAmounts::RandomCardWeight(*c.weighting, c.level, c.average, &guarded);
        EXPECT_FLOAT_EQ(weight, c.expected) << "level " << c.level;
        // The flag tells of an unusable ramp rate, not of a bad result. It is set for the flat
        // weighting even at the average itself, and stays unset when a weight overflows to 0.
        EXPECT_EQ(guarded, c.guarded) << "level " << c.level;
    }
}

TEST(CrateItemAmountsTest, WeightedPicksShiftNegativeWeights) {
    struct Case {
        std::vector<double> weights;
        double r;
        int32_t expected;
    };
    // The point r * total is looked up along the running sum of the weights. With a total of 14, r
    // = 4/14 lands on 4, the end of the second weight, and still picks it, while 0.3 gives 4.2 and
    // picks the third. When all weights are 0 the index is r times the count: 0.6 * 4 = 2.4 picks
    // 2. An empty list gives -1, so a caller has to check before indexing.
    const std::vector<Case> cases = {
        // -4, 0, 6 weigh 0, 4, 10 after the shift: the first only for r = 0.
        {{-4, 0, 6}, 0, 0},     {{-4, 0, 6}, 0.01, 1}, {{-4, 0, 6}, 4.0 / 14, 1}, {{-4, 0, 6}, 0.3, 2},
        {{-4, 0, 6}, 1, 2},     {{kNaN, 1}, 0.5, 1},   {{kInf, 1}, 0.5, 1},  // not finite counts as 0
        {{0, 0, 0, 0}, 0.6, 2}, {{-2, -2}, 0.9, 1},                          // nothing left: even by r
        {{}, 0.5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrateItemAmounts::PickWeighted(c.weights, c.r), c.expected) << "r " << c.r;
}

TEST(CrateItemAmountsTest, BothRampRatesZeroStillPickOneOfThree) {
    const RandomCardWeighting flat = Weighting(R"({"_baseWeight": 5, "_aboveWeight": 2, "_belowWeight": 3,
        "_aboveRampRate": 0, "_belowRampRate": 0, "_curveDegree": 1})");
    std::vector<double> weights;
    for (int32_t level : {8, 5, 2})
        weights.push_back(CrateItemAmounts::RandomCardWeight(flat, level, 5, nullptr));
    EXPECT_EQ(weights, (std::vector<double>{5, 5, 5}));
    // The fixed seed makes the 3000 draws repeatable. Even weights expect 1000 picks each with a
    // standard deviation of about 26, so the margin of 150 is wide.
    Engine::Random::InitState(7);
    std::vector<int> picked(3, 0);
    for (int i = 0; i < 3000; ++i)
        ++picked[size_t(CrateItemAmounts::PickWeighted(weights, double(Engine::Random::value())))];
    for (int count : picked)
        EXPECT_NEAR(count, 1000, 150);
}

// --- currencies, cards and shards given ---------------------------------------

class TestTarget final : public Engine::Asset, public IProgressData {
public:
    TestTarget(std::string dataName, UpgradeableType type) : dataName(std::move(dataName)), type(type) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    std::string GetDataName() const override { return dataName; }
    // The card type and the display name are built differently from the data name, so a test can
    // tell from a recorded string which of the three was passed on.
    std::string GetLegacyCardType() const override { return dataName + "_card"; }
    std::string GetDisplayName() const override { return "The " + dataName; }
    std::string dataName;
    UpgradeableType type;
};

// Hands the player double to the crate items while it lives.
struct InstalledCrateItemServices {
    // One player double serves as wallet, card store and ownership lookup. The functions capture
    // it by reference, so it must outlive this object.
    explicit InstalledCrateItemServices(Testing::FakeUserDataService& player) {
        CrateItemServices& services = CrateItemServices::services();
        services.wallet = [&player]() -> Wallet* { return &player; };
        services.cards = [&player]() -> PlayerCards* { return &player; };
        services.owned = [&player]() -> const OwnedItems* { return &player; };
    }
    // Resets the whole set, including a data source that a test added later, so no function is
    // left pointing at a destroyed player or fixture.
    ~InstalledCrateItemServices() { CrateItemServices::services() = {}; }
};

class CrateItemGivingTest : public ::testing::Test {
protected:
    // The order of these members matters. They are destroyed in reverse, so the services are
    // emptied before the player they point at goes away.
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    InstalledCrateItemServices services{player};
};

TEST_F(CrateItemGivingTest, WithoutServicesNothingIsGiven) {
    // Undoes what the fixture installed. The hero is then unlocked on the double, so the refusal
    // below comes from the absent services and not from ownership.
    CrateItemServices::services() = {};
    auto hero = std::make_shared<TestTarget>("hero", UpgradeableType::Character);
    player.Unlock(*hero);
    GameCardCrateItem cards(hero);
    EXPECT_FALSE(cards.CanReward(UserDataContent::Permanent));
    cards.RewardPlayer(3, "Crate", "", "", "", 1, UserDataContent::Permanent);
    GameCashCrateItem().RewardPlayer(3, "Crate", "", "", "", 1, UserDataContent::Permanent);
    EXPECT_TRUE(player.cardsAdded.empty());
    EXPECT_TRUE(player.currencyCalls.empty());
}

TEST_F(CrateItemGivingTest, CurrenciesGoToTheirContent) {
    GameLiquorsCrateItem liquor;
    // The liquor is given with an event content and a fraction, and both must reach the wallet
    // unchanged. The coins below get the same content but are recorded with None, because they are
    // not split by content.
    liquor.RewardPlayer(3.9, "Crate", "Gold", "type", "name", 2, UserDataContent::TimeLimitedEvent);
    GameZoltCoinsCrateItem coins;
    coins.RewardPlayer(250, "Crate", "Gold", "type", "name", 1, UserDataContent::TimeLimitedEvent);
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    EXPECT_EQ(player.currencyCalls[0].currency, UserDataCurrency::Liquor);
    EXPECT_DOUBLE_EQ(player.currencyCalls[0].amount, 3.9) << "liquor is not rounded";
    EXPECT_EQ(player.currencyCalls[0].forceContentType, UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(player.currencyCalls[0].itemCountPerPurchase, 2);
    EXPECT_EQ(player.currencyCalls[0].source, "Crate");
    EXPECT_EQ(player.currencyCalls[1].currency, UserDataCurrency::ZoltCoins);
    EXPECT_EQ(player.currencyCalls[1].forceContentType, UserDataContent::None) << "coins are shared";
}

TEST_F(CrateItemGivingTest, AnAmountTheGuardRefusesGivesNothing) {
    // Zero belongs to the list as well: it is a valid number, but there is nothing to hand out, so
    // neither the wallet nor the card store may be called.
    for (double quantity : {kNaN, kInf, -kInf, -1.0, 0.0}) {
        GameCashCrateItem cash;
        cash.RewardPlayer(quantity, "Crate", "", "", "", 1, UserDataContent::Permanent);
        GameCardCrateItem cards(std::make_shared<TestTarget>("hero", UpgradeableType::Character));
        cards.RewardPlayer(quantity, "Crate", "", "", "", 1, UserDataContent::Permanent);
    }
    EXPECT_TRUE(player.currencyCalls.empty());
    EXPECT_TRUE(player.cardsAdded.empty());
}

TEST_F(CrateItemGivingTest, CashIsAtLeastOne) {
    struct Case {
        double minimum, maximum;
        bool override;
        double cashMin, cashMax;
        double expected;
    };
    // The flag chooses the source of the bounds: the item's own cash fields when it is set, its
    // quantity equations otherwise. So 40 wins over 9 when the flag is off. A draw between 0.2 and
    // 0.5 is raised to 1. One refused bound is enough to give 0, as with -1 and 3.
    const std::vector<Case> cases = {
        {0, 0, true, 0.2, 0.5, 1},
        {0, 0, true, 200, 200, 200},
        {0.3, 0.3, false, 0, 0, 1},
        {40, 40, false, 9, 9, 40},
        // A refused bound gives no cash at all, not the raised 1.
        {kNaN, kNaN, false, 0, 0, 0},
        {-1, 3, false, 0, 0, 0},
        {0, 0, true, kNaN, 5, 0},
        {0, 0, true, 1, -kInf, 0},
    };
    for (const Case& c : cases) {
        GameCashCrateItem cash;
        cash.SetRewardQuantityEquations(c.minimum, c.maximum);
        cash._overrideEquation = c.override;
        cash._cashRewardMin = c.cashMin;
        cash._cashRewardMax = c.cashMax;
        EXPECT_DOUBLE_EQ(cash.GetRewardItemQuantity(), c.expected);
    }
}

TEST_F(CrateItemGivingTest, ACratesCashFollowsItsEquations) {
    struct Case {
        std::string minimum, maximum;
        double expected;
    };
    // The same rules with the bounds given as formulas. The amounts drawn are 200, 1, 0 and 0,
    // whichever of the two bounds is the negative one.
    const std::vector<Case> cases = {
        {"200", "200", 200}, {"0.2", "0.5", 1}, {"-5", "200", 0}, {"200", "-1", 0}};
    for (const Case& c : cases) {
        const auto cash = GameCashCrateItem::MakeCrateCashItem(EconomyEquation::Create("min", c.minimum),
                                                               EconomyEquation::Create("max", c.maximum));
        const double drawn = cash->GetRewardItemQuantity();
        EXPECT_DOUBLE_EQ(drawn, c.expected) << c.minimum << " " << c.maximum;
        cash->RewardPlayer(drawn, "Crate", "", "", "", 1, UserDataContent::Permanent);
    }
    // The sum is 200 + 1. The two draws of 0 are passed to RewardPlayer too, yet leave no record,
    // which is why two calls are counted below.
    double given = 0;
    for (const auto& call : player.CashAdded())
        given += call.amount;
    EXPECT_DOUBLE_EQ(given, 201) << "a negative bound gives no cash";
    EXPECT_EQ(player.CashAdded().size(), 2u);
}

TEST_F(CrateItemGivingTest, EachDrawIsNewAndStaysWithinTheBounds) {
    GameLiquorsCrateItem liquor;
    // The bounds are given in reverse on purpose, and the draws must still fall between 2 and 5.
    liquor.SetRewardQuantityEquations(5, 2);
    Engine::Random::InitState(3);
    for (int i = 0; i < 50; ++i) {
        const double q = liquor.GetRewardItemQuantity();
        EXPECT_GE(q, 2);
        EXPECT_LE(q, 5);
    }
    // The item remembers no draw: a second draw is a draw of its own.
    GameLiquorsCrateItem fresh;
    fresh.SetRewardQuantityEquations(1, 100);
    // With the seed fixed above, both draws are the same in each run, so the inequality does not
    // fail by chance. The maximum and minimum report the bounds and not what was drawn.
    const double first = fresh.GetRewardItemQuantity();
    EXPECT_NE(fresh.GetRewardItemQuantity(), first);
    EXPECT_DOUBLE_EQ(fresh.GetMaxRewardQuantity(), 100);
    EXPECT_DOUBLE_EQ(fresh.GetMinRewardQuantity(), 1);
}

TEST_F(CrateItemGivingTest, CardsAreWholeAndNameTheTargetByTheSource) {
    auto hero = std::make_shared<TestTarget>("hero", UpgradeableType::Character);
    GameCardCrateItem cards(hero);
    // The source string decides where the target's display name goes. For "Crate" it becomes the
    // sub-source and the given sub-source moves to the item type. For "Event Reward" the
    // sub-source and type stay in place and the display name replaces the item name.
    cards.RewardPlayer(3.9, "Crate", "sub", "type", "item", 4, UserDataContent::Permanent);
    cards.RewardPlayer(2, "Event Reward", "sub", "type", "item", 4, UserDataContent::TimeLimitedEvent);
    ASSERT_EQ(player.cardsAdded.size(), 2u);
    const auto& plain = player.cardsAdded[0];
    EXPECT_EQ(plain.amount, 3);
    EXPECT_EQ(plain.cardType, "hero_card");
    EXPECT_EQ(plain.subSource, "The hero");
    EXPECT_EQ(plain.itemType, "sub");
    EXPECT_EQ(plain.itemName, "item");
    const auto& event = player.cardsAdded[1];
    EXPECT_EQ(event.subSource, "sub");
    EXPECT_EQ(event.itemType, "type");
    EXPECT_EQ(event.itemName, "The hero");
    EXPECT_EQ(event.forceContentType, UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(cards.GetRewardId(), "Card_hero");
    // An item without a target has no reward id, and asking for it must not fail.
    EXPECT_EQ(GameCardCrateItem().GetRewardId(), "");
}

TEST_F(CrateItemGivingTest, CardsOnlyForWhatThePlayerOwns) {
    auto hero = std::make_shared<TestTarget>("hero", UpgradeableType::Character);
    auto mill = std::make_shared<TestTarget>("mill", UpgradeableType::Business);
    GameCardCrateItem heroCards(hero), millCards(mill), none;
    EXPECT_FALSE(heroCards.CanReward(UserDataContent::Permanent));
    player.Unlock(*hero);
    // The mill is unlocked too, so its refusal below shows a rule about businesses and not a lack
    // of ownership.
    player.Unlock(*mill);
    EXPECT_TRUE(heroCards.CanReward(UserDataContent::Permanent));
    EXPECT_FALSE(millCards.CanReward(UserDataContent::Permanent)) << "business cards are never given";
    EXPECT_FALSE(none.CanReward(UserDataContent::Permanent));
}

// --- random cards --------------------------------------------------------------

class TestUpgradeable final : public IUpgradeable {
public:
    // Rarity and display name are given apart from the target, whose own rarity is fixed at Rare.
    // This lets a test make a Common entry, or one with a special name, over the same kind of
    // target.
    TestUpgradeable(std::shared_ptr<TestTarget> data, int32_t level, ItemRarity rarity, std::string name)
        : data(std::move(data)), level(level), rarity(rarity), name(std::move(name)) {}
    const IProgressData* GetDataAsset() const override { return data.get(); }
    int32_t GetUpgradeLevel() override { return level; }
    ItemRarity GetRarity() const override { return rarity; }
    UpgradeableType GetUpgradeableType() const override { return data->type; }
    std::string GetDisplayName() override { return name; }
    std::shared_ptr<TestTarget> data;
    int32_t level;
    ItemRarity rarity;
    std::string name;
};

class RandomCardTest : public CrateItemGivingTest {
protected:
    void SetUp() override {
        RandomCards::Sources& sources = RandomCards::Sources::installed();
        // The functions return the fixture's members as they are when called, so a test may fill
        // the lists or swap the weighting after SetUp. The same weighting is used for each rarity.
        sources.characters = [this] { return characters; };
        sources.repeaters = [this] { return repeaters; };
        sources.weighting = [this](ItemRarity) { return std::optional<RandomCardWeighting>(weighting); };
        weighting = Weighting(R"({"_baseWeight": 10, "_aboveWeight": 2, "_belowWeight": 3,
            "_aboveRampRate": 1, "_belowRampRate": 1, "_curveDegree": 1})");
    }
    // The installed functions capture this fixture and would dangle after the test, so they are
    // removed here.
    void TearDown() override { RandomCards::Sources::installed() = {}; }
    std::shared_ptr<IUpgradeable> Owned(const std::string& id, int32_t level,
                                        ItemRarity rarity = ItemRarity::Rare, const std::string& name = "") {
        auto data = std::make_shared<TestTarget>(id, UpgradeableType::Character);
        // Targets are kept in the order they are made, so targets[0] belongs to the first call of
        // Owned in a test and targets[1] to the second.
        targets.push_back(data);
        return std::make_shared<TestUpgradeable>(data, level, rarity, name.empty() ? id : name);
    }
    std::vector<std::shared_ptr<TestTarget>> targets;
    std::vector<std::shared_ptr<IUpgradeable>> characters, repeaters;
    RandomCardWeighting weighting;
};

TEST_F(RandomCardTest, TheAverageCountsTheWholeSource) {
    // Levels 7, 5, 3 and a Common at 5 (average 5): the Rare ones weigh 6, 10, 16.
    const std::vector<std::shared_ptr<IUpgradeable>> source = {
        Owned("a", 7), Owned("b", 5), Owned("c", 3), Owned("common", 5, ItemRarity::Common),
        Owned("pim", 1, ItemRarity::Rare, "Pim Varro")};
    // With "Pim Varro" at level 1 the average is 4.2: still counted, never a candidate.
    const auto candidates = RandomCards::GetAvailableCards(ItemRarity::Rare, source, weighting, nullptr);
    ASSERT_EQ(candidates.size(), 3u);
    // All five levels count towards the average: (7 + 5 + 3 + 5 + 1) / 5 = 4.2. The expected
    // weights are therefore 4.4, 8.4 and 13.6, although the Common entry and the last one are left
    // out of the candidates.
    EXPECT_FLOAT_EQ(float(candidates[0].weight), 10 - 2 * (7 - 4.2f));
    EXPECT_FLOAT_EQ(float(candidates[1].weight), 10 - 2 * (5 - 4.2f));
    EXPECT_FLOAT_EQ(float(candidates[2].weight), 10 + 3 * (4.2f - 3));
    // An empty source has no average to compute and must give an empty list.
    EXPECT_TRUE(RandomCards::GetAvailableCards(ItemRarity::Rare, {}, weighting, nullptr).empty());
}

TEST_F(RandomCardTest, AGeneratedCardGivesItsTargetOnce) {
    characters = {Owned("only", 4)};
    GameRandomCardCrateItem random;
    random._rarity = ItemRarity::Rare;
    random._includeCharacterCards = true;
    random.SetRewardQuantityEquations(2, 2);
    // GenerateReward both returns the card item and remembers it inside the random item.
    // GetCardType and RewardPlayer below rely on that stored reward.
    const auto card = std::dynamic_pointer_cast<GameCardCrateItem>(random.GenerateReward());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->asset(), targets[0].get());
    EXPECT_DOUBLE_EQ(card->GetRewardItemQuantity(), 2) << "the random item's bounds";
    EXPECT_EQ(random.GetCardType(), "only_card");
    // The first call gives the stored card and uses it up. The second finds nothing stored, logs
    // an error and adds no cards, so a new GenerateReward is needed before each giving.
    random.RewardPlayer(2, "Crate", "", "", "", 1, UserDataContent::Permanent);
    random.RewardPlayer(2, "Crate", "", "", "", 1, UserDataContent::Permanent);
    ASSERT_EQ(player.cardsAdded.size(), 1u);
    EXPECT_EQ(player.cardsAdded[0].amount, 2);
    EXPECT_TRUE(logs.Contains(LogType::Error, "Tried rewarding player without generating reward!"));
    // With the reward used up there is no card to name, and this call throws where RewardPlayer
    // just logs.
    EXPECT_THROW(random.GetCardType(), std::logic_error);
}

TEST_F(RandomCardTest, SourcesFollowTheFlagsAndRampRatesOfZeroStillPick) {
    characters = {Owned("hero", 9)};
    repeaters = {Owned("car", 1)};
    GameRandomCardCrateItem random;
    random._rarity = ItemRarity::Rare;
    EXPECT_EQ(random.GenerateReward(), nullptr) << "no source enabled";
    // Only the repeater source is switched on, so the car is picked although the characters list
    // holds a hero of the same rarity.
    random._includeRepeaterCards = true;
    weighting = Weighting(R"({"_baseWeight": 4, "_aboveWeight": 2, "_belowWeight": 3,
        "_aboveRampRate": 0, "_belowRampRate": 0, "_curveDegree": 1})");
    const auto card = std::dynamic_pointer_cast<GameCardCrateItem>(random.GenerateReward());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->asset(), targets[1].get());
    // The unusable ramp rates are reported as an error, but the pick still goes through on the
    // base weight.
    EXPECT_TRUE(logs.Contains(LogType::Error, "ramp rate"));
}

// --- the generator and the fallbacks over the player's records ----------------

class CrateItemRecordsTest : public ::testing::Test {
protected:
    // Record types and player sources are set up before the records, because the tests reach them
    // through these shared hooks. The character is found by its data name for unlocks and by its
    // card type for cards, so the two differ.
    void SetUp() override {
        RegisterCharacterRecordTypes();
        CoreConfigurationData::RegisterTypes();
        RegisterCrateItemFallbackGeneratorType();
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        // Accepts each id as existing, so records made up by the tests are not turned away for
        // having no shipped data.
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType, const std::string&) { return true; };
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        baker->_cardType = "baker";
        baker->_rarity = ItemRarity::Common;
        data.AddCharacter(baker);
        data.characterList(UserDataContent::Permanent).AddLookup(baker, "the permanent characters");
        velmora->name = "Shards/Velmora.asset";
        velmora->_dataName = "Velmora";
        velmora->_shardType = "velmora_shard";
        // Velmora's shards are generic and belong to no unlock, while the other shard record
        // targets the baker. The tests use the pair to show the two behaviours side by side.
        velmora->_rewardType = ShardData::RewardType::Generic;
        bakerShards->name = "Shards/BakerShard.asset";
        bakerShards->_dataName = "S2";
        bakerShards->_shardType = "baker_shard";
        bakerShards->SetUnlockTarget(baker);
        for (const auto& shard : {velmora, bakerShards})
            data.shardList().Add(shard);
        // The amounts used by the fallback tests: 7 cards in place of an owned character, and 10
        // shards to one card.
        generator._characterCardCountFallback = EconomyEquationField("characterCards", "7");
        generator._shardCardCountFallback = EconomyEquationField("shardsPerCard", "10");
    }
    // These hooks are shared by the whole program and capture this fixture, so they are cleared
    // after each test.
    void TearDown() override {
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().dataExists = nullptr;
        UserData::SetCurrentSource(nullptr);
    }
    // Makes a fresh generator for each call and reads the fixture's data, so records added during
    // a test are found by later calls.
    std::shared_ptr<CrateItemDataBase> Generate(RewardType type, const std::string& id, double count,
                                                CardType card = CardType::None) {
        GameCrateItemGenerator items(&data);
        return items.GenerateItem(Reward(type, card, UserDataContent::Permanent, id, std::nullopt, count));
    }
    // Compares with the owned member at the time of the call. Setting that member to a record
    // makes it owned, and null means that nothing is.
    CrateItemFallbacks::Owned Owns() {
        return [this](UpgradeableType, const IProgressData& item) { return &item == owned; };
    }

    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    // Declared before the services, so it is still alive when their destructor drops functions
    // that refer to it.
    Testing::FakeDataManager data;
    InstalledCrateItemServices services{player};
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::shared_ptr<ShardData> velmora = std::make_shared<ShardData>();
    std::shared_ptr<ShardData> bakerShards = std::make_shared<ShardData>();
    CrateItemFallbackGenerator generator;
    const IProgressData* owned = nullptr;
};

TEST_F(CrateItemRecordsTest, ACurrencyRewardKeepsItsCount) {
    const auto coins = Generate(RewardType::HardCurrency, "pack", 250);
    ASSERT_NE(std::dynamic_pointer_cast<GameZoltCoinsCrateItem>(coins), nullptr);
    EXPECT_DOUBLE_EQ(coins->GetRewardItemQuantity(), 250);
    EXPECT_EQ(GameCrateItemGenerator::GeneratedName(Reward(RewardType::HardCurrency, CardType::None,
                                                           UserDataContent::Permanent, "pack", {}, 250)),
              "GeneratedCrateItem_HardCurrency_pack_250x");
    // The formula text carries two decimals, while the generated name above shows the same count
    // as plain 250.
    EXPECT_EQ(GameCrateItemGenerator::EquationText(250), "250.00");
    EXPECT_DOUBLE_EQ(Generate(RewardType::IdleCurrency, "", 0.4)->GetRewardItemQuantity(), 1)
        << "cash is at least 1";
    // Liquor keeps its fraction. The raising to 1 in the check above applies to cash alone.
    EXPECT_DOUBLE_EQ(Generate(RewardType::SoftCurrency, "", 3.5)->GetRewardItemQuantity(), 3.5);
}

TEST_F(CrateItemRecordsTest, ARewardCountTheGuardRefusesCreatesNoItem) {
    for (RewardType type : {RewardType::SoftCurrency, RewardType::HardCurrency, RewardType::IdleCurrency,
                            RewardType::Card, RewardType::Shard, RewardType::Character})
        for (double count : {kNaN, kInf, -kInf, -250.0}) {
            // A refused count yields a null item instead of an exception, so a caller has to test
            // the result.
            EXPECT_EQ(Generate(type, "S2", count, CardType::Character), nullptr) << count;
        }
    EXPECT_TRUE(player.currencyCalls.empty());
    // Six reward types times four refused counts make 24, so each refusal is logged exactly once.
    EXPECT_EQ(logs.Count(LogType::Error), 24u);
    // The largest finite count is kept, and given as it is.
    const auto most = Generate(RewardType::SoftCurrency, "", kMax);
    ASSERT_NE(most, nullptr);
    EXPECT_DOUBLE_EQ(most->GetRewardItemQuantity(), kMax);
}

TEST_F(CrateItemRecordsTest, TypesWithoutAnItemThrow) {
    // A reward type that has no crate item is an error of the caller and throws, unlike a bad
    // count, which gives null.
    for (RewardType type :
         {RewardType::None, RewardType::Business, RewardType::Avatar, RewardType::SeasonPassPremium})
        EXPECT_THROW(Generate(type, "x", 1), Engine::NotImplementedException);
    // Card rewards are supported, but not without a card type, so this throws as well.
    EXPECT_THROW(Generate(RewardType::Card, "baker", 1, CardType::None), Engine::NotImplementedException);
}

TEST_F(CrateItemRecordsTest, UnlocksCardsAndShardsFindTheirData) {
    const auto character =
        std::dynamic_pointer_cast<GameCharacterCrateItem>(Generate(RewardType::Character, "The Baker", 1));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->characterData(), baker.get());
    // An unknown character gives no item at all, in contrast to an unknown card, whose item is
    // made but can never be rewarded.
    EXPECT_EQ(Generate(RewardType::Character, "Nobody", 1), nullptr);

    const auto cards = std::dynamic_pointer_cast<GameCardCrateItem>(
        Generate(RewardType::Card, "baker", 3, CardType::Character));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->asset(), baker.get());
    const auto lost = std::dynamic_pointer_cast<GameCardCrateItem>(
        Generate(RewardType::Card, "nobody", 3, CardType::Character));
    ASSERT_NE(lost, nullptr) << "a card item is made without a target";
    EXPECT_FALSE(lost->CanReward(UserDataContent::Permanent));

    struct Case {
        std::string id;
        const ShardData* expected;
    };
    // A known id finds its own shard record. An unknown one does not give null but ends up with
    // Velmora, the generic shard.
    for (const Case& c : std::vector<Case>{{"S2", bakerShards.get()}, {"missing", velmora.get()}}) {
        const auto shard =
            std::dynamic_pointer_cast<GameShardCrateItem>(Generate(RewardType::Shard, c.id, 5));
        ASSERT_NE(shard, nullptr);
        EXPECT_EQ(shard->shardData().get(), c.expected) << c.id;
    }
}

TEST_F(CrateItemRecordsTest, GivingAddsToThePlayersRecords) {
    const auto character = Generate(RewardType::Character, "The Baker", 1);
    EXPECT_TRUE(character->CanReward(UserDataContent::Permanent));
    // The item writes to the player's progress, and CanReward reads the same progress, so the
    // answer changes for the same item object after the giving.
    character->RewardPlayer(1, "Crate", "Gold", "", "", 1, UserDataContent::Permanent);
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
    EXPECT_FALSE(character->CanReward(UserDataContent::Permanent)) << "an owned character cannot be given";

    const auto shards = Generate(RewardType::Shard, "S2", 5.7);
    shards->RewardPlayer(shards->GetRewardItemQuantity(), "Crate", "Gold", "", "", 1,
                         UserDataContent::Permanent);
    // The 5.7 drawn is cut to 5 whole shards. They are stored under the shard type, not under the
    // data name "S2" that the reward used as its id.
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("baker_shard"), 5);
}

// A crate's shard row is drawn while its shards can be given: an unlock's
// shards until the character is unlocked, generic shards always.
TEST_F(CrateItemRecordsTest, ACrateDrawsAnUnlocksShardsOnlyUntilTheUnlock) {
    // Marks the shards as leading to an unlock, the kind for which the crate looks at the
    // character's state.
    bakerShards->_rewardType = ShardData::RewardType::Unlock;
    // The lookup reads the progress on each call, so the unlock made later in this test is seen
    // without installing it again.
    AbstractCharacterData::SetUnlockedLookup([this](const AbstractCharacterData& item) {
        return &item == baker.get() && progress->HasUnlockedCharacter(*baker);
    });
    // The lookup captures this fixture and is shared by the program. A local object clears it on
    // leaving the test, also when the test ends early.
    struct Uninstall {
        ~Uninstall() { AbstractCharacterData::SetUnlockedLookup(nullptr); }
    } uninstall;
    const auto shards = Generate(RewardType::Shard, "S2", 5);
    const auto generic = Generate(RewardType::Shard, "Velmora", 5);
    // Both values are tried before and after the unlock, because ignoring the unlock filter must
    // not bring back shards of a character the player already has.
    for (bool ignoreUnlockFiltering : {false, true}) {
        EXPECT_TRUE(shards->IsValidCrateContent(ignoreUnlockFiltering));
        EXPECT_TRUE(generic->IsValidCrateContent(ignoreUnlockFiltering));
    }
    // The unlock is made through a crate item like any other reward, and the two shard items made
    // earlier are then asked again.
    Generate(RewardType::Character, "The Baker", 1)
        ->RewardPlayer(1, "Crate", "Gold", "", "", 1, UserDataContent::Permanent);
    for (bool ignoreUnlockFiltering : {false, true}) {
        EXPECT_FALSE(shards->IsValidCrateContent(ignoreUnlockFiltering));
        EXPECT_TRUE(generic->IsValidCrateContent(ignoreUnlockFiltering));
    }
}

TEST_F(CrateItemRecordsTest, OwnedUnlocksFallBackToCards) {
    const auto character = Generate(RewardType::Character, "The Baker", 1);
    // When nothing needs replacing the very same item comes back, not a copy, so identity is what
    // is compared.
    EXPECT_EQ(CrateItemFallbacks::GenerateFallback(generator, character, Owns()), character) << "not owned";
    owned = baker.get();
    const auto cards = std::dynamic_pointer_cast<GameCardCrateItem>(
        CrateItemFallbacks::GenerateFallback(generator, character, Owns()));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->asset(), baker.get());
    // The 7 comes from the generator's card formula and not from the count of 1 in the replaced
    // character item.
    EXPECT_DOUBLE_EQ(cards->GetRewardItemQuantity(), 7);
    EXPECT_DOUBLE_EQ(CrateItemFallbacks::GetCharacterFallbackAmount(generator), 7);
    // This goes the other way, from cards to shards: 3 cards at 10 shards each are 30.
    EXPECT_EQ(CrateItemFallbacks::GetCardFallbackAmount(generator, 3), 30);
}

TEST_F(CrateItemRecordsTest, ShardsOfAnOwnedUnlockFallBackToCards) {
    owned = baker.get();
    // 25 shards at 10 per card are 2.5 cards, which round up to the 3 expected below.
    const auto shards = Generate(RewardType::Shard, "S2", 25);
    const auto cards = std::dynamic_pointer_cast<GameCardCrateItem>(
        CrateItemFallbacks::GenerateFallback(generator, shards, Owns()));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->asset(), baker.get());
    EXPECT_DOUBLE_EQ(cards->GetRewardItemQuantity(), 3);
    // The baker is still marked as owned, but generic shards have no unlock target to compare
    // with, so the item is returned unchanged.
    const auto generic = Generate(RewardType::Shard, "Velmora", 25);
    EXPECT_EQ(CrateItemFallbacks::GenerateFallback(generator, generic, Owns()), generic)
        << "generic shards stay";
}

TEST_F(CrateItemRecordsTest, FallbackAmountsTheGuardRefusesGiveNothing) {
    owned = baker.get();
    const auto character = Generate(RewardType::Character, "The Baker", 1);
    // Four ways for a formula to give no usable amount: no text, a negative number, infinity and
    // not a number.
    for (const char* formula : {"", "-7", "1/0", "0/0"}) {
        generator._characterCardCountFallback = EconomyEquationField("characterCards", formula);
        const auto cards = CrateItemFallbacks::GenerateFallback(generator, character, Owns());
        // The fallback still produces an item, so callers need no null check here. Its quantity is
        // 0, and rewarding it leaves the player's cards untouched.
        ASSERT_NE(cards, nullptr);
        EXPECT_DOUBLE_EQ(cards->GetRewardItemQuantity(), 0) << formula;
        cards->RewardPlayer(cards->GetRewardItemQuantity(), "Crate", "", "", "", 1,
                            UserDataContent::Permanent);
    }
    EXPECT_TRUE(player.cardsAdded.empty());
}

TEST_F(CrateItemRecordsTest, RandomUnlocksPickAmongWhatCanStillBeUnlocked) {
    CrateItemServices::services().data = [this]() -> const DataManager* { return &data; };
    // The character sources are shared by the program, so the installed set is kept here and put
    // back at the end of the test.
    const CharacterDataSources saved = CharacterDataSources::Get();
    CharacterDataSources::Edit().seasonIndex = [] { return std::optional<int32_t>(0); };
    CharacterDataSources::Edit().isContentCharacter = [](const AbstractCharacterData&) { return true; };
    // Reads the live progress, so the character given below at once drops out of the candidates of
    // the next draw.
    CharacterDataSources::Edit().isUnlocked = [this](const AbstractCharacterData& item) {
        return progress->HasUnlockedCharacter(item);
    };
    auto cook = std::make_shared<CharacterData>();
    cook->name = "Characters/Cook.asset";
    cook->_dataName = "The Cook";
    // An Epic character beside the Common baker shows that the rarity filter works: the draw below
    // has just one possible result.
    cook->_rarity = ItemRarity::Epic;
    data.AddCharacter(cook);

    GameRandomCharacterCrateItem random;
    random._rarity = ItemRarity::Common;
    random.SetRewardQuantityEquations(1, 1);
    EXPECT_TRUE(random.IsValidCrateContent(false));
    const auto item = std::dynamic_pointer_cast<GameCharacterCrateItem>(random.GenerateReward());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->characterData(), baker.get()) << "the only Common character";
    // This hands out the character stored by GenerateReward and marks it as unlocked in the
    // progress.
    random.RewardPlayer(1, "Crate", "Gold", "", "", 1, UserDataContent::Permanent);
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
    EXPECT_EQ(random.GenerateReward(), nullptr) << "every Common character is unlocked";
    EXPECT_FALSE(random.IsValidCrateContent(false));
    // The list of cards still holds the baker after the unlock, since cards are for characters the
    // player has, while the list of unlocks is now empty.
    EXPECT_EQ(random.GetAvailableCards().size(), 1u);

    // No repeater was added to the data, so generating warns and returns null, and rewarding
    // afterwards logs an error instead of failing.
    GameRandomRepeaterCrateItem repeater;
    repeater._rarity = ItemRarity::Common;
    EXPECT_EQ(repeater.GenerateReward(), nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Warning, "No available rewards in "));
    repeater.RewardPlayer(1, "Crate", "", "", "", 1, UserDataContent::Permanent);
    EXPECT_TRUE(logs.Contains(LogType::Error, "Tried rewarding player without generating reward!"));
    CharacterDataSources::Install(saved);
}

TEST_F(CrateItemRecordsTest, RandomRowHintsListTheirCandidatesByTheirRowsWeightHeaviestFirst) {
    CrateItemServices::services().data = [this]() -> const DataManager* { return &data; };
    const CharacterDataSources saved = CharacterDataSources::Get();
    CharacterDataSources::Edit().seasonIndex = [] { return std::optional<int32_t>(0); };
    CharacterDataSources::Edit().isContentCharacter = [](const AbstractCharacterData&) { return true; };
    // Nothing is unlocked at first, so both characters are open to the unlock hints. The function
    // is replaced further down to change that.
    CharacterDataSources::Edit().isUnlocked = [](const AbstractCharacterData&) { return false; };
    auto cook = std::make_shared<CharacterData>();
    cook->name = "Characters/Cook.asset";
    cook->_dataName = "The Cook";
    // The cook is Common here, so each Common row has two candidates and the order within a row
    // can be checked.
    cook->_rarity = ItemRarity::Common;
    data.AddCharacter(cook);
    const auto random = [](ItemRarity rarity) {
        auto item = std::make_shared<GameRandomCharacterCrateItem>();
        item->_rarity = rarity;
        return item;
    };
    CrateData crate;
    const auto row = [](const char* weight, std::shared_ptr<CrateItemDataBase> item) {
        // A null weight makes a row without an equation, which differs from the formula "0" and
        // from "0/0", which is not a number.
        return WeightedCrateContents(weight ? EconomyEquation::Create("weight", weight) : nullptr,
                                     std::move(item));
    };
    crate._contents = {row("2", random(ItemRarity::Common)),     row("0", random(ItemRarity::Common)),
                       row(nullptr, random(ItemRarity::Common)), row("0/0", random(ItemRarity::Common)),
                       row("9", random(ItemRarity::Epic)),       row("5", random(ItemRarity::Common))};
    using List = std::vector<CrateService::WeightedCharacter>;
    // Rows of no weight, weight 0 or a weight of no number give no hint; the
    // Epic row gives none of the Common rarity.
    const List expected{{baker, 5}, {cook, 5}, {baker, 2}, {cook, 2}};
    EXPECT_EQ(CrateService::GetRandomCharacterUnlocksByRarity(crate, ItemRarity::Common), expected);
    EXPECT_EQ(CrateService::GetRandomCharacterCardsByRarity(crate, ItemRarity::Common, true), expected);
    // Without the player's collection nothing counts as unlocked.
    EXPECT_TRUE(CrateService::GetRandomCharacterCardsByRarity(crate, ItemRarity::Common, false).empty());
    EXPECT_TRUE(CrateService::GetRandomCharacterUnlocksByRarity(crate, ItemRarity::Legendary).empty());
    // Unlockable no more: no unlock hint, still a card hint.
    CharacterDataSources::Edit().isUnlocked = [this](const AbstractCharacterData& item) {
        return &item == baker.get();
    };
    // The baker drops out of both rows and the cook keeps the weight of each.
    EXPECT_EQ(CrateService::GetRandomCharacterUnlocksByRarity(crate, ItemRarity::Common),
              (List{{cook, 5}, {cook, 2}}));
    EXPECT_EQ(CrateService::GetRandomCharacterCardsByRarity(crate, ItemRarity::Common, true), expected);
    // Without the random cards' sources no business is hinted.
    EXPECT_TRUE(CrateService::GetRandomBusinessByRarity(crate, ItemRarity::Common).empty());
    CharacterDataSources::Install(saved);
    CrateItemServices::services().data = nullptr;
}

class BusinessUpgradeable final : public IUpgradeable {
public:
    // Owns its record, so the list of upgradeables stays valid without the local variables of the
    // test.
    explicit BusinessUpgradeable(std::shared_ptr<BusinessData> data) : data(std::move(data)) {}
    const IProgressData* GetDataAsset() const override { return data.get(); }
    int32_t GetUpgradeLevel() override { return 1; }
    // The rarity comes from the business record, so it is the record that decides which rows list
    // it.
    ItemRarity GetRarity() const override { return data->businessRarity(); }
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Business; }
    std::shared_ptr<BusinessData> data;
};

TEST(CrateRandomHints, BusinessesOfRandomCardRowsThatIncludeThemHeaviestRowFirst) {
    const auto business = [](const char* name, ItemRarity rarity) {
        auto data = std::make_shared<BusinessData>();
        data->name = name;
        data->_businessRarity = rarity;
        return data;
    };
    const auto bakery = business("Businesses/Bakery.asset", ItemRarity::Rare);
    const auto mill = business("Businesses/Mill.asset", ItemRarity::Rare);
    const auto tannery = business("Businesses/Tannery.asset", ItemRarity::Epic);
    std::vector<std::shared_ptr<IUpgradeable>> owned;
    for (const auto& data : {bakery, mill, tannery})
        owned.push_back(std::make_shared<BusinessUpgradeable>(data));
    RandomCards::Sources& sources = RandomCards::Sources::installed();
    // Captures the local list by reference. This test has no fixture, so it has to empty the
    // sources itself before that list goes away.
    sources.businesses = [&owned] { return owned; };
    const RandomCardWeighting weighting = Weighting(R"({"_baseWeight": 1})");
    sources.weighting = [weighting](ItemRarity) { return std::optional<RandomCardWeighting>(weighting); };
    const auto random = [](ItemRarity rarity, bool businesses) {
        auto item = std::make_shared<GameRandomCardCrateItem>();
        item->_rarity = rarity;
        item->_includeBusinessCards = businesses;
        // A row includes either businesses or characters, never both, so a character row can be
        // told apart by its absence from the result.
        item->_includeCharacterCards = !businesses;
        return item;
    };
    CrateData crate;
    const auto row = [](const char* weight, std::shared_ptr<CrateItemDataBase> item) {
        return WeightedCrateContents(EconomyEquation::Create("weight", weight), std::move(item));
    };
    // Of the five rows, the one with weight 8 is the heaviest but holds character cards, and the
    // one with -3 cannot be drawn. For Rare that leaves 4 and 1, each listing the bakery and the
    // mill.
    crate._contents = {row("1", random(ItemRarity::Rare, true)), row("8", random(ItemRarity::Rare, false)),
                       row("-3", random(ItemRarity::Rare, true)), row("4", random(ItemRarity::Rare, true)),
                       row("6", random(ItemRarity::Epic, true))};
    using List = std::vector<CrateService::WeightedBusiness>;
    EXPECT_EQ(CrateService::GetRandomBusinessByRarity(crate, ItemRarity::Rare),
              (List{{bakery, 4}, {mill, 4}, {bakery, 1}, {mill, 1}}));
    // The tannery is the one Epic business, and it takes the weight 6 of its row.
    EXPECT_EQ(CrateService::GetRandomBusinessByRarity(crate, ItemRarity::Epic), (List{{tannery, 6}}));
    // The weighting source is needed even for a hint: without it the businesses are still there,
    // but none is listed.
    sources.weighting = nullptr;
    EXPECT_TRUE(CrateService::GetRandomBusinessByRarity(crate, ItemRarity::Rare).empty());
    RandomCards::Sources::installed() = {};
}

}  // namespace

}  // namespace crate_items_test
