/*
 * Runs tutorial steps whose target the game does not have: a step logs which target it lacks and
 * ends without waiting for a tap. Both Perform methods build that message from the step's own
 * stepName() and missing(), and a step whose end() is Highlight passes it to shared highlight
 * support instead of logging it here. The registration at the end ties the concrete step types and
 * their fields to text names, so the field registry knows them like steps that do have a target.
 */
#include "story/steps/UnbuiltSteps.h"

#include <string>

#include "engine/Fields.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/steps/OverlaySupport.h"
#include "story/steps/StepSupport.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

// Both arguments must be non-null C strings. Wrapping the first in std::string makes every + a
// string append, since two char pointers cannot be added. With step "A" and what "B" the result is
// "A: B is not in this game".
std::string NotInGame(const char* step, const char* what) {
    return std::string(step) + ": " + what + " is not in this game";
}

}  // namespace

// The highlight branch also needs the plot point, which is why it goes through the support call;
// any other end value only logs.
Engine::Routine UnbuiltStep::Perform(IPlotPointDelegate& plotPoint) {
    if (end() == UnbuiltEnd::Highlight)
        Support::EndHighlightWithoutTarget(plotPoint, NotInGame(stepName(), missing()));
    else
        Support::LogError(NotInGame(stepName(), missing()));
    // There is no co_await before this, so once the body runs it reaches its end in one go. The
    // co_return is what makes the function a coroutine that yields a Routine.
    co_return;
}

// Unlike UnbuiltStep, this does not consult end() and leaves the plot point untouched.
Engine::Routine UnbuiltFingerStep::Perform(IPlotPointDelegate& plotPoint) {
    (void)plotPoint;
    Support::LogError(NotInGame(stepName(), missing()));
    co_return;
}

void RegisterUnbuiltStepTypes() {
    // The static's initializer runs on the first call only, so repeated calls register nothing
    // twice.
    static const bool once = [] {
        using Engine::Fields;
// Expands to five entries with no trailing comma, so a use inside a braced list adds its own comma
// before further fields.
#define MOORFIELD_FINGER_FIELDS(Step)                                                   \
    Fields::Field("_fingerState", &Step::_fingerState), Fields::Field("_x", &Step::_x), \
        Fields::Field("_y", &Step::_y), Fields::Field("_flip", &Step::_flip),           \
        Fields::Field("_text", &Step::_text)
#define MOORFIELD_EVENT_DIALOG_FIELDS(Step)             \
    Fields::Field("_eventDialog", &Step::_eventDialog), \
        Fields::Field("_eventDialogButton", &Step::_eventDialogButton)
        Fields::Register<DimDialogConfirmButton, PlotPointAction>(
            "DimDialogConfirmButton",
            {Fields::Field("_confirmDialog", &DimDialogConfirmButton::_confirmDialog),
             Fields::Field("_disableButton", &DimDialogConfirmButton::_disableButton)});
        // The base given is PlotPointAction, so the finger fields are listed again for each finger
        // step.
        Fields::Register<ShowFingerOnDialogConfirmButton, PlotPointAction>(
            "ShowFingerOnDialogConfirmButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnDialogConfirmButton),
             Fields::Field("_confirmDialog", &ShowFingerOnDialogConfirmButton::_confirmDialog)});
        Fields::Register<HighlightDialogConfirmButton, PlotPointAction>(
            "HighlightDialogConfirmButton",
            {Fields::Field("_confirmDialog", &HighlightDialogConfirmButton::_confirmDialog)});
        Fields::Register<DimEventDialogButton, PlotPointAction>(
            "DimEventDialogButton", {MOORFIELD_EVENT_DIALOG_FIELDS(DimEventDialogButton)});
        Fields::Register<ShowFingerOnEventDialogButton, PlotPointAction>(
            "ShowFingerOnEventDialogButton", {MOORFIELD_FINGER_FIELDS(ShowFingerOnEventDialogButton),
                                              MOORFIELD_EVENT_DIALOG_FIELDS(ShowFingerOnEventDialogButton)});
        Fields::Register<HighlightEventDialogButton, PlotPointAction>(
            "HighlightEventDialogButton", {MOORFIELD_EVENT_DIALOG_FIELDS(HighlightEventDialogButton)});
        Fields::Register<HighlightEventTracker, PlotPointAction>(
            "HighlightEventTracker",
            {Fields::Field("tapAnywhereToContinue", &HighlightEventTracker::tapAnywhereToContinue)});
        Fields::Register<DimCostumePreviewerInSelector, PlotPointAction>(
            "DimCostumePreviewerInSelector",
            {Fields::Field("costumeDataAssetReference",
                           &DimCostumePreviewerInSelector::costumeDataAssetReference)});
        // Field names follow the member spelling exactly: the costume reference has a leading
        // underscore here but none in DimCostumePreviewerInSelector.
        Fields::Register<ShowFingerOnCostumeSelector, PlotPointAction>(
            "ShowFingerOnCostumeSelector",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnCostumeSelector),
             Fields::Field("focusOnViewUpgradeButton",
                           &ShowFingerOnCostumeSelector::focusOnViewUpgradeButton),
             Fields::Field("_costumeDataAssetReference",
                           &ShowFingerOnCostumeSelector::_costumeDataAssetReference)});
        // Without fields, the step is still registered under its name.
        Fields::Register<HighlightPromoButton, PlotPointAction>("HighlightPromoButton", {});
        using Previewer = UpdateHighlightStateCostumeMiniPreviewerButton;
        Fields::Register<Previewer, PlotPointAction>(
            "UpdateHighlightStateCostumeMiniPreviewerButton",
            {Fields::Field("costumeDataAssetReference", &Previewer::costumeDataAssetReference),
             Fields::Field("buttonType", &Previewer::buttonType),
             Fields::Field("highlightState", &Previewer::highlightState)});
#undef MOORFIELD_FINGER_FIELDS
#undef MOORFIELD_EVENT_DIALOG_FIELDS
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
