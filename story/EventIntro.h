#pragma once
// The running event's intro story sequence, as the game data names it: the
// plot point at the scheduled event's intro index in the story its skin
// mappings choose.
//
// Threading: main thread only.

#include <memory>

class DataManager;
class PlotPointSequenceData;

// Null without an event, or when the indexes name nothing or no story sequence.
std::shared_ptr<PlotPointSequenceData> GetEventIntroPlotpoint(const DataManager& data);
