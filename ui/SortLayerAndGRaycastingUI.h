#pragma once
// SortLayerAndGRaycastingUI: at its first frame, lifts its element onto
// another sorting layer with a canvas of its own that takes taps. A name that
// is no sorting layer is logged and changes nothing.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"

class SortLayerAndGRaycastingUI : public Engine::SerializableComponent {
public:
    std::string _targetLayer;

    static void RegisterFields();

protected:
    void Start() override;
};
