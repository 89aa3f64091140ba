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
// Engine::DrawListSnapshot: what a draw list showed, kept by value (texts,
// fonts, whether each sprite is still the one it was), so that a renderer can
// tell whether a newer list would draw anything else and leave its frame as it
// is when not. It is the whole screen that is compared, not marks set by the
// components: a colour written straight into a graphic, a tween's setter, a
// count-up text or a moved parent all show in the list without telling anyone.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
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

class DrawListSnapshot {
public:
    // Whether `list` draws anything the kept list does not, item for item
    // (always when nothing is kept); when it does, `list` is kept instead.
    // Nothing is allocated when the list is unchanged.
    bool Update(const DrawList& list);
    // Which items of a changed list draw otherwise than the kept ones did.
    // `whole` when the lists differ in shape (item count, or an item's count
    // of text runs): then items cannot be matched one to one.
    struct Changes {
        bool whole = true;
        std::vector<uint32_t> items;
    };
    // As Update, and says what changed (nothing when it returns false).
    bool Update(const DrawList& list, Changes& changes);
    // Forgets what was kept: the next Update reports a change.
    void Clear();
    bool empty() const { return !kept_; }

private:
    // An item as drawn: its material's colour instead of the material, and no
    // clip rectangle unless it is clipped.
    struct Item {
        DrawItem::Kind kind = DrawItem::Kind::Image;
        std::array<Vector2, 4> corners{};
        Color color, materialColor;
        bool hasMaterial = false;
        bool clipped = false;
        Rect clip;
        const Sprite* sprite = nullptr;
        Image::Type imageType = Image::Type::Simple;
        Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
        int32_t fillOrigin = 0;
        float fillAmount = 1;
        bool fillClockwise = true, fillCenter = true, preserveAspect = false;
        Vector4 border{};
        uint32_t firstRun = 0, runCount = 0;
    };
    struct Run {
        uint32_t textBegin = 0, textSize = 0, fontSize = 0;  // in text_: the text, then the font
        Vector2 position;
        float size = 0;
        Color color;
        bool bold = false, italic = false;
    };
    static Item Drawn(const DrawItem& item);
    static bool SameItem(const Item& a, const Item& b);
    bool SameRun(const Run& kept, const TextRunItem& run) const;
    bool SameSprite(size_t index, const Sprite* sprite) const;
    void Keep(const DrawList& list);

    bool kept_ = false;
    std::vector<Item> items_;
    // Whether each item's sprite is still alive: a sprite made at a freed
    // one's address is another picture. Unowned sprites are compared by address.
    struct Owner {
        std::weak_ptr<const Asset> owner;
        bool tracked = false;
    };
    std::vector<Owner> owners_;
    std::vector<Run> runs_;
    std::string text_;
};

}  // namespace Engine
