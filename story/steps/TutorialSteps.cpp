/*
 * Leads the player through the game's controls: dims the screen around a control, points a finger
 * at it, glows it until tapped, or waits for a purchase, collect or level. Controls and businesses
 * come from the delegate's TutorialTargets, which may be null, so look-ups test for it. A dim step
 * lifts its control, finger and highlight steps then work on that lifted element, and the end of a
 * highlight takes the overlay down. Map steps also check whether the goal was reached some other
 * way, so that they do not ask for it again. Taps on the scene are switched through setIgnoreTaps.
 */
#include "story/steps/TutorialSteps.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/business/AbstractBusiness.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Animator.h"
#include "engine/Event.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/ports/PlotPointScenes.h"
#include "story/records/PlotPointData.h"
#include "story/steps/OverlaySupport.h"
#include "story/steps/StepSupport.h"
#include "story/tutorial/DimScreen.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

using Moorfield::Services::AssetManagement::LoadedAsset;
using Support::Deadline;
using Support::Lift;
using Support::LiftedOrLive;
using Support::LogError;
using Support::TakeDownOverlay;

// Log text only: it gives the enum's number, so a value outside the enum still prints something
// useful.
std::string HudName(BottomHudButtons button) {
    return "HUD button " + std::to_string(static_cast<int32_t>(button));
}

// Accepts a null business because the callers also use it to describe a reference that did not
// load.
std::string MapButtonName(const BusinessData* business, MapButtons button) {
    return "map button " + std::to_string(static_cast<int32_t>(button)) + " of " +
           (business ? business->name : std::string("(no business)"));
}

// While the dim is up only a lifted element counts as the target.
Engine::Node* BarNode(TutorialTargets* targets, CurrencyBars bar) {
    if (targets == nullptr)
        return nullptr;
    // All stands for the cash bar here, which gives the finger step one place to point at.
    // DimCurrencyBar handles All separately through AllBars.
    switch (bar) {
        case CurrencyBars::CashBar:
        case CurrencyBars::All:
            return targets->CurrencyBarNode(TutorialTargets::CurrencyBar::Cash);
        case CurrencyBars::LiquorBar:
            return targets->CurrencyBarNode(TutorialTargets::CurrencyBar::Liquor);
        case CurrencyBars::ZoltCoinsBar:
            return targets->CurrencyBarNode(TutorialTargets::CurrencyBar::ZoltCoins);
    }
    // Reached by a number outside the enum; the caller then treats the bar as not found.
    return nullptr;
}

// The three bars the HUD has, in the order cash, liquor, ZoltCoins.
std::vector<Engine::Node*> AllBars(TutorialTargets* targets) {
    // Bars without a node are left out, so the result can be shorter than three or empty. The
    // pointers are raw: use the list before the next suspension.
    std::vector<Engine::Node*> bars;
    for (const CurrencyBars bar :
         {CurrencyBars::CashBar, CurrencyBars::LiquorBar, CurrencyBars::ZoltCoinsBar})
        if (Engine::Node* node = BarNode(targets, bar))
            bars.push_back(node);
    return bars;
}

// Waits until `find` answers, at most kTargetWaitSeconds; *found stays null
// when it never does.
Engine::Routine WaitForTarget(std::function<Engine::Node*()> find, Engine::Ref<Engine::Node>* found) {
    // Hands back the polling routine for the caller to yield. `found` is written later, so it must
    // stay in place until that routine ends; the steps keep it as a local of their own frame.
    return Support::WaitForNode(std::move(find), kTargetWaitSeconds, found);
}

// Waits, without limit, until a dim would cover no dialog or presentation
// the player is busy with (and, for a control on the map, until the map
// shows).
Engine::Routine WaitUntilFreeForDim(TutorialTargets* targets, bool onMap, std::string step) {
    // Missing targets count as free. Otherwise this unlimited wait would hold the step forever;
    // this way it moves on to its own "not found" line.
    return Support::WaitUntilReady(
        [targets, onMap] { return targets == nullptr || targets->FreeForDim(onMap); },
        [step] { return "[Tutorial] " + step + " waits for the screen to be free"; });
}

// What a map button buys has been bought another way (a typed command, a
// purchase before the step began): the step it asks for is done.
bool ButtonDone(Business* business, MapButtons button) {
    // An unknown business is not done, so the step carries on and reports the problem itself.
    if (business == nullptr)
        return false;
    switch (button) {
        case MapButtons::BuyBusiness:
            return business->purchased() || business->isBuilt();
        case MapButtons::AutomateBusiness:
            return business->hasAutoCollect();
        case MapButtons::AddCustomer:
        case MapButtons::CollectBubble:
            // These two can be repeated and leave no lasting mark to test. HighlightMapButton
            // follows them itself, by level and by collect event.
            return false;
    }
    return false;
}

// Asks for the business afresh on each call, and gives null when the targets, the record or the
// owned business is missing.
Business* PlayerBusinessOf(TutorialTargets* targets, const std::shared_ptr<BusinessData>& data) {
    return targets != nullptr && data ? targets->PlayerBusiness(*data) : nullptr;
}

// A highlight's glow, tap listener and ignoreTaps, released however the
// step ends (its tap, its run abandoned).
class Highlight {
public:
    // The target must not be null, as it is used at once. A target without an animator is accepted
    // and just does not glow.
    Highlight(IPlotPointDelegate& plotPoint, Engine::Node* target) : _plotPoint(&plotPoint), _target(target) {
        if (auto* animator = target->GetComponent<Engine::Animator>())
            animator->SetTrigger("Glowing");
        plotPoint.setIgnoreTaps(true);
        // The listener is the one way a tap gets here. On a target without a button the highlight
        // can end only through Done or by being destroyed.
        if (auto* button = target->GetComponent<Engine::Button>())
            _click = button->onClick.Subscribe([this] { Tapped(); });
    }
    // The click listener holds `this`, so a copy would leave it pointing at the wrong object.
    Highlight(const Highlight&) = delete;
    Highlight& operator=(const Highlight&) = delete;
    ~Highlight() {
        // The listener goes first, so no tap can reach an object that is being taken apart.
        _click = {};
        // Still incomplete means that the run was abandoned. After a normal end Tapped has stopped
        // the glow and Finish has removed the overlay, so neither is repeated.
        if (!_complete) {
            StopGlow();
            TakeDownOverlay();
        }
    }
    bool complete() const { return _complete; }
    // Called by the routine once the highlight is complete. Tapped leaves the overlay up, so it is
    // removed from the routine and not from inside the button's click event.
    void Finish() {
        _click = {};
        TakeDownOverlay();
    }
    // Done without the tap: as the tap ends it.
    void Done() { Tapped(); }

private:
    void Tapped() {
        // Makes the end happen once: a second tap, or Done after a tap, changes nothing.
        if (_complete)
            return;
        StopGlow();
        _plotPoint->setIgnoreTaps(false);
        _complete = true;
    }
    void StopGlow() {
        // Read through the Ref because the highlighted node may have been destroyed since the step
        // began.
        if (Engine::Node* target = _target.Get())
            if (auto* animator = target->GetComponent<Engine::Animator>())
                animator->SetTrigger("Normal");
    }

    IPlotPointDelegate* _plotPoint;
    Engine::Ref<Engine::Node> _target;
    Engine::Subscription _click;
    bool _complete = false;
};

// A missing highlight target: the step ends as its tap would have ended it.
void EndHighlightWithoutTarget(IPlotPointDelegate& plotPoint, const std::string& line) {
    // Without this clean-up a dim put up by an earlier step would stay over the screen with
    // nothing left to tap.
    LogError(line);
    plotPoint.setIgnoreTaps(false);
    TakeDownOverlay();
}

// Ends at the tap, or once `done` holds (what the tap leads to happened
// another way), whichever comes first.
Engine::Routine HighlightUntilTapped(IPlotPointDelegate& plotPoint, Engine::Node* target,
                                     std::function<bool()> done = {}) {
    // Lives in the routine's frame, so dropping the routine halfway runs its destructor and stops
    // the glow.
    Highlight highlight(plotPoint, target);
    // Tested before the first yield as well: when `done` already holds, the step ends without
    // spending a frame. Without `done` the tap alone ends the loop.
    while (!highlight.complete() && !(done && done()))
        co_yield nullptr;
    // The other way out goes through the same code as a tap, so taps and glow end up in the same
    // state either way.
    if (!highlight.complete())
        highlight.Done();
    highlight.Finish();
}

}  // namespace

// --- dim steps ---

Engine::Routine DimBottomHudButton::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // Keeps the step alive while the routine is suspended, whatever happens to the sequence that
    // owns it.
    const auto self = shared_from_this();
    Engine::Ref<Engine::Node> target;
    // Copied to a local so that the look-up below captures the value and not the step.
    const BottomHudButtons which = _bottomHudButton;
    {
        // The screen is awaited before the button is looked up. This wait has no limit, and a node
        // found before it might be gone by the time it ends.
        Engine::Routine free = WaitUntilFreeForDim(targets, false, "DimBottomHudButton");
        co_yield std::move(free);
    }
    {
        Engine::Routine step = WaitForTarget(
            [targets, which] { return targets ? targets->BottomHudButton(which) : nullptr; }, &target);
        co_yield std::move(step);
    }
    // Empty after the full wait: the step ends without a dim, so the player is not left behind one
    // with no control lifted out of it.
    if (!target) {
        LogError("DimBottomHudButton: " + HudName(which) + " not found");
        co_return;
    }
    {
        Engine::Routine step = Lift(std::vector<Engine::Node*>(1, target.Get()));
        co_yield std::move(step);
    }
}

Engine::Routine DimCurrencyBar::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const auto self = shared_from_this();
    const CurrencyBars which = _currencyBar;
    {
        Engine::Routine free = WaitUntilFreeForDim(targets, false, "DimCurrencyBar");
        co_yield std::move(free);
    }
    // A single bar is waited for like any other target. All takes the bars present at this moment
    // and does not wait for the rest.
    if (which != CurrencyBars::All) {
        Engine::Ref<Engine::Node> target;
        {
            Engine::Routine step =
                WaitForTarget([targets, which] { return BarNode(targets, which); }, &target);
            co_yield std::move(step);
        }
        if (!target) {
            LogError("DimCurrencyBar: bar " + std::to_string(static_cast<int32_t>(which)) + " not found");
            co_return;
        }
        {
            Engine::Routine step = Lift(std::vector<Engine::Node*>(1, target.Get()));
            co_yield std::move(step);
        }
        co_return;
    }
    // Gathered after the wait for a free screen and passed on with no suspension between, because
    // the list holds raw pointers.
    std::vector<Engine::Node*> bars = AllBars(targets);
    if (bars.empty()) {
        LogError("DimCurrencyBar: no currency bar found");
        co_return;
    }
    {
        Engine::Routine step = Lift(std::move(bars));
        co_yield std::move(step);
    }
}

// Runs in stages: wait until the dim may go up, scroll to the business, pause, find the button,
// then test once more. If that last test fails the stages start over, the scroll excepted.
Engine::Routine DimMapButton::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // Cast to the concrete type because the scroll callback has to reach hasFinishedScrolling.
    const auto self = std::static_pointer_cast<DimMapButton>(shared_from_this());
    const std::shared_ptr<BusinessData> business = LoadedAsset(_targetBusinessDataAssetReference);
    const MapButtons which = _mapButton;
    // Ends here when the targets are missing, which is why the two functions below use them
    // without a test.
    if (!business || targets == nullptr) {
        LogError("DimMapButton: " + MapButtonName(business.get(), which) + " not found");
        co_return;
    }
    // The dim waits for the dialogs it would cover and, for a purchase, for
    // the cash to pay it: the player earns meanwhile on the undimmed map.
    // A purchase made another way meanwhile needs no cash any more.
    const auto ready = [targets, business, which] {
        // The screen has to be free in every case. On top of that the button is either done or
        // affordable, so a finished purchase passes however little cash is left.
        return targets->FreeForDim(true) && (ButtonDone(PlayerBusinessOf(targets, business), which) ||
                                             targets->CanAfford(*business, which));
    };
    const auto why = [targets, business, which] {
        // Names one obstacle, the map first: with the map covered and the cash short, the line
        // speaks of the map. WaitUntilReady writes it once per wait, so it may be outdated when
        // the obstacle changes.
        return "[Tutorial] DimMapButton: " + MapButtonName(business.get(), which) + " waits for " +
               (targets->FreeForDim(true) ? std::string("the cash to pay it")
                                          : std::string("the map to be free"));
    };
    Engine::Ref<Engine::Node> target;
    while (true) {
        {
            Engine::Routine wait = Support::WaitUntilReady(ready, why);
            co_yield std::move(wait);
        }
        // Tested after the wait, since that is when the purchase may have been made. The step ends
        // without lifting anything.
        if (ButtonDone(PlayerBusinessOf(targets, business), which)) {
            Engine::Log(Engine::LogType::Log, "[Tutorial] DimMapButton: " +
                                                  MapButtonName(business.get(), which) + " is done already");
            co_return;
        }
        // The flag stays set once the map has arrived, so another pass of the loop does not scroll
        // again.
        if (!hasFinishedScrolling) {
            // Weak, so that a scroll ending after the step is gone changes nothing and does not
            // keep the step alive.
            const std::weak_ptr<DimMapButton> step = self;
            if (!targets->ScrollToBusiness(*business, [step] {
                    if (const auto alive = step.lock())
                        alive->hasFinishedScrolling = true;
                })) {
                LogError("DimMapButton: the map shows no panel for " + business->name);
                co_return;
            }
            // The scroll gets its own limit in real time. Should the callback not come, the step
            // reports it and ends instead of hanging.
            const Deadline deadline(kTargetWaitSeconds);
            while (!hasFinishedScrolling && !deadline.Passed())
                co_yield nullptr;
            if (!hasFinishedScrolling) {
                LogError("DimMapButton: the map did not reach " + business->name);
                co_return;
            }
        }
        // Spent on each pass, whether or not it scrolled, before the button is looked for.
        co_yield Engine::WaitForSeconds{1};
        {
            Engine::Routine step = WaitForTarget(
                [targets, business, which] {
                    return targets ? targets->MapPanelButton(*business, which) : nullptr;
                },
                &target);
            co_yield std::move(step);
        }
        // The wait for the button ran out. Nothing has been lifted yet, so there is nothing to
        // undo.
        if (!target) {
            LogError("DimMapButton: " + MapButtonName(business.get(), which) + " not found");
            co_return;
        }
        // A dialog came up meanwhile: the dim waits for it again.
        if (ready())
            break;
    }
    {
        // Reached only by the break above: the target was found and the screen was free and the
        // purchase possible, or done, with no suspension since.
        Engine::Routine step = Lift(std::vector<Engine::Node*>(1, target.Get()));
        co_yield std::move(step);
    }
}

Engine::Routine RemoveDim::Perform(IPlotPointDelegate& plotPoint) {
    (void)plotPoint;
    // Without a dim there is nothing to remove, so the step can be placed after one that may have
    // failed.
    if (DimScreen* dim = DimScreen::GetDimScreen())
        dim->removeDim();
    // This keyword is what makes the function a routine at all, since it has nothing to wait for.
    // The same holds for the finger steps.
    co_return;
}

// --- finger steps ---

void FloatingFingerPlotPointAction::PlaceFinger(Engine::Node* target) const {
    // Lets the finger steps log a missing control and still call this without a branch of their
    // own.
    if (target == nullptr)
        return;
    // Obtained through GetOrCreate, so the steps share a finger and each call sets it up anew for
    // its target.
    FloatingFinger::GetOrCreateFloatingFinger()->Setup(target, _x, _y, 0, _fingerState, _flip,
                                                       _text.GetLocalized());
}

Engine::Routine ShowFingerOnBottomHudButton::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const auto self = shared_from_this();
    // Looked up once, without waiting: the control has to be there already, as it is after a dim
    // step that found it.
    _parentContainer = LiftedOrLive(targets ? targets->BottomHudButton(_bottomHudButton) : nullptr);
    if (!_parentContainer)
        LogError("ShowFingerOnBottomHudButton: " + HudName(_bottomHudButton) + " not found");
    PlaceFinger(_parentContainer.Get());
    co_return;
}

Engine::Routine ShowFingerOnCurrencyBar::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const auto self = shared_from_this();
    // For All this is the cash bar, as BarNode decides.
    _parentContainer = LiftedOrLive(BarNode(targets, _currencyBar));
    if (!_parentContainer)
        LogError("ShowFingerOnCurrencyBar: bar " + std::to_string(static_cast<int32_t>(_currencyBar)) +
                 " not found");
    PlaceFinger(_parentContainer.Get());
    co_return;
}

Engine::Routine ShowFingerOnMapButton::Perform(IPlotPointDelegate& plotPoint) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const auto self = shared_from_this();
    const std::shared_ptr<BusinessData> business = LoadedAsset(_targetBusinessDataAssetreference);
    // Bought another way before the finger came: nothing left to point at.
    if (ButtonDone(PlayerBusinessOf(targets, business), _mapButton)) {
        Engine::Log(Engine::LogType::Log, "[Tutorial] ShowFingerOnMapButton: " +
                                              MapButtonName(business.get(), _mapButton) + " is done already");
        co_return;
    }
    // Either a missing business or missing targets gives null, which leads to the error line and
    // no finger.
    _parentContainer =
        LiftedOrLive(business && targets ? targets->MapPanelButton(*business, _mapButton) : nullptr);
    if (!_parentContainer)
        LogError("ShowFingerOnMapButton: " + MapButtonName(business.get(), _mapButton) + " not found");
    PlaceFinger(_parentContainer.Get());
    co_return;
}

Engine::Routine HideFloatingFinger::Perform(IPlotPointDelegate& plotPoint) {
    (void)plotPoint;
    FloatingFinger::Hide();
    co_return;
}

// --- highlight steps ---

Engine::Routine HighlightBottomHudButton::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    Engine::Node* target = LiftedOrLive(targets ? targets->BottomHudButton(_bottomHudButton) : nullptr);
    // A button is required because its click is what ends the step. No `done` test is passed
    // below, so a target without one would hold the player for good.
    if (target == nullptr || target->GetComponent<Engine::Button>() == nullptr) {
        EndHighlightWithoutTarget(plotPoint, "HighlightBottomHudButton: Unable to retrieve the button (" +
                                                 HudName(_bottomHudButton) + ")");
        co_return;
    }
    {
        Engine::Routine step = HighlightUntilTapped(plotPoint, target);
        co_yield std::move(step);
    }
}

Engine::Routine HighlightMapButton::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<BusinessData> business = LoadedAsset(_targetBusinessDataAssetReference);
    const MapButtons which = _mapButton;
    // Ends as a tap would: taps are let through again and the overlay goes. Otherwise a dim from
    // an earlier step would remain.
    if (ButtonDone(PlayerBusinessOf(targets, business), which)) {
        Engine::Log(Engine::LogType::Log, "[Tutorial] HighlightMapButton: " +
                                              MapButtonName(business.get(), which) + " is done already");
        plotPoint.setIgnoreTaps(false);
        TakeDownOverlay();
        co_return;
    }
    Engine::Ref<Engine::Node> target;
    // Without a business no look-up could succeed, so the wait is skipped and the error comes at
    // once.
    if (business) {
        Engine::Routine step = WaitForTarget(
            [targets, business, which]() -> Engine::Node* {
                Engine::Node* node =
                    LiftedOrLive(targets ? targets->MapPanelButton(*business, which) : nullptr);
                // A node that has no button yet counts as not found, so the polling goes on until
                // one appears or the time runs out.
                return node != nullptr && node->GetComponent<Engine::Button>() != nullptr ? node : nullptr;
            },
            &target);
        co_yield std::move(step);
    }
    if (!target) {
        EndHighlightWithoutTarget(
            plotPoint, "HighlightMapButton: " + MapButtonName(business.get(), which) + " not found");
        co_return;
    }
    if (which == MapButtons::CollectBubble)
        if (targets != nullptr)
            targets->AddPlotPointButton(target.Get());
    // What the tap does may come another way (a typed command): the step is
    // then done too. A level is done once the business has passed the one it
    // had; a collect at the business's next collect.
    Business* owned = PlayerBusinessOf(targets, business);
    // The level to beat. Starting at 3, the step is done at 4. With no owned business it is 0, so
    // one that appears later at level 1 counts as well.
    const int32_t levelBefore = owned != nullptr ? owned->level() : 0;
    // Shared, because the event callback and the `done` function, which is copied into the nested
    // routine, must see the same flag.
    const auto collected = std::make_shared<bool>(false);
    // Kept as a local so that it listens for the whole highlight and is released with this
    // routine. Without an owned business it is empty, and a collect bubble then ends by its tap
    // alone.
    const Engine::Subscription collects =
        owned != nullptr ? owned->onCollected.Subscribe([collected](Business&, double) { *collected = true; })
                         : Engine::Subscription{};
    const auto done = [targets, business, which, levelBefore, collected] {
        // Looked up again at each test instead of using `owned`, which may have been replaced by
        // then.
        Business* now = PlayerBusinessOf(targets, business);
        if (which == MapButtons::AddCustomer)
            return now != nullptr && now->level() > levelBefore;
        if (which == MapButtons::CollectBubble)
            return *collected;
        // What remains is buying and automating, both of which leave a state that can be read
        // directly.
        return ButtonDone(now, which);
    };
    {
        Engine::Routine step = HighlightUntilTapped(plotPoint, target.Get(), done);
        co_yield std::move(step);
    }
}

// --- wait steps ---

namespace {

// The player's business of a reference, or the error line and null.
Business* FindBusiness(TutorialTargets* targets, const char* step,
                       const Moorfield::Services::AssetManagement::AssetReferenceBusinessData& reference) {
    // The record and the owned business can be missing separately. The error names the record if
    // it loaded and says "(none)" if it did not.
    const std::shared_ptr<BusinessData> data = LoadedAsset(reference);
    Business* business = data && targets ? targets->PlayerBusiness(*data) : nullptr;
    if (business == nullptr)
        LogError(std::string(step) + ": the player has no business " +
                 (data ? data->name : std::string("(none)")));
    return business;
}

}  // namespace

Engine::Routine WaitForBuyBusiness::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    Business* business = FindBusiness(targets, "WaitForBuyBusiness", _businessDataAssetreference);
    // Nothing to listen to, so the step ends instead of waiting for an event that cannot come.
    // Taps have not been switched off yet.
    if (business == nullptr)
        co_return;
    // Bought before the step began (the player was quicker than the dim):
    // the purchase it waits for has come already.
    if (business->isBuilt())
        co_return;
    // Declared before the subscription and so destroyed after it: the callback, which holds it by
    // reference, cannot outlive it.
    bool complete = false;
    const Engine::Subscription bought =
        business->onPurchased.Subscribe([&complete](AbstractBusiness&) { complete = true; });
    plotPoint.setIgnoreTaps(true);
    while (!complete)
        co_yield nullptr;
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine WaitForCollect::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    Business* business = FindBusiness(targets, "WaitForCollect", _businessDataAssetreference);
    if (business == nullptr)
        co_return;
    // Zero and negative counts mean one collect; a _count of 3 needs three. Collects made before
    // the step began are not counted.
    const int32_t needed = _count < 1 ? 1 : _count;
    int32_t collected = 0;
    const Engine::Subscription collects =
        business->onCollected.Subscribe([&collected](Business&, double) { ++collected; });
    plotPoint.setIgnoreTaps(true);
    // The event does the counting, so several collects within one frame all count although the
    // loop looks once per frame.
    while (collected < needed)
        co_yield nullptr;
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine WaitForUpgradeBusiness::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // Kept for the look-up in the loop. It is used there without a test because FindBusiness has
    // already insisted on the same record.
    const std::shared_ptr<BusinessData> data = LoadedAsset(_businessDataAssetreference);
    if (FindBusiness(targets, "WaitForUpgradeBusiness", _businessDataAssetreference) == nullptr)
        co_return;
    plotPoint.setIgnoreTaps(true);
    // Looked up each frame: the player's business may be replaced meanwhile.
    while (true) {
        Business* business = targets ? targets->PlayerBusiness(*data) : nullptr;
        // At least the level, not exactly: a business already at _level, or past it through a
        // jump, ends the step without a frame's wait. One that is no longer there ends it too.
        if (business == nullptr || business->level() >= _level)
            break;
        co_yield nullptr;
    }
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine WaitForDuration::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // During the pause taps reach neither the scene nor the game; the blocker
    // goes however the pause ends (a run abandoned must not leave the game
    // deaf to taps).
    if (targets != nullptr)
        targets->ToggleTapBlocker(true);
    struct Unblock {
        TutorialTargets* targets;
        ~Unblock() {
            if (targets != nullptr)
                targets->ToggleTapBlocker(false);
        }
    } const unblock{targets};
    plotPoint.setIgnoreTaps(true);
    // A duration of zero or below is passed on as 0.0, so a negative number never reaches the
    // wait.
    co_yield Engine::WaitForSeconds{_duration > 0 ? static_cast<double>(_duration) : 0.0};
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine PlayPlotPoint::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = std::static_pointer_cast<PlayPlotPoint>(shared_from_this());
    // Cleared first, so that a step performed a second time waits again instead of ending on the
    // old result.
    complete = false;
    plotPoint.setIgnoreTaps(true);
    const std::shared_ptr<PlotPointSequenceData> sequence = LoadedAsset(_plotPointAssetReference);
    // Only logged: the null sequence is still passed on below, and the step ends when `finished`
    // or OnClose is called.
    if (!sequence)
        LogError("PlayPlotPoint: no sequence " + (_plotPointAssetReference.path().empty()
                                                      ? std::string("named")
                                                      : _plotPointAssetReference.path()));
    // The nested scene may keep the callback longer than this step exists, hence the weak pointer.
    const std::weak_ptr<PlayPlotPoint> step = self;
    IPlotPointDelegate* outer = &plotPoint;
    // Shared by the callback and the guard below. Once true, the callback touches neither `outer`
    // nor the step, so the raw pointer is used only while this routine still exists.
    const auto ended = std::make_shared<bool>(false);
    // Takes effect once. A repeated call, or one after the routine has gone, returns at the first
    // test.
    const auto finished = [step, outer, ended] {
        if (*ended)
            return;
        *ended = true;
        if (const auto alive = step.lock()) {
            outer->setIgnoreTaps(false);
            alive->complete = true;
        }
    };
    // Without a scene player the step counts as finished right away, and the loop below does not
    // wait at all.
    if (PlotPointScenes* scenes = plotPoint.scenes())
        scenes->PlaySequence(sequence, finished);
    else
        finished();
    // The outer run abandoned: the nested scene's end no longer reaches it.
    struct Forget {
        std::shared_ptr<bool> ended;
        ~Forget() { *ended = true; }
    } const forget{ended};
    // Ended by either of two writers: `finished`, when the nested scene is over, or OnClose.
    while (!complete)
        co_yield nullptr;
}

// Lets the waiting loop in Perform end at its next test. When `finished` arrives afterwards it
// finds the run ended.
void PlayPlotPoint::OnClose(IPlotPointDelegate& plotPoint) {
    plotPoint.setIgnoreTaps(false);
    complete = true;
}

// Works once, through the static's initialiser, like the scene steps' registration.
void RegisterTutorialStepTypes() {
    static const bool once = [] {
        using Engine::Fields;
        DimScreen::RegisterType();
        FloatingFinger::RegisterType();
        Fields::Register<DimBottomHudButton, PlotPointAction>(
            "DimBottomHudButton", {Fields::Field("_bottomHudButton", &DimBottomHudButton::_bottomHudButton)});
        Fields::Register<DimCurrencyBar, PlotPointAction>(
            "DimCurrencyBar", {Fields::Field("_currencyBar", &DimCurrencyBar::_currencyBar)});
        Fields::Register<DimMapButton, PlotPointAction>(
            "DimMapButton", {Fields::Field("_targetBusinessDataAssetReference",
                                           &DimMapButton::_targetBusinessDataAssetReference),
                             Fields::Field("_mapButton", &DimMapButton::_mapButton)});
        // No fields of its own, but still registered, so that content can name the step.
        Fields::Register<RemoveDim, PlotPointAction>("RemoveDim", {});
        // The five finger fields are listed again for each of the three finger steps. A field
        // added to their common base has to be added in all three places.
        Fields::Register<ShowFingerOnBottomHudButton, PlotPointAction>(
            "ShowFingerOnBottomHudButton",
            {Fields::Field("_fingerState", &ShowFingerOnBottomHudButton::_fingerState),
             Fields::Field("_x", &ShowFingerOnBottomHudButton::_x),
             Fields::Field("_y", &ShowFingerOnBottomHudButton::_y),
             Fields::Field("_flip", &ShowFingerOnBottomHudButton::_flip),
             Fields::Field("_text", &ShowFingerOnBottomHudButton::_text),
             Fields::Field("_bottomHudButton", &ShowFingerOnBottomHudButton::_bottomHudButton)});
        Fields::Register<ShowFingerOnCurrencyBar, PlotPointAction>(
            "ShowFingerOnCurrencyBar",
            {Fields::Field("_fingerState", &ShowFingerOnCurrencyBar::_fingerState),
             Fields::Field("_x", &ShowFingerOnCurrencyBar::_x),
             Fields::Field("_y", &ShowFingerOnCurrencyBar::_y),
             Fields::Field("_flip", &ShowFingerOnCurrencyBar::_flip),
             Fields::Field("_text", &ShowFingerOnCurrencyBar::_text),
             Fields::Field("_currencyBar", &ShowFingerOnCurrencyBar::_currencyBar)});
        // Mind the spelling: this step's reference ends in "Assetreference", that of DimMapButton
        // in "AssetReference". Each name has to match its own registration, so they cannot be
        // swapped.
        Fields::Register<ShowFingerOnMapButton, PlotPointAction>(
            "ShowFingerOnMapButton",
            {Fields::Field("_fingerState", &ShowFingerOnMapButton::_fingerState),
             Fields::Field("_x", &ShowFingerOnMapButton::_x), Fields::Field("_y", &ShowFingerOnMapButton::_y),
             Fields::Field("_flip", &ShowFingerOnMapButton::_flip),
             Fields::Field("_text", &ShowFingerOnMapButton::_text),
             Fields::Field("_mapButton", &ShowFingerOnMapButton::_mapButton),
             Fields::Field("_targetBusinessDataAssetreference",
                           &ShowFingerOnMapButton::_targetBusinessDataAssetreference)});
        Fields::Register<HideFloatingFinger, PlotPointAction>("HideFloatingFinger", {});
        Fields::Register<HighlightBottomHudButton, PlotPointAction>(
            "HighlightBottomHudButton",
            {Fields::Field("_bottomHudButton", &HighlightBottomHudButton::_bottomHudButton)});
        Fields::Register<HighlightMapButton, PlotPointAction>(
            "HighlightMapButton", {Fields::Field("_targetBusinessDataAssetReference",
                                                 &HighlightMapButton::_targetBusinessDataAssetReference),
                                   Fields::Field("_mapButton", &HighlightMapButton::_mapButton)});
        Fields::Register<WaitForBuyBusiness, PlotPointAction>(
            "WaitForBuyBusiness",
            {Fields::Field("_businessDataAssetreference", &WaitForBuyBusiness::_businessDataAssetreference)});
        Fields::Register<WaitForCollect, PlotPointAction>(
            "WaitForCollect",
            {Fields::Field("_businessDataAssetreference", &WaitForCollect::_businessDataAssetreference),
             Fields::Field("_count", &WaitForCollect::_count)});
        Fields::Register<WaitForUpgradeBusiness, PlotPointAction>(
            "WaitForUpgradeBusiness", {Fields::Field("_businessDataAssetreference",
                                                     &WaitForUpgradeBusiness::_businessDataAssetreference),
                                       Fields::Field("_level", &WaitForUpgradeBusiness::_level)});
        Fields::Register<WaitForDuration, PlotPointAction>(
            "WaitForDuration", {Fields::Field("_duration", &WaitForDuration::_duration)});
        Fields::Register<PlayPlotPoint, PlotPointAction>(
            "PlayPlotPoint",
            {Fields::Field("_plotPointAssetReference", &PlayPlotPoint::_plotPointAssetReference),
             Fields::Field("_isOverlay", &PlayPlotPoint::_isOverlay)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
