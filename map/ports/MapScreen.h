#pragma once
// The map screen, as the economy uses it: it spawns the presenter of a reward
// presentation under its owner's reward parent. The screen itself comes with
// the map subsystem.
//
// Threading: main thread.

#include <memory>

#include "engine/Component.h"

class BreakpointSequenceData;

class MapScreen : public Engine::Component {
public:
    virtual void CreateBreakpointReward(const std::shared_ptr<BreakpointSequenceData>& sequence) = 0;
};
