/*
 * Works out, from an asset's tiers, which tier a rank gets and which ranks each tier covers.
 * Queries go through sortedTiers, a cached copy in ascending threshold order; GetRewardThresholds
 * turns it into a table with one slot per placement, and CalculateGroupPlacement derives rank
 * ranges from that table. Placements count from 1, and the methods that number tiers shift the
 * threshold tiers by one when HasFirstPlaceTier is true, so they have to agree on that test.
 */
#include "leaderboards/records/RewardsTiersData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/records/AssetReferences.h"

namespace {

// Rounds towards minus infinity into the 32-bit range; NaN (a bucket of no
// players with a threshold of 0) reads as 0.
int64_t FloorShare(float value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double floored = std::floor(double(value));
    if (floored <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (floored >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int64_t(floored);
}

int32_t ClampPlacement(int64_t value) {
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The share of a bucket a threshold reaches down to, in single precision.
float ShareOfBucket(float threshold, int32_t totalBucketSize) {
    // The division comes first, so threshold 10 in a bucket of 45 gives about 4.5. Another order
    // of operations can round differently, and near a whole number FloorShare would turn that into
    // a shift of one rank.
    return threshold / 100.0f * float(totalBucketSize);
}

}  // namespace

// --- one tier -----------------------------------------------------------------------

bool RewardTierData::HasRewards() const {
    return std::any_of(_rewards.begin(), _rewards.end(),
                       [](const TieredRewardData& entry) { return entry.HasReward(); });
}

// Null items are dropped, so the result may be shorter than the tier's entries, and
// GenerateRewardQuantities can call each item unchecked.
RewardTierData::Items RewardTierData::GetRewards() {
    Items items;
    for (TieredRewardData& entry : _rewards)
        if (std::shared_ptr<CrateItemDataBase> item = entry.GetReward())
            items.push_back(std::move(item));
    return items;
}

RewardTierData::Draws RewardTierData::GenerateRewardQuantities() {
    Draws draws;
    for (const std::shared_ptr<CrateItemDataBase>& item : GetRewards())
        draws.emplace_back(item, item->GetRewardItemQuantity());
    return draws;
}

int32_t RewardTierThresholdData::threshold() const {
    // Clamped on reading as well, because the registered _threshold field can be filled without
    // passing through SetThreshold, which ignores values out of range.
    return std::clamp(_threshold, RangeMin, RangeMax);
}

void RewardTierThresholdData::SetThreshold(int32_t value) {
    if (value >= RangeMin && value <= RangeMax)
        _threshold = value;
}

// --- rank ranges --------------------------------------------------------------------

GroupPlacement RewardsTiersDataUtils::CalculateGroupPlacement(int32_t totalBucketSize,
                                                              const std::vector<float>& thresholds,
                                                              int32_t tierPlacement, bool useFirstPlaceTier) {
    // The tier at placement p has its threshold in slot p - 1. With a first-place tier and
    // thresholds 0, 10, 50 in a bucket of 45, placement 3 starts after the share of 10 (4.5,
    // floored to 4), at rank 5, and ends at 22.5 floored, rank 22. In a bucket of 5 the shares
    // floor to 0 and 2, so top is raised to the placement, 3, and bottom to top, giving rank 3
    // alone.
    if (tierPlacement < 1)
        return GroupPlacement();
    if (tierPlacement == 1 && useFirstPlaceTier)
        return GetFirstPlaceGroupPlacement();
    const int64_t placement = tierPlacement;
    int64_t top = 0;
    if (placement == 1) {
        top = 1;
    } else if (placement == 2 && useFirstPlaceTier) {
        top = 2;
    } else {
        // The placement is at least 2 here, so the subtraction cannot wrap in size_t.
        const size_t previous = size_t(placement - 2);
        const float previousThreshold = previous < thresholds.size() ? thresholds[previous] : 100.0f;
        top = std::max(placement, FloorShare(ShareOfBucket(previousThreshold, totalBucketSize)) + 1);
    }
    const size_t own = size_t(placement - 1);
    // A placement past the table counts as threshold 100, so the group after the last tier runs to
    // the end of the bucket: placement 4 of the 45-player example covers 23 to 45.
    const float threshold = own < thresholds.size() ? thresholds[own] : 100.0f;
    const int64_t bottom = std::max(FloorShare(ShareOfBucket(threshold, totalBucketSize)), top);
    return GroupPlacement(ClampPlacement(top), ClampPlacement(bottom));
}

// --- the asset ----------------------------------------------------------------------

bool RewardsTiersData::HasFirstPlaceTier() const {
    // Both conditions are needed: a switched-on first-place tier without rewards takes no
    // placement, and the threshold tiers then start at 1.
    return _useFirstPlaceTier && _firstPlaceTierData.HasRewards();
}

bool RewardsTiersData::HasRewards() const {
    if (_useFirstPlaceTier && _firstPlaceTierData.HasRewards())
        return true;
    return std::any_of(_thresholdRewardData.begin(), _thresholdRewardData.end(),
                       [](const RewardTierThresholdData& tier) { return tier.HasRewards(); });
}

std::shared_ptr<const RewardsTiersData::SortedTiers> RewardsTiersData::sortedTiers() {
    // Made once and kept, so changes to the asset's tiers have to come before the first call.
    // Sorting copies leaves the asset's own order alone, and the stable sort keeps tiers of equal
    // threshold in their listed order.
    if (_sortedThresholdRewardDataCache == nullptr) {
        auto sorted = std::make_shared<SortedTiers>();
        sorted->firstPlace = std::make_shared<RewardTierData>(_firstPlaceTierData);
        sorted->thresholds.reserve(_thresholdRewardData.size());
        for (const RewardTierThresholdData& tier : _thresholdRewardData)
            sorted->thresholds.push_back(std::make_shared<RewardTierThresholdData>(tier));
        std::stable_sort(sorted->thresholds.begin(), sorted->thresholds.end(),
                         [](const auto& a, const auto& b) { return a->threshold() < b->threshold(); });
        _sortedThresholdRewardDataCache = std::move(sorted);
    }
    return _sortedThresholdRewardDataCache;
}

std::vector<float> RewardsTiersData::GetRewardThresholds() {
    const std::shared_ptr<const SortedTiers> sorted = sortedTiers();
    const size_t offset = HasFirstPlaceTier() ? 1 : 0;
    // Slots start at 0, which stays for the first-place tier and for a tier without rewards; the
    // latter keeps its slot so that placements still match.
    std::vector<float> thresholds(sorted->thresholds.size() + offset, 0.0f);
    for (size_t k = 0; k < sorted->thresholds.size(); ++k)
        if (sorted->thresholds[k]->HasRewards())
            thresholds[k + offset] = float(sorted->thresholds[k]->threshold());
    return thresholds;
}

ActiveRewardTier RewardsTiersData::GetReward(int32_t totalBucketSize, int32_t placement) {
    // Also guards the division below, since totalBucketSize is at least 1 past this point.
    if (placement > totalBucketSize || placement < 1 || !HasRewards())
        return ActiveRewardTier();
    const std::shared_ptr<const SortedTiers> sorted = sortedTiers();
    const bool firstPlace = HasFirstPlaceTier();
    if (firstPlace && placement == 1)
        return ActiveRewardTier(RewardTier(sorted->firstPlace, 1),
                                RewardsTiersDataUtils::GetFirstPlaceGroupPlacement());

    const float percentage = float(placement) / float(totalBucketSize) * 100.0f;
    const int64_t count = int64_t(sorted->thresholds.size());
    int64_t found = -1;
    // Takes the first tier whose threshold reaches the rank's percentage. With tiers 10 and 50
    // after a first-place tier, rank 7 of 45 is about 15.6, so tier 50: index 1, placement 3. Rank
    // 30 is about 66.7 and finds none, which gives placement 4 without tier data, so it does not
    // pay.
    for (int64_t k = 0; k < count; ++k) {
        if (percentage <= float(sorted->thresholds[size_t(k)]->threshold())) {
            found = k;
            break;
        }
    }
    const int64_t skipped = firstPlace ? 2 : 1;
    int64_t tierPlacement = (found >= 0 ? found : count) + skipped;
    int64_t index = found;
    // A small bucket: the tier would start below the player's rank, so the
    // player takes the rank-th tier from the top.
    if (tierPlacement > placement) {
        // Rank 2 of 5 is 40 percent, which finds placement 3; it is lowered to placement 2 and
        // index 0, the tier of 10. The new index stays within the list because placement is below
        // count + skipped.
        tierPlacement = placement;
        index = placement - skipped;
    }
    std::shared_ptr<RewardTierData> tierData;
    if (index >= 0 && index < count)
        tierData = sorted->thresholds[size_t(index)];
    const GroupPlacement group = RewardsTiersDataUtils::CalculateGroupPlacement(
        totalBucketSize, GetRewardThresholds(), ClampPlacement(tierPlacement), firstPlace);
    return ActiveRewardTier(RewardTier(std::move(tierData), ClampPlacement(tierPlacement)), group);
}

std::vector<ActiveRewardTier> RewardsTiersData::GetActiveRewardTiers(int32_t totalBucketSize) {
    const std::shared_ptr<const SortedTiers> sorted = sortedTiers();
    const bool firstPlace = HasFirstPlaceTier();
    const std::vector<float> thresholds = GetRewardThresholds();
    std::vector<ActiveRewardTier> tiers;
    int32_t placement = 1;
    if (firstPlace) {
        tiers.emplace_back(
            RewardTier(sorted->firstPlace, placement),
            RewardsTiersDataUtils::CalculateGroupPlacement(totalBucketSize, thresholds, placement, true));
        ++placement;
    }
    // Tiers without rewards are listed too, so placements match those from GetReward; the unpaid
    // group past the last threshold is not.
    for (const auto& tier : sorted->thresholds) {
        tiers.emplace_back(RewardTier(tier, placement),
                           RewardsTiersDataUtils::CalculateGroupPlacement(totalBucketSize, thresholds,
                                                                          placement, firstPlace));
        ++placement;
    }
    return tiers;
}

std::vector<RewardTier> RewardsTiersData::GetRewardTiers() {
    const std::shared_ptr<const SortedTiers> sorted = sortedTiers();
    std::vector<RewardTier> tiers;
    int32_t placement = 1;
    if (HasFirstPlaceTier())
        tiers.emplace_back(sorted->firstPlace, placement++);
    for (const auto& tier : sorted->thresholds)
        tiers.emplace_back(tier, placement++);
    return tiers;
}

template <class Keep>
RewardsTiersData::Items RewardsTiersData::CollectItems(Keep keep) {
    // keep is asked before GetReward, so the items of refused entries are not fetched. Items come
    // first-place tier first, when it counts, then by ascending threshold.
    const std::shared_ptr<const SortedTiers> sorted = sortedTiers();
    Items items;
    const auto collect = [&](RewardTierData& tier) {
        for (TieredRewardData& entry : tier)
            if (keep(entry))
                if (std::shared_ptr<CrateItemDataBase> item = entry.GetReward())
                    items.push_back(std::move(item));
    };
    if (HasFirstPlaceTier())
        collect(*sorted->firstPlace);
    for (const auto& tier : sorted->thresholds)
        collect(*tier);
    return items;
}

RewardsTiersData::Items RewardsTiersData::GetRewards() {
    return CollectItems([](const TieredRewardData&) { return true; });
}

RewardsTiersData::Items RewardsTiersData::GetFeaturedRewards() {
    return CollectItems([](const TieredRewardData& entry) { return entry.isFeatured(); });
}

RewardsTiersData::Draws RewardsTiersData::GenerateRewardQuantities() {
    Draws draws;
    // An item found in two tiers gets two draws, since nothing merges duplicates.
    for (const std::shared_ptr<CrateItemDataBase>& item : GetRewards())
        draws.emplace_back(item, item->GetRewardItemQuantity());
    return draws;
}

void RegisterRewardsTiersTypes() {
    // The static's initialiser runs the registration once; if it throws, the next call tries
    // again. Inner records come before the types built from them, and RewardTierData before
    // RewardTierThresholdData, which names it as its base.
    static const bool once = [] {
        using Engine::Fields;
        using Moorfield::Services::AssetManagement::RegisterReferenceType;
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        RegisterReferenceType<AssetReferenceCrateItemDataBase>("AssetReferenceCrateItemDataBase");
        Fields::Register<TieredRewardData>("TieredRewardData",
                                           {Fields::Field("_rewardItem", &TieredRewardData::_rewardItem),
                                            Fields::Field("_isFeatured", &TieredRewardData::_isFeatured)});
        Fields::Register<RewardTierData>("RewardTierData",
                                         {Fields::Field("_rewards", &RewardTierData::_rewards)});
        Fields::Register<RewardTierThresholdData, RewardTierData>(
            "RewardTierThresholdData", {Fields::Field("_threshold", &RewardTierThresholdData::_threshold)});
        using R = RewardsTiersData;
        Fields::Register<RewardsTiersData, Engine::Asset>(
            "RewardsTiersData", {Fields::Field("_useFirstPlaceTier", &R::_useFirstPlaceTier),
                                 Fields::Field("_firstPlaceTierData", &R::_firstPlaceTierData),
                                 Fields::Field("_thresholdRewardData", &R::_thresholdRewardData)});
        RegisterReferenceType<AssetReferenceRewardsTiersData>("AssetReferenceRewardsTiersData");
        return true;
    }();
    (void)once;
}
