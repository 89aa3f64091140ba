#pragma once
// Engine::RichText: a UI text label of a node. For now its text and the
// material its font is drawn with, which a bundle's label names by shader
// (the asset manager binds that shader again to the engine's own).
//
// Threading: main thread only.

#include <memory>
#include <string>

#include "engine/Bundles.h"
#include "engine/Component.h"

namespace Engine {

class RichText : public Component {
public:
    std::string text;
    // None for the font's own material.
    std::shared_ptr<Material> fontMaterial;
};

}  // namespace Engine
