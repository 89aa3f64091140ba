// screensheet: what the scripted sessions do with their screenshots. It lays
// a session's shots out as one contact sheet, and it answers the pixel
// questions the session's checks ask at known places of a shot.
//
//   screensheet sheet OUT.png COLUMNS SHOT.png...   the shots, scaled to a quarter,
//                                                   in rows of COLUMNS, each named
//                                                   under it by its file name
//   screensheet differ A.png B.png X Y W H          exit 0 when the two shots differ
//                                                   inside the rectangle, 1 when not
//   screensheet marked SHOT.png X Y W H             exit 0 when the rectangle holds a
//                                                   drawing (a label, an icon) over
//                                                   its background, 1 when it is flat
//
// Rectangles are in the shot's pixels, origin top-left. Exit code 2 for a bad
// command line or a shot that cannot be read.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kThumbDivisor = 4;
constexpr int kCaptionHeight = 22;
constexpr int kGap = 8;
constexpr int kMaxColumns = 16;
// Two pixels are the same colour when their channels differ by no more than this in sum.
constexpr int kSameColour = 24;
const char* const kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        std::fprintf(stderr, "screensheet: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return {nullptr, SDL_FreeSurface};
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return {converted, SDL_FreeSurface};
}

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch) + size_t(x) * 4;
    return {p[0], p[1], p[2]};
}

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

bool ParseNumber(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100000)
        return false;
    out = int(value);
    return true;
}

bool ParseRect(char** args, Rect& rect) {
    return ParseNumber(args[0], rect.x) && ParseNumber(args[1], rect.y) && ParseNumber(args[2], rect.w) &&
           ParseNumber(args[3], rect.h) && rect.w > 0 && rect.h > 0;
}

bool Inside(const SDL_Surface& s, const Rect& r) {
    return r.x + r.w <= s.w && r.y + r.h <= s.h;
}

// Pixels of the rectangle that differ between the two shots.
int DifferingPixels(const SDL_Surface& a, const SDL_Surface& b, const Rect& r) {
    int count = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            count += Distance(PixelAt(a, x, y), PixelAt(b, x, y)) > kSameColour ? 1 : 0;
    return count;
}

// Pixels of the rectangle away from its most common colour: its drawing.
int DrawnPixels(const SDL_Surface& s, const Rect& r) {
    std::map<uint32_t, int> counts;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb p = PixelAt(s, x, y);
            ++counts[uint32_t(p.r / 8) << 10 | uint32_t(p.g / 8) << 5 | uint32_t(p.b / 8)];
        }
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    const Rgb background{int(top->first >> 10 & 31) * 8 + 4, int(top->first >> 5 & 31) * 8 + 4,
                         int(top->first & 31) * 8 + 4};
    int drawn = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            drawn += Distance(PixelAt(s, x, y), background) > 3 * kSameColour ? 1 : 0;
    return drawn;
}

// Enough of the rectangle changed or drawn to be seen: 0.5 % of it, at least 12 pixels.
bool Visible(int pixels, const Rect& r) {
    return pixels >= std::max(12, r.w * r.h / 200);
}

int Differ(char** args) {
    Surface a = Load(args[0]), b = Load(args[1]);
    Rect rect;
    if (!a || !b || !ParseRect(args + 2, rect) || !Inside(*a, rect) || !Inside(*b, rect)) {
        std::fprintf(stderr, "screensheet differ: bad shots or rectangle\n");
        return 2;
    }
    const int pixels = DifferingPixels(*a, *b, rect);
    std::printf("%d pixels differ\n", pixels);
    return Visible(pixels, rect) ? 0 : 1;
}

int Marked(char** args) {
    Surface shot = Load(args[0]);
    Rect rect;
    if (!shot || !ParseRect(args + 1, rect) || !Inside(*shot, rect)) {
        std::fprintf(stderr, "screensheet marked: bad shot or rectangle\n");
        return 2;
    }
    const int pixels = DrawnPixels(*shot, rect);
    std::printf("%d pixels drawn\n", pixels);
    return Visible(pixels, rect) ? 0 : 1;
}

void Caption(TTF_Font* font, SDL_Surface& sheet, const std::string& text, int x, int y, int width) {
    if (font == nullptr)
        return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 20, 255});
    if (rendered == nullptr)
        return;
    SDL_Rect source{0, 0, std::min(rendered->w, width), rendered->h};
    SDL_Rect target{x + std::max(0, (width - rendered->w) / 2), y + 2, 0, 0};
    SDL_BlitSurface(rendered, &source, &sheet, &target);
    SDL_FreeSurface(rendered);
}

int Sheet(const std::string& out, int columns, char** paths, int count) {
    std::vector<Surface> shots;
    int width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        Surface shot = Load(paths[i]);
        if (!shot)
            return 2;
        width = std::max(width, shot->w / kThumbDivisor);
        height = std::max(height, shot->h / kThumbDivisor);
        shots.push_back(std::move(shot));
    }
    const int rows = (count + columns - 1) / columns;
    const int cellH = height + kCaptionHeight;
    Surface sheet{SDL_CreateRGBSurfaceWithFormat(0, kGap + columns * (width + kGap),
                                                 kGap + rows * (cellH + kGap), 32, SDL_PIXELFORMAT_RGBA32),
                  SDL_FreeSurface};
    if (!sheet)
        return 2;
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 246, 238, 222, 255));
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(kCaptionFont, 13) : nullptr;
    for (int i = 0; i < count; ++i) {
        const int x = kGap + (i % columns) * (width + kGap), y = kGap + (i / columns) * (cellH + kGap);
        SDL_Rect target{x, y, shots[size_t(i)]->w / kThumbDivisor, shots[size_t(i)]->h / kThumbDivisor};
        SDL_BlitScaled(shots[size_t(i)].get(), nullptr, sheet.get(), &target);
        Caption(font, *sheet, std::filesystem::path(paths[i]).stem().string(), x, y + height, width);
    }
    if (font != nullptr)
        TTF_CloseFont(font);
    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "screensheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 2;
    }
    std::printf("%s: %d shots\n", out.c_str(), count);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: screensheet sheet OUT.png COLUMNS SHOT.png...\n"
                 "       screensheet differ A.png B.png X Y W H\n"
                 "       screensheet marked SHOT.png X Y W H\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "screensheet: SDL cannot start: %s\n", SDL_GetError());
        return 2;
    }
    int result = 2;
    if (command == "differ" && argc == 8) {
        result = Differ(argv + 2);
    } else if (command == "marked" && argc == 7) {
        result = Marked(argv + 2);
    } else if (command == "sheet" && argc >= 5) {
        int columns = 0;
        if (!ParseNumber(argv[3], columns) || columns < 1 || columns > kMaxColumns)
            return Usage();
        TTF_Init();
        result = Sheet(argv[2], columns, argv + 4, argc - 4);
        TTF_Quit();
    } else {
        result = Usage();
    }
    IMG_Quit();
    SDL_Quit();
    return result;
}
