/*
 * Checks the design record of a character: its names, unlock rules, level multipliers and shard
 * link, plus the perk arithmetic beside it. The fixture holds one shared record, and a test that
 * needs a player or loaded content sets function-valued sources on CharacterDataSources. The
 * record's getters call these sources, so a test changes a captured local and calls the getter
 * again to see the other answer. The sources are shared by the whole program and must not outlive
 * the test that set them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/DataLists.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "economy/records/UpgradeCharacterSequenceData.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Fields.h"
#include "engine/testing/FrameDriver.h"
#include "events/records/SkinData.h"

namespace character_data_test {

namespace {

using Text = Moorfield::Services::Localization::LocalizableString;

// The sources each test sets; all cleared at the end.
class CharacterDataTest : public ::testing::Test {
protected:
    // The record already exists when this body runs, because the member initializer of baker comes
    // first.
    CharacterDataTest() {
        RegisterCharacterRecordTypes();
        // The fallback name the tests expect is "Baker", so the folder and the extension of this
        // path are dropped.
        baker->name = "Characters/Baker.asset";
    }
    // The installed lambdas capture locals of the test body by reference, and those are gone by
    // now. Replacing the whole set with an empty one keeps a later test from calling into them.
    ~CharacterDataTest() override { CharacterDataSources::Install({}); }

    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
};

// The two fields fall back independently of each other. With the data name "The Baker" and no card
// type, the card type is "Baker": it comes from the asset's name and not from the data name.
TEST_F(CharacterDataTest, NamesAndCardTypesFallBackToTheAssetsName) {
    struct Case {
        const char* dataName;
        const char* cardType;
        const char* expectedDataName;
        const char* expectedCardType;
    };
    for (const Case& c : {Case{"", "", "Baker", "Baker"}, Case{"The Baker", "", "The Baker", "Baker"},
                          Case{"", "baker_cards", "Baker", "baker_cards"},
                          Case{"The Baker", "baker_cards", "The Baker", "baker_cards"}}) {
        baker->_dataName = c.dataName;
        baker->_cardType = c.cardType;
        EXPECT_EQ(baker->GetDataName(), c.expectedDataName) << c.dataName << "/" << c.cardType;
        EXPECT_EQ(baker->GetLegacyCardType(), c.expectedCardType) << c.dataName << "/" << c.cardType;
    }
}

TEST_F(CharacterDataTest, ANewAssetIsAnEpicCharacterOfOneBusinessAndReadsItsDesignFields) {
    const CharacterData fresh;
    EXPECT_EQ(fresh.GetRarity(), ItemRarity::Epic);
    EXPECT_EQ(fresh.GetAssociatedBusinessInfluence(), BusinessInfluence::One);
    EXPECT_EQ(fresh.GetAssociatedUpgradeableType(), UpgradeableType::Character);

    CharacterData read;
    // Defaults go in before the JSON, so a field the JSON leaves out, such as the rarity here,
    // ends up with the value of a new asset.
    Engine::Fields::ApplyDefaults(read, "CharacterData");
    Engine::Fields::Overwrite(
        read, {{"_ownedByDefault", true},
               {"_isSubscriptionProduct", true},
               {"_unlockSeason", 3},
               {"_displayName", {{"_text", "Baker"}}},
               {"_genericShardUnlockCost", {{"_shards", 7}, {"_liquor", 2}}},
               {"_upgradeBonuses",
                Engine::Json::array({{{"_payoutMultiplier", 1.5}}, {{"_tapPowerMultiplier", 2.0}}})},
               {"_upgradeCharacterSequenceDatas", Engine::Json::array({{{"_level", 4}}})}});
    EXPECT_EQ(read.GetRarity(), ItemRarity::Epic) << "a missing rarity reads as a new asset's";
    EXPECT_TRUE(read.ownedByDefault());
    EXPECT_TRUE(read.IsSubscriptionProduct());
    // The designed season counts from 1 and the index from 0, so season 3 is index 2.
    EXPECT_EQ(read.unlockSeasonIndex(), 2);
    EXPECT_EQ(read.GenericShardUnlockCost().shards(), 7);
    ASSERT_EQ(read.GetUpgradeBonusCount(), 2u);
    // Level 2 takes in both entries of the list. The payout is 1.5 from the first times 1 from the
    // second, and the tap power 1 times 2.0: a multiplier left out of the JSON counts as a neutral
    // 1.
    EXPECT_DOUBLE_EQ(read.GetPayoutMultiplier(2), 1.5);
    EXPECT_DOUBLE_EQ(read.GetTapPowerMultiplier(2), 2.0);
    ASSERT_EQ(read.upgradeCharacterSequenceDatas().size(), 1u);
    EXPECT_EQ(read.upgradeCharacterSequenceDatas()[0]._level, 4);
    // The one sequence entry is for level 4 and was given no reference, so asking for level 5
    // gives null and not an error.
    EXPECT_EQ(read.GetPlotPointSequenceReferenceForLevel(5), nullptr);
}

// The fallbacks form a chain, from short name to display name to data name. With neither text set,
// both getters end at "The Baker".
TEST_F(CharacterDataTest, AnEmptyShortNameShowsTheDisplayNameAndAnEmptyDisplayNameTheDataName) {
    baker->_dataName = "The Baker";
    EXPECT_EQ(baker->displayName(), "The Baker");
    EXPECT_EQ(baker->shortDisplayName(), "The Baker");
    baker->_displayName = Text(std::string("Baker Bell"));
    // A text that is set but empty is passed over just like one never set.
    baker->_shortDisplayName = Text(std::string(""));
    EXPECT_EQ(baker->shortDisplayName(), "Baker Bell");
    baker->_shortDisplayName = Text(std::string("Bell"));
    EXPECT_EQ(baker->shortDisplayName(), "Bell");
}

TEST_F(CharacterDataTest, AnEventSkinGivesTheNamesButNotTheDescription) {
    baker->_displayName = Text(std::string("Baker Bell"));
    baker->_shortDisplayName = Text(std::string("Bell"));
    baker->_description = Text(std::string("Bakes bread."));
    auto skin = std::make_shared<CharacterSkinData>();
    skin->_displayName = Text(std::string("Frost Baker"));
    skin->_shortDisplayName = Text(std::string("Frost"));
    skin->_description = Text(std::string("Skin text"));
    // Captured by reference, so flipping it later acts as the event starting while the record is
    // already in use.
    bool eventMode = false;
    int lookups = 0;
    CharacterDataSources::Edit().eventSkin =
        [&](const AbstractCharacterData&) -> std::shared_ptr<CharacterSkinData> {
        ++lookups;
        return eventMode ? skin : nullptr;
    };
    // These two reads find no skin. That miss must not be remembered, or the names would not
    // change once eventMode turns true.
    EXPECT_EQ(baker->displayName(), "Baker Bell");
    EXPECT_EQ(baker->shortDisplayName(), "Bell");

    eventMode = true;
    EXPECT_EQ(baker->displayName(), "Frost Baker");
    EXPECT_EQ(baker->GetDisplayName(), "Frost Baker");
    EXPECT_EQ(baker->shortDisplayName(), "Frost");
    EXPECT_EQ(baker->localizableDisplayName().text(), "Frost Baker");
    // The skin has a description of its own, yet the character's is shown.
    EXPECT_EQ(baker->description(), "Bakes bread.");
    // The count is compared with itself from before the call, so the test does not fix how many
    // lookups the reads above needed.
    const int found = lookups;
    baker->displayName();
    EXPECT_EQ(lookups, found) << "a found skin is kept";
}

// Unlocking needs three answers at once: a season index that has reached the character's season,
// no ownership yet, and a place among the content's characters. A missing season, as without a
// player record, counts as not reached.
TEST_F(CharacterDataTest, UnlockingWaitsForTheSeasonOwnershipAndTheLoadedContent) {
    struct Case {
        const char* what;
        std::optional<int32_t> season;
        bool owned;
        bool inContent;
        bool canUnlock;
    };
    // Season 3 is index 2, which is why index 1 is refused and index 2 passes.
    baker->_unlockSeason = 3;
    const std::vector<Case> cases = {
        {"season index 1 is before season 3", 1, false, true, false},
        {"season index 2 is season 3", 2, false, true, true},
        {"a later season", 5, false, true, true},
        {"already owned", 2, true, true, false},
        {"not among the content's characters", 2, false, false, false},
        {"no player record", std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterDataSources sources;
        sources.seasonIndex = [&] { return c.season; };
        sources.isUnlocked = [&](const AbstractCharacterData&) { return c.owned; };
        sources.isContentCharacter = [&](const AbstractCharacterData& data) {
            // Compares addresses, so the record must pass itself to the source, not a copy.
            return c.inContent && &data == baker.get();
        };
        CharacterDataSources::Install(std::move(sources));
        EXPECT_EQ(baker->CanUnlock(), c.canUnlock);
        // Being unlocked and being able to receive cards follow ownership alone; the season and
        // the content make no difference to them.
        EXPECT_EQ(baker->IsUnlocked(), c.owned);
        EXPECT_EQ(baker->CanAwardCard(), c.owned);
    }
}

// No source is installed here, so each getter has to cope with an empty function and give its
// neutral answer.
TEST_F(CharacterDataTest, WithoutAPlayerTheLevelIsZeroAndNothingIsOwned) {
    EXPECT_EQ(baker->level(), 0);
    EXPECT_FALSE(baker->IsUnlocked());
    EXPECT_FALSE(baker->CanUnlock());
    EXPECT_EQ(baker->GetEconomyBindingProvider(), nullptr);
    EXPECT_EQ(baker->shardData(), nullptr);
}

TEST_F(CharacterDataTest, TheUnlockShardIsLookedUpUntilFoundThenKept) {
    int lookups = 0;
    std::shared_ptr<ShardData> answer;
    // Counts the calls. The two misses make 2 and the find makes 3; the read of the kept shard
    // leaves it at 3, and the read after the content lets go makes 4.
    CharacterDataSources::Edit().unlockShard = [&](const AbstractCharacterData&) {
        ++lookups;
        return answer;
    };
    EXPECT_EQ(baker->shardData(), nullptr);
    EXPECT_EQ(baker->shardData(), nullptr);
    EXPECT_EQ(lookups, 2) << "nothing found is asked again";
    answer = std::make_shared<ShardData>();
    EXPECT_EQ(baker->shardData(), answer);
    // The content holds its shards; the character keeps the one it found while it does.
    const std::weak_ptr<ShardData> found = answer;
    // Takes its own share before answer is cleared, so the shard stays alive although the source
    // now returns null.
    std::shared_ptr<ShardData> content = answer;
    answer = nullptr;
    EXPECT_EQ(baker->shardData(), content);
    EXPECT_EQ(lookups, 3);
    // The character does not hold the shard (whose unlock link may hold the
    // character): once the content lets it go it is gone, and asked for again.
    content = nullptr;
    // Shows that the character added no ownership: with both test pointers cleared, the shard is
    // gone.
    EXPECT_TRUE(found.expired());
    EXPECT_EQ(baker->shardData(), nullptr);
    EXPECT_EQ(lookups, 4);
}

TEST_F(CharacterDataTest, LevelMultipliersMultiplyUpToTheEndOfTheList) {
    // The arguments are payout, timer reduction, discount and tap power, in that order, and entry
    // 0 belongs to level 1.
    baker->_upgradeBonuses = {UpgradePerk(1.5f, 1, 1, 1), UpgradePerk(2, 1, 1, 1), UpgradePerk(1, 1, 1, 1)};
    struct Case {
        int32_t level;
        double payout;
    };
    // The product runs over the entries up to the level: level 2 gives 1.5 * 2 = 3, level 3
    // multiplies by 1, and level 5 stops at the end of the list with 3. Levels 0 and -1 take in no
    // entry and give 1.
    for (const Case& c : {Case{-1, 1}, Case{0, 1}, Case{1, 1.5}, Case{2, 3}, Case{3, 3}, Case{5, 3}})
        EXPECT_DOUBLE_EQ(baker->GetUpgradePerkMultiplier(UpgradePerkType::Payout, c.level), c.payout)
            << c.level;
    EXPECT_DOUBLE_EQ(baker->GetTimerReductionMultiplier(3), 1);
}

// Level n reads entry n - 1, and a multiplier of exactly 1 is no perk. Levels 0 and 3 lie outside
// this list of two and answer false instead of reading past it.
TEST_F(CharacterDataTest, APerkOfALevelCountsOnlyAboveOneAndInsideTheList) {
    baker->_upgradeBonuses = {UpgradePerk(1, 1, 1, 1), UpgradePerk(1.2f, 1, 1, 1.1f)};
    struct Case {
        UpgradePerkType type;
        int32_t level;
        bool has;
    };
    for (const Case& c : {Case{UpgradePerkType::Payout, 1, false}, Case{UpgradePerkType::Payout, 2, true},
                          Case{UpgradePerkType::TapPower, 2, true}, Case{UpgradePerkType::Discount, 2, false},
                          Case{UpgradePerkType::Reward, 2, false}, Case{UpgradePerkType::Payout, 3, false},
                          Case{UpgradePerkType::Payout, 0, false}})
        EXPECT_EQ(baker->HasUpgradePerkAtLevel(c.type, c.level), c.has) << int(c.type) << " at " << c.level;

    struct Owned {
        int32_t level;
        bool has;
    };
    // The owned level itself is included: the payout perk sits at level 2, so an owner at level 2
    // has it and one at level 1 does not. Level 9 is past the list and still counts it.
    for (const Owned& o : {Owned{0, false}, Owned{1, false}, Owned{2, true}, Owned{9, true}}) {
        CharacterDataSources::Edit().level = [&](const AbstractCharacterData&) { return o.level; };
        EXPECT_EQ(baker->HasUpgradePerkAtPreviousLevels(UpgradePerkType::Payout), o.has) << o.level;
    }
}

TEST_F(CharacterDataTest, CostumePerksAddTheirBonusesAboveOne) {
    struct Case {
        const char* what;
        std::vector<UpgradePerk> perks;
        bool startAt1x;
        float payout;
        float tapPower;
    };
    const std::vector<Case> cases = {
        {"two payouts from 1", {UpgradePerk(1.5f, 1, 1, 1), UpgradePerk(2, 1, 1, 1)}, true, 2.5f, 1},
        {"two payouts from 0", {UpgradePerk(1.5f, 1, 1, 1), UpgradePerk(2, 1, 1, 1)}, false, 1.5f, 0},
        {"nothing from 1", {}, true, 1, 1},
        {"nothing from 0", {}, false, 0, 0},
        {"perks below 1 stay below the start",
         {UpgradePerk(0.5f, 1, 1, 1), UpgradePerk(0.25f, 1, 1, 1)},
         false,
         -1.25f,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpgradePerk combined = UpgradePerkUtilities::CombineAdditivePerks(c.perks, c.startAt1x);
        EXPECT_FLOAT_EQ(combined.payoutMultiplier(), c.payout);
        EXPECT_FLOAT_EQ(combined.tapPowerMultiplier(), c.tapPower);
    }
    RepeaterUpgradePerk fast;
    fast._speedMultiplier = 3;
    // Holds plain pointers, so fast and the perks in cases must outlive the call. The payout comes
    // from the second perk alone: 1 + 0.5.
    const std::vector<const IUpgradePerk*> mixed = {&fast, &cases[0].perks[0]};
    const UpgradePerk combined = UpgradePerkUtilities::CombineAdditivePerks(mixed, true);
    EXPECT_FLOAT_EQ(combined.speedMultiplier(), 1) << "a repeater perk adds nothing";
    EXPECT_FLOAT_EQ(combined.payoutMultiplier(), 1.5f);
}

TEST_F(CharacterDataTest, ARepeaterLevelWithOnlyARewardStillHasAPerk) {
    RepeaterUpgradePerk plain;
    plain._speedMultiplier = 1;
    EXPECT_TRUE(plain.HasUpgradePerk(UpgradePerkType::Reward));
    EXPECT_FALSE(plain.HasUpgradePerk(UpgradePerkType::TimerReduction));
    RepeaterUpgradePerk other;
    other._speedMultiplier = 1.5f;
    plain.Add(other);
    // A perk of the other kind changes nothing, so the speed stays at the 1.5 that came from
    // other.
    plain.Add(UpgradePerk(9, 9, 9, 9));
    EXPECT_FLOAT_EQ(plain.speedMultiplier(), 1.5f);
    RepeaterUpgradePerk slow;
    slow._speedMultiplier = 0.5f;
    // A speed below 1 is raised to 1.
    slow.ClampToMinimumAdditiveValues();
    EXPECT_FLOAT_EQ(slow.speedMultiplier(), 1);
}

TEST_F(CharacterDataTest, PreloadCallsBackWithTheDataAFrameAfterItsLoads) {
    Engine::Testing::FrameDriver driver;
    CharacterData* done = nullptr;
    int calls = 0;
    baker->Preload([&](CharacterData& data) {
        done = &data;
        ++calls;
    });
    EXPECT_EQ(done, nullptr) << "the callback waits a frame";
    // Five frames are more than the callback needs; the count of 1 afterwards shows that it does
    // not fire again in the later ones.
    driver.Step(5);
    EXPECT_EQ(done, baker.get());
    EXPECT_EQ(calls, 1);
}

TEST_F(CharacterDataTest, TheSortedListPreloadsInSixLanesWhateverItsLength) {
    CharacterDataSortedList list;
    EXPECT_EQ(list.GetSublistCount(), 6);
    // The entries are left at their default, as the length alone is varied. Both 0 and 13 give six
    // lanes.
    list._characterData.resize(13);
    EXPECT_EQ(list.GetSublistCount(), 6);
}

}  // namespace

}  // namespace character_data_test
