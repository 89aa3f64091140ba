/*
 * Tints on the CPU: the source's pixels go into a vector, are scaled there and fill a new texture.
 */
#include "core/nodes/TextureExtensions.h"

#include <vector>

namespace Moorfield::Core {

std::unique_ptr<Engine::Texture2D> TextureExtensions::MultiplyWithColor(const Engine::Texture2D& texture,
                                                                        const Engine::Color& color) {
    auto tinted =
        std::make_unique<Engine::Texture2D>(texture.width(), texture.height(), texture.format(), false);
    std::vector<Engine::Color> pixels = texture.GetPixels();
    // A channel of 0.5 under a tint of 0.5 becomes 0.25.
    for (auto& p : pixels)
        p = p * color;
    tinted->SetPixels(std::move(pixels));
    tinted->Apply();
    return tinted;
}

}  // namespace Moorfield::Core
