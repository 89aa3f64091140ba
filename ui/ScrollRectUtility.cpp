/*
 * Turns a world point into the normalised scroll position that brings it to the middle of the
 * view, and animates a scroll view towards it. CenteringPosition holds the formula; the node and
 * list-item entry points only work out a world point and pass it on. Computed positions are
 * clamped to 0..1 on each axis.
 */
#include "ui/ScrollRectUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using Engine::RectTransform;
using Engine::Vector2;

namespace {

// NaN is caught first because std::clamp hands it back unchanged. It arises as 0 / 0 when content
// and view are equally wide and the point is at the centre.
float Clamp01OrZero(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

RectTransform* ViewOf(const Engine::ScrollRect& scroll) {
    if (RectTransform* view = scroll.viewport.Get())
        return view;
    return scroll.rectTransform();
}

}  // namespace

Vector2 ScrollRectUtility::CenteringPosition(Engine::ScrollRect* scrollRect, Engine::Vector3 worldPosition) {
    if (scrollRect == nullptr)
        return {};
    const RectTransform* content = scrollRect->content.Get();
    const RectTransform* view = ViewOf(*scrollRect);
    if (content == nullptr || view == nullptr)
        return {};
    const Engine::Vector3 local = content->InverseTransformPoint(worldPosition);
    const Engine::Rect area = content->rect();
    const Engine::Rect viewport = view->rect();
    // Content from 0 to 1000 under a view of 200 leaves 800 to scroll: a point at 500 gives (500 -
    // 100) / 800 = 0.5, and a point at 50 falls below 0 and is clamped to it.
    const float x = (local.x - area.x - viewport.width * 0.5f) / (area.width - viewport.width);
    const float y = (local.y - area.y - viewport.height * 0.5f) / (area.height - viewport.height);
    return {Clamp01OrZero(x), Clamp01OrZero(y)};
}

Vector2 ScrollRectUtility::GetNormalizedScrollPosition(Engine::ScrollRect* scrollRect, Engine::Node* node) {
    if (node == nullptr)
        return {};
    if (const RectTransform* rect = node->GetComponent<RectTransform>())
        return CenteringPosition(scrollRect, rect->TransformPoint({0, 0, 0}));
    const Engine::Transform* transform = Engine::GetTransform(node);
    return CenteringPosition(scrollRect, transform != nullptr ? transform->position() : Engine::Vector3{});
}

Engine::Routine ScrollRectUtility::ScrollToCenter(Engine::ScrollRect* scrollRect,
                                                  Engine::AnimationCurve scrollCurve,
                                                  Engine::Vector3 objectWorldPosition,
                                                  std::function<void()> onScrollComplete) {
    const Engine::Ref<Engine::ScrollRect> scroll = scrollRect;
    if (scroll) {
        const Vector2 target = CenteringPosition(scrollRect, objectWorldPosition);
        const Vector2 now = scrollRect->normalizedPosition();
        const Vector2 start{Clamp01OrZero(now.x), Clamp01OrZero(now.y)};
        const float distance = (target - start).magnitude();
        float t = 0;
        // The reference is tested on each pass because the scroll view can go away between frames.
        while (t < 1 && scroll) {
            const float step = float(Engine::Time::unscaledDeltaTime());
            // Dividing by the distance keeps the speed even: over 0.5, a frame of 0.1 s adds 0.2
            // to t. A distance of 0 goes straight to 1, so the position is written once.
            t = distance > 0 ? std::clamp(t + step / distance, 0.0f, 1.0f) : 1.0f;
            // A NaN would otherwise go through the curve into the scroll position.
            if (std::isnan(t))
                t = 1;
            scroll->SetNormalizedPosition(start + (target - start) * scrollCurve.Evaluate(t));
            co_yield nullptr;
        }
    }
    if (onScrollComplete)
        onScrollComplete();
}

Engine::Routine ScrollRectUtility::ScrollToVirtualListItem(Engine::ScrollRect* scrollRect,
                                                           Engine::AnimationCurve scrollCurve, int index,
                                                           int totalItems) {
    Engine::Vector3 point{};
    if (scrollRect != nullptr)
        if (const RectTransform* content = scrollRect->content.Get()) {
            const Engine::Rect world = content->WorldBounds();
            // Index 3 of 10 in bounds that start at 100 and are 1000 high gives y 400, the near
            // edge of the row and not its middle.
            const float share = totalItems > 0 ? float(index) / float(totalItems) : 0.0f;
            point = {world.x, world.y + share * world.height, 0};
        }
    return ScrollToCenter(scrollRect, std::move(scrollCurve), point, nullptr);
}
