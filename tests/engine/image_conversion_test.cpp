// A texture's PNG bytes read back chunk by chunk with zlib: the signature,
// the header, each chunk's CRC, and the pixels row by row from the top.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/ImageConversion.h"
#include "engine/Texture2D.h"

namespace image_conversion_test {

namespace {

// Most significant byte first, as PNG stores its numbers: 00 00 01 00 is 256. The step through
// uint8_t matters where char is signed, since a byte such as 0x89 would otherwise widen with its
// upper bits set and spoil the others. The caller makes sure that four bytes are there.
uint32_t Read32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

struct Png {
    uint32_t width = 0, height = 0;
    int colourType = -1;
    std::string pixels;  // the filtered rows, inflated
    std::vector<std::string> chunks;
};

// The chunks of a PNG, their CRCs checked; fails the test on a broken file.
Png Decode(const std::string& bytes) {
    Png png;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string data;
    // 12 is the size of a chunk with an empty body: four bytes each for length, type and CRC. IEND
    // is such a chunk, so the last pass fits exactly.
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = Read32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        const std::string body = bytes.substr(at + 8, length);
        const uint32_t crc = Read32(bytes, at + 8 + length);
        // The CRC covers the type and the body but not the length field, hence the start at at + 4
        // and the length + 4 bytes.
        EXPECT_EQ(crc, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4)))
            << type;
        png.chunks.push_back(type);
        if (type == "IHDR") {
            png.width = Read32(body, 0);
            png.height = Read32(body, 4);
            // Width and height fill the first eight bytes; then come the bit depth and the colour
            // type.
            EXPECT_EQ(uint8_t(body[8]), 8);
            png.colourType = uint8_t(body[9]);
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks that form one zlib stream, so the
            // bodies are joined before inflating.
            data += body;
        }
        at += 12 + length;
    }
    const size_t channels = png.colourType == 2 ? 3 : 4;
    // Each row starts with a filter byte. The 3 x 2 RGB image takes 2 * (1 + 3 * 3) = 20 bytes,
    // the 2 x 1 RGBA one 1 + 2 * 4 = 9.
    uLongf size = uLongf(png.height * (1 + png.width * channels));
    png.pixels.assign(size, '\0');
    // size goes in as the room available and comes back as the bytes written. Too much data makes
    // the call fail; too little shows in the comparison below.
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(png.pixels.data()), &size,
                         reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())),
              Z_OK);
    EXPECT_EQ(size, png.pixels.size());
    return png;
}

TEST(ImageConversionTest, AnRgbTextureIsAnRgbPngWithItsTopRowFirst) {
    // 3 x 2: the bottom row red, green, blue; the top row white, black, grey.
    Engine::Texture2D texture(3, 2, Engine::TextureFormat::RGB24, false);
    texture.SetPixels(
        {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}});
    const Png png = Decode(Engine::ImageConversion::EncodeToPNG(texture));
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.colourType, 2);
    // The length is given because the text contains zero bytes. The first is the row's filter
    // byte, 0 for none; grey is 0.5 * 255 = 127.5, rounded up to 0x80.
    const std::string top("\0\xff\xff\xff\0\0\0\x80\x80\x80", 10);
    const std::string bottom("\0\xff\0\0\0\xff\0\0\0\xff", 10);
    EXPECT_EQ(png.pixels, top + bottom);
}

TEST(ImageConversionTest, OtherFormatsKeepTheirAlphaAndOddValuesWriteAsValidPixels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Engine::Texture2D texture(2, 1);
    // NaN and -3 become 0, 7 and infinity become 255, and 0.2 becomes 51, which is 0x33.
    texture.SetPixels({{nan, -3, 7, 0.5f}, {0.2f, 1, 0, std::numeric_limits<float>::infinity()}});
    const Png png = Decode(Engine::ImageConversion::EncodeToPNG(texture));
    EXPECT_EQ(png.colourType, 6);
    EXPECT_EQ(png.pixels, std::string("\0\0\0\xff\x80\x33\xff\0\xff", 9));
}

TEST(ImageConversionTest, ATextureWithoutPixelsGivesNothing) {
    EXPECT_TRUE(Engine::ImageConversion::EncodeToPNG(Engine::Texture2D(0, 0)).empty());
    // One side of zero is enough: the result is an empty string, not a PNG without rows.
    EXPECT_TRUE(Engine::ImageConversion::EncodeToPNG(Engine::Texture2D(4, 0)).empty());
}

}  // namespace

}  // namespace image_conversion_test
