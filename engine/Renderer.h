#pragma once
// Engine::Renderer: draws a node's mesh or sprite with a material. For now only
// the material's colour.
//
// Threading: main thread only.

#include "engine/Bundles.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Renderer : public Component {
public:
    Material material;
};

}  // namespace Engine
