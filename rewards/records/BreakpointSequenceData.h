#pragma once
// The presentation entry moved to the economy with the loot queue's port; this
// name stays only until the map screen's include is renamed.
#include "economy/records/BreakpointSequenceData.h"
