#pragma once
// The wait steps beyond the business ones: each holds its sequence until one
// thing happens in the game (a crate opened or closed, a repeater collected
// from, a costume equipped or upgraded, a dialog opened or closed, a goal
// ready, a character reveal over). While it waits for the player's own
// action the scene lets taps through (ignoreTaps).
//
// A step whose target is not there (no such dialog opens, the player does
// not own the item, the game cannot report the event) logs
// "STEP: ..." and ends, and the sequence goes on. A wait for a dialog to
// open is bounded by kTargetWaitSeconds. A step abandoned while it waits
// (its scene torn down, the game reset) drops its listeners and puts the
// game's switches back to their defaults.
//
// Threading: main thread.

#include <cstdint>

#include "assets/records/AssetReferences.h"
#include "data/records/DataReferences.h"
#include "story/records/PlotPointActions.h"
#include "story/steps/TutorialSteps.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

class WaitForCharacterReveal : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class WaitForCloseCrate : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class WaitForOpenCrate : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Ends when a timed crate closes; meanwhile the store's timed-crate card
// opens its crate on a failed or early press and shows no error dialogs.
class WaitForTimerCrateClosed : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Ends when the repeater is collected from; meanwhile a collect whose server
// check fails goes ahead and shows no error.
class WaitForCollectFromRepeater : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceRepeaterData _repeaterDataAssetReference;
};

class WaitForCostumeDialogIsOpened : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Ends when the character wears the costume.
class WaitForCostumeEquip : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceAbstractCharacterData _abstractCharacterDataAssetReference;
    AssetReferenceCostumeData _costumeDataAssetReference;
};

class WaitForCostumeUpgrade : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceCostumeData _costumeDataAssetReference;
};

// The dialogs WaitForDialogClose knows.
using ActionableCloseDialogs = TutorialTargets::DialogKind;

// Finds the dialog (bounded), then waits for it to close.
class WaitForDialogClose : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    ActionableCloseDialogs _dialog = ActionableCloseDialogs::AutomateBusiness;
};

// Ends when no dialog of the blueprint is open (at once when none is).
class WaitForDialogCloseGeneric : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _dialogBlueprint;
};

// Ends when a dialog of the blueprint is open (bounded).
class WaitForDialogOpen : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _dialogBlueprint;
};

class WaitForGoalComplete : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Registers the steps with the field registry. Idempotent.
void RegisterWaitStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay

MOORFIELD_ENUM_FIELD(TutorialTargets::DialogKind);
