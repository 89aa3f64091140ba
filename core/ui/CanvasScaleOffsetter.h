#pragma once
// Utilities::CanvasScaleOffsetter: when it wakes, scales its rectangle's size
// by how much narrower or wider the screen is than the reference (1080 × 1920
// portrait): a panel grows on narrower screens and shrinks on wider ones.
//
// Threading: main thread only.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Utilities {

class CanvasScaleOffsetter : public Engine::Component {
public:
    Engine::Vector2 _refRatio{1080, 1920};

    void Apply();

protected:
    void Start() override { Apply(); }
};

}  // namespace Utilities
