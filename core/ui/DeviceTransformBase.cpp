/*
 * Applies a set of optional adjustments to its node in a fixed order: scale and rotation,
 * position, rectangle layout, then object toggles and callbacks. Subclasses decide whether to run
 * it and whether settings are first re-based on the screen's extra bands. Disabled settings leave
 * the node's current values alone.
 */
#include "core/ui/DeviceTransformBase.h"

#include "core/ui/DeviceUtilities.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

// Stores the result in the setting itself, so it must run before that setting is evaluated for the
// node, and a second pass would start from the re-based value. A setting that asks for both bands
// gets the top one.
template <class S, class V>
void DeviceTransformBase::Rebase(S& setting, const V& top, const V& bottom, bool offsetByNotch) {
    if (offsetByNotch && setting.UseTopExtraSpace())
        setting.SetValue(setting.Evaluate(top, false));
    else if (offsetByNotch && setting.UseBottomExtraSpace())
        setting.SetValue(setting.Evaluate(bottom, false));
}

// Geometry comes first, so that callbacks set off by the toggles and events find the node already
// laid out.
void DeviceTransformBase::ApplyAllTransforms(bool offsetByNotch) {
    ApplyUniversalTransforms();
    ApplyTransforms();
    ApplyLayoutRects(offsetByNotch);
    ToggleObjects();
    FireEvents();
}

void DeviceTransformBase::ApplyUniversalTransforms() {
    Engine::Transform* t = Engine::GetTransform(node());
    if (_scale.enabled())
        t->localScale = _scale.Evaluate(t->localScale, false);
    if (_rotation.enabled())
        t->localRotation = _rotation.Evaluate(t->localRotation, false);
}

void DeviceTransformBase::ApplyTransforms() {
    Engine::Transform* t = Engine::GetTransform(node());
    if (_position.enabled())
        t->localPosition = _position.Evaluate(t->localPosition, false);
}

void DeviceTransformBase::ApplyLayoutRects(bool offsetByNotch) {
    Engine::RectTransform* rect = Engine::RectTransform::Of(node());
    // A node with a plain transform has no layout to adjust; the toggles and events still follow.
    if (rect == nullptr)
        return;
    const DeviceUtilities& device = DeviceUtilities::Instance();
    const Engine::Rect& topBand = device.TopExtraSpace;
    const Engine::Rect& bottomBand = device.BottomExtraSpace;
    if (_anchoredPosition.enabled()) {
        // The bands contribute their heights on y and zero on x, so re-basing takes no horizontal
        // shift from them.
        Rebase(_anchoredPosition, Engine::Vector2{0, topBand.height}, Engine::Vector2{0, bottomBand.height},
               offsetByNotch);
        rect->SetAnchoredPosition(_anchoredPosition.Evaluate(rect->anchoredPosition(), false));
    }
    // The size delta's other component is kept as it is: on a stretched
    // rectangle the rectangle's size is not its size delta.
    if (_width.enabled()) {
        Rebase(_width, topBand.width, bottomBand.width, offsetByNotch);
        const Engine::Vector2 size = rect->sizeDelta();
        rect->SetSizeDelta({_width.Evaluate(size.x, false), size.y});
    }
    if (_height.enabled()) {
        Rebase(_height, topBand.height, bottomBand.height, offsetByNotch);
        const Engine::Vector2 size = rect->sizeDelta();
        rect->SetSizeDelta({size.x, _height.Evaluate(size.y, false)});
    }
    // Offsets and size delta describe the same rectangle, so a width or height set above has
    // already changed them. Each edge is therefore read just before it is written, and its other
    // component is written back unchanged. Left and right take no part in re-basing.
    if (_left.enabled()) {
        const Engine::Vector2 min = rect->offsetMin();
        rect->SetOffsetMin({_left.Evaluate(min.x, false), min.y});
    }
    if (_right.enabled()) {
        const Engine::Vector2 max = rect->offsetMax();
        rect->SetOffsetMax({_right.Evaluate(max.x, true), max.y});
    }
    if (_top.enabled()) {
        Rebase(_top, topBand.height, bottomBand.height, offsetByNotch);
        const Engine::Vector2 max = rect->offsetMax();
        rect->SetOffsetMax({max.x, _top.Evaluate(max.y, true)});
    }
    if (_bottom.enabled()) {
        Rebase(_bottom, topBand.height, bottomBand.height, offsetByNotch);
        const Engine::Vector2 min = rect->offsetMin();
        rect->SetOffsetMin({min.x, _bottom.Evaluate(min.y, false)});
    }
}

// Activation runs before deactivation, so a node in both lists ends up inactive; likewise a
// component in both lists ends up disabled. Empty entries are skipped.
void DeviceTransformBase::ToggleObjects() {
    // Copies: an activated node's callbacks may change these lists.
    for (const auto& n : std::vector(_activateNodes))
        if (n)
            n->SetActive(true);
    for (const auto& n : std::vector(_deactivateNodes))
        if (n)
            n->SetActive(false);
    for (const auto& c : std::vector(_enableComponents))
        if (c)
            c->SetEnabled(true);
    for (const auto& c : std::vector(_disableComponents))
        if (c)
            c->SetEnabled(false);
}

void DeviceTransformBase::FireEvents() {
    // Iterates over a copy, so a method may add or remove entries; such changes do not affect this
    // round. Empty callables are skipped, since calling one would throw if these are std::function
    // objects.
    for (const auto& method : std::vector(_methods))
        if (method)
            method();
}
