#pragma once
// MapScroll: the map's scripted scrolls. It moves the map's scroll view to
// centre a node, or to the starting position at the foot of the map, along
// the scroll curve at one second per whole normalised unit of distance. At
// most one scroll runs: a new scroll to a node first ends the running one and
// calls its pending callback, so whoever waited on it is never left waiting;
// the player's touch on the map does the same. While a scroll to a node runs,
// the UI sequence queue is held back (SequenceService::delaySequence); the
// scroll's completion releases it.
//
// The centring target per axis is (p + V.position + V.size / 2) /
// (C.position + C.size - V.size), clamped to [0, 1], with V and C the
// viewport's and the content's own rectangles; an axis whose divisor is zero
// keeps its position.
//
// Threading: main thread; the scrolls are routines on this component.

#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Curve.h"

class SequenceService;
namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

class MapScroll : public Engine::SerializableComponent {
public:
    // --- set in the scene ---
    Engine::ComponentReference<Engine::ScrollRect> mapScroller;
    Engine::AnimationCurve scrollCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The spacer whose position anchors the starting position.
    Engine::ComponentReference<Engine::RectTransform> mapBgExtension;

    // The sequence queue a scroll to a node holds back (the map screen's; unset: none).
    void SetUp(SequenceService* sequences);

    // From the design data: the art configuration's footer and the map's character section.
    float footerHeight = 0;
    float mapCharacterSectionExtension = 0;

    static void RegisterType();

    // Centres the node; the callback (empty: only the release of the queue) runs when the scroll ends or is
    // cut.
    void ScrollToFrame(Engine::Node* node, std::function<void()> onScrollComplete = nullptr);
    // Ends a running scroll (its pending callback runs) and goes to the foot of the map.
    void ScrollToStartingPosition(bool instantMovement);
    // The player touched the map: a running scroll stops where it is and its callback runs.
    void HandleOnTouchScroller();
    // Releases the UI sequence queue.
    void DoneScrolling();
    bool isScrolling() const { return !_scrollingRoutine.IsDone(); }

    // The centring routine itself, toward a point in the content's local space.
    Engine::Routine ScrollToCenter(Engine::Vector2 contentPosition, bool instantMovement,
                                   std::function<void()> onScrollComplete);

    // Raised whenever the scroll view moves.
    Engine::Event<> onScrollMap;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StopScroll();
    void FinishPending();
    Engine::Routine StartingPositionRoutine(bool instantMovement);

    Engine::RoutineHandle _scrollingRoutine;
    std::function<void()> _scrollCompleteCallback;
    Engine::Subscription _scrollSubscription;
    Engine::Ref<SequenceService> _sequences;
    void SetDelaySequence(bool delay);
};
