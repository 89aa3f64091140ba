#pragma once
// Canvases, sorting, canvas groups and clipping.
//
// Engine::Canvas: a node whose subtree is drawn as UI. A root canvas (no canvas
// above it) covers the screen: its rectangle is the screen's size divided by
// its scale factor, centred on the screen, and UI world space is screen pixels
// (origin bottom-left, y up). Its scale factor is fixed (ConstantPixelSize) or
// follows the screen against a reference resolution (ScaleWithScreenSize,
// matching width, height or a log-blend of both). A nested canvas draws with
// its parent's order unless it overrides sorting; then it is a layer of its
// own, ordered by sorting layer, then sorting order, then creation.
//
// Engine::SortingLayers: the project's named layers, bottom first ("Default"
// is always one).
//
// Engine::GraphicRaycaster: marks a canvas whose graphics take taps.
//
// Engine::CanvasGroup: alpha, interactable and blocks-raycasts for a whole
// subtree; groups multiply (alpha) and combine (both flags) up to the first
// that ignores its parents.
//
// Engine::RectMask2D: clips what its subtree draws and takes to its rectangle
// (axis-aligned in world space); masks nest by intersection.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

class SortingLayers {
public:
    // Replaces the list; "Default" is put first when it is missing.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // The layer's place, or -1 for a name that is no layer.
    static int IndexOf(const std::string& name);
};

class Canvas : public UiBehaviour {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

    bool overrideSorting = false;
    int32_t sortingOrder = 0;
    std::string sortingLayerName = "Default";
    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1;
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;

    ~Canvas() override;
    Role uiRole() const override { return Role::Canvas; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas above this one; none for a root.
    Canvas* parentCanvas() const;
    // The canvas that orders this one's drawing: itself when it is a root or
    // overrides sorting, else its parent's.
    const Canvas* sortingCanvas() const;
    float scaleFactor() const;
    int sortingLayerIndex() const;
    uint64_t creationOrder() const { return order_; }

    // Tells the sorting that overrideSorting, the layer or the order changed.
    void SortingChanged();
    // The canvas a node draws on: the nearest one at or above it.
    static Canvas* Of(const Node* node);

    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    // A root canvas sizes itself to the screen.
    void FitScreen(int width, int height);
    uint64_t order_ = 0;
    bool registered_ = false;
};

class GraphicRaycaster : public UiBehaviour {
public:
    static void RegisterFields();
};

class CanvasGroup : public UiBehaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    Role uiRole() const override { return Role::CanvasGroup; }

    // What the groups at and above the node give it.
    static float AlphaOf(const Node* node);
    static bool AllowsInteraction(const Node* node);
    static bool BlocksRaycasts(const Node* node);

    static void RegisterFields();
};

class RectMask2D : public UiBehaviour {
public:
    Role uiRole() const override { return Role::Mask; }
    // The world rectangle that every mask at or above `node` leaves open; false
    // when none clips it.
    static bool ClipOf(const Node* node, Rect& clip);
    static void RegisterFields();
};

}  // namespace Engine
