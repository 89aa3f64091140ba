#pragma once
// The game-reset queue as its members join it. On a game reset the reset flow
// calls Reset on every registered IResettable (core/IResettable.h), so that
// process-wide state starts clean when the start-up scene loads again.
//
// IResettableExtensions::RegisterForReset queues an object once (by identity);
// the optional providers name the objects that must be reset before it, asked
// when the queue is sorted (app/ResetQueue.h).
//
// Threading: main thread.

#include <functional>
#include <vector>

#include "core/IResettable.h"

class IResettableExtensions {
public:
    // Returns an object to be reset before the registered one, or null.
    using ResetAfterProvider = std::function<IResettable*()>;

    static void RegisterForReset(IResettable* resettable, std::vector<ResetAfterProvider> resetAfter = {});
};
