#pragma once
// The tutorial step that follows a player's first unlock from shards. The
// season's tutorials implement it; until they are built nothing is handed in
// and the step reports at once.
//
// Threading: main thread.

#include <functional>

class CollectorsUnlockTutorial {
public:
    virtual ~CollectorsUnlockTutorial() = default;

    // Runs the step when it is due and calls onDone once afterwards; calls
    // onDone at once when it is not due.
    virtual void TryRunCollectorsUnlockFTUE(std::function<void()> onDone) = 0;
};
