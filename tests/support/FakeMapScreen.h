#pragma once
// A map screen for tests: records the reward presentations and reveals it is asked for.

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
    void ShowCharacterReveal(std::shared_ptr<AbstractCharacterData> data) override {
        reveals.push_back(std::move(data));
    }
    std::vector<std::shared_ptr<AbstractCharacterData>> reveals;
};

}  // namespace Testing
