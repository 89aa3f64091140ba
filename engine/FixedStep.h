#pragma once
// Engine::FixedStep: the fixed (physics) time step, and FixedUpdateBehaviour,
// the component base whose FixedUpdate runs on it.
//
// At the beginning of every frame (before the frame's starts and updates) the
// engine runs as many fixed steps as the scaled time gathered since the last
// step allows, each of fixedDeltaTime() seconds (default 0.02). A frame hands
// the fixed steps at most maximumDeltaTime (1/3 s) of time, so a long stall
// does not turn into a burst of thousands of steps. Each step calls FixedUpdate
// on every active, enabled FixedUpdateBehaviour, in creation order; one that
// throws is logged with its component as context and the others still run.
// A behaviour created during a step first runs in the next step; one added
// during a frame's updates may have its first fixed step before its Start.
//
// Each runtime starts with the default step and an empty accumulator.
//
// Threading: main thread only.

#include "engine/Component.h"

namespace Engine {

class FixedStep {
public:
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    static double fixedDeltaTime();
    // Ignored unless positive.
    static void SetFixedDeltaTime(double seconds);
};

class FixedUpdateBehaviour : public Component {
public:
    FixedUpdateBehaviour();
    ~FixedUpdateBehaviour() override;

    virtual void FixedUpdate() {}
};

}  // namespace Engine
