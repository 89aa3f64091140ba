#pragma once
// One queued reward presentation, as the loot queue's port (economy/ports/
// LootService.h) hands it to an owner: the loot presenter plays it and its
// owner signals when it has finished, which lets the queue go on. The
// presentation itself comes with the crates subsystem.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <utility>

class BreakpointSequenceData {
public:
    // Where the presentation stands in a run of rewards shown one after another.
    enum class RewardQueueType : int32_t {
        None = -1,
        Single = 0,
        Start = 1,
        Middle = 2,
        End = 3,
        NoMultiplierSingle = 4
    };

    virtual ~BreakpointSequenceData() = default;

    RewardQueueType rewardQueueType = RewardQueueType::None;
    // The payout multiplier the breakpoint brings.
    double modifier = 1;

    // Raises the finished callback.
    void InvokeOnFinished() {
        if (auto finished = onFinished)
            finished();
    }

    std::function<void()> onFinished;
};
