#pragma once
// ScrollRectUtility: scrolls a scroll view so that a point ends up centred,
// along an easing curve, at one normalised unit per second of curve time (the
// whole span in a second, half of it in half a second), on unscaled time.
//
// This is the scroll view's own centring; the map screen has a formula of
// its own for its scripted scrolls.
//
// Threading: main thread.

#include <functional>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/ui/Curve.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectUtility {
public:
    // The routine of the scroll; the caller runs it. It calls onScrollComplete
    // once at its end (also when the scroll view went first).
    static Engine::Routine ScrollToCenter(Engine::ScrollRect* scrollRect, Engine::AnimationCurve scrollCurve,
                                          Engine::Vector3 objectWorldPosition,
                                          std::function<void()> onScrollComplete);
    // Scrolls to row `index` of `totalItems` rows laid out evenly over the content.
    static Engine::Routine ScrollToVirtualListItem(Engine::ScrollRect* scrollRect,
                                                   Engine::AnimationCurve scrollCurve, int index,
                                                   int totalItems);
    // The normalised position that centres the node, each axis in 0..1.
    static Engine::Vector2 GetNormalizedScrollPosition(Engine::ScrollRect* scrollRect, Engine::Node* node);
    // The same for a world point.
    static Engine::Vector2 CenteringPosition(Engine::ScrollRect* scrollRect, Engine::Vector3 worldPosition);
};
