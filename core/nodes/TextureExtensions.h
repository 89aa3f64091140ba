#pragma once
// Moorfield::Core::TextureExtensions: tinted copies of textures.
//
// Threading: main thread only.

#include <memory>

#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace Moorfield::Core {

class TextureExtensions {
public:
    // A new texture of the same size and format, without mipmaps, each pixel the
    // source's times the colour channel by channel; uploaded before it is returned.
    static std::unique_ptr<Engine::Texture2D> MultiplyWithColor(const Engine::Texture2D& texture,
                                                                const Engine::Color& color);
};

}  // namespace Moorfield::Core
