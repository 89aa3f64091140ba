#pragma once
// PortraitScaler: settings of a portrait panel (the rectangle, a factor, an
// aspect ratio and how an aspect fitter would use it). Nothing reads them yet;
// they are kept so that scenes that carry them load.
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

class PortraitScaler : public Engine::Component {
public:
    enum class AspectMode : int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    Engine::Ref<Engine::RectTransform> _fullRect;
    float _factor = 1;
    float _aspectRatio = 0.5625f;
    AspectMode _aspectMode = AspectMode::HeightControlsWidth;
};
