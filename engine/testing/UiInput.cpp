/*
 * Turns gestures into pointer calls on the EventSystem and steps the frame driver between them, so
 * the frames see a gesture unfold. Drags and flings share Stroke; the node overloads look up a
 * centre first and send nothing without one.
 */
#include "engine/testing/UiInput.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/ui/Input.h"

namespace Engine::Testing {

bool UiInput::CenterOf(const Node* node, Vector2& screen) {
    const RectTransform* rect = node ? node->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr)
        return false;
    const Vector2 c = rect->rect().center();
    const Vector3 world = rect->TransformPoint({c.x, c.y, 0});
    screen = {world.x, world.y};
    return true;
}

void UiInput::Tap(Vector2 screen) {
    EventSystem& events = EventSystem::Get();
    events.PointerDown(screen);
    driver_.Step();
    events.PointerUp(screen);
    driver_.Step();
}

bool UiInput::Tap(const Node* node) {
    Vector2 screen;
    if (!CenterOf(node, screen))
        return false;
    Tap(screen);
    return true;
}

void UiInput::Stroke(Vector2 from, Vector2 to, int steps, bool releaseWithLastMove) {
    // Zero or negative steps count as one, which keeps the division below valid and guarantees a
    // move.
    steps = std::max(1, steps);
    EventSystem& events = EventSystem::Get();
    events.PointerDown(from);
    driver_.Step();
    for (int i = 1; i <= steps; ++i) {
        // Runs up to exactly 1: with 5 steps the moves land at 0.2, 0.4, 0.6, 0.8 and 1 of the
        // way.
        const float t = float(i) / float(steps);
        events.PointerMove(from + (to - from) * t);
        // Released before the frame is stepped, so no frame sees the pointer at rest.
        if (releaseWithLastMove && i == steps)
            events.PointerUp(from + (to - from) * t);
        driver_.Step();
    }
    if (!releaseWithLastMove) {
        events.PointerUp(to);
        driver_.Step();
    }
}

void UiInput::Drag(Vector2 from, Vector2 to, int steps) {
    Stroke(from, to, steps, false);
}

bool UiInput::Drag(const Node* node, Vector2 by, int steps) {
    Vector2 from;
    if (!CenterOf(node, from))
        return false;
    Drag(from, from + by, steps);
    return true;
}

void UiInput::Fling(Vector2 from, Vector2 to, int steps) {
    Stroke(from, to, steps, true);
}

void UiInput::BackKey() {
    Input::PressKey(KeyCode::Escape);
    driver_.Step();
}

}  // namespace Engine::Testing
