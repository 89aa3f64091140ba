/*
 * Runs tutorial waits as coroutines that suspend until the game reports or shows a given state. A
 * typical Perform resolves its target, logs and ends when that is missing, then subscribes a
 * handler that sets a local flag, and the routine looks at the flag again on later resumes. The
 * crate, equip, upgrade and goal waits hand their flag to UntilComplete, which also opens and
 * closes the taps; the reveal wait and the dialog waits by blueprint poll the game instead of
 * listening. Flags, subscriptions and restore guards live in the coroutine frame, so a listener
 * must be declared after the flag it writes to.
 */
#include "story/steps/WaitSteps.h"

#include <memory>
#include <string>

#include "data/records/IProgressData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Fields.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/steps/StepSupport.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

using Moorfield::Services::AssetManagement::LoadedAsset;
using Support::LogError;

// Null gives "(none)", so an error line that names two assets shows which of them failed to load.
std::string NameOf(const std::shared_ptr<Engine::Asset>& asset) {
    return asset ? asset->name : std::string("(none)");
}

// Lets taps through until `complete` is set, then catches them again.
Engine::Routine UntilComplete(IPlotPointDelegate& plotPoint, const bool& complete) {
    // `complete` is a reference into the caller's frame, so the caller must stay suspended on this
    // routine, with its subscription alive, until it ends. If the flag is already set the loop
    // yields nothing and the taps are caught again straight away.
    plotPoint.setIgnoreTaps(true);
    while (!complete)
        co_yield nullptr;
    plotPoint.setIgnoreTaps(false);
}

// A wait for one crate event: `type` null takes any crate.
Engine::Routine WaitForCrate(IPlotPointDelegate& plotPoint, const char* step, bool opened,
                             const CrateType* type) {
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    bool complete = false;
    // The handler writes to `complete` by reference. `crates` is declared later and so is
    // destroyed first, which ends the subscription before the flag goes away. With `type` pointing
    // at Timer, another kind of crate leaves the flag unset and the wait goes on.
    const auto handler = [&complete, type](CrateType crate) {
        if (type == nullptr || crate == *type)
            complete = true;
    };
    Engine::Subscription crates;
    if (targets != nullptr)
        crates = opened ? targets->OnCrateOpened(handler) : targets->OnCrateClosed(handler);
    // An empty subscription covers two cases: no targets at all, or targets that gave no listener
    // back. Waiting without a listener would hold the sequence for good, since nothing could set
    // the flag.
    if (!crates) {
        LogError(std::string(step) + ": the game reports no crates " + (opened ? "opened" : "closed"));
        co_return;
    }
    {
        // Yielding a routine hands it over to be run before this one goes on, so `crates` stays
        // subscribed for the whole wait and is dropped when this frame ends.
        Engine::Routine wait = UntilComplete(plotPoint, complete);
        co_yield std::move(wait);
    }
}

}  // namespace

Engine::Routine WaitForCharacterReveal::Perform(IPlotPointDelegate& plotPoint) {
    // The frame holds a strong reference to the step, so the step outlives its suspensions even if
    // its other owners let go. The other Perform methods here do the same.
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    if (targets == nullptr) {
        LogError("WaitForCharacterReveal: no screens to watch");
        co_return;
    }
    // Ends at once when no reveal is running. It leaves the tap setting alone, because the player
    // has nothing to do here but watch.
    while (targets->InCharacterRevealSequence())
        co_yield nullptr;
}

Engine::Routine WaitForCloseCrate::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Routine wait = WaitForCrate(plotPoint, "WaitForCloseCrate", false, nullptr);
    co_yield std::move(wait);
}

Engine::Routine WaitForOpenCrate::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Engine::Routine wait = WaitForCrate(plotPoint, "WaitForOpenCrate", true, nullptr);
    co_yield std::move(wait);
}

Engine::Routine WaitForTimerCrateClosed::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // The call both switches the card's mode on and reports whether that worked, so a refusal has
    // nothing to undo. The guard below is created after this check for that reason, and it also
    // covers WaitForCrate ending early because no crate events are available.
    if (targets == nullptr || !targets->SetTimedCrateTutorialMode(true)) {
        LogError("WaitForTimerCrateClosed: the store has no timed-crate card");
        co_return;
    }
    // However the wait ends, the card goes back to its own checks.
    const Support::OnExit restore([targets] { targets->SetTimedCrateTutorialMode(false); });
    // Static, so the pointer given to WaitForCrate and kept in its handler stays valid across
    // suspensions.
    static constexpr CrateType kTimer = CrateType::Timer;
    Engine::Routine wait = WaitForCrate(plotPoint, "WaitForTimerCrateClosed", false, &kTimer);
    co_yield std::move(wait);
}

Engine::Routine WaitForCollectFromRepeater::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    const std::shared_ptr<RepeaterData> repeater = LoadedAsset(_repeaterDataAssetReference);
    if (!repeater) {
        LogError("WaitForCollectFromRepeater: no repeater " + _repeaterDataAssetReference.path());
        co_return;
    }
    bool complete = false;
    plotPoint.setIgnoreTaps(true);
    // These two flags are shared by RepeaterUtilities and name no repeater, so during the wait
    // they apply to a collect from another repeater as well. There is no suspension between
    // setting them and creating the guard, so the step cannot be abandoned with them set and no
    // guard in place.
    RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors = true;
    RepeaterUtilities::showCollectFromRepeaterErrors = false;
    // Back to the defaults however the wait ends.
    const Support::OnExit restore([] {
        RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors = false;
        RepeaterUtilities::showCollectFromRepeaterErrors = true;
    });
    // Repeaters are matched by address, not by name, and the collected amount is ignored. The
    // captured shared pointer keeps the asset loaded, so its address cannot be reused while the
    // listener exists.
    const Engine::Subscription collected = RepeaterUtilities::onRepeaterCollected.Subscribe(
        [&complete, repeater](const RepeaterData& data, double) {
            if (&data == repeater.get())
                complete = true;
        });
    while (!complete)
        co_yield nullptr;
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine WaitForCostumeDialogIsOpened::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    bool opened = false;
    // With no targets `opened` stays false, so that case and a timeout end in the same log line
    // below. WaitUntil writes its result through the pointer before this routine resumes.
    if (targets != nullptr) {
        Engine::Routine wait = Support::WaitUntil([targets] { return targets->CostumeUpgradeDialogOpen(); },
                                                  kTargetWaitSeconds, &opened);
        co_yield std::move(wait);
    }
    if (!opened)
        LogError("WaitForCostumeDialogIsOpened: the costume upgrade dialog did not open");
}

Engine::Routine WaitForCostumeEquip::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    const std::shared_ptr<AbstractCharacterData> character =
        LoadedAsset(_abstractCharacterDataAssetReference);
    const std::shared_ptr<CostumeData> costume = LoadedAsset(_costumeDataAssetReference);
    if (!character || !costume) {
        LogError("WaitForCostumeEquip: no character " + NameOf(character) + " or costume " + NameOf(costume));
        co_return;
    }
    bool complete = false;
    AbstractCharacterData* const raw = character.get();
    // The event carries no costume, so the handler asks the character what it now wears; equipping
    // a different costume keeps the wait going. A raw pointer is enough, as `character` in this
    // frame is destroyed after `equipped`.
    const Engine::Subscription equipped = character->onCostumeEquip.Subscribe([&complete, raw, costume] {
        if (raw->currentCostumeData() == costume)
            complete = true;
    });
    Engine::Routine wait = UntilComplete(plotPoint, complete);
    co_yield std::move(wait);
}

Engine::Routine WaitForCostumeUpgrade::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::shared_ptr<CostumeData> costume = LoadedAsset(_costumeDataAssetReference);
    // The chain gives null when the costume did not load, there are no targets, the player has no
    // such item, or the item has no upgrade event. The single check below handles these together,
    // and the message falls back to the reference's path when there is no costume name to print.
    IUpgradeable* item =
        costume && targets ? targets->PlayerUpgradeable(UpgradeableType::Costume, *costume) : nullptr;
    Engine::Subscribable<IUpgradeable&>* upgraded = item ? item->upgradedEvent() : nullptr;
    if (upgraded == nullptr) {
        LogError("WaitForCostumeUpgrade was set to a Costume the user does not have: " +
                 (costume ? costume->name : _costumeDataAssetReference.path()));
        co_return;
    }
    bool complete = false;
    const IProgressData* const wanted = costume.get();
    // The upgraded item is compared through its data asset, so an event for some other item does
    // not end the wait.
    const Engine::Subscription upgrades = upgraded->Subscribe([&complete, wanted](IUpgradeable& done) {
        if (done.GetDataAsset() == wanted)
            complete = true;
    });
    Engine::Routine wait = UntilComplete(plotPoint, complete);
    co_yield std::move(wait);
}

Engine::Routine WaitForDialogClose::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const ActionableCloseDialogs kind = _dialog;
    Engine::Ref<Engine::Node> dialog;
    if (targets != nullptr) {
        Engine::Routine find = Support::WaitForNode([targets, kind] { return targets->OpenDialog(kind); },
                                                    kTargetWaitSeconds, &dialog);
        co_yield std::move(find);
    }
    // A found dialog also proves that `targets` is not null, since the search runs only in that
    // case; the code below relies on this.
    if (!dialog) {
        LogError("WaitForDialogClose: dialog " + std::to_string(static_cast<int32_t>(kind)) + " not found");
        co_return;
    }
    bool complete = false;
    const Engine::Subscription closed =
        targets->OnDialogClosed(dialog.Get(), [&complete] { complete = true; });
    if (!closed) {
        LogError("WaitForDialogClose: dialog " + std::to_string(static_cast<int32_t>(kind)) +
                 " cannot be watched");
        co_return;
    }
    // Does not use UntilComplete, because this loop has a second way to end besides the flag: the
    // dialog reference going empty.
    plotPoint.setIgnoreTaps(true);
    // A dialog destroyed without its close counts as closed.
    while (!complete && dialog)
        co_yield nullptr;
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine WaitForDialogCloseGeneric::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::string name = _dialogBlueprint.path();
    if (targets == nullptr || name.empty()) {
        LogError("WaitForDialogCloseGeneric: no dialog named");
        co_return;
    }
    // Looks the dialog up afresh on each pass instead of holding on to one node. If a second
    // dialog of the same blueprint opens before the first is gone, the wait continues until
    // neither is found. There is no time limit.
    while (targets->OpenDialogNamed(name) != nullptr)
        co_yield nullptr;
}

Engine::Routine WaitForDialogOpen::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    const std::string name = _dialogBlueprint.path();
    Engine::Ref<Engine::Node> dialog;
    // An empty path skips the search, so the step logs "(none)" at once instead of waiting out the
    // time limit for a dialog that has no name.
    if (targets != nullptr && !name.empty()) {
        Engine::Routine find = Support::WaitForNode(
            [targets, name] { return targets->OpenDialogNamed(name); }, kTargetWaitSeconds, &dialog);
        co_yield std::move(find);
    }
    if (!dialog)
        LogError("WaitForDialogOpen: dialog " + (name.empty() ? std::string("(none)") : name) +
                 " did not open");
}

Engine::Routine WaitForGoalComplete::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    bool complete = false;
    // The listener gets no goal, so the first goal reported ready ends the wait, whichever it is.
    Engine::Subscription ready;
    if (targets != nullptr)
        ready = targets->OnGoalReady([&complete] { complete = true; });
    if (!ready) {
        LogError("WaitForGoalComplete: the game reports no goals");
        co_return;
    }
    Engine::Routine wait = UntilComplete(plotPoint, complete);
    co_yield std::move(wait);
}

void RegisterWaitStepTypes() {
    // The static's initialiser runs on the first call, and later calls do nothing. The strings are
    // the names the registry holds, so renaming a class or member in C++ does not change them; a
    // new reference field needs its own entry here to be registered.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<WaitForCharacterReveal, PlotPointAction>("WaitForCharacterReveal", {});
        Fields::Register<WaitForCloseCrate, PlotPointAction>("WaitForCloseCrate", {});
        Fields::Register<WaitForOpenCrate, PlotPointAction>("WaitForOpenCrate", {});
        Fields::Register<WaitForTimerCrateClosed, PlotPointAction>("WaitForTimerCrateClosed", {});
        Fields::Register<WaitForCollectFromRepeater, PlotPointAction>(
            "WaitForCollectFromRepeater",
            {Fields::Field("_repeaterDataAssetReference",
                           &WaitForCollectFromRepeater::_repeaterDataAssetReference)});
        Fields::Register<WaitForCostumeDialogIsOpened, PlotPointAction>("WaitForCostumeDialogIsOpened", {});
        Fields::Register<WaitForCostumeEquip, PlotPointAction>(
            "WaitForCostumeEquip",
            {Fields::Field("_abstractCharacterDataAssetReference",
                           &WaitForCostumeEquip::_abstractCharacterDataAssetReference),
             Fields::Field("_costumeDataAssetReference", &WaitForCostumeEquip::_costumeDataAssetReference)});
        Fields::Register<WaitForCostumeUpgrade, PlotPointAction>(
            "WaitForCostumeUpgrade", {Fields::Field("_costumeDataAssetReference",
                                                    &WaitForCostumeUpgrade::_costumeDataAssetReference)});
        Fields::Register<WaitForDialogClose, PlotPointAction>(
            "WaitForDialogClose", {Fields::Field("_dialog", &WaitForDialogClose::_dialog)});
        Fields::Register<WaitForDialogCloseGeneric, PlotPointAction>(
            "WaitForDialogCloseGeneric",
            {Fields::Field("_dialogBlueprint", &WaitForDialogCloseGeneric::_dialogBlueprint)});
        Fields::Register<WaitForDialogOpen, PlotPointAction>(
            "WaitForDialogOpen", {Fields::Field("_dialogBlueprint", &WaitForDialogOpen::_dialogBlueprint)});
        Fields::Register<WaitForGoalComplete, PlotPointAction>("WaitForGoalComplete", {});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
