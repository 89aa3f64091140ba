#include "apps/EmojiPictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Art {

namespace {

// The font's only bitmap strike; other sizes are scaled from it.
constexpr int kStrikeSize = 109;
constexpr std::uintmax_t kMaxListBytes = 1 << 20;
constexpr int kMaxPictureSide = 1024;
constexpr size_t kMaxCodePoints = 8;

bool IsSafeName(const std::string& s) {
    if (s.empty() || s.size() > 200 || s.front() == '/' || s.find("..") != std::string::npos)
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-'))
            return false;
    return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

struct Picture {
    std::string bundle, path, text, shape;
    std::vector<uint32_t> codePoints;
    int size = 0;
};

bool ReadList(const std::string& file, std::vector<Picture>& out) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes > kMaxListBytes) {
        std::fprintf(stderr, "emojiart: %s: missing or larger than %ju bytes\n", file.c_str(), kMaxListBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_object() || !list.contains("pictures") || !list["pictures"].is_array()) {
        std::fprintf(stderr, "emojiart: %s: not a list of pictures\n", file.c_str());
        return false;
    }
    for (const auto& entry : list["pictures"]) {
        Picture p;
        const auto str = [&](const char* key) {
            return entry.is_object() && entry.contains(key) && entry[key].is_string()
                       ? entry[key].get<std::string>()
                       : std::string();
        };
        p.bundle = str("bundle");
        p.path = str("path");
        if (entry.is_object() && entry.contains("size") && entry["size"].is_number_integer())
            p.size = entry["size"].get<int>();
        p.shape = str("shape");
        const bool drawnShape = p.shape == "disc" || p.shape == "tail-left" || p.shape == "tail-right" ||
                                p.shape == "pointer-down" || p.shape == "pointer-left" ||
                                p.shape == "pointer-right" || p.shape == "panel";
        if (!p.shape.empty() && !drawnShape) {
            std::fprintf(stderr, "emojiart: %s: entry %zu has an unknown shape \"%s\"\n", file.c_str(),
                         out.size(), p.shape.c_str());
            return false;
        }
        if (drawnShape && !entry.contains("emoji")) {
            if (!IsSafeName(p.bundle) || !IsSafeName(p.path) || p.size <= 0 || p.size > kMaxPictureSide) {
                std::fprintf(stderr, "emojiart: %s: entry %zu is not a usable picture\n", file.c_str(),
                             out.size());
                return false;
            }
            out.push_back(std::move(p));
            continue;
        }
        const bool codesOk = entry.is_object() && entry.contains("emoji") && entry["emoji"].is_array() &&
                             !entry["emoji"].empty() && entry["emoji"].size() <= kMaxCodePoints;
        if (codesOk)
            for (const auto& code : entry["emoji"]) {
                const std::string hex = code.is_string() ? code.get<std::string>() : std::string();
                char* end = nullptr;
                const unsigned long cp =
                    hex.empty() || hex.size() > 6 ? 0 : std::strtoul(hex.c_str(), &end, 16);
                if (cp == 0 || cp > 0x10FFFF || end == nullptr || *end != '\0') {
                    p.text.clear();
                    break;
                }
                AppendUtf8(p.text, uint32_t(cp));
                p.codePoints.push_back(uint32_t(cp));
            }
        if (!IsSafeName(p.bundle) || !IsSafeName(p.path) || p.text.empty() || p.size <= 0 ||
            p.size > kMaxPictureSide) {
            std::fprintf(stderr, "emojiart: %s: entry %zu is not a usable picture\n", file.c_str(),
                         out.size());
            return false;
        }
        out.push_back(std::move(p));
    }
    return true;
}

// The glyphs on a transparent square of size × size, scaled to fit and centred.
SDL_Surface* Render(TTF_Font* font, const Picture& p) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, p.text.c_str(), white);
    if (glyph == nullptr)
        return nullptr;
    SDL_Surface* source = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyph);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, p.size, p.size, 32, SDL_PIXELFORMAT_RGBA32);
    if (source == nullptr || out == nullptr) {
        SDL_FreeSurface(source);
        SDL_FreeSurface(out);
        return nullptr;
    }
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    const double scale = double(p.size) / double(std::max(source->w, source->h));
    SDL_Rect to;
    to.w = std::max(1, int(source->w * scale + 0.5));
    to.h = std::max(1, int(source->h * scale + 0.5));
    to.x = (p.size - to.w) / 2;
    to.y = (p.size - to.h) / 2;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitScaled(source, nullptr, out, &to) == 0;
    SDL_FreeSurface(source);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

// A white disc filling the square, its rim smoothed over one pixel.
SDL_Surface* Disc(int size) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (out == nullptr)
        return nullptr;
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = uint8_t(std::lround(cover * 255));
        }
    }
    return out;
}

// A white square whose alpha is the share of each pixel that `inside` covers
// (u across, v down, both 0 .. 1), sampled 4 x 4 times per pixel: the drawn
// shapes below, to be tinted.
template <typename Inside>
SDL_Surface* Sampled(int size, const Inside& inside) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (out == nullptr)
        return nullptr;
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside((x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size)
                                ? 1
                                : 0;
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = uint8_t(std::lround(255.0 * hits / (kSamples * kSamples)));
        }
    }
    return out;
}

// A speech bubble's tail: its wide end along the top edge (laid under the
// bubble's lower edge), narrowing down to a point at the lower left (the
// lower right for "tail-right"), its sides bowed.
SDL_Surface* Tail(int size, bool right) {
    return Sampled(size, [right](double u, double v) {
        if (right)
            u = 1 - u;
        if (v < 0 || v > 1)
            return false;
        // From the top (v = 0) the tail spans 0.3 .. 0.95; both sides run to the tip at 0.06.
        const double outer = 0.06 + 0.24 * (1 - v);
        const double inner = 0.06 + 0.89 * std::pow(1 - v, 1.5);
        return u >= outer && u <= inner;
    });
}

// A pointer: a triangle as wide as the square along one edge (the top one for
// a pointer down, the inner side for one to the left or right), pointing to
// the middle of the opposite edge.
enum class Pointing { Down, Left, Right };
SDL_Surface* Pointer(int size, Pointing way) {
    return Sampled(size, [way](double u, double v) {
        // `along` runs from the wide edge to the point, `across` along the wide edge.
        const double along = way == Pointing::Down ? v : way == Pointing::Right ? u : 1 - u;
        const double across = way == Pointing::Down ? u : v;
        return std::abs(across - 0.5) <= 0.5 * (1 - along);
    });
}

// A panel: the square with its corners rounded (a radius of an eighth of the side), lit from the top
// (white fading to a light grey) with a darker rim, to be tinted and stretched under a dialog.
SDL_Surface* Panel(int size) {
    constexpr double r = 0.125;
    // How far inside the rounded square a point is, in sides (negative: outside).
    const auto inset = [](double u, double v) {
        const double dx = std::max({r - u, u - (1 - r), 0.0});
        const double dy = std::max({r - v, v - (1 - r), 0.0});
        const double corner = r - std::sqrt(dx * dx + dy * dy);
        return std::min({corner, u, 1 - u, v, 1 - v});
    };
    SDL_Surface* out = Sampled(size, [&inset](double u, double v) { return inset(u, v) >= 0; });
    if (out == nullptr)
        return nullptr;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size, v = (y + 0.5) / size;
            const double light = inset(u, v) < 0.03 ? 0.78 : 1.0 - 0.1 * v;
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = uint8_t(std::lround(255 * light));
        }
    }
    return out;
}

SDL_Surface* Shape(const Picture& p) {
    if (p.shape == "panel")
        return Panel(p.size);
    if (p.shape == "disc")
        return Disc(p.size);
    if (p.shape == "pointer-down")
        return Pointer(p.size, Pointing::Down);
    if (p.shape == "pointer-left")
        return Pointer(p.size, Pointing::Left);
    if (p.shape == "pointer-right")
        return Pointer(p.size, Pointing::Right);
    return Tail(p.size, p.shape == "tail-right");
}

// True when every pixel has the same colour: the font had no such glyph.
bool IsFlat(const SDL_Surface* s) {
    const auto* first = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            for (int c = 0; c < 4; ++c)
                if (row[x * 4 + c] != first[c])
                    return false;
    }
    return true;
}

}  // namespace

int RenderEmojiPictures(const std::string& fontFile, const std::string& listFile,
                        const std::string& outFolder) {
    std::vector<Picture> pictures;
    if (!ReadList(listFile, pictures))
        return 1;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "emojiart: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), kStrikeSize);
    if (font == nullptr) {
        std::fprintf(stderr, "emojiart: cannot open the emoji font %s: %s\n", fontFile.c_str(),
                     TTF_GetError());
        return 1;
    }
    int status = 0;
    for (const Picture& p : pictures) {
        const std::filesystem::path png = std::filesystem::path(outFolder) / p.bundle / (p.path + ".png");
        const std::filesystem::path asset = std::filesystem::path(outFolder) / p.bundle / (p.path + ".asset");
        std::filesystem::create_directories(png.parent_path());
        // The joiner and the presentation selectors have no glyph of their own.
        bool provided = p.shape.empty();
        for (uint32_t cp : p.codePoints)
            if (cp != 0x200D && cp != 0xFE0E && cp != 0xFE0F && !TTF_GlyphIsProvided32(font, cp))
                provided = false;
        SDL_Surface* surface = !p.shape.empty() ? Shape(p) : provided ? Render(font, p) : nullptr;
        if (surface == nullptr || IsFlat(surface)) {
            std::fprintf(stderr, "emojiart: the font draws nothing for %s\n", p.path.c_str());
            SDL_FreeSurface(surface);
            status = 1;
            continue;
        }
        if (IMG_SavePNG(surface, png.string().c_str()) != 0) {
            std::fprintf(stderr, "emojiart: %s: %s\n", png.string().c_str(), IMG_GetError());
            status = 1;
        }
        const nlohmann::json sprite = {
            {"$type", "Sprite"}, {"image", p.path + ".png"}, {"width", p.size}, {"height", p.size}};
        std::ofstream(asset, std::ios::binary) << sprite.dump(2) << "\n";
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    return status;
}

}  // namespace Art
