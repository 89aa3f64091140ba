/*
 * Settles, when a design-data tier is made, whether it pays; the header only forward-declares the
 * tier's data.
 */
#include "leaderboards/records/RewardTier.h"

#include "leaderboards/records/RewardsTiersData.h"

RewardTier::RewardTier(std::shared_ptr<RewardTierData> tierData, int32_t tierPlacement)
    : _rewardTier(std::move(tierData)), _tierPlacement(tierPlacement) {
    _hasReward = _rewardTier != nullptr && _rewardTier->HasRewards();
}
