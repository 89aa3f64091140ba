/*
 * Carries a highlight from its glow to the end of the overlay. Lift raises elements above the dim,
 * a Highlight starts the glow and listens for the tap, and TakeDownOverlay clears the dim and the
 * finger. HighlightButtonUntilTapped keeps the Highlight in its coroutine frame and polls it, so
 * destroying the routine early still runs the destructor's clean-up. Nodes are held as Refs
 * because they may go while a step waits.
 */
#include "story/steps/OverlaySupport.h"

#include <utility>

#include "engine/Animator.h"
#include "engine/ui/Selectable.h"
#include "story/steps/StepSupport.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::Support {

Engine::Node* LiftedOrLive(Engine::Node* live) {
    if (live == nullptr)
        return nullptr;
    if (const DimScreen* dim = DimScreen::GetDimScreen())
        return dim->FindLifted(live) == live ? live : nullptr;
    return live;
}

Engine::Routine Lift(std::vector<Engine::Node*> elements) {
    DimScreen* dim = DimScreen::GetOrCreateDimScreen();
    // The Ref turns empty if the overlay is destroyed during the lift, which ends the wait below
    // without relying on the handle to report done.
    const Engine::Ref<DimScreen> overlay(dim);
    Engine::RoutineHandle lift = elements.size() == 1 ? dim->createDuplicateAndSetDim(elements.front())
                                                      : dim->createDuplicatesAndSetDim(std::move(elements));
    while (overlay && !lift.IsDone())
        co_yield nullptr;
}

void TakeDownOverlay() {
    if (DimScreen* dim = DimScreen::GetDimScreen())
        dim->removeDim();
    FloatingFinger::Hide();
}

Highlight::Highlight(IPlotPointDelegate& plotPoint, std::vector<Engine::Node*> glowing,
                     const Subscribe& subscribe, std::string start, std::string stop)
    : _plotPoint(&plotPoint), _stop(std::move(stop)) {
    for (Engine::Node* node : glowing) {
        _glowing.emplace_back(node);
        if (auto* animator = node->GetComponent<Engine::Animator>())
            animator->SetTrigger(start);
    }
    plotPoint.setIgnoreTaps(true);
    // Subscribed last, when _glowing and _stop are ready for Tapped. The listener captures this,
    // so the object must not move, and the destructor drops _tap before anything else.
    _tap = subscribe([this] { Tapped(); });
}

Highlight::~Highlight() {
    _tap = {};
    if (!_complete) {
        StopGlow();
        TakeDownOverlay();
    }
}

void Highlight::Finish() {
    _tap = {};
    TakeDownOverlay();
}

void Highlight::Tapped() {
    // Further clicks before Finish drops the listener change nothing.
    if (_complete)
        return;
    StopGlow();
    _plotPoint->setIgnoreTaps(false);
    _complete = true;
}

void Highlight::StopGlow() {
    for (const Engine::Ref<Engine::Node>& node : _glowing)
        if (Engine::Node* alive = node.Get())
            if (auto* animator = alive->GetComponent<Engine::Animator>())
                animator->SetTrigger(_stop);
}

Engine::Routine HighlightButtonUntilTapped(IPlotPointDelegate& plotPoint, Engine::Node* button) {
    const Engine::Ref<Engine::Node> target(button);
    Highlight highlight(plotPoint, {button}, [target](std::function<void()> tapped) {
        Engine::Node* node = target.Get();
        auto* clicks = node ? node->GetComponent<Engine::Button>() : nullptr;
        return clicks ? clicks->onClick.Subscribe(std::move(tapped)) : Engine::Subscription{};
    });
    // A button gone before its tap (its dialog closed) ends the step as a tap would.
    while (!highlight.complete() && target)
        co_yield nullptr;
    // Called by hand, Tapped gives taps back to the scene and marks completion, so the destructor
    // does not clean up again.
    if (!highlight.complete())
        highlight.Tapped();
    highlight.Finish();
}

void EndHighlightWithoutTarget(IPlotPointDelegate& plotPoint, const std::string& line) {
    LogError(line);
    plotPoint.setIgnoreTaps(false);
    TakeDownOverlay();
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::Support
