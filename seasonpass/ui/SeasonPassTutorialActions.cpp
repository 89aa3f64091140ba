/*
 * Runs the season-pass tutorial steps as routines that suspend on conditions and reach the screen,
 * the dim, the finger and the dialogs through the hooks of SeasonPassScreenSources. A step
 * typically waits for its screen, looks up its target there and then lifts, points at or watches
 * it. Hooks may be unset, so they are tested before they are called. Each Perform keeps a shared
 * pointer to its own step, because the routine can outlast the caller's hold on it.
 * RegisterSeasonPassTutorialActions ties the classes and their data fields to the names under
 * which the field registry finds them.
 */
#include "seasonpass/ui/SeasonPassTutorialActions.h"

#include <memory>
#include <vector>

#include "engine/Fields.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/ui/ChallengeGoalRewardDisplay.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions {

namespace {

SeasonPassScreenSources& Sources() {
    return SeasonPassScreenSources::Get();
}

// The condition captures the screen by value, since it is evaluated long after this call has
// returned.
Engine::WaitForCondition UntilScreen(ScreenID screen) {
    return Engine::WaitForCondition{[screen] { return Sources().CurrentScreen() == screen; }};
}

// Gives null when the hook is unset, when no such screen exists, or when the component is of
// another class; dynamic_cast passes a null pointer through as null. Callers test the result
// before using it.
SeasonPassScreen* Screen() {
    const SeasonPassScreenSources& sources = Sources();
    Engine::Component* shown =
        sources.existingScreen ? sources.existingScreen(ScreenID::SeasonPass) : nullptr;
    return dynamic_cast<SeasonPassScreen*>(shown);
}

// Lifts the nodes above the tutorial dim; *lifted is set once the copies exist.
void Lift(std::vector<Engine::Node*> nodes, std::shared_ptr<bool> lifted) {
    const SeasonPassScreenSources& sources = Sources();
    // Without a hook no copies will ever be made, so the flag is set here; otherwise a step
    // waiting on it would never go on.
    if (!sources.liftAboveDim) {
        *lifted = true;
        return;
    }
    // The callback owns a share of the flag, so it can still write to it if the routine that asked
    // has already been destroyed.
    sources.liftAboveDim(nodes, [lifted] { *lifted = true; });
}

void RemoveDim() {
    if (Sources().removeDim)
        Sources().removeDim();
}

void HideFinger() {
    const SeasonPassScreenSources& sources = Sources();
    // The hide hook runs only while a finger is reported as shown, so calling this with no finger
    // up changes nothing.
    if (SeasonPassScreenSources::Ask(sources.fingerShown) && sources.hideFinger)
        sources.hideFinger();
}

}  // namespace

// Accepts a null target and then does nothing, which lets callers pass on the result of a lookup
// without testing it first.
void SeasonPassFingerAction::PlaceFinger(Engine::Node* target) const {
    const SeasonPassScreenSources& sources = Sources();
    if (target != nullptr && sources.showFinger)
        sources.showFinger(target, _x, _y, _fingerState, _flip);
}

Engine::Routine DimSeasonPassButton::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    // Being on the map is not enough: the character reveal and both business sparkle checks must
    // be over as well, so the dim does not cover a running presentation. All four are tested
    // together at the same moment.
    co_yield Engine::WaitForCondition{[] {
        const SeasonPassScreenSources& sources = Sources();
        return sources.CurrentScreen() == ScreenID::Map &&
               !SeasonPassScreenSources::Ask(sources.inCharacterRevealSequence) &&
               !SeasonPassScreenSources::Ask(sources.inBusinessSparkleSequence) &&
               !SeasonPassScreenSources::Ask(sources.mapBusinessSparkleActive);
    }};
    Engine::Node* button = Sources().mapSeasonPassButton ? Sources().mapSeasonPassButton() : nullptr;
    auto lifted = std::make_shared<bool>(false);
    // A missing button becomes an empty list rather than an early exit, so the flag still gets set
    // through Lift and the wait below has something to end it.
    Lift(button != nullptr ? std::vector<Engine::Node*>{button} : std::vector<Engine::Node*>{}, lifted);
    // Plain pointers into the waits: the flags live in this routine's locals.
    const bool* done = lifted.get();
    // The step ends once the lifted copies exist, so a step that follows it can count on them.
    co_yield Engine::WaitForCondition{[done] { return *done; }};
}

Engine::Routine DimSeasonPassActivateButton::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    co_yield UntilScreen(ScreenID::SeasonPass);
    if (SeasonPassScreen* screen = Screen()) {
        Engine::Node* button = screen->ActivatePremiumButton();
        // Nobody waits on this flag, unlike in DimSeasonPassButton: it only fills Lift's
        // parameter, and the step ends as soon as the lift has been requested.
        Lift(button != nullptr ? std::vector<Engine::Node*>{button} : std::vector<Engine::Node*>{},
             std::make_shared<bool>(false));
    }
}

Engine::Routine HighlightSeasonPassButton::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    // Arriving on the season-pass screen stands for the press of the map button; the button itself
    // is not observed, so reaching the screen by another way ends the wait too.
    co_yield UntilScreen(ScreenID::SeasonPass);
    RemoveDim();
    const SeasonPassScreenSources& sources = Sources();
    // The dialog is moved up only if a finger was showing at this point. The test comes before the
    // finger is hidden, because afterwards it could no longer tell.
    if (SeasonPassScreenSources::Ask(sources.fingerShown)) {
        if (sources.hideFinger)
            sources.hideFinger();
        if (sources.movePlotPointDialogUp)
            sources.movePlotPointDialogUp();
    }
}

Engine::Routine HighlightSeasonPassActivateButton::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    const auto record = SeasonPassSources::Get().StatusRepo();
    // Tested before the wait for the screen, so a premium owner is not held up by a step that has
    // nothing to offer. Without a status record the player counts as not having premium and the
    // step goes on.
    if (record && record->hasPremium()) {
        // Nothing to buy: the overlay goes at once.
        RemoveDim();
        HideFinger();
        co_return;
    }
    co_yield UntilScreen(ScreenID::SeasonPass);
    SeasonPassScreen* screen = Screen();
    if (screen == nullptr || screen->ActivatePremiumButton() == nullptr)
        co_return;
    // The flag is shared with the dialog callback, which may run after this routine is gone. The
    // raw pointer taken from it below stays valid because the routine's frame holds a share
    // throughout the wait.
    auto found = std::make_shared<bool>(false);
    if (Sources().waitForDialog)
        Sources().waitForDialog("SeasonPassPurchaseDialog", [found](Engine::Node*) { *found = true; });
    const bool* opened = found.get();
    // Ends when the purchase dialog turns up, not when a purchase is made, so the dim and the
    // finger are gone while the player decides.
    co_yield Engine::WaitForCondition{[opened] { return *opened; }};
    RemoveDim();
    HideFinger();
}

Engine::Routine ShowFingerOnSeasonPassButton::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    co_yield UntilScreen(ScreenID::Map);
    // With no hook or no button this passes null, and PlaceFinger then shows nothing.
    PlaceFinger(Sources().mapSeasonPassButton ? Sources().mapSeasonPassButton() : nullptr);
}

Engine::Routine ShowFingerOnSeasonPassActivateButton::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    co_yield UntilScreen(ScreenID::SeasonPass);
    if (SeasonPassScreen* screen = Screen())
        PlaceFinger(screen->ActivatePremiumButton());
}

Engine::Routine ShowFTUEDialog::Perform(IPlotPointDelegate&) {
    const auto self = std::static_pointer_cast<ShowFTUEDialog>(shared_from_this());
    // Waits for the map's season-pass button to be shown, rather than for the map screen as the
    // finger step does.
    co_yield Engine::WaitForCondition{
        [] { return SeasonPassScreenSources::Ask(Sources().mapSeasonPassButtonShown); }};
    // The step object is shared between runs, so what an earlier run left behind is cleared before
    // the dialog opens.
    _didDialogClosed = false;
    // The flag of this run: a later run of the shared step starts its own.
    auto closed = std::make_shared<bool>(false);
    // The callback sets two flags: the run's own, which ends the wait below, and the member, which
    // records the closing on the step. It also holds the step itself, so the member can be written
    // even if the dialog closes after the routine has ended. Without the hook only the run's flag
    // is set, and the step finishes with _didDialogClosed still false.
    if (Sources().showFtueDialog)
        Sources().showFtueDialog([closed, self] {
            *closed = true;
            self->_didDialogClosed = true;
        });
    else
        *closed = true;
    const bool* done = closed.get();
    co_yield Engine::WaitForCondition{[done] { return *done; }};
}

Engine::Routine ShowPurchaseScreenDialog::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    if (Sources().showPurchaseScreenDialog)
        Sources().showPurchaseScreenDialog(_isPurchaseReminder);
    // Waits only until no dialog is loading any more, not until the dialog is closed, so the next
    // step can run while it is open.
    co_yield Engine::WaitForCondition{
        [] { return !SeasonPassScreenSources::Ask(Sources().isLoadingAsyncDialog); }};
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions

namespace Moorfield::SeasonPass::Scripts::Challenges::Features::PlotPointActions {

namespace {

using Challenges::SeasonPass::Features::ChallengeGoalRewardDisplay;
using Challenges::SeasonPass::Features::SeasonPassEvents;
using Challenges::SeasonPass::Features::SeasonPassScreen;
using Challenges::SeasonPass::Features::SeasonPassScreenSources;

SeasonPassScreenSources& Sources() {
    return SeasonPassScreenSources::Get();
}

SeasonPassScreen* Screen() {
    const SeasonPassScreenSources& sources = Sources();
    Engine::Component* shown =
        sources.existingScreen ? sources.existingScreen(ScreenID::SeasonPass) : nullptr;
    return dynamic_cast<SeasonPassScreen*>(shown);
}

Engine::WaitForCondition UntilPassScreen() {
    return Engine::WaitForCondition{[] { return Sources().CurrentScreen() == ScreenID::SeasonPass; }};
}

// Turns the track number stored in the step's data into the enum, 0 for Free and 1 for Paid, and
// accepts a null screen so that the result of Screen() can be passed straight in.
ChallengeGoalRewardDisplay* DisplayOf(SeasonPassScreen* screen, int32_t index, int32_t track) {
    return screen != nullptr ? screen->GetGoalRewardDisplay(index, RewardSettingType(track), false) : nullptr;
}

// Leans on NewRewardDialogName, so a type added to that switch is waited for without a change
// here.
bool IsDelayReward(::RewardType type) {
    return NewRewardDialogName(type)[0] != '\0';
}

}  // namespace

// Never returns null: a type without a dialog gives an empty string, and IsDelayReward relies on
// that when it reads the first character.
const char* NewRewardDialogName(::RewardType type) {
    switch (type) {
        case ::RewardType::Character:
            return "NewCharacterDialog";
        case ::RewardType::Repeater:
            return "NewRepeaterCharacterDialog";
        case ::RewardType::Costume:
            return "NewCostumeDialog";
        case ::RewardType::Business:
            return "NewBusinessDialog";
        case ::RewardType::Shard:
            return "ConversionDialog";
        default:
            return "";
    }
}

Engine::Routine ScrollTo::ScrollToChallengeGoalReward::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    co_yield UntilPassScreen();
    SeasonPassScreen* screen = Screen();
    if (screen == nullptr)
        co_return;
    // The handle is a local of the routine, so its address stays valid across the suspension
    // below. The step ends when the scroll is done, which keeps a following step from pointing at
    // a list that is still moving.
    const Engine::RoutineHandle scroll =
        screen->ScrollToMilestone(_index, _scrollSpeed, _lastReward, _toFeaturedReward);
    const Engine::RoutineHandle* running = &scroll;
    co_yield Engine::WaitForCondition{[running] { return running->IsDone(); }};
}

Engine::Routine Highlight::HighlightChallengeGoalRewardDisplay::Perform(IPlotPointDelegate&) {
    const auto self = std::static_pointer_cast<HighlightChallengeGoalRewardDisplay>(shared_from_this());
    // Both members belong to a single run. A claim flag left over from an earlier run would end
    // the wait below at once.
    _rewardData.reset();
    _hasClaimedReward = false;
    co_yield UntilPassScreen();
    ChallengeGoalRewardDisplay* display = DisplayOf(Screen(), _index, _rewardSettingType);
    if (display == nullptr)
        co_return;
    // Noted before the wait, because the claim event is matched against this pointer.
    _rewardData = display->ProgressBarReward();
    const Engine::Node* claim = display->ClaimButton();
    // A missing or hidden claim button skips both the wait for the claim and the wait for the
    // reward's dialog; the step then only clears the overlay and waits for running sequences.
    const bool claimable = claim != nullptr && claim->activeInHierarchy();
    if (claimable) {
        Engine::Subscription claimed =
            SeasonPassEvents::OnRewardClaimed().Subscribe([self](const MilestoneRewardPtr& reward) {
                // Compares the pointers, not the contents, so claiming a different milestone that
                // holds an equal reward does not end the wait.
                if (reward && reward == self->_rewardData)
                    self->_hasClaimedReward = true;
            });
        const HighlightChallengeGoalRewardDisplay* step = self.get();
        co_yield Engine::WaitForCondition{[step] { return step->_hasClaimedReward; }};
        // Ends the subscription as soon as the claim is seen, so later claims no longer reach this
        // step and the callback's hold on it is released.
        claimed.Reset();
    }
    // Runs whether or not there was anything to claim, so the overlay does not outlive the step's
    // main part and cover the reward's own dialog.
    if (Sources().removeDim)
        Sources().removeDim();
    if (SeasonPassScreenSources::Ask(Sources().fingerShown) && Sources().hideFinger)
        Sources().hideFinger();
    if (claimable && _rewardData) {
        ::RewardType shown = ::RewardType::None;
        // The first reward that has a dialog decides which one is waited for. With a currency, a
        // costume and a character in that order, the currency is passed over and NewCostumeDialog
        // is chosen; the character's dialog is not waited for.
        for (const ::Features::Crates::Reward& reward : _rewardData->Rewards())
            if (IsDelayReward(reward.rewardType())) {
                shown = reward.rewardType();
                break;
            }
        if (shown != ::RewardType::None) {
            // Two values are needed because a null reference alone is ambiguous: it can mean that
            // the dialog never came or that it has come and gone. The second flag records that it
            // was seen.
            auto found = std::make_shared<Engine::Ref<Engine::Node>>();
            auto any = std::make_shared<bool>(false);
            if (Sources().waitForDialog)
                Sources().waitForDialog(NewRewardDialogName(shown), [found, any](Engine::Node* dialog) {
                    *found = Engine::Ref<Engine::Node>(dialog);
                    *any = dialog != nullptr;
                });
            // The dialog gets 2.1 seconds to appear; if it has not by then, the step goes on
            // without it. One that opened and closed within that time is still marked as seen, so
            // the next wait ends at once and only the closing 2 seconds are added.
            co_yield Engine::WaitForSeconds{2.1f};
            if (*any) {
                const Engine::Ref<Engine::Node>* dialog = found.get();
                // The reference reads null once the dialog's node is gone, which is taken as the
                // end of the presentation.
                co_yield Engine::WaitForCondition{[dialog] { return dialog->Get() == nullptr; }};
                co_yield Engine::WaitForSeconds{2};
            }
        }
    }
    // Reached on every path that found a display, so a reveal or sparkle started by the claim
    // finishes before the next step begins.
    co_yield Engine::WaitForCondition{[] {
        return !SeasonPassScreenSources::Ask(Sources().inCharacterRevealSequence) &&
               !SeasonPassScreenSources::Ask(Sources().inBusinessSparkleSequence);
    }};
}

Engine::Routine FloatingFinger::ShowFingerOnChallengeGoalRewardDisplay::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    co_yield UntilPassScreen();
    // Without the display (no such milestone on that track) no finger shows.
    if (ChallengeGoalRewardDisplay* display = DisplayOf(Screen(), _index, _rewardSettingType))
        PlaceFinger(display->ClaimButton());
}

Engine::Routine Dim::DimChallengeGoalRewardDisplay::Perform(IPlotPointDelegate&) {
    const auto self = shared_from_this();
    co_yield UntilPassScreen();
    SeasonPassScreen* screen = Screen();
    if (screen == nullptr)
        co_return;
    // Once the screen exists, a missing display or claim button leads to an empty list, and the
    // lift hook is still called. The empty callback means the step does not wait for the copies.
    ChallengeGoalRewardDisplay* display = DisplayOf(screen, _index, _rewardSettingType);
    Engine::Node* claim = display != nullptr ? display->ClaimButton() : nullptr;
    if (Sources().liftAboveDim)
        Sources().liftAboveDim(
            claim != nullptr ? std::vector<Engine::Node*>{claim} : std::vector<Engine::Node*>{}, [] {});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::Features::PlotPointActions

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions {

// Maps the names used in design data to the step classes, with a default for each field the data
// may leave out. The names carry no namespace, so they must differ across both namespaces.
void RegisterSeasonPassTutorialActions() {
    using Engine::Fields;
    namespace Shared = Moorfield::SeasonPass::Scripts::Challenges::Features::PlotPointActions;
    // One name stands for the whole set, since the steps are registered together below. Whoever
    // renames or removes this first step must change the test as well, or a second call would
    // register the rest again.
    if (Fields::Find("DimSeasonPassButton") != nullptr)
        return;
    Fields::Register<DimSeasonPassButton, PlotPointAction>("DimSeasonPassButton", {});
    Fields::Register<DimSeasonPassActivateButton, PlotPointAction>("DimSeasonPassActivateButton", {});
    Fields::Register<HighlightSeasonPassButton, PlotPointAction>("HighlightSeasonPassButton", {});
    Fields::Register<HighlightSeasonPassActivateButton, PlotPointAction>("HighlightSeasonPassActivateButton",
                                                                         {});
    // The argument is a typed null pointer that is never followed; it only tells the lambda which
    // step class to describe. That way the steps that place a finger share one list of the four
    // base fields.
    const auto finger = [](auto member) {
        using T = std::remove_pointer_t<decltype(member)>;
        return std::vector<Engine::FieldDescription>{
            Fields::Field("_fingerState", &T::_fingerState, 0), Fields::Field("_x", &T::_x, 0.0f),
            Fields::Field("_y", &T::_y, 0.0f), Fields::Field("_flip", &T::_flip, false)};
    };
    Fields::Register<ShowFingerOnSeasonPassButton, PlotPointAction>(
        "ShowFingerOnSeasonPassButton", finger(static_cast<ShowFingerOnSeasonPassButton*>(nullptr)));
    Fields::Register<ShowFingerOnSeasonPassActivateButton, PlotPointAction>(
        "ShowFingerOnSeasonPassActivateButton",
        finger(static_cast<ShowFingerOnSeasonPassActivateButton*>(nullptr)));
    Fields::Register<ShowFTUEDialog, PlotPointAction>("ShowFTUEDialog", {});
    Fields::Register<ShowPurchaseScreenDialog, PlotPointAction>(
        "ShowPurchaseScreenDialog",
        {Fields::Field("_isPurchaseReminder", &ShowPurchaseScreenDialog::_isPurchaseReminder, false)});
    using Scroll = Shared::ScrollTo::ScrollToChallengeGoalReward;
    // These defaults repeat the member initialisers in the header, such as 2 for the scroll speed,
    // and the two have to be kept in step.
    Fields::Register<Scroll, PlotPointAction>(
        "ScrollToChallengeGoalReward", {Fields::Field("_index", &Scroll::_index, 0),
                                        Fields::Field("_scrollSpeed", &Scroll::_scrollSpeed, 2.0f),
                                        Fields::Field("_lastReward", &Scroll::_lastReward, false),
                                        Fields::Field("_toFeaturedReward", &Scroll::_toFeaturedReward, false),
                                        Fields::Field("_rewardSettingType", &Scroll::_rewardSettingType, 0)});
    using Highlight = Shared::Highlight::HighlightChallengeGoalRewardDisplay;
    Fields::Register<Highlight, PlotPointAction>(
        "HighlightChallengeGoalRewardDisplay",
        {Fields::Field("_index", &Highlight::_index, 0),
         Fields::Field("_rewardSettingType", &Highlight::_rewardSettingType, 0)});
    using Finger = Shared::FloatingFinger::ShowFingerOnChallengeGoalRewardDisplay;
    // Starts from the four shared finger fields and adds the milestone index and the track, giving
    // six in all.
    std::vector<Engine::FieldDescription> fingerFields = finger(static_cast<Finger*>(nullptr));
    fingerFields.push_back(Fields::Field("_index", &Finger::_index, 0));
    fingerFields.push_back(Fields::Field("_rewardSettingType", &Finger::_rewardSettingType, 0));
    Fields::Register<Finger, PlotPointAction>("ShowFingerOnChallengeGoalRewardDisplay",
                                              std::move(fingerFields));
    using DimReward = Shared::Dim::DimChallengeGoalRewardDisplay;
    Fields::Register<DimReward, PlotPointAction>(
        "DimChallengeGoalRewardDisplay",
        {Fields::Field("_index", &DimReward::_index, 0),
         Fields::Field("_rewardSettingType", &DimReward::_rewardSettingType, 0)});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions
