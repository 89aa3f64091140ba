#pragma once
// The leaderboard reward tiers of an event's design data, used when the
// backend has no rewards for the event: an optional tier for rank 1 alone,
// then tiers by threshold (a threshold p reaches down to the top p percent of
// the bucket), each a list of crate items.
//
// - TieredRewardData: one reward item of a tier and whether it is featured.
// - RewardTierData: a tier's items, in list order.
// - RewardTierThresholdData: a tier with its threshold, a whole percentage
//   from 0 to 100 (a stored value outside that range reads as its nearest end).
// - RewardsTiersData: the data asset. Its threshold tiers are used in
//   ascending threshold order (ties keep their list order); the sorted copy is
//   made on first use and kept, so later edits of the lists are not seen. The
//   asset "has a first-place tier" when _useFirstPlaceTier is set and that
//   tier has a reward item; every operation uses that one condition. Tiers are
//   placed from 1: the first-place tier is 1, the threshold tiers follow.
// - RewardsTiersDataUtils: the rank range of a placed tier.
//
// All rank arithmetic is in single precision, as the tier ranges shown to
// players have always been computed; results outside the 32-bit range are
// clamped into it.
//
// Threading: main thread (items load from the bundles on first read).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "data/records/DataReferences.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "leaderboards/records/GroupPlacement.h"
#include "leaderboards/records/RewardTier.h"

class TieredRewardData : public Engine::Record {
public:
    // The item; null without one, or when it does not load.
    std::shared_ptr<CrateItemDataBase> GetReward() {
        return _rewardItem.IsAssetPathAssigned() ? _rewardItem.asset() : nullptr;
    }
    bool isFeatured() const { return _isFeatured; }
    // Whether the entry names an item.
    bool HasReward() const { return _rewardItem.IsAssetPathAssigned(); }

    AssetReferenceCrateItemDataBase _rewardItem;
    bool _isFeatured = false;
};

class RewardTierData : public Engine::Record {
public:
    using Items = std::vector<std::shared_ptr<CrateItemDataBase>>;
    // An item with the quantity drawn for it.
    using Draws = std::vector<std::pair<std::shared_ptr<CrateItemDataBase>, double>>;

    std::vector<TieredRewardData>::iterator begin() { return _rewards.begin(); }
    std::vector<TieredRewardData>::iterator end() { return _rewards.end(); }
    const std::vector<TieredRewardData>& rewards() const { return _rewards; }

    // At least one entry names an item.
    bool HasRewards() const;
    // The item of every entry that has one, in list order.
    Items GetRewards();
    // A quantity drawn for every item of GetRewards. Items remember no draw,
    // so the draws travel with the caller.
    Draws GenerateRewardQuantities();

    std::vector<TieredRewardData> _rewards;
};

class RewardTierThresholdData : public RewardTierData {
public:
    static constexpr int32_t RangeMin = 0;
    static constexpr int32_t RangeMax = 100;

    // The stored threshold, read into RangeMin..RangeMax.
    int32_t threshold() const;
    // Stores the value when it lies in RangeMin..RangeMax; ignores it otherwise.
    void SetThreshold(int32_t value);

    int32_t _threshold = 0;
};

class RewardsTiersDataUtils {
public:
    // The ranks tier `tierPlacement` (from 1) covers in a bucket of
    // `totalBucketSize` players, given the asset's threshold array
    // (RewardsTiersData::GetRewardThresholds). A tier never starts above its
    // placement, so the best tiers cover a rank each even in a small bucket.
    static GroupPlacement CalculateGroupPlacement(int32_t totalBucketSize,
                                                  const std::vector<float>& thresholds, int32_t tierPlacement,
                                                  bool useFirstPlaceTier);
    static GroupPlacement GetFirstPlaceGroupPlacement() { return GroupPlacement(1, 1); }
};

class RewardsTiersData : public Engine::Asset {
public:
    using Items = RewardTierData::Items;
    using Draws = RewardTierData::Draws;

    static constexpr int32_t INVALID_RANK = -1;

    bool useFirstPlaceTier() const { return _useFirstPlaceTier; }
    const RewardTierData& firstPlaceTierData() const { return _firstPlaceTierData; }

    // The first-place tier pays (when it is used), or any threshold tier does.
    bool HasRewards() const;
    bool HasFirstPlaceTier() const;

    // One slot per tier: with a first-place tier slot 0 holds 0 and sorted
    // threshold tier k fills slot k + 1, else slot k. A tier without an item
    // leaves its slot at 0.
    std::vector<float> GetRewardThresholds();
    // The tier that pays `placement` in a bucket of `totalBucketSize`; the
    // default tier for a placement outside 1..totalBucketSize or an asset
    // without rewards. A tier without items is still returned, not paying.
    ActiveRewardTier GetReward(int32_t totalBucketSize, int32_t placement);
    // Every tier with its rank range, first-place tier first.
    std::vector<ActiveRewardTier> GetActiveRewardTiers(int32_t totalBucketSize);
    // Every tier with its placement, first-place tier first, items or not.
    std::vector<RewardTier> GetRewardTiers();
    // The items of every tier, first-place tier first (when the asset has
    // one); GetFeaturedRewards keeps the featured entries' items only.
    Items GetRewards();
    Items GetFeaturedRewards();
    Draws GenerateRewardQuantities();

    bool _useFirstPlaceTier = false;
    RewardTierData _firstPlaceTierData;
    std::vector<RewardTierThresholdData> _thresholdRewardData;

private:
    struct SortedTiers {
        std::shared_ptr<RewardTierData> firstPlace;
        std::vector<std::shared_ptr<RewardTierThresholdData>> thresholds;
    };
    // Held by the caller across its walk: tiers handed out share it.
    std::shared_ptr<const SortedTiers> sortedTiers();
    // Walks the tiers GetRewards reads, with whether to keep each entry.
    template <class Keep>
    Items CollectItems(Keep keep);

    std::shared_ptr<const SortedTiers> _sortedThresholdRewardDataCache;
};

// Registers the tiers' records, the asset and its reference type with the
// field registry. Idempotent.
void RegisterRewardsTiersTypes();
