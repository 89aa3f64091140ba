#pragma once
// Engine::ScrollRect: a scroll view. The player drags `content` inside
// `viewport` (its own rectangle when none) along the enabled axes. How far
// the content may go:
//   Unrestricted  anywhere;
//   Elastic       past an edge with growing resistance while dragged, then
//                 springs back in about `elasticity` seconds;
//   Clamped       never past an edge.
// Released, it glides on with the drag's velocity (inertia), slowing by
// `decelerationRate` per second (the velocity's share left after a second).
// Content smaller than the view counts as the view's size, kept at its pivot.
//
// It moves on the frame clock, unscaled (a paused game still scrolls), in its
// LateUpdate; tests move it with EventSystem drags on the FrameDriver.
//
// normalizedPosition: 0 at the left / bottom end, 1 at the right / top end.
// onValueChanged is raised with it whenever the content moved in a frame.
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    ComponentReference<RectTransform> content;
    ComponentReference<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v);
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* viewRect() const;
    // View and content bounds in the view's space, content grown to the view.
    bool UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    Vector2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(float value, int axis);

    // The content's bounds of the last call whose content is the view's own
    // child, with what they were computed from: a scroll at rest asks the same
    // every frame, and the same inputs give the same bounds.
    struct BoundsInputs {
        Rect view, content;
        Vector2 pivot;
        Vector3 position, scale;
        Quaternion rotation;
        bool operator==(const BoundsInputs&) const = default;
    };
    mutable BoundsInputs lastInputs_{};
    mutable Bounds lastContentBounds_{};
    mutable const RectTransform* lastContent_ = nullptr;

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{};
    Vector2 contentStartPosition_{};
    Vector2 previousPosition_{};
    bool hasPrevious_ = false;
};

}  // namespace Engine
