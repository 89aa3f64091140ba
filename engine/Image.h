#pragma once
// Engine::Image: a UI image of a node. For now only its tint colour, which the
// renderer multiplies into the picture (alpha included).
//
// Threading: main thread only.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Image : public Component {
public:
    Color color = Color::White();
};

}  // namespace Engine
