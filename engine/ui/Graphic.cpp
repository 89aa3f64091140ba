/*
 * Ties a graphic's enabling and disabling to layout rebuilds, and answers taps from its rectangle
 * alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Canvas* Graphic::canvas() const {
    return Canvas::Of(node());
}

bool Graphic::Raycast(Vector2 screen) const {
    const RectTransform* rect = rectTransform();
    return rect && rect->ContainsScreenPoint(screen);
}

void Graphic::SetLayoutDirty() {
    if (isActiveAndEnabled())
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnEnable() {
    UiBehaviour::OnEnable();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    // Marks directly instead of through SetLayoutDirty, whose isActiveAndEnabled test could
    // swallow the request while disabling.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    UiBehaviour::OnDisable();
}

}  // namespace Engine
