#pragma once
// Engine::UiBehaviour: the base of the UI kit's components. It adds the two
// callbacks a UI element reacts to:
//   OnRectTransformDimensionsChange  the node's rectangle changed size (or moved
//                                    its corners relative to the pivot);
//   OnTransformChildrenChanged       a child was added, removed, re-ordered, or
//                                    became active or inactive.
// The first comes at once from the rectangle; the second from the frame's UI
// pass, which compares a cheap signature of the children of every behaviour
// that asked for it (WatchChildren), before the layouts are rebuilt.
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Documents.h"

namespace Engine {

class RectTransform;

class UiBehaviour : public SerializableComponent {
public:
    ~UiBehaviour() override;
    // The node's rectangle; none when it has none.
    RectTransform* rectTransform() const;

    // What the draw list and raycasts look for, told without a cast per kind.
    enum class Role : uint8_t { Other, Canvas, CanvasGroup, Mask, Graphic };
    virtual Role uiRole() const { return Role::Other; }

    // Called by the engine; see above.
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnTransformChildrenChanged() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Asks the frame's UI pass for OnTransformChildrenChanged.
    void WatchChildren(bool on);

private:
    friend class UiSystem;
    uint64_t ChildSignature() const;
    uint64_t childSignature_ = 0;
    bool watchChildren_ = false;
    bool watching_ = false;
};

}  // namespace Engine
