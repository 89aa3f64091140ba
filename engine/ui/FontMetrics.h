#pragma once
// Engine::IFontMetrics: how wide a character is and how tall a line, for the
// text layout (engine/ui/TextLayout.h). The headless model measures with
// FixedAdvanceFontMetrics, every character the same width, so that layouts are
// exact and the same on every machine; a renderer installs its font's real
// metrics with FontMetrics::Set.
//
// Threading: Set and Current on the main thread; a metrics object is read-only
// once installed.

#include <memory>
#include <string_view>

namespace Engine {

class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // The pen's advance after `codepoint` at `size` (the font's em size, in UI units).
    virtual float Advance(std::string_view font, char32_t codepoint, float size, bool bold) const = 0;
    // The distance from one baseline to the next.
    virtual float LineHeight(std::string_view font, float size) const = 0;
    // From a line's top down to its baseline.
    virtual float Ascent(std::string_view font, float size) const = 0;
};

// Every character advances `advanceEm` × size (bold ones `boldAdvanceEm` ×
// size); lines are `lineHeightEm` × size apart, the baseline `ascentEm` × size
// below a line's top.
class FixedAdvanceFontMetrics final : public IFontMetrics {
public:
    float advanceEm = 0.5f;
    float boldAdvanceEm = 0.5f;
    float lineHeightEm = 1.25f;
    float ascentEm = 1.0f;

    float Advance(std::string_view, char32_t, float size, bool bold) const override {
        return size * (bold ? boldAdvanceEm : advanceEm);
    }
    float LineHeight(std::string_view, float size) const override { return size * lineHeightEm; }
    float Ascent(std::string_view, float size) const override { return size * ascentEm; }
};

class FontMetrics {
public:
    // The metrics every text measures with; the fixed-advance ones until set.
    static const IFontMetrics& Current();
    // Null puts the fixed-advance metrics back. Texts measure again on their
    // next layout.
    static void Set(std::shared_ptr<const IFontMetrics> metrics);
    // Counts Set calls, so a cached layout can tell it is stale.
    static unsigned generation();
};

}  // namespace Engine
