/*
 * Pages a strip of content sideways under a viewport by moving the content's anchored x, which is
 * 0 at the left end and goes negative as later items come into view. Start hands over to a routine
 * that wires the buttons, normalises the content's layout and waits for a viewport with a width
 * before the first button refresh. A press goes through TryScroll to Animate, which fixes its
 * target once, sets the buttons for that target and then moves the content frame by frame. The
 * position is kept in the content's transform alone, so every step reads it from there.
 */
#include "ui/ScrollCarousel.h"

#include <cmath>
#include <limits>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UiFields.h"

namespace {
// The smallest positive float changes nothing when added to an ordinary width, so the end tests
// below are in effect a strict greater-than and a strict less-than-zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

void Show(Engine::Button* button, bool shown, bool interactable) {
    if (button == nullptr)
        return;
    button->node()->SetActive(shown);
    button->SetInteractable(interactable);
}
}  // namespace

void ScrollCarousel::Start() {
    StartRoutine(StartRoutine_());
}

Engine::Routine ScrollCarousel::StartRoutine_() {
    if (Engine::Button* left = _pageLeftButton.Get())
        _leftClick = left->onClick.Subscribe([this] { OnLeftButtonPressed(); });
    if (Engine::Button* right = _pageRightButton.Get())
        _rightClick = right->onClick.Subscribe([this] { OnRightButtonPressed(); });
    if (Engine::RectTransform* content = _content.Get()) {
        // With pivot and anchors on the left edge, anchored x is the shift of the content's left
        // edge, which the room and end tests rely on.
        content->SetPivot({0, 0.5f});
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({0, 1});
        Engine::GetTransform(content->node())->localScale = {1, 1, 1};
        // Height follows the viewport; the width is the content's own.
        const float width = content->sizeDelta().x;
        // Zero offsets collapse the width, as both anchors share the same x; the width saved above
        // goes back in afterwards.
        content->SetOffsetMax({0, 0});
        content->SetOffsetMin({0, 0});
        content->SetSizeDelta({width, 0});
        content->SetAnchoredPosition({0, 0});
    }
    // The negated test also keeps waiting while the width is NaN.
    while (_viewport.Get() == nullptr || !(_viewport->rect().width > 0))
        co_yield nullptr;
    StartRoutine(RefreshAtEndOfFrame());
}

Engine::Routine ScrollCarousel::RefreshAtEndOfFrame() {
    co_yield nullptr;
    RefreshButtonView(0, _showButtonWhenScrollingDisabled);
}

float ScrollCarousel::LeftOffset() const {
    const Engine::RectTransform* content = _content.Get();
    return content != nullptr ? content->anchoredPosition().x : 0;
}

void ScrollCarousel::SetLeftOffset(float x) {
    if (Engine::RectTransform* content = _content.Get())
        content->SetAnchoredPosition({x, 0});
}

// The new animation measures from where the old one stopped, so quick presses do not add up: with
// items 100 wide, a second press right at -50 aims for -150, not -200.
void ScrollCarousel::TryScroll(Direction direction) {
    if (_animateRoutine && !_animateRoutine.IsDone())
        StopRoutine(_animateRoutine);
    _animateRoutine = StartRoutine(Animate(direction));
}

Engine::Routine ScrollCarousel::Animate(Direction direction) {
    Engine::RectTransform* content = _content.Get();
    Engine::RectTransform* viewport = _viewport.Get();
    if (content == nullptr || viewport == nullptr)
        co_return;
    const double start = Engine::Time::time();
    const float contentWidth = content->rect().width;
    const float viewportWidth = viewport->rect().width;
    const size_t items = content->node()->childCount();
    const float step =
        _scrollType == SCROLL_FULL_VIEW ? viewportWidth : (items > 0 ? contentWidth / float(items) : 0);
    const float startOffset = LeftOffset();
    // Content 1000 wide in a viewport of 300 at offset -600 has 100 left to the right. A full-view
    // step of 300 is cut to 100 and takes a third of the animation time.
    const float room = direction == Direction::Right ? contentWidth - viewportWidth - std::fabs(startOffset)
                                                     : std::fabs(startOffset);
    const float distance = std::max(0.0f, std::min(room, step));
    const float signedDistance = direction == Direction::Right ? -distance : distance;
    const double length = step > 0 ? double(distance / step) * _animationLengthSeconds : 0;
    RefreshButtonView(signedDistance, _showButtonWhenScrollingDisabled);
    for (;;) {
        const double elapsed = Engine::Time::time() - start;
        if (elapsed >= length) {
            // The end position is set without the curve, so a curve that does not end at 1 still
            // lands on the target.
            SetLeftOffset(startOffset + signedDistance);
            co_return;
        }
        SetLeftOffset(startOffset + _animationCurve.Evaluate(float(elapsed / length)) * signedDistance);
        co_yield nullptr;
    }
}

void ScrollCarousel::RefreshButtonView(float pendingOffset, bool showWhenDisabled) {
    const Engine::RectTransform* content = _content.Get();
    const Engine::RectTransform* viewport = _viewport.Get();
    if (content == nullptr || viewport == nullptr)
        return;
    Engine::Button* left = _pageLeftButton.Get();
    Engine::Button* right = _pageRightButton.Get();
    const float contentWidth = content->rect().width;
    const float viewportWidth = viewport->rect().width;
    if (viewportWidth > contentWidth) {
        Show(left, _showButtonsWhenNotScrollable, false);
        Show(right, _showButtonsWhenNotScrollable, false);
        return;
    }
    // Judged at the target: with content 1000, viewport 300 and x -700, the right edge is at 300,
    // which is not beyond the viewport, so right is off and left is on.
    const float x = pendingOffset + LeftOffset();
    const bool canGoRight = contentWidth + x > viewportWidth + kEpsilon;
    const bool canGoLeft = x <= -kEpsilon;
    if (_buttonBlurBehaviour == BLUR_HIDE) {
        Show(right, canGoRight, true);
        Show(left, canGoLeft, true);
        return;
    }
    Show(right, canGoRight || showWhenDisabled, canGoRight);
    Show(left, canGoLeft || showWhenDisabled, canGoLeft);
}

void ScrollCarousel::RegisterType() {
    using Engine::Fields;
    using C = ScrollCarousel;
    Fields::Register<C, Engine::SerializableComponent>(
        "ScrollCarousel",
        {Fields::Field("_pageRightButton", &C::_pageRightButton),
         Fields::Field("_pageLeftButton", &C::_pageLeftButton), Fields::Field("_content", &C::_content),
         Fields::Field("_viewport", &C::_viewport),
         Fields::Field("_animationLengthSeconds", &C::_animationLengthSeconds, 0.3f),
         Fields::Field("_showButtonsWhenNotScrollable", &C::_showButtonsWhenNotScrollable, false),
         Fields::Field("_showButtonWhenScrollingDisabled", &C::_showButtonWhenScrollingDisabled, true),
         Fields::Field("_buttonBlurBehaviour", &C::_buttonBlurBehaviour, C::BLUR_DISABLE),
         Fields::Field("_scrollType", &C::_scrollType, C::SCROLL_SINGLE_ITEM)});
}
