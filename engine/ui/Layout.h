#pragma once
// Automatic layout: elements report sizes, controllers set rectangles.
//
// A layout element (ILayoutElement) reports, per axis, a minimum, a preferred
// and a flexible size, with a priority: of the elements of one node, the one
// of the highest priority that gives a value (not negative) wins, the largest
// value among equals. Images, texts, LayoutElement and the layout groups are
// elements.
//
// A layout controller (ILayoutController) sets rectangles: a layout group sets
// its children's, a self controller (ContentSizeFitter) its own node's.
//
// A rebuild (of the outermost node whose parent has no layout group) runs:
//   1. widths: every element's CalculateLayoutInputHorizontal, children first;
//   2. widths: every controller's SetLayoutHorizontal, parents first (self
//      controllers of a node before its groups);
//   3. and 4. the same for heights,
// so a height may depend on the width just set (wrapped text). Rebuilds are
// marked (LayoutRebuilder::MarkLayoutForRebuild) and run once per frame by the
// UI pass (engine/ui/UiSystem.h); ForceRebuildLayoutImmediate runs one now.
//
// Children a group lays out: active in the hierarchy, with a rectangle, and no
// enabled LayoutElement that ignores layout; in sibling order.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // -1: this element has nothing to say on it.
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// A controller of its own node's rectangle.
class ILayoutSelfController : public ILayoutController {};
// A controller of its children's rectangles.
class ILayoutGroup : public ILayoutController {};

class LayoutUtility {
public:
    using Axis = RectTransform::Axis;
    static float GetMinSize(const RectTransform& rect, Axis axis);
    // At least the minimum.
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static bool IgnoresLayout(const Node& node);
};

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

// Overrides the sizes its node reports (priority 1). Negative: not set.
class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }

    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    void SetIgnoreLayout(bool v);

    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float value);
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int32_t layoutPriority_ = 1;
};

// The nine alignments of a box in its cell, upper row first.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Padding {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
};

class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    void CalculateLayoutInputHorizontal() override;

    // Marks this group's layout for the frame's rebuild.
    void SetDirty();
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child along an axis from the top-left corner, with or without sizing it.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) const;

    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2]{}, totalPreferred_[2]{}, totalFlexible_[2]{};
};

// Lays its children out in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void RegisterFields();
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void RegisterFields();
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis : uint8_t { Horizontal, Vertical };
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int32_t constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void RegisterFields();

private:
    void SetCellsAlongAxis(int axis);
};

// Sizes its own node to what the node's elements report.
class ContentSizeFitter : public UiBehaviour, public ILayoutSelfController {
public:
    enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Raised after the fitter gave its node a new size along an axis.
    Subscribable<RectTransform::Axis>& resized() { return resized_; }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void OnRectTransformDimensionsChange() override;
    void SetDirty();
    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(RectTransform::Axis axis);
    Event<RectTransform::Axis> resized_;
};

}  // namespace Engine
