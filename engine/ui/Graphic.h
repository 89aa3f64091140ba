#pragma once
// Engine::Graphic: the base of what a canvas draws (images, texts). It has a
// tint colour, whether taps hit it (raycastTarget), and reports its sizes to
// automatic layout. A graphic draws and takes taps only while its component is
// enabled and its node active; the canvas groups above it fade it and may turn
// its taps off (engine/ui/Canvas.h).
//
// Threading: main thread only.

#include <memory>

#include "engine/Bundles.h"
#include "engine/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

class Canvas;

class Graphic : public UiBehaviour, public ILayoutElement {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // What it is drawn with; none for the default UI material.
    std::shared_ptr<Material> material;

    Role uiRole() const override { return Role::Graphic; }
    Canvas* canvas() const;
    // Whether a tap at the screen point lands on it (its rectangle; no alpha test).
    virtual bool Raycast(Vector2 screen) const;
    // Marks the layout it takes part in for the frame's rebuild.
    void SetLayoutDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
