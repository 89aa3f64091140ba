#pragma once
// The text model: rich-text parsing and line layout, without a renderer.
//
// Rich text (when enabled) knows the tags the game's texts use: <b>, <i>,
// <size=N> and <size=N%> (relative to the enclosing size), <color=#RRGGBB>,
// <color=#RRGGBBAA> and <color=name> (red, green, blue, white, black, yellow,
// cyan, magenta, orange, purple, grey), <link="id"> (a tappable stretch that
// looks like the text around it), each closed by its </tag>, and <br>.
// Anything else between angle brackets, and a closing tag with nothing open,
// is shown as text.
//
// Layout places lines from the top of a rectangle: words wrap at spaces when
// wrapping is on (a word wider than the line breaks between characters);
// "\n" always breaks. Lines align left, centre or right, the block top,
// middle or bottom. What does not fit is shown anyway (Overflow), dropped
// whole lines at a time (Truncate), or cut with an ellipsis "…" at the end of
// the last line that fits (Ellipsis). With auto-sizing the size is the largest
// whole size between the bounds at which the text fits.
//
// Coordinates: in the rectangle's space, y up; a run's position is its pen
// start on its baseline.
//
// Threading: any thread, one layout per thread at a time (the metrics are read-only).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Layout.h"

namespace Engine {

enum class TextOverflow : uint8_t { Overflow, Truncate, Ellipsis };

struct TextStyle {
    float size = 36;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    // Set by a colour tag; untagged text takes its label's colour when drawn.
    bool colorTag = false;
    // 1 + the index of the stretch's link id in `links`; 0 outside any link.
    uint16_t link = 0;
    bool operator==(const TextStyle&) const = default;
};

// Plain text with the style of each stretch of it.
struct StyledText {
    struct Span {
        uint32_t begin = 0, end = 0;  // bytes of `plain`
        TextStyle style;
    };
    std::string plain;
    std::vector<Span> spans;
    std::vector<std::string> links;
};

StyledText ParseRichText(std::string_view text, const TextStyle& base, bool richText);

struct TextSettings {
    std::string_view font;
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    // Multiplies the distance between lines.
    float lineSpacing = 1;
};

struct TextLayoutResult {
    struct Run {
        uint32_t begin = 0, end = 0;  // bytes of `text`
        Vector2 position;
        float width = 0;
        TextStyle style;
    };
    // What is shown: the plain text, an ellipsis in place of what was cut.
    std::string text;
    std::vector<Run> runs;
    // The lines' extent, in the rectangle's space.
    Rect bounds;
    int lines = 0;
    bool truncated = false;
    // The link ids the runs' styles point into.
    std::vector<std::string> links;
    void Clear() {
        text.clear();
        links.clear();
        runs.clear();
        bounds = {};
        lines = 0;
        truncated = false;
    }
};

// `sizeScale` multiplies every span's size (auto-sizing uses it).
void LayoutText(const StyledText& styled, const TextSettings& settings, const IFontMetrics& metrics,
                TextLayoutResult& out, float sizeScale = 1);

// The widest line with no wrapping, and the height of every line at `width`
// (wrapping as set), neither cut.
float MeasureTextWidth(const StyledText& styled, const TextSettings& settings, const IFontMetrics& metrics,
                       float sizeScale = 1);
float MeasureTextHeight(const StyledText& styled, const TextSettings& settings, float width,
                        const IFontMetrics& metrics, float sizeScale = 1);

}  // namespace Engine
