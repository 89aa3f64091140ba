#pragma once
// Story scenes and their templates, as the configuration assets reference
// them, and the breakpoint action that plays one; the story subsystem fills
// them in.
//
// Threading: main thread.

#include "economy/records/UnlockAction.h"
#include "engine/Bundles.h"

class PlotPointSequenceData : public Engine::Asset {};
class PlotPointTemplate : public Engine::Asset {};

// A business breakpoint's action that plays a story scene; its performing
// belongs to the story scenes.
class PlotPointUnlockAction : public UnlockAction {};

// Registers the records above and the plot-point data list with the field
// registry. Idempotent.
void RegisterPlotPointRecordTypes();
