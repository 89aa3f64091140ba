/*
 * Adds looks to SingleTab's enabling and focusing. Enable, Focus and Blur each choose one of three
 * styles, and SetTabStyle applies it to whichever parts are bound. The loading animation has its
 * own flag and does not depend on the style.
 */
#include "ui/LeaderboardTab.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Node.h"

void LeaderboardTab::Enable(bool value) {
    // The base call may end in this tab's destruction, so a reference taken beforehand tells
    // whether members may still be touched.
    const Engine::Ref<LeaderboardTab> self = this;
    SingleTab::Enable(value);
    if (!self)
        return;
    // Uses _isEnabled as the base call left it, not the argument. An enabled tab gets the normal
    // look here, never the selected one.
    SetTabStyle(_isEnabled ? _normalStyle : _disabledStyle);
    if (Engine::Image* lock = _disabledLock.Get())
        lock->SetEnabled(!_isEnabled);
}

void LeaderboardTab::Focus() {
    // Styled before the base call, so no member is touched here after it; Blur keeps the same
    // order.
    SetTabStyle(_selectedStyle);
    SingleTab::Focus();
}

void LeaderboardTab::Blur() {
    SetTabStyle(_normalStyle);
    SingleTab::Blur();
}

void LeaderboardTab::SetTabStyle(const TabStyle& style) {
    if (Engine::RectTransform* rect = _tabTransform.Get())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, style.height());
    if (Engine::RichText* label = _buttonText.Get()) {
        label->fontMaterial = style.fontMaterial();
        label->color = style.fontColour();
        // A style size of 0 or less becomes 1.
        const float size = float(std::max(style.fontSize(), 1));
        // The shown size is read before SetFontSize changes it. Shown at 28 with a style size of
        // 36, the range is 28 to 36; shown at 40, it is 36 to 36.
        label->SetAutoSizing(style.enableTextAutoSize(), std::min(label->shownFontSize(), size), size);
        label->SetFontSize(size);
        // The style is a set of bits: BoldAndItalic is 3, so both tests hold.
        label->SetFontStyle((style.fontStyle() & TabStyle::Bold) != 0,
                            (style.fontStyle() & TabStyle::Italic) != 0);
    }
    if (Engine::Image* image = _buttonImage.Get()) {
        // A style without a backing hides the image instead of drawing it with no sprite.
        image->SetEnabled(style.backing() != nullptr);
        image->SetSprite(style.backing());
    }
    if (Engine::LayoutElement* layout = _layoutElement.Get())
        layout->SetEnabled(style.enableLayoutOverride());
}

void LeaderboardTab::ShowLoadingState(bool loading) {
    // Kept even when no animator is bound, so the flag tells the state either way.
    _isBucketIdLoading = loading;
    HandleLoadingAnimator();
}

void LeaderboardTab::HandleLoadingAnimator() {
    if (Engine::Animator* animator = _loadingAnimator.Get())
        animator->node()->SetActive(_isBucketIdLoading);
}

void LeaderboardTab::RegisterFields() {
    static const bool once = [] {
        // The base class and TabStyle are registered ahead of the tab that builds on both.
        SingleTab::RegisterFields();
        using F = Engine::Fields;
        using S = TabStyle;
        F::Register<S>("LeaderboardTab.TabStyle",
                       {F::Field("_fontColour", &S::_fontColour, Engine::Color::White()),
                        F::Field("_fontSize", &S::_fontSize, 36), F::Field("_height", &S::_height),
                        F::Field("_enableLayoutOverride", &S::_enableLayoutOverride),
                        F::Field("_enableTextAutoSize", &S::_enableTextAutoSize)});
        using T = LeaderboardTab;
        F::Register<T, SingleTab>(
            "LeaderboardTab",
            {F::Field("_tabTransform", &T::_tabTransform), F::Field("_buttonText", &T::_buttonText),
             F::Field("_buttonImage", &T::_buttonImage), F::Field("_disabledLock", &T::_disabledLock),
             F::Field("_layoutElement", &T::_layoutElement), F::Field("_normalStyle", &T::_normalStyle),
             F::Field("_selectedStyle", &T::_selectedStyle), F::Field("_disabledStyle", &T::_disabledStyle),
             F::Field("_loadingAnimator", &T::_loadingAnimator)});
        return true;
    }();
    (void)once;
}
