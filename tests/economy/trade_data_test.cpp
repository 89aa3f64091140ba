/*
 * Checks how trade records describe their two sides and how a DynamicTradeData rule expands into
 * concrete trades. A test fills the fixture's Sources with characters, businesses, active entries
 * or a season index, sets fields on a rule, and calls GenerateTradeData. The results are mostly
 * compared through their generated names, which hold both sides, their quantities and the rule's
 * name, so a wrong pairing, quantity or order fails the comparison. Sources reads associated
 * characters through a callback into a map the test can fill after set-up.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/DynamicTradeData.h"
#include "economy/records/TradeData.h"
#include "engine/testing/LogCapture.h"

namespace trade_data_test {

namespace {

using Sources = DynamicTradeData::Sources;

// A character whose upgrade business the test names.
class Character final : public CharacterData {
public:
    const BusinessData* upgradeBusinessData() const override { return upgrades; }
    // Not owned: the test has to keep the business alive while trades are generated. Null means
    // the character acts on no business.
    const BusinessData* upgrades = nullptr;
};

// The folder in front of the name is dropped in trade descriptions, so a business made as "Mill"
// appears as "Mill(4)" in the expected strings.
std::shared_ptr<BusinessData> Business(const std::string& name, ItemRarity rarity) {
    auto business = std::make_shared<BusinessData>();
    business->name = "Data/Businesses/" + name;
    business->_businessRarity = rarity;
    return business;
}

std::shared_ptr<Character> MakeCharacter(const std::string& name, ItemRarity rarity,
                                         int32_t unlockSeason = 1) {
    auto character = std::make_shared<Character>();
    character->name = "Data/Characters/" + name;
    character->_rarity = rarity;
    character->_unlockSeason = unlockSeason;
    return character;
}

// The two quantities differ on purpose of reading the results: "(4)" always marks the taken side
// and "(2)" the given side. The sides themselves are left unset, and a test picks a currency or an
// upgradeable type for each.
std::shared_ptr<DynamicTradeData> Rule(const std::string& name) {
    auto rule = std::make_shared<DynamicTradeData>();
    rule->name = "Data/Trades/" + name;
    rule->_takesQuantity = 4;
    rule->_givesQuantity = 2;
    return rule;
}

// Keeps the order in which the trades were generated, so comparing the result with a list also
// pins that order and any repeats.
std::vector<std::string> Names(const std::vector<std::shared_ptr<RuntimeTradeData>>& trades) {
    std::vector<std::string> names;
    for (const auto& trade : trades)
        names.push_back(trade->assetName());
    return names;
}

// Shared inputs for the rules. Businesses are looked up by address in the associated map, so a
// test must use the same object for the map key and for the entries in sources.
class TradeDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to run before the first test builds a TradeData from its type name through
        // Engine::Fields::FromJson.
        RegisterTradeDataTypes();
        // Captures the fixture, not a copy of the map, so associations added later in a test are
        // seen. The returned pointer refers to the map's own vector, and null stands for a
        // business without an entry.
        sources.associatedCharacters = [this](const AbstractBusinessData& business) {
            const auto found = associated.find(&business);
            return found == associated.end() ? nullptr : &found->second;
        };
    }
    // Appends without checking for duplicates. The required character may be null, and the level
    // is the one the automation level filter compares with its bounds.
    void Activate(const std::shared_ptr<BusinessData>& business, const std::shared_ptr<Character>& required,
                  int32_t level = 0) {
        sources.activeBusinesses.push_back({business, required, level});
    }

    Sources sources;
    std::map<const AbstractBusinessData*, std::vector<std::shared_ptr<CharacterData>>> associated;
};

TEST_F(TradeDataTest, ATradeDescribesItsSidesAndNeverTakesOrGivesLessThanNothing) {
    const auto character = MakeCharacter("CharacterA", ItemRarity::Rare);
    // Takes 50 Liquor and gives 3 of the character, with no trader. The cast to IProgressData
    // selects the form of Create that has an asset on the giving side.
    auto trade = RuntimeTradeData::Create(nullptr, false, 50, UserDataCurrency::Liquor, 3,
                                          std::shared_ptr<IProgressData>(character));
    EXPECT_EQ(trade->GetTakesDescription(), "Liquor(50)");
    EXPECT_EQ(trade->GetGivesDescription(), "CharacterA(3)");
    EXPECT_TRUE(trade->TakesCurrency());
    EXPECT_FALSE(trade->TakesAsset());
    EXPECT_TRUE(trade->GivesAsset());
    EXPECT_FALSE(trade->GivesCurrency());
    // The name is built from the trade passed in plus the rule's own name; the trade need not have
    // been generated by that rule.
    EXPECT_EQ(Rule("RuleA")->GenerateTradeDataName(*trade), "Liquor(50) -> CharacterA(3) (RuleA)");

    // The negative quantity tests the lower bound: -5 is read as 0, while the fractional 2.5 is
    // kept as it is. The currencies are stored as numbers, 0 reading back as Cash and 1 as
    // ZoltCoins.
    auto stored = Engine::Fields::FromJson("TradeData", Engine::Json{{"_takesQuantity", -5},
                                                                     {"_takesCurrency", 0},
                                                                     {"_givesQuantity", 2.5},
                                                                     {"_givesCurrency", 1},
                                                                     {"_removeFromPoolWhenComplete", true}});
    // The cast pointer borrows from stored, which keeps ownership for the rest of the test.
    auto* design = dynamic_cast<TradeData*>(stored.get());
    ASSERT_NE(design, nullptr);
    // ToString shows only "TradeB": both the folder and the extension are cut off.
    design->name = "Trades/TradeB.asset";
    EXPECT_EQ(design->takesQuantity(), 0);
    EXPECT_TRUE(design->removeFromPoolWhenComplete());
    EXPECT_EQ(design->ToString(), "TradeData (name: TradeB, Cash(0), ZoltCoins(2.5))");
    // An empty asset reference leaves the side without an asset.
    EXPECT_EQ(design->takesAsset(), nullptr);
    EXPECT_EQ(design->tradeCharacter(), nullptr);
}

TEST_F(TradeDataTest, ARuleTakingCharactersForCurrencyOffersOnlyThoseThePlayersSeasonReached) {
    const auto early = MakeCharacter("Early", ItemRarity::Rare, 1);
    const auto late = MakeCharacter("Late", ItemRarity::Rare, 3);
    // Plain is Common, so the rule's Rare filter leaves it out in both seasons, whatever its
    // unlock season.
    sources.allCharacters = {early, late, MakeCharacter("Plain", ItemRarity::Common)};
    auto rule = Rule("Sell");
    rule->_takesUpgradeable = UpgradeableType::Character;
    rule->_takesRarity = ItemRarity::Rare;
    rule->_givesCurrency = UserDataCurrency::Cash;

    // Early unlocks in season 1 and passes, Late unlocks in season 3 and is held back at index 2.
    sources.seasonIndex = 2;
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Early(4) -> Cash(2) (Sell)"}));
    // The bound is inclusive: a character unlocking in season 3 is offered as soon as the index is
    // 3.
    sources.seasonIndex = 3;
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Early(4) -> Cash(2) (Sell)", "Late(4) -> Cash(2) (Sell)"}));
}

TEST_F(TradeDataTest, ACurrencyForCharacterRuleGivesTheRequiredCharactersOfTheSeason) {
    const auto shared = MakeCharacter("Shared", ItemRarity::Epic);
    // Two active businesses require the same character, and the rule yields one trade for each
    // entry, so Shared is expected twice. Other is Rare and falls to the Epic filter.
    // allCharacters stays empty, which shows that the given characters come from the active
    // entries.
    Activate(Business("Mill", ItemRarity::Common), shared);
    Activate(Business("Forge", ItemRarity::Common), shared);
    Activate(Business("Dock", ItemRarity::Common), MakeCharacter("Other", ItemRarity::Rare));
    auto rule = Rule("Buy");
    rule->_takesCurrency = UserDataCurrency::ZoltCoins;
    rule->_givesUpgradeable = UpgradeableType::Character;
    rule->_givesRarity = ItemRarity::Epic;
    const auto trades = rule->GenerateTradeData(sources);
    EXPECT_EQ(Names(trades), (std::vector<std::string>{"ZoltCoins(4) -> Shared(2) (Buy)",
                                                       "ZoltCoins(4) -> Shared(2) (Buy)"}));
    // The trade refers to the very character of the entry, not to a copy of it.
    EXPECT_EQ(trades[0]->givesAsset().get(), shared.get());
    EXPECT_EQ(trades[0]->takesCurrency(), UserDataCurrency::ZoltCoins);
    EXPECT_FALSE(trades[0]->TakesAsset());

    // Both sides currency: one trade.
    auto swap = Rule("Swap");
    swap->_takesCurrency = UserDataCurrency::Liquor;
    swap->_givesCurrency = UserDataCurrency::Cash;
    EXPECT_EQ(Names(swap->GenerateTradeData(sources)),
              (std::vector<std::string>{"Liquor(4) -> Cash(2) (Swap)"}));
}

TEST_F(TradeDataTest, CostumeSidesAreRefusedWithAnError) {
    auto rule = Rule("Dress");
    rule->_takesCurrency = UserDataCurrency::Cash;
    rule->_givesUpgradeable = UpgradeableType::Costume;
    Engine::Testing::LogCapture log;
    // An unsupported side gives an empty list and an error naming the rule, rather than a partial
    // trade.
    EXPECT_TRUE(rule->GenerateTradeData(sources).empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Dress: Costumes not supported in Trades"));

    // Moves the costume to the taking side, with a currency to give. The costume type set earlier
    // on the giving side remains, yet only one error is expected.
    rule->_takesCurrency = UserDataCurrency::None;
    rule->_takesUpgradeable = UpgradeableType::Costume;
    rule->_givesCurrency = UserDataCurrency::Cash;
    // Without clearing, the error of the first call would be counted too and the count of 1 would
    // not hold.
    log.Clear();
    EXPECT_TRUE(rule->GenerateTradeData(sources).empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(TradeDataTest, WithoutAFilterABusinessMayBeTradedForItself) {
    const auto mill = Business("Mill", ItemRarity::Rare);
    const auto forge = Business("Forge", ItemRarity::Common);
    sources.allBusinesses = {mill, forge};
    // Both businesses are active without a required character. Forge is Common and fails the Rare
    // filter on both sides, which leaves Mill as the only candidate to take and to give.
    Activate(mill, nullptr);
    Activate(forge, nullptr);
    auto rule = Rule("Swap");
    rule->_takesUpgradeable = UpgradeableType::Business;
    rule->_takesRarity = ItemRarity::Rare;
    rule->_givesUpgradeable = UpgradeableType::Business;
    rule->_givesRarity = ItemRarity::Rare;
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Mill(4) -> Mill(2) (Swap)"}));
}

TEST_F(TradeDataTest, TheSameBusinessFilterOffersTheBusinessesAssociatedCharacters) {
    const auto mill = Business("Mill", ItemRarity::Rare);
    const auto idle = Business("Idle", ItemRarity::Rare);
    const auto miller = MakeCharacter("Miller", ItemRarity::Rare);
    const auto baker = MakeCharacter("Baker", ItemRarity::Rare);
    // Its rarity is Common, so although it is associated with the mill, the rule's Rare filter
    // drops it from the given characters.
    const auto rareOther = MakeCharacter("Common", ItemRarity::Common);
    // The influence together with the upgrade business ties the miller to the mill. Baker gets
    // neither here, so it can be given but opens no trade when characters are the taken side.
    miller->businessInfluence = BusinessInfluence::One;
    miller->upgrades = mill.get();
    associated[mill.get()] = {miller, baker, rareOther};
    associated[idle.get()] = {baker};
    // Idle is listed and has an associated character, but only the mill is activated below, so
    // Idle must produce no trade.
    sources.allBusinesses = {mill, idle};
    sources.allCharacters = {miller, baker};
    Activate(mill, miller);

    auto rule = Rule("Kin");
    rule->_takesUpgradeable = UpgradeableType::Business;
    rule->_takesRarity = ItemRarity::Rare;
    rule->_givesUpgradeable = UpgradeableType::Character;
    rule->_givesRarity = ItemRarity::Rare;
    rule->_upgradeableForUpgradeableTargetSameBusiness = true;
    // Both filter flags: the same-business filter holds.
    rule->_upgradeableForUpgradeableBusinessAutomationLevelRange = true;
    EXPECT_EQ(rule->filterType(), DynamicTradeData::FilterType::TargetSameBusiness);
    // The idle business is not active this season.
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Mill(4) -> Miller(2) (Kin)", "Mill(4) -> Baker(2) (Kin)"}));

    // A character acting on one active business: that business's characters but itself.
    rule->_takesUpgradeable = UpgradeableType::Character;
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Miller(4) -> Baker(2) (Kin)"}));
    // ...or the business itself; a taken business gives no business.
    rule->_givesUpgradeable = UpgradeableType::Business;
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Miller(4) -> Mill(2) (Kin)"}));
    // With this filter the combination of business for business has no result at all, unlike the
    // unfiltered rule, which pairs Mill with itself.
    rule->_takesUpgradeable = UpgradeableType::Business;
    EXPECT_TRUE(rule->GenerateTradeData(sources).empty());
}

TEST_F(TradeDataTest, TheAutomationLevelFilterMatchesTheEntriesLevelsToTheBounds) {
    const auto low = Business("Low", ItemRarity::Common);
    const auto mid = Business("Mid", ItemRarity::Common);
    const auto high = Business("High", ItemRarity::Common);
    const auto lowHand = MakeCharacter("LowHand", ItemRarity::Rare);
    const auto midHand = MakeCharacter("MidHand", ItemRarity::Rare);
    const auto highHand = MakeCharacter("HighHand", ItemRarity::Rare);
    // Levels 1, 5 and 9 lie on the edges of the ranges set below, so an exclusive comparison at
    // either end would lose trades.
    Activate(low, lowHand, 1);
    Activate(mid, midHand, 5);
    Activate(high, highHand, 9);
    sources.allBusinesses = {low, mid, high};

    auto rule = Rule("Climb");
    rule->_takesUpgradeable = UpgradeableType::Business;
    rule->_takesRarity = ItemRarity::Common;
    rule->_givesUpgradeable = UpgradeableType::Character;
    rule->_givesRarity = ItemRarity::Rare;
    rule->_upgradeableForUpgradeableBusinessAutomationLevelRange = true;
    // Taken levels run from 1 to 5 and given levels from 5 to 9, both inclusive. Low (1) and Mid
    // (5) can be taken, the hands of Mid (5) and High (9) can be given, which makes two times two
    // trades.
    rule->_minTakesUpgradeableBusinessAutomationLevel = 1;
    rule->_maxTakesUpgradeableBusinessAutomationLevel = 5;
    rule->_minGivesUpgradeableBusinessAutomationLevel = 5;
    rule->_maxGivesUpgradeableBusinessAutomationLevel = 9;
    EXPECT_EQ(rule->filterType(), DynamicTradeData::FilterType::TargetDifferentAutomationLevels);
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Low(4) -> MidHand(2) (Climb)", "Low(4) -> HighHand(2) (Climb)",
                                        "Mid(4) -> MidHand(2) (Climb)", "Mid(4) -> HighHand(2) (Climb)"}));

    // Businesses for businesses leave out the taken business's own entry.
    rule->_givesUpgradeable = UpgradeableType::Business;
    rule->_givesRarity = ItemRarity::Common;
    // Mid at level 5 fits both ranges but is not paired with itself, so three trades remain
    // instead of four.
    EXPECT_EQ(Names(rule->GenerateTradeData(sources)),
              (std::vector<std::string>{"Low(4) -> Mid(2) (Climb)", "Low(4) -> High(2) (Climb)",
                                        "Mid(4) -> High(2) (Climb)"}));
}

TEST_F(TradeDataTest, ARuntimeRuleCopiesItsSourceWithItsOwnCharacter) {
    auto source = Rule("Base");
    source->_takesCurrency = UserDataCurrency::Cash;
    source->_givesCurrency = UserDataCurrency::Liquor;
    source->_removeFromPoolWhenComplete = true;
    const auto trader = MakeCharacter("Trader", ItemRarity::Common);
    // The copy takes the source's name, sides and removal flag, while the trader passed here
    // becomes its trade character.
    const auto copy = RuntimeDynamicTradeData::Create(trader, *source);
    EXPECT_EQ(copy->assetName(), "Base");
    EXPECT_EQ(copy->tradeCharacter(), trader);
    // Both sides are currencies, so exactly one trade comes out. It must carry on the copy's
    // trader and removal flag, not just the quantities.
    const auto trades = copy->GenerateTradeData(sources);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0]->tradeCharacter(), trader);
    EXPECT_TRUE(trades[0]->removeFromPoolWhenComplete());
    EXPECT_EQ(trades[0]->assetName(), "Cash(4) -> Liquor(2) (Base)");
}

}  // namespace

}  // namespace trade_data_test
