#include "story/steps/ControlSteps.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/steps/OverlaySupport.h"
#include "story/steps/StepSupport.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

// The control, live or (with the dim up) lifted; null when not there.
Engine::Node* Find(TutorialTargets* targets, Control control, bool needButton) {
    Engine::Node* node = Support::LiftedOrLive(targets ? targets->ControlNode(control) : nullptr);
    if (node == nullptr || !node->activeInHierarchy())
        return nullptr;
    return !needButton || node->GetComponent<Engine::Button>() != nullptr ? node : nullptr;
}

// The control, waited for when it comes with a screen or a dialog.
Engine::Routine FindControl(TutorialTargets* targets, Control control, bool needButton,
                            Engine::Ref<Engine::Node>* found) {
    if (!ControlComesLater(control)) {
        *found = Find(targets, control, needButton);
        co_return;
    }
    Engine::Routine wait =
        Support::WaitForNode([targets, control, needButton] { return Find(targets, control, needButton); },
                             kTargetWaitSeconds, found);
    co_yield std::move(wait);
}

std::string NotFound(const char* step, Control control) {
    return std::string(step) + ": " + ControlName(control) + " not found";
}

TutorialTargets::CurrencyBar BarOf(CurrencyBars bar) {
    switch (bar) {
        case CurrencyBars::LiquorBar:
            return TutorialTargets::CurrencyBar::Liquor;
        case CurrencyBars::ZoltCoinsBar:
            return TutorialTargets::CurrencyBar::ZoltCoins;
        case CurrencyBars::CashBar:
        case CurrencyBars::All:
            break;
    }
    return TutorialTargets::CurrencyBar::Cash;
}

}  // namespace

const char* ControlName(Control control) {
    switch (control) {
        case Control::BossFightButton:
            return "the boss-fight button";
        case Control::MultiplierButton:
            return "the multiplier button";
        case Control::EventButton:
            return "the event button";
        case Control::EventTracker:
            return "the event tracker";
        case Control::PromoButton:
            return "the promo button";
        case Control::BusinessUpgradeScreenClose:
            return "the business screen's close button";
        case Control::StoreScreenClose:
            return "the store's close button";
        case Control::CharacterScreenClose:
            return "the character screen's close button";
        case Control::EndSeasonDialogButton:
            return "the end-season dialog's button";
        case Control::UpgradeBusinessDialogButton:
            return "the upgrade-business dialog's button";
        case Control::UpgradeCharacterDialogButton:
            return "the upgrade-card dialog's button";
        case Control::UnlockWithShardsButton:
            return "the unlock-ready dialog's button";
    }
    return "a control";
}

bool ControlComesLater(Control control) {
    switch (control) {
        case Control::BusinessUpgradeScreenClose:
        case Control::StoreScreenClose:
        case Control::CharacterScreenClose:
        case Control::EndSeasonDialogButton:
        case Control::UpgradeBusinessDialogButton:
        case Control::UpgradeCharacterDialogButton:
            return true;
        default:
            return false;
    }
}

Control CloseButtonOf(ActionableCloseButtonScreens screen) {
    switch (screen) {
        case ActionableCloseButtonScreens::StoreScreen:
            return Control::StoreScreenClose;
        case ActionableCloseButtonScreens::CharacterScreen:
            return Control::CharacterScreenClose;
        case ActionableCloseButtonScreens::BusinessUpgradeScreen:
            break;
    }
    return Control::BusinessUpgradeScreenClose;
}

Engine::Routine DimControlStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const Control which = control();
    Engine::Ref<Engine::Node> target;
    {
        Engine::Routine find = FindControl(targets, which, false, &target);
        co_yield std::move(find);
    }
    if (!target) {
        Support::LogError(NotFound(stepName(), which));
        co_return;
    }
    Engine::Routine lift = Support::Lift(std::vector<Engine::Node*>(1, target.Get()));
    co_yield std::move(lift);
}

Engine::Routine FingerControlStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const Control which = control();
    Engine::Ref<Engine::Node> target;
    {
        Engine::Routine find = FindControl(targets, which, false, &target);
        co_yield std::move(find);
    }
    _parentContainer = target.Get();
    if (!target) {
        Support::LogError(NotFound(stepName(), which));
        co_return;
    }
    PlaceFinger(target.Get());
}

Engine::Routine HighlightControlStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const Control which = control();
    Engine::Ref<Engine::Node> target;
    {
        Engine::Routine find = FindControl(targets, which, true, &target);
        co_yield std::move(find);
    }
    if (!target) {
        Support::EndHighlightWithoutTarget(plotPoint, NotFound(stepName(), which));
        co_return;
    }
    Engine::Routine highlight = Support::HighlightButtonUntilTapped(plotPoint, target.Get());
    co_yield std::move(highlight);
}

Engine::Routine HighlightCurrencyBar::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    std::vector<TutorialTargets::CurrencyBar> wanted;
    if (_currencyBar == CurrencyBars::All)
        wanted = {TutorialTargets::CurrencyBar::Cash, TutorialTargets::CurrencyBar::Liquor,
                  TutorialTargets::CurrencyBar::ZoltCoins};
    else
        wanted = {BarOf(_currencyBar)};
    std::vector<TutorialTargets::CurrencyBar> bars;
    std::vector<Engine::Node*> nodes;
    for (const TutorialTargets::CurrencyBar bar : wanted)
        if (Engine::Node* node = Support::LiftedOrLive(targets ? targets->CurrencyBarNode(bar) : nullptr)) {
            bars.push_back(bar);
            nodes.push_back(node);
        }
    if (nodes.empty()) {
        Support::EndHighlightWithoutTarget(
            plotPoint,
            "HighlightCurrencyBar: bar " + std::to_string(static_cast<int32_t>(_currencyBar)) + " not found");
        co_return;
    }
    Support::Highlight highlight(plotPoint, nodes,
                                 [](std::function<void()>) { return Engine::Subscription{}; });
    Support::Highlight* const lit = &highlight;
    // The bars' own actions come back however the step ends.
    const Support::OnExit restore([targets, bars] {
        for (const TutorialTargets::CurrencyBar bar : bars)
            targets->SetCurrencyBarPress(bar, {});
    });
    for (const TutorialTargets::CurrencyBar bar : bars)
        targets->SetCurrencyBarPress(bar, [lit] { lit->Tapped(); });
    Engine::Subscription anywhere;
    if (tapAnywhereToContinue) {
        if (Engine::Node* dim = PlotPointDialog::dimScreen()) {
            auto* button = dim->GetComponent<Engine::Button>();
            if (button == nullptr)
                button = dim->AddComponent<Engine::Button>();
            anywhere = button->onClick.Subscribe([lit] { lit->Tapped(); });
        } else {
            Engine::Log(Engine::LogType::Warning,
                        "HighlightCurrencyBar: tap anywhere to continue needs the dim, and none is up");
        }
    }
    while (!highlight.complete())
        co_yield nullptr;
    anywhere = {};
    highlight.Finish();
}

void RegisterControlStepTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<DimBossFightButton, PlotPointAction>("DimBossFightButton", {});
        Fields::Register<DimMultiplierButton, PlotPointAction>("DimMultiplierButton", {});
        Fields::Register<DimEventButton, PlotPointAction>("DimEventButton", {});
        Fields::Register<DimEventTracker, PlotPointAction>("DimEventTracker", {});
        Fields::Register<DimPromoButton, PlotPointAction>("DimPromoButton", {});
        Fields::Register<DimEndSeasonDialogButton, PlotPointAction>("DimEndSeasonDialogButton", {});
        Fields::Register<DimUpgradeBusinessButton, PlotPointAction>("DimUpgradeBusinessButton", {});
        Fields::Register<DimUpgradeCharacterButton, PlotPointAction>("DimUpgradeCharacterButton", {});
        Fields::Register<DimUnlockWithShardsButton, PlotPointAction>("DimUnlockWithShardsButton", {});
        Fields::Register<DimScreenCloseButton, PlotPointAction>(
            "DimScreenCloseButton", {Fields::Field("_screenID", &DimScreenCloseButton::_screenID)});
#define MOORFIELD_FINGER_FIELDS(Step)                                                   \
    Fields::Field("_fingerState", &Step::_fingerState), Fields::Field("_x", &Step::_x), \
        Fields::Field("_y", &Step::_y), Fields::Field("_flip", &Step::_flip)
        Fields::Register<ShowFingerOnBossFightButton, PlotPointAction>(
            "ShowFingerOnBossFightButton", {MOORFIELD_FINGER_FIELDS(ShowFingerOnBossFightButton)});
        Fields::Register<ShowFingerOnMultiplierButton, PlotPointAction>(
            "ShowFingerOnMultiplierButton", {MOORFIELD_FINGER_FIELDS(ShowFingerOnMultiplierButton)});
        Fields::Register<ShowFingerOnEventButton, PlotPointAction>(
            "ShowFingerOnEventButton", {MOORFIELD_FINGER_FIELDS(ShowFingerOnEventButton)});
        Fields::Register<ShowFingerOnEventTracker, PlotPointAction>(
            "ShowFingerOnEventTracker", {MOORFIELD_FINGER_FIELDS(ShowFingerOnEventTracker)});
        Fields::Register<ShowFingerOnPromoButton, PlotPointAction>(
            "ShowFingerOnPromoButton", {MOORFIELD_FINGER_FIELDS(ShowFingerOnPromoButton)});
        Fields::Register<ShowFingerOnEndSeasonDialogButton, PlotPointAction>(
            "ShowFingerOnEndSeasonDialogButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnEndSeasonDialogButton)});
        Fields::Register<ShowFingerOnUpgradeBusinessButton, PlotPointAction>(
            "ShowFingerOnUpgradeBusinessButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnUpgradeBusinessButton)});
        Fields::Register<ShowFingerOnUpgradeCharacterButton, PlotPointAction>(
            "ShowFingerOnUpgradeCharacterButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnUpgradeCharacterButton)});
        Fields::Register<ShowFloatingFingerOnUnlockWithShardsButton, PlotPointAction>(
            "ShowFloatingFingerOnUnlockWithShardsButton",
            {MOORFIELD_FINGER_FIELDS(ShowFloatingFingerOnUnlockWithShardsButton)});
        Fields::Register<ShowFingerOnScreenCloseButton, PlotPointAction>(
            "ShowFingerOnScreenCloseButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnScreenCloseButton),
             Fields::Field("_screenID", &ShowFingerOnScreenCloseButton::_screenID)});
#undef MOORFIELD_FINGER_FIELDS
        Fields::Register<HighlightBossFightButton, PlotPointAction>("HighlightBossFightButton", {});
        Fields::Register<HighlightMultiplierButton, PlotPointAction>("HighlightMultiplierButton", {});
        Fields::Register<HighlightEventButton, PlotPointAction>("HighlightEventButton", {});
        Fields::Register<HighlightEndSeasonDialogButton, PlotPointAction>("HighlightEndSeasonDialogButton",
                                                                          {});
        Fields::Register<HighlightUpgradeBusinessButton, PlotPointAction>("HighlightUpgradeBusinessButton",
                                                                          {});
        Fields::Register<HighlightUpgradeCharacterButton, PlotPointAction>("HighlightUpgradeCharacterButton",
                                                                           {});
        Fields::Register<HighlightScreenCloseButton, PlotPointAction>(
            "HighlightScreenCloseButton",
            {Fields::Field("_screenID", &HighlightScreenCloseButton::_screenID)});
        Fields::Register<HighlightCurrencyBar, PlotPointAction>(
            "HighlightCurrencyBar",
            {Fields::Field("_currencyBar", &HighlightCurrencyBar::_currencyBar),
             Fields::Field("tapAnywhereToContinue", &HighlightCurrencyBar::tapAnywhereToContinue)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
