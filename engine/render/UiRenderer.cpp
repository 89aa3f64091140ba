#include "engine/render/UiRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture2D.h"
#include "engine/render/SdlSession.h"
#include "engine/render/TtfFonts.h"
#include "engine/ui/ImageGeometry.h"

namespace Engine {

namespace {

// Pictures larger than this are refused: content cannot make us allocate
// without bound.
constexpr int kMaxImageSide = 8192;
// A tiled image gives at most this many tiles; a smaller sprite is drawn as
// that many larger tiles.
constexpr int kMaxTiles = 4096;
// Text textures unseen this many frames are dropped, looked for every
// kSweepFrames; past kMaxTextTextures (a screen of texts changing every
// frame) every one not drawn in this frame goes at once.
constexpr uint64_t kTextKeepFrames = 300;
constexpr uint64_t kSweepFrames = 60;
constexpr size_t kMaxTextTextures = 2048;
// Scaled copies of pictures (software renderer only) unseen this many frames
// are dropped; past kMaxScaledPixels in all, every one not drawn in this frame
// goes at once (a picture growing in a tween makes a copy a frame).
constexpr uint64_t kScaledKeepFrames = 300;
constexpr size_t kMaxScaledPixels = size_t(16) << 20;

uint8_t Channel(float value) {
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return 255;
    return uint8_t(std::lround(value * 255.0f));
}

Color32 ToColor32(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Whole pixels, rounded the same way for every edge, so that parts sharing an
// edge (the nine slices, the tiles) meet without a seam or an overlap.
int Pixel(float value) {
    return int(std::lround(std::clamp(value, -1.0e6f, 1.0e6f)));
}

// Blends a flat colour over the surface's pixels within `rect` as SDL's
// software renderer blends a filled rectangle (each colour channel
// d * (255 - a) / 255 + c * a / 255, an alpha channel d * (255 - a) / 255 + a,
// in whole numbers), in steps the compiler can take many pixels at once: a
// dim over the whole screen cost SDL's blender most of a frame. False when the surface's pixels are not of
// four 8-bit channels (SDL blends those).
bool BlendFill(SDL_Surface& surface, const SDL_Rect& rect, Color32 c) {
    const SDL_PixelFormat& format = *surface.format;
    if (format.BytesPerPixel != 4 || surface.pixels == nullptr)
        return false;
    // What each pixel gains, channel by channel, in the pixel's own layout.
    uint32_t add = 0;
    const auto gains = [&](uint32_t mask, uint32_t value) {
        if (mask == 0)
            return true;
        for (int shift = 0; shift < 32; shift += 8)
            if (mask == 0xffu << shift) {
                add |= value << shift;
                return true;
            }
        return false;
    };
    const auto times = [](uint32_t a, uint32_t b) { return a * b / 255; };
    if (!gains(format.Rmask, times(c.r, c.a)) || !gains(format.Gmask, times(c.g, c.a)) ||
        !gains(format.Bmask, times(c.b, c.a)) || !gains(format.Amask, c.a))
        return false;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, surface.w), y1 = std::min(rect.y + rect.h, surface.h);
    if (x1 <= x0 || y1 <= y0)
        return true;
    const uint32_t keep = 255u - c.a;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0)
        return false;
    const uint16_t keep16 = uint16_t(keep);
    for (int y = y0; y < y1; ++y) {
        uint8_t* bytes =
            static_cast<uint8_t*>(surface.pixels) + size_t(y) * size_t(surface.pitch) + size_t(x0) * 4;
        const size_t n = size_t(x1 - x0);
        // Every channel scaled alike, in 16-bit lanes (v / 255 for v up to
        // 255 * 255 is (v + 1 + (v >> 8)) >> 8), then each pixel's gain added
        // whole: no channel's sum passes 255, so none carries into the next.
        for (size_t i = 0; i < n * 4; ++i) {
            const uint16_t v = uint16_t(bytes[i] * keep16);
            bytes[i] = uint8_t(uint16_t(v + 1 + (v >> 8)) >> 8);
        }
        auto* pixels = reinterpret_cast<uint32_t*>(bytes);
        for (size_t i = 0; i < n; ++i)
            pixels[i] += add;
    }
    if (locked)
        SDL_UnlockSurface(&surface);
    return true;
}

// Whether every pixel of a 32-bit surface has full alpha.
bool Opaque(const SDL_Surface& surface) {
    const uint32_t mask = surface.format->Amask;
    if (surface.format->BytesPerPixel != 4 || mask == 0)
        return mask == 0;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                            size_t(y) * size_t(surface.pitch));
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] & mask) != mask)
                return false;
    }
    return true;
}

}  // namespace

// A sprite's picture scaled to one size it is drawn at; its pixels count in
// the renderer's total while it lives.
struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    size_t pixels = 0;
    size_t* total = nullptr;
    uint64_t lastUsed = 0;
    ScaledCopy(SDL_Texture* made, size_t count, size_t& sum) : texture(made), pixels(count), total(&sum) {
        *total += pixels;
    }
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;
    ~ScaledCopy() {
        *total -= pixels;
        if (texture)
            SDL_DestroyTexture(texture);
    }
};

// Which part of the picture, at which drawn size.
// A copy of a part of a picture at a drawn size, tinted by `tint` (RGB
// packed; white: untinted). Its alpha is the draw's: a glow or a fade
// changing it every frame draws from the one copy.
struct ScaledKey {
    int x = 0, y = 0, w = 0, h = 0, drawnW = 0, drawnH = 0;
    uint32_t tint = 0xffffffu;
    bool operator==(const ScaledKey&) const = default;
};

struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int v : {k.x, k.y, k.w, k.h, k.drawnW, k.drawnH, int(k.tint)})
            h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
        return size_t(h);
    }
};

struct UiRenderer::SpriteTexture {
    SDL_Texture* texture = nullptr;
    // The picture's pixels, kept by the software renderer to make scaled
    // copies from; null elsewhere.
    SDL_Surface* pixels = nullptr;
    std::unordered_map<ScaledKey, std::unique_ptr<ScaledCopy>, ScaledKeyHash> scaled;
    int width = 0, height = 0;  // of the texture
    // The sprite's part of the texture, in pixels, top-left origin.
    float x = 0, y = 0, w = 0, h = 0;
    // Whether the sprite is owned by a shared pointer (then `owner` tells
    // when it is gone, and its address may be reused by another).
    bool tracked = false;
    std::weak_ptr<const Asset> owner;
    // Every pixel of the picture is fully opaque.
    bool opaque = false;
    ~SpriteTexture() {
        scaled.clear();
        if (texture)
            SDL_DestroyTexture(texture);
        if (pixels)
            SDL_FreeSurface(pixels);
    }
};

struct UiRenderer::TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, ascent = 0;
    uint64_t lastUsed = 0;
    ~TextTexture() {
        if (texture)
            SDL_DestroyTexture(texture);
    }
};

// One part of an image: where it goes in the item's local space and what of
// the sprite it shows (uv from the lower-left).
struct UiRenderer::Quad {
    Rect position;
    Rect uv;
};

std::unique_ptr<UiRenderer> UiRenderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<UiRenderer> out(new UiRenderer());
    out->session_ = SdlSession::Acquire();
    if (out->session_ == nullptr)
        return nullptr;
    width = std::clamp(width, 1, kMaxImageSide);
    height = std::clamp(height, 1, kMaxImageSide);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        Log(LogType::Error, std::string("[Render] No off-screen renderer: ") + SDL_GetError());
        if (surface)
            SDL_FreeSurface(surface);
        return nullptr;
    }
    if (!out->Init(renderer, surface))
        return nullptr;
    return out;
}

std::unique_ptr<UiRenderer> UiRenderer::CreateForWindow(SDL_Window* window) {
    std::unique_ptr<UiRenderer> out(new UiRenderer());
    out->session_ = SdlSession::Acquire();
    if (out->session_ == nullptr || window == nullptr)
        return nullptr;
    // The window's own pixels, shown as they are: SDL would otherwise hand
    // them to an OpenGL texture, which without a graphics card is Mesa's
    // threads drawing the whole window again on the processor. A setting of
    // the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        Log(LogType::Error, std::string("[Render] No renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    if (!out->Init(renderer, nullptr))
        return nullptr;
    out->window_ = window;
    return out;
}

bool UiRenderer::Init(SDL_Renderer* renderer, SDL_Surface* surface) {
    renderer_ = renderer;
    surface_ = surface;
    fonts_ = TtfFonts::Open();
    if (fonts_ == nullptr)
        return false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    box_ = letterbox();
    return true;
}

UiRenderer::~UiRenderer() {
    // Textures belong to the renderer: they go first.
    sprites_.clear();
    texts_.clear();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

std::string UiRenderer::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr)
        return "unknown";
    return info.name;
}

int UiRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int UiRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

Letterbox UiRenderer::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::Fit(w, h);
}

std::shared_ptr<const IFontMetrics> UiRenderer::fontMetrics() const {
    if (metrics_ == nullptr)
        metrics_ = std::make_shared<TtfFontMetrics>(fonts_);
    return metrics_;
}

// --- the frame ----------------------------------------------------------------------

bool UiRenderer::DrawUi() {
    list_.Build();
    const Letterbox box = letterbox();
    const bool sameOutput = box.outputWidth == box_.outputWidth && box.outputHeight == box_.outputHeight;
    // The list is compared (and kept) first, so that what it keeps is this list whatever else changed.
    const bool changed = shown_.Update(list_, changes_);
    if (!changed && sameOutput && background == shownBackground_) {
        ++stats_.framesUnchanged;
        stats_.textsRasterised = 0;
        return false;
    }
    const bool inPart = partialFrames && (surface_ != nullptr || window_ != nullptr) && sameOutput &&
                        background == shownBackground_ && !changes_.whole &&
                        footprints_.size() == list_.items.size();
    shownBackground_ = background;
    if (!inPart) {
        DrawFrame(list_);
        return true;
    }
    stats_.textsRasterised = 0;
    // An item drawn as before covers what it covered: only the changed ones are measured again.
    nextFootprints_ = footprints_;
    for (uint32_t i : changes_.items)
        nextFootprints_[i] = MeasureItem(list_.items[i], list_);
    const bool whole = ChangedRegions(regions_);
    footprints_.swap(nextFootprints_);
    if (whole) {
        DrawFrame(list_);
        return true;
    }
    if (regions_.empty()) {
        // What changed covers no pixel (an item without colour, or off the screen).
        ++stats_.framesUnchanged;
        return false;
    }
    DrawFrame(list_, &regions_);
    return true;
}

namespace {

bool Meets(const UiRenderer::PixelRect& a, const UiRenderer::PixelRect& b) {
    return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool Holds(const UiRenderer::PixelRect& a, const UiRenderer::PixelRect& b) {
    return b.x0 >= a.x0 && b.y0 >= a.y0 && b.x1 <= a.x1 && b.y1 <= a.y1;
}

void Unite(UiRenderer::PixelRect& a, const UiRenderer::PixelRect& b) {
    if (b.empty())
        return;
    if (a.empty()) {
        a = b;
        return;
    }
    a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

int64_t Area(const UiRenderer::PixelRect& r) {
    return r.empty() ? 0 : int64_t(r.x1 - r.x0) * (r.y1 - r.y0);
}

// More regions than this are drawn as the one rectangle round them all.
constexpr size_t kMaxRegions = 16;

}  // namespace

// The rectangles to draw again: round each changed item, the pixels it
// covered and covers now; each grown until it holds whole every item it
// touches that may not be cut, and those that meet taken together; none
// when nothing changed on it. True (and none) when they add up to most of the
// screen: it is drawn whole.
bool UiRenderer::ChangedRegions(std::vector<PixelRect>& out) {
    out.clear();
    const Rect area = box_.area();
    const PixelRect screen{Pixel(area.xMin()), Pixel(area.yMin()), Pixel(area.xMax()), Pixel(area.yMax())};
    const auto onScreen = [&](PixelRect r) {
        r = {std::max(r.x0, screen.x0), std::max(r.y0, screen.y0), std::min(r.x1, screen.x1),
             std::min(r.y1, screen.y1)};
        return r.empty() ? PixelRect{} : r;
    };
    std::vector<PixelRect>& rects = out;
    for (uint32_t i : changes_.items) {
        PixelRect r;
        Unite(r, footprints_[i].rect);
        Unite(r, nextFootprints_[i].rect);
        r = onScreen(r);
        if (!r.empty())
            rects.push_back(r);
    }
    if (rects.empty())
        return false;
    // Each pass grows or joins at least one rectangle, so the passes end.
    for (bool again = true; again;) {
        again = false;
        if (rects.size() > kMaxRegions) {
            PixelRect all;
            for (const PixelRect& r : rects)
                Unite(all, r);
            rects.assign(1, all);
        }
        for (PixelRect& r : rects)
            for (const Footprint& item : nextFootprints_)
                if (!item.cuttable && Meets(r, item.rect) && !Holds(r, item.rect)) {
                    Unite(r, item.rect);
                    again = true;
                }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                if (Meets(rects[i], rects[j]) || Holds(rects[i], rects[j])) {
                    Unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    again = true;
                } else {
                    ++j;
                }
            }
    }
    int64_t part = 0;
    for (PixelRect& r : rects) {
        r = onScreen(r);
        part += Area(r);
    }
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    // Past about half the screen, drawing it whole costs little more.
    if (part * 2 > Area(screen)) {
        out.clear();
        return true;
    }
    return false;
}

void UiRenderer::MeasureItems(const DrawList& list, std::vector<Footprint>& out) {
    out.clear();
    out.reserve(list.items.size());
    for (const DrawItem& item : list.items)
        out.push_back(MeasureItem(item, list));
}

UiRenderer::Footprint UiRenderer::MeasureItem(const DrawItem& item, const DrawList& list) {
    Footprint footprint;
    PixelRect clip;
    if (!ClipOf(item, clip))
        return footprint;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    const auto take = [&](float ax, float ay, float bx, float by) {
        if (!any) {
            x0 = ax, y0 = ay, x1 = bx, y1 = by;
            any = true;
            return;
        }
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    };
    if (item.kind == DrawItem::Kind::Image) {
        for (const Vector2& corner : item.corners) {
            const Vector2 p = box_.ToOutput(corner);
            if (!Finite(p))
                return footprint;
            take(p.x, p.y, p.x, p.y);
        }
        // A pixel more each side than the corners: edges round to whole pixels.
        x0 -= 1, y0 -= 1, x1 += 1, y1 += 1;
        const Vector2 ex = item.corners[3] - item.corners[0], ey = item.corners[1] - item.corners[0];
        const bool axisAligned = std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f && ex.x > 0 && ey.y > 0;
        const bool radial = item.imageType == Image::Type::Filled &&
                            item.fillMethod != Image::FillMethod::Horizontal &&
                            item.fillMethod != Image::FillMethod::Vertical;
        const bool scaledAsDrawn =
            item.sprite != nullptr &&
            (!scaledCopies || !software_ || x1 - x0 > float(kMaxImageSide) || y1 - y0 > float(kMaxImageSide));
        footprint.cuttable = axisAligned && !radial && !scaledAsDrawn;
    } else {
        const size_t end = std::min(list.runs.size(), size_t(item.firstRun) + item.runCount);
        for (size_t i = item.firstRun; i < end; ++i) {
            SDL_Rect dst{};
            Color32 color;
            if (RunTexture(item, list.runs[i], dst, color) != nullptr)
                take(float(dst.x), float(dst.y), float(dst.x + dst.w), float(dst.y + dst.h));
        }
        if (!any)
            return footprint;
    }
    const auto whole = [](float v) { return int(std::clamp(v, -1.0e6f, 1.0e6f)); };
    footprint.rect = {std::max(clip.x0, whole(std::floor(x0))), std::max(clip.y0, whole(std::floor(y0))),
                      std::min(clip.x1, whole(std::ceil(x1))), std::min(clip.y1, whole(std::ceil(y1)))};
    if (footprint.rect.empty())
        footprint.rect = {};
    return footprint;
}

void UiRenderer::Invalidate() {
    shown_.Clear();
}

void UiRenderer::Draw(const DrawList& list) {
    // Not the list DrawUi keeps: its next call draws again.
    shown_.Clear();
    DrawFrame(list);
}

void UiRenderer::DrawFrame(const DrawList& list, const std::vector<PixelRect>* regions) {
    ++frame_;
    ++stats_.framesDrawn;
    drawnSincePresent_ = true;
    box_ = letterbox();
    stats_.items = list.items.size();
    stats_.runs = list.runs.size();
    if (regions == nullptr)
        stats_.textsRasterised = 0;
    else
        ++stats_.framesDrawnInPart;

    const Color32 back = ToColor32(background);
    const SDL_Rect output{0, 0, std::max(outputWidth(), 0), std::max(outputHeight(), 0)};
    if (regions == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const Rect area = box_.area();
        const SDL_Rect screen{Pixel(area.x), Pixel(area.y), Pixel(area.width), Pixel(area.height)};
        // The bars are black; a screen that fills the output has none.
        if (screen.x > 0 || screen.y > 0 || screen.x + screen.w < output.w ||
            screen.y + screen.h < output.h) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
        SDL_RenderFillRect(renderer_, &screen);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        DrawItems(list, nullptr);
        if (window_ != nullptr)
            unshown_.assign(1, output);
        MeasureItems(list, footprints_);
    } else {
        // A window drawn whole since the last Present is shown whole anyway.
        const bool shownWhole =
            unshown_.size() == 1 && unshown_.front().w == output.w && unshown_.front().h == output.h;
        for (const PixelRect& r : *regions) {
            // The region lies within the logical screen: the bars keep their black.
            const SDL_Rect part{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_RenderSetClipRect(renderer_, &part);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
            SDL_RenderFillRect(renderer_, &part);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            DrawItems(list, &r);
            if (window_ != nullptr && !shownWhole)
                unshown_.push_back(part);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);

    if (scaledPixels_ > kMaxScaledPixels)
        DropStaleScaledCopies(0);
    if (texts_.size() > kMaxTextTextures)
        DropStaleTextures(0);
    else if (frame_ % kSweepFrames == 0)
        DropStaleTextures(kTextKeepFrames);
    stats_.spriteTextures = sprites_.size();
    stats_.textTextures = texts_.size();
    stats_.scaledPixels = scaledPixels_;
}

void UiRenderer::DrawItems(const DrawList& list, const PixelRect* region) {
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        bool cuttable = true;
        if (region != nullptr) {
            const PixelRect& covers = footprints_[i].rect;
            if (covers.empty() || covers.x1 <= region->x0 || covers.x0 >= region->x1 ||
                covers.y1 <= region->y0 || covers.y0 >= region->y1)
                continue;
            cuttable = footprints_[i].cuttable;
        }
        if (!SetClip(item, region, cuttable))
            continue;
        if (item.kind == DrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item, list);
    }
}

void UiRenderer::Present() {
    // An undrawn frame is not shown: the window keeps the one shown last.
    // What was drawn since is shown, and only that.
    if (window_ != nullptr && drawnSincePresent_ && !unshown_.empty()) {
        SDL_RenderFlush(renderer_);
        for (const SDL_Rect& part : unshown_)
            stats_.pixelsShown += uint64_t(part.w) * uint64_t(part.h);
        if (SDL_UpdateWindowSurfaceRects(window_, unshown_.data(), int(unshown_.size())) != 0)
            SDL_UpdateWindowSurface(window_);
    }
    unshown_.clear();
    drawnSincePresent_ = false;
}

SDL_Surface* UiRenderer::FramePixels() const {
    if (surface_ != nullptr)
        return surface_;
    if (window_ != nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        // The renderer draws into the window's surface at its size; another
        // size means the window changed under it, and SDL fills instead.
        if (surface != nullptr && surface->w == outputWidth() && surface->h == outputHeight())
            return surface;
    }
    return nullptr;
}

bool UiRenderer::ClipOf(const DrawItem& item, PixelRect& clip) const {
    const Rect area = box_.area();
    float x0 = area.xMin(), y0 = area.yMin(), x1 = area.xMax(), y1 = area.yMax();
    if (item.clipped) {
        const Vector2 topLeft = box_.ToOutput({item.clip.xMin(), item.clip.yMax()});
        const Vector2 bottomRight = box_.ToOutput({item.clip.xMax(), item.clip.yMin()});
        if (!Finite(topLeft) || !Finite(bottomRight))
            return false;
        x0 = std::max(x0, topLeft.x);
        y0 = std::max(y0, topLeft.y);
        x1 = std::min(x1, bottomRight.x);
        y1 = std::min(y1, bottomRight.y);
    }
    clip = {Pixel(x0), Pixel(y0), Pixel(x1), Pixel(y1)};
    return !clip.empty();
}

// An item that may be cut is drawn within the region only; one that may not
// lies wholly within it (the region grew to hold it) and keeps its own clip.
bool UiRenderer::SetClip(const DrawItem& item, const PixelRect* region, bool cuttable) {
    PixelRect clip;
    if (!ClipOf(item, clip))
        return false;
    if (region != nullptr && cuttable) {
        clip = {std::max(clip.x0, region->x0), std::max(clip.y0, region->y0), std::min(clip.x1, region->x1),
                std::min(clip.y1, region->y1)};
        if (clip.empty())
            return false;
    }
    const SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(renderer_, &rect);
    return true;
}

// --- images ---------------------------------------------------------------------------

void UiRenderer::DrawImage(const DrawItem& item) {
    Color color = item.color;
    if (item.material)
        color = color * item.material->color;
    const Color32 c = ToColor32(color);
    if (c.a == 0)
        return;
    for (const Vector2& corner : item.corners)
        if (!Finite(corner))
            return;
    // The item's own frame: local x along the bottom edge, y up the left one.
    const Vector2 origin = item.corners[0];
    const Vector2 ex = item.corners[3] - origin, ey = item.corners[1] - origin;
    const float w = ex.magnitude(), h = ey.magnitude();
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    const bool axisAligned = std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f && ex.x > 0 && ey.y > 0;
    const auto toOutput = [&](Vector2 local) {
        return box_.ToOutput(origin + ex * (local.x / w) + ey * (local.y / h));
    };

    SpriteTexture* sprite = item.sprite ? TextureOf(item.sprite) : nullptr;
    SDL_Texture* texture = sprite ? sprite->texture : nullptr;
    // What covers its pixels wholly is copied, not blended: most of a screen
    // is opaque, and blending costs the software renderer most of its time.
    const SDL_BlendMode blend =
        c.a == 255 && (!texture || sprite->opaque) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    Vector2 spriteSize{};
    if (texture) {
        spriteSize = SpriteMetrics::Of(item.sprite).size;
        if (!(spriteSize.x > 0) || !(spriteSize.y > 0))
            spriteSize = {sprite->w, sprite->h};
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    // Triangles carry the tint in their vertices: the software renderer's
    // geometry leaves a texture's colour and alpha mods out.
    const SDL_Color vertexColor = SDL_Color{c.r, c.g, c.b, c.a};
    // Where a uv of the sprite is in the texture, normalised.
    const auto texCoord = [&](Vector2 uv) {
        if (!texture)
            return SDL_FPoint{0, 0};
        return SDL_FPoint{(sprite->x + uv.x * sprite->w) / float(sprite->width),
                          (sprite->y + (1 - uv.y) * sprite->h) / float(sprite->height)};
    };

    const Rect rect{0, 0, w, h};
    std::vector<Quad>& quads = quads_;
    std::vector<ImageVertex>& fan = fan_;
    quads.clear();
    fan.clear();
    bool triangles = false;  // `fan` holds a fan (centre first) rather than a quad
    // Without a picture a slice or a tile is the whole rectangle; a fill still cuts it.
    Image::Type type = item.imageType;
    if (!texture && (type == Image::Type::Sliced || type == Image::Type::Tiled))
        type = Image::Type::Simple;
    switch (type) {
        case Image::Type::Simple: {
            Rect placed = rect;
            if (item.preserveAspect && texture) {
                const float aspect = spriteSize.x / spriteSize.y;
                if (w / h > aspect) {
                    placed.width = h * aspect;
                    placed.x = (w - placed.width) / 2;
                } else {
                    placed.height = w / aspect;
                    placed.y = (h - placed.height) / 2;
                }
            }
            quads.push_back({placed, {0, 0, 1, 1}});
            break;
        }
        case Image::Type::Sliced: {
            sliced_.clear();
            SlicedQuads(rect, spriteSize, item.border, item.fillCenter, sliced_);
            for (const ImageQuad& q : sliced_)
                quads.push_back({q.position, q.uv});
            break;
        }
        case Image::Type::Tiled: {
            Vector2 tile = spriteSize;
            const float count = std::ceil(w / tile.x) * std::ceil(h / tile.y);
            if (!(count <= float(kMaxTiles)))
                tile = tile * std::sqrt(count / float(kMaxTiles));
            for (float y = 0; y < h; y += tile.y) {
                const float th = std::min(tile.y, h - y);
                for (float x = 0; x < w; x += tile.x) {
                    const float tw = std::min(tile.x, w - x);
                    quads.push_back({{x, y, tw, th}, {0, 0, tw / tile.x, th / tile.y}});
                }
            }
            break;
        }
        case Image::Type::Filled: {
            FilledShape(rect, item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise, fan);
            if (fan.empty())
                return;
            if (item.fillMethod == Image::FillMethod::Horizontal ||
                item.fillMethod == Image::FillMethod::Vertical) {
                float x0 = fan[0].position.x, x1 = x0, y0 = fan[0].position.y, y1 = y0;
                float u0 = fan[0].uv.x, u1 = u0, v0 = fan[0].uv.y, v1 = v0;
                for (const ImageVertex& v : fan) {
                    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
                    u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
                    v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
                }
                quads.push_back({Rect::MinMax(x0, y0, x1, y1), Rect::MinMax(u0, v0, u1, v1)});
            } else {
                triangles = true;
            }
            break;
        }
    }

    if (triangles || !axisAligned) {
        // Triangles: the radial fills, and anything rotated or skewed.
        std::vector<SDL_Vertex>& vertices = vertices_;
        std::vector<int>& indices = indices_;
        vertices.clear();
        indices.clear();
        const auto add = [&](Vector2 position, Vector2 uv) {
            const Vector2 p = toOutput(position);
            vertices.push_back({{p.x, p.y}, vertexColor, texCoord(uv)});
        };
        if (triangles) {
            for (const ImageVertex& v : fan)
                add(v.position, v.uv);
            for (int i = 1; i + 1 < int(fan.size()); ++i)
                indices.insert(indices.end(), {0, i, i + 1});
        } else {
            for (const Quad& q : quads) {
                const int first = int(vertices.size());
                add({q.position.xMin(), q.position.yMin()}, {q.uv.xMin(), q.uv.yMin()});
                add({q.position.xMin(), q.position.yMax()}, {q.uv.xMin(), q.uv.yMax()});
                add({q.position.xMax(), q.position.yMax()}, {q.uv.xMax(), q.uv.yMax()});
                add({q.position.xMax(), q.position.yMin()}, {q.uv.xMax(), q.uv.yMin()});
                indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        if (!indices.empty())
            SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), indices.data(),
                               int(indices.size()));
        return;
    }

    if (!texture)
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // A translucent flat rectangle (a dim, a shade) is blended here, straight
    // into the frame, within the clip SetClip gave the item.
    SDL_Surface* frame = !texture && blend == SDL_BLENDMODE_BLEND ? FramePixels() : nullptr;
    SDL_Rect clip{};
    if (frame != nullptr) {
        SDL_RenderFlush(renderer_);
        SDL_RenderGetClipRect(renderer_, &clip);
        if (SDL_RectEmpty(&clip))
            frame = nullptr;
    }
    for (const Quad& q : quads) {
        const Vector2 topLeft = toOutput({q.position.xMin(), q.position.yMax()});
        const Vector2 bottomRight = toOutput({q.position.xMax(), q.position.yMin()});
        const SDL_Rect dst{Pixel(topLeft.x), Pixel(topLeft.y), Pixel(bottomRight.x) - Pixel(topLeft.x),
                           Pixel(bottomRight.y) - Pixel(topLeft.y)};
        if (dst.w <= 0 || dst.h <= 0)
            continue;
        if (!texture) {
            SDL_Rect part{};
            if (frame == nullptr)
                SDL_RenderFillRect(renderer_, &dst);
            else if (SDL_IntersectRect(&dst, &clip, &part) && !BlendFill(*frame, part, c))
                SDL_RenderFillRect(renderer_, &dst);
            continue;
        }
        const float sx0 = sprite->x + q.uv.xMin() * sprite->w, sx1 = sprite->x + q.uv.xMax() * sprite->w;
        const float sy0 = sprite->y + (1 - q.uv.yMax()) * sprite->h,
                    sy1 = sprite->y + (1 - q.uv.yMin()) * sprite->h;
        const SDL_Rect src{Pixel(sx0), Pixel(sy0), Pixel(sx1) - Pixel(sx0), Pixel(sy1) - Pixel(sy0)};
        if (src.w <= 0 || src.h <= 0)
            continue;
        // A picture scaled, or tinted (which sends the software renderer's
        // blender down its slowest path), is drawn from a copy made so once.
        const bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
        if (src.w != dst.w || src.h != dst.h || tinted) {
            if (SDL_Texture* copy = ScaledCopyOf(*sprite, src, dst.w, dst.h, c)) {
                SDL_SetTextureAlphaMod(copy, c.a);
                SDL_SetTextureBlendMode(copy, blend);
                SDL_RenderCopy(renderer_, copy, nullptr, &dst);
                continue;
            }
        }
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    }
}

// The software renderer scales a blended or tinted picture pixel by pixel in
// its slowest path on every draw; a copy scaled once (nearest pixel, as it
// scales) is drawn by its plain blitter. Null where no copy is made: another
// renderer, or one that cannot be made (then the picture is scaled as drawn).
SDL_Texture* UiRenderer::ScaledCopyOf(SpriteTexture& sprite, const SDL_Rect& part, int w, int h,
                                      Color32 tint) {
    if (!scaledCopies || !software_ || sprite.pixels == nullptr || w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    const ScaledKey key{part.x,
                        part.y,
                        part.w,
                        part.h,
                        w,
                        h,
                        uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | uint32_t(tint.b)};
    auto it = sprite.scaled.find(key);
    if (it == sprite.scaled.end()) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (scaled == nullptr)
            return nullptr;
        // Copied, tinted as the renderer tints (each colour channel times the tint's, over 255).
        SDL_SetSurfaceBlendMode(sprite.pixels, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceColorMod(sprite.pixels, tint.r, tint.g, tint.b);
        SDL_Rect from = part;
        const bool copied = part.w == w && part.h == h
                                ? SDL_BlitSurface(sprite.pixels, &from, scaled, nullptr) == 0
                                : SDL_BlitScaled(sprite.pixels, &from, scaled, nullptr) == 0;
        SDL_SetSurfaceColorMod(sprite.pixels, 255, 255, 255);
        SDL_Texture* texture = copied ? SDL_CreateTextureFromSurface(renderer_, scaled) : nullptr;
        SDL_FreeSurface(scaled);
        if (texture == nullptr)
            return nullptr;
        it = sprite.scaled
                 .emplace(key, std::make_unique<ScaledCopy>(texture, size_t(w) * size_t(h), scaledPixels_))
                 .first;
    }
    it->second->lastUsed = frame_;
    return it->second->texture;
}

UiRenderer::SpriteTexture* UiRenderer::TextureOf(const Sprite* sprite) {
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) {
        // A sprite gone and another made at its address: not the same picture.
        if (!it->second->tracked || !it->second->owner.expired())
            return it->second.get();
        sprites_.erase(it);
    }
    auto entry = std::make_unique<SpriteTexture>();
    entry->owner = sprite->weak_from_this();
    entry->tracked = !entry->owner.expired();
    if (SDL_Surface* surface = LoadSpriteSurface(*sprite)) {
        entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry->opaque = Opaque(*surface);
        entry->width = surface->w;
        entry->height = surface->h;
        if (software_ && entry->texture)
            entry->pixels = surface;
        else
            SDL_FreeSurface(surface);
    }
    if (entry->texture == nullptr) {
        Log(LogType::Warning,
            "[Render] The sprite " + sprite->name + " has no picture; drawn as a plain rectangle");
        entry->texture = nullptr;
    } else {
        SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
        entry->w = float(entry->width);
        entry->h = float(entry->height);
        // The sprite's part of its image, from the lower-left, inside the image.
        const Json& metadata = sprite->metadata;
        if (auto part = metadata.find("rect"); part != metadata.end() && part->is_object()) {
            const auto number = [&](const char* key) {
                auto v = part->find(key);
                return v != part->end() && v->is_number() ? v->get<double>() : 0.0;
            };
            const double x = std::clamp(number("x"), 0.0, double(entry->width));
            const double y = std::clamp(number("y"), 0.0, double(entry->height));
            const double pw = std::clamp(number("width"), 0.0, double(entry->width) - x);
            const double ph = std::clamp(number("height"), 0.0, double(entry->height) - y);
            if (pw > 0 && ph > 0) {
                entry->x = float(x);
                entry->y = float(double(entry->height) - y - ph);
                entry->w = float(pw);
                entry->h = float(ph);
            }
        }
    }
    SpriteTexture* out = entry.get();
    sprites_[sprite] = std::move(entry);
    return out;
}

SDL_Surface* UiRenderer::LoadSpriteSurface(const Sprite& sprite) {
    if (const std::shared_ptr<const Texture2D>& texture = sprite.texture())
        return SurfaceOf(*texture);
    const Json& metadata = sprite.metadata;
    auto image = metadata.find("image");
    if (image == metadata.end() || !image->is_string())
        return nullptr;
    const std::string path = image->get<std::string>();
    SDL_Surface* loaded = nullptr;
    if (auto bundle = sprite.owningBundle()) {
        if (const std::string* bytes = bundle->RawEntry(path))
            if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size())))
                loaded = IMG_Load_RW(rw, 1);
    }
    if (loaded == nullptr && Resources::IsSafePath(path) && !Application::resourcesPath().empty())
        loaded = IMG_Load((Application::resourcesPath() + "/" + path).c_str());
    if (loaded == nullptr)
        return nullptr;
    if (loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) {
        Log(LogType::Error, "[Render] The picture of the sprite " + sprite.name + " is too large");
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

SDL_Surface* UiRenderer::SurfaceOf(const Texture2D& pixels) {
    const int w = pixels.width(), h = pixels.height();
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    // In the frame's format, as a loaded picture is: one blitter draws both.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return nullptr;
    const std::vector<Color>& source = pixels.GetPixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                size_t(h - 1 - y) * size_t(surface->pitch));
        for (int x = 0; x < w; ++x) {
            const Color32 c = ToColor32(source[size_t(y) * size_t(w) + size_t(x)]);
            row[x] = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        }
    }
    return surface;
}

void UiRenderer::SetSpriteImage(const Sprite& sprite, const Texture2D& pixels) {
    const int w = pixels.width(), h = pixels.height();
    SDL_Surface* surface = SurfaceOf(pixels);
    if (surface == nullptr)
        return;
    auto entry = std::make_unique<SpriteTexture>();
    entry->owner = sprite.weak_from_this();
    entry->tracked = !entry->owner.expired();
    entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry->opaque = Opaque(*surface);
    if (software_ && entry->texture)
        entry->pixels = surface;
    else
        SDL_FreeSurface(surface);
    if (entry->texture == nullptr)
        return;
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    entry->width = w;
    entry->height = h;
    entry->w = float(w);
    entry->h = float(h);
    sprites_[&sprite] = std::move(entry);
    // The list names the sprite as before; its picture is new.
    Invalidate();
}

// --- texts ------------------------------------------------------------------------------

UiRenderer::TextTexture* UiRenderer::RunTexture(const DrawItem& item, const TextRunItem& run, SDL_Rect& dst,
                                                Color32& c) {
    if (run.text.empty())
        return nullptr;
    Color color = run.color;
    if (item.material)
        color = color * item.material->color;
    c = ToColor32(color);
    const Vector2 pen = box_.ToOutput(run.position);
    const float pixels = run.size * box_.scale;
    if (c.a == 0 || !Finite(pen) || !(pixels >= 1.0f) || pixels > 512.0f)
        return nullptr;
    const int pixelSize = Pixel(pixels);
    key_.assign(run.font);
    key_ += '\x1f';
    key_ += char('0' + (run.bold ? 1 : 0) + (run.italic ? 2 : 0));
    key_ += std::to_string(pixelSize);
    // Rasterised in its colour: a tinted text would send the software
    // renderer's blender down its slowest path every time it is drawn.
    key_ += '\x1f';
    key_ += char(c.r);
    key_ += char(c.g);
    key_ += char(c.b);
    key_ += '\x1f';
    key_.append(run.text);
    auto it = texts_.find(key_);
    if (it == texts_.end()) {
        auto entry = std::make_unique<TextTexture>();
        if (TTF_Font* face = fonts_->Face(run.font, run.bold, run.italic, pixelSize)) {
            const std::string text(run.text);
            if (SDL_Surface* surface =
                    TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{c.r, c.g, c.b, 255})) {
                entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
                entry->width = surface->w;
                entry->height = surface->h;
                SDL_FreeSurface(surface);
            }
            entry->ascent = TTF_FontAscent(face);
        }
        if (entry->texture)
            SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
        else
            Log(LogType::Warning, std::string("[Render] A text cannot be drawn: ") + TTF_GetError());
        ++stats_.textsRasterised;
        it = texts_.emplace(key_, std::move(entry)).first;
    }
    TextTexture& text = *it->second;
    text.lastUsed = frame_;
    if (text.texture == nullptr)
        return nullptr;
    dst = SDL_Rect{Pixel(pen.x), Pixel(pen.y) - text.ascent, text.width, text.height};
    return &text;
}

void UiRenderer::DrawText(const DrawItem& item, const DrawList& list) {
    const size_t end = std::min(list.runs.size(), size_t(item.firstRun) + item.runCount);
    for (size_t i = item.firstRun; i < end; ++i) {
        SDL_Rect dst{};
        Color32 c;
        TextTexture* text = RunTexture(item, list.runs[i], dst, c);
        if (text == nullptr)
            continue;
        SDL_SetTextureAlphaMod(text->texture, c.a);
        SDL_RenderCopy(renderer_, text->texture, nullptr, &dst);
    }
}

void UiRenderer::DropStaleTextures(uint64_t keepFrames) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second->lastUsed + keepFrames < frame_)
            it = texts_.erase(it);
        else
            ++it;
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second->tracked && it->second->owner.expired())
            it = sprites_.erase(it);
        else
            ++it;
    }
    DropStaleScaledCopies(kScaledKeepFrames);
}

void UiRenderer::DropStaleScaledCopies(uint64_t keepFrames) {
    for (auto& [sprite, entry] : sprites_) {
        for (auto it = entry->scaled.begin(); it != entry->scaled.end();) {
            if (it->second->lastUsed + keepFrames < frame_)
                it = entry->scaled.erase(it);
            else
                ++it;
        }
    }
}

// --- reading the frame ------------------------------------------------------------------

bool UiRenderer::ReadPixels(std::vector<Color32>& pixels, int& width, int& height) const {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    pixels.assign(size_t(width) * size_t(height), Color32{});
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0)
        return false;
    // The screen is opaque; SDL's blitters leave its alpha a little below
    // full where pictures blend over it.
    for (Color32& pixel : pixels)
        pixel.a = 255;
    return true;
}

std::shared_ptr<Texture2D> UiRenderer::ReadScreen() {
    DrawUi();
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log(LogType::Error, std::string("[Render] The frame cannot be read: ") + SDL_GetError());
        return nullptr;
    }
    auto screen = std::make_shared<Texture2D>(w, h, TextureFormat::RGB24, false);
    std::vector<Color> rows(pixels.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 c = pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)];
            rows[size_t(y) * size_t(w) + size_t(x)] = Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
        }
    screen->SetPixels(std::move(rows));
    screen->Apply();
    return screen;
}

Color32 UiRenderer::PixelAt(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return {};
    Color32 pixel;
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4) != 0)
        return {};
    pixel.a = 255;
    return pixel;
}

bool UiRenderer::WritePng(const std::string& path) const {
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log(LogType::Error, std::string("[Render] The frame cannot be read: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    const bool written = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!written)
        Log(LogType::Error, "[Render] The frame cannot be written to " + path + ": " + IMG_GetError());
    if (surface)
        SDL_FreeSurface(surface);
    return written;
}

}  // namespace Engine
