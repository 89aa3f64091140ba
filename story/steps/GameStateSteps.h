#pragma once
// The steps that change the game or the overlay directly: the goal panel's
// automation and hiding, a repeater made ready, the open upgrade made free,
// the dim's colour, shards given, a business's production sped up, the map
// scrolled to a business or a character.
//
// A step whose reference is not set, or whose object the player does not
// own, changes nothing and ends.
//
// Threading: main thread.

#include <cstdint>

#include "assets/records/AssetReferences.h"
#include "data/records/DataReferences.h"
#include "engine/Math.h"
#include "story/records/PlotPointActions.h"

class GameShardCrateItem;

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

class AutomateGoalDisplay : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    bool _automate = false;
};

class ForceRepeaterReadyToCollect : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceRepeaterData _repeaterDataAssetReference;
};

class HideGoal : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class MakeCharacterOrCostumeUpgradeFree : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class ResetDimColour : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class SetDimColour : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Color _colour{0, 0, 0, 0.5f};
};

// Gives the shards of a shard crate item: its drawn quantity, truncated
// toward zero; another kind of item gives nothing.
class RewardShards : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceCrateItemDataBase _shardCrateItemDataAssetReference;
};

class SpeedUpBusiness : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    void PreviewPerform(IPlotPointDelegate& plotPoint) override { (void)plotPoint; }
    AssetReferenceBusinessData _businessDataAssetreference;
};

// Scrolls the map to the business's panel and waits while the map scrolls
// (at most kTargetWaitSeconds).
class ScrollToMapScreenBusiness : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceBusinessData _targetBusinessDataAssetreference;
};

class ScrollToMapScreenCharacter : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceAbstractCharacterData _abstractCharacterDataAssetReference;
};

// The shards a shard crate item gives now (its drawn quantity as a whole
// count, 0 for an amount refused) and gives them; -1, and nothing given,
// for an item that is not a shard item. Shared with the pop-up that shows
// the reward.
int32_t GiveShards(const std::shared_ptr<CrateItemDataBase>& item, GameShardCrateItem** shardItem);

// Registers the steps with the field registry. Idempotent.
void RegisterGameStateStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
