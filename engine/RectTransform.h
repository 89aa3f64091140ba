#pragma once
// Engine::RectTransform: the rectangle of a UI node, laid out against its
// parent's rectangle.
//
// Anchors (anchorMin, anchorMax, in fractions of the parent's rectangle) fix
// which part of the parent the rectangle follows; sizeDelta is what the
// rectangle adds to the distance between its anchors; the pivot (a fraction of
// the rectangle itself) is the point that sits at anchoredPosition, measured
// from the anchors' reference point (the anchors interpolated by the pivot).
// So, per axis, with P the parent's rectangle:
//   size            = P.size * (anchorMax - anchorMin) + sizeDelta
//   rect            = (-pivot * size, size)          in the node's local space
//   localPosition   = P.min + P.size * lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition              in the parent's local space
// A node without a parent rectangle lays out against an empty one at its
// parent's origin (a canvas root sizes itself: engine/ui/Canvas.h).
//
// The node's Transform keeps the position, rotation and scale that the world
// sees; the rectangle writes localPosition (x and y) whenever its layout moves
// the pivot. Whoever moves the Transform directly (a tween, a device rule)
// moves the anchored position with it: the last write wins.
//
// A change of the rectangle reaches its children at once (their positions and
// sizes follow), marks the layout above it for the frame's rebuild, and tells
// the UI behaviours of the node (engine/ui/UiBehaviour.h).
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Documents.h"
#include "engine/Math.h"

namespace Engine {

class Transform;

class ILayoutElement;
class ILayoutController;
class UiBehaviour;

class RectTransform final : public SerializableComponent {
public:
    // The node's rectangle, found without a cast (UI walks ask this for every node).
    static RectTransform* Of(const Node* node);

    // The node's layout elements and controllers, remembered until its
    // components change (the layout walks ask for them many times a pass).
    struct LayoutParts {
        std::vector<std::pair<Component*, ILayoutElement*>> elements;
        std::vector<std::pair<Component*, ILayoutController*>> controllers;  // self controllers first
        std::vector<bool> selfControllers;
        std::vector<Component*> groups;
        std::vector<UiBehaviour*> behaviours;
    };
    const LayoutParts& layoutParts() const;

    enum class Axis : uint8_t { Horizontal, Vertical };
    enum class Edge : uint8_t { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    // The lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the pivot and keeps the anchored position (so the rectangle moves).
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Stretches over the whole parent: anchors (0, 0)-(1, 1), both offsets 0.
    void Stretch();
    // All at once, as layout controllers place a child (the pivot stays).
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);

    // The rectangle in the node's local space (before its scale).
    Rect rect() const;
    // The same, given the parent's rectangle (for walks that carry it down).
    Rect RectIn(const Rect& parent) const;
    Vector2 size() const;
    // Gives the rectangle `size` along the axis, anchors kept.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` in from it, with
    // `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Transform* transform() const;
    // The parent node's rectangle; none at a root or under a plain node.
    RectTransform* parentRect() const;

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // UI world space is screen pixels (origin bottom-left, y up): a screen point
    // in this rectangle's local space; false when the node's plane is edge-on.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The world-space bounds of the corners (axis-aligned).
    Rect WorldBounds() const;

    // Registers the type with Fields ("RectTransform"). Idempotent.
    static void RegisterFields();

protected:
    void Awake() override;

private:
    friend class RectLayoutAccess;
    Rect ParentRectOrEmpty() const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Writes the pivot's position into the Transform and, when the rectangle
    // changed, passes the change on.
    void Assign(Vector2 min, Vector2 max, Vector2 pivot, Vector2 sizeDelta, Vector2 position);
    void Apply();
    void PushToChildren();
    void NotifyChanged(bool sizeChanged);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{};
    // What Apply last wrote into the Transform, to tell a direct move of it.
    Vector2 written_{};
    mutable Ref<Transform> transform_;
    // The parent and its rectangle that the last Apply placed it against.
    const Node* appliedParent_ = nullptr;
    Rect appliedParentRect_{};
    bool hasWritten_ = false;
    Rect lastRect_{};
    mutable LayoutParts parts_;
    mutable uint64_t partsSignature_ = 0;
    static constexpr uint8_t kMaxNotifyDepth = 4;
    uint8_t notifyDepth_ = 0;
};

// Component-wise helpers of the layout maths.
inline Vector2 Scale(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace Engine
