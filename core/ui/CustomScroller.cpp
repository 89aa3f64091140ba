/*
 * Moves a content panel along one axis inside the scroll area, working in two phases per frame.
 * Update measures the limits and the content's rectangle and then, unless a drag or an auto-scroll
 * is in charge, turns overrun edges and leftover velocity into movement. LateUpdate corrects the
 * position against those limits and reports the visible part to the content. Drag events, gliding,
 * auto-scroll steps and corrections share ScrollBy, which shifts the content and its cached
 * rectangle together, so a later step in the same frame sees the new position without measuring
 * again.
 */
#include "core/ui/CustomScroller.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/geometry/RectGeometryExtensions.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "engine/Time.h"

namespace Game::Utilities {

namespace {

// The tolerance is a few of the smallest denormal floats, so in practice this is a test for exact
// zero. It guards divisions and skips empty moves; it is no use for comparing layout distances.
bool ApproximatelyZero(float v) {
    return std::fabs(v) < 8 * std::numeric_limits<float>::denorm_min();
}

float Length(Engine::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Being noreturn lets Axis end after its switch without returning a value.
[[noreturn]] void Unknown(const char* what, int32_t value) {
    throw Engine::NotImplementedException(std::string("CustomScroller does not know how to handle ") + what +
                                          ": " + std::to_string(value));
}

}  // namespace

using Moorfield::Core::RectGeometryExtensions;

void CustomScroller::Awake() {
    SetUpdateEnabled(true);
    SetLateUpdateEnabled(true);
}

// The interface pointer is cached here, so Init must run again after _contentContainer changes. A
// component that does not implement IScrollContent gives a null _content, and Active then stays
// false. Velocity, lock and drag flag are left as they were.
void CustomScroller::Init() {
    _scrollArea = Engine::RectTransform::Of(node());
    _content = dynamic_cast<IScrollContent*>(_contentContainer.Get());
    _previousDragDeltas.clear();
}

void CustomScroller::Init(Engine::Component* contentContainer) {
    _contentContainer = contentContainer;
    Init();
}

bool CustomScroller::HasInertia() const {
    return Length(_scrollVelocity) > _inertiaBeginThreshold;
}

// The references are tested before the content's node is read; the order of the conditions
// matters.
bool CustomScroller::Active() const {
    return _scrollArea && _content != nullptr && _contentContainer && node()->activeInHierarchy() &&
           _contentContainer->node()->activeInHierarchy();
}

float CustomScroller::DeltaTime() const {
    return float(_enabledWhenTimeIsPaused ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime());
}

// The other axis helpers branch on this result, so an axis value outside the enumeration throws
// from whichever of them is used first.
int CustomScroller::Axis() const {
    switch (_scrollAxis) {
        case ScrollAxis::X:
            return 0;
        case ScrollAxis::Y:
            return 1;
    }
    Unknown("ScrollAxis", int32_t(_scrollAxis));
}

float CustomScroller::Along(Engine::Vector2 v) const {
    return Axis() == 0 ? v.x : v.y;
}

Engine::Vector2 CustomScroller::OnAxis(float value) const {
    return Axis() == 0 ? Engine::Vector2{value, 0} : Engine::Vector2{0, value};
}

float CustomScroller::AxisMin(const Engine::Rect& r) const {
    return Axis() == 0 ? r.x : r.y;
}

float CustomScroller::AxisMax(const Engine::Rect& r) const {
    return Axis() == 0 ? r.x + r.width : r.y + r.height;
}

// Goes through world space, so that rectangles of the content and of its children can be compared
// with the scroll area's own rectangle whatever lies between them in the hierarchy. _scrollArea
// must be set.
Engine::Vector3 CustomScroller::ToScroller(const Engine::Transform& from, Engine::Vector3 local) const {
    const Engine::Vector3 world = from.localToWorldMatrix().MultiplyPoint(local);
    return _scrollArea->InverseTransformPoint(world);
}

// --- the frame --------------------------------------------------------------------------

void CustomScroller::Update() {
    if (!Active())
        return;
    // Measured even during a drag or an auto-scroll, because LateUpdate relies on both results in
    // those frames too.
    ClassifyAndSetLimits();
    TransformContentRect();
    // A drag or an auto-scroll owns the position; snapping or gliding now would pull against it.
    if (isAutoScrolling() || _isBeingDragged)
        return;
    const float dt = DeltaTime();
    // Snapping comes first because it mostly just changes the velocity, which Glide then turns
    // into movement in the same frame. When Snap reaches the limit it zeroes the velocity, and
    // Glide has nothing left to do.
    if (_canFlex)
        SnapBack(dt);
    if (HasInertia())
        Glide(dt);
}

void CustomScroller::LateUpdate() {
    if (!Active())
        return;
    // Limits are enforced after Update's movement, using the rectangle that ScrollBy has kept
    // current.
    if (_canFlex)
        SoftFlex();
    else
        HardClamp();
    const Engine::Rect area = _scrollArea->rect();
    Engine::Transform* content = _content->transform();
    if (content == nullptr)
        return;
    // Taken after the correction above, so the visible rectangle matches the position the content
    // ends up with. An inverse from before it would be off by the amount corrected.
    const Engine::Matrix4x4 toContent = content->localToWorldMatrix().inverse();
    const Engine::Vector3 min = toContent.MultiplyPoint(_scrollArea->TransformPoint({area.x, area.y, 0}));
    const Engine::Vector3 max =
        toContent.MultiplyPoint(_scrollArea->TransformPoint({area.xMax(), area.yMax(), 0}));
    _content->UpdateVisibility({min.x, min.y, max.x - min.x, max.y - min.y});
}

void CustomScroller::ClassifyAndSetLimits() {
    const Engine::Rect c = _content->scrollableRect();
    const Engine::Rect a = _scrollArea->rect();
    // Content exactly as long as the area counts as not smaller. This flag reverses the meaning of
    // the limits: larger content must cover them, smaller content must stay within them.
    _isContentSmallerThanScrollArea = Axis() == 0 ? c.width < a.width : c.height < a.height;
    if (!_isContentSmallerThanScrollArea) {
        _limits = a;
    } else {
        switch (_whenContentFitsWithinScrollArea) {
            case SmallContentHandling::SlideAcrossScrollArea:
                _limits = a;
                break;
            case SmallContentHandling::CenterInScrollArea:
                // The limits get the content's own size, which leaves a single resting place. With
                // an area from 0 to 100 and content 40 wide, x is 0 + 50 - 20 = 30, so the content
                // rests from 30 to 70; the max case below gives 60 to 100 and the min case 0 to
                // 40.
                _limits = {a.x + a.width / 2 - c.width / 2, a.y + a.height / 2 - c.height / 2, c.width,
                           c.height};
                break;
            case SmallContentHandling::ClampToMaxOfScrollArea:
                _limits = {a.x + a.width - c.width, a.y + a.height - c.height, c.width, c.height};
                break;
            case SmallContentHandling::ClampToMinOfScrollArea:
                _limits = {a.x, a.y, c.width, c.height};
                break;
            default:
                Unknown("SmallContentHandling", int32_t(_whenContentFitsWithinScrollArea));
        }
    }
    // SoftFlex uses the outer rectangle for content smaller than the area and the inner one for
    // larger content, because their edges overrun in opposite directions.
    _flexLimitsOuter = RectGeometryExtensions::Expand(_limits, _flexMaxDistance);
    _flexLimitsInner = RectGeometryExtensions::Expand(_limits, -_flexMaxDistance);
}

// Content without a transform keeps the rectangle from the last successful measurement.
void CustomScroller::TransformContentRect() {
    Engine::Transform* content = _content->transform();
    if (content == nullptr)
        return;
    const Engine::Rect c = _content->scrollableRect();
    const Engine::Vector3 min = ToScroller(*content, {c.x, c.y, 0});
    const Engine::Vector3 max = ToScroller(*content, {c.xMax(), c.yMax(), 0});
    _transformedContentRect = Engine::Rect::MinMax(min.x, min.y, max.x, max.y);
}

// The same offset goes unconverted to the content's local position and to the cached rectangle.
// The two agree as long as the content's parent and the scroller share scale and orientation; the
// next Update measures the rectangle afresh. With no content, just the rectangle moves.
void CustomScroller::ScrollBy(Engine::Vector2 offset) {
    if (Engine::Transform* content = _content ? _content->transform() : nullptr)
        content->localPosition = content->localPosition + Engine::Vector3{offset.x, offset.y, 0};
    _transformedContentRect = RectGeometryExtensions::Offset(_transformedContentRect, offset);
}

void CustomScroller::Correct(float correction) {
    if (!ApproximatelyZero(correction))
        ScrollBy(OnAxis(correction));
}

// --- limits -----------------------------------------------------------------------------

void CustomScroller::HardClamp() {
    const float limitMin = AxisMin(_limits), limitMax = AxisMax(_limits);
    const float contentMin = AxisMin(_transformedContentRect), contentMax = AxisMax(_transformedContentRect);
    // Larger content may leave no gap at either end. With limits 0 to 100 and content from -250 to
    // 90, the max edge is 10 short, so the content moves by +10 to -240 to 100.
    if (!_isContentSmallerThanScrollArea) {
        if (contentMax < limitMax)
            Correct(limitMax - contentMax);
        else if (contentMin > limitMin)
            Correct(limitMin - contentMin);
    } else {
        // Smaller content is pushed back inside, so both comparisons are reversed.
        if (contentMax > limitMax)
            Correct(limitMax - contentMax);
        else if (contentMin < limitMin)
            Correct(limitMin - contentMin);
    }
}

// Picks the overrun edge as HardClamp does, but lets it pass the limit with resistance, up to the
// flex bound, where it is stopped. With no overrun the stored scaling returns to 0, which tells
// Flex that the next overrun starts unscaled.
void CustomScroller::SoftFlex() {
    const float limitMin = AxisMin(_limits), limitMax = AxisMax(_limits);
    const float contentMin = AxisMin(_transformedContentRect), contentMax = AxisMax(_transformedContentRect);
    if (_isContentSmallerThanScrollArea) {
        const float outerMin = AxisMin(_flexLimitsOuter), outerMax = AxisMax(_flexLimitsOuter);
        if (contentMax > limitMax) {
            if (contentMax > outerMax) {
                // The scaling is recorded although Flex was not run, because the next Flex call
                // divides by it to recover an unscaled distance.
                _lastAppliedFlexScaling = 0.5f;
                Correct(outerMax - contentMax);
            } else {
                Flex(contentMax, limitMax);
            }
        } else if (contentMin < limitMin) {
            if (contentMin < outerMin) {
                _lastAppliedFlexScaling = 0.5f;
                Correct(outerMin - contentMin);
            } else {
                Flex(contentMin, limitMin);
            }
        } else {
            _lastAppliedFlexScaling = 0;
        }
        return;
    }
    const float innerMin = AxisMin(_flexLimitsInner), innerMax = AxisMax(_flexLimitsInner);
    if (contentMax < limitMax) {
        if (contentMax < innerMax) {
            _lastAppliedFlexScaling = 0.5f;
            Correct(innerMax - contentMax);
        } else {
            Flex(contentMax, limitMax);
        }
    } else if (contentMin > limitMin) {
        if (contentMin > innerMin) {
            _lastAppliedFlexScaling = 0.5f;
            Correct(innerMin - contentMin);
        } else {
            Flex(contentMin, limitMin);
        }
    } else {
        _lastAppliedFlexScaling = 0;
    }
}

// Places the edge at a scaled distance from the limit. The position already contains the previous
// frame's scaling, so that is divided out first; otherwise the resistance would compound and pull
// resting content in frame after frame. Example: an edge 500 past the limit, no earlier scaling
// and a curve value of 0.75 ends up 375 past it. Next frame 375 / 0.75 gives 500 again, the curve
// gives 0.75 again, and the correction is zero.
void CustomScroller::Flex(float edge, float limit) {
    float d = std::fabs(edge - limit);
    if (!ApproximatelyZero(_lastAppliedFlexScaling))
        d /= _lastAppliedFlexScaling;
    // A flex distance of zero samples the curve at 1 instead of dividing by zero.
    const float s = _flexCurve.Evaluate(_flexMaxDistance != 0 ? d / _flexMaxDistance : 1);
    // The signed scaled distance plus the limit is the target position; subtracting the edge gives
    // the move needed to reach it.
    Correct((edge < limit ? -d * s : d * s) + limit - edge);
    _lastAppliedFlexScaling = s;
}

// Chooses the overrun edge by the same comparisons as HardClamp. Without an overrun the velocity
// is untouched, so ordinary gliding goes on.
void CustomScroller::SnapBack(float dt) {
    const float limitMin = AxisMin(_limits), limitMax = AxisMax(_limits);
    const float contentMin = AxisMin(_transformedContentRect), contentMax = AxisMax(_transformedContentRect);
    if (_isContentSmallerThanScrollArea) {
        if (contentMax > limitMax)
            Snap(contentMax, limitMax, dt);
        else if (contentMin < limitMin)
            Snap(contentMin, limitMin, dt);
    } else {
        if (contentMax < limitMax)
            Snap(contentMax, limitMax, dt);
        else if (contentMin > limitMin)
            Snap(contentMin, limitMin, dt);
    }
}

// Outward velocity is damped before the pull towards the limit is added; both happen once per
// call, not in proportion to dt. Example: edge 95, limit 100, velocity -20, falloff 0.85 and
// acceleration 10 give -17 + 10 = -7, so the content still drifts outward, but more slowly, and
// turns round in a later frame.
void CustomScroller::Snap(float edge, float limit, float dt) {
    float v = Along(_scrollVelocity);
    const bool below = edge < limit;
    if ((below && v < 0) || (!below && v > 0))
        v *= _flexInertiaFalloff;
    v += below ? _flexSnapBackAcceleration : -_flexSnapBackAcceleration;
    const float next = edge + v * dt;
    // If this step would reach or cross the limit, the edge is put exactly on it and the velocity
    // dropped, so the spring cannot overshoot and swing back.
    if ((below && next >= limit) || (!below && next <= limit)) {
        Correct(limit - edge);
        _scrollVelocity = {0, 0};
        return;
    }
    if (Axis() == 0)
        _scrollVelocity.x = v;
    else
        _scrollVelocity.y = v;
}

// Moves by the current velocity and damps it afterwards. The falloff applies once per call: a
// velocity of 10 with falloff 0.95 moves 10 * dt and leaves 9.5.
void CustomScroller::Glide(float dt) {
    ScrollBy(_scrollVelocity * dt);
    _scrollVelocity = _scrollVelocity * _inertiaFalloff;
    if (Length(_scrollVelocity) <= _inertiaEndThreshold)
        _scrollVelocity = {0, 0};
}

// --- dragging ---------------------------------------------------------------------------

void CustomScroller::OnBeginDrag(Engine::PointerEventData& eventData) {
    const bool paused = !_enabledWhenTimeIsPaused && ApproximatelyZero(float(Engine::Time::timeScale()));
    if (_isLocked || paused || !_scrollArea) {
        // A refused drag loses its event target and does not set _isBeingDragged, which OnDrag and
        // OnEndDrag check before doing anything.
        eventData.pointerDrag = nullptr;
        return;
    }
    // The player takes over from a running auto-scroll, provided the scroller is not locked; a
    // locked one was refused above. Any old velocity lies idle while dragging and is replaced on
    // release.
    StopAutoScroll();
    _isBeingDragged = true;
    _dragBegin = _dragEnd = eventData.position;
    _previousDragDeltas.clear();
}

void CustomScroller::OnDrag(Engine::PointerEventData& eventData) {
    if (!_isBeingDragged)
        return;
    // Measured from the previous event, not from the press, and reduced to the scroll axis.
    const Engine::Vector2 delta = OnAxis(Along(eventData.position - _dragEnd) * _scrollMultiplier);
    _dragEnd = eventData.position;
    ScrollBy(delta);
    // A change of direction discards the older steps, so the release follows the latest movement.
    // After 5 and 4, a step of -2 gives a negative product with 5, and just -2 is kept.
    if (!_previousDragDeltas.empty() && Along(delta) * Along(_previousDragDeltas.front()) < 0)
        _previousDragDeltas.clear();
    _previousDragDeltas.push_back(delta);
    // The signed comparison matters: a count of zero or below empties the queue, and a release
    // then gives no inertia.
    while (int64_t(_previousDragDeltas.size()) > std::max<int64_t>(_inertiaAverageOverFrames, 0))
        _previousDragDeltas.pop_front();
}

void CustomScroller::OnEndDrag(Engine::PointerEventData&) {
    if (!_isBeingDragged)
        return;
    _isBeingDragged = false;
    // A release with no step since the press has nothing to carry on with.
    Engine::Vector2 mean{};
    if (!_previousDragDeltas.empty()) {
        for (const Engine::Vector2& d : _previousDragDeltas)
            mean = mean + d;
        mean = mean / float(_previousDragDeltas.size());
    }
    // The velocity is the mean of the recent steps times the strength: steps of 4, 6 and 5 average
    // 5, and a strength of 10 gives 50 units per second.
    _scrollVelocity = mean * _inertiaStrength;
    _previousDragDeltas.clear();
}

// Clearing the velocity matters to AutoScrollTo: whatever was left would start gliding once the
// auto-scroll ended and carry the content off its target.
void CustomScroller::CancelManualDrag() {
    _isBeingDragged = false;
    _previousDragDeltas.clear();
    _scrollVelocity = {0, 0};
}

// --- relative positions and auto-scroll ---------------------------------------------------

CustomScroller::RelativePosition CustomScroller::GetContentPointRelativePosition(
    Engine::Vector3 point, const Engine::Transform* space) const {
    // A null space means the point is already in world coordinates.
    const Engine::Vector3 local =
        space ? _scrollArea->InverseTransformPoint(space->localToWorldMatrix().MultiplyPoint(point))
              : _scrollArea->InverseTransformPoint(point);
    const Engine::Rect area = _scrollArea->rect();
    const float p = Axis() == 0 ? local.x : local.y;
    // Strict comparisons, so a point exactly on an edge is Inside.
    if (p > AxisMax(area))
        return Axis() == 0 ? RelativePosition::Right : RelativePosition::Top;
    if (p < AxisMin(area))
        return Axis() == 0 ? RelativePosition::Left : RelativePosition::Bottom;
    return RelativePosition::Inside;
}

// Compares how far the child's two ends lie from the area's. With an area from 0 to 100 on the X
// axis, a child from -20 to 30 gives e = 20 and f = 70, so Left; 70 to 120 gives -70 and -20, so
// Right; -10 to 110 gives 10 and -10, so LargerThanScrollArea; 20 to 50 gives -20 and 50, so
// Inside. A partly visible child is reported by the side it sticks out of.
CustomScroller::RelativePosition CustomScroller::GetContentChildRelativePosition(
    const Engine::RectTransform& child) const {
    const Engine::Rect r = child.rect();
    const Engine::Transform& t = *child.transform();
    const Engine::Vector3 min = ToScroller(t, {r.x, r.y, 0});
    const Engine::Vector3 max = ToScroller(t, {r.xMax(), r.yMax(), 0});
    const Engine::Rect area = _scrollArea->rect();
    const float childMin = Axis() == 0 ? min.x : min.y, childMax = Axis() == 0 ? max.x : max.y;
    const float e = AxisMin(area) - childMin;
    const float f = AxisMax(area) - childMax;
    if (f > 0 && e >= 0)
        return Axis() == 0 ? RelativePosition::Left : RelativePosition::Bottom;
    if (f <= 0 && e < 0)
        return Axis() == 0 ? RelativePosition::Right : RelativePosition::Top;
    if (e >= 0 && f <= 0)
        return RelativePosition::LargerThanScrollArea;
    return RelativePosition::Inside;
}

void CustomScroller::AutoScrollTo(const Engine::RectTransform& child, AutoScrollParameters parameters,
                                  std::function<void()> onComplete) {
    // An ignored request neither locks nor calls onComplete, so a caller must not wait for the
    // callback unconditionally.
    if (!_scrollArea || _isLocked || _isBeingDragged || isAutoScrolling())
        return;
    CancelManualDrag();
    StopAutoScroll();
    if (parameters.lockOnStart)
        Lock();
    // _limits date from the last Update, while the child's corners below are measured now.
    const Engine::Rect bounds = _autoScrollUsesFullScrollArea ? _scrollArea->rect() : _limits;
    const Engine::Rect r = child.rect();
    const Engine::Transform& t = *child.transform();
    const Engine::Vector3 min3 = ToScroller(t, {r.x, r.y, 0});
    const Engine::Vector3 max3 = ToScroller(t, {r.xMax(), r.yMax(), 0});
    const Engine::Vector3 centre3 = ToScroller(t, {r.x + r.width / 2, r.y + r.height / 2, 0});
    const float childMin = Axis() == 0 ? min3.x : min3.y;
    const float childMax = Axis() == 0 ? max3.x : max3.y;
    const float childCentre = Axis() == 0 ? centre3.x : centre3.y;
    float distance = 0;
    switch (parameters.alignment) {
        case AutoScrollAlignment::TargetVisible:
            switch (GetContentChildRelativePosition(child)) {
                case RelativePosition::Inside:
                case RelativePosition::LargerThanScrollArea:
                    // Nothing needs to move, so the callback runs inside this very call, before
                    // AutoScrollTo returns. Unlocking comes first so that the callback finds the
                    // scroller usable.
                    if (parameters.unlockOnEnd)
                        Unlock();
                    if (onComplete)
                        onComplete();
                    return;
                case RelativePosition::Top:
                case RelativePosition::Right:
                    // The distance is how far the content must move, not the child's position: a
                    // child ending at 120 with bounds ending at 100 gives -20.
                    distance = AxisMax(bounds) - childMax;
                    break;
                case RelativePosition::Bottom:
                case RelativePosition::Left:
                    distance = AxisMin(bounds) - childMin;
                    break;
            }
            break;
        case AutoScrollAlignment::TargetCentered:
            distance = (AxisMin(bounds) + AxisMax(bounds)) / 2 - childCentre;
            break;
        case AutoScrollAlignment::TargetAlongMininum:
            distance = AxisMin(bounds) - childMin;
            break;
        case AutoScrollAlignment::TargetAlongMaximum:
            distance = AxisMax(bounds) - childMax;
            break;
        default:
            Unknown("AutoScrollAlignment", int32_t(parameters.alignment));
    }
    _autoScrollRoutine =
        StartRoutine(AutoScrollRoutine(distance, parameters.unlockOnEnd, std::move(onComplete)));
}

// A stopped routine does not reach its final steps, so neither the unlock nor the completion
// callback happens.
void CustomScroller::StopAutoScroll() {
    if (_autoScrollRoutine)
        StopRoutine(_autoScrollRoutine);
    _autoScrollRoutine = Engine::RoutineHandle();
}

// Moves by differences between easing samples, so the steps add up to the distance whatever the
// frame rate. With a distance of 200 and samples 0, 0.1 and 0.5, the steps are 20 and 80. The last
// sample can lie slightly past 1, so the curve should hold its end value there. The distance is
// fixed at the start; a child that moves later is not followed.
Engine::Routine CustomScroller::AutoScrollRoutine(float distance, bool unlockOnEnd,
                                                  std::function<void()> onComplete) {
    float previous = _autoScrollEasing.Evaluate(0);
    float progress = 0;
    while (progress < _autoScrollDuration) {
        progress += DeltaTime();
        const float sample = _autoScrollEasing.Evaluate(progress / _autoScrollDuration);
        ScrollBy(OnAxis(distance * (sample - previous)));
        previous = sample;
        co_yield nullptr;
    }
    if (unlockOnEnd)
        Unlock();
    // Cleared before the callback, so that isAutoScrolling is already false and the callback can
    // start another auto-scroll.
    _autoScrollRoutine = Engine::RoutineHandle();
    // The callback may destroy this scroller: nothing of it is touched after.
    if (onComplete)
        onComplete();
}

}  // namespace Game::Utilities
