#pragma once
// A loot presentation queue for tests: installs itself while it lives and
// records the presentations it is asked to play.

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ports/LootService.h"

namespace Testing {

class FakeLootService final : public LootService {
public:
    FakeLootService() : previous_(LootService::instance()) { SetInstance(this); }
    ~FakeLootService() override { SetInstance(previous_); }
    FakeLootService(const FakeLootService&) = delete;
    FakeLootService& operator=(const FakeLootService&) = delete;

    struct Played {
        ILootSequenceOwner* owner;
        DrawnCrateItems items;
    };

    void PlayLootSequence(ILootSequenceOwner* owner, DrawnCrateItems items) override {
        played.push_back({owner, std::move(items)});
    }

    std::vector<Played> played;

    struct Breakpoint {
        ILootSequenceOwner* owner;
        DrawnCrateItems items;
        int32_t level;
        double modifier;
    };
    // Breakpoint presentations stay queued until the test sets `queued` back.
    void PlayBreakpointSequence(ILootSequenceOwner* owner, DrawnCrateItems items, int32_t level,
                                double modifier) override {
        breakpoints.push_back({owner, std::move(items), level, modifier});
        ++queued;
    }
    int32_t GetBreakpointSequenceCount() const override { return queued; }
    void InterruptBreakpointSequences() override { ++interruptions; }
    void ClearExistingSequences() override { ++clears; }

    std::vector<Breakpoint> breakpoints;
    int32_t queued = 0;
    int interruptions = 0;
    int clears = 0;

private:
    LootService* previous_;
};

}  // namespace Testing
