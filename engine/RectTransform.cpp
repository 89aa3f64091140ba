#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// A value from outside (a document, a tween gone wrong) that is not finite
// would spread through every child's layout; it is taken as 0.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
Vector2 Finite(Vector2 v) {
    return {Finite(v.x), Finite(v.y)};
}

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

Transform* RectTransform::transform() const {
    if (Transform* t = transform_.Get())
        return t;
    Transform* t = GetTransform(node());
    transform_ = t;
    return t;
}

RectTransform* RectTransform::Of(const Node* node) {
    if (node == nullptr)
        return nullptr;
    // The class is final, so its type's identity is enough; comparing the
    // type_info objects' addresses spares the name comparison of a cast.
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        if (&typeid(*c) == &typeid(RectTransform) && !c->IsDestroyRequested())
            return static_cast<RectTransform*>(c);
    }
    return nullptr;
}

const RectTransform::LayoutParts& RectTransform::layoutParts() const {
    const Node* n = node();
    uint64_t signature = 1469598103934665603ull;
    for (size_t i = 0; i < n->componentCount(); ++i) {
        const Component* c = n->GetComponentAt(i);
        signature = (signature ^ uint64_t(reinterpret_cast<uintptr_t>(c))) * 1099511628211ull;
        signature = (signature ^ uint64_t(reinterpret_cast<uintptr_t>(&typeid(*c)))) * 1099511628211ull;
    }
    if (signature == partsSignature_)
        return parts_;
    partsSignature_ = signature;
    parts_.elements.clear();
    parts_.controllers.clear();
    parts_.selfControllers.clear();
    parts_.groups.clear();
    parts_.behaviours.clear();
    for (int self = 1; self >= 0; --self)
        for (size_t i = 0; i < n->componentCount(); ++i) {
            Component* c = n->GetComponentAt(i);
            if (auto* controller = dynamic_cast<ILayoutController*>(c);
                controller && (dynamic_cast<ILayoutSelfController*>(c) != nullptr) == bool(self)) {
                parts_.controllers.emplace_back(c, controller);
                parts_.selfControllers.push_back(bool(self));
            }
        }
    for (size_t i = 0; i < n->componentCount(); ++i) {
        Component* c = n->GetComponentAt(i);
        if (auto* element = dynamic_cast<ILayoutElement*>(c))
            parts_.elements.emplace_back(c, element);
        if (dynamic_cast<ILayoutGroup*>(c))
            parts_.groups.push_back(c);
        if (auto* behaviour = dynamic_cast<UiBehaviour*>(c))
            parts_.behaviours.push_back(behaviour);
    }
    return parts_;
}

RectTransform* RectTransform::parentRect() const {
    return node() ? Of(node()->parent()) : nullptr;
}

Rect RectTransform::ParentRectOrEmpty() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    return {parent.x + parent.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
            parent.y + parent.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

Vector2 RectTransform::size() const {
    const Rect parent = ParentRectOrEmpty();
    return {parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRectOrEmpty());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vector2 s{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                    parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchoredPosition() const {
    if (!hasWritten_ || node() == nullptr)
        return anchoredPosition_;
    const Transform* t = transform_.Get();
    if (t == nullptr)
        return anchoredPosition_;
    return {anchoredPosition_.x + (t->localPosition.x - written_.x),
            anchoredPosition_.y + (t->localPosition.y - written_.y)};
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Scale(sizeDelta_, {1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::Assign(Vector2 min, Vector2 max, Vector2 pivot, Vector2 sizeDelta, Vector2 position) {
    min = Finite(min);
    max = Finite(max);
    pivot = Finite(pivot);
    sizeDelta = Finite(sizeDelta);
    position = Finite(position);
    // Layout passes set the same values again and again: only a change moves anything.
    // The same values under another parent (or a parent of another size) still
    // move it: its pivot's place depends on the parent's rectangle.
    if (hasWritten_ && min == anchorMin_ && max == anchorMax_ && pivot == pivot_ && sizeDelta == sizeDelta_ &&
        position == anchoredPosition() && node() && node()->parent() == appliedParent_ &&
        ParentRectOrEmpty() == appliedParentRect_)
        return;
    anchorMin_ = min;
    anchorMax_ = max;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = position;
    Apply();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    Assign(value, anchorMax_, pivot_, sizeDelta_, anchoredPosition());
}

void RectTransform::SetAnchorMax(Vector2 value) {
    Assign(anchorMin_, value, pivot_, sizeDelta_, anchoredPosition());
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Assign(min, max, pivot_, sizeDelta_, anchoredPosition());
}

void RectTransform::SetPivot(Vector2 value) {
    Assign(anchorMin_, anchorMax_, value, sizeDelta_, anchoredPosition());
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Assign(anchorMin_, anchorMax_, pivot_, value, anchoredPosition());
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    Assign(anchorMin_, anchorMax_, pivot_, sizeDelta_, value);
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                              Vector2 anchoredPosition) {
    Assign(anchorMin, anchorMax, pivot_, sizeDelta, anchoredPosition);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    value = Finite(value);
    const Vector2 change = value - offsetMin();
    Assign(anchorMin_, anchorMax_, pivot_, sizeDelta_ - change,
           anchoredPosition() + Scale(change, {1 - pivot_.x, 1 - pivot_.y}));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    value = Finite(value);
    const Vector2 change = value - offsetMax();
    Assign(anchorMin_, anchorMax_, pivot_, sizeDelta_ + change, anchoredPosition() + Scale(change, pivot_));
}

void RectTransform::Stretch() {
    Assign({0, 0}, {1, 1}, pivot_, {0, 0}, {0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = int(axis);
    const Rect parent = ParentRectOrEmpty();
    const float parentSize = a == 0 ? parent.width : parent.height;
    Vector2 delta = sizeDelta_;
    At(delta, a) =
        Finite(size) - parentSize * (a == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    inset = Finite(inset);
    size = Finite(size);
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_, position = anchoredPosition();
    const float anchor = fromEnd ? 1.0f : 0.0f;
    At(min, axis) = anchor;
    At(max, axis) = anchor;
    At(delta, axis) = size;
    const float pivot = axis == 0 ? pivot_.x : pivot_.y;
    At(position, axis) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
    Assign(min, max, pivot_, delta, position);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    auto corners = GetLocalCorners();
    for (Vector3& c : corners)
        c = toWorld.MultiplyPoint(c);
    return corners;
}

Rect RectTransform::WorldBounds() const {
    const auto corners = GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

Vector3 RectTransform::TransformPoint(const Vector3& local) const {
    return transform()->localToWorldMatrix().MultiplyPoint(local);
}

Vector3 RectTransform::InverseTransformPoint(const Vector3& world) const {
    return transform()->worldToLocalMatrix().MultiplyPoint(world);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    // The point is cast along the view axis (z) onto the node's plane.
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    const Vector3 origin = toWorld.MultiplyPoint({0, 0, 0});
    const Vector3 ex = toWorld.MultiplyPoint({1, 0, 0}) - origin;
    const Vector3 ey = toWorld.MultiplyPoint({0, 1, 0}) - origin;
    const float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-12f || !std::isfinite(det))
        return false;
    const float dx = screen.x - origin.x, dy = screen.y - origin.y;
    local = {(dx * ey.y - dy * ey.x) / det, (ex.x * dy - ex.y * dx) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screen, local))
        return false;
    const Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::Awake() {
    // A document fills the fields before the node exists; the Transform takes
    // the pivot's place now.
    Apply();
}

void RectTransform::Apply() {
    if (node() == nullptr)
        return;
    Transform* t = transform();
    appliedParent_ = node()->parent();
    appliedParentRect_ = ParentRectOrEmpty();
    const Vector2 position = AnchorReference(appliedParentRect_) + anchoredPosition_;
    t->localPosition.x = position.x;
    t->localPosition.y = position.y;
    written_ = position;
    hasWritten_ = true;
    const Rect now = rect();
    const bool sizeChanged = now.width != lastRect_.width || now.height != lastRect_.height;
    const bool changed = sizeChanged || now.x != lastRect_.x || now.y != lastRect_.y;
    lastRect_ = now;
    // A behaviour that answers a change with another change of the same
    // rectangle is heard, up to a depth; beyond it the news stops (the layout
    // pass settles the rest next frame).
    if (changed && notifyDepth_ < kMaxNotifyDepth) {
        ++notifyDepth_;
        PushToChildren();
        NotifyChanged(sizeChanged);
        --notifyDepth_;
    }
}

void RectTransform::PushToChildren() {
    Node* n = node();
    for (size_t i = 0; i < n->childCount(); ++i)
        if (RectTransform* child = Of(n->GetChild(i))) {
            child->anchoredPosition_ = child->anchoredPosition();
            child->Apply();
        }
}

void RectTransform::NotifyChanged(bool sizeChanged) {
    if (sizeChanged)
        LayoutRebuilder::MarkLayoutForRebuild(this);
    // By index into the remembered list, looked up again each time: a
    // behaviour may add or remove components as it hears of it (the list is
    // remade then, and a destroyed one is skipped).
    for (size_t i = 0; i < layoutParts().behaviours.size(); ++i) {
        UiBehaviour* behaviour = layoutParts().behaviours[i];
        if (behaviour->isActiveAndEnabled() && !behaviour->IsDestroyRequested())
            behaviour->OnRectTransformDimensionsChange();
    }
}

void RectTransform::RegisterFields() {
    Fields::Register<RectTransform, SerializableComponent>(
        "RectTransform", {Fields::Field("anchorMin", &RectTransform::anchorMin_, Vector2{0.5f, 0.5f}),
                          Fields::Field("anchorMax", &RectTransform::anchorMax_, Vector2{0.5f, 0.5f}),
                          Fields::Field("pivot", &RectTransform::pivot_, Vector2{0.5f, 0.5f}),
                          Fields::Field("sizeDelta", &RectTransform::sizeDelta_, Vector2{100, 100}),
                          Fields::Field("anchoredPosition", &RectTransform::anchoredPosition_, Vector2{})});
}

}  // namespace Engine
