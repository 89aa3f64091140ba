/*
 * Turns tagged text into styled spans, and spans into positioned runs ready to draw. ParseRichText
 * strips the tags it understands and records which bytes of the plain text have which style.
 * Shaper then measures one glyph per character and groups the glyphs into lines; LayoutText drops
 * or cuts what does not fit, aligns the rest and writes one run per span on each line. The two
 * measuring functions use the same shaping, so they break lines where the layout does. Shaper
 * holds references to the text, settings and metrics, which must outlive it.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// --- rich text ------------------------------------------------------------------------

bool ParseHex(std::string_view hex, Color& out) {
    // Six digits leave alpha at 1; eight set it.
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
        // Both digits must be used up: "1G" parses as 1 but stops one character early, so it is
        // refused.
        if (error != std::errc() || end != hex.data() + 2 * i + 2)
            return false;
        channels[i] = float(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#')
        return ParseHex(value.substr(1), out);
    static const struct {
        std::string_view name;
        Color color;
    } named[] = {{"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},
                 {"blue", {0, 0, 1, 1}},         {"white", {1, 1, 1, 1}},
                 {"black", {0, 0, 0, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
                 {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
                 {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}},
                 {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& entry : named)
        if (entry.name == value) {
            out = entry.color;
            return true;
        }
    return false;
}

// A bare number is an absolute size, a percentage is relative to the enclosing one: "150%" inside
// size 36 gives 36 * 150 / 100 = 54. The whole value must parse, so "12px" is refused and its tag
// stays visible as text.
bool ParseSize(std::string_view value, float enclosing, float& out) {
    const bool percent = !value.empty() && value.back() == '%';
    if (percent)
        value.remove_suffix(1);
    float number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number < 0)
        return false;
    out = percent ? enclosing * number / 100.0f : number;
    // A huge percentage can overflow to infinity even though the number itself was finite.
    return std::isfinite(out);
}

enum class Tag { None, Bold, Italic, Size, Color, Link };

// Opens or closes a tag; false when the text between the brackets is no tag we know.
struct TagStack {
    std::vector<std::pair<Tag, TextStyle>> open;  // the tag and the style before it
    TextStyle current;
    std::vector<std::string>* links = nullptr;

    // Opening works on a copy of the current style and commits it only at the end, so a tag whose
    // value does not parse leaves the stack and the style as they were.
    bool Apply(std::string_view tag) {
        if (tag == "br")
            return false;  // handled by the caller
        if (!tag.empty() && tag.front() == '/') {
            const std::string_view name = tag.substr(1);
            const Tag kind = name == "b"       ? Tag::Bold
                             : name == "i"     ? Tag::Italic
                             : name == "size"  ? Tag::Size
                             : name == "color" ? Tag::Color
                             : name == "link"  ? Tag::Link
                                               : Tag::None;
            if (kind == Tag::None)
                return false;
            // Searches from the innermost tag outwards and goes back to the style saved when that
            // tag opened. In "<b><i>x</b></i>" the "</b>" ends the italics too, and the "</i>"
            // then finds nothing open and is shown as text.
            for (size_t i = open.size(); i-- > 0;)
                if (open[i].first == kind) {
                    current = open[i].second;
                    // Tags opened inside it close with it.
                    open.resize(i);
                    return true;
                }
            return false;
        }
        TextStyle next = current;
        Tag kind = Tag::None;
        if (tag == "b") {
            kind = Tag::Bold;
            next.bold = true;
        } else if (tag == "i") {
            kind = Tag::Italic;
            next.italic = true;
        } else if (tag.starts_with("size=")) {
            kind = Tag::Size;
            if (!ParseSize(tag.substr(5), current.size, next.size))
                return false;
        } else if (tag.starts_with("color=") || tag.starts_with('#')) {
            // "<#RRGGBBAA>" is the short form of "<color=#RRGGBBAA>", closed by "</color>".
            kind = Tag::Color;
            // The short form keeps its '#', since ParseColor tells hex from names by it.
            std::string_view value = tag.front() == '#' ? tag : tag.substr(6);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (!ParseColor(value, next.color))
                return false;
            next.colorTag = true;
        } else if (tag.starts_with("link=") && links && links->size() < 0xFFFF) {
            // TextStyle::link has 16 bits and counts from 1, hence the limit of 0xFFFF links; a
            // link tag past it is shown as text. Taking the list's size after the id is added
            // gives that 1-based number.
            kind = Tag::Link;
            std::string_view value = tag.substr(5);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            links->emplace_back(value);
            next.link = uint16_t(links->size());
        } else {
            return false;
        }
        open.emplace_back(kind, current);
        current = next;
        return true;
    }
};

// Extends the last span when the style is the same and the bytes adjoin, so "a<b></b>c" ends up as
// one span. Spans therefore follow each other without gaps and cover the whole plain text.
void Append(StyledText& out, std::string_view text, const TextStyle& style) {
    if (text.empty())
        return;
    const uint32_t begin = uint32_t(out.plain.size());
    out.plain.append(text);
    if (!out.spans.empty() && out.spans.back().style == style && out.spans.back().end == begin)
        out.spans.back().end = uint32_t(out.plain.size());
    else
        out.spans.push_back({begin, uint32_t(out.plain.size()), style});
}

// --- layout -----------------------------------------------------------------------------

// Decodes one UTF-8 character at `i`; a bad byte reads as U+FFFD, one byte long.
char32_t Decode(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the length. A stray continuation byte, or a lead byte of no known form,
    // gives 0 and is treated as bad.
    int length = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence cut short by another character or by the end of the text counts as bad too. Only
    // its first byte is consumed, so decoding resumes at the very next one.
    for (int k = 1; k < length; ++k)
        if (!cont(i + size_t(k)))
            length = 0;
    if (length == 0) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte. For the bytes E2 80 A6, 0xE2 & 0x0F is 2,
    // and shifting in 0x00 and 0x26 gives U+2026.
    char32_t c = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(length);
    return c;
}

// One decoded character: its bytes in the plain text, its width at its span's scaled size, and the
// index of that span.
struct Glyph {
    uint32_t begin, end;
    char32_t c;
    float advance;
    uint32_t span;
};

// A half-open range of glyph indices. The width leaves out trailing spaces, though the range may
// still hold them.
struct Line {
    size_t begin, end;  // glyphs
    float width;
    float height;
    float ascent;
    bool ellipsis = false;
};

struct Shaper {
    const StyledText& styled;
    const TextSettings& settings;
    const IFontMetrics& metrics;
    float scale;
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;

    float SizeOf(uint32_t span) const { return styled.spans[span].style.size * scale; }

    // Each span is decoded on its own, with offsets shifted by the span's start so that they index
    // the whole plain text. A line break becomes a glyph of no width, for BreakLines to find.
    void MakeGlyphs() {
        for (uint32_t s = 0; s < styled.spans.size(); ++s) {
            const auto& span = styled.spans[s];
            const std::string_view text(styled.plain.data() + span.begin, span.end - span.begin);
            for (size_t i = 0; i < text.size();) {
                const size_t start = i;
                const char32_t c = Decode(text, i);
                const float advance =
                    c == '\n' ? 0
                              : metrics.Advance(settings.font, c, span.style.size * scale, span.style.bold);
                // A negative or non-finite advance counts as 0, so one odd glyph cannot spoil the
                // width of its whole line.
                glyphs.push_back({span.begin + uint32_t(start), span.begin + uint32_t(i), c,
                                  std::isfinite(advance) && advance > 0 ? advance : 0, s});
            }
        }
    }

    // Closes a line over glyphs begin to end. styleSpan matters only when no glyph gives a size,
    // as for a blank line, which then takes its height from that span.
    void Emit(size_t begin, size_t end, uint32_t styleSpan) {
        Line line{begin, end, 0, 0, 0};
        size_t last = end;
        // Trailing spaces do not count towards the width; otherwise they would shift a centred or
        // right-aligned line to the left.
        while (last > begin && glyphs[last - 1].c == ' ')
            --last;
        for (size_t i = begin; i < last; ++i)
            line.width += glyphs[i].advance;
        float size = 0;
        // The largest glyph size on the line, spaces included, sets the height and ascent for all
        // of it.
        for (size_t i = begin; i < end; ++i)
            size = std::max(size, SizeOf(glyphs[i].span));
        if (size == 0)
            size = styled.spans.empty() ? 0 : SizeOf(styleSpan);
        line.height = metrics.LineHeight(settings.font, size) * settings.lineSpacing;
        line.ascent = metrics.Ascent(settings.font, size);
        lines.push_back(line);
    }

    // Greedy breaking in one pass: start is the line's first glyph, lastSpace the latest place to
    // break, and x the pen position. With width 50 and advances of 10, "aaa bbb" overflows at the
    // second b; the line "aaa" is emitted and the next one starts at the first b with x = 10.
    void BreakLines(float width) {
        size_t start = 0;
        size_t lastSpace = SIZE_MAX;
        float x = 0;
        uint32_t span = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            span = g.span;
            if (g.c == '\n') {
                Emit(start, i, g.span);
                start = i + 1;
                x = 0;
                lastSpace = SIZE_MAX;
                continue;
            }
            // A space never causes a break, so spaces may hang over the edge. Requiring i > start
            // puts at least one glyph on each wrapped line, even where a single glyph is wider
            // than the rectangle. The small tolerance keeps rounding from breaking a line that
            // fits exactly.
            if (settings.wrap && g.c != ' ' && i > start && x + g.advance > width + 1e-3f) {
                if (lastSpace != SIZE_MAX && lastSpace >= start) {
                    // The line stops before the space and the next starts after it, so the space
                    // belongs to neither.
                    Emit(start, lastSpace, g.span);
                    start = lastSpace + 1;
                } else {
                    Emit(start, i, g.span);
                    start = i;
                }
                lastSpace = SIZE_MAX;
                x = 0;
                // The glyphs between the break and i were measured on the old line; their widths
                // move to the new one.
                for (size_t k = start; k < i; ++k)
                    x += glyphs[k].advance;
            }
            if (g.c == ' ')
                lastSpace = i;
            x += g.advance;
        }
        // The last line is emitted even when it holds no glyphs, so text ending in "\n" has a
        // blank last line and empty text is one line high.
        if (!styled.spans.empty())
            Emit(start, glyphs.size(), span);
    }

    void Shape(float width) {
        MakeGlyphs();
        BreakLines(width);
    }
};

float EllipsisAdvance(const Shaper& s, uint32_t span) {
    return s.metrics.Advance(s.settings.font, U'\u2026', s.SizeOf(span), s.styled.spans[span].style.bold);
}

// Cuts glyphs off the end of a line until it and the ellipsis fit.
void CutWithEllipsis(Shaper& s, Line& line, float width) {
    const uint32_t span = line.end > line.begin ? s.glyphs[line.end - 1].span : 0;
    const float ellipsis = s.styled.spans.empty() ? 0 : EllipsisAdvance(s, span);
    // With width 50, advances of 10 and an ellipsis of 10, a line of seven letters is cut to four:
    // 40 + 10 fits. A line that already has room, marked only because later lines were dropped,
    // loses no letters. In a rectangle narrower than the ellipsis, all glyphs go and the ellipsis
    // stands alone.
    while (line.end > line.begin && line.width + ellipsis > width + 1e-3f) {
        --line.end;
        line.width -= s.glyphs[line.end].advance;
    }
    // Spaces left at the cut go too, so the ellipsis directly follows a word.
    while (line.end > line.begin && s.glyphs[line.end - 1].c == ' ')
        line.width -= s.glyphs[--line.end].advance;
    line.width = std::max(0.0f, line.width) + ellipsis;
    line.ellipsis = true;
}

// The cut for Truncate: characters go from the end until the line fits, and nothing marks the
// place.
void CutToWidth(Shaper& s, Line& line, float width) {
    while (line.end > line.begin && line.width > width + 1e-3f) {
        --line.end;
        line.width -= s.glyphs[line.end].advance;
    }
}

}  // namespace

// literal is the start of the text not yet copied. A known tag flushes the text before it and
// moves literal past the tag; brackets that are no tag are simply stepped over and get copied with
// the text around them.
StyledText ParseRichText(std::string_view text, const TextStyle& base, bool richText) {
    StyledText out;
    out.plain.reserve(text.size());
    TagStack tags;
    tags.current = base;
    tags.links = &out.links;
    size_t i = 0, literal = 0;
    while (richText && i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Without a further '>' no tag can follow, so the rest is plain text.
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // Another '<' inside means this one opened no tag. Moving on by one character gives the
        // inner bracket its turn: in "1 <2 <b>x" the first '<' is text and "<b>" still works.
        if (tag.find('<') != std::string_view::npos) {
            ++i;
            continue;
        }
        // Apply changes the current style, while the text before the tag still needs the old one.
        const TextStyle before = tags.current;
        if (tag == "br") {
            Append(out, text.substr(literal, i - literal), before);
            Append(out, "\n", before);
        } else if (tags.Apply(tag)) {
            Append(out, text.substr(literal, i - literal), before);
        } else {
            ++i;
            continue;
        }
        i = close + 1;
        literal = i;
    }
    Append(out, text.substr(literal), tags.current);
    // An empty text keeps one empty span, which gives its single blank line a size.
    if (out.spans.empty())
        out.spans.push_back({0, 0, tags.current});
    return out;
}

void LayoutText(const StyledText& styled, const TextSettings& settings, const IFontMetrics& metrics,
                TextLayoutResult& out, float sizeScale) {
    out.Clear();
    out.links = styled.links;
    Shaper s{styled, settings, metrics, sizeScale, {}, {}};
    const Rect& r = settings.rect;
    s.Shape(r.width);
    // Lines that do not fit in height.
    size_t visible = s.lines.size();
    // Whole lines are kept while their heights fit: in a height of 100, lines of 40 leave two
    // visible, since a third would need 120. If not even the first fits, nothing is shown, but
    // truncated is still set.
    if (settings.overflow != TextOverflow::Overflow) {
        float used = 0;
        visible = 0;
        for (const Line& line : s.lines) {
            if (used + line.height > r.height + 1e-3f)
                break;
            used += line.height;
            ++visible;
        }
        if (visible < s.lines.size()) {
            out.truncated = true;
            if (settings.overflow == TextOverflow::Ellipsis && visible > 0)
                CutWithEllipsis(s, s.lines[visible - 1], r.width);
        }
        // Only unwrapped lines need cutting to width here, as wrapping has already broken them. A
        // line that got its ellipsis above is skipped, so it is not marked twice.
        if (!settings.wrap)
            for (size_t i = 0; i < visible; ++i) {
                Line& line = s.lines[i];
                if (line.width <= r.width + 1e-3f || line.ellipsis)
                    continue;
                out.truncated = true;
                if (settings.overflow == TextOverflow::Ellipsis)
                    CutWithEllipsis(s, line, r.width);
                else
                    CutToWidth(s, line, r.width);
            }
    }
    float total = 0;
    for (size_t i = 0; i < visible; ++i)
        total += s.lines[i].height;
    // The anchor is read as row * 3 + column: 5 gives column 2 and row 1, so alignH is 1 (right)
    // and alignV is 0.5 (middle).
    const int anchor = int(settings.alignment);
    const float alignH = float(anchor % 3) * 0.5f;
    const float alignV = float(anchor / 3) * 0.5f;
    // The spare height is shared out by alignV: with height 100, lines totalling 60 and middle
    // alignment, the block starts 20 below the top. Text taller than the rectangle makes the spare
    // negative, so a middle block sticks out equally above and below.
    const float blockTop = r.yMax() - (r.height - total) * alignV;
    float top = blockTop;
    float xMin = std::numeric_limits<float>::max(), xMax = std::numeric_limits<float>::lowest();
    for (size_t li = 0; li < visible; ++li) {
        const Line& line = s.lines[li];
        const float baseline = top - line.ascent;
        float x = r.xMin() + (r.width - line.width) * alignH;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x + line.width);
        // Each pass makes one run from neighbouring glyphs of the same span, then moves x on by
        // its width. Kept trailing spaces count in a run's width though not in the line's, so a
        // run may reach past the bounds.
        for (size_t g = line.begin; g < line.end;) {
            const uint32_t span = s.glyphs[g].span;
            TextLayoutResult::Run run;
            run.begin = uint32_t(out.text.size());
            run.position = {x, baseline};
            run.style = styled.spans[span].style;
            // The run carries the final size, with the scale already applied, so whoever reads it
            // must not scale again.
            run.style.size *= sizeScale;
            for (; g < line.end && s.glyphs[g].span == span; ++g) {
                // Run offsets index this output text, which lacks the line breaks and the spaces
                // dropped at wraps, so they differ from offsets into the plain text. The original
                // bytes are copied, even where a bad one was measured as U+FFFD.
                out.text.append(styled.plain, s.glyphs[g].begin, s.glyphs[g].end - s.glyphs[g].begin);
                run.width += s.glyphs[g].advance;
            }
            if (g == line.end && line.ellipsis) {
                out.text.append("\u2026");
                run.width += EllipsisAdvance(s, span);
            }
            run.end = uint32_t(out.text.size());
            x += run.width;
            out.runs.push_back(run);
        }
        // A line whose glyphs were all cut passes the loop above without a run, so its ellipsis
        // gets one here, in the first span's style.
        if (line.begin == line.end && line.ellipsis) {
            TextLayoutResult::Run run;
            run.begin = uint32_t(out.text.size());
            out.text.append("\u2026");
            run.end = uint32_t(out.text.size());
            run.position = {x, baseline};
            run.width = line.width;
            run.style = styled.spans.front().style;
            run.style.size *= sizeScale;
            out.runs.push_back(run);
        }
        top -= line.height;
    }
    out.lines = int(visible);
    // With no visible line xMin and xMax still hold their extreme starting values, so the bounds
    // collapse to the alignment point.
    if (visible == 0)
        out.bounds = {r.xMin() + r.width * alignH, blockTop, 0, 0};
    else
        out.bounds = Rect::MinMax(xMin, blockTop - total, xMax, blockTop);
}

float MeasureTextWidth(const StyledText& styled, const TextSettings& settings, const IFontMetrics& metrics,
                       float sizeScale) {
    TextSettings unwrapped = settings;
    unwrapped.wrap = false;
    Shaper s{styled, unwrapped, metrics, sizeScale, {}, {}};
    // Only "\n" ends a line here; the rectangle, overflow mode and wrap setting of the caller play
    // no part.
    s.Shape(std::numeric_limits<float>::infinity());
    float widest = 0;
    for (const Line& line : s.lines)
        widest = std::max(widest, line.width);
    return widest;
}

float MeasureTextHeight(const StyledText& styled, const TextSettings& settings, float width,
                        const IFontMetrics& metrics, float sizeScale) {
    // The width argument decides the wrapping; settings.rect is not read.
    Shaper s{styled, settings, metrics, sizeScale, {}, {}};
    s.Shape(width);
    float total = 0;
    for (const Line& line : s.lines)
        total += line.height;
    return total;
}

}  // namespace Engine
