#pragma once
// Plays one loot sequence's presentation at a point of the map: currencies
// burst into sprites that fly to their bar and lift the sequence's display
// offset as they land, so the bar counts up to the balance; the sequence
// leaves the loot queue's current list when the spreading is over and its
// offset clears when the last sprite lands. Cards and shards (whose badges
// fly to their screen buttons) leave the list at once until their
// presenters come. Without a burst installed the offset clears at once.
//
// Threading: main thread.

#include <memory>

#include "engine/Math.h"

class BreakpointSequenceData;

// False when the sequence is not one of the loot queue's.
bool PresentLootSequence(const std::shared_ptr<BreakpointSequenceData>& sequence, const Engine::Vector3& at);
