#pragma once
// ScrollCarousel: pages a horizontal row of items left and right with two
// buttons. A page is the viewport's width (FullView) or one item's width
// (SingleItem), cut short at either end; a partial page takes proportionally
// less time, and pressing again restarts the animation from where the
// content stands. The buttons show the state of where the content will end:
// hidden or disabled at the end they cannot go past, and hidden (or shown
// but dead) when everything fits.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Selectable.h"

class ScrollCarousel : public Engine::SerializableComponent {
public:
    enum class Direction { Left = 0, Right = 1 };
    static constexpr int32_t SCROLL_SINGLE_ITEM = 0;
    static constexpr int32_t SCROLL_FULL_VIEW = 1;
    static constexpr int32_t BLUR_DISABLE = 0;
    static constexpr int32_t BLUR_HIDE = 1;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> _pageRightButton, _pageLeftButton;
    Engine::AnimationCurve _animationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::ComponentReference<Engine::RectTransform> _content, _viewport;
    float _animationLengthSeconds = 0.3f;
    bool _showButtonsWhenNotScrollable = false;
    bool _showButtonWhenScrollingDisabled = true;
    int32_t _buttonBlurBehaviour = BLUR_DISABLE;
    int32_t _scrollType = SCROLL_SINGLE_ITEM;

    void OnLeftButtonPressed() { TryScroll(Direction::Left); }
    void OnRightButtonPressed() { TryScroll(Direction::Right); }
    void TryScroll(Direction direction);
    // Shows the buttons as they will be once the content has moved by pendingOffset.
    void RefreshButtonView(float pendingOffset, bool showWhenDisabled);
    bool isAnimating() const { return _animateRoutine && !_animateRoutine.IsDone(); }

    static void RegisterType();

protected:
    void Start() override;

private:
    Engine::Routine StartRoutine_();
    Engine::Routine RefreshAtEndOfFrame();
    Engine::Routine Animate(Direction direction);
    float LeftOffset() const;
    void SetLeftOffset(float x);

    Engine::RoutineHandle _animateRoutine;
    Engine::Subscription _leftClick, _rightClick;
};
