/*
 * Scrolls a content rectangle inside a view by changing its anchored position. Drag events record
 * a start point and then place the content from it, while LateUpdate applies spring, glide and
 * clamping once the drag has ended and estimates the velocity while it lasts. Both rely on
 * UpdateBounds, which gives view and content bounds in the view's space, and on CalculateOffset,
 * which gives the shift that would bring the content back to an edge. The normalized position is
 * derived from the same bounds, so no scroll value is stored apart from the content's position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Axis 0 is x and any other value is y, which lets the code below treat both directions in one
// loop.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content dragged `overStretching` past an edge is shown past it: a
// resistance that grows with the distance, never reaching the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // Guards the division below; a view without size shows no stretch.
    if (viewSize <= 0)
        return 0;
    // With a view of 100, a drag of 100 past the edge shows as (1 - 1 / 1.55) * 100, about 35.5.
    // The sign follows the direction of the drag.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that arrives in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps omega finite when the elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0) == (output > target)) {
        // Landing on the target also ends the motion, since the speed becomes 0; kept, it would
        // carry the content over the edge in the next frame.
        output = target;
        speed = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// One NaN or infinity in a velocity or position would spread to every later frame, so such values
// are stopped where they enter.
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get())
        return v;
    return rectTransform();
}

void ScrollRect::OnEnable() {
    UiBehaviour::OnEnable();
    SetLateUpdateEnabled(true);
    // The content may have been moved while this was disabled. Forgetting the old position keeps
    // that jump from being read as drag velocity or reported as a scroll.
    hasPrevious_ = false;
}

void ScrollRect::OnDisable() {
    SetLateUpdateEnabled(false);
    // A drag cut off here does not resume: OnDrag ignores events until a new OnBeginDrag.
    dragging_ = false;
    velocity_ = {};
    UiBehaviour::OnDisable();
}

void ScrollRect::SetVelocity(Vector2 v) {
    velocity_ = Finite(v) ? v : Vector2{};
}

namespace {

// The content's points in the view's space. A scroll view's content lies under
// its view, so only the transforms between the two count: composing those asks
// nothing of the canvas above, where going through the world composes every
// parent's matrix twice and inverts one, every frame of a scroll at rest.
// The nodes are compared first: finding a node's transform casts each of its
// components, and the content is usually the view's own child.
Matrix4x4 ContentToView(const Transform* view, const Transform* content) {
    Matrix4x4 toView = Matrix4x4::identity();
    const Node* viewNode = view->node();
    for (const Transform* at = content; at != nullptr;) {
        if (at == view)
            return toView;
        // Each parent's matrix goes on the left, so a point passes through the content's own
        // transform first and the outermost one last.
        toView = at->localMatrix() * toView;
        const Node* parent = at->node() != nullptr ? at->node()->parent() : nullptr;
        if (parent == nullptr)
            break;
        at = parent == viewNode ? view : parent->GetComponent<Transform>();
    }
    // Reached when the walk up ends without meeting the view, because the content lies elsewhere
    // or a node on the way has no Transform. The world matrices give the answer then.
    return view->worldToLocalMatrix() * content->localToWorldMatrix();
}

}  // namespace

bool ScrollRect::UpdateBounds(Bounds& view, Bounds& contentBounds) const {
    RectTransform* viewR = viewRect();
    RectTransform* contentR = content.Get();
    if (viewR == nullptr || contentR == nullptr)
        return false;
    const Rect v = viewR->rect();
    view = {{v.xMin(), v.yMin()}, {v.xMax(), v.yMax()}};
    // Content right under the view: its bounds follow from the view's rect and
    // its own rect and transform alone. (NaN never compares equal, so it is
    // computed afresh every time.)
    const Transform* contentT = contentR->transform();
    const bool child = contentT != nullptr && contentR->node() != nullptr && viewR->node() != nullptr &&
                       contentR->node()->parent() == viewR->node();
    BoundsInputs inputs{};
    if (child) {
        inputs = {v,
                  contentR->RectIn(v),
                  contentR->pivot(),
                  contentT->localPosition,
                  contentT->localScale,
                  contentT->localRotation};
        // The content pointer is compared as well, since two contents can have equal inputs.
        // Anything new that affects a direct child's bounds must be added to BoundsInputs, or
        // stale bounds are returned.
        if (lastContent_ == contentR && inputs == lastInputs_) {
            contentBounds = lastContentBounds_;
            return Finite(contentBounds.min) && Finite(contentBounds.max);
        }
    }
    const Matrix4x4 toView = ContentToView(viewR->transform(), contentT);
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : contentR->GetLocalCorners()) {
        const Vector3 p = toView.MultiplyPoint(corner);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view counts as the view's size about its pivot.
    const Vector2 pivot = contentR->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A content 40 wide with pivot 0.25 in a view of 100 has an excess of 60: its minimum
        // moves down by 15 and its maximum up by 45.
        const float excess = At(view.size(), axis) - (At(mx, axis) - At(mn, axis));
        if (excess > 0) {
            const float p = At(pivot, axis);
            At(mn, axis) -= excess * p;
            At(mx, axis) += excess * (1 - p);
        }
    }
    contentBounds = {mn, mx};
    // Null for deeper content, whose bounds also depend on transforms that the inputs do not hold,
    // so the next call computes again.
    lastContent_ = child ? contentR : nullptr;
    lastInputs_ = inputs;
    lastContentBounds_ = contentBounds;
    return Finite(mn) && Finite(mx);
}

// Returns the shift that puts the content back on the edge it would have left after moving by
// delta, or zero where it still covers the view. A disabled axis gets no shift.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted)
        return offset;
    Vector2 mn = contentBounds.min, mx = contentBounds.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        // With a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap at the
        // left and gives -20. UpdateBounds has grown the content to at least the view's size, so a
        // gap opens on one side at a time and the else is enough.
        if (mn.x > view.min.x)
            offset.x = view.min.x - mn.x;
        else if (mx.x < view.max.x)
            offset.x = view.max.x - mx.x;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < view.max.y)
            offset.y = view.max.y - mx.y;
        else if (mn.y > view.min.y)
            offset.y = view.min.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr || !Finite(position))
        return;
    const Vector2 now = c->anchoredPosition();
    // A disabled axis keeps its present value, whatever the drag or the glide worked out for it.
    if (!horizontal)
        position.x = now.x;
    if (!vertical)
        position.y = now.y;
    if (position.x != now.x || position.y != now.y)
        c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a glide before any drag has begun, so the content does not slide on under a held
    // pointer.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    // A refused start clears pointerDrag and returns before dragging_ is set.
    if (!isActiveAndEnabled() || view == nullptr || c == nullptr) {
        eventData.pointerDrag = nullptr;
        return;
    }
    if (!view->ScreenPointToLocalPoint(eventData.position, pointerStartLocal_)) {
        eventData.pointerDrag = nullptr;
        return;
    }
    contentStartPosition_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || view == nullptr)
        return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(eventData.position, local))
        return;
    Bounds viewBounds, contentBounds;
    if (!UpdateBounds(viewBounds, contentBounds))
        return;
    // Measured from the start of the drag and not from the last event, so rounding does not add up
    // and the content returns to its place when the pointer does.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset =
        CalculateOffset(viewBounds, contentBounds, position - content.Get()->anchoredPosition());
    // This puts the content exactly on the edge, which is the final answer for Clamped.
    // Unrestricted has a zero offset and is left as it was.
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        // Gives back part of the overshoot. Dragged 100 past the left edge of a view of 100, the
        // offset is -100 and the content ends about 35.5 past the edge.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(viewBounds.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    Bounds view, contentBounds;
    if (c == nullptr || !UpdateBounds(view, contentBounds))
        return;
    const float dt = float(Time::unscaledDeltaTime());
    // Written this way round so that NaN returns too; dt divides the velocity estimate below.
    if (!(dt > 0))
        return;
    // With no delta this is how far the content already lies past an edge, for instance after a
    // drag or a change of size.
    const Vector2 offset = CalculateOffset(view, contentBounds, {});
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The axes are handled apart: one can spring back while the other still glides. The
            // spring takes over the glide's velocity, so the change is smooth, and it works with
            // inertia off as well.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                const float target = At(position, axis) + At(offset, axis);
                At(position, axis) = SmoothDamp(At(position, axis), target, speed, elasticity, dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                const float rate = std::clamp(decelerationRate, 0.0f, 1.0f);
                // Raising the rate to dt makes the slowing independent of the frame rate: at
                // 0.135, a velocity of 1000 is about 367 after half a second, in one step or in
                // many.
                At(velocity_, axis) *= std::pow(rate, dt);
                // The decay alone would never quite reach zero; cutting it off lets the view come
                // to rest.
                if (std::fabs(At(velocity_, axis)) < 1)
                    At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The bounds were taken before this frame's move, so the move is passed as the delta.
            const Vector2 correction = CalculateOffset(view, contentBounds, position - c->anchoredPosition());
            position = position + correction;
        }
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && hasPrevious_) {
        const Vector2 fresh = (now - previousPosition_) / dt;
        // Blends toward the latest speed, by a fifth for a dt of 0.02 and wholly from 0.1 up.
        // Holding the pointer still therefore drains the velocity, and a late release hardly
        // glides.
        const float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (fresh - velocity_) * t;
    }
    // The first frame after enabling only records the position. Later ones compare with the last
    // recorded one, so moves by drag, glide or other code are all reported.
    if (!hasPrevious_ || now.x != previousPosition_.x || now.y != previousPosition_.y) {
        const bool moved = hasPrevious_;
        previousPosition_ = now;
        hasPrevious_ = true;
        if (moved)
            onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds view, contentBounds;
    if (!UpdateBounds(view, contentBounds))
        return {};
    Vector2 out{};
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit in the view. With content of 300 in a view of 100 it is
        // 200, and a content minimum 50 below the view's gives 0.25.
        const float hidden = At(contentBounds.size(), axis) - At(view.size(), axis);
        if (hidden <= 0)
            At(out, axis) = At(view.min, axis) > At(contentBounds.min, axis) ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(contentBounds.min, axis)) / hidden;
    }
    return out;
}

// The inverse of normalizedPosition for one axis. The value is not clamped: one outside 0 to 1
// puts the content past an edge, and LateUpdate then brings it back unless movement is
// Unrestricted.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    Bounds view, contentBounds;
    if (c == nullptr || !std::isfinite(value) || !UpdateBounds(view, contentBounds))
        return;
    const float hidden = At(contentBounds.size(), axis) - At(view.size(), axis);
    const float contentMin = At(view.min, axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    // Shifts the anchored position by the distance between where the content's minimum is and
    // where it should be, so the anchors and pivot need not be known.
    const float next = At(position, axis) + contentMin - At(contentBounds.min, axis);
    if (std::fabs(next - At(position, axis)) > 0.01f) {
        At(position, axis) = next;
        c->SetAnchoredPosition(position);
        // Otherwise a running glide would carry the content away from the position just set.
        velocity_ = {};
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Each call reads the bounds and position afresh, so the second builds on the first one's
    // move.
    SetNormalized(position.x, 0);
    SetNormalized(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(value, 1);
}

void ScrollRect::RegisterFields() {
    // The defaults repeat the member initializers in the header; change both together.
    Fields::Register<ScrollRect, SerializableComponent>(
        "ScrollRect", {Fields::Field("content", &ScrollRect::content, ComponentReference<RectTransform>()),
                       Fields::Field("viewport", &ScrollRect::viewport, ComponentReference<RectTransform>()),
                       Fields::Field("horizontal", &ScrollRect::horizontal, true),
                       Fields::Field("vertical", &ScrollRect::vertical, true),
                       EnumField<3>("movementType", &ScrollRect::movementType, MovementType::Elastic),
                       Fields::Field("elasticity", &ScrollRect::elasticity, 0.1f),
                       Fields::Field("inertia", &ScrollRect::inertia, true),
                       Fields::Field("decelerationRate", &ScrollRect::decelerationRate, 0.135f)});
}

}  // namespace Engine
