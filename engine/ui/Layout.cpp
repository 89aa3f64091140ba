/*
 * Sizes and places UI children in rows, columns and grids, and fits a rect to its content. A
 * rebuild makes four passes from one root: calculate widths, apply widths, calculate heights,
 * apply heights. Calculation runs from the leaves up and application from the root down, so a
 * parent knows what its children want before it hands out space. Groups gather their children in
 * the horizontal calculation and reuse that list and the stored totals in the later passes, so the
 * order of the passes matters. Setters and enable or disable callbacks only mark a rect for
 * rebuild.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

using Axis = RectTransform::Axis;

// The winning value of one property over a node's elements (see the header).
template <class Get>
float Property(const RectTransform& rect, Get get, float fallback) {
    // The highest priority wins and equal priorities take the larger value. An element without a
    // usable value doesn't compete at all: with -1 at priority 1 and 40 and 60 at priority 0, the
    // result is 60.
    float result = fallback;
    int priority = std::numeric_limits<int>::min();
    for (const auto& [c, element] : rect.layoutParts().elements) {
        if (!c->enabled() || c->IsDestroyRequested())
            continue;
        const float value = get(*element);
        // Negative means not set. Writing the test as a negated >= also rejects NaN.
        if (!(value >= 0) || !std::isfinite(value))
            continue;
        const int p = element->layoutPriority();
        if (p > priority) {
            result = value;
            priority = p;
        } else if (p == priority && value > result) {
            result = value;
        }
    }
    return result;
}

bool Live(const Component* c) {
    return c->enabled() && !c->IsDestroyRequested();
}

bool HasEnabledGroup(const RectTransform& rect) {
    for (Component* c : rect.layoutParts().groups)
        if (Live(c))
            return true;
    return false;
}

bool HasEnabledElement(const RectTransform& rect) {
    for (const auto& [c, element] : rect.layoutParts().elements)
        if (Live(c))
            return true;
    return false;
}

// Children first, then the node's own elements; only below nodes that take
// part in layout. The walks run on active nodes only, so an enabled component
// is an active one.
void CalculateInputs(RectTransform& rect, int axis) {
    const Node& node = *rect.node();
    // A node with neither a live element nor a live group ends the walk, so nothing below it is
    // calculated.
    if (!node.activeSelf() || (!HasEnabledElement(rect) && !HasEnabledGroup(rect)))
        return;
    for (size_t i = 0; i < node.childCount(); ++i)
        if (RectTransform* child = RectTransform::Of(node.GetChild(i)))
            CalculateInputs(*child, axis);
    // A copy of the list's length: an element may add components (the parts are remade then).
    const auto& elements = rect.layoutParts().elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto [c, e] = elements[i];
        if (!Live(c))
            continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// The node's controllers (self controllers first), then its children.
void Control(RectTransform& rect, int axis) {
    const Node& node = *rect.node();
    if (!node.activeSelf())
        return;
    // A controller may destroy the rect it is laying out, so the loop and the descent both check
    // this reference.
    const Ref<RectTransform> alive(&rect);
    bool any = false;
    for (size_t i = 0; alive && i < rect.layoutParts().controllers.size(); ++i) {
        // The list is fetched again on each round and the entry copied, because a controller may
        // change the node's components while it runs.
        const auto [c, controller] = rect.layoutParts().controllers[i];
        if (!Live(c))
            continue;
        any = true;
        if (axis == 0)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
    }
    // Without a live controller the walk stops here, so groups further down aren't applied from
    // this root.
    if (!any || !alive)
        return;
    // Children come after the node's own controllers, because those set the sizes the children
    // divide up in turn.
    for (size_t i = 0; i < node.childCount(); ++i)
        if (RectTransform* child = RectTransform::Of(node.GetChild(i)))
            Control(*child, axis);
}

float AxisOf(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
// This overload returns a reference, so one axis of a vector can be assigned in place.
float& AxisOf(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// --- utility ------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal)
        return Property(
            rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0);
    return Property(
        rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

// The preferred size is never below the minimum: a minimum of 80 with a preferred width of 50
// gives 80. The two values are chosen separately and may come from different elements.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal)
        return std::max(GetMinSize(rect, axis),
                        Property(
                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
    return std::max(GetMinSize(rect, axis),
                    Property(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal)
        return Property(
            rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0);
    return Property(
        rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const Node& node) {
    const LayoutElement* element = node.GetComponent<LayoutElement>();
    return element && element->isActiveAndEnabled() && element->ignoreLayout();
}

// --- rebuilder ----------------------------------------------------------------------

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    // Components may still call this with no runtime or after it has quit, when there is nothing
    // left to lay out.
    if (rect == nullptr || Runtime::current() == nullptr || Runtime::current()->hasQuit())
        return;
    UiSystem::Get().MarkLayoutForRebuild(rect);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect == nullptr || rect->node() == nullptr)
        return;
    // Widths are settled before any height is calculated because heights can depend on them: a
    // flexible grid counts its columns from the width it was given.
    CalculateInputs(*rect, 0);
    Control(*rect, 0);
    CalculateInputs(*rect, 1);
    Control(*rect, 1);
}

// --- layout element -----------------------------------------------------------------

void LayoutElement::Set(float& field, float value) {
    // NaN never equals the stored value, so it gets past this test and is stored below as -1,
    // which Property reads as not set.
    if (field == value)
        return;
    field = std::isfinite(value) ? value : -1;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElement::SetIgnoreLayout(bool v) {
    if (ignoreLayout_ == v)
        return;
    ignoreLayout_ = v;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElement::OnEnable() {
    UiBehaviour::OnEnable();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElement::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    UiBehaviour::OnDisable();
}

void LayoutElement::RegisterFields() {
    // Sizes default to -1, so a new element has no say until a value is set. Its priority of 1
    // outranks elements that report 0.
    Fields::Register<LayoutElement, SerializableComponent>(
        "LayoutElement", {Fields::Field("ignoreLayout", &LayoutElement::ignoreLayout_, false),
                          Fields::Field("minWidth", &LayoutElement::minWidth_, -1.0f),
                          Fields::Field("minHeight", &LayoutElement::minHeight_, -1.0f),
                          Fields::Field("preferredWidth", &LayoutElement::preferredWidth_, -1.0f),
                          Fields::Field("preferredHeight", &LayoutElement::preferredHeight_, -1.0f),
                          Fields::Field("flexibleWidth", &LayoutElement::flexibleWidth_, -1.0f),
                          Fields::Field("flexibleHeight", &LayoutElement::flexibleHeight_, -1.0f),
                          Fields::Field("layoutPriority", &LayoutElement::layoutPriority_, 1)});
}

// --- layout group ---------------------------------------------------------------------

void LayoutGroup::OnEnable() {
    WatchChildren(true);
    UiBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    SetDirty();
    UiBehaviour::OnDisable();
}

void LayoutGroup::SetDirty() {
    // A disabled group asks for nothing; OnEnable marks the rect again, so changes made in the
    // meantime are still picked up.
    if (isActiveAndEnabled())
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The one place where the list of children is built. The later passes of the rebuild reuse it,
    // so this must run first; its order is the sibling order, which decides the placement.
    rectChildren_.clear();
    const Node& n = *node();
    for (size_t i = 0; i < n.childCount(); ++i) {
        Node* child = n.GetChild(i);
        // Inactive, dying and ignored children take up no space and are never moved by the group.
        if (!child->activeInHierarchy() || child->IsDestroyRequested() ||
            LayoutUtility::IgnoresLayout(*child))
            continue;
        if (RectTransform* rect = RectTransform::Of(child))
            rectChildren_.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = int(childAlignment);
    // The anchor value counts row by row in threes: the remainder is the column and the quotient
    // the row, each scaled to 0, 0.5 or 1. Value 5 gives 1 on x and 0.5 on y.
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = AxisOf(rectTransform()->size(), axis);
    // The space left over is split by the alignment. A size of 200 with 10 padding on each side
    // and 100 required leaves 80, so centred content starts at 10 + 40 = 50. When the content is
    // too large the surplus is negative, and centred content sticks out on both sides.
    const float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) const {
    // Keeps the child's own size. Its sizeDelta is taken as the size itself, which holds once the
    // anchors meet in one point, as the overload below sets them.
    SetChildAlongAxis(child, axis, pos, AxisOf(child.sizeDelta(), axis), scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) const {
    // Children are placed from the group's top-left corner: x grows right, y down.
    Vector2 sizeDelta = child.sizeDelta();
    AxisOf(sizeDelta, axis) = size;
    Vector2 position = child.anchoredPosition();
    const float pivot = AxisOf(child.pivot(), axis);
    // Turns the child's near edge into the position of its pivot. Rect coordinates grow upwards,
    // so y is negated and measured from the top: pos 10, size 40 and pivot 0.5 give -10 - 20 =
    // -30.
    AxisOf(position, axis) =
        axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
    // Both anchors go to the top-left corner, while the other axis keeps the size and position it
    // had.
    child.SetLayout({0, 1}, {0, 1}, sizeDelta, position);
}

// --- horizontal and vertical --------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size the group doesn't control counts with its current size as both minimum
    // and preferred, so it can neither shrink nor grow.
    if (!controlSize) {
        min = AxisOf(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, Axis(axis));
        preferred = LayoutUtility::GetPreferredSize(child, Axis(axis));
        flexible = LayoutUtility::GetFlexibleSize(child, Axis(axis));
    }
    // Forced expansion gives the child a share of at least 1 in the spare space. An uncontrolled
    // child keeps its size and only its cell grows.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the direction of the group: x for a vertical group, y for a
    // horizontal one.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Scaled children count with the size they appear at, and their flexible share is scaled
        // too, to match the scaled step in SetChildrenAlongAxis.
        if (useScale) {
            const Vector3 scale = GetTransform(child->node())->localScale;
            const float s = axis == 0 ? scale.x : scale.y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        // Across the group the largest child decides; along it the sizes add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        // The loop adds a gap after each child, so one comes off again. Three children of 20 with
        // spacing 5 and padding 10 make 10 + 75 - 5 = 80.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Hands out the space on one axis, using the totals that CalcAlongAxis stored for it. Across the
// group each child is placed on its own; along it they follow one another from pos.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = AxisOf(rectTransform()->size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    auto scaleOf = [&](const RectTransform& child) {
        if (!useScale)
            return 1.0f;
        const Vector3 scale = GetTransform(child.node())->localScale;
        return axis == 0 ? scale.x : scale.y;
    };
    if (alongOtherAxis) {
        const float innerSize = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = scaleOf(*child);
            // The child fills the inner size within its own bounds. With size 200, inner size 180,
            // minimum 50 and preferred 100 it gets 100, or 180 if it is flexible; with an inner
            // size of 30 it gets 50 and overflows. The inner max keeps the upper bound from
            // falling below the lower one, which std::clamp requires.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // A child that keeps its size is aligned within the cell it was given.
                const float offsetInCell = (required - AxisOf(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    // The stored totals include the padding, so they compare directly with the full size.
    const float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // With no flexible child the whole block is aligned. GetStartOffset adds the padding
        // itself, so it is taken out of the total here.
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(
                axis, totalPreferred_[axis] - float(axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible_[axis] > 0)
            flexibleMultiplier = surplus / totalFlexible_[axis];
    }
    // How far the children get from minimum to preferred size. With totals of 100 and 200, a size
    // of 150 gives 0.5, so each child lands halfway. Below the minimum it stays 0 and the children
    // overflow.
    float minMaxLerp = 0;
    // Equal totals would divide by zero; the two sizes of each child are then the same, so 0
    // serves.
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp =
            std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = scaleOf(*child);
        const float childSize = Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - AxisOf(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, scale);
        }
        // The step uses the scaled size, so the next child starts where this one visibly ends,
        // plus the gap.
        pos += childSize * scale + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills rectChildren_, which CalcAlongAxis then goes through; without it the
    // totals would describe the previous set of children.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // As in the horizontal group, the children must be gathered before they are summed.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

namespace {
// One table serves both kinds of group, since the members it names belong to their shared base
// classes.
template <class T>
std::vector<FieldDescription> RowFields() {
    return {
        Fields::Field("padding", &LayoutGroup::padding, Padding{}),
        EnumField<9>("childAlignment", &LayoutGroup::childAlignment, TextAnchor::UpperLeft),
        Fields::Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing, 0.0f),
        Fields::Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth, true),
        Fields::Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight,
                      true),
        Fields::Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth, true),
        Fields::Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight, true),
        Fields::Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth, false),
        Fields::Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight, false)};
}
}  // namespace

void HorizontalLayoutGroup::RegisterFields() {
    Fields::Register<HorizontalLayoutGroup, SerializableComponent>("HorizontalLayoutGroup",
                                                                   RowFields<HorizontalLayoutGroup>());
}

void VerticalLayoutGroup::RegisterFields() {
    Fields::Register<VerticalLayoutGroup, SerializableComponent>("VerticalLayoutGroup",
                                                                 RowFields<VerticalLayoutGroup>());
}

// --- grid -----------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = int(rectChildren_.size());
    // At least 1, because the count is used as a divisor.
    const int constraintN = std::max(1, constraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintN;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps an
        // exact quotient, such as 6 / 3, from being rounded up by float error.
        minColumns = preferredColumns = int(std::ceil(float(count) / float(constraintN) - 0.001f));
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns.
        minColumns = 1;
        preferredColumns = int(std::ceil(std::sqrt(float(count))));
    }
    // Each column brings a gap, and the one too many is taken off: 3 columns of 100 with spacing
    // 10 take 330 - 10 = 320, plus the padding. The flexible size of -1 counts as not set.
    SetLayoutInputForAxis(
        float(padding.horizontal()) + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
        float(padding.horizontal()) + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = int(rectChildren_.size());
    const int constraintN = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = int(std::ceil(float(count) / float(constraintN) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintN;
    } else {
        // This width was set by the horizontal pass, so the row count is right only after that
        // pass has run.
        const float width = rectTransform()->size().x;
        // One gap is added to the width because the last column has none after it: a width of 320
        // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps such an
        // exact fit from dropping to 2.
        const int cellCountX =
            std::max(1, int(std::floor((width - float(padding.horizontal()) + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
        minRows = int(std::ceil(float(count) / float(cellCountX)));
    }
    const float minSpace = float(padding.vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
    // Minimum and preferred height are the same, since the number of rows is already settled.
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// The horizontal pass only sets the cell size; the vertical pass places the children on both axes.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = int(rectChildren_.size());
    if (axis == 0) {
        // Sizes first; the positions wait for the vertical pass, when both are known.
        for (RectTransform* child : rectChildren_)
            child->SetLayout({0, 1}, {0, 1}, cellSize, child->anchoredPosition());
        return;
    }
    const Vector2 size = rectTransform()->size();
    const int constraintN = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    // Counts the cells that fit in a length, by the same formula as the vertical calculation, and
    // returns at least 1 so that a group too small for one cell still has a column and a row.
    auto fit = [](float space, float padding, float cell, float gap) {
        if (cell + gap <= 0)
            return std::numeric_limits<int>::max();
        const float n = std::floor((space - padding + gap + 0.001f) / (cell + gap));
        return std::max(1, n > 1e9f ? std::numeric_limits<int>::max() : int(n));
    };
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = constraintN;
        // Whole-number division rounded up: 7 children in 3 columns make 2 full rows and a third
        // for the last one.
        if (count > cellCountX)
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = constraintN;
        if (count > cellCountY)
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX = fit(size.x, float(padding.horizontal()), cellSize.x, spacing.x);
        cellCountY = fit(size.y, float(padding.vertical()), cellSize.y, spacing.y);
    }
    // The remainder picks the side and the quotient the top or bottom, so corner value 3 mirrors
    // both axes.
    const int cornerX = int(startCorner) % 2;
    const int cornerY = int(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only the cells in use count for the alignment. With room for 5 by 4 and 3 children
        // filled by rows, the block is 3 by 1, and that is what gets aligned. The inner max keeps
        // the bounds valid for an empty grid.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1, std::max(1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1, std::max(1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis));
    }
    const Vector2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                           float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
    // The required size leaves out the padding, because GetStartOffset adds it.
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x, y;
        // With 3 cells on the main axis, the child at index 5 goes to column 2, row 1 when filling
        // by rows, and to column 1, row 2 when filling by columns.
        if (startAxis == StartAxis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirroring uses the cells in use, so with 3 columns the first child moves from column 0
        // to column 2, the last occupied one.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        // Each call changes one axis and keeps the other, so both are needed to place the cell.
        SetChildAlongAxis(*rectChildren_[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(x),
                          cellSize.x, 1);
        SetChildAlongAxis(*rectChildren_[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(y),
                          cellSize.y, 1);
    }
}

void GridLayoutGroup::RegisterFields() {
    // The constraint count of 2 has no effect until the constraint is changed from Flexible.
    Fields::Register<GridLayoutGroup, SerializableComponent>(
        "GridLayoutGroup",
        {Fields::Field("padding", &LayoutGroup::padding, Padding{}),
         EnumField<9>("childAlignment", &LayoutGroup::childAlignment, TextAnchor::UpperLeft),
         Fields::Field("cellSize", &GridLayoutGroup::cellSize, Vector2{100, 100}),
         Fields::Field("spacing", &GridLayoutGroup::spacing, Vector2{}),
         EnumField<4>("startCorner", &GridLayoutGroup::startCorner, Corner::UpperLeft),
         EnumField<2>("startAxis", &GridLayoutGroup::startAxis, StartAxis::Horizontal),
         EnumField<3>("constraint", &GridLayoutGroup::constraint, Constraint::Flexible),
         Fields::Field("constraintCount", &GridLayoutGroup::constraintCount, 2)});
}

// --- content size fitter ------------------------------------------------------------------

void ContentSizeFitter::OnEnable() {
    UiBehaviour::OnEnable();
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    SetDirty();
    UiBehaviour::OnDisable();
}

void ContentSizeFitter::SetDirty() {
    if (isActiveAndEnabled())
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(Axis::Horizontal);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(Axis::Vertical);
}

void ContentSizeFitter::Fit(Axis axis) {
    const FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
    RectTransform* rect = rectTransform();
    // An unconstrained axis is left alone, so its size can still be set by hand or by a parent.
    if (mode == FitMode::Unconstrained || rect == nullptr)
        return;
    // Reads what the elements on this same node report, so the calculation for this axis must come
    // before the fit.
    const float want = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    const float before = AxisOf(rect->size(), int(axis));
    rect->SetSizeWithCurrentAnchors(axis, want);
    // Listeners hear of a fit only when the size really changed, so repeating a settled layout
    // raises nothing.
    if (AxisOf(rect->size(), int(axis)) != before)
        resized_.Invoke(axis);
}

void ContentSizeFitter::RegisterFields() {
    // Both axes start unconstrained, so a newly added fitter changes nothing until a mode is
    // chosen.
    Fields::Register<ContentSizeFitter, SerializableComponent>(
        "ContentSizeFitter",
        {EnumField<3>("horizontalFit", &ContentSizeFitter::horizontalFit, FitMode::Unconstrained),
         EnumField<3>("verticalFit", &ContentSizeFitter::verticalFit, FitMode::Unconstrained)});
}

}  // namespace Engine
