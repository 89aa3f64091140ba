#pragma once
// One milestone of an event: the goal value at which it is reached, its reward
// (a crate item), an optional alternative reward, whether it is featured (shown
// in advance) and an optional story scene. Design data holds the rewards and
// the scene as asset references, loaded on first read; a threshold made from a
// backend entry holds its two items directly and no references.
//
// IRewardable is what the event's reward cards read of a threshold or of a
// featured reward.
//
// Threading: main thread.

#include <memory>

#include "data/records/DataReferences.h"
#include "engine/Fields.h"

class CrateItemDataBase;

class IRewardable {
public:
    virtual ~IRewardable() = default;
    virtual std::shared_ptr<CrateItemDataBase> GetRewardAsset() = 0;
    virtual std::shared_ptr<CrateItemDataBase> GetAltRewardAsset() = 0;
};

class EventMilestoneThreshold : public Engine::Record, public IRewardable {
public:
    EventMilestoneThreshold() = default;
    // A threshold of a backend entry: its items loaded, no references.
    EventMilestoneThreshold(double requiredAmount, bool isFeatured, std::shared_ptr<CrateItemDataBase> reward,
                            std::shared_ptr<CrateItemDataBase> altReward,
                            std::shared_ptr<Engine::Asset> plotPointScene);

    double requiredAmount() const { return _requiredAmount; }
    bool isFeatured() const { return _isFeatured; }
    AssetReferenceCrateItemDataBase& rewardReference() { return _reward; }
    AssetReferenceCrateItemDataBase& altRewardReference() { return _altReward; }
    AssetReferencePlotPointSequenceData& plotPointSequenceReference() {
        return _plotPointSequenceAssetReference;
    }
    // Loaded on first read; null without one.
    std::shared_ptr<CrateItemDataBase> reward();
    std::shared_ptr<CrateItemDataBase> altReward();
    // The scene a backend threshold was given (the scheduled event's scene of
    // that name); design data names its scene through the reference instead.
    const std::shared_ptr<Engine::Asset>& plotPointScene() const { return _plotPointScene; }

    // The reward to give (EventRewardChoice::Choose); null, logged, without a primary.
    std::shared_ptr<CrateItemDataBase> GetReward();

    std::shared_ptr<CrateItemDataBase> GetRewardAsset() override { return reward(); }
    std::shared_ptr<CrateItemDataBase> GetAltRewardAsset() override { return altReward(); }

    double _requiredAmount = 0;
    bool _isFeatured = false;
    AssetReferenceCrateItemDataBase _reward;
    AssetReferenceCrateItemDataBase _altReward;
    AssetReferencePlotPointSequenceData _plotPointSequenceAssetReference;

private:
    std::shared_ptr<CrateItemDataBase> _cachedReward;
    std::shared_ptr<CrateItemDataBase> _cachedAltReward;
    std::shared_ptr<Engine::Asset> _plotPointScene;
};
