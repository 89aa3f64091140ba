#pragma once
// Engine::Texture2D: an image in memory. Pixels are kept row by row from the
// bottom; SetPixels changes the copy in memory and Apply uploads it to the
// renderer (counted here, so tests can see an upload happened).
//
// Threading: main thread only.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Math.h"

namespace Engine {

enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

// Also an asset ("Texture2D"): from a bundle or the resources it is a stub of
// no pixels with its metadata until the renderer reads images.
class Texture2D : public AssetStub {
public:
    Texture2D() : Texture2D(0, 0) {}
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true)
        : width_(width), height_(height), format_(format), mipChain_(mipChain) {
        if (width < 0 || height < 0)
            throw std::invalid_argument("Texture size must not be negative.");
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color{0, 0, 0, 0});
    }

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool hasMipChain() const { return mipChain_; }

    const std::vector<Color>& GetPixels() const { return pixels_; }
    // Takes width x height pixels; another count is refused (std::invalid_argument).
    void SetPixels(std::vector<Color> pixels) {
        if (pixels.size() != pixels_.size())
            throw std::invalid_argument("Pixel count does not match the texture size.");
        pixels_ = std::move(pixels);
    }
    void Apply() { ++uploadCount_; }
    int uploadCount() const { return uploadCount_; }

private:
    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    std::vector<Color> pixels_;
    int uploadCount_ = 0;
};

}  // namespace Engine
