#include "engine/ImageConversion.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/Texture2D.h"

namespace Engine {

namespace {

// The PNG limit on either side is 2^31 - 1; a texture that large would not
// fit in memory anyway. This keeps the row arithmetic well inside size_t.
constexpr int kMaxSide = 1 << 15;

uint8_t Channel(float value) {
    if (!(value > 0))  // also NaN
        return 0;
    if (value >= 1)
        return 255;
    return uint8_t(std::lround(value * 255.0f));
}

void Put32(std::string& out, uint32_t value) {
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
    Put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    const uint32_t crc = libdeflate_crc32(0, out.data() + start, out.size() - start);
    Put32(out, crc);
}

}  // namespace

std::string ImageConversion::EncodeToPNG(const Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return {};
    const bool rgb = texture.format() == TextureFormat::RGB24;
    const size_t channels = rgb ? 3 : 4;
    const size_t stride = 1 + size_t(w) * channels;
    // Filter type 0 (none) on every row: screenshots compress well enough.
    std::string raw(stride * size_t(h), '\0');
    const std::vector<Color>& pixels = texture.GetPixels();
    for (int row = 0; row < h; ++row) {
        // PNG rows go from the top; the texture keeps them from the bottom.
        const Color* source = pixels.data() + size_t(h - 1 - row) * size_t(w);
        char* out = raw.data() + size_t(row) * stride + 1;
        for (int x = 0; x < w; ++x) {
            *out++ = char(Channel(source[x].r));
            *out++ = char(Channel(source[x].g));
            *out++ = char(Channel(source[x].b));
            if (!rgb)
                *out++ = char(Channel(source[x].a));
        }
    }

    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(6), libdeflate_free_compressor);
    if (!compressor)
        return {};
    std::string compressed(libdeflate_zlib_compress_bound(compressor.get(), raw.size()), '\0');
    const size_t size = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), compressed.data(),
                                                 compressed.size());
    if (size == 0)
        return {};
    compressed.resize(size);

    std::string header;
    Put32(header, uint32_t(w));
    Put32(header, uint32_t(h));
    header += char(8);               // bits per channel
    header += char(rgb ? 2 : 6);     // colour type: RGB or RGBA
    header += std::string(3, '\0');  // deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", compressed);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace Engine
