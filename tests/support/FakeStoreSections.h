#pragma once
// The store screen's scrolls for tests: installs itself while it lives and
// records every scroll asked for.

#include <vector>

#include "store/ports/StoreSections.h"

namespace Testing {

class FakeStoreSections final : public StoreSections {
public:
    FakeStoreSections() : previous_(instance()) { SetInstance(this); }
    ~FakeStoreSections() override { SetInstance(previous_); }
    FakeStoreSections(const FakeStoreSections&) = delete;
    FakeStoreSections& operator=(const FakeStoreSections&) = delete;

    struct Scroll {
        CrateType trunks;  // None for the card list
        float delaySeconds;
    };

    void ScrollToTrunkList(CrateType crateType, float delaySeconds) override {
        scrolls.push_back({crateType, delaySeconds});
    }
    void ScrollToCharacterCardList(float delaySeconds) override {
        scrolls.push_back({CrateType::None, delaySeconds});
    }

    std::vector<Scroll> scrolls;

private:
    StoreSections* previous_;
};

}  // namespace Testing
