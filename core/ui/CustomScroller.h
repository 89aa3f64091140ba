#pragma once
// Game::Utilities::CustomScroller: a one-axis scroll view. The player drags a
// content panel inside the scroll area (this component's rectangle); a release
// leaves it gliding with inertia; past its limits the content flexes with a
// rubber-band resistance and springs back (or is clamped hard when flexing is
// off); content smaller than the area is slid, centred or pinned; code can
// auto-scroll so that a child becomes visible, centred or aligned, along an
// easing curve. Every frame it tells the content which part of it is visible.
//
// The content implements IScrollContent. Nothing works before Init. Frame
// work runs only while the scroller's and the content's nodes are active.
// Time is the unscaled frame time when _enabledWhenTimeIsPaused is set (and
// drags are then allowed while the game's time scale is 0), else scaled time.
// An axis or enumeration value outside its list throws
// Engine::NotImplementedException.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiBehaviour.h"

namespace Game::Utilities {

enum class AutoScrollAlignment : int32_t {
    TargetVisible = 0,
    TargetCentered = 1,
    TargetAlongMininum = 2,
    TargetAlongMaximum = 3
};

class IScrollContent {
public:
    virtual ~IScrollContent() = default;
    virtual Engine::Transform* transform() = 0;
    // In the content's local space; only its size classifies the content.
    virtual Engine::Rect scrollableRect() = 0;
    // The visible part, in the content's local space.
    virtual void UpdateVisibility(const Engine::Rect& visible) = 0;
};

struct AutoScrollParameters {
    AutoScrollParameters(AutoScrollAlignment alignment, bool lockOnStart, bool unlockOnEnd)
        : alignment(alignment), lockOnStart(lockOnStart), unlockOnEnd(unlockOnEnd) {}
    AutoScrollAlignment alignment;
    bool lockOnStart;
    bool unlockOnEnd;
};

class CustomScroller : public Engine::UiBehaviour,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    enum class ScrollAxis : int32_t { X = 0, Y = 1 };
    enum class SmallContentHandling : int32_t {
        SlideAcrossScrollArea = 0,
        CenterInScrollArea = 1,
        ClampToMaxOfScrollArea = 2,
        ClampToMinOfScrollArea = 3
    };
    enum class RelativePosition : int32_t {
        Inside = 0,
        LargerThanScrollArea = 1,
        Top = 2,
        Bottom = 3,
        Left = 4,
        Right = 5
    };

    // Settings.
    Engine::Ref<Engine::Component> _contentContainer;
    ScrollAxis _scrollAxis = ScrollAxis::X;
    float _scrollMultiplier = 1;
    SmallContentHandling _whenContentFitsWithinScrollArea = SmallContentHandling::SlideAcrossScrollArea;
    float _autoScrollDuration = 1;
    Engine::AnimationCurve _autoScrollEasing = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool _autoScrollUsesFullScrollArea = false;
    float _inertiaStrength = 10;
    float _inertiaBeginThreshold = 0.25f;
    float _inertiaEndThreshold = 0.05f;
    float _inertiaFalloff = 0.95f;
    int32_t _inertiaAverageOverFrames = 3;
    bool _enabledWhenTimeIsPaused = true;
    bool _canFlex = true;
    float _flexMaxDistance = 1000;
    float _flexInertiaFalloff = 0.85f;
    float _flexSnapBackAcceleration = 10;
    Engine::AnimationCurve _flexCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0.5f);

    void Init();
    void Init(Engine::Component* contentContainer);

    void Lock() { _isLocked = true; }
    void Unlock() { _isLocked = false; }
    void SetFlex(bool on) { _canFlex = on; }

    bool isScrolling() const { return _isBeingDragged || isAutoScrolling() || HasInertia(); }
    bool isAutoScrolling() const { return _autoScrollRoutine && !_autoScrollRoutine.IsDone(); }
    bool isBeingDragged() const { return _isBeingDragged; }
    bool isLocked() const { return _isLocked; }
    bool HasInertia() const;

    RelativePosition GetContentPointRelativePosition(Engine::Vector3 point,
                                                     const Engine::Transform* space) const;
    RelativePosition GetContentChildRelativePosition(const Engine::RectTransform& child) const;

    void AutoScrollTo(const Engine::RectTransform& child, AutoScrollParameters parameters,
                      std::function<void()> onComplete = {});

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // State, for screens and tests.
    Engine::Vector2 scrollVelocity() const { return _scrollVelocity; }
    void SetScrollVelocity(Engine::Vector2 v) { _scrollVelocity = v; }
    const Engine::Rect& limits() const { return _limits; }
    const Engine::Rect& flexLimitsOuter() const { return _flexLimitsOuter; }
    const Engine::Rect& flexLimitsInner() const { return _flexLimitsInner; }
    const Engine::Rect& transformedContentRect() const { return _transformedContentRect; }
    bool isContentSmallerThanScrollArea() const { return _isContentSmallerThanScrollArea; }
    float lastAppliedFlexScaling() const { return _lastAppliedFlexScaling; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Active() const;
    float DeltaTime() const;
    int Axis() const;
    float Along(Engine::Vector2 v) const;
    Engine::Vector2 OnAxis(float value) const;
    float AxisMin(const Engine::Rect& r) const;
    float AxisMax(const Engine::Rect& r) const;
    Engine::Vector3 ToScroller(const Engine::Transform& from, Engine::Vector3 local) const;

    void ClassifyAndSetLimits();
    void TransformContentRect();
    void ScrollBy(Engine::Vector2 offset);
    void Correct(float correction);
    void HardClamp();
    void SoftFlex();
    void Flex(float edge, float limit);
    void SnapBack(float dt);
    void Snap(float edge, float limit, float dt);
    void Glide(float dt);
    void CancelManualDrag();
    void StopAutoScroll();
    Engine::Routine AutoScrollRoutine(float distance, bool unlockOnEnd, std::function<void()> onComplete);

    Engine::RoutineHandle _autoScrollRoutine;
    bool _isBeingDragged = false;
    bool _isLocked = false;

    Engine::Ref<Engine::RectTransform> _scrollArea;
    Engine::Vector2 _scrollVelocity{};
    IScrollContent* _content = nullptr;
    bool _isContentSmallerThanScrollArea = false;
    Engine::Rect _limits, _flexLimitsOuter, _flexLimitsInner, _transformedContentRect;
    float _lastAppliedFlexScaling = 0;
    Engine::Vector2 _dragBegin{}, _dragEnd{};
    std::deque<Engine::Vector2> _previousDragDeltas;
};

}  // namespace Game::Utilities
