#include "story/records/PlotPointData.h"

#include "data/records/DataLists.h"

void RegisterPlotPointRecordTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<PlotPointSequenceData, Engine::Asset>("PlotPointSequenceData", {});
        Engine::Fields::Register<PlotPointTemplate, Engine::Asset>("PlotPointTemplate", {});
        RegisterUnlockActionTypes();
        Engine::Fields::Register<PlotPointUnlockAction, UnlockAction>("PlotPointUnlockAction", {});
        Engine::Fields::Register<PlotPointAssetReferenceDataList, Engine::Asset>(
            "PlotPointAssetReferenceDataList", PlotPointAssetReferenceDataList::ListFields());
        return true;
    }();
    (void)once;
}
