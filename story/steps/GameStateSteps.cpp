/*
 * Carries out the plot point steps that act on the game itself: the goal panel, repeaters, a
 * business, the upgrade price, the dim's colour, a shard gift and the map's scroll. Each Perform
 * is a coroutine that reads the step's own fields and reaches the game through the delegate's
 * TutorialTargets, which may be null, or through static helpers. The shard gift and the two map
 * scrolls can suspend; the other steps do their work in one go and end. A step whose reference or
 * target is absent still ends, so it does not hold up the plot point.
 */
#include "story/steps/GameStateSteps.h"

#include <memory>
#include <string>

#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Fields.h"
#include "rewards/crates/CrateItemAmounts.h"
#include "rewards/crates/FixedCrateItems.h"
#include "story/ports/TutorialTargets.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/steps/StepSupport.h"
#include "story/steps/TutorialSteps.h"
#include "story/tutorial/DimScreen.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

using Moorfield::Services::AssetManagement::LoadedAsset;

// Falls back to the permanent content when there are no targets, so callers may pass null.
UserDataContent ContentOf(TutorialTargets* targets) {
    return targets ? targets->ContentMode() : UserDataContent::Permanent;
}

// Waits while the map scrolls, at most kTargetWaitSeconds.
Engine::Routine WhileSequencesWait(TutorialTargets* targets, std::string step) {
    // Lives in the coroutine's frame, so the pointer given to WaitUntil stays good across the
    // suspension. Still false afterwards means the time ran out before the scroll ended. The
    // predicate dereferences targets unchecked, so callers must rule out null first. The step name
    // is taken by value because a reference to the caller's temporary string would dangle once
    // this routine suspends.
    bool over = false;
    {
        Engine::Routine wait =
            Support::WaitUntil([targets] { return !targets->SequenceDelayed(); }, kTargetWaitSeconds, &over);
        co_yield std::move(wait);
    }
    if (!over)
        Support::LogError(step + ": the map did not end its scroll");
}

}  // namespace

// Returns -1 when the item is null, is no shard item or has no shard data; otherwise the whole
// count, even when that is 0 and nothing is given. So a quantity of 5 rewards 5 and returns 5,
// while 0 rewards nothing and returns 0. The out pointer is optional and borrowed: it is good only
// while the item lives, and it can be non-null beside a -1, since it is set before the shard data
// is checked.
int32_t GiveShards(const std::shared_ptr<CrateItemDataBase>& item, GameShardCrateItem** shardItem) {
    auto* shards = dynamic_cast<GameShardCrateItem*>(item.get());
    if (shardItem != nullptr)
        *shardItem = shards;
    if (shards == nullptr || shards->shardData() == nullptr)
        return -1;
    const int32_t count = CrateItemAmounts::WholeCount(shards->GetRewardItemQuantity(), "Plot Point shards");
    // The gift goes to the permanent content whatever content mode is current, unlike the repeater
    // step, which asks ContentOf.
    if (count > 0)
        shards->RewardPlayer(count, "Plot Point", "Give Shards", "", "", 0, UserDataContent::Permanent);
    return count;
}

// One error line covers both failures: no targets at all, or targets that refuse the call. The
// co_return matters in this and the other steps without a yield, as it is what makes the function
// a coroutine.
Engine::Routine AutomateGoalDisplay::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    if (targets == nullptr || !targets->SetGoalDisplayAutomated(_automate))
        Support::LogError("AutomateGoalDisplay: the game has no goal panel");
    co_return;
}

Engine::Routine ForceRepeaterReadyToCollect::Perform(IPlotPointDelegate& plotPoint) {
    // A reference that yields no record skips the step without an error line.
    if (const std::shared_ptr<RepeaterData> repeater = LoadedAsset(_repeaterDataAssetReference))
        RepeaterUtilities::ForceRepeaterReadyToCollect(*repeater, ContentOf(plotPoint.tutorialTargets()));
    co_return;
}

Engine::Routine HideGoal::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    if (targets == nullptr || !targets->HideGoal())
        Support::LogError("HideGoal: the game has no goal panel");
    co_return;
}

Engine::Routine MakeCharacterOrCostumeUpgradeFree::Perform(IPlotPointDelegate& plotPoint) {
    // With no upgrade card dialog open nothing happens.
    if (TutorialTargets* const targets = plotPoint.tutorialTargets())
        targets->MakeUpgradeFree();
    co_return;
}

Engine::Routine ResetDimColour::Perform(IPlotPointDelegate& plotPoint) {
    (void)plotPoint;
    DimScreen::ResetDimColour();
    co_return;
}

Engine::Routine SetDimColour::Perform(IPlotPointDelegate& plotPoint) {
    (void)plotPoint;
    // Nothing here restores the colour when the step ends; that takes a separate ResetDimColour
    // step.
    DimScreen::SetDimColour(_colour);
    co_return;
}

Engine::Routine RewardShards::Perform(IPlotPointDelegate& plotPoint) {
    (void)plotPoint;
    // Holds the step alive while the routine is suspended, since the frame itself keeps only a
    // bare this pointer.
    const auto self = shared_from_this();
    // Only a negative result ends the step here; a count of 0 still goes on to the yield below.
    if (GiveShards(LoadedAsset(_shardCrateItemDataAssetReference), nullptr) < 0)
        co_return;
    co_yield nullptr;
}

Engine::Routine SpeedUpBusiness::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<BusinessData> data = LoadedAsset(_businessDataAssetreference);
    // The condition groups as (data && targets), so PlayerBusiness is called only with both
    // present. A null from either side, or from the lookup, leaves the step with nothing to do and
    // no error line.
    if (Business* business = data && targets ? targets->PlayerBusiness(*data) : nullptr)
        business->SpeedUp();
    co_return;
}

Engine::Routine ScrollToMapScreenBusiness::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<BusinessData> data = LoadedAsset(_targetBusinessDataAssetreference);
    if (targets == nullptr)
        co_return;
    // The scroll is requested before the wait starts, so the wait can see it. Without a record no
    // scroll is requested, yet the step still waits out one that is already delaying sequences.
    if (data)
        targets->ScrollToBusiness(*data, {});
    Engine::Routine wait = WhileSequencesWait(targets, "ScrollToMapScreenBusiness");
    co_yield std::move(wait);
}

Engine::Routine ScrollToMapScreenCharacter::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<AbstractCharacterData> data = LoadedAsset(_abstractCharacterDataAssetReference);
    if (targets == nullptr)
        co_return;
    // Same order as the business scroll: request first, then wait, with the wait kept even when
    // the reference gives no record.
    if (data)
        targets->ScrollToCharacter(*data);
    Engine::Routine wait = WhileSequencesWait(targets, "ScrollToMapScreenCharacter");
    co_yield std::move(wait);
}

void RegisterGameStateStepTypes() {
    // The static's initialiser runs on the first call only, so repeated calls register nothing
    // twice.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<AutomateGoalDisplay, PlotPointAction>(
            "AutomateGoalDisplay", {Fields::Field("_automate", &AutomateGoalDisplay::_automate)});
        Fields::Register<ForceRepeaterReadyToCollect, PlotPointAction>(
            "ForceRepeaterReadyToCollect",
            {Fields::Field("_repeaterDataAssetReference",
                           &ForceRepeaterReadyToCollect::_repeaterDataAssetReference)});
        Fields::Register<HideGoal, PlotPointAction>("HideGoal", {});
        Fields::Register<MakeCharacterOrCostumeUpgradeFree, PlotPointAction>(
            "MakeCharacterOrCostumeUpgradeFree", {});
        Fields::Register<ResetDimColour, PlotPointAction>("ResetDimColour", {});
        Fields::Register<SetDimColour, PlotPointAction>("SetDimColour",
                                                        {Fields::Field("_colour", &SetDimColour::_colour)});
        Fields::Register<RewardShards, PlotPointAction>(
            "RewardShards", {Fields::Field("_shardCrateItemDataAssetReference",
                                           &RewardShards::_shardCrateItemDataAssetReference)});
        Fields::Register<SpeedUpBusiness, PlotPointAction>(
            "SpeedUpBusiness",
            {Fields::Field("_businessDataAssetreference", &SpeedUpBusiness::_businessDataAssetreference)});
        // The field strings follow their members' exact spelling, which differs between steps:
        // "Assetreference" here, "AssetReference" in the character scroll below. Evening them out
        // would change the names the registry knows.
        Fields::Register<ScrollToMapScreenBusiness, PlotPointAction>(
            "ScrollToMapScreenBusiness",
            {Fields::Field("_targetBusinessDataAssetreference",
                           &ScrollToMapScreenBusiness::_targetBusinessDataAssetreference)});
        Fields::Register<ScrollToMapScreenCharacter, PlotPointAction>(
            "ScrollToMapScreenCharacter",
            {Fields::Field("_abstractCharacterDataAssetReference",
                           &ScrollToMapScreenCharacter::_abstractCharacterDataAssetReference)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
