#pragma once
// ResizeToChildren: gives its node's layout element (and any further elements)
// the size of its largest child, component by component, when it starts and
// whenever its children change. Only the sizes whose flags are set change.
//
// Threading: main thread only.

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiBehaviour.h"

class ResizeToChildren : public Engine::UiBehaviour {
public:
    std::vector<Engine::Ref<Engine::LayoutElement>> _alsoResizeElements;
    bool _setMinWidth = false, _setMinHeight = false;
    bool _setPreferredWidth = false, _setPreferredHeight = false;
    bool _setFlexibleWidth = false, _setFlexibleHeight = false;

    Engine::Vector2 childDimensions() const { return _childDimensions; }
    void Resize();

    void OnTransformChildrenChanged() override { Resize(); }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Apply(Engine::LayoutElement& element) const;
    Engine::Ref<Engine::LayoutElement> _element;
    Engine::Vector2 _childDimensions{};
};
