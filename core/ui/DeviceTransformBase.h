#pragma once
// DeviceTransformBase: a set of prepared adjustments that a device rule
// (DeviceAspectTransform, DeviceModelTransform) applies to its node once, at
// creation: the local scale, rotation and position, the anchored position,
// size and edge offsets of the UI rectangle, nodes to activate or deactivate,
// behaviours to enable or disable, and events to fire. Only enabled settings
// apply. With offsetByNotch, a setting marked for the top or bottom band is
// first re-based on that band's measure (DeviceUtilities); the stored value
// changes, so a second application re-bases again on top of the first.
//
// Threading: main thread only.

#include <functional>
#include <vector>

#include "core/ui/ToggleableSetting.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class DeviceTransformBase : public Engine::Component {
public:
    ToggleableVector3 _scale;
    ToggleableQuaternion _rotation;
    ToggleableVector3 _position;
    ToggleableVector2 _anchoredPosition;
    ToggleableFloat _width;
    ToggleableFloat _height;
    ToggleableFloat _left;
    ToggleableFloat _right;
    ToggleableFloat _top;
    ToggleableFloat _bottom;
    std::vector<Engine::Ref<Engine::Node>> _activateNodes;
    std::vector<Engine::Ref<Engine::Node>> _deactivateNodes;
    std::vector<Engine::Ref<Engine::Component>> _enableComponents;
    std::vector<Engine::Ref<Engine::Component>> _disableComponents;
    std::vector<std::function<void()>> _methods;

    virtual void ApplyAllTransforms(bool offsetByNotch);
    virtual void ApplyUniversalTransforms();
    virtual void ApplyTransforms();
    virtual void ApplyLayoutRects(bool offsetByNotch);
    virtual void ToggleObjects();
    virtual void FireEvents();

private:
    template <class S, class V>
    void Rebase(S& setting, const V& top, const V& bottom, bool offsetByNotch);
};
