#pragma once
// The tutorial dim, as the map's presentations use it: a dark overlay over the
// screen with copies of a few objects lifted above it, so the player's eye
// goes to them. The story subsystem owns the overlay and installs its
// instance; without one the presentations run undimmed.
//
// Threading: main thread.

#include <functional>
#include <vector>
#include "engine/Wiring.h"

namespace Engine {
class Node;
}  // namespace Engine

class TutorialDim {
public:
    virtual ~TutorialDim() = default;

    // The running overlay; null when none is installed.
    static TutorialDim* instance() { return Installed(); }
    static void SetInstance(TutorialDim* dim) { Installed() = dim; }

    // Shows the dim and lifts the nodes above it; onReady runs once, when the
    // lifted copies exist. A node listed twice is lifted once.
    virtual void CreateDuplicates(const std::vector<Engine::Node*>& nodes, std::function<void()> onReady) = 0;
    // Hides the dim and puts every lifted node back where it was.
    virtual void RemoveDim() = 0;

private:
    static TutorialDim*& Installed() { return Engine::Wired<TutorialDim*>("story"); }
};
