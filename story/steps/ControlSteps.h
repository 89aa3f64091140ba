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

#include <memory>
#include <string>

#include "data/records/DataReferences.h"
#include "data/records/IProgressData.h"
#include "data/records/RecordFields.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/MultiBuyService.h"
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
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightEventButton, EventButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightEndSeasonDialogButton, EndSeasonDialogButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightUpgradeBusinessButton, UpgradeBusinessDialogButton)
MOORFIELD_CONTROL_STEP(HighlightControlStep, HighlightUpgradeCharacterButton, UpgradeCharacterDialogButton)

#undef MOORFIELD_CONTROL_STEP

// Moves the multi-buy state to _stateToSet first when _forceState is set.
class HighlightMultiplierButton : public HighlightControlStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    bool _forceState = false;
    MultiBuyState _stateToSet = MultiBuyState::x1;

protected:
    Control control() const override { return Control::MultiplierButton; }
    const char* stepName() const override { return "HighlightMultiplierButton"; }
};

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

// --- the goal panel's claim button ---
// The goal is the key: the control is the claim button of the panel item
// that shows it. A reference that names nothing, or a goal the panel does
// not show (after at most kTargetWaitSeconds), ends the step with its error
// line and nothing lifted, pointed at or highlighted.

// Waits, each frame, until no presentation plays on the map and the goal can
// be claimed, then lifts its claim button.
class DimGoalDisplay : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceGoalTargetData _goalTargetDataAssetReference;
};

class ShowFingerOnGoalDisplay : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceGoalTargetData _goalTargetDataAssetReference;
    Engine::Ref<Engine::Node> _parentContainer;
};

// The claim button takes the tap; no glow.
class HighlightGoalDisplay : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceGoalTargetData _goalTargetDataAssetReference;
};

// Waits for the unlock press of the open unlock-ready dialog, then closes
// the dialog and awards the unlock in the permanent content; the dim and
// the finger come down. With no such dialog open they come down at once. A
// dialog closed without the press ends the step with nothing awarded.
class HighlightUnlockWithShardsButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// --- the controls of one business, character or costume ---

using KeyedControl = TutorialTargets::KeyedControl;

// What a keyed step needs: its control, its key (the referenced record),
// its name, the reference's path for the error line, and whether it waits
// for the control to come with its screen.
class KeyedStep {
public:
    virtual ~KeyedStep() = default;

protected:
    virtual KeyedControl control() const = 0;
    virtual std::shared_ptr<IProgressData> key() const = 0;
    virtual std::string keyPath() const = 0;
    virtual const char* stepName() const = 0;
    virtual bool waits() const = 0;
    // The line when the reference names nothing; empty: the usual not-found line.
    virtual std::string unassignedLine() const { return {}; }
    friend Engine::Routine FindKeyed(IPlotPointDelegate&, const KeyedStep&, KeyedControl, bool, bool*,
                                     Engine::Ref<Engine::Node>*);
};

class DimKeyedStep : public PlotPointAction, public KeyedStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class FingerKeyedStep : public FloatingFingerPlotPointAction, public KeyedStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Ref<Engine::Node> _parentContainer;
};

// The glow goes on the control (start and stop triggers of the member), the
// tap on its button (the control's own, or the first below it).
class HighlightKeyedStep : public PlotPointAction, public KeyedStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;

protected:
    virtual const char* glowStart() const { return "Glowing"; }
    virtual const char* glowStop() const { return "Normal"; }
    virtual std::string missingLine() const;
};

#define MOORFIELD_KEYED_STEP(Base, Name, Which, Reference, Field, Waits)      \
    class Name : public Base {                                                \
    public:                                                                   \
        Reference Field;                                                      \
                                                                              \
    protected:                                                                \
        KeyedControl control() const override { return KeyedControl::Which; } \
        std::shared_ptr<IProgressData> key() const override {                 \
            return Moorfield::Services::AssetManagement::LoadedAsset(Field);  \
        }                                                                     \
        std::string keyPath() const override { return Field.path(); }         \
        const char* stepName() const override { return #Name; }               \
        bool waits() const override { return Waits; }                         \
        std::string unassignedLine() const override;                          \
    };

MOORFIELD_KEYED_STEP(DimKeyedStep, DimBusinessCard, BusinessCard, AssetReferenceBusinessData,
                     _businessDataAssetreference, true)
MOORFIELD_KEYED_STEP(DimKeyedStep, DimCharacterCard, CharacterCard, AssetReferenceAbstractCharacterData,
                     _abstractCharacterDataAssetReference, true)
MOORFIELD_KEYED_STEP(DimKeyedStep, DimMapCharacter, MapCharacter, AssetReferenceAbstractCharacterData,
                     _abstractCharacterDataAssetreference, false)
MOORFIELD_KEYED_STEP(DimKeyedStep, DimUpgradeCostumeButton, CostumeUpgradeButton, AssetReferenceCostumeData,
                     assetReferenceCostumeData, false)
MOORFIELD_KEYED_STEP(DimKeyedStep, DimRepeaterCollectButton, RepeaterCollectButton,
                     AssetReferenceRepeaterData, _repeaterDataAssetReference, false)
MOORFIELD_KEYED_STEP(FingerKeyedStep, ShowFingerOnRepeaterCollectButton, RepeaterCollectButton,
                     AssetReferenceRepeaterData, _abstractCharacterDataAssetReference, false)
MOORFIELD_KEYED_STEP(FingerKeyedStep, ShowFingerOnBusinessCard, BusinessCard, AssetReferenceBusinessData,
                     _businessDataAssetreference, true)
MOORFIELD_KEYED_STEP(FingerKeyedStep, ShowFingerOnCharacterCard, CharacterCard,
                     AssetReferenceAbstractCharacterData, _abstractCharacterDataAssetReference, true)
MOORFIELD_KEYED_STEP(FingerKeyedStep, ShowFingerOnUpgradeCostumeButton, CostumeUpgradeButton,
                     AssetReferenceCostumeData, assetReferenceCostumeData, false)
MOORFIELD_KEYED_STEP(HighlightKeyedStep, HighlightBusinessCard, BusinessCardButton,
                     AssetReferenceBusinessData, _businessDataAssetreference, true)

#undef MOORFIELD_KEYED_STEP

// The card glows with "Glow" / "StopGlow".
class HighlightCharacterCard : public HighlightKeyedStep {
public:
    AssetReferenceAbstractCharacterData _abstractCharacterDataAssetReference;

protected:
    KeyedControl control() const override { return KeyedControl::CharacterCard; }
    std::shared_ptr<IProgressData> key() const override {
        return Moorfield::Services::AssetManagement::LoadedAsset(_abstractCharacterDataAssetReference);
    }
    std::string keyPath() const override { return _abstractCharacterDataAssetReference.path(); }
    const char* stepName() const override { return "HighlightCharacterCard"; }
    bool waits() const override { return true; }
    const char* glowStart() const override { return "Glow"; }
    const char* glowStop() const override { return "StopGlow"; }
};

class HighlightUpgradeCostumeButton : public HighlightKeyedStep {
public:
    AssetReferenceCostumeData assetReferenceCostumeData;

protected:
    KeyedControl control() const override { return KeyedControl::CostumeUpgradeButton; }
    std::shared_ptr<IProgressData> key() const override {
        return Moorfield::Services::AssetManagement::LoadedAsset(assetReferenceCostumeData);
    }
    std::string keyPath() const override { return assetReferenceCostumeData.path(); }
    const char* stepName() const override { return "HighlightUpgradeCostumeButton"; }
    bool waits() const override { return false; }
    std::string unassignedLine() const override {
        return "HighlightUpgradeCostumeButton: no costume is assigned";
    }
    std::string missingLine() const override {
        return "Cannot highlight the upgrade button because CostumeUpgradeButton is null.";
    }
};

// Points at the business's map panel and scrolls the map to it (not waited
// for); without a panel it keeps the target of its last run, and without
// that the finger goes under the effects container.
class ShowFingerOnBusiness : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceBusinessData _targetBusinessDataAssetReference;
    Engine::Ref<Engine::Node> _parentContainer;
};

// --- the store's cards ---

// The kinds of store card the steps name.
enum class StoreCardType : int32_t { Trunks = 0, Liquor = 1, ZoltCoins = 2, TimeSkip = 3 };

// What the store-card steps share: the card's fields, and the card the last
// run found. Each waits (at most kTargetWaitSeconds) until the store is the
// current screen, then takes the trunk card of the crate or the card at
// _index of its list, and (unless it takes the lifted card under the dim)
// scrolls the store to it and waits for the scroll. A Trunks step without a
// crate, or a type it does not know, looks up nothing and scrolls nowhere:
// it takes the card of its last run, if that is still there. A card the
// store does not show, or the store not shown, ends the step with its line.
class StoreCardStep {
public:
    virtual ~StoreCardStep() = default;
    StoreCardType _storeCardType = StoreCardType::Trunks;
    AssetReferenceCrateData _crateDataAssetReference;
    int32_t _index = 0;

protected:
    virtual const char* stepName() const = 0;
    // The card of the last run, kept on the step.
    virtual Engine::Ref<Engine::Node>& keptCard() = 0;
    // Finds the card into keptCard(); *line is the error line when none.
    // `liftedOnly`: with the dim up only the lifted card counts, and the
    // store does not scroll.
    Engine::Routine FindCard(IPlotPointDelegate& plotPoint, bool liftedOnly, std::string* line);
};

// Lifts the card above the dim once the store has scrolled to it.
class DimStoreCard : public PlotPointAction, public StoreCardStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Ref<Engine::Node> _card;

protected:
    const char* stepName() const override { return "DimStoreCard"; }
    Engine::Ref<Engine::Node>& keptCard() override { return _card; }
};

// Points at the card (with the dim up, at the lifted card, no scroll).
class ShowFingerOnStoreCard : public FloatingFingerPlotPointAction, public StoreCardStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Ref<Engine::Node> _parentContainer;

protected:
    const char* stepName() const override { return "ShowFingerOnStoreCard"; }
    Engine::Ref<Engine::Node>& keptCard() override { return _parentContainer; }
};

// No glow; a tap on any button of the card ends the step, and so does the
// card going, or the store closing, before it (as a tap would). The step's
// listeners leave every button however it ends.
class HighlightStoreCard : public PlotPointAction, public StoreCardStep {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Engine::Ref<Engine::Node> _card;

protected:
    const char* stepName() const override { return "HighlightStoreCard"; }
    Engine::Ref<Engine::Node>& keptCard() override { return _card; }
};

// Registers the store-card steps with the field registry. Idempotent.
void RegisterStoreCardStepTypes();

// --- end of the store's cards ---

// Registers the steps with the field registry. Idempotent.
void RegisterControlStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay

MOORFIELD_ENUM_FIELD(
    Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::ActionableCloseButtonScreens);
MOORFIELD_ENUM_FIELD(MultiBuyState);
MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::StoreCardType);
