#pragma once
// A map screen for tests: records the reward presentations it is asked to spawn.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "map/ports/MapScreen.h"

namespace Testing {

class FakeMapScreen final : public Engine::Component, public MapScreen {
public:
    void CreateBreakpointReward(const std::shared_ptr<BreakpointSequenceData>& sequence) override {
        rewards.push_back(sequence);
    }
    std::vector<std::shared_ptr<BreakpointSequenceData>> rewards;
};

}  // namespace Testing
