#pragma once
// The tutorial steps whose controls this game does not have yet: the
// purchase-confirmation and event dialogs' buttons, the costume selector's
// previewers, the promo slots and the event tracker's highlight. They
// load with their fields, so content may name them; run, each logs
// "STEP: ... is not in this game" and ends. A dim step
// leaves no dim; a highlight ends as its tap would (taps back to the scene,
// the dim and the finger down), except the promo highlight, which leaves
// the overlay as it is when there is no promo.
//
// Threading: main thread.

#include <cstdint>

#include "assets/records/AssetReferences.h"
#include "data/records/DataReferences.h"
#include "data/records/RecordFields.h"
#include "story/records/PlotPointActions.h"
#include "story/steps/TutorialSteps.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

enum class ActionableConfirmDialogs : int32_t {
    AutomateBusiness = 0,
    StoreLiquorBuy = 1,
    StoreTrunkBuy = 2,
    UpgradeBusinessAutomation = 3,
    StoreTimeSkipBuy = 4
};
enum class ActionableEventDialogs : int32_t { ReturnToMainGame = 0 };
enum class ActionableDialogButtons : int32_t { Confirm = 0, Cancel = 1, Close = 2 };

// How an unbuilt step ends.
enum class UnbuiltEnd { Plain, Highlight };

class UnbuiltStep : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;

protected:
    virtual const char* stepName() const = 0;
    virtual const char* missing() const = 0;
    virtual UnbuiltEnd end() const { return UnbuiltEnd::Plain; }
};

class UnbuiltFingerStep : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Ref<Engine::Node> _parentContainer;

protected:
    virtual const char* stepName() const = 0;
    virtual const char* missing() const = 0;
};

#define MOORFIELD_UNBUILT(Base, Name, What, ...)                \
    class Name : public Base {                                  \
    public:                                                     \
        __VA_ARGS__                                             \
    protected:                                                  \
        const char* stepName() const override { return #Name; } \
        const char* missing() const override { return What; }   \
    };
#define MOORFIELD_UNBUILT_HIGHLIGHT(Name, What, ...)                      \
    class Name : public UnbuiltStep {                                     \
    public:                                                               \
        __VA_ARGS__                                                       \
    protected:                                                            \
        const char* stepName() const override { return #Name; }           \
        const char* missing() const override { return What; }             \
        UnbuiltEnd end() const override { return UnbuiltEnd::Highlight; } \
    };

#define MOORFIELD_EVENT_DIALOG_FIELDS                                               \
    ActionableEventDialogs _eventDialog = ActionableEventDialogs::ReturnToMainGame; \
    ActionableDialogButtons _eventDialogButton = ActionableDialogButtons::Confirm;

MOORFIELD_UNBUILT(UnbuiltStep, DimDialogConfirmButton, "a liftable purchase confirmation",
                  ActionableConfirmDialogs _confirmDialog = ActionableConfirmDialogs::AutomateBusiness;
                  bool _disableButton = false;)
MOORFIELD_UNBUILT(UnbuiltFingerStep, ShowFingerOnDialogConfirmButton, "a liftable purchase confirmation",
                  ActionableConfirmDialogs _confirmDialog = ActionableConfirmDialogs::AutomateBusiness;)
MOORFIELD_UNBUILT_HIGHLIGHT(
    HighlightDialogConfirmButton, "a liftable purchase confirmation",
    ActionableConfirmDialogs _confirmDialog = ActionableConfirmDialogs::AutomateBusiness;)

MOORFIELD_UNBUILT(UnbuiltStep, DimEventDialogButton, "the events' dialogs", MOORFIELD_EVENT_DIALOG_FIELDS)
MOORFIELD_UNBUILT(UnbuiltFingerStep, ShowFingerOnEventDialogButton, "the events' dialogs",
                  MOORFIELD_EVENT_DIALOG_FIELDS)
MOORFIELD_UNBUILT_HIGHLIGHT(HighlightEventDialogButton, "the events' dialogs", MOORFIELD_EVENT_DIALOG_FIELDS)
MOORFIELD_UNBUILT_HIGHLIGHT(HighlightEventTracker, "the events' tracker", bool tapAnywhereToContinue = true;)

MOORFIELD_UNBUILT(UnbuiltStep, DimCostumePreviewerInSelector, "the costume selector's previewers",
                  AssetReferenceCostumeData costumeDataAssetReference;)
MOORFIELD_UNBUILT(UnbuiltFingerStep, ShowFingerOnCostumeSelector, "the costume selector's previewers",
                  bool focusOnViewUpgradeButton = false;
                  AssetReferenceCostumeData _costumeDataAssetReference;)

// The promo highlight without a promo leaves the overlay as it is.
MOORFIELD_UNBUILT(UnbuiltStep, HighlightPromoButton, "the season promos", )

class UpdateHighlightStateCostumeMiniPreviewerButton : public UnbuiltStep {
public:
    enum class ButtonType : int32_t { CostumeContainer = 0, ViewUpgradeButton = 1 };
    enum class HighlightState : int32_t { Start = 0, Stop = 1 };
    AssetReferenceCostumeData costumeDataAssetReference;
    ButtonType buttonType = ButtonType::CostumeContainer;
    HighlightState highlightState = HighlightState::Start;

protected:
    const char* stepName() const override { return "UpdateHighlightStateCostumeMiniPreviewerButton"; }
    const char* missing() const override { return "the costume selector's previewers"; }
};

#undef MOORFIELD_UNBUILT
#undef MOORFIELD_UNBUILT_HIGHLIGHT
#undef MOORFIELD_EVENT_DIALOG_FIELDS

// Registers the steps with the field registry. Idempotent.
void RegisterUnbuiltStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay

MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::ActionableConfirmDialogs);
MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::ActionableEventDialogs);
MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::ActionableDialogButtons);
MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::
                         UpdateHighlightStateCostumeMiniPreviewerButton::ButtonType);
MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::
                         UpdateHighlightStateCostumeMiniPreviewerButton::HighlightState);
