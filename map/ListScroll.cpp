/*
 * Turns an item's place in a scroll rect's content into a normalized scroll position, and eases
 * the list there frame by frame. The routine measures start and target once, after its first
 * yield, and from then on only interpolates between them. It holds references rather than pointers
 * and asks for the list again after each yield, because the list may go in between.
 */
#include "map/ListScroll.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/RectTransform.h"
#include "engine/Time.h"

namespace ListScroll {

namespace {

const Engine::RectTransform* ViewOf(const Engine::ScrollRect& list) {
    if (const Engine::RectTransform* viewport = list.viewport.Get())
        return viewport;
    return list.node()->GetComponent<Engine::RectTransform>();
}

}  // namespace

float CentringPosition(const Engine::ScrollRect& list, const Engine::Node& item) {
    const float current = list.verticalNormalizedPosition();
    const Engine::RectTransform* content = list.content.Get();
    const Engine::RectTransform* view = ViewOf(list);
    const auto* rect = item.GetComponent<Engine::RectTransform>();
    if (content == nullptr || view == nullptr || rect == nullptr)
        return current;
    // UI world space has y up: the item's depth below the content's top does
    // not change as the list scrolls.
    const Engine::Rect area = content->WorldBounds(), shown = view->WorldBounds(), at = rect->WorldBounds();
    const float range = area.height - shown.height;
    // Written as a negation so that a NaN height also returns here; the division below then has a
    // positive divisor.
    if (!(range > 0))
        return current;
    const float depth = area.yMax() - at.center().y;
    // With content 1000 high and a view of 400, range is 600: an item centred at depth 500 gives 1
    // - 300/600 = 0.5, while one at depth 100 gives about 1.17 and is clamped to 1, the top.
    const float target = 1.0f - (depth - shown.height / 2) / range;
    return std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : current;
}

Engine::Routine ScrollToCentre(Engine::Ref<Engine::ScrollRect> list, Engine::Ref<Engine::Node> item,
                               double seconds, std::function<void()> done) {
    co_yield nullptr;
    Engine::ScrollRect* shown = list.Get();
    Engine::Node* card = item.Get();
    if (shown != nullptr && card != nullptr) {
        const float start = shown->verticalNormalizedPosition();
        const float target = CentringPosition(*shown, *card);
        // A zero, negative or non-finite time becomes 0; t then starts at 1, so the loop places
        // the list once and breaks before it would divide by span.
        const double span = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
        double t = span > 0 ? 0 : 1;
        while (true) {
            Engine::ScrollRect* still = list.Get();
            if (still == nullptr)
                break;
            // Smoothstep, slow at both ends: t = 0.25 gives about 0.16, t = 0.5 gives 0.5, and t =
            // 1 gives exactly 1.
            const double eased = t * t * (3 - 2 * t);
            still->SetVerticalNormalizedPosition(start + (target - start) * float(eased));
            if (t >= 1)
                break;
            co_yield nullptr;
            t = std::min(1.0, t + Engine::Time::unscaledDeltaTime() / span);
        }
    }
    if (done)
        done();
}

}  // namespace ListScroll
