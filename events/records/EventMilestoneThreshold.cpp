/*
 * Resolves a threshold's rewards on demand: an item given to the constructor is used as it is,
 * otherwise the asset reference is read and its result kept for later calls.
 */
#include "events/records/EventMilestoneThreshold.h"

#include "events/records/EventRewardChoice.h"

EventMilestoneThreshold::EventMilestoneThreshold(double requiredAmount, bool isFeatured,
                                                 std::shared_ptr<CrateItemDataBase> reward,
                                                 std::shared_ptr<CrateItemDataBase> altReward,
                                                 std::shared_ptr<Engine::Asset> plotPointScene)
    : _requiredAmount(requiredAmount),
      _isFeatured(isFeatured),
      _cachedReward(std::move(reward)),
      _cachedAltReward(std::move(altReward)),
      _plotPointScene(std::move(plotPointScene)) {}

std::shared_ptr<CrateItemDataBase> EventMilestoneThreshold::reward() {
    // Only a loaded item is kept. If an assigned reference gives null, the next call reads it
    // again.
    if (_cachedReward == nullptr && _reward.IsAssetPathAssigned())
        _cachedReward = _reward.asset();
    return _cachedReward;
}

std::shared_ptr<CrateItemDataBase> EventMilestoneThreshold::altReward() {
    if (_cachedAltReward == nullptr && _altReward.IsAssetPathAssigned())
        _cachedAltReward = _altReward.asset();
    return _cachedAltReward;
}

std::shared_ptr<CrateItemDataBase> EventMilestoneThreshold::GetReward() {
    // Both rewards are resolved before the choice is made, so the alternative is read even when
    // the primary is chosen.
    return EventRewardChoice::Choose(reward(), altReward(), "The primary reward is null");
}
