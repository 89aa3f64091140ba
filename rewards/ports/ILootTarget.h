#pragma once
// A screen object that reward sprites fly to (a currency bar, a screen
// button, a business panel): where they land, and what it does when one is
// spawned toward it and when one has landed.
//
// Threading: main thread.

#include "engine/Math.h"

class ILootTarget {
public:
    virtual ~ILootTarget() = default;
    virtual Engine::Rect GetLootTargetWorldRect() const = 0;
    virtual void OnCollectableItemSpawned() = 0;
    virtual void DidCollect() = 0;
};
