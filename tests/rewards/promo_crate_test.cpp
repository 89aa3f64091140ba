/*
 * Checks how a promo crate turns a list of rewards and a table of fallbacks into its rows.
 * PopulateCrateContents walks the rewards by index, passes over those that serve only as
 * fallbacks, and swaps an unusable one for its first usable fallback. A fake generator decides
 * which ids are owned or unknown, and the rows are then read back by id. The crate has to be
 * filled before its rows are read, and reading them again must give the same list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rewards/crates/promo/PromoCrates.h"
#include "support/FakeCrateItemGenerator.h"

namespace promo_crate_test {

namespace {

using Features::Crates::GlobalPromoCrate;
using Features::Crates::PromoCrate;
using Features::Crates::PromoFallbacks;
using Features::Crates::Reward;

// Makes a reward whose type and id are the only things that vary, as the id is what the rows are
// compared by.
Reward Of(RewardType type, const std::string& id) {
    return Reward(type, {}, UserDataContent::Permanent, id, std::nullopt, 1);
}

// The data ids of the crate's rows, in order.
std::vector<std::string> RowIds(const PromoCrate& crate) {
    // Asks the crate for its contents on each call, so calling it twice also compares two separate
    // answers. A reward without an id would show up as an empty entry and not vanish from the
    // list.
    std::vector<std::string> ids;
    for (const auto& item : crate.GetCrateWeightedContents())
        ids.push_back(Testing::RewardOf(item).dataId().value_or(""));
    return ids;
}

TEST(PromoCrate, TheRowsAreTheUsableMainRewardsOrTheirFallbacksUpToTheMainCount) {
    // Fallbacks are indices into the rewards. With {{0, {2}}} and an owned hero at 0, row one is
    // reward 2, "c"; reward 1 follows as "b"; reward 2 is then passed over as a main reward, which
    // gives "c", "b". With {{0, {7, -1, 1}}} the first two indices lie outside the list and 1 is
    // taken.
    struct Case {
        const char* what;
        std::vector<Reward> rewards;
        PromoFallbacks fallbacks;
        int32_t mainCount;
        std::vector<std::string> owned, unknown;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"the first two of three",
         {Of(RewardType::Card, "a"), Of(RewardType::Card, "b"), Of(RewardType::Card, "c")},
         {},
         2,
         {},
         {},
         {"a", "b"}},
        {"an owned character replaced by its fallback, which is not offered again",
         {Of(RewardType::Character, "hero"), Of(RewardType::Card, "b"), Of(RewardType::Card, "c")},
         {{0, {2}}},
         3,
         {"hero"},
         {},
         {"c", "b"}},
        {"a card of a character not owned is still given",
         {Of(RewardType::Card, "stranger")},
         {},
         1,
         {},
         {},
         {"stranger"}},
        {"no usable main reward nor fallback gives no row, and the fallback is never a main reward",
         {Of(RewardType::Character, "hero"), Of(RewardType::Character, "sidekick"),
          Of(RewardType::Card, "c")},
         {{0, {1}}},
         3,
         {"hero", "sidekick"},
         {},
         {"c"}},
        {"an unknown item is left out, the first usable fallback taken",
         {Of(RewardType::Card, "lost"), Of(RewardType::Card, "gone"), Of(RewardType::Card, "kept")},
         {{0, {1, 2}}},
         3,
         {},
         {"lost", "gone"},
         {"kept"}},
        {"a main count below zero keeps nothing", {Of(RewardType::Card, "a")}, {}, -4, {}, {}, {}},
        {"a fallback index outside the rewards is skipped",
         {Of(RewardType::Character, "hero"), Of(RewardType::Card, "b")},
         {{0, {7, -1, 1}}},
         3,
         {"hero"},
         {},
         {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The crate is not handed this fake, so it has to be declared first and stay alive while
        // the crate is filled and read.
        Testing::FakeCrateItemGenerator generator;
        generator.owned.insert(c.owned.begin(), c.owned.end());
        generator.unknown.insert(c.unknown.begin(), c.unknown.end());
        GlobalPromoCrate crate(c.mainCount, UserDataContent::Permanent);
        crate.PopulateCrateContents(c.rewards, c.fallbacks);
        EXPECT_EQ(RowIds(crate), c.rows);
        // The number follows the rows and not the main count: where three were asked for and only
        // "c" was usable, it is 1.
        EXPECT_EQ(crate.numberOfRewards(), int32_t(c.rows.size()));
        // Not random: the same items every time, in the same order.
        EXPECT_EQ(RowIds(crate), c.rows);
    }
}

TEST(PromoCrate, AFallbackListedBeforeItsOwnEntryIsNeverUsedAsAMainReward) {
    // Reward 0 falls back to 2, and 2 has an entry of its own that falls back to 1.
    const PromoFallbacks fallbacks = {{0, {2}}, {2, {1}}};
    // Nothing lists 0 as a fallback, so having an entry of its own does not rule it out.
    EXPECT_TRUE(PromoCrate::CanUseReward(0, fallbacks));
    // Reward 1 has no entry, but the entry of 2 lists it, which is enough to refuse it.
    EXPECT_FALSE(PromoCrate::CanUseReward(1, fallbacks));
    EXPECT_FALSE(PromoCrate::CanUseReward(2, fallbacks));  // listed under 0 before its own entry
    // An index that the table does not mention at all is an ordinary main reward, and with an
    // empty table each index is.
    EXPECT_TRUE(PromoCrate::CanUseReward(3, fallbacks));
    EXPECT_TRUE(PromoCrate::CanUseReward(5, {}));
}

TEST(PromoCrate, AKindTheGeneratorCannotMakeThrowsOutOfTheBuild) {
    Testing::FakeCrateItemGenerator generator;
    GlobalPromoCrate crate(2, UserDataContent::Permanent);
    // Unlike an unknown item, which is quietly left out, a kind that cannot be made is an error,
    // and it must reach the caller instead of leaving a shorter crate.
    EXPECT_THROW(crate.PopulateCrateContents({Of(RewardType::Avatar, "face")}, {}), std::logic_error);
}

TEST(PromoCrate, ItAnswersAsACrateOfItsOwn) {
    Testing::FakeCrateItemGenerator generator;
    Features::Crates::SeasonPromoCrate crate(2, UserDataContent::Permanent);
    // One reward for a main count of 2: the crate is filled with what there is, and both lists of
    // contents below hold that single row.
    crate.PopulateCrateContents({Of(RewardType::Card, "a")}, {});
    EXPECT_EQ(crate.crateName(), "Season Promo Crate");
    EXPECT_EQ(crate.crateType(), CrateType::Promo);
    EXPECT_EQ(crate.crateArtType(), CrateDialogChestArt::Promo);
    EXPECT_TRUE(crate.CanGiveCrate(false));
    EXPECT_EQ(crate.maximumCashRewardValue(), 0);
    EXPECT_EQ(crate.contents().size(), 1u);
    EXPECT_EQ(crate.weightedContents().size(), 1u);
}

}  // namespace

}  // namespace promo_crate_test
