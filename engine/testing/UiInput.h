#pragma once
// Engine::Testing::UiInput: taps, drags and the back key for tests, on the
// FrameDriver's virtual clock. Each gesture goes through the EventSystem as a
// host reports it (engine/ui/Input.h) and steps the frames it takes:
//   Tap      pointer down, one frame, pointer up, one frame;
//   Drag     pointer down, one frame, then one move and one frame per step,
//            pointer up, one frame (a step is the drag's length / steps);
//   BackKey  the Escape key down, one frame.
// A point is in screen pixels; a node is tapped at its rectangle's centre.
//
// Threading: the test's thread.

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace Engine::Testing {

class UiInput {
public:
    explicit UiInput(FrameDriver& driver) : driver_(driver) {}

    void Tap(Vector2 screen);
    // False (and no tap) when the node has no rectangle.
    bool Tap(const Node* node);
    void Drag(Vector2 from, Vector2 to, int steps = 10);
    // Drags from the node's centre by `by`.
    bool Drag(const Node* node, Vector2 by, int steps = 10);
    // A drag that is released without its last frame, so inertia goes on from it.
    void Fling(Vector2 from, Vector2 to, int steps = 5);
    void BackKey();

    // The centre of the node's rectangle on the screen; false without one.
    static bool CenterOf(const Node* node, Vector2& screen);

private:
    // Presses at `from`, moves to `to` over `steps` frames and lets go: after a
    // frame at rest there (a drag), or with the last move (a fling).
    void Stroke(Vector2 from, Vector2 to, int steps, bool releaseWithLastMove);

    FrameDriver& driver_;
};

}  // namespace Engine::Testing
