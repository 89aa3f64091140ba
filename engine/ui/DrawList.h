#pragma once
// Engine::DrawList: what the UI shows in one frame, for a renderer to draw
// (or a test to read), in drawing order: canvases by their sorting, and in a
// canvas its nodes depth first, a parent before its children.
//
// Items are rectangles in world (screen-pixel) space given by their four
// corners, with the colour to draw them in (alpha already multiplied by the
// canvas groups above), the sprite and how it is drawn (simple, nine-slice,
// tiled, filled with the fill's method, origin, amount and direction), and,
// when masks clip them, the world rectangle they are clipped to. Text items
// point at their runs: each run a stretch of the label's shown text with its
// pen position (baseline, world space), size, colour and style.
//
// Strings and sprites are borrowed from the components: a draw list is valid
// until the next change of the scene, so build it, draw it, drop it. Building
// into the same list again reuses its memory: an unchanged screen builds
// without allocating.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Image.h"
#include "engine/Math.h"

namespace Engine {

class Canvas;
class Node;

struct DrawItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    const Node* node = nullptr;
    const Canvas* canvas = nullptr;
    std::array<Vector2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    Color color;
    bool clipped = false;
    Rect clip;
    // Images.
    const Sprite* sprite = nullptr;
    const Material* material = nullptr;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int32_t fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    Vector4 border{};  // the sprite's nine-slice border, left, bottom, right, top
    // Texts: runs[firstRun, firstRun + runCount).
    uint32_t firstRun = 0, runCount = 0;
};

struct TextRunItem {
    std::string_view text;
    std::string_view font;
    Vector2 position;  // pen start on the baseline, world space
    float size = 0;    // world units
    float width = 0;   // world units
    Color color;
    bool bold = false, italic = false;
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<TextRunItem> runs;
    void Clear() {
        items.clear();
        runs.clear();
    }
    // Builds the running runtime's UI.
    void Build();
};

}  // namespace Engine
