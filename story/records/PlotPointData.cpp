#include "story/records/PlotPointData.h"

#include <cmath>

#include "data/records/DataLists.h"
#include "story/records/PlotPointActions.h"

PlotPointTemplate::BubbleChoice PlotPointTemplate::ChooseBubble(
    double viewportX, bool useOffscreenSpeechBubbles, OffscreenBubbleType type,
    const std::vector<OffscreenBubble>& offscreenBubbles) {
    const bool right = viewportX > 1.0;  // false for NaN
    const bool left = viewportX < 0.0;
    if (useOffscreenSpeechBubbles && (right || left)) {
        const Orientation edge = right ? Orientation::Right : Orientation::Left;
        for (size_t i = 0; i < offscreenBubbles.size(); ++i)
            if (offscreenBubbles[i].Equals(type, edge))
                return {BubbleChoice::Kind::Offscreen, i};
        return {BubbleChoice::Kind::None, 0};
    }
    return {BubbleChoice::Kind::Own, 0};
}

float PlotPointTemplate::ForegroundParallaxX(float layerWidth, float percentageFromLeft, float marginFactor) {
    const float travel = layerWidth - marginFactor;
    return travel * percentageFromLeft - travel * 0.5f;
}

void RegisterPlotPointRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        using Data = PlotPointSequenceData;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<PlotPointSequenceData, Engine::Asset>(
            "PlotPointSequenceData",
            {Fields::Field("_title", &Data::_title), Fields::Field("_description", &Data::_description),
             Fields::Field("_useForegroundObjects", &Data::_useForegroundObjects, true),
             Fields::Field("_actions", &Data::_actions)});
        Fields::Register<PlotPointTemplate, Engine::Asset>("PlotPointTemplate", {});
        RegisterUnlockActionTypes();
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
