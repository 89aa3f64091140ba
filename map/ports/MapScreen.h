#pragma once
// The map screen as other subsystems use it: it spawns the presenter of a
// reward presentation under its owner's reward parent, and plays the reveal
// of a new or upgraded character. The screen is a
// component (found through the screen manager and cast to this port); the
// map subsystem's GameMapScreen implements it.
//
// Threading: main thread.

#include <memory>

class AbstractCharacterData;
class BreakpointSequenceData;

class MapScreen {
public:
    virtual ~MapScreen() = default;
    virtual void CreateBreakpointReward(const std::shared_ptr<BreakpointSequenceData>& sequence) = 0;
    // Holds the screen manager's reveal flag until the reveal has ended.
    virtual void ShowCharacterReveal(std::shared_ptr<AbstractCharacterData> data) = 0;
};
