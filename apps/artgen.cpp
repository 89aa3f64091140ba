// artgen: draws the default content's generated pictures (the boot screen's
// background, the loading bar's fill, the button) and writes them as PNGs.
// The build runs it into the resources folder; the pictures are made here,
// so the tree holds their recipe and no image files.
//
//   artgen OUT_FOLDER
//
// Exit code 0, 1 when a picture cannot be written, 2 for a bad command line.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

uint8_t Byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Writes a picture of width × height whose pixel (x, y from the top-left) the function gives.
bool Write(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        std::fprintf(stderr, "artgen: %s\n", SDL_GetError());
        return false;
    }
    auto* rows = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            uint8_t* at = rows + y * surface->pitch + x * 4;
            at[0] = Byte(c.r);
            at[1] = Byte(c.g);
            at[2] = Byte(c.b);
            at[3] = Byte(c.a);
        }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "artgen: %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

// Dusk over rolling moor hills: a sky gradient and three bands of hills.
Rgba Background(int x, int y, int width, int height) {
    const float u = float(x) / float(width), v = float(y) / float(height);
    Rgba c = Mix({0.20f, 0.29f, 0.45f, 1}, {0.93f, 0.66f, 0.42f, 1}, v / 0.62f);
    const struct {
        float base, amplitude, frequency, phase;
        Rgba color;
    } hills[] = {
        {0.62f, 0.035f, 2.0f, 0.3f, {0.36f, 0.42f, 0.30f, 1}},
        {0.72f, 0.045f, 3.1f, 1.7f, {0.27f, 0.36f, 0.22f, 1}},
        {0.83f, 0.030f, 1.6f, 4.1f, {0.19f, 0.27f, 0.16f, 1}},
    };
    for (const auto& hill : hills)
        if (v > hill.base + hill.amplitude * std::sin(u * hill.frequency * 6.2832f + hill.phase))
            c = hill.color;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "artgen: %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    bool ok = true;
    ok &= Write(out + "/background.png", 180, 320, [](int x, int y) { return Background(x, y, 180, 320); });
    // The loading bar's fill: gold, lighter along its top edge.
    ok &= Write(out + "/bar-fill.png", 64, 16, [](int, int y) {
        return y < 4 ? Rgba{0.99f, 0.86f, 0.42f, 1} : Rgba{0.95f, 0.70f, 0.15f, 1};
    });
    // The button: a flat green face in a darker frame of 6 pixels, for nine-slicing (border 16).
    ok &= Write(out + "/button.png", 48, 48, [](int x, int y) {
        const int edge = std::min(std::min(x, y), std::min(47 - x, 47 - y));
        return edge < 6 ? Rgba{0.11f, 0.36f, 0.17f, 1} : Rgba{0.20f, 0.60f, 0.30f, 1};
    });
    return ok ? 0 : 1;
}
