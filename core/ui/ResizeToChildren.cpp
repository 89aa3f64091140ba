/*
 * Takes the maximum size delta over the children that have a rectangle and hands it to layout
 * elements. Resize stores that maximum in _childDimensions first, and Apply then reads it for the
 * node's own element and for the listed ones.
 */
#include "core/ui/ResizeToChildren.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"
#include "engine/RectTransform.h"

void ResizeToChildren::OnEnable() {
    UiBehaviour::OnEnable();
    WatchChildren(true);
}

void ResizeToChildren::Start() {
    _element = GetComponent<Engine::LayoutElement>();
    Resize();
}

void ResizeToChildren::Resize() {
    // Starting below zero lets negative sizes count: (-10, 40) and (-30, 20) give (-10, 40), where
    // a start of zero would give (0, 40).
    constexpr float kLowest = -std::numeric_limits<float>::max();
    Engine::Vector2 largest{kLowest, kLowest};
    bool any = false;
    for (Engine::Node* child : node()->children())
        if (const Engine::RectTransform* rect = Engine::RectTransform::Of(child)) {
            any = true;
            largest = {std::max(largest.x, rect->sizeDelta().x), std::max(largest.y, rect->sizeDelta().y)};
        }
    _childDimensions = any ? largest : Engine::Vector2{};
    // Null until Start has looked it up; a child change before that reaches only the listed
    // elements.
    if (_element)
        Apply(*_element);
    // Loops over a copy, so a list changed during the setters cannot invalidate the iteration.
    for (const auto& element : std::vector(_alsoResizeElements))
        if (element)
            Apply(*element);
}

void ResizeToChildren::Apply(Engine::LayoutElement& e) const {
    const Engine::Vector2 d = _childDimensions;
    if (_setMinWidth)
        e.SetMinWidth(d.x);
    if (_setMinHeight)
        e.SetMinHeight(d.y);
    if (_setPreferredWidth)
        e.SetPreferredWidth(d.x);
    if (_setPreferredHeight)
        e.SetPreferredHeight(d.y);
    if (_setFlexibleWidth)
        e.SetFlexibleWidth(d.x);
    if (_setFlexibleHeight)
        e.SetFlexibleHeight(d.y);
}
