#pragma once
// Plays one loot sequence's presentation at a point of the map: currencies
// burst into sprites that fly to their bar and lift the sequence's display
// offset as they land, so the bar counts up to the balance; the sequence
// leaves the loot queue's current list when the spreading is over and its
// offset clears when the last sprite lands. With the reward badges installed
// (rewards/presenters/), cards, shards, liquor and premium currency show a
// badge under the parent (the owner's reward parent; the HUD's effects
// container without one) that flies to the HUD; without them cards and
// shards leave the list at once and liquor bursts like cash. Without a burst
// installed a currency's offset clears at once.
//
// Threading: main thread.

#include <memory>

#include "engine/Math.h"

class BreakpointSequenceData;
namespace Engine {
class Node;
}

// False when the sequence is not one of the loot queue's.
bool PresentLootSequence(const std::shared_ptr<BreakpointSequenceData>& sequence, const Engine::Vector3& at,
                         Engine::Node* parent = nullptr);
