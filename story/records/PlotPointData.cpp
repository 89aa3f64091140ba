#include "story/records/PlotPointData.h"

void RegisterPlotPointRecordTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<PlotPointSequenceData, Engine::Asset>("PlotPointSequenceData", {});
        Engine::Fields::Register<PlotPointTemplate, Engine::Asset>("PlotPointTemplate", {});
        return true;
    }();
    (void)once;
}
