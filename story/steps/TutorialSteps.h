#pragma once
// The tutorial steps: they dim the live game and lift one control above the
// dim, point the finger at it, make it glow and wait for the player's tap on
// it, or wait for what the player does in the game (a business bought,
// collected from or upgraded), and play another sequence as one step.
//
// A step whose target is not there waits for it at most kTargetWaitSeconds
// (real seconds) and then logs "STEP: ... not found" and ends, so a tutorial
// that meets a missing control goes on instead of hanging. A step that waits
// for the player's tap or action drops its listeners when its run is
// abandoned; a highlight also stops its glow and takes the dim and the
// finger down.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "core/text/LocalizableString.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/RecordFields.h"
#include "engine/Object.h"
#include "story/ports/TutorialTargets.h"
#include "story/records/PlotPointActions.h"
#include "story/tutorial/FloatingFinger.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

// The longest a step waits for its target to appear.
inline constexpr double kTargetWaitSeconds = 10;

using BottomHudButtons = TutorialTargets::HudButton;
using MapButtons = TutorialTargets::MapButton;
// The HUD's currency bars; All takes the three in the order cash, liquor, ZoltCoins.
enum class CurrencyBars : int32_t { CashBar = 0, LiquorBar = 1, ZoltCoinsBar = 2, All = 3 };

// --- dim steps ---

class DimBottomHudButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    BottomHudButtons _bottomHudButton = BottomHudButtons::BusinessScreen;
};

class DimCurrencyBar : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    CurrencyBars _currencyBar = CurrencyBars::CashBar;
};

// Scrolls the map to the business (not again once a run has seen the scroll
// end), waits a second, and lifts the panel's button.
class DimMapButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _targetBusinessDataAssetReference;
    MapButtons _mapButton = MapButtons::AddCustomer;
    // Run-time state: set by the map's scroll callback, kept between runs.
    bool hasFinishedScrolling = false;
};

class RemoveDim : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// --- finger steps ---

class FloatingFingerPlotPointAction : public PlotPointAction {
public:
    FloatingFingerState _fingerState = FloatingFingerState::Stationary;
    float _x = 0;
    float _y = 0;
    bool _flip = false;
    // What the finger says in its bubble: what to tap and why; empty: no bubble.
    Moorfield::Services::Localization::LocalizableString _text;

protected:
    // Places the finger on `target`; nothing when it is null.
    void PlaceFinger(Engine::Node* target) const;
};

class ShowFingerOnBottomHudButton : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    BottomHudButtons _bottomHudButton = BottomHudButtons::BusinessScreen;
    Engine::Ref<Engine::Node> _parentContainer;
};

class ShowFingerOnCurrencyBar : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    CurrencyBars _currencyBar = CurrencyBars::CashBar;
    Engine::Ref<Engine::Node> _parentContainer;
};

class ShowFingerOnMapButton : public FloatingFingerPlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    MapButtons _mapButton = MapButtons::AddCustomer;
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _targetBusinessDataAssetreference;
    Engine::Ref<Engine::Node> _parentContainer;
};

class HideFloatingFinger : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// --- highlight steps ---

class HighlightBottomHudButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    BottomHudButtons _bottomHudButton = BottomHudButtons::BusinessScreen;
};

class HighlightMapButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _targetBusinessDataAssetReference;
    MapButtons _mapButton = MapButtons::AddCustomer;
};

// --- wait steps ---

class WaitForBuyBusiness : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _businessDataAssetreference;
};

// Ends at the _count-th collect of the business after the step started
// (the first for 1 or less).
class WaitForCollect : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _businessDataAssetreference;
    int32_t _count = 1;
};

class WaitForUpgradeBusiness : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _businessDataAssetreference;
    int32_t _level = 0;
};

class WaitForDuration : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    float _duration = 0;
};

// Plays another sequence in a scene of its own and waits for its end; the
// outer scene lets taps through meanwhile.
class PlayPlotPoint : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    void OnClose(IPlotPointDelegate& plotPoint) override;
    const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& GetPlotPointReference()
        const {
        return _plotPointAssetReference;
    }
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData _plotPointAssetReference;
    bool _isOverlay = false;
    // Run-time state of the asset: false while its nested sequence plays.
    bool complete = true;
};

// Registers the steps with the field registry. Idempotent.
void RegisterTutorialStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay

MOORFIELD_ENUM_FIELD(TutorialTargets::HudButton);
MOORFIELD_ENUM_FIELD(TutorialTargets::MapButton);
MOORFIELD_ENUM_FIELD(Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::CurrencyBars);
MOORFIELD_ENUM_FIELD(FloatingFingerState);
