/*
 * Checks the asset that prices item upgrades and says whether missing cards or soft currency may
 * be bought on impulse. Tests build the asset from JSON through one loader, either fully filled or
 * empty, and some then change its tables or settings in place. They then ask it by type, rarity
 * and zero-based level index. The amounts in the rows encode the table and entry they came from,
 * so a wrong look-up shows up as a wrong number. Refusals are checked twice, by the answer and by
 * the captured error log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CoreConfigurationData.h"
#include "data/records/UpgradeCostsConfigurationData.h"
#include "engine/testing/LogCapture.h"

namespace upgrade_costs_configuration_test {

namespace {

using Data::Configuration::UpgradeCostsConfigurationData;
using R = ItemRarity;
using T = UpgradeableType;

// The design data of an item, as far as the impulse-buy question reads it.
class ItemData final : public IProgressData {
public:
    ItemData(T type, R rarity) : type_(type), rarity_(rarity) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type_; }
    ItemRarity GetRarity() const override { return rarity_; }

private:
    T type_;
    R rarity_;
};

// Every row tells where it came from: cards = table number * 100 + entry, so a
// look-up that picks the wrong table or entry shows it.
Engine::Json Table(int tableNumber, int entries) {
    Engine::Json rows = Engine::Json::array();
    for (int i = 0; i < entries; ++i) {
        // Entries must stay below 100 to keep the numbers unique: entry 100 of table 1 would give
        // 200, the same as entry 0 of table 2.
        const int cards = tableNumber * 100 + i;
        // The three amounts differ by fixed factors, so a mixed-up column is noticed too: entry 4
        // of table 5 holds 504 cards, 252.0 liquor and 1008.0 cash.
        rows.push_back({{"_cards", cards}, {"_liquor", cards * 0.5}, {"_cash", cards * 2.0}});
    }
    return rows;
}

// Runs several times in one process, at times twice within a test, so both registrations have to
// tolerate being repeated.
std::shared_ptr<UpgradeCostsConfigurationData> Load(const Engine::Json& json) {
    CoreConfigurationData::RegisterTypes();
    RegisterUpgradeCostsConfigurationType();
    auto asset = std::make_shared<UpgradeCostsConfigurationData>();
    // Defaults go in before the JSON, so that fields the JSON leaves out keep them. In the reverse
    // order they would land on top of the loaded values.
    Engine::Fields::ApplyDefaults(*asset, "UpgradeCostsConfigurationData");
    Engine::Fields::Overwrite(*asset, json);
    return asset;
}

Engine::Json Flags(bool cards, bool liquor) {
    return {{"_cards", cards}, {"_liquor", liquor}};
}

// Table numbers run from 1 to 12 without repeats. Rare characters get five entries and costumes
// two, against three elsewhere, so a length taken from the wrong table is noticed. Outside
// characters, each type sets the flags of a single rarity; the others fall back to their defaults,
// which the impulse-buy test expects to be false.
std::shared_ptr<UpgradeCostsConfigurationData> FullAsset() {
    return Load({
        {"_commonBusinessUpgradeCosts", Table(1, 3)},
        {"_rareBusinessUpgradeCosts", Table(2, 3)},
        {"_epicBusinessUpgradeCosts", Table(3, 3)},
        {"_commonCharacterUpgradeCosts", Table(4, 3)},
        {"_rareCharacterUpgradeCosts", Table(5, 5)},
        {"_epicCharacterUpgradeCosts", Table(6, 3)},
        {"_legendaryCharacterUpgradeCosts", Table(7, 3)},
        {"_commonRepeaterUpgradeCosts", Table(8, 3)},
        {"_rareRepeaterUpgradeCosts", Table(9, 3)},
        {"_epicRepeaterUpgradeCosts", Table(10, 3)},
        {"_legendaryRepeaterUpgradeCosts", Table(11, 3)},
        {"_costumeUpgradeCosts", Table(12, 2)},
        {"_characterImpulseBuyUpgradeSettings",
         {{"_commonImpulseBuyUpgradeSettings", Flags(true, false)},
          {"_rareImpulseBuyUpgradeSettings", Flags(false, true)},
          {"_epicImpulseBuyUpgradeSettings", Flags(true, true)},
          {"_legendaryImpulseBuyUpgradeSettings", Flags(false, false)}}},
        {"_repeaterImpulseBuyUpgradeSettings", {{"_legendaryImpulseBuyUpgradeSettings", Flags(true, false)}}},
        {"_costumeImpulseBuyUpgradeSettings", {{"_epicImpulseBuyUpgradeSettings", Flags(false, true)}}},
        {"_businessImpulseBuyUpgradeSettings", {{"_rareImpulseBuyUpgradeSettings", Flags(true, true)}}},
    });
}

struct CostCase {
    T type;
    R rarity;
    // Zero-based index into the table, so valid values run from 0 to the entry count minus one.
    int32_t level;
    std::optional<int> cards;  // none: no cost
};

// A rare business at index 2 reads table 2 and must give 202. Negative indexes, indexes past the
// end, and types or rarities without a table must all give a null pointer.
TEST(UpgradeCostsConfigurationTest, EachTypeAndRarityReadsItsOwnTableUpToItsLastLevel) {
    const auto asset = FullAsset();
    const std::vector<CostCase> cases = {
        {T::Business, R::Common, 0, 100},
        {T::Business, R::Rare, 2, 202},
        {T::Business, R::Epic, 1, 301},
        {T::Business, R::Legendary, 0, std::nullopt},  // no legendary business table
        {T::Business, R::Costume, 0, std::nullopt},
        {T::Character, R::Common, 1, 401},
        {T::Character, R::Rare, 0, 500},  // a level-1 character asks index 0
        {T::Character, R::Rare, 4, 504},
        {T::Character, R::Rare, 5, std::nullopt},  // level 6: past the last entry
        {T::Character, R::Epic, 2, 602},
        {T::Character, R::Legendary, 0, 700},
        {T::Character, R::None, 0, std::nullopt},
        {T::Character, R::Costume, 0, std::nullopt},
        {T::Character, R::Common, -1, std::nullopt},
        {T::Repeater, R::Common, 2, 802},
        {T::Repeater, R::Rare, 0, 900},
        {T::Repeater, R::Epic, 1, 1001},
        {T::Repeater, R::Legendary, 2, 1102},
        {T::Repeater, R::None, 0, std::nullopt},
        // One costume table serves every rarity alike.
        {T::Costume, R::Common, 1, 1201},
        {T::Costume, R::Legendary, 1, 1201},
        {T::Costume, R::Costume, 0, 1200},
        {T::Costume, R::None, 0, 1200},
        {T::Costume, R::Costume, 2, std::nullopt},
        {UpgradeableType(9), R::Common, 0, std::nullopt},
    };
    for (const CostCase& c : cases) {
        // All rows share the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE("type " + std::to_string(int(c.type)) + " rarity " + std::to_string(int(c.rarity)) +
                     " level " + std::to_string(c.level));
        const UpgradeCosts* costs = asset->GetUpgradeCostsByRarity(c.rarity, c.level, c.type);
        if (!c.cards) {
            EXPECT_EQ(costs, nullptr);
            continue;
        }
        // A fatal assertion, because the pointer is dereferenced right below. It ends the test,
        // leaving later rows unchecked.
        ASSERT_NE(costs, nullptr);
        EXPECT_EQ(costs->cards(), *c.cards);
        EXPECT_DOUBLE_EQ(costs->liquor(), *c.cards * 0.5);
        EXPECT_DOUBLE_EQ(costs->cash(), *c.cards * 2.0);
    }
}

// Index 0 is the first entry a table could have, so a null answer shows that the empty table is
// noticed before anything is read from it.
TEST(UpgradeCostsConfigurationTest, AnEmptyAssetHasNoCostForAnyItem) {
    const auto asset = Load(Engine::Json::object());
    for (const R rarity : {R::Common, R::Rare, R::Epic, R::Legendary, R::Costume, R::None})
        for (const T type : {T::Business, T::Character, T::Costume, T::Repeater})
            EXPECT_EQ(asset->GetUpgradeCostsByRarity(rarity, 0, type), nullptr);
}

// Each bad row spoils just one amount, so every check has to work alone. NaN needs its own care:
// it compares false with everything, so a plain "less than zero" test would let it through.
TEST(UpgradeCostsConfigurationTest, ARowWithANegativeOrNonFiniteAmountIsRefusedAndLogged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<UpgradeCosts> bad = {
        {-1, 10.0, 10.0}, {1, -0.5, 10.0}, {1, 10.0, -3.0}, {1, nan, 10.0}, {1, 10.0, inf}, {1, -inf, 0.0},
    };
    auto asset = Load(Engine::Json::object());
    // Rows are written straight into the asset's own table, since standard JSON has no way to
    // write NaN or infinity.
    auto& table = asset->MutableTable(R::Epic, T::Character);
    table = bad;
    table.push_back({0, 0.0, 0.0});  // a free level is sound design data
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // A new capture for each row, so that an error logged for an earlier row cannot satisfy
        // the check for this one.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(asset->GetUpgradeCostsByRarity(R::Epic, int32_t(i), T::Character), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "refused an upgrade cost"));
    }
    Engine::Testing::LogCapture log;
    // The free level was appended after the bad rows, so its index equals their count, 6. Zero is
    // the lowest amount accepted, and it must pass without an error.
    EXPECT_NE(asset->GetUpgradeCostsByRarity(R::Epic, int32_t(bad.size()), T::Character), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

struct ImpulseCase {
    T type;
    R rarity;
    bool cards;
    // Compared with the answer to the soft-currency question.
    bool liquor;
};

// Common and rare characters have opposite flags, so swapping cards and liquor would fail. A
// legendary character is false because the JSON says so, a common repeater because the JSON omits
// it.
TEST(UpgradeCostsConfigurationTest, ImpulseBuyReadsTheFlagsOfTheItemsTypeAndRarity) {
    const auto asset = FullAsset();
    const std::vector<ImpulseCase> cases = {
        {T::Character, R::Common, true, false},   {T::Character, R::Rare, false, true},
        {T::Character, R::Epic, true, true},      {T::Character, R::Legendary, false, false},
        {T::Repeater, R::Legendary, true, false}, {T::Repeater, R::Common, false, false},
        {T::Costume, R::Epic, false, true},       {T::Costume, R::Rare, false, false},
        {T::Business, R::Rare, true, true},       {T::Business, R::Epic, false, false},
    };
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(int(c.type)) + " rarity " + std::to_string(int(c.rarity)));
        const ItemData item(c.type, c.rarity);
        EXPECT_EQ(asset->CanImpulseBuyCardsForUpgrade(item), c.cards);
        EXPECT_EQ(asset->CanImpulseBuySoftCurrencyForUpgrade(item), c.liquor);
    }
}

TEST(UpgradeCostsConfigurationTest, AnItemWithoutImpulseBuySettingsIsRefusedWithALoggedError) {
    // The loop below loads a helper asset with all costume flags set and copies that group to each
    // type. The helper lives until the end of the assignment, long enough for the copy to read it.
    auto asset = FullAsset();
    // Every flag set, so that only the refusal can answer false.
    for (const T type : {T::Business, T::Character, T::Costume, T::Repeater})
        asset->MutableImpulseBuySettings(type) = RarityImpulseBuyUpgradeSettings().Copy(
            Load({{"_costumeImpulseBuyUpgradeSettings",
                   {{"_commonImpulseBuyUpgradeSettings", Flags(true, true)},
                    {"_rareImpulseBuyUpgradeSettings", Flags(true, true)},
                    {"_epicImpulseBuyUpgradeSettings", Flags(true, true)},
                    {"_legendaryImpulseBuyUpgradeSettings", Flags(true, true)}}}})
                ->MutableImpulseBuySettings(T::Costume));
    // The first two items have a known type but a rarity without settings; the third has a usable
    // rarity but an unknown type.
    for (const ItemData& item : {ItemData(T::Costume, R::Costume), ItemData(T::Character, R::None),
                                 ItemData(UpgradeableType(9), R::Rare)}) {
        // One capture spans both questions, so an error from either of them satisfies the log
        // check.
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(asset->CanImpulseBuyCardsForUpgrade(item));
        EXPECT_FALSE(asset->CanImpulseBuySoftCurrencyForUpgrade(item));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no impulse-buy settings"));
    }
    // The counter-check: the same asset answers true for a rarity that has settings, so the false
    // answers above do not come from unset flags.
    EXPECT_TRUE(asset->CanImpulseBuyCardsForUpgrade(ItemData(T::Costume, R::Legendary)));
}

}  // namespace

}  // namespace upgrade_costs_configuration_test
