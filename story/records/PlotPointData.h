#pragma once
// Story scenes and their templates, as the configuration assets reference
// them; the story subsystem fills them in.
//
// Threading: main thread.

#include "engine/Bundles.h"

class PlotPointSequenceData : public Engine::Asset {};
class PlotPointTemplate : public Engine::Asset {};

// Registers the records above and the plot-point data list with the field
// registry. Idempotent.
void RegisterPlotPointRecordTypes();
