#pragma once
// AdaptiveEventSystemDragThreshold: scales the input system's drag threshold
// with the screen's pixel density when it wakes, so that a drag starts after
// the same physical distance on every screen.
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Component.h"

class AdaptiveEventSystemDragThreshold : public Engine::Component {
public:
    int32_t _referenceDPI = 100;
    float _referencePixelDrag = 8;

    // threshold = reference drag × dpi / reference dpi, rounded half to even.
    void UpdatePixelDrag(float dpi);

protected:
    void Start() override;
};
