#pragma once
// Engine::Image: a UI image of a node. For now only its tint colour, which the
// renderer multiplies into the picture (alpha included).
//
// Threading: main thread only.

#include <memory>

#include "engine/Documents.h"
#include "engine/Math.h"

namespace Engine {

// Registered as "Image" (field "color"), so documents can build one.
class Image : public SerializableComponent {
public:
    Color color = Color::White();
    // What it is drawn with; none for the default UI material.
    std::shared_ptr<Material> material;
};

}  // namespace Engine
