/*
 * Scrolls the map so that a node, or the starting point, comes to the middle of the view, and
 * holds the sequence queue while a scroll to a node runs. Both public scrolls first stop the
 * running routine and run its pending callback, then start a new one. That callback sits in a
 * single slot, which FinishPending empties, so a scroll reports its end once, whether it arrived
 * or was cut.
 */
#include "map/MapScroll.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/SequenceService.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/ScrollRect.h"

using Engine::Vector2;

namespace {

// One axis of the centring target: the normalized position at which the
// view's middle stands on the point (content coordinates; the content's
// rectangle starts at `contentPosition`, and a normalized position n puts the
// view's lower edge n of the way along the content's overhang). The current
// position when the content is no larger than the view, or the target is not
// a number.
float AxisTarget(float point, float viewSize, float contentPosition, float contentSize, float current) {
    // Example: content 1000 long starting at -500, view 200, point 100 gives (100 + 500 - 100) /
    // 800 = 0.625.
    const float divisor = contentSize - viewSize;
    const float target = (point - contentPosition - viewSize * 0.5f) / divisor;
    // Written as a negated comparison so that a divisor that is not a number is refused too.
    if (!(divisor > 0) || !std::isfinite(target))
        return current;
    // Near an edge the point cannot reach the middle: in the example above, point -450 gives
    // -0.0625, which becomes 0.
    return std::clamp(target, 0.0f, 1.0f);
}

// Where the node stands in UI world space: its rectangle's pivot, or its transform.
Engine::Vector3 WorldPosition(Engine::Node* node) {
    if (const auto* rect = node->GetComponent<Engine::RectTransform>())
        return rect->TransformPoint({0, 0, 0});
    return Engine::GetTransform(node)->position();
}

// A scroller with no viewport set is measured by its own rectangle.
Engine::RectTransform* ViewportOf(Engine::ScrollRect* scroll) {
    if (Engine::RectTransform* viewport = scroll->viewport.Get())
        return viewport;
    return scroll->node()->GetComponent<Engine::RectTransform>();
}

}  // namespace

void MapScroll::SetUp(SequenceService* sequences) {
    _sequences = sequences;
}

void MapScroll::SetDelaySequence(bool delay) {
    if (SequenceService* sequences = _sequences.Get())
        sequences->delaySequence = delay;
}

void MapScroll::RegisterType() {
    Engine::Fields::Register<MapScroll, Engine::SerializableComponent>(
        "MapScroll", {Engine::Fields::Field("mapScroller", &MapScroll::mapScroller),
                      Engine::Fields::Field("scrollCurve", &MapScroll::scrollCurve),
                      Engine::Fields::Field("mapBgExtension", &MapScroll::mapBgExtension)});
}

void MapScroll::Start() {
    // The handler captures this, so the subscription is kept in a member and let go in OnDestroy.
    if (Engine::ScrollRect* scroll = mapScroller.Get())
        _scrollSubscription = scroll->onValueChanged.Subscribe([this](Vector2) { onScrollMap.Invoke(); });
}

void MapScroll::OnDestroy() {
    _scrollSubscription = {};
    _scrollCompleteCallback = nullptr;
}

// Leaves the pending callback in its slot; the callers here run FinishPending right after.
void MapScroll::StopScroll() {
    if (_scrollingRoutine)
        StopRoutine(_scrollingRoutine);
    _scrollingRoutine = {};
}

void MapScroll::FinishPending() {
    // The slot is emptied before the call, so a callback that starts another scroll finds no old
    // callback to run a second time.
    if (auto callback = std::exchange(_scrollCompleteCallback, nullptr))
        callback();
}

void MapScroll::ScrollToFrame(Engine::Node* node, std::function<void()> onScrollComplete) {
    // The cut scroll's callback releases the queue, so the hold comes after it.
    StopScroll();
    FinishPending();
    SetDelaySequence(true);
    Engine::ScrollRect* scroll = mapScroller.Get();
    Engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    std::function<void()> completion = [this] { DoneScrolling(); };
    // The queue is released before the caller's callback runs, so that callback can set a new hold
    // without losing it. The lambda holds the service reference and not this.
    if (onScrollComplete)
        completion = [done = std::move(onScrollComplete), held = _sequences] {
            if (SequenceService* sequences = held.Get())
                sequences->delaySequence = false;
            done();
        };
    if (node == nullptr || content == nullptr) {
        // With nothing to scroll to, the callback runs before ScrollToFrame returns.
        completion();
        return;
    }
    const Engine::Vector3 local = content->InverseTransformPoint(WorldPosition(node));
    _scrollingRoutine = StartRoutine(ScrollToCenter({local.x, local.y}, false, std::move(completion)));
}

// Takes no hold on the queue itself, yet reaching the end clears delaySequence, even if someone
// else had set it.
void MapScroll::ScrollToStartingPosition(bool instantMovement) {
    StopScroll();
    FinishPending();
    _scrollingRoutine = StartRoutine(StartingPositionRoutine(instantMovement));
}

// A touch counts as the end of the scroll: the map stays where it is and the callback runs as if
// it had arrived.
void MapScroll::HandleOnTouchScroller() {
    if (!isScrolling())
        return;
    StopScroll();
    FinishPending();
}

void MapScroll::DoneScrolling() {
    SetDelaySequence(false);
}

Engine::Routine MapScroll::ScrollToCenter(Vector2 contentPosition, bool instantMovement,
                                          std::function<void()> onScrollComplete) {
    // Stored before the first wait, so that a cut during the movement can still find it.
    _scrollCompleteCallback = std::move(onScrollComplete);
    Engine::ScrollRect* scroll = mapScroller.Get();
    Engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (content != nullptr) {
        const Engine::Rect view = ViewportOf(scroll)->rect();
        const Engine::Rect area = content->rect();
        const Vector2 start = scroll->normalizedPosition();
        const Vector2 target{AxisTarget(contentPosition.x, view.width, area.x, area.width, start.x),
                             AxisTarget(contentPosition.y, view.height, area.y, area.height, start.y)};
        const float distance = (target - start).magnitude();
        // A zero distance must not reach the division below.
        if (instantMovement || !(distance > 0)) {
            scroll->SetNormalizedPosition(target);
        } else {
            const Engine::AnimationCurve curve = scrollCurve;
            // The scroller may be destroyed while the routine waits; the loop then ends and the
            // callback still runs.
            const Engine::Ref<Engine::ScrollRect> alive = scroll;
            float t = 0;
            while (t < 1 && alive) {
                // The time taken grows with the distance: at distance 0.5, a deltaTime of 0.1 adds
                // 0.2 to t, so the scroll needs about five steps.
                t = std::clamp(t + static_cast<float>(Engine::Time::deltaTime()) / distance, 0.0f, 1.0f);
                // The curve's value at 1 decides where the movement ends; only a value of 1 lands
                // on the target.
                scroll->SetNormalizedPosition(start + (target - start) * curve.Evaluate(t));
                if (t < 1)
                    co_yield nullptr;
            }
        }
    }
    FinishPending();
}

Engine::Routine MapScroll::StartingPositionRoutine(bool instantMovement) {
    // The layout settles in the frame the map was built.
    co_yield nullptr;
    Engine::ScrollRect* scroll = mapScroller.Get();
    Engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    Engine::RectTransform* anchor = mapBgExtension.Get();
    if (content == nullptr || anchor == nullptr) {
        DoneScrolling();
        co_return;
    }
    const Engine::Vector3 p = content->InverseTransformPoint(WorldPosition(anchor->node()));
    // The half height cancels the centring, so this really places the view's lower edge. With the
    // anchor at -500, height 200, footer 50 and no extension, the middle goes to -450 and the
    // lower edge to -550, leaving the anchor 50 above it, unless clamping at the content's edge
    // prevents that.
    const float y =
        p.y + ViewportOf(scroll)->rect().height * 0.5f - footerHeight + mapCharacterSectionExtension;
    co_yield ScrollToCenter({p.x, y}, instantMovement, [this] { DoneScrolling(); });
}
