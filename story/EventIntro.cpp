/*
 * Finds the intro plot point in two steps: the skin mappings' story index picks the story, then
 * introPlotpoint picks the entry in its list.
 */
#include "story/EventIntro.h"

#include <cstddef>

#include "data/DataManager.h"
#include "data/records/EventSkin.h"
#include "story/records/PlotPointData.h"

std::shared_ptr<PlotPointSequenceData> GetEventIntroPlotpoint(const DataManager& data) {
    const EventSkinMappings* mappings = data.eventSkinMappings();
    if (data.eventSkin == nullptr || mappings == nullptr)
        return nullptr;
    EventSkin::Story story = data.eventSkin->GetStoryAtIndex(mappings->story);
    // Negative is ruled out before the cast to size_t.
    if (mappings->introPlotpoint < 0 || size_t(mappings->introPlotpoint) >= story.plotpointList.size())
        return nullptr;
    return story.plotpointList[size_t(mappings->introPlotpoint)].asset();
}
