#pragma once
// Engine::UiRenderer: draws the UI model's draw list (engine/ui/DrawList.h)
// with SDL2, letterboxed into its output (engine/render/Letterbox.h): image
// items as flat colour or their sprite's texture, simple (or fitted with
// preserveAspect), nine-slice, tiled or filled (engine/ui/ImageGeometry.h),
// each clipped to its item's clip rectangle and blended by its alpha; text
// runs with SDL_ttf (engine/render/TtfFonts.h) at their pen position, size,
// colour and style.
//
// A renderer draws either into a window (made by the window host) or into an
// off-screen frame through SDL's software renderer, which needs no display;
// both can read their frame back and write it as a PNG.
//
// A sprite's picture is the image its metadata names under "image": an entry
// of the sprite's own bundle, else a file below the resources folder; its
// optional "rect" {"x", "y", "width", "height"} picks a part of that image in
// pixels from the image's lower-left corner. A sprite made over a texture
// (Sprite::Create) draws that texture. SetSpriteImage gives a sprite its
// pixels from code. A sprite without a readable picture draws as a flat
// rectangle in the item's colour (logged once).
//
// Textures of sprites and of text runs are kept between frames: a text run is
// rasterised once and drawn again from its texture while it is shown; one
// unseen for a few seconds' worth of drawn frames is dropped. The software
// renderer also keeps a picture scaled to each size and tint it is drawn at (nearest
// pixel, as it scales), dropped the same way and bounded in pixels.
//
// DrawUi draws only when the screen changed: the draw list is built every time
// and compared with the one drawn last (engine/ui/DrawList.h); while it shows
// the same, with the same background and output size, the frame is left as it
// is and Present shows nothing new. What the list cannot see (a window
// uncovered, a sprite given new pixels) calls Invalidate, or happens here and
// invalidates by itself.
//
// The frame keeps what was drawn into it (off screen and in a window, whose
// own pixels it draws into), so a changed list is drawn again only where it
// changed: over the pixels the changed items covered and now cover, every
// item there is drawn clipped to that region, in order, and a window shows
// only that region. An item that the software renderer might draw otherwise
// when clipped (triangles, a picture scaled as drawn) is never cut: the
// region grows to hold it whole.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Math.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/ImageGeometry.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Engine {

class SdlSession;
class Texture2D;
class TtfFonts;
class TtfFontMetrics;

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

class UiRenderer {
public:
    // An off-screen frame of `width` × `height` pixels drawn by the software
    // renderer; null (logged) when SDL or the default font cannot start.
    static std::unique_ptr<UiRenderer> CreateOffscreen(int width = Letterbox::kLogicalWidth,
                                                       int height = Letterbox::kLogicalHeight);
    // Draws into the window (which must outlive the renderer) with the
    // software renderer, into the window's own pixels, which keep what was
    // drawn: a changed frame is drawn only where it changed, and Present shows
    // only that part. Null (logged) when it cannot be made.
    static std::unique_ptr<UiRenderer> CreateForWindow(SDL_Window* window);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The colour of the logical screen behind everything; the bars are black.
    Color background{0.08f, 0.09f, 0.11f, 1};
    // Whether the software renderer draws a scaled picture from a copy kept at
    // its drawn size (the same pixels, drawn faster); off scales every draw.
    bool scaledCopies = true;
    // Whether a changed off-screen frame is drawn again only where it changed
    // (off draws it whole; the pixels are the same either way).
    bool partialFrames = true;

    // Clears the frame and draws the list, changed or not.
    void Draw(const DrawList& list);
    // Builds the running runtime's draw list into a kept list and draws it
    // when it shows anything the frame does not (or the frame was
    // invalidated); true when it drew.
    bool DrawUi();
    // The next DrawUi draws even an unchanged screen: the frame is no longer
    // what was drawn (a window's contents were lost), or a frame must be read
    // from a window, whose frame is gone once shown.
    void Invalidate();
    // Whether a frame was drawn since the last Present (a window's frame can
    // be read only then).
    bool drawnSincePresent() const { return drawnSincePresent_; }
    // Shows in the window what was drawn since the last Present (nothing off
    // screen).
    void Present();

    // The frame's pixels, RGBA and opaque (the screen is), top row first;
    // false when they cannot be read.
    bool ReadPixels(std::vector<Color32>& pixels, int& width, int& height) const;
    // The screen as it stands now (drawn first when it changed), as a
    // texture: RGB24 without mipmaps, rows from the bottom; null (logged)
    // when the frame cannot be read. A host's screen reader
    // (engine/ScreenCapture.h) is this.
    std::shared_ptr<Texture2D> ReadScreen();
    // One pixel of the frame; transparent black outside it.
    Color32 PixelAt(int x, int y) const;
    // Writes the frame as a PNG; false (logged) when it cannot.
    bool WritePng(const std::string& path) const;

    int outputWidth() const;
    int outputHeight() const;
    // SDL's name of the renderer that draws ("software", "opengl", ...).
    std::string rendererName() const;
    Letterbox letterbox() const;

    // Gives the sprite a picture from pixels (kept row by row from the bottom,
    // as a Texture2D keeps them); replaces what its metadata names.
    void SetSpriteImage(const Sprite& sprite, const Texture2D& pixels);
    // The fonts the text draws with, and the layout metrics of the same faces
    // (install them with FontMetrics::Set so layout and drawing agree).
    const std::shared_ptr<TtfFonts>& fonts() const { return fonts_; }
    std::shared_ptr<const IFontMetrics> fontMetrics() const;

    struct Stats {
        size_t items = 0, runs = 0;
        size_t spriteTextures = 0, textTextures = 0;
        // Text runs rasterised in the last frame (not drawn from a kept texture).
        size_t textsRasterised = 0;
        // Frames drawn, and DrawUi calls that found the screen unchanged.
        uint64_t framesDrawn = 0, framesUnchanged = 0;
        // Of the frames drawn, those drawn only where they changed.
        uint64_t framesDrawnInPart = 0;
        // Pixels held in scaled copies of pictures (the software renderer's).
        size_t scaledPixels = 0;
        // Pixels a window was shown anew, in all (the parts drawn since each Present).
        uint64_t pixelsShown = 0;
    };
    const Stats& stats() const { return stats_; }

    // Output pixels [x0, x1) × [y0, y1); empty when either side is not above 0.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

private:
    struct SpriteTexture;
    struct TextTexture;
    struct Quad;
    // What an item covers in the frame, and whether it may be cut.
    struct Footprint {
        PixelRect rect;
        bool cuttable = true;
    };
    UiRenderer() = default;
    bool Init(SDL_Renderer* renderer, SDL_Surface* surface);
    // Draws the whole list, or only its parts within `regions`.
    void DrawFrame(const DrawList& list, const std::vector<PixelRect>* regions = nullptr);
    // Draws the list's items, or those within `region`, clipped to it.
    void DrawItems(const DrawList& list, const PixelRect* region);
    // Where each item draws (rasterising the texts it shows).
    void MeasureItems(const DrawList& list, std::vector<Footprint>& out);
    Footprint MeasureItem(const DrawItem& item, const DrawList& list);
    // The regions a partial frame draws, none when nothing changed on the
    // screen; true (and none) when the frame is to be drawn whole.
    bool ChangedRegions(std::vector<PixelRect>& out);
    // The texture a text run draws with (rasterised when not kept) and where
    // it goes; null when the run draws nothing.
    TextTexture* RunTexture(const DrawItem& item, const TextRunItem& run, SDL_Rect& dst, Color32& color);

    void DrawImage(const DrawItem& item);
    void DrawText(const DrawItem& item, const DrawList& list);
    // The item's clip in the frame (its masks and the screen); false when empty.
    bool ClipOf(const DrawItem& item, PixelRect& clip) const;
    bool SetClip(const DrawItem& item, const PixelRect* region = nullptr, bool cuttable = true);
    // The frame's pixels to write straight into (the renderer's queue must be
    // flushed first); null when they cannot be.
    SDL_Surface* FramePixels() const;
    SpriteTexture* TextureOf(const Sprite* sprite);
    SDL_Surface* LoadSpriteSurface(const Sprite& sprite);
    // A surface of the texture's pixels in the frame's format; null when too large.
    static SDL_Surface* SurfaceOf(const Texture2D& pixels);
    void DropStaleTextures(uint64_t keepFrames);
    void DropStaleScaledCopies(uint64_t keepFrames);
    SDL_Texture* ScaledCopyOf(SpriteTexture& sprite, const SDL_Rect& part, int w, int h, Color32 tint);

    std::shared_ptr<SdlSession> session_;
    std::shared_ptr<TtfFonts> fonts_;
    mutable std::shared_ptr<TtfFontMetrics> metrics_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the off-screen frame, owned
    SDL_Window* window_ = nullptr;    // the window drawn into, not owned
    // The parts of the frame drawn since the last Present.
    std::vector<SDL_Rect> unshown_;
    std::vector<PixelRect> regions_;
    bool software_ = false;  // SDL's software renderer draws
    size_t scaledPixels_ = 0;
    Letterbox box_;
    DrawList list_;
    // What the frame shows: the list drawn last by DrawUi, on that background.
    DrawListSnapshot shown_;
    DrawListSnapshot::Changes changes_;
    // Where the shown list's items draw, and the scratch of the next list's.
    std::vector<Footprint> footprints_, nextFootprints_;
    Color shownBackground_;
    bool drawnSincePresent_ = false;
    uint64_t frame_ = 0;
    Stats stats_;
    std::unordered_map<const Sprite*, std::unique_ptr<SpriteTexture>> sprites_;
    std::unordered_map<std::string, std::unique_ptr<TextTexture>> texts_;
    std::string key_;
    // Scratch of the frame's images, kept for its memory.
    std::vector<Quad> quads_;
    std::vector<ImageQuad> sliced_;
    std::vector<ImageVertex> fan_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine
