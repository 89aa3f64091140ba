#pragma once
// Engine::ImageConversion: a texture's pixels as a PNG file's bytes, as the
// game writes a screenshot to share. RGB24 textures give an RGB PNG, the other
// formats an RGBA one (alpha as kept); the rows are written top row first,
// from the texture's bottom-up rows. Channels are clamped to 0..1 before they
// are rounded to bytes, so a colour that is not a number or out of range
// writes as a valid pixel.
//
// Threading: any thread; nothing is shared.

#include <string>

namespace Engine {

class Texture2D;

class ImageConversion {
public:
    // The PNG bytes; empty for a texture without pixels or too large to encode.
    static std::string EncodeToPNG(const Texture2D& texture);
};

}  // namespace Engine
