/*
 * Covers a repeater's data with its perks per level, and the owned Repeater record that is bound
 * to such data. Levels count from 1 and the stored lists from 0, so level n reads entry n - 1, and
 * the tests go past the ends of those lists. A Repeater registers with the economy under the hash
 * of its data's name and takes its upgrade price from the data's shard entries or from the
 * player's cost table. RepeaterUtilities looks up the perk of a level and turns its reward into
 * display names.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemKinds.h"
#include "economy/RepeaterFixture.h"
#include "economy/model/EconomyService.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyProviderType.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterState.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"

namespace repeater_data_test {

namespace {

using Engine::TimeSpan;
using Testing::FakeCrateItem;

class RepeaterDataTest : public Testing::RepeaterFixture {};

// A random-card reward whose flags the test sets.
class RandomCards final : public Engine::Asset, public RandomCardCrateItemData {
public:
    // Fixed answers, so the names under test depend on the include flags and the rarity alone.
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
};

// Level 3 gives 1 * 1.5 * 2 = 3, and higher levels stay there because the list ends. Levels of 0
// and below multiply nothing and give 1.
TEST_F(RepeaterDataTest, TheTimerReductionMultiplierIsTheProductOfThePerksUpToTheLevel) {
    const auto repeater = MakeData(3600, {1.0f, 1.5f, 2.0f});
    const std::vector<std::pair<int32_t, double>> cases = {{-1, 1}, {0, 1}, {1, 1}, {2, 1.5},
                                                           {3, 3},  {4, 3}, {9, 3}};
    for (const auto& [level, multiplier] : cases)
        EXPECT_DOUBLE_EQ(repeater->GetTimerReductionMultiplier(level), multiplier) << "level " << level;
}

TEST_F(RepeaterDataTest, ASpeedMultiplierThatIsNotAPositiveNumberCountsAsNone) {
    for (const float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Engine::Testing::LogCapture logs;
        const auto repeater = MakeData(3600, {2.0f, bad, 1.5f});
        EXPECT_DOUBLE_EQ(repeater->GetTimerReductionMultiplier(1), 2) << bad;
        // The bad second perk counts as 1, so 2 * 1 * 1.5 = 3. Multiplying by it would give 0, a
        // negative number, NaN or infinity. The repeated call checks that the error is not logged
        // again.
        EXPECT_DOUBLE_EQ(repeater->GetTimerReductionMultiplier(3), 3) << bad;
        EXPECT_DOUBLE_EQ(repeater->GetTimerReductionMultiplier(3), 3) << bad;
        // Once per data, however often the map asks.
        EXPECT_EQ(logs.Count(Engine::LogType::Error), 1u) << bad;
    }
}

// Past the list the perk and reward look-ups return null instead of throwing, so callers have to
// check. Two perks answer levels 0 to 2; level 3 is beyond them.
TEST_F(RepeaterDataTest, PerkLookUpsTreatLevelsZeroAndOneAlikeAndEndWithTheList) {
    const auto repeater = MakeData(3600, {1.0f, 2.0f});
    const auto first = RepeaterUtilities::GetUpgradePerkAtLevel(*repeater, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RepeaterUtilities::GetUpgradePerkAtLevel(*repeater, 1), first);
    EXPECT_NE(RepeaterUtilities::GetUpgradePerkAtLevel(*repeater, 2), first);
    EXPECT_EQ(RepeaterUtilities::GetUpgradePerkAtLevel(*repeater, 3), nullptr);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterReward(*repeater, 3), nullptr);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterReward(*repeater, 1).get(), &RewardOf(*repeater, 0));
}

// A level's reward quantity is compared with that of the level before. Level 2 moves to 5 from
// another quantity, level 3 stays at 5, and level 4 has no perk to compare.
TEST_F(RepeaterDataTest, ANewRewardNeedsTwoDifferentPerksWhoseQuantitiesDiffer) {
    const auto repeater = MakeData(3600, {1.0f, 1.0f, 1.0f});
    RewardOf(*repeater, 1).quantity = 5;
    RewardOf(*repeater, 2).quantity = 5;
    // Level 1 compares the first perk with itself.
    EXPECT_FALSE(RepeaterUtilities::HasNewRewardUpgradePerkAtLevel(*repeater, 1));
    EXPECT_TRUE(RepeaterUtilities::HasNewRewardUpgradePerkAtLevel(*repeater, 2));
    EXPECT_FALSE(RepeaterUtilities::HasNewRewardUpgradePerkAtLevel(*repeater, 3));
    EXPECT_FALSE(RepeaterUtilities::HasNewRewardUpgradePerkAtLevel(*repeater, 4));
}

// The first argument is an index from 0, so 1 changes the reward of level 2. Even the untouched
// first perk is a new object afterwards, so a perk kept from before the call is out of date.
TEST_F(RepeaterDataTest, SetRewardAmountSetsBothBoundsAndRebuildsThePerks) {
    const auto repeater = MakeData(3600, {1.0f, 2.0f});
    const auto before = repeater->upgradeBonuses().front();
    repeater->SetRewardAmount(1, 40);
    EXPECT_EQ(RewardOf(*repeater, 1).quantityBounds, std::make_pair(40.0, 40.0));
    EXPECT_NE(repeater->upgradeBonuses().front(), before);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterReward(*repeater, 2)->GetRewardItemQuantity(), 40);

    // An index past the list, a negative index and an entry whose reward reference is empty are
    // all ignored, and the perks are not rebuilt.
    const auto kept = repeater->upgradeBonuses().front();
    repeater->SetRewardAmount(2, 9);
    repeater->SetRewardAmount(-1, 9);
    *repeater->_upgradeBonuses[0]._reward = {};
    repeater->SetRewardAmount(0, 9);
    EXPECT_EQ(repeater->upgradeBonuses().front(), kept);
}

TEST_F(RepeaterDataTest, TheDataReadsItsStoredFields) {
    // One hour and 30 minutes add up to the 90 expected below. The second perk is an empty JSON
    // object and gets the default multiplier of 1, so level 2 gives 2 * 1 = 2.
    auto record = Engine::Fields::FromJson(
        "RepeaterData",
        Engine::Json{{"_baseCollectTime", {{"_hours", 1}, {"_minutes", 30}}},
                     {"_upgradeBonuses", {{{"_speedMultiplier", 2.0}}, Engine::Json::object()}},
                     {"_shardType", 3},
                     {"_shardUpgradeCosts", {{{"_shards", 4}, {"_liquor", 7}}}}});
    const auto* repeater = dynamic_cast<RepeaterData*>(record.get());
    ASSERT_NE(repeater, nullptr);
    EXPECT_EQ(repeater->baseCollectTime(), TimeSpan::FromMinutes(90));
    EXPECT_DOUBLE_EQ(repeater->GetTimerReductionMultiplier(2), 2.0);
    EXPECT_EQ(repeater->_upgradeBonuses[1].speedMultiplier(), 1.0f);
    EXPECT_EQ(repeater->_shardType, ShardData::RewardType::Generic);
    ASSERT_EQ(repeater->_shardUpgradeCosts.size(), 1u);
    EXPECT_EQ(repeater->_shardUpgradeCosts[0].shards(), 4);
    EXPECT_EQ(repeater->GetAssociatedUpgradeableType(), UpgradeableType::Repeater);
}

TEST_F(RepeaterDataTest, ARepeaterRecordBindsItsDataOnceAndStartsUnstartedAtLevelOne) {
    // The data's name is the last part of this path, Jar, and the warnings and the economy id use
    // it.
    const auto repeater = MakeData(3600, {1.0f}, "Data/Repeaters/Jar");
    Repeater owned(repeater);
    EXPECT_EQ(owned.repeaterData(), repeater);
    EXPECT_EQ(owned.repeaterDataName(), "Jar");
    EXPECT_EQ(owned.level(), 1);
    EXPECT_EQ(owned.startTimeUtc(), Engine::DateTime::MinValue());
    EXPECT_EQ(owned.GetUpgradeableType(), UpgradeableType::Repeater);

    Engine::Testing::LogCapture log;
    // A bound repeater refuses other data, and null as well, with a warning and no exception. The
    // first data stays bound until it is unregistered.
    owned.RegisterAbstractCharacterData(MakeData(60, {}, "Data/Repeaters/Other"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Trying to register Other instead of current Jar"));
    EXPECT_EQ(owned.repeaterData(), repeater);
    owned.RegisterAbstractCharacterData(nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Data to register is null"));

    owned.UnregisterAbstractCharacterData();
    EXPECT_EQ(owned.repeaterData(), nullptr);
    EXPECT_EQ(owned.repeaterDataName(), "");
    EXPECT_EQ(RepeaterState().startTimeUtc(), Engine::DateTime::MinValue());
}

TEST_F(RepeaterDataTest, ABoundRepeaterIsTheEconomysProviderOfItsLevelUntilItGoes) {
    const auto repeater = MakeData(3600, {1.0f}, "Data/Repeaters/Jar");
    // Making the record with its data is enough to register it as a provider; no separate call is
    // needed.
    auto owned = std::make_shared<Repeater>(repeater);
    EXPECT_TRUE(EconomyService::IsRegistered(*owned));
    EXPECT_EQ(owned->GetEconomyID(), GetEconomyStringHash("Jar"));

    const EconomyProviderType* type = EconomyProviderType::Of(*owned);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name(), "Repeater");
    const EconomyProperty* level = type->FindProperty("level");
    ASSERT_NE(level, nullptr);
    std::vector<std::string> changed;
    auto listening =
        owned->PropertyChanged.Subscribe([&](const std::string& key) { changed.push_back(key); });
    // Writing through the economy property sets the record's level and raises the event. Setting
    // the same 4 again raises nothing, so one entry is heard.
    level->write(*owned, 4);
    owned->SetLevel(4);
    EXPECT_EQ(level->read(*owned), 4);
    EXPECT_EQ(changed, (std::vector<std::string>{"level"}));

    owned->UnregisterAbstractCharacterData();
    EXPECT_FALSE(EconomyService::IsRegistered(*owned));
    // With an economy that names it, a live repeater is bound to its
    // reference, and a released one lets the reference go.
    auto economy = std::make_shared<Economy>();
    const auto reference =
        EconomyBindingProviderReference::Create("jar", GetEconomyStringHash("Jar"), type, economy);
    economy->AddBindingProviderReference(reference);
    EconomyService service;
    service.SetEconomy(economy);
    EconomyService::SetMain(&service);
    // `owned` has let its data go by now, so it does not compete with `live` for the one reference
    // that the hash of Jar matches.
    auto live = std::make_shared<Repeater>(repeater);
    EXPECT_EQ(reference->boundProvider(), live.get());
    // This drops the only owner, so the record is destroyed and must unbind itself, or the
    // reference would keep a dangling pointer.
    live.reset();
    EXPECT_EQ(reference->boundProvider(), nullptr);
    // main would otherwise still point at the local service after the test.
    EconomyService::SetMain(nullptr);
}

TEST_F(RepeaterDataTest, PreloadingCallsBackWithTheData) {
    const auto repeater = MakeData(60, {});
    RepeaterData* done = nullptr;
    auto* runner = Engine::Node::Create("Preload")->AddComponent<Engine::SerializableComponent>();
    // The preload is a routine, so it needs a component to run it and frames to finish in. The
    // callback gets the data itself, which is why addresses are compared.
    runner->StartRoutine(repeater->PreloadRoutine([&](RepeaterData& data) { done = &data; }));
    driver.Step(2);
    EXPECT_EQ(done, repeater.get());
}

TEST_F(RepeaterDataTest, AGenericShardRepeaterPaysItsShardEntryWhileANextPerkExists) {
    const auto repeater = MakeData(3600, {1.0f, 1.0f, 1.0f});
    repeater->_shardType = ShardData::RewardType::Generic;
    repeater->_shardUpgradeCosts.resize(2);
    // Index 1 holds the price of leaving level 2; setting only this entry to 12 shows that it is
    // the one read.
    Engine::Fields::Overwrite(repeater->_shardUpgradeCosts[1], Engine::Json{{"_shards", 12}});
    Repeater owned(repeater);

    owned.SetLevel(2);
    const auto cost = std::dynamic_pointer_cast<const ShardUpgradeCosts>(owned.GetUpgradeCost());
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->shards(), 12);
    // Level 3 has no further perk, and no third entry either.
    owned.SetLevel(3);
    EXPECT_EQ(owned.GetUpgradeCost(), nullptr);
    // The shard price comes from the data alone, so the player's cost table is not asked.
    EXPECT_TRUE(player.upgradeCostQueries.empty());
}

TEST_F(RepeaterDataTest, AnyOtherRepeaterPaysTheCardRowOfItsLevelUntilTheLastPerk) {
    const auto repeater = MakeData(3600, {1.0f, 1.0f, 1.0f});
    repeater->_rarity = ItemRarity::Epic;
    // Row 1 belongs to level 2: the table is asked with the level minus 1, as the recorded query
    // shows, together with the rarity and the upgradeable type.
    player.upgradeCosts[1] = UpgradeCosts(8, 20, 0);
    Repeater owned(repeater);
    owned.SetLevel(2);
    const auto cost = std::dynamic_pointer_cast<const UpgradeCosts>(owned.GetUpgradeCost());
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->cards(), 8);
    ASSERT_EQ(player.upgradeCostQueries.size(), 1u);
    EXPECT_EQ(player.upgradeCostQueries[0].rarity, ItemRarity::Epic);
    EXPECT_EQ(player.upgradeCostQueries[0].upgradeLevel, 1);
    EXPECT_EQ(player.upgradeCostQueries[0].type, UpgradeableType::Repeater);
    owned.SetLevel(3);
    EXPECT_EQ(owned.GetUpgradeCost(), nullptr);
}

TEST_F(RepeaterDataTest, APremiumPriceNeedsARarityFromCommonToLegendary) {
    const auto repeater = MakeData(3600, {1.0f}, "Data/Repeaters/Odd");
    repeater->_rarity = ItemRarity::Costume;
    Repeater owned(repeater);
    Engine::Testing::LogCapture log;
    // Costume lies outside the priced rarities. The call both throws and logs, and the log names
    // the data, so the wrong asset can be found.
    EXPECT_THROW(owned.GetZoltcoinCost(3), Engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "ItemRarity is none for Odd repeater object."));
}

TEST_F(RepeaterDataTest, TheShortTypeNameFollowsTheRewardOfThePlayersLevel) {
    const auto repeater = MakeData(3600, {1.0f, 1.0f});
    auto cards = std::make_shared<RandomCards>();
    cards->_rarity = ItemRarity::Rare;
    *repeater->_upgradeBonuses[1]._reward =
        Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceDataAsset,
                                 Engine::Asset>(cards);
    Own(repeater, 2);

    struct Case {
        bool business, character, repeaterCards, repeaterCostume, characterCostume;
        std::string expected;
    };
    // A single kind of card is named, with the rarity in front for characters and repeaters but
    // not for business or character costume cards. As soon as two kinds are included, the name
    // falls back to the rarity and Card.
    const std::vector<Case> cases = {
        {false, false, true, false, false, "Rare Repeater Card"},
        {false, true, false, false, false, "Rare Character Card"},
        {true, false, false, false, false, "Business Card"},
        {false, false, false, false, true, "Costume Card"},
        {true, true, false, false, false, "Rare Card"},
        {false, false, false, true, true, "Rare Card"},
    };
    for (const Case& c : cases) {
        cards->_includeBusinessCards = c.business;
        cards->_includeCharacterCards = c.character;
        cards->_includeRepeaterCards = c.repeaterCards;
        cards->_includeRepeaterCostumeCards = c.repeaterCostume;
        cards->_includeCharacterCostumeCards = c.characterCostume;
        EXPECT_EQ(RepeaterUtilities::GetRepeaterTypeShortName(*repeater, UserDataContent::Permanent),
                  c.expected);
    }
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTypeName(*repeater, UserDataContent::Permanent),
              "Yields Rare Card");

    // The last case left just the two costume flags set, so clearing them leaves no kind at all.
    // That gives an empty name and a logged error, not an exception.
    cards->_includeCharacterCostumeCards = false;
    cards->_includeRepeaterCostumeCards = false;
    Engine::Testing::LogCapture log;
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTypeShortName(*repeater, UserDataContent::Permanent), "");
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "No card types were specified for RandomCardCrateItemData"));

    // At level 1 the reward is the first perk's plain item.
    player.repeaters.clear();
    // With the earlier record removed, the player's level is 1 again and the first perk's reward
    // decides the name.
    Own(repeater, 1);
    RewardOf(*repeater, 0).contentType = CrateContentType::Shard;
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTypeShortName(*repeater, UserDataContent::Permanent), "Shards");
    // A content type without a short name throws, unlike the missing card kinds above, which are
    // only logged.
    RewardOf(*repeater, 0).contentType = CrateContentType::Avatar;
    EXPECT_THROW(RepeaterUtilities::GetRepeaterTypeShortName(*repeater, UserDataContent::Permanent),
                 Engine::NotImplementedException);
}

}  // namespace

}  // namespace repeater_data_test
