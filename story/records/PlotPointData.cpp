/*
 * Gives the field registry the serialized names and members of the story sequence, its unlock
 * action, the reward base, the data list and the step and reference types. It runs as one pass,
 * with the engine's and the unlock action's types registered ahead of the records that build on
 * them.
 */
#include "story/records/PlotPointData.h"

#include "data/records/DataLists.h"
#include "story/records/PlotPointActions.h"

void RegisterPlotPointRecordTypes() {
    // The lambda runs when the static is first initialised; later calls find it set and skip the
    // pass.
    static const bool once = [] {
        using Engine::Fields;
        using Data = PlotPointSequenceData;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<PlotPointSequenceData, Engine::Asset>(
            "PlotPointSequenceData",
            {Fields::Field("_title", &Data::_title), Fields::Field("_description", &Data::_description),
             Fields::Field("_useForegroundObjects", &Data::_useForegroundObjects, true),
             Fields::Field("_actions", &Data::_actions)});
        RegisterUnlockActionTypes();
        // Has no fields of its own; it is registered because the currency and bonus rewards name
        // it as their base in RegisterPlotPointRewardTypes.
        Fields::Register<PlotPointReward, Engine::Asset>("PlotPointReward", {});
        Fields::Register<PlotPointUnlockAction, UnlockAction>(
            "PlotPointUnlockAction", {Fields::Field("_plotPointData", &PlotPointUnlockAction::_plotPointData),
                                      Fields::Field("_reward", &PlotPointUnlockAction::_reward)});
        Fields::Register<PlotPointAssetReferenceDataList, Engine::Asset>(
            "PlotPointAssetReferenceDataList", PlotPointAssetReferenceDataList::ListFields());
        Fields::Register<PlotPointAction, Engine::Asset>(
            "PlotPointAction", {Fields::Field("_owningData", &PlotPointAction::_owningData)});
        Fields::Register<PlotPointCharacterReference, Engine::Asset>(
            "PlotPointCharacterReference",
            {Fields::Field("_character", &PlotPointCharacterReference::_character)});
        Fields::Register<PlotPointRootReference, Engine::Asset>("PlotPointRootReference", {});
        return true;
    }();
    (void)once;
}
