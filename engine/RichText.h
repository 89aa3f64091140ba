#pragma once
// Engine::RichText: a UI text label. Its text may carry the rich-text tags of
// engine/ui/TextLayout.h; it lays out in its node's rectangle with its font,
// size, alignment, wrapping and overflow, measuring through the installed
// font metrics (engine/ui/FontMetrics.h). The layout is made when first asked
// for after a change and kept until the next one, so an unchanged label costs
// nothing per frame.
//
// As a layout element it reports its unwrapped width as preferred width and
// its height at the current width as preferred height. A change that can move
// those raises the dirty-layout callbacks and marks the layout for rebuild.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Bundles.h"
#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class RichText : public Graphic {
public:
    // None for the font's own material.
    std::shared_ptr<Material> fontMaterial;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    void SetFontStyle(bool bold, bool italic);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool wordWrapping() const { return wrap_; }
    void SetWordWrapping(bool wrap);
    TextOverflow overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    bool autoSizing() const { return autoSize_; }
    float fontSizeMin() const { return fontSizeMin_; }
    float fontSizeMax() const { return fontSizeMax_; }
    // Largest whole size from max down to min at which the text fits.
    void SetAutoSizing(bool on, float minSize, float maxSize);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    // The layout for the current rectangle (made now when stale).
    const TextLayoutResult& layout() const;
    // The layout in `rect`, the label's own rectangle as its parents give it
    // (a walk down the tree knows it without asking every parent again).
    const TextLayoutResult& layoutIn(const Rect& rect) const;
    // The size the text was laid out at (auto-sizing may lower it).
    float shownFontSize() const;
    // Where the shown text lies in the node's rectangle space.
    Rect textBounds() const { return layout().bounds; }
    bool isTruncated() const { return layout().truncated; }

    float preferredWidth() const override;
    float preferredHeight() const override;

    // Called whenever the text's layout sizes may have changed.
    [[nodiscard]] Subscription RegisterDirtyLayoutCallback(std::function<void()> callback);

    static void RegisterFields();

protected:
    void OnEnable() override;

private:
    void Changed();
    const StyledText& styled() const;
    TextSettings Settings(const Rect& rect) const;

    std::string text_;
    std::string font_;
    float fontSize_ = 36;
    bool bold_ = false, italic_ = false;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool richText_ = true;
    bool autoSize_ = false;
    float fontSizeMin_ = 18, fontSizeMax_ = 72;
    float lineSpacing_ = 1;

    // Caches, remade after a change (version) or a new rectangle or metrics.
    uint64_t version_ = 1;
    mutable uint64_t styledVersion_ = 0;
    mutable StyledText styled_;
    mutable uint64_t layoutVersion_ = 0;
    mutable Rect layoutRect_{};
    mutable unsigned layoutMetrics_ = ~0u;
    mutable TextLayoutResult layout_;
    mutable float shownSize_ = 0;
    // The layout sizes, measured again only after a change.
    mutable uint64_t measuredVersion_ = 0;
    mutable unsigned measuredMetrics_ = ~0u;
    mutable float preferredWidth_ = 0;
    mutable float heightForWidth_ = -1;
    mutable float preferredHeight_ = 0;
    Event<> dirtyLayout_;
};

}  // namespace Engine
