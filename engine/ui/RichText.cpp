/*
 * Keeps a text label's settings and turns them into styled text, a layout and preferred sizes on
 * demand. A setter that finds a real change raises version_, and the const getters rebuild their
 * caches when the version stored with them no longer matches. Layout and measuring also depend on
 * the font metrics generation, so new metrics refresh them without a setter call. Changes that can
 * affect size also mark the layout dirty and call the subscribers, while alignment and overflow
 * raise version_ alone.
 */
#include "engine/RichText.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace Engine {

namespace {
// Sizes from outside are kept in a sane range: a zero, negative or huge size
// would make every measure meaningless.
float SaneSize(float size, float fallback) {
    // NaN and infinity take the fallback too, and a size of 10000 becomes 4096.
    return std::isfinite(size) && size > 0 ? std::min(size, 4096.0f) : fallback;
}
}  // namespace

// The version goes up before the callbacks run, so a subscriber that asks for a preferred size
// gets one measured from the new values.
void RichText::Changed() {
    ++version_;
    SetLayoutDirty();
    dirtyLayout_.Invoke();
}

void RichText::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    Changed();
}

void RichText::SetFont(std::string font) {
    if (font == font_)
        return;
    font_ = std::move(font);
    Changed();
}

void RichText::SetFontSize(float size) {
    // The current size is the fallback, so SetFontSize(-5) on a label of size 36 changes nothing
    // and calls nobody.
    size = SaneSize(size, fontSize_);
    if (size == fontSize_)
        return;
    fontSize_ = size;
    Changed();
}

void RichText::SetFontStyle(bool bold, bool italic) {
    if (bold == bold_ && italic == italic_)
        return;
    bold_ = bold;
    italic_ = italic;
    Changed();
}

void RichText::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    ++version_;  // moves lines, not sizes
}

void RichText::SetWordWrapping(bool wrap) {
    if (wrap == wrap_)
        return;
    wrap_ = wrap;
    Changed();
}

void RichText::SetOverflow(TextOverflow overflow) {
    if (overflow == overflow_)
        return;
    overflow_ = overflow;
    // Drops the cached layout without asking the parents for a new one, as with alignment.
    ++version_;
}

void RichText::SetRichText(bool on) {
    if (on == richText_)
        return;
    richText_ = on;
    Changed();
}

void RichText::SetAutoSizing(bool on, float minSize, float maxSize) {
    minSize = SaneSize(minSize, 1);
    // The maximum is held at or above the minimum: 20 and 10 give 20 and 20.
    maxSize = std::max(minSize, SaneSize(maxSize, minSize));
    if (on == autoSize_ && minSize == fontSizeMin_ && maxSize == fontSizeMax_)
        return;
    autoSize_ = on;
    fontSizeMin_ = minSize;
    fontSizeMax_ = maxSize;
    Changed();
}

void RichText::SetLineSpacing(float spacing) {
    // A bad spacing becomes 1, where a bad font size keeps the value in use.
    spacing = std::isfinite(spacing) && spacing > 0 ? spacing : 1;
    if (spacing == lineSpacing_)
        return;
    lineSpacing_ = spacing;
    Changed();
}

Subscription RichText::RegisterDirtyLayoutCallback(std::function<void()> callback) {
    return dirtyLayout_.Subscribe(std::move(callback));
}

void RichText::OnEnable() {
    Graphic::OnEnable();
    // Fields read from a document bypass the setters.
    fontSize_ = SaneSize(fontSize_, 36);
    // Anything cached before the fields were read is stale, and no setter has raised the version
    // for them.
    ++version_;
}

const StyledText& RichText::styled() const {
    // Parsing depends on the label's own settings and not on the metrics, so the version alone
    // decides.
    if (styledVersion_ != version_) {
        TextStyle base;
        base.size = SaneSize(fontSize_, 36);
        base.bold = bold_;
        base.italic = italic_;
        styled_ = ParseRichText(text_, base, richText_);
        styledVersion_ = version_;
    }
    return styled_;
}

TextSettings RichText::Settings(const Rect& rect) const {
    TextSettings settings;
    settings.font = font_;
    settings.rect = rect;
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.overflow = overflow_;
    settings.lineSpacing = lineSpacing_;
    return settings;
}

const TextLayoutResult& RichText::layout() const {
    const RectTransform* rt = rectTransform();
    return layoutIn(rt ? rt->rect() : Rect{});
}

// There is one cache slot, and the result is returned by reference: a later call with another rect
// overwrites what an earlier caller still holds.
const TextLayoutResult& RichText::layoutIn(const Rect& rect) const {
    const unsigned metricsGeneration = FontMetrics::generation();
    if (layoutVersion_ == version_ && layoutRect_ == rect && layoutMetrics_ == metricsGeneration)
        return layout_;
    const IFontMetrics& metrics = FontMetrics::Current();
    const StyledText& text = styled();
    const TextSettings settings = Settings(rect);
    float scale = 1;
    if (autoSize_) {
        // Sizes relative to the label's own (size tags) scale with it.
        const float base = SaneSize(fontSize_, 36);
        const auto fits = [&](float size) {
            const float s = size / base;
            if (MeasureTextHeight(text, settings, rect.width, metrics, s) > rect.height + 1e-3f)
                return false;
            // Wrapped lines break at the rect's width, so only the height is tested for them. The
            // small tolerance keeps a rounding error from rejecting text that fits exactly.
            return wrap_ || MeasureTextWidth(text, settings, metrics, s) <= rect.width + 1e-3f;
        };
        float size = std::floor(fontSizeMax_);
        const float floorSize = std::max(1.0f, std::ceil(fontSizeMin_));
        // Steps down through whole sizes to the first that fits: limits of 18.5 and 40.9 try 40,
        // 39 and so on, and stop at 19 whether or not that fits.
        while (size > floorSize && !fits(size))
            size -= 1;
        // With both limits at 18.5 the search starts at 18, below the floor of 19, and the max
        // picks 19. A size of 54 on a label of 36 gives a scale of 1.5.
        scale = std::max(size, floorSize) / base;
    }
    LayoutText(text, settings, metrics, layout_, scale);
    shownSize_ = SaneSize(fontSize_, 36) * scale;
    layoutVersion_ = version_;
    layoutRect_ = rect;
    layoutMetrics_ = metricsGeneration;
    return layout_;
}

float RichText::shownFontSize() const {
    // Called for its side effect: shownSize_ is set while laying out, and must match the label's
    // own rect.
    layout();
    return shownSize_;
}

float RichText::preferredWidth() const {
    const unsigned metrics = FontMetrics::generation();
    if (measuredVersion_ != version_ || measuredMetrics_ != metrics) {
        preferredWidth_ = MeasureTextWidth(styled(), Settings({}), FontMetrics::Current());
        // The height was measured from the old text or metrics, so its width key is reset to force
        // a new measure.
        heightForWidth_ = -1;
        measuredVersion_ = version_;
        measuredMetrics_ = metrics;
    }
    return preferredWidth_;
}

float RichText::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0;
    preferredWidth();  // brings the cache up to date
    if (heightForWidth_ != width) {
        // The height depends on the current width, which can change without a new version, so it
        // has a key of its own.
        preferredHeight_ = MeasureTextHeight(styled(), Settings({}), width, FontMetrics::Current());
        heightForWidth_ = width;
    }
    return preferredHeight_;
}

void RichText::RegisterFields() {
    Fields::Register<RichText, SerializableComponent>(
        "RichText",
        {Fields::Field("color", &RichText::color, Color::White()),
         Fields::Field("raycastTarget", &RichText::raycastTarget, true),
         Fields::Field("text", &RichText::text_, std::string()),
         Fields::Field("font", &RichText::font_, std::string()),
         Fields::Field("fontSize", &RichText::fontSize_, 36.0f),
         Fields::Field("bold", &RichText::bold_, false), Fields::Field("italic", &RichText::italic_, false),
         EnumField<9>("alignment", &RichText::alignment_, TextAnchor::UpperLeft),
         Fields::Field("wordWrapping", &RichText::wrap_, true),
         EnumField<3>("overflow", &RichText::overflow_, TextOverflow::Overflow),
         Fields::Field("richText", &RichText::richText_, true),
         Fields::Field("autoSizing", &RichText::autoSize_, false),
         Fields::Field("fontSizeMin", &RichText::fontSizeMin_, 18.0f),
         Fields::Field("fontSizeMax", &RichText::fontSizeMax_, 72.0f),
         Fields::Field("lineSpacing", &RichText::lineSpacing_, 1.0f)});
}

}  // namespace Engine
