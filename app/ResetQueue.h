#pragma once
// ResetQueue: the process-wide list of objects to reset on a game reset, each
// with the objects it must be reset after. RunResetSteps sorts the queue with
// one insertion pass (a step goes directly before the first queued step that
// must follow it, else directly after the last one it must follow), then resets
// every step in that order; a Reset that throws is logged and the others still
// run; a step queued while the run goes on is reset last, in the same run. An
// object that goes away takes itself out first (Dequeue): the queue holds no owner.
//
// Threading: main thread only.

#include <string>
#include <vector>

#include "app/ports/IResettable.h"

class ResetQueue {
public:
    struct QueuedReset {
        std::vector<IResettableExtensions::ResetAfterProvider> resetAfter;
        IResettable* resetTarget = nullptr;
        std::string resetDebugName;

        // Whether one of this step's providers, asked now, returns that very object.
        bool ShouldResetAfter(const IResettable* other) const;
    };

    static void QueueResettable(IResettable* resettable,
                                std::vector<IResettableExtensions::ResetAfterProvider> resetAfter);
    static void RunResetSteps();
    // Takes an object that is going away out of the queue (also during a run).
    static void Dequeue(const IResettable* resettable);
    static int ResetStepsCount();

private:
    static std::vector<QueuedReset>& Steps();
    static void Sort();
};
