/*
 * Runs the boss fight's scene steps against the dialog that the plot point's tutorial targets
 * report. The pause and resume steps send one control through Apply and end in the same run, while
 * the two waits share WaitForPhase, which polls the dialog once a frame. OpenScreen goes to the
 * same targets but needs no dialog.
 */
#include "story/steps/BossFightSteps.h"

#include <string>

#include "engine/Fields.h"
#include "story/ports/TutorialTargets.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/steps/StepSupport.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

using FightControl = TutorialTargets::BossFightControl;

// Null stands for both cases, no targets and no open dialog, so callers need a single check.
Engine::Node* FightDialog(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    return targets ? targets->BossFightDialog() : nullptr;
}

// A dialog that was found implies that the targets exist, so they are used here without a second
// check.
void Apply(IPlotPointDelegate& plotPoint, FightControl control) {
    if (Engine::Node* dialog = FightDialog(plotPoint))
        plotPoint.tutorialTargets()->ControlBossFight(dialog, control);
}

// Waits for a phase of the fight the dialog found at the start shows; ends
// when the dialog goes.
Engine::Routine WaitForPhase(IPlotPointDelegate& plotPoint, const char* step, bool end) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // Held as a reference and read again on each pass, because the node can go while the routine
    // is suspended.
    const Engine::Ref<Engine::Node> dialog(FightDialog(plotPoint));
    if (!dialog) {
        Support::LogError(std::string(step) + ": no boss fight is open");
        co_return;
    }
    while (true) {
        Engine::Node* node = dialog.Get();
        // Another dialog opened in place of the first also counts as closed. This test precedes
        // the phase test, so a fight that completes and closes between two polls ends with the
        // error line.
        if (node == nullptr || !node->activeInHierarchy() || targets->BossFightDialog() != node) {
            Support::LogError(std::string(step) + ": the boss fight closed");
            co_return;
        }
        // Tested before the first yield, so a phase already reached ends the wait without losing a
        // frame.
        if (end ? targets->BossFightComplete(node) : targets->BossFightCountdownComplete(node))
            co_return;
        co_yield nullptr;
    }
}

}  // namespace

Engine::Routine OpenScreen::Perform(IPlotPointDelegate& plotPoint) {
    // Keeps the step alive for as long as the routine's frame exists, even if its owner lets go of
    // it.
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // ScreenID::None is a step with nothing to open and ends silently; missing targets and a
    // refused screen are both logged, with the screen's number.
    if (_screen != ScreenID::None && (targets == nullptr || !targets->ShowScreen(_screen)))
        Support::LogError("OpenScreen: no screen " + std::to_string(static_cast<int32_t>(_screen)));
    co_return;
}

Engine::Routine BossFightPauseCountdown::Perform(IPlotPointDelegate& plotPoint) {
    Apply(plotPoint, FightControl::PauseCountdown);
    co_return;
}

Engine::Routine BossFightResumeCountdown::Perform(IPlotPointDelegate& plotPoint) {
    Apply(plotPoint, FightControl::ResumeCountdown);
    co_return;
}

Engine::Routine BossFightPauseFight::Perform(IPlotPointDelegate& plotPoint) {
    Apply(plotPoint, FightControl::PauseFight);
    co_return;
}

Engine::Routine BossFightResumeFight::Perform(IPlotPointDelegate& plotPoint) {
    Apply(plotPoint, FightControl::ResumeFight);
    // Both tap settings outlast this step, as nothing here puts them back.
    plotPoint.setIgnoreTaps(true);
    plotPoint.setHandlePlayerTap(false);
    co_return;
}

Engine::Routine BossFightWaitForFightStart::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    // The false selects the countdown's completion as the phase to wait for; the end step passes
    // true for the fight's own completion.
    Engine::Routine wait = WaitForPhase(plotPoint, "BossFightWaitForFightStart", false);
    co_yield std::move(wait);
}

Engine::Routine BossFightWaitForFightEnd::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Routine wait = WaitForPhase(plotPoint, "BossFightWaitForFightEnd", true);
    co_yield std::move(wait);
}

void RegisterBossFightStepTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<OpenScreen, PlotPointAction>("OpenScreen",
                                                      {Fields::Field("_screen", &OpenScreen::_screen)});
        Fields::Register<BossFightPauseCountdown, PlotPointAction>("BossFightPauseCountdown", {});
        Fields::Register<BossFightResumeCountdown, PlotPointAction>("BossFightResumeCountdown", {});
        Fields::Register<BossFightPauseFight, PlotPointAction>("BossFightPauseFight", {});
        Fields::Register<BossFightResumeFight, PlotPointAction>("BossFightResumeFight", {});
        Fields::Register<BossFightWaitForFightStart, PlotPointAction>("BossFightWaitForFightStart", {});
        Fields::Register<BossFightWaitForFightEnd, PlotPointAction>("BossFightWaitForFightEnd", {});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
