/*
 * Runs the tutorial steps that point at one control of the game's screen: dim steps lift it above
 * the dim, finger steps put the finger on it, and highlight steps hold the plot point until it is
 * tapped. A step asks TutorialTargets for the node, waiting up to kTargetWaitSeconds where the
 * control may come later, then hands it to the Support routines. Dim steps leave the control
 * lifted, so the look-ups here go through LiftedOrLive to find it again in a later step. Store
 * cards need an extra record on the dim's node, because a lifted card has left its list. The two
 * Register functions at the end name the step types and their data fields to the Fields registry.
 */
#include "story/steps/ControlSteps.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"
#include "rewards/records/CrateData.h"
#include "story/PlotPointDialog.h"
#include "story/steps/OverlaySupport.h"
#include "story/steps/StepSupport.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

// The control, live or (with the dim up) lifted; null when not there.
Engine::Node* Find(TutorialTargets* targets, Control control, bool needButton) {
    // A missing targets object is turned into a null node here, so callers need not test targets
    // before searching.
    Engine::Node* node = Support::LiftedOrLive(targets ? targets->ControlNode(control) : nullptr);
    // A node that exists but is hidden counts as not there. For a waited-for control this keeps
    // the wait going until the node is really active, not merely created.
    if (node == nullptr || !node->activeInHierarchy())
        return nullptr;
    // Only a Button on the node itself counts here. The keyed search further down also accepts one
    // on a child.
    return !needButton || node->GetComponent<Engine::Button>() != nullptr ? node : nullptr;
}

// The control, waited for when it comes with a screen or a dialog.
Engine::Routine FindControl(TutorialTargets* targets, Control control, bool needButton,
                            Engine::Ref<Engine::Node>* found) {
    // A control that does not come later gets a single look in this same frame, so a missing one
    // is reported at once instead of after the time limit.
    if (!ControlComesLater(control)) {
        *found = Find(targets, control, needButton);
        co_return;
    }
    // The predicate captures its three values by copy, so it holds nothing of this frame. The
    // result goes into the caller's Ref, which must stay alive until this routine has ended; the
    // steps keep it as a local across their own yield.
    Engine::Routine wait =
        Support::WaitForNode([targets, control, needButton] { return Find(targets, control, needButton); },
                             kTargetWaitSeconds, found);
    co_yield std::move(wait);
}

// Builds the log line for a failed search. Step "DimEventButton" with Control::EventButton gives
// "DimEventButton: the event button not found".
std::string NotFound(const char* step, Control control) {
    return std::string(step) + ": " + ControlName(control) + " not found";
}

// Maps the step's setting to the bar that TutorialTargets knows. All has no single counterpart and
// falls out of the switch to Cash, as does a value outside the enum; HighlightCurrencyBar
// therefore handles All before it calls this.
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

// The words are written to fit in the middle of a log sentence, article included. The switch has
// no default, so a compiler that warns about unhandled enumerators can point out a new Control
// that has no name yet.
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
    // Reached only by a value outside the listed enumerators.
    return "a control";
}

// True for the controls that a screen or dialog brings with it, which FindControl then polls for.
// A control added to the enum falls to the default and gets one look only, so one that opens with
// a screen has to be listed here.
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

// Business upgrade is both a named case and the fallback: a number outside the enum also ends at
// BusinessUpgradeScreenClose, so the function gives a usable Control for whatever value it is
// handed.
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

// Searches without asking for a button, since lifting needs only the node. The step ends when the
// lift routine does; a failed search is logged and the step ends with nothing lifted, so the plot
// point is not held up.
Engine::Routine DimControlStep::Perform(IPlotPointDelegate& plotPoint) {
    // Perform is a coroutine, and its frame can outlive the caller's hold on the step. The shared
    // pointer kept in the frame keeps the step's fields valid across each yield; the other steps
    // do the same.
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const Control which = control();
    // A Ref and not a raw pointer, because the node may be destroyed while the routine is
    // suspended. The Ref then tests false, which is what the check after the search relies on.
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

// Same search as the dim step, then the finger is placed and the routine ends at once: it does not
// wait for a tap. The highlight steps do the waiting.
Engine::Routine FingerControlStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const Control which = control();
    Engine::Ref<Engine::Node> target;
    {
        Engine::Routine find = FindControl(targets, which, false, &target);
        co_yield std::move(find);
    }
    // Set before the null test on purpose: a failed search also clears the container that an
    // earlier run of the same step may have left.
    _parentContainer = target.Get();
    if (!target) {
        Support::LogError(NotFound(stepName(), which));
        co_return;
    }
    PlaceFinger(target.Get());
}

// Asks for a node that carries a Button, because the step can end only by a tap on it. When none
// is found it must still end the highlight through EndHighlightWithoutTarget, which takes the plot
// point; the dim and finger steps only log and return.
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

// Lights one currency bar or all three and ends on the first tap of any of them, or of the dim
// when tapAnywhereToContinue is set. The bars are looked up once, without a wait. Bars that are
// not found are left out, and the step gives up only when none is left.
Engine::Routine HighlightCurrencyBar::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    std::vector<TutorialTargets::CurrencyBar> wanted;
    if (_currencyBar == CurrencyBars::All)
        wanted = {TutorialTargets::CurrencyBar::Cash, TutorialTargets::CurrencyBar::Liquor,
                  TutorialTargets::CurrencyBar::ZoltCoins};
    else
        wanted = {BarOf(_currencyBar)};
    // Filled together, so entry i of one belongs to entry i of the other. Only bars in this list
    // get their press replaced, and only these are put back. With All and no liquor bar, for
    // example, both lists hold cash and then ZoltCoins.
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
    // The subscribe function returns an empty Subscription because the taps do not come from one
    // button's onClick. They are wired below through SetCurrencyBarPress and the dim, and reach
    // the highlight by calling Tapped.
    Support::Highlight highlight(plotPoint, nodes,
                                 [](std::function<void()>) { return Engine::Subscription{}; });
    // The handlers keep this raw pointer into the coroutine frame, so none may outlive the
    // highlight. The order of the locals sees to that: restore and anywhere are declared after it
    // and so are destroyed before it, even when the routine is dropped halfway.
    Support::Highlight* const lit = &highlight;
    // The bars' own actions come back however the step ends.
    const Support::OnExit restore([targets, bars] {
        // An empty function takes the step's press handler off the bar.
        for (const TutorialTargets::CurrencyBar bar : bars)
            targets->SetCurrencyBarPress(bar, {});
    });
    for (const TutorialTargets::CurrencyBar bar : bars)
        targets->SetCurrencyBarPress(bar, [lit] { lit->Tapped(); });
    Engine::Subscription anywhere;
    // The dim may have no Button of its own, so one is added on demand. It stays on the dim
    // afterwards; only the subscription is dropped, and a later step finds the same Button and
    // does not add a second.
    if (tapAnywhereToContinue) {
        if (Engine::Node* dim = PlotPointDialog::dimScreen()) {
            auto* button = dim->GetComponent<Engine::Button>();
            if (button == nullptr)
                button = dim->AddComponent<Engine::Button>();
            anywhere = button->onClick.Subscribe([lit] { lit->Tapped(); });
        } else {
            // Only a warning, as the step can still be ended by tapping one of the bars.
            Engine::Log(Engine::LogType::Warning,
                        "HighlightCurrencyBar: tap anywhere to continue needs the dim, and none is up");
        }
    }
    // A null yield hands control back and lets the routine be resumed later, so the flag is polled
    // and the tap handler itself only has to call Tapped.
    while (!highlight.complete())
        co_yield nullptr;
    // The dim's handler goes before Finish, so a further tap on the dim cannot reach a highlight
    // that is being wound up.
    anywhere = {};
    highlight.Finish();
}

// Sets the multi-buy state first when asked to, so that the button already shows the wanted state
// when it lights up. Without targets the forcing is skipped, and the base step then reports the
// missing button.
Engine::Routine HighlightMultiplierButton::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    if (_forceState)
        if (TutorialTargets* const targets = plotPoint.tutorialTargets())
            targets->ForceMultiBuyState(static_cast<int32_t>(_stateToSet));
    // The qualified call picks the base version directly. An unqualified Perform would be a
    // virtual call back into this override and would recurse without end.
    Engine::Routine highlight = HighlightControlStep::Perform(plotPoint);
    co_yield std::move(highlight);
}

// --- the goal panel's claim button ---

namespace {

// The goal's claim button, lifted or live, when it shows (with a button when
// asked for); null otherwise.
Engine::Node* ShownClaimButton(TutorialTargets* targets, const AssetReferenceGoalTargetData& goal,
                               bool needButton) {
    // Goes through LiftedOrLive so that the finger and highlight steps still find the button after
    // DimGoalDisplay has lifted it out of the panel.
    Engine::Node* node = Support::LiftedOrLive(targets ? targets->GoalClaimButton(goal) : nullptr);
    if (node == nullptr || !node->activeInHierarchy())
        return nullptr;
    return !needButton || node->GetComponent<Engine::Button>() != nullptr ? node : nullptr;
}

// Tells a step set up without a goal from a goal that the panel lacks, since the first is a matter
// of the step's data and the second of the game's state at that moment.
std::string GoalNotShown(const char* step, const AssetReferenceGoalTargetData& goal) {
    if (!goal.IsAssetPathAssigned())
        return std::string(step) + ": no goal is assigned";
    return std::string(step) + ": the goal panel does not show " + goal.path();
}

}  // namespace

// Works in three stages: a limited wait for the panel to take up the goal, an unlimited wait for
// the goal to become claimable with no presentation playing, and a limited wait for the button to
// be active. Failure in any stage leaves the button Ref empty, so a single check at the end
// reports them all.
Engine::Routine DimGoalDisplay::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // A reference into the step itself. The lambdas below capture it by reference too, which holds
    // only because self keeps the step alive for the whole routine.
    const AssetReferenceGoalTargetData& goal = _goalTargetDataAssetReference;
    // Tested first because the waits below call through targets without a further check, and a
    // goal with no path would only run into the time limit.
    if (targets == nullptr || !goal.IsAssetPathAssigned()) {
        Support::LogError(GoalNotShown("DimGoalDisplay", goal));
        co_return;
    }
    // The panel takes up the goal (the map made, its refresh run).
    bool shown = false;
    {
        Engine::Routine wait =
            Support::WaitUntil([targets, &goal] { return targets->GoalClaimButton(goal) != nullptr; },
                               kTargetWaitSeconds, &shown);
        co_yield std::move(wait);
    }
    // Then, with no limit, for the goal to be claimable with nothing playing
    // on the map; a goal that leaves the panel meanwhile ends the step.
    while (shown && !(targets->PresentationsClear() && targets->CanClaimGoal(goal))) {
        // The goal is looked up again after every yield, so a goal that goes away ends the loop
        // instead of waiting for a claim that can no longer come. If the first wait timed out,
        // shown is false and the loop body never runs.
        co_yield nullptr;
        shown = targets->GoalClaimButton(goal) != nullptr;
    }
    Engine::Ref<Engine::Node> button;
    if (shown) {
        // The claim button shows from the panel's next refresh on.
        Engine::Routine wait = Support::WaitForNode(
            [targets, &goal] { return ShownClaimButton(targets, goal, false); }, kTargetWaitSeconds, &button);
        co_yield std::move(wait);
    }
    if (!button) {
        Support::LogError(GoalNotShown("DimGoalDisplay", goal));
        co_return;
    }
    // The wait above ran with needButton false, so an active node is enough here; whether it can
    // be pressed is checked by HighlightGoalDisplay.
    Engine::Routine lift = Support::Lift(std::vector<Engine::Node*>(1, button.Get()));
    co_yield std::move(lift);
}

// Takes one look and does not wait, unlike DimGoalDisplay. In a sequence it therefore relies on
// the claim button being active already, which it is once the dim step has ended with success. The
// raw pointer is fine because nothing yields between the search and PlaceFinger.
Engine::Routine ShowFingerOnGoalDisplay::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Node* target =
        ShownClaimButton(plotPoint.tutorialTargets(), _goalTargetDataAssetReference, false);
    // Assigned even when null, so that a container from an earlier run is not kept after a failed
    // look-up.
    _parentContainer = target;
    if (target == nullptr) {
        Support::LogError(GoalNotShown("ShowFingerOnGoalDisplay", _goalTargetDataAssetReference));
        co_return;
    }
    PlaceFinger(target);
}

// Also a single look, but with a Button required on the node. Both ways out go through the Support
// helpers that take the plot point, so the step is closed whether or not a tap was possible.
Engine::Routine HighlightGoalDisplay::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Node* button = ShownClaimButton(plotPoint.tutorialTargets(), _goalTargetDataAssetReference, true);
    if (button == nullptr) {
        Support::EndHighlightWithoutTarget(
            plotPoint, GoalNotShown("HighlightGoalDisplay", _goalTargetDataAssetReference));
        co_return;
    }
    Engine::Routine highlight = Support::HighlightButtonUntilTapped(plotPoint, button);
    co_yield std::move(highlight);
}

// --- the unlock-ready dialog ---

Engine::Routine HighlightUnlockWithShardsButton::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // Held as a Ref because the player can close the dialog while the step waits; the loop below
    // uses it to notice that.
    const Engine::Ref<Engine::Node> dialog(targets ? targets->OpenUnlockReadyDialog() : nullptr);
    // With no such dialog open there is nothing to unlock, so the overlay is taken down and the
    // step ends without an error line.
    if (!dialog) {
        Support::TakeDownOverlay();
        co_return;
    }
    // The press only marks the step; the dialog is closed from here, outside
    // its own button's dispatch.
    Support::Highlight highlight(plotPoint, {}, [targets, dialog](std::function<void()> pressed) {
        return targets->OnUnlockPressed(dialog.Get(), std::move(pressed));
    });
    // Two things end the wait: the press, or the dialog going away. Which of them it was is read
    // from complete() afterwards, not from the dialog, since both can have happened by the time
    // the routine resumes.
    while (!highlight.complete() && dialog)
        co_yield nullptr;
    if (!highlight.complete()) {
        // Closed without the unlock: the step ends as the press would, with nothing awarded.
        Support::LogError(
            "HighlightUnlockWithShardsButton: the unlock-ready dialog closed without the unlock");
        highlight.Tapped();
    } else if (dialog) {
        // The award is made only here, after a real press and with the dialog still there. A
        // dialog that is gone by this point is not touched, whichever way the step came to its
        // end.
        targets->CloseAndAwardUnlock(dialog.Get());
    }
    highlight.Finish();
}

// --- keyed ---

// The keyed control, live or lifted; *unassigned tells a reference that
// names nothing.
Engine::Routine FindKeyed(IPlotPointDelegate& plotPoint, const KeyedStep& step, KeyedControl control,
                          bool needButton, bool* unassigned, Engine::Ref<Engine::Node>* found) {
    // The results go through pointers because a coroutine cannot return them directly. On the
    // early exits *found is left as the caller made it, which is empty, so callers test the Ref
    // first and use *unassigned only to choose the log line.
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<IProgressData> key = step.key();
    *unassigned = step.keyPath().empty();
    // Covers both a reference that names nothing and one that names data for which key() gives no
    // object. The caller can tell them apart, because *unassigned is true only when the path is
    // empty.
    if (!key || targets == nullptr)
        co_return;
    // Holds the key by shared pointer, so the data it dereferences stays alive for as long as the
    // wait keeps calling it.
    const auto find = [targets, key, control, needButton]() -> Engine::Node* {
        Engine::Node* node = Support::LiftedOrLive(targets->KeyedControlNode(control, *key));
        if (node == nullptr || !node->activeInHierarchy())
            return nullptr;
        // Some keyed controls are cards whose Button sits on a child, so both places are searched.
        // What is returned is still the card's node, since that is what gets lifted or lit; a step
        // that needs the Button has to search for it again.
        if (!needButton)
            return node;
        Engine::Button* button = node->GetComponent<Engine::Button>();
        if (button == nullptr)
            button = node->GetComponentInChildren<Engine::Button>();
        return button ? node : nullptr;
    };
    // The step type decides whether to wait. Without waiting, a control not active in this very
    // frame counts as missing.
    if (!step.waits()) {
        *found = find();
        co_return;
    }
    Engine::Routine wait = Support::WaitForNode(find, kTargetWaitSeconds, found);
    co_yield std::move(wait);
}

namespace {

// The step's own unassigned line wins when the reference names nothing and such a line exists;
// otherwise the general line is built. Name "DimMapCharacter" with an empty path gives
// "DimMapCharacter: the control of (none) not found".
std::string KeyedMissing(const KeyedStep& step, const char* name, const std::string& path, bool unassigned,
                         const std::string& unassignedLine) {
    (void)step;
    if (unassigned && !unassignedLine.empty())
        return unassignedLine;
    return std::string(name) + ": the control of " + (path.empty() ? std::string("(none)") : path) +
           " not found";
}

}  // namespace

// Finds the keyed control, brings a list card into view, then lifts it. The scroll has to come
// before the lift, because a lifted node no longer moves with its list.
Engine::Routine DimKeyedStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Ref<Engine::Node> target;
    bool unassigned = false;
    {
        Engine::Routine find = FindKeyed(plotPoint, *this, control(), false, &unassigned, &target);
        co_yield std::move(find);
    }
    if (!target) {
        Support::LogError(KeyedMissing(*this, stepName(), keyPath(), unassigned, unassignedLine()));
        co_return;
    }
    // A card is first scrolled to the middle of its list; a character card
    // is then given a second to settle.
    const KeyedControl which = control();
    if (which == KeyedControl::BusinessCard || which == KeyedControl::CharacterCard) {
        TutorialTargets* const targets = plotPoint.tutorialTargets();
        // Shared with the callback and not a plain local: after a timeout the step goes on and may
        // end, while the list can still call back later and write to the flag.
        auto scrolled = std::make_shared<bool>(false);
        // A false result means that no scroll was started and no callback is to be expected, so
        // the wait is skipped.
        if (targets != nullptr &&
            targets->ScrollListToCard(which, target.Get(), [scrolled] { *scrolled = true; })) {
            bool ended = false;
            Engine::Routine wait =
                Support::WaitUntil([scrolled] { return *scrolled; }, kTargetWaitSeconds, &ended);
            co_yield std::move(wait);
            // A scroll that does not report its end in time is only logged. The card is still
            // lifted from wherever it stands.
            if (!ended)
                Support::LogError(std::string(stepName()) + ": the list did not end its scroll");
        }
        if (which == KeyedControl::CharacterCard)
            co_yield Engine::WaitForSeconds{1.0};
        // The scroll and the pause both suspend the routine, and the list may have dropped or
        // rebuilt the card meanwhile. The Ref is therefore tested again before its node goes to
        // Lift.
        if (!target) {
            Support::LogError(KeyedMissing(*this, stepName(), keyPath(), unassigned, unassignedLine()));
            co_return;
        }
    }
    Engine::Routine lift = Support::Lift(std::vector<Engine::Node*>(1, target.Get()));
    co_yield std::move(lift);
}

// The keyed counterpart of FingerControlStep: it waits only if the step type says so, does not
// scroll the list, and ends as soon as the finger is placed.
Engine::Routine FingerKeyedStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Ref<Engine::Node> target;
    bool unassigned = false;
    {
        Engine::Routine find = FindKeyed(plotPoint, *this, control(), false, &unassigned, &target);
        co_yield std::move(find);
    }
    _parentContainer = target.Get();
    if (!target) {
        Support::LogError(KeyedMissing(*this, stepName(), keyPath(), unassigned, unassignedLine()));
        co_return;
    }
    PlaceFinger(target.Get());
}

// Empty by default, which makes Perform use the general line of KeyedMissing. A step type may
// override it to give its own wording for a control that is assigned but not found.
std::string HighlightKeyedStep::missingLine() const {
    return {};
}

// Lights the whole card but listens to its Button, which may sit on a child. It ends on the tap or
// when the button's node goes away, so closing the screen cannot leave the plot point waiting.
Engine::Routine HighlightKeyedStep::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Ref<Engine::Node> target;
    bool unassigned = false;
    {
        Engine::Routine find = FindKeyed(plotPoint, *this, control(), true, &unassigned, &target);
        co_yield std::move(find);
    }
    if (!target) {
        // missingLine speaks for a control that was named but not found, so it is passed over when
        // the reference names nothing; KeyedMissing then picks the unassigned wording.
        const std::string missing = missingLine();
        Support::EndHighlightWithoutTarget(
            plotPoint, !unassigned && !missing.empty()
                           ? missing
                           : KeyedMissing(*this, stepName(), keyPath(), unassigned, unassignedLine()));
        co_return;
    }
    Engine::Node* card = target.Get();
    // The same order of search as in FindKeyed, the node first and then its children, so this
    // arrives at a Button of the kind the needButton search has just required.
    Engine::Button* button = card->GetComponent<Engine::Button>();
    if (button == nullptr)
        button = card->GetComponentInChildren<Engine::Button>();
    // The button's node is kept, not the card's, as its loss is what makes a tap impossible. The
    // subscribe function looks the Button up through it again and gives an empty Subscription when
    // the node is gone.
    const Engine::Ref<Engine::Node> clicks(button->node());
    Support::Highlight highlight(
        plotPoint, {card},
        [clicks](std::function<void()> tapped) {
            Engine::Node* node = clicks.Get();
            auto* b = node ? node->GetComponent<Engine::Button>() : nullptr;
            return b ? b->onClick.Subscribe(std::move(tapped)) : Engine::Subscription{};
        },
        glowStart(), glowStop());
    // A card gone before its tap (its screen closed) ends the step as a tap would.
    while (!highlight.complete() && clicks)
        co_yield nullptr;
    // Marks the step as tapped when the wait ended through the loss of the node, so Finish runs on
    // a completed highlight in both cases.
    if (!highlight.complete())
        highlight.Tapped();
    highlight.Finish();
}

// Points at the business's panel on the map, starting a scroll to it. There is no wait for the
// scroll or the panel, and this step places the finger even when the panel is missing, falling
// back to the effects container.
Engine::Routine ShowFingerOnBusiness::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<BusinessData> business =
        Moorfield::Services::AssetManagement::LoadedAsset(_targetBusinessDataAssetReference);
    // Null when the business's asset is not loaded or targets are missing, so the call through
    // targets is made only when both are there.
    Engine::Node* panel =
        business && targets
            ? Support::LiftedOrLive(targets->KeyedControlNode(KeyedControl::MapPanel, *business))
            : nullptr;
    if (panel != nullptr) {
        // The empty callback means that nobody listens for the end of the scroll; the finger is
        // placed on the panel while the map may still be moving.
        targets->ScrollToBusiness(*business, {});
        _parentContainer = panel;
    }
    // Read from the member, not from panel, so a container that is already set remains the target
    // when no panel is found this time.
    Engine::Node* target = _parentContainer.Get();
    if (target == nullptr) {
        Support::LogError("ShowFingerOnBusiness: no map panel for " +
                          (business ? business->name : _targetBusinessDataAssetReference.path()));
        target = targets ? targets->EffectsContainer() : nullptr;
    }
    PlaceFinger(target);
    // The only coroutine keyword in this function. Without it the body would be an ordinary
    // function that had to return a Routine itself.
    co_return;
}

// An empty line makes KeyedMissing fall back to its general wording, with "(none)" for the path.
// The overrides below either do the same or return a fixed sentence of their own.
std::string DimBusinessCard::unassignedLine() const {
    return {};
}
std::string DimCharacterCard::unassignedLine() const {
    return {};
}
std::string DimRepeaterCollectButton::unassignedLine() const {
    return {};
}
std::string ShowFingerOnRepeaterCollectButton::unassignedLine() const {
    return {};
}
std::string DimMapCharacter::unassignedLine() const {
    return {};
}
// The costume steps have their own sentence, which replaces the general one only when the
// reference names nothing. An assigned costume whose button is absent still gets the "not found"
// line with its path.
std::string DimUpgradeCostumeButton::unassignedLine() const {
    return "Abstract Costume Data Asset Reference is not assigned to DimUpgradeCostumeButton Action";
}
std::string ShowFingerOnBusinessCard::unassignedLine() const {
    return {};
}
std::string ShowFingerOnCharacterCard::unassignedLine() const {
    return {};
}
std::string ShowFingerOnUpgradeCostumeButton::unassignedLine() const {
    return "Costume Data Asset Reference is not assigned to ShowFingerOnUpgradeCostumeButton Action";
}
std::string HighlightBusinessCard::unassignedLine() const {
    return {};
}

// --- the store's cards ---

namespace {

// Every button on the node or below it.
void CollectButtons(Engine::Node* node, std::vector<Engine::Button*>* buttons) {
    // Goes depth first, the node's own Buttons before those of its children. The list is only
    // added to, so it must be empty at the start if it is to hold one card's buttons alone.
    for (Engine::Button* button : node->GetComponents<Engine::Button>())
        buttons->push_back(button);
    for (size_t i = 0; i < node->childCount(); ++i)
        CollectButtons(node->GetChild(i), buttons);
}

// The store cards the dim steps lifted, by the fields that named them. It
// lives on the dim's node, so it goes with the dim. A lifted card has left
// its list (its placeholder holds its place), so the list no longer gives
// it for its place; a later step under the same dim finds it here.
class LiftedStoreCards final : public Engine::Component {
public:
    // Keeps the fields of the step that lifted the card beside the card itself. The crate is held
    // by shared pointer, so its address cannot be reused by another crate while the entry exists,
    // which the comparison by address in Find depends on.
    struct Entry {
        StoreCardType type;
        std::shared_ptr<const CrateData> crate;
        int32_t index;
        Engine::Ref<Engine::Node> card;
    };

    // Creates the component on first use. With no dim up nothing is recorded, so it has to be
    // called after the lift, while the dim is still there.
    static void Record(StoreCardType type, std::shared_ptr<const CrateData> crate, int32_t index,
                       Engine::Node* card) {
        Engine::Node* dim = PlotPointDialog::dimScreen();
        if (dim == nullptr || card == nullptr)
            return;
        auto* record = dim->GetComponent<LiftedStoreCards>();
        if (record == nullptr)
            record = dim->AddComponent<LiftedStoreCards>();
        record->_entries.push_back({type, std::move(crate), index, Engine::Ref<Engine::Node>(card)});
    }
    // The lifted card the fields name; null when none is lifted now.
    static Engine::Node* Find(StoreCardType type, const CrateData* crate, int32_t index) {
        Engine::Node* dim = PlotPointDialog::dimScreen();
        const auto* record = dim ? dim->GetComponent<LiftedStoreCards>() : nullptr;
        if (record == nullptr)
            return nullptr;
        // Newest first, so a card lifted again for the same fields is preferred over its older
        // entry. A matching entry whose card is gone does not end the search; an older match is
        // still tried.
        for (auto it = record->_entries.rbegin(); it != record->_entries.rend(); ++it) {
            // Trunks match by crate alone and the other types by index alone. A Trunks entry
            // recorded with index 0 is found by a step with index 3 if the crate is the same,
            // while a Liquor entry with index 2 answers only to index 2.
            const bool named = it->type == type && (type == StoreCardType::Trunks ? it->crate.get() == crate
                                                                                  : it->index == index);
            if (named)
                if (Engine::Node* card = Support::LiftedOrLive(it->card.Get()))
                    return card;
        }
        return nullptr;
    }

private:
    // Entries are only added here. Dead cards stay in the list as empty Refs, and the list ends
    // with the dim's node.
    std::vector<Entry> _entries;
};

// Asked again after each wait, because the player can leave the store while a step is suspended.
bool StoreShown(TutorialTargets* targets) {
    return targets != nullptr && targets->CurrentScreen() == ScreenID::Store;
}

// Names the card for the log by the field that identifies it: the crate's path for Trunks, the
// index for the others. Liquor with index 2 gives "liquor card 2", and a type outside the enum
// gives its number.
std::string CardName(StoreCardType type, const std::string& cratePath, int32_t index) {
    switch (type) {
        case StoreCardType::Trunks:
            return "trunk card for " + (cratePath.empty() ? std::string("(none)") : cratePath);
        case StoreCardType::Liquor:
            return "liquor card " + std::to_string(index);
        case StoreCardType::ZoltCoins:
            return "ZoltCoins card " + std::to_string(index);
        case StoreCardType::TimeSkip:
            return "time-skip card " + std::to_string(index);
    }
    return "card of type " + std::to_string(static_cast<int32_t>(type));
}

}  // namespace

// The shared search of the store card steps. It leaves its result in keptCard(), the member each
// step type supplies, and reports failure by filling *line; on success *line is not touched, so
// callers pass an empty string and test it. liftedOnly means that the dim is already up: lifted
// cards are then looked for and the list is not scrolled.
Engine::Routine StoreCardStep::FindCard(IPlotPointDelegate& plotPoint, bool liftedOnly, std::string* line) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::string name = stepName();
    {
        bool shown = false;
        Engine::Routine wait =
            Support::WaitUntil([targets] { return StoreShown(targets); }, kTargetWaitSeconds, &shown);
        co_yield std::move(wait);
        // Leaves before anything is looked up, so a card kept from an earlier run is not
        // disturbed.
        if (!shown) {
            *line = name + ": the store is not shown";
            co_return;
        }
    }
    // The look-up this step's fields make; none for a Trunks step without
    // its crate or a type this game does not know.
    const std::shared_ptr<CrateData> crate =
        Moorfield::Services::AssetManagement::LoadedAsset(_crateDataAssetReference);
    bool lookUp = false;
    TutorialTargets::StoreCard kind = TutorialTargets::StoreCard::Trunks;
    switch (_storeCardType) {
        case StoreCardType::Trunks:
            // A trunk card is identified by its crate, so without a loaded crate there is nothing
            // to look up. The other types need only the index.
            lookUp = crate != nullptr;
            break;
        case StoreCardType::Liquor:
            lookUp = true;
            kind = TutorialTargets::StoreCard::Liquor;
            break;
        case StoreCardType::ZoltCoins:
            lookUp = true;
            kind = TutorialTargets::StoreCard::ZoltCoins;
            break;
        case StoreCardType::TimeSkip:
            lookUp = true;
            kind = TutorialTargets::StoreCard::TimeSkip;
            break;
    }
    // The last run's card, which a step that looks nothing up keeps.
    const Engine::Ref<Engine::Node> previous = keptCard();
    if (lookUp) {
        Engine::Node* live = targets->StoreCardNode(kind, crate.get(), _index);
        // A hidden card is treated as absent, which lets the record of lifted cards have its turn.
        if (live != nullptr && !live->activeInHierarchy())
            live = nullptr;
        Engine::Node* found = liftedOnly ? Support::LiftedOrLive(live) : live;
        // The list no longer gives a card that was lifted from it, so the record on the dim is
        // asked next. With no dim up it yields null, and the step fails with its log line.
        if (found == nullptr)
            found = LiftedStoreCards::Find(_storeCardType, crate.get(), _index);
        keptCard() = found;
        const Engine::Ref<Engine::Node> card = keptCard();
        // Scrolling makes sense only for a card still in its list. Under a dim the card is already
        // lifted, and moving the store beneath it would serve nothing.
        if (card && !liftedOnly) {
            // Shared with the callback, which may still fire after this routine has given up
            // waiting. As with the keyed cards, a timeout is logged and the step carries on.
            auto scrolled = std::make_shared<bool>(false);
            if (targets->ScrollStoreToCard(card.Get(), [scrolled] { *scrolled = true; })) {
                bool ended = false;
                Engine::Routine wait =
                    Support::WaitUntil([scrolled] { return *scrolled; }, kTargetWaitSeconds, &ended);
                co_yield std::move(wait);
                if (!ended)
                    Support::LogError(name + ": the store did not end its scroll");
            }
        }
    } else if (liftedOnly) {
        // With nothing to look up, the previous card is carried on in its lifted form. When
        // liftedOnly is false as well, keptCard() simply keeps its value, so the step can still
        // succeed with the earlier card.
        keptCard() = Support::LiftedOrLive(previous.Get());
    }
    // Tested after the scroll, as both the card and the store can have gone meanwhile. The store
    // is named first in the message, since its closing also explains a missing card.
    if (!keptCard() || !StoreShown(targets)) {
        *line = !StoreShown(targets) ? name + ": the store is not shown"
                                     : name + ": the store shows no " +
                                           CardName(_storeCardType, _crateDataAssetReference.path(), _index);
        // Undoes the change made in the lifted branch above, so a failed run does not lose the
        // earlier card. After a real look-up the new result stays, even when it is empty.
        if (!lookUp)
            keptCard() = previous;
    }
}

// Finds the card with liftedOnly false, so the store is scrolled to it first, then lifts it and
// records it for the finger and highlight steps that follow under the same dim.
Engine::Routine DimStoreCard::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    std::string line;
    {
        Engine::Routine find = FindCard(plotPoint, false, &line);
        co_yield std::move(find);
    }
    if (!line.empty()) {
        Support::LogError(line);
        co_return;
    }
    const Engine::Ref<Engine::Node> card = _card;
    {
        Engine::Routine lift = Support::Lift(std::vector<Engine::Node*>(1, card.Get()));
        co_yield std::move(lift);
    }
    // Recorded only after the lift has ended. The fields stored must be the same ones that a later
    // step searches by, which is why the crate is resolved in the same way as in FindCard.
    LiftedStoreCards::Record(_storeCardType,
                             Moorfield::Services::AssetManagement::LoadedAsset(_crateDataAssetReference),
                             _index, card.Get());
}

Engine::Routine ShowFingerOnStoreCard::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    std::string line;
    {
        // Whether a dim is up decides the kind of search. With one, the card is expected to be
        // lifted and nothing scrolls; without one, the live card is used and the store scrolls to
        // it before the finger is placed.
        Engine::Routine find = FindCard(plotPoint, PlotPointDialog::dimScreen() != nullptr, &line);
        co_yield std::move(find);
    }
    if (!line.empty()) {
        Support::LogError(line);
        co_return;
    }
    PlaceFinger(_parentContainer.Get());
}

// Lets a tap on any Button of the card end the step. It also ends when the card is destroyed or
// the store is left, so the plot point cannot hang on a card that is no longer there.
Engine::Routine HighlightStoreCard::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    std::string line;
    {
        Engine::Routine find = FindCard(plotPoint, PlotPointDialog::dimScreen() != nullptr, &line);
        co_yield std::move(find);
    }
    std::vector<Engine::Button*> buttons;
    // Only after a successful search, because _card may be empty otherwise. The same guard on the
    // next test keeps an earlier error line from being overwritten and the card's name from being
    // read through an empty Ref.
    if (line.empty())
        CollectButtons(_card.Get(), &buttons);
    if (line.empty() && buttons.empty())
        line = "HighlightStoreCard: the store's card " + _card->name() + " has no button";
    if (!line.empty()) {
        Support::EndHighlightWithoutTarget(plotPoint, line);
        co_return;
    }
    const Engine::Ref<Engine::Node> card = _card;
    // Gets no nodes and an empty Subscription: a card can carry several Buttons, so the taps are
    // subscribed one by one below and passed on through lit.
    Support::Highlight highlight(plotPoint, {}, [](std::function<void()>) { return Engine::Subscription{}; });
    Support::Highlight* const lit = &highlight;
    // Held by the run: they leave the buttons however the step ends.
    std::vector<Engine::Subscription> taps;
    for (Engine::Button* button : buttons)
        taps.push_back(button->onClick.Subscribe([lit] { lit->Tapped(); }));
    // The card gone before its tap, or the store left, ends the step as a tap would.
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // The card's Ref and the current screen are both watched, because leaving the store need not
    // destroy the card.
    while (!highlight.complete() && card && StoreShown(targets))
        co_yield nullptr;
    // The handlers hold a pointer to the highlight, so they are removed before Tapped and Finish
    // run. If the routine is dropped earlier, taps is still destroyed before highlight, as it was
    // declared later.
    taps.clear();
    if (!highlight.complete())
        highlight.Tapped();
    highlight.Finish();
}

// Registers the three store card steps. The result of the lambda is a static local, so the work is
// done on the first call only and later calls do nothing.
void RegisterStoreCardStepTypes() {
    static const bool once = [] {
        using Engine::Fields;
// The fields sit on the shared base; the registry reads them on the step.
#define MOORFIELD_STORE_CARD_FIELDS(Step)                                              \
    Fields::Field<Step, StoreCardType>("_storeCardType", &Step::_storeCardType),       \
        Fields::Field<Step, AssetReferenceCrateData>("_crateDataAssetReference",       \
                                                     &Step::_crateDataAssetReference), \
        Fields::Field<Step, int32_t>("_index", &Step::_index)
        // The macro spells out the template arguments because a pointer to an inherited member has
        // the base class in its type. Left to deduction, the field would be tied to the base and
        // not to the registered step.
        Fields::Register<DimStoreCard, PlotPointAction>("DimStoreCard",
                                                        {MOORFIELD_STORE_CARD_FIELDS(DimStoreCard)});
        // The finger fields are listed by hand here, as the macro that bundles them is defined
        // only in RegisterControlStepTypes. A change to the common finger fields has to be made in
        // both places.
        Fields::Register<ShowFingerOnStoreCard, PlotPointAction>(
            "ShowFingerOnStoreCard",
            {Fields::Field("_fingerState", &ShowFingerOnStoreCard::_fingerState),
             Fields::Field("_x", &ShowFingerOnStoreCard::_x), Fields::Field("_y", &ShowFingerOnStoreCard::_y),
             Fields::Field("_flip", &ShowFingerOnStoreCard::_flip),
             Fields::Field("_text", &ShowFingerOnStoreCard::_text),
             MOORFIELD_STORE_CARD_FIELDS(ShowFingerOnStoreCard)});
        Fields::Register<HighlightStoreCard, PlotPointAction>(
            "HighlightStoreCard", {MOORFIELD_STORE_CARD_FIELDS(HighlightStoreCard)});
#undef MOORFIELD_STORE_CARD_FIELDS
        return true;
    }();
    (void)once;
}

// --- end of the store's cards ---

void RegisterControlStepTypes() {
    // Runs its body once for the whole program, the store card steps included. A new step type has
    // to be added here or in RegisterStoreCardStepTypes to be known to the registry under its
    // name.
    static const bool once = [] {
        RegisterStoreCardStepTypes();
        using Engine::Fields;
        // An empty field list means that the step registers no settings; the type alone says which
        // control it is about.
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
// Expands to the five finger fields without outer braces, so that a step can add its own fields
// after them in the same initializer list. It is undefined again below, to keep the name from
// leaking out.
#define MOORFIELD_FINGER_FIELDS(Step)                                                   \
    Fields::Field("_fingerState", &Step::_fingerState), Fields::Field("_x", &Step::_x), \
        Fields::Field("_y", &Step::_y), Fields::Field("_flip", &Step::_flip),           \
        Fields::Field("_text", &Step::_text)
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
        Fields::Register<DimGoalDisplay, PlotPointAction>(
            "DimGoalDisplay",
            {Fields::Field("_goalTargetDataAssetReference", &DimGoalDisplay::_goalTargetDataAssetReference)});
        Fields::Register<ShowFingerOnGoalDisplay, PlotPointAction>(
            "ShowFingerOnGoalDisplay",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnGoalDisplay),
             Fields::Field("_goalTargetDataAssetReference",
                           &ShowFingerOnGoalDisplay::_goalTargetDataAssetReference)});
        Fields::Register<HighlightGoalDisplay, PlotPointAction>(
            "HighlightGoalDisplay", {Fields::Field("_goalTargetDataAssetReference",
                                                   &HighlightGoalDisplay::_goalTargetDataAssetReference)});
        Fields::Register<HighlightUnlockWithShardsButton, PlotPointAction>("HighlightUnlockWithShardsButton",
                                                                           {});
#undef MOORFIELD_FINGER_FIELDS
        Fields::Register<HighlightBossFightButton, PlotPointAction>("HighlightBossFightButton", {});
        // Registers only the two fields that decide whether a multi-buy state is forced before the
        // highlight, and which one.
        Fields::Register<HighlightMultiplierButton, PlotPointAction>(
            "HighlightMultiplierButton",
            {Fields::Field("_forceState", &HighlightMultiplierButton::_forceState),
             Fields::Field("_stateToSet", &HighlightMultiplierButton::_stateToSet)});
        Fields::Register<DimBusinessCard, PlotPointAction>(
            "DimBusinessCard",
            {Fields::Field("_businessDataAssetreference", &DimBusinessCard::_businessDataAssetreference)});
        Fields::Register<DimCharacterCard, PlotPointAction>(
            "DimCharacterCard", {Fields::Field("_abstractCharacterDataAssetReference",
                                               &DimCharacterCard::_abstractCharacterDataAssetReference)});
        // The spelling of the reference fields differs between steps: this one ends in
        // "Assetreference", while DimCharacterCard has "AssetReference". The string follows the
        // member's own spelling in each case, so the names should not be made uniform on one side
        // only.
        Fields::Register<DimMapCharacter, PlotPointAction>(
            "DimMapCharacter", {Fields::Field("_abstractCharacterDataAssetreference",
                                              &DimMapCharacter::_abstractCharacterDataAssetreference)});
        Fields::Register<DimRepeaterCollectButton, PlotPointAction>(
            "DimRepeaterCollectButton",
            {Fields::Field("_repeaterDataAssetReference",
                           &DimRepeaterCollectButton::_repeaterDataAssetReference)});
        Fields::Register<DimUpgradeCostumeButton, PlotPointAction>(
            "DimUpgradeCostumeButton", {Fields::Field("assetReferenceCostumeData",
                                                      &DimUpgradeCostumeButton::assetReferenceCostumeData)});
// Defined again with the same body, because the earlier definition has been undefined by now. Both
// copies must be kept alike, or the finger steps would differ in the fields they register.
#define MOORFIELD_FINGER_FIELDS(Step)                                                   \
    Fields::Field("_fingerState", &Step::_fingerState), Fields::Field("_x", &Step::_x), \
        Fields::Field("_y", &Step::_y), Fields::Field("_flip", &Step::_flip),           \
        Fields::Field("_text", &Step::_text)
        Fields::Register<ShowFingerOnBusiness, PlotPointAction>(
            "ShowFingerOnBusiness",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnBusiness),
             Fields::Field("_targetBusinessDataAssetReference",
                           &ShowFingerOnBusiness::_targetBusinessDataAssetReference)});
        // Names its target through a character reference, while DimRepeaterCollectButton uses
        // _repeaterDataAssetReference. The two steps therefore do not share field names, though
        // both concern a repeater's collect button.
        Fields::Register<ShowFingerOnRepeaterCollectButton, PlotPointAction>(
            "ShowFingerOnRepeaterCollectButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnRepeaterCollectButton),
             Fields::Field("_abstractCharacterDataAssetReference",
                           &ShowFingerOnRepeaterCollectButton::_abstractCharacterDataAssetReference)});
        Fields::Register<ShowFingerOnBusinessCard, PlotPointAction>(
            "ShowFingerOnBusinessCard",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnBusinessCard),
             Fields::Field("_businessDataAssetreference",
                           &ShowFingerOnBusinessCard::_businessDataAssetreference)});
        Fields::Register<ShowFingerOnCharacterCard, PlotPointAction>(
            "ShowFingerOnCharacterCard",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnCharacterCard),
             Fields::Field("_abstractCharacterDataAssetReference",
                           &ShowFingerOnCharacterCard::_abstractCharacterDataAssetReference)});
        Fields::Register<ShowFingerOnUpgradeCostumeButton, PlotPointAction>(
            "ShowFingerOnUpgradeCostumeButton",
            {MOORFIELD_FINGER_FIELDS(ShowFingerOnUpgradeCostumeButton),
             Fields::Field("assetReferenceCostumeData",
                           &ShowFingerOnUpgradeCostumeButton::assetReferenceCostumeData)});
#undef MOORFIELD_FINGER_FIELDS
        Fields::Register<HighlightBusinessCard, PlotPointAction>(
            "HighlightBusinessCard", {Fields::Field("_businessDataAssetreference",
                                                    &HighlightBusinessCard::_businessDataAssetreference)});
        Fields::Register<HighlightCharacterCard, PlotPointAction>(
            "HighlightCharacterCard",
            {Fields::Field("_abstractCharacterDataAssetReference",
                           &HighlightCharacterCard::_abstractCharacterDataAssetReference)});
        Fields::Register<HighlightUpgradeCostumeButton, PlotPointAction>(
            "HighlightUpgradeCostumeButton",
            {Fields::Field("assetReferenceCostumeData",
                           &HighlightUpgradeCostumeButton::assetReferenceCostumeData)});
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
        // The second field has no leading underscore, unlike most of the others, and is registered
        // exactly as the member is written.
        Fields::Register<HighlightCurrencyBar, PlotPointAction>(
            "HighlightCurrencyBar",
            {Fields::Field("_currencyBar", &HighlightCurrencyBar::_currencyBar),
             Fields::Field("tapAnywhereToContinue", &HighlightCurrencyBar::tapAnywhereToContinue)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
