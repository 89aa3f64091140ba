#pragma once
// Engine::Renderer: draws a node's mesh or sprite with a material. For now only
// the material's colour.
//
// Threading: main thread only.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

struct Material {
    Color color = Color::White();
};

class Renderer : public Component {
public:
    Material material;
};

}  // namespace Engine
