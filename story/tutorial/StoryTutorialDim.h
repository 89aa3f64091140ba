#pragma once
// The tutorial dim the map's presentations use, over the story's overlay:
// the nodes are lifted together and onReady runs once the lift is done, or
// at once when the overlay goes before the lift ends, so a presentation that
// waits for it never waits for good.
//
// Threading: main thread.

#include "story/ports/TutorialDim.h"

class StoryTutorialDim final : public TutorialDim {
public:
    void CreateDuplicates(const std::vector<Engine::Node*>& nodes, std::function<void()> onReady) override;
    void RemoveDim() override;
};
