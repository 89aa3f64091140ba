#pragma once
// The dim, finger and highlight steps on the controls beyond the HUD's
// screen buttons and the map panels: the boss-fight and multiplier buttons,
// the event button and tracker, the promo button, the screens' close
// buttons, the buttons of the end-season, upgrade-business, upgrade-card and
// unlock-ready dialogs; and the currency bars' highlight.
//
// Each answers its control through the tutorial targets; a control that is
// not there (its dialog not open, its subsystem not in this game) ends the
// step with "STEP: CONTROL not found", after at most kTargetWaitSeconds for
// the controls that come with a screen or a dialog. A dim step then leaves
// no dim; a highlight ends as its tap would have (no glow, taps back to the
// scene, the dim and the finger down).
//
// Threading: main thread.

#include <cstdint>

#include "story/ports/TutorialTargets.h"
#include "story/records/PlotPointActions.h"
#include "story/steps/TutorialSteps.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

using Control = TutorialTargets::Control;

// The screens whose close button the steps name.
enum class ActionableCloseButtonScreens : int32_t {
    BusinessUpgradeScreen = 0,
    StoreScreen = 1,
    CharacterScreen = 2
};

// The name of a control in the steps' error lines, and whether a step waits
// for it (it comes with a screen or a dialog).
const char* ControlName(Control control);
bool ControlComesLater(Control control);
Control CloseButtonOf(ActionableCloseButtonScreens screen);

// --- dim ---

class DimControlStep : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;

protected:
    virtual Control control() const = 0;
    virtual const char* stepName() const = 0;
};

#define MOORFIELD_CONTROL_STEP(Base, Name, Which)                   \
    class Name : public Base {                                      \
    protected:                                                      \
        Control control() const override { return Control::Which; } \
        const char* stepName() const override { return #Name; }     \
    };

MOORFIELD_CONTROL_STEP(DimControlStep, DimBossFightButton, BossFightButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimMultiplierButton, MultiplierButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimEventButton, EventButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimEventTracker, EventTracker)
MOORFIELD_CONTROL_STEP(DimControlStep, DimPromoButton, PromoButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimEndSeasonDialogButton, EndSeasonDialogButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimUpgradeBusinessButton, UpgradeBusinessDialogButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimUpgradeCharacterButton, UpgradeCharacterDialogButton)
MOORFIELD_CONTROL_STEP(DimControlStep, DimUnlockWithShardsButton, UnlockWithShardsButton)

class DimScreenCloseButton : public DimControlStep {
public:
    ActionableCloseButtonScreens _screenID = ActionableCloseButtonScreens::BusinessUpgradeScreen;

protected:
    Control control() const override { return CloseButtonOf(_screenID); }
    const char* stepName() const override { return "DimScreenCloseButton"; }
};

// --- finger ---

class FingerControlStep : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Ref<Engine::Node> _parentContainer;

protected:
    virtual Control control() const = 0;
    virtual const char* stepName() const = 0;
};

MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnBossFightButton, BossFightButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnMultiplierButton, MultiplierButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnEventButton, EventButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnEventTracker, EventTracker)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnPromoButton, PromoButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnEndSeasonDialogButton, EndSeasonDialogButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnUpgradeBusinessButton, UpgradeBusinessDialogButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFingerOnUpgradeCharacterButton, UpgradeCharacterDialogButton)
MOORFIELD_CONTROL_STEP(FingerControlStep, ShowFloatingFingerOnUnlockWithShardsButton, UnlockWithShardsButton)

class ShowFingerOnScreenCloseButton : public FingerControlStep {
public:
    ActionableCloseButtonScreens _screenID = ActionableCloseButtonScreens::BusinessUpgradeScreen;

protected:
    Control control() const override { return CloseButtonOf(_screenID); }
    const char* stepName() const override { return "ShowFingerOnScreenCloseButton"; }
};

// --- highlight ---

class HighlightControlStep : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;

protected:
    virtual Control control() const = 0;
    virtual const char* stepName() const = 0;
};

MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightBossFightButton, BossFightButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightMultiplierButton, MultiplierButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightEventButton, EventButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightEndSeasonDialogButton, EndSeasonDialogButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightUpgradeBusinessButton, UpgradeBusinessDialogButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightUpgradeCharacterButton, UpgradeCharacterDialogButton)

#undef MOORFIELD_CONTROL_STEP

class HighlightScreenCloseButton : public HighlightControlStep {
public:
    ActionableCloseButtonScreens _screenID = ActionableCloseButtonScreens::BusinessUpgradeScreen;

protected:
    Control control() const override { return CloseButtonOf(_screenID); }
    const char* stepName() const override { return "HighlightScreenCloseButton"; }
};

// The bars glow and a press on any of them ends the step (the press does
// not reach the bar's own action meanwhile); with tapAnywhereToContinue and
// the dim up a tap on the dim ends it too.
class HighlightCurrencyBar : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    CurrencyBars _currencyBar = CurrencyBars::CashBar;
    bool tapAnywhereToContinue = true;
};

// Registers the steps with the field registry. Idempotent.
void RegisterControlStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay

MOORFIELD_ENUM_FIELD(
    Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::ActionableCloseButtonScreens);
