/*
 * Checks how CrateDropRate turns a crate's weighted rows into groups of percentage chances. Row
 * pairs a weight formula with one of the stub items, whose target, rarity and currency settle
 * which group the row joins. The stubs keep plain pointers to targets on the test's stack and
 * results are compared by address, so the targets have to outlive the rows and the breakdown. The
 * first test fixes the order and merging of the groups, the second the shares at extreme weights.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemKinds.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/CrateDropRate.h"

namespace crate_drop_rate_test {

namespace {

using Type = CrateDropItemBaseType;

class Progress final : public IProgressData {
public:
    Progress(std::string name, UpgradeableType type, ItemRarity rarity)
        : name(std::move(name)), type(type), rarity(rarity) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type; }
    ItemRarity GetRarity() const override { return rarity; }
    std::string GetDataName() const override { return name; }

    std::string name;
    UpgradeableType type;
    ItemRarity rarity;
};

class Cards final : public CardCrateItemData {
public:
    // The target is held without ownership, so it must live as long as the item.
    explicit Cards(const IProgressData* target) : target(target) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    const IProgressData* asset() const override { return target; }
    const IProgressData* target;
};

class RandomCards final : public RandomCardCrateItemData {
public:
    // Sets the inherited fields directly, the same ones a loaded record would fill.
    RandomCards(ItemRarity rarity, bool characters, bool business) {
        _rarity = rarity;
        _includeCharacterCards = characters;
        _includeBusinessCards = business;
    }
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
};

// A character unlock, or a currency when `currency` is set.
class Plain final : public CrateItemDataBase {
public:
    Plain(CrateContentType type, const IProgressData* progress,
          UserDataCurrency currency = UserDataCurrency::None)
        : type(type), progress(progress), currency(currency) {}
    bool CanReward(UserDataContent) const override { return true; }
    // An item with a target counts as an unlock and one without as a currency, so a single pointer
    // decides both this and the rarity below.
    bool IsUnlock() const override { return progress != nullptr; }
    CrateContentType GetCrateContentType() const override { return type; }
    const IProgressData* GetProgressData() const override { return progress; }
    ItemRarity GetRarity() const override { return progress ? progress->GetRarity() : ItemRarity::None; }
    UserDataCurrency GetCurrencyType() const override { return currency; }
    CrateContentType type;
    const IProgressData* progress;
    UserDataCurrency currency;
};

// An empty weight string gives the row a null equation, which stands for a row without a weight.
WeightedCrateContents Row(const std::string& weight, std::shared_ptr<CrateItemDataBase> item) {
    return WeightedCrateContents(weight.empty() ? nullptr : EconomyEquation::Create("weight", weight),
                                 std::move(item));
}

TEST(CrateDropRate, RowsGroupByWhatTheyGive) {
    const Progress hero("hero", UpgradeableType::Character, ItemRarity::Rare);
    const Progress herosHat("hat", UpgradeableType::Costume, ItemRarity::Costume);
    const Progress strayHat("stray", UpgradeableType::Costume, ItemRarity::Costume);
    // Matches by address, so herosHat alone has a wearer and strayHat takes the path of a costume
    // without one.
    const auto wearerOf = [&](const IProgressData& costume) -> const IProgressData* {
        return &costume == &herosHat ? &hero : nullptr;
    };
    // The ten weighted rows add up to 100 (seven of 10, then 15, 5 and 10), so each chance equals
    // the weight behind it. The last row has no weight and must not change that total. The rows
    // are shuffled on purpose: the currencies stand eighth and ninth, yet come out first.
    const CrateData::Rows rows = {
        Row("10", std::make_shared<RandomCards>(ItemRarity::Rare, true, false)),
        Row("10", std::make_shared<Plain>(CrateContentType::Character, &hero)),
        Row("10", std::make_shared<Cards>(&hero)),
        Row("10", std::make_shared<RandomCards>(ItemRarity::Epic, true, false)),
        Row("10", std::make_shared<RandomCards>(ItemRarity::Rare, true, false)),
        Row("10", std::make_shared<Cards>(&herosHat)),
        Row("10", std::make_shared<Cards>(&strayHat)),
        Row("15", std::make_shared<Plain>(CrateContentType::Cash, nullptr, UserDataCurrency::Cash)),
        Row("5", std::make_shared<Plain>(CrateContentType::ZoltCoins, nullptr, UserDataCurrency::ZoltCoins)),
        Row("10", std::make_shared<RandomCards>(ItemRarity::Rare, false, true)),
        Row("", std::make_shared<Cards>(&hero)),
    };
    Engine::Testing::LogCapture log;
    const CrateDropRate breakdown(rows, wearerOf);
    const auto& groups = breakdown.dropRates();
    ASSERT_EQ(groups.size(), 5u);

    // Currencies first, each currency its own element.
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0].currency, UserDataCurrency::Cash);
    EXPECT_DOUBLE_EQ(groups[0][0].chance, 15);
    EXPECT_EQ(groups[0][1].currency, UserDataCurrency::ZoltCoins);
    EXPECT_DOUBLE_EQ(groups[0][1].chance, 5);

    // The hero: the unlock, the cards and the hat worn by the hero.
    ASSERT_EQ(groups[1].size(), 3u);
    EXPECT_EQ(groups[1][0].type, Type::Character);
    EXPECT_EQ(groups[1][1].type, Type::CharacterCards);
    EXPECT_EQ(groups[1][2].type, Type::CostumeCards);
    // The hat's rate names its wearer and not the costume, which is what places it in the hero's
    // group.
    for (const DropRate& rate : groups[1])
        EXPECT_EQ(rate.progressData, &hero);

    // A costume nobody wears is listed on its own.
    ASSERT_EQ(groups[2].size(), 1u);
    EXPECT_EQ(groups[2][0].progressData, &strayHat);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "stray"));

    // Random character cards: the two rare rows merge, the epic one stays apart.
    ASSERT_EQ(groups[3].size(), 2u);
    EXPECT_EQ(groups[3][0].rarity, ItemRarity::Rare);
    // Two rows of 10 out of a total of 100 add up to 20.
    EXPECT_DOUBLE_EQ(groups[3][0].chance, 20);
    EXPECT_EQ(groups[3][1].rarity, ItemRarity::Epic);
    EXPECT_DOUBLE_EQ(groups[3][1].chance, 10);
    EXPECT_TRUE(groups[3][0].IsRandomCard());

    // These cards are Rare like the merged character cards, but the business flag keeps them in a
    // group of their own.
    ASSERT_EQ(groups[4].size(), 1u);
    EXPECT_EQ(groups[4][0].type, Type::BusinessCards);
}

TEST(CrateDropRate, ChancesStayNumbersWhateverTheWeights) {
    const Progress a("a", UpgradeableType::Character, ItemRarity::Rare);
    const Progress b("b", UpgradeableType::Character, ItemRarity::Rare);
    struct Case {
        const char* name;
        std::vector<std::string> weights;
        std::vector<double> chances;
    };
    // Shares are weight over total, times 100: 1 of 4 gives 25. Two weights of 2^1023 sum to
    // 2^1024, which is beyond a double, so a plain sum would be infinite and the shares lost.
    const std::vector<Case> cases = {
        {"plain shares", {"1", "3"}, {25, 75}},
        {"all zero: alike", {"0", "0"}, {50, 50}},
        {"a negative weight counts as 0", {"-2", "2"}, {0, 100}},
        {"huge weights", {"2^1023", "2^1023"}, {50, 50}},
        {"a huge weight beside a small one", {"2^1023", "1"}, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture quiet;
        // Each row gives cards of a different character, so the result is two groups of one rate
        // each, in row order. That is why the checks read [0][0] and [1][0].
        const CrateDropRate breakdown(
            {Row(c.weights[0], std::make_shared<Cards>(&a)), Row(c.weights[1], std::make_shared<Cards>(&b))},
            [](const IProgressData&) { return nullptr; });
        ASSERT_EQ(breakdown.dropRates().size(), 2u);
        // A tolerance is used because the share of 1 beside 2^1023 is tiny but need not be exactly
        // 0.
        EXPECT_NEAR(breakdown.dropRates()[0][0].chance, c.chances[0], 1e-9);
        EXPECT_NEAR(breakdown.dropRates()[1][0].chance, c.chances[1], 1e-9);
    }
}

}  // namespace

}  // namespace crate_drop_rate_test
