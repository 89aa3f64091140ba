/*
 * Subscribes to the scroll view's change event and decides afresh on each change which decorations
 * show. Until the first event, only the targets marked for the no-scroll case are hidden.
 */
#include "ui/ScrollRectDisplayUtility.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"

void ScrollRectDisplayUtility::Start() {
    for (const ScrollRectUtilityTarget& target : targets)
        if (target.hideWhenNoScrollRequired() && target.target() != nullptr)
            target.target()->SetActive(false);
    if (Engine::ScrollRect* scroll = scrollRect.Get())
        _scrolled = scroll->onValueChanged.Subscribe(
            [this](Engine::Vector2 position) { UpdateConfigurations(position); });
}

bool ScrollRectDisplayUtility::ContentFitsView() const {
    const Engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr || !scroll->content)
        return false;
    const Engine::RectTransform* view = scroll->viewport ? scroll->viewport.Get() : scroll->rectTransform();
    // Strictly smaller: content exactly as tall as the view does not count as fitting.
    return view != nullptr && scroll->content->rect().height < view->rect().height;
}

void ScrollRectDisplayUtility::UpdateConfigurations(Engine::Vector2 position) {
    const bool fits = ContentFitsView();
    for (const ScrollRectUtilityTarget& target : targets) {
        Engine::Node* node = target.target();
        if (node == nullptr)
            continue;
        // Normalised y is 0 at the bottom and 1 at the top. With edgeHeight 0.05, the bottom zone
        // is y up to 0.05 and the top zone y from 0.95.
        const bool atBottom = target.hideAtBottom() && position.y <= edgeHeight;
        const bool atTop = target.hideAtTop() && position.y >= 1 - edgeHeight;
        const bool noScroll = target.hideWhenNoScrollRequired() && fits;
        node->SetActive(!(atBottom || atTop || noScroll));
    }
}
