#include "ui/LeaderboardTab.h"

#include <algorithm>

#include "engine/Node.h"

void LeaderboardTab::Enable(bool value) {
    const Engine::Ref<LeaderboardTab> self = this;
    SingleTab::Enable(value);
    if (!self)
        return;
    SetTabStyle(_isEnabled ? _normalStyle : _disabledStyle);
    if (Engine::Image* lock = _disabledLock.Get())
        lock->SetEnabled(!_isEnabled);
}

void LeaderboardTab::Focus() {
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
        const float size = float(std::max(style.fontSize(), 1));
        label->SetAutoSizing(style.enableTextAutoSize(), std::min(label->shownFontSize(), size), size);
        label->SetFontSize(size);
        label->SetFontStyle((style.fontStyle() & TabStyle::Bold) != 0,
                            (style.fontStyle() & TabStyle::Italic) != 0);
    }
    if (Engine::Image* image = _buttonImage.Get()) {
        image->SetEnabled(style.backing() != nullptr);
        image->SetSprite(style.backing());
    }
    if (Engine::LayoutElement* layout = _layoutElement.Get())
        layout->SetEnabled(style.enableLayoutOverride());
}

void LeaderboardTab::ShowLoadingState(bool loading) {
    _isBucketIdLoading = loading;
    HandleLoadingAnimator();
}

void LeaderboardTab::HandleLoadingAnimator() {
    if (Engine::Animator* animator = _loadingAnimator.Get())
        animator->node()->SetActive(_isBucketIdLoading);
}
