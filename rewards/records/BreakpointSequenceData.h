#pragma once
// One queued reward presentation: the loot presenter plays it and its owner
// signals when it has finished, which lets the queue go on. The presentation
// itself comes with the crates subsystem.
//
// Threading: main thread.

#include <functional>
#include <utility>

class BreakpointSequenceData {
public:
    virtual ~BreakpointSequenceData() = default;

    // Raises the finished callback.
    void InvokeOnFinished() {
        if (auto finished = onFinished)
            finished();
    }

    std::function<void()> onFinished;
};
