#pragma once
// ScrollLink: keeps its node where another node is, every frame, so a copy
// lifted out of the map (above the tutorial dim) follows the map's scroll.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Object.h"

class ScrollLink : public Engine::SerializableComponent {
public:
    ScrollLink() { SetUpdateEnabled(true); }

    static void RegisterType();

    void SetLinkedObject(Engine::Node* node) { _linkedObject = node; }
    Engine::Node* linkedObject() const { return _linkedObject.Get(); }
    // The frame's step now, also for a link whose node is inactive.
    void ForceUpdate();

protected:
    void Update() override { ForceUpdate(); }

private:
    Engine::Ref<Engine::Node> _linkedObject;
};
