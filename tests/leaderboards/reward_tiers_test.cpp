// The reward tiers: rank ranges and look-ups of the backend's tiers and of the
// event's design-data tiers, in the single precision the ranges have always
// been shown in; the inclusive range test; the asset's stored form.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Fields.h"
#include "engine/testing/LogCapture.h"
#include "leaderboards/LeaderboardsSetUp.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/LoadedReference.h"

namespace reward_tiers_test {

namespace {

using Range = std::pair<int32_t, int32_t>;

// Flattens tiers to plain top and bottom pairs, so a whole tier list can be compared with one
// expected vector and a failure shows every range at once. The order of the tiers is kept and is
// part of what is compared.
std::vector<Range> RangesOf(const std::vector<ActiveRewardTier>& tiers) {
    std::vector<Range> ranges;
    for (const ActiveRewardTier& tier : tiers)
        ranges.emplace_back(tier.groupPlacement().top(), tier.groupPlacement().bottom());
    return ranges;
}

Range RangeOf(const ActiveRewardTier& tier) {
    return {tier.groupPlacement().top(), tier.groupPlacement().bottom()};
}

// Makes a backend reply with one tier for each threshold, in the order given and without sorting.
// Each tier holds one item, so each of them counts as having a reward; a test that needs an
// itemless tier can't be built with this helper.
LeaderboardRewardResponseData BackendTiers(const std::vector<int32_t>& thresholds) {
    LeaderboardRewardResponseData::TierList tiers;
    for (int32_t threshold : thresholds)
        tiers.push_back(std::make_shared<LeaderboardTierRewardData>(
            threshold,
            std::vector<ItemResponseData>{ItemResponseData("softCurrency", "", "main", "cash", "Cash", 1)}));
    return LeaderboardRewardResponseData(std::move(tiers), {}, {}, "fair", LeaderboardRewardCrateParser());
}

// An entry that names an item by path (enough for the ranges) or holds one.
TieredRewardData Entry(std::shared_ptr<CrateItemDataBase> item = nullptr, bool featured = false) {
    TieredRewardData entry;
    // A given item goes in through a reference that is already loaded, so the walks over items can
    // return that same object. Without an item the entry only carries a path, which is enough to
    // make its tier count as having items.
    entry._rewardItem =
        item != nullptr ? Testing::LoadedReference<AssetReferenceCrateItemDataBase>(std::move(item))
                        : AssetReferenceCrateItemDataBase("Assets/AssetBundles/Data/EventRewards/Some.asset");
    entry._isFeatured = featured;
    return entry;
}

// With withReward false the reward list stays empty. Such a tier keeps its place in the list but
// doesn't pay, and the tests on missing items rest on that difference.
RewardTierThresholdData ThresholdTier(int32_t threshold, bool withReward = true) {
    RewardTierThresholdData tier;
    tier._threshold = threshold;
    if (withReward)
        tier._rewards.push_back(Entry());
    return tier;
}

// Threshold tiers in the order given (the asset sorts them itself).
std::shared_ptr<RewardsTiersData> AssetTiers(bool firstPlace, const std::vector<int32_t>& thresholds,
                                             const std::vector<int32_t>& withoutRewards = {}) {
    auto asset = std::make_shared<RewardsTiersData>();
    asset->_useFirstPlaceTier = firstPlace;
    // The first-place tier gets an entry whatever firstPlace says, so the flag alone decides
    // whether the tier counts. A test that wants a flagged first-place tier without items has to
    // clear this list itself.
    asset->_firstPlaceTierData._rewards.push_back(Entry());
    for (int32_t threshold : thresholds) {
        // Bare tiers are picked by threshold value and not by position, so two tiers with the same
        // threshold would both lose their items.
        const bool bare =
            std::find(withoutRewards.begin(), withoutRewards.end(), threshold) != withoutRewards.end();
        asset->_thresholdRewardData.push_back(ThresholdTier(threshold, !bare));
    }
    return asset;
}

// The cast gives null both for a tier without data and for data that isn't a threshold tier, such
// as the first-place one, and both come back as -1. That can't be mistaken for a real threshold,
// since threshold() reads as 0 to 100.
int32_t ThresholdOf(const ActiveRewardTier& tier) {
    const auto* data = dynamic_cast<const RewardTierThresholdData*>(tier.rewardTier().rewardTier().get());
    return data != nullptr ? data->threshold() : -1;
}

}  // namespace

TEST(GroupPlacementTest, ARangeHoldsEveryRankFromItsTopToItsBottom) {
    struct Case {
        GroupPlacement range;
        std::vector<int32_t> inside, outside;
        bool singleRank, twoRanks;
    };
    // Both ends belong to the range: 5..7 holds 5, 6 and 7 but not 4 or 8. The last flag is true
    // only when bottom is one more than top, as in 49..50; 1..1 and 5..7 both give false. The
    // default range counts as a single rank, yet holds neither 1 nor -1.
    const Case cases[] = {
        {GroupPlacement(49, 50), {49, 50}, {48, 51}, false, true},
        {GroupPlacement(5, 6), {5, 6}, {4, 7}, false, true},
        {GroupPlacement(5, 7), {5, 6, 7}, {4, 8}, false, false},
        {GroupPlacement(1, 1), {1}, {0, 2}, true, false},
        {GroupPlacement(), {}, {1, -1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.top()) + ".." + std::to_string(c.range.bottom()));
        // The tier wraps the same range, so each question is put to both objects and they must
        // agree. A change to the range test that bypasses the tier's forwarding methods, or the
        // reverse, fails here.
        const ActiveRewardTier tier(RewardTier(0, true), c.range);
        for (int32_t rank : c.inside) {
            EXPECT_TRUE(c.range.DoesContainsPlacement(rank)) << rank;
            EXPECT_TRUE(tier.DoesContainsPlacement(rank)) << rank;
        }
        for (int32_t rank : c.outside) {
            EXPECT_FALSE(c.range.DoesContainsPlacement(rank)) << rank;
            EXPECT_FALSE(tier.DoesContainsPlacement(rank)) << rank;
        }
        EXPECT_EQ(c.range.IsSingleRank(), c.singleRank);
        EXPECT_EQ(tier.IsSingleRankGroup(), c.singleRank);
        EXPECT_EQ(c.range.IsSingleRankInterval(), c.twoRanks);
        EXPECT_EQ(tier.IsSingleRankGroupInterval(), c.twoRanks);
    }
}

TEST(BackendTiersTest, RanksFollowOnAndEveryTierTakesAtLeastOneRank) {
    struct Case {
        const char* what;
        int32_t bucket;
        std::vector<int32_t> thresholds;
        std::vector<Range> ranges;
    };
    // A tier ends at its share of the bucket rounded up, but never before its own start, and the
    // next tier starts one rank later. For 50 players, 25% is 12.5, so that tier ends at 13 and
    // the 50% tier runs from 14 to 25. For 20 players, 1% is 0.2 and rounds up to 1, which lies
    // before the start at 2, so the tier takes rank 2 alone. Ranges can therefore run past a
    // share, and the threshold 0 tier takes rank 1.
    const Case cases[] = {
        {"a bucket of 50", 50, {0, 10, 25, 50, 100}, {{1, 1}, {2, 5}, {6, 13}, {14, 25}, {26, 50}}},
        {"shares below a player", 20, {0, 1, 2, 100}, {{1, 1}, {2, 2}, {3, 3}, {4, 20}}},
        {"5% of 30 is just under 1.5 in single precision", 30, {0, 5}, {{1, 1}, {2, 2}}},
        // 7 × 0.01 × 100 is 7 in single precision (7.000000000000001 in double).
        {"single precision, not double", 100, {0, 7, 100}, {{1, 1}, {2, 7}, {8, 100}}},
        {"a ceiling below the start takes one rank", 10, {0, 10, 20, 25}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"a first tier of another threshold starts at rank 1", 50, {10, 100}, {{1, 5}, {6, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LeaderboardRewardResponseData reply = BackendTiers(c.thresholds);
        const std::vector<ActiveRewardTier> tiers = reply.GetActiveRewardTiers(c.bucket);
        EXPECT_EQ(RangesOf(tiers), c.ranges);
        for (size_t i = 0; i < tiers.size(); ++i) {
            // Backend placements are zero-based and equal the index in the list, which the look-up
            // check below uses as an index. The asset's tiers count from 1 instead, so the two
            // kinds of placement can't be mixed.
            EXPECT_EQ(tiers[i].rewardTier().tierPlacement(), int32_t(i)) << "backend tiers count from 0";
            EXPECT_TRUE(tiers[i].hasReward());
            EXPECT_TRUE(tiers[i].rewardTier().isBackendData());
        }
        // Every rank of the bucket is paid by the tier whose range shows it.
        for (int32_t rank = 1; rank <= c.ranges.back().second; ++rank) {
            const ActiveRewardTier tier = reply.GetReward(c.bucket, rank);
            // This has to stop the test rather than just record a failure: a rank outside the
            // tiers comes back with placement -1, which would turn into a huge index in the next
            // statement.
            ASSERT_TRUE(tier.hasReward()) << rank;
            EXPECT_TRUE(tiers[size_t(tier.rewardTier().tierPlacement())].DoesContainsPlacement(rank)) << rank;
        }
    }
}

TEST(BackendTiersTest, LookUpsAndTheRepliesWithoutTiers) {
    const LeaderboardRewardResponseData reply = BackendTiers({0, 10, 25, 50, 100});
    // In a bucket of 50 the 25% tier ends at 13, so 14 is the first rank of the 50% tier, which
    // has index 3. An error of one in the rounding or in the start of a range would show up at
    // this edge.
    const ActiveRewardTier fourteenth = reply.GetReward(50, 14);
    EXPECT_EQ(fourteenth.rewardTier().tierPlacement(), 3);
    EXPECT_EQ(RangeOf(fourteenth), Range(14, 25));

    // Ranks past the bucket, zero and negative ranks give an empty tier with placement -1 and the
    // range 0..0, not the nearest real tier.
    for (int32_t rank : {51, 0, -3}) {
        const ActiveRewardTier outside = reply.GetReward(50, rank);
        EXPECT_EQ(outside.rewardTier().tierPlacement(), -1) << rank;
        EXPECT_FALSE(outside.hasReward()) << rank;
        EXPECT_EQ(RangeOf(outside), Range(0, 0)) << rank;
    }

    // Copies share the tiers: the ranges one computes are what another shows.
    const LeaderboardRewardResponseData copy = reply;
    // InitTierRankings can be called on a const reply because it writes into the tiers behind the
    // shared pointers. With 20 players the 10% tier ends at 2, where the look-up for 50 had left
    // 5, and the first reply now shows the 2. Ranges read from the tiers thus belong to whichever
    // bucket was computed last.
    copy.InitTierRankings(20);
    EXPECT_EQ((*reply.tiersAndRewards)[1]->maxRank, 2);

    // A default-made reply and one built from an empty tier list both report no rewards, but their
    // look-ups differ: the first answers with placement 1 and hasReward true, the second with
    // hasReward false. Callers that need to know whether tiers exist have to ask HasRewards.
    const LeaderboardRewardResponseData none;
    EXPECT_FALSE(none.HasRewards());
    EXPECT_TRUE(none.GetActiveRewardTiers(50).empty());
    const ActiveRewardTier fromNone = none.GetReward(50, 3);
    EXPECT_EQ(fromNone.rewardTier().tierPlacement(), 1);
    EXPECT_TRUE(fromNone.hasReward());
    EXPECT_EQ(RangeOf(fromNone), Range(0, 0));

    const LeaderboardRewardResponseData empty({}, {}, {}, "fair", LeaderboardRewardCrateParser());
    EXPECT_FALSE(empty.HasRewards());
    EXPECT_FALSE(empty.GetReward(50, 1).hasReward());
}

TEST(BackendTiersTest, HugeBucketsAndCrateContentOutsideTheTiersStayInRange) {
    const LeaderboardRewardResponseData reply = BackendTiers({0, 50, 100});
    // The largest int32 becomes 2147483648 in single precision. Half of it, 1073741824, still
    // fits, while the full share is one too large and has to be clamped before it becomes an
    // integer again.
    EXPECT_EQ(
        RangesOf(reply.GetActiveRewardTiers(std::numeric_limits<int32_t>::max())),
        (std::vector<Range>{{1, 1}, {2, 1073741824}, {1073741825, std::numeric_limits<int32_t>::max()}}));
    // With a negative bucket every share lies below the start of its tier, so the rule of at least
    // one rank applies throughout and the tiers get ranks 1, 2 and 3.
    EXPECT_EQ(RangesOf(reply.GetActiveRewardTiers(-5)), (std::vector<Range>{{1, 1}, {2, 2}, {3, 3}}));

    Engine::Testing::LogCapture log;
    // Three tiers have the indexes 0 to 2, so 2 is the last valid one. An index on either side
    // gives an empty optional and an error in the log that names the index; nothing is thrown.
    EXPECT_TRUE(reply.GetCrateContent(2).has_value());
    EXPECT_FALSE(reply.GetCrateContent(3).has_value());
    EXPECT_FALSE(reply.GetCrateContent(-1).has_value());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#Leaderboards# No Rewards at tier 3"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#Leaderboards# No Rewards at tier -1"));
}

TEST(BackendTiersTest, FindTierTakesTheLastTierNotAboveTheRatio) {
    const LeaderboardRewardResponseData reply = BackendTiers({0, 10, 25});
    // A ratio of 12 lies between 10 and 25 and gives the 10 tier, while exactly 25 already belongs
    // to the 25 tier. A ratio below every threshold still returns the first tier but logs an
    // exception, and only a reply without tiers gives null.
    EXPECT_EQ(reply.FindTier(12.0, 0)->threshold, 10);
    EXPECT_EQ(reply.FindTier(25.0, 0)->threshold, 25);
    Engine::Testing::LogCapture log;
    EXPECT_EQ(reply.FindTier(-1.0, 0)->threshold, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "Check the Leaderboard Reward Tiers on Oskel"));
    EXPECT_EQ(LeaderboardRewardResponseData().FindTier(5.0, 0), nullptr);
}

TEST(AssetTiersTest, RangesOfTheTierListInSinglePrecision) {
    struct Case {
        const char* what;
        bool firstPlace;
        std::vector<int32_t> thresholds, withoutRewards;
        int32_t bucket;
        std::vector<Range> ranges;
        bool firstPlaceHasItems = true;
    };
    // Here shares are rounded down, unlike the backend's: with 50 players 5% is 2.5 and becomes 2,
    // which lies before the start at 3, so the tier takes rank 3 alone. The 10% tier then runs
    // from 4 to 5. The first-place tier takes rank 1 and pushes the others back. An itemless tier
    // counts as threshold 0, so it keeps one rank and moves the later starts; in the bucket of 3
    // the last tier even lands on rank 4, past the bucket.
    const Case cases[] = {
        {"a first-place tier", true, {1, 5, 10, 100}, {}, 50, {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 50}}},
        {"no first-place tier", false, {10, 25, 50, 100}, {}, 20, {{1, 2}, {3, 5}, {6, 10}, {11, 20}}},
        {"listed out of order", false, {50, 100, 10, 25}, {}, 20, {{1, 2}, {3, 5}, {6, 10}, {11, 20}}},
        // 53 / 100 x 100 is 52.99999 in single precision.
        {"single precision, not double", false, {53, 100}, {}, 100, {{1, 52}, {53, 100}}},
        {"a tier without items leaves 0",
         false,
         {10, 25, 50, 100},
         {10},
         20,
         {{1, 1}, {2, 5}, {6, 10}, {11, 20}}},
        {"a first-place tier without items is not one", true, {50, 100}, {}, 10, {{1, 5}, {6, 10}}, false},
        {"a small bucket gives every tier a rank",
         true,
         {10, 20, 100},
         {},
         3,
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto asset = AssetTiers(c.firstPlace, c.thresholds, c.withoutRewards);
        if (!c.firstPlaceHasItems)
            asset->_firstPlaceTierData._rewards.clear();
        EXPECT_EQ(RangesOf(asset->GetActiveRewardTiers(c.bucket)), c.ranges);
    }
}

TEST(AssetTiersTest, EachRankGetsTheTierThatCoversIt) {
    const auto asset = AssetTiers(true, {1, 5, 10, 100});
    struct Case {
        int32_t rank;
        int32_t placement;
        int32_t threshold;  // -1: the first-place tier
        Range range;
    };
    // Placements count from 1 with the first-place tier included, so the tier of threshold 1 has
    // placement 2. In a bucket of 50 ranks 4 and 5 share the 10% tier at placement 4, and the loop
    // below adds ranks 6 to 50, which all belong to the last tier.
    std::vector<Case> cases = {
        {1, 1, -1, {1, 1}}, {2, 2, 1, {2, 2}}, {3, 3, 5, {3, 3}}, {4, 4, 10, {4, 5}}, {5, 4, 10, {4, 5}}};
    for (int32_t rank = 6; rank <= 50; ++rank)
        cases.push_back({rank, 5, 100, {6, 50}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        const ActiveRewardTier tier = asset->GetReward(50, c.rank);
        EXPECT_EQ(tier.rewardTier().tierPlacement(), c.placement);
        EXPECT_TRUE(tier.hasReward());
        EXPECT_FALSE(tier.rewardTier().isBackendData());
        EXPECT_EQ(RangeOf(tier), c.range);
        EXPECT_TRUE(tier.DoesContainsPlacement(c.rank));
        if (c.threshold < 0) {
            // The first-place tier has no threshold to compare, so it is recognised by address.
            // This also requires that GetReward and GetRewardTiers hand out the same tier object
            // rather than fresh copies.
            EXPECT_EQ(tier.rewardTier().rewardTier().get(), asset->GetRewardTiers()[0].rewardTier().get());
        } else {
            EXPECT_EQ(ThresholdOf(tier), c.threshold);
        }
    }

    const auto plain = AssetTiers(false, {10, 25, 50, 100});
    // In a bucket of 20 the 10% tier ends at exactly rank 2, which still belongs to it, and rank 3
    // opens the 25% tier. The last rank falls to the 100 tier.
    EXPECT_EQ(RangeOf(plain->GetReward(20, 1)), Range(1, 2));
    EXPECT_EQ(ThresholdOf(plain->GetReward(20, 2)), 10);
    EXPECT_EQ(ThresholdOf(plain->GetReward(20, 3)), 25);
    EXPECT_EQ(ThresholdOf(plain->GetReward(20, 20)), 100);
}

TEST(AssetTiersTest, NoTierOutsideTheBucketOrWithoutRewards) {
    const auto asset = AssetTiers(true, {10, 100});
    // Both thresholds are listed as bare, so the asset has tiers but no items. HasRewards then
    // says no, and even a rank inside the bucket finds nothing.
    const auto bare = AssetTiers(false, {10, 100}, {10, 100});
    EXPECT_FALSE(bare->HasRewards());
    struct Case {
        const char* what;
        std::shared_ptr<RewardsTiersData> asset;
        int32_t bucket, placement;
    };
    const Case cases[] = {{"placement 0", asset, 50, 0},
                          {"placement above the bucket", asset, 50, 51},
                          {"a negative placement", asset, 50, -4},
                          {"an asset without rewards", bare, 50, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ActiveRewardTier tier = c.asset->GetReward(c.bucket, c.placement);
        // The asset's empty answer has placement 0 and no tier data, where the backend's reply
        // gives -1. Both show the range 0..0, and hasReward is false in both.
        EXPECT_EQ(tier.rewardTier().rewardTier(), nullptr);
        EXPECT_EQ(tier.rewardTier().tierPlacement(), 0);
        EXPECT_FALSE(tier.hasReward());
        EXPECT_EQ(RangeOf(tier), Range(0, 0));
    }
    // The top tiers cover all but the last ranks: the rest is paid by no tier.
    const auto topOnly = AssetTiers(false, {10, 50});
    // With 20 players the tiers cover 1..2 and 3..10. Rank 15 is inside the bucket but below both,
    // so the answer describes the unpaid rest: the placement after the last tier and the range
    // 11..20. Callers must check hasReward, since a filled range doesn't mean a prize.
    const ActiveRewardTier last = topOnly->GetReward(20, 15);
    EXPECT_FALSE(last.hasReward());
    EXPECT_EQ(last.rewardTier().tierPlacement(), 3);
    EXPECT_EQ(RangeOf(last), Range(11, 20));
}

TEST(AssetTiersTest, ATierWithoutItemsIsReturnedButDoesNotPay) {
    const auto asset = AssetTiers(false, {10, 25, 100}, {25});
    const ActiveRewardTier tier = asset->GetReward(20, 4);
    // Rank 4 of 20 lies within 25%, so the itemless tier is found by its own threshold.
    // GetRewardThresholds reports 0 for the same tier; had the look-up used that 0, the tier would
    // have shrunk to rank 3 and rank 4 would have been paid from the 100 tier.
    EXPECT_EQ(ThresholdOf(tier), 25);
    EXPECT_FALSE(tier.hasReward());
    EXPECT_EQ(asset->GetRewardThresholds(), (std::vector<float>{10, 0, 100}));
    // The first-place tier is put in front as threshold 0, so this list is one longer than the
    // list of threshold tiers.
    EXPECT_EQ(AssetTiers(true, {10, 100})->GetRewardThresholds(), (std::vector<float>{0, 10, 100}));
}

TEST(AssetTiersTest, ItemsAreWalkedFirstPlaceFirstThenByThreshold) {
    Testing::FakeCrateItemGenerator generator;
    auto item = [](const char* id) {
        return std::make_shared<Testing::FakeCrateItem>(
            Features::Crates::Reward(RewardType::SoftCurrency, CardType::None, UserDataContent::Permanent, id,
                                     id, 1),
            false, true);
    };
    const auto gold = item("gold"), silver = item("silver"), bronze = item("bronze"), tin = item("tin");
    RewardsTiersData asset;
    asset._useFirstPlaceTier = true;
    asset._firstPlaceTierData._rewards = {Entry(gold, true)};
    RewardTierThresholdData wide = ThresholdTier(100, false);
    // The second entry has no item at all. The walk must skip it, so this tier yields tin alone
    // and not tin followed by a null.
    wide._rewards = {Entry(tin), TieredRewardData()};
    RewardTierThresholdData narrow = ThresholdTier(10, false);
    narrow._rewards = {Entry(silver), Entry(bronze, true)};
    // The wide tier is stored first on purpose of order: the walk has to give silver and bronze
    // from the 10 tier before tin from the 100 tier, while entries inside one tier keep their
    // stored order.
    asset._thresholdRewardData = {wide, narrow};

    using Items = RewardsTiersData::Items;
    EXPECT_EQ(asset.GetRewards(), (Items{gold, silver, bronze, tin}));
    EXPECT_EQ(asset.GetFeaturedRewards(), (Items{gold, bronze}));
    const std::vector<RewardTier> tiers = asset.GetRewardTiers();
    ASSERT_EQ(tiers.size(), 3u);
    EXPECT_EQ(tiers[2].tierPlacement(), 3);
    EXPECT_EQ(tiers[2].rewardTier()->GetRewards(), (Items{tin}));

    // Sorted once: an edit of the list afterwards is not seen.
    asset._thresholdRewardData.clear();
    // The three are the first-place tier and the two threshold tiers kept from the first sort.
    // Code that changes the threshold list has to do so before the first read, whereas the
    // first-place flag is read afresh, as the next step shows.
    EXPECT_EQ(asset.GetRewardTiers().size(), 3u);

    // Without the first-place tier its items are left out.
    asset._useFirstPlaceTier = false;
    EXPECT_EQ(asset.GetRewards(), (Items{silver, bronze, tin}));
}

TEST(AssetTiersTest, ThresholdsStayWithinAWholePercentage) {
    RewardTierThresholdData tier;
    // The setter ignores a value outside 0 to 100 and keeps the old one, so 40 survives both 101
    // and -1. A value written straight into the field is instead clamped on reading: 250 reads as
    // 100 and -7 as 0.
    tier.SetThreshold(40);
    tier.SetThreshold(101);
    tier.SetThreshold(-1);
    EXPECT_EQ(tier.threshold(), 40);
    tier._threshold = 250;
    EXPECT_EQ(tier.threshold(), 100);
    tier._threshold = -7;
    EXPECT_EQ(tier.threshold(), 0);
    // Ranges of huge buckets clamp rather than wrap.
    const auto asset = AssetTiers(false, {50, 100});
    const auto ranges = RangesOf(asset->GetActiveRewardTiers(std::numeric_limits<int32_t>::max()));
    ASSERT_EQ(ranges.size(), 2u);
    // Single precision can't hold every whole number above 16777216, so these checks fix only the
    // order of the two ranges and the clamped last rank, not the exact rank where the first one
    // ends.
    EXPECT_GT(ranges[0].second, 1);
    EXPECT_GE(ranges[1].first, ranges[0].second);
    EXPECT_EQ(ranges[1].second, std::numeric_limits<int32_t>::max());
}

TEST(AssetTiersTest, TheStoredAssetReadsThroughTheFieldRegistry) {
    SetUpLeaderboards();
    // The tiers are stored with 100 before 10, and the later entries leave out the featured flag
    // and the bundle key. Reading must accept the missing keys without logging an error and still
    // arrive at ranges in threshold order.
    const Engine::Json stored = Engine::ParseJson(R"({
        "_useFirstPlaceTier": true,
        "_firstPlaceTierData": {"_rewards": [
            {"_rewardItem": {"_path": "Assets/AssetBundles/Data/EventRewards/ZoltCoins100.asset", "bundleToCheck": "data"},
             "_isFeatured": true}]},
        "_thresholdRewardData": [
            {"_threshold": 100, "_rewards": [{"_rewardItem": {"_path": "Assets/Liquor250.asset"}}]},
            {"_threshold": 10, "_rewards": [{"_rewardItem": {"_path": "Assets/ZoltCoins40.asset"}}]}]
    })");
    Engine::Testing::LogCapture log;
    const std::unique_ptr<Engine::Record> record = Engine::Fields::FromJson("RewardsTiersData", stored);
    auto* asset = dynamic_cast<RewardsTiersData*>(record.get());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_TRUE(asset->HasFirstPlaceTier());
    ASSERT_EQ(asset->_thresholdRewardData.size(), 2u);
    // The list field keeps the order of the document after reading, so the 10 tier is at index 1.
    // The ranges below are sorted all the same: rank 1 for first place, 10% of 50 up to rank 5,
    // then the rest.
    EXPECT_EQ(asset->_thresholdRewardData[1].threshold(), 10);
    EXPECT_TRUE(asset->firstPlaceTierData().rewards()[0].isFeatured());
    EXPECT_EQ(RangesOf(asset->GetActiveRewardTiers(50)), (std::vector<Range>{{1, 1}, {2, 5}, {6, 50}}));
    EXPECT_NE(Engine::Fields::Find("AssetReferenceRewardsTiersData"), nullptr);
}

}  // namespace reward_tiers_test
