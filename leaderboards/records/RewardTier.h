#pragma once
// A leaderboard reward tier as the views and the rewards collector see it,
// whichever source it came from:
//
// - RewardTier: the tier's placement and whether it pays anything; a tier of
//   the event's design data also carries that tier's data. Backend tiers are
//   numbered from 0 (their index in the reply), design-data tiers from 1.
// - ActiveRewardTier: a tier with the rank range it covers. The default value
//   (no tier data, placement 0, no reward, range (0, 0)) means "no tier".
//
// A tier's data is shared with the tiers asset's sorted copy of its tiers, so a
// RewardTier stays valid however long it is kept.
//
// Threading: value types; main thread (a tier's data loads its items from the bundles).

#include <cstdint>
#include <memory>
#include <utility>

#include "leaderboards/records/GroupPlacement.h"

class RewardTierData;

class RewardTier {
public:
    RewardTier() = default;
    // A design-data tier: it pays when its data is there and has a reward item.
    RewardTier(std::shared_ptr<RewardTierData> tierData, int32_t tierPlacement);
    // A backend tier: no tier data.
    RewardTier(int32_t tierPlacement, bool hasReward)
        : _tierPlacement(tierPlacement), _hasReward(hasReward), _isBackendData(true) {}

    const std::shared_ptr<RewardTierData>& rewardTier() const { return _rewardTier; }
    int32_t tierPlacement() const { return _tierPlacement; }
    bool hasReward() const { return _hasReward; }
    bool isBackendData() const { return _isBackendData; }

private:
    std::shared_ptr<RewardTierData> _rewardTier;
    int32_t _tierPlacement = 0;
    bool _hasReward = false;
    bool _isBackendData = false;
};

class ActiveRewardTier {
public:
    ActiveRewardTier() = default;
    ActiveRewardTier(RewardTier rewardTier, GroupPlacement groupPlacement)
        : _rewardTier(std::move(rewardTier)), _groupPlacement(groupPlacement) {}

    const RewardTier& rewardTier() const { return _rewardTier; }
    const GroupPlacement& groupPlacement() const { return _groupPlacement; }
    bool hasReward() const { return _rewardTier.hasReward(); }

    bool IsSingleRankGroup() const { return _groupPlacement.IsSingleRank(); }
    bool IsSingleRankGroupInterval() const { return _groupPlacement.IsSingleRankInterval(); }
    bool DoesContainsPlacement(int32_t placement) const {
        return _groupPlacement.DoesContainsPlacement(placement);
    }

private:
    RewardTier _rewardTier;
    GroupPlacement _groupPlacement;
};
