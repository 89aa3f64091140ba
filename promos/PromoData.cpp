/*
 * Takes a bought promo's crate from purchase to grant, and decides when seasonal promo data is
 * released. ShowDialog starts a coroutine that loads the crate, waits until the map allows a
 * dialog and opens it; the dialog's callback then grants the crate, has a controller mark the
 * promo purchased and runs the completion. The game is reached through hook tables. Two guards
 * cover the object's lifetime: _task cancels the coroutine, and _alive stops a callback that
 * outlives the object.
 */
#include "promos/PromoData.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "promos/FallBackPromoPurchasable.h"
#include "promos/PromoController.h"

namespace Features::Promos {

namespace {

// A hook that isn't set counts as permission, here and in CanShowOnMap.
bool CanGiveCrate(const std::string& crateName) {
    const auto& canGive = PromoDataHooks::Get().canGiveCrate;
    return !canGive || canGive(crateName);
}

bool CanShowOnMap(UserDataContent contentMode) {
    const auto& canShow = FallbackPurchaseHooks::Get().canShowDialogOnMap;
    return !canShow || canShow(contentMode);
}

}  // namespace

PromoData::~PromoData() {
    *_alive = false;
    if (_task)
        _task->Cancel();
}

// Unlike the permission checks, a missing hook here means no: the crate counts as not loaded.
bool PromoData::IsCrateDataLoaded() const {
    const auto& loaded = PromoDataHooks::Get().isCrateLoaded;
    return !crateDataReference.empty() && loaded && loaded(crateDataReference);
}

void PromoData::ShowDialog(const std::string& transactionId, const std::string& productId,
                           UserDataContent contentMode, std::function<void()> completion,
                           PromoController* owner) {
    // One wait runs at a time, so a new call cancels the earlier one. A dialog that is already
    // open isn't affected, as its callback doesn't look at the token.
    if (_task)
        _task->Cancel();
    _task = std::make_unique<Engine::CancellationTokenSource>();
    ShowDialogRoutine(transactionId, productId, contentMode, std::move(completion), owner, _task->Token())
        .Forget();
}

Engine::Async<void> PromoData::WaitUntilCanShowPromo(UserDataContent contentMode, std::string crateName,
                                                     Engine::CancellationToken token) {
    // Other content modes don't wait for the map at all.
    if (contentMode != UserDataContent::Permanent && contentMode != UserDataContent::TimeLimitedEvent)
        co_return;
    // The wait also ends once the crate can't be given, since a free map would then make no
    // difference.
    while (!CanShowOnMap(contentMode) && CanGiveCrate(crateName)) {
        const auto& interval = PromoDataHooks::Get().canShowPromoCheckIntervalSeconds;
        double seconds = interval ? interval() : 5.0;
        // A broken setting must not make the wait spin every frame or stop for ever.
        if (!std::isfinite(seconds) || seconds <= 0)
            seconds = 5.0;
        // The cap keeps checks at least hourly: a setting of 7200 waits 3600 seconds, and one of 0
        // waits 5.
        co_await Engine::Delay(std::min(seconds, 3600.0), token);
    }
}

Engine::Async<void> PromoData::ShowDialogRoutine(std::string transactionId, std::string productId,
                                                 UserDataContent contentMode,
                                                 std::function<void()> completion, PromoController* owner,
                                                 Engine::CancellationToken token) {
    const PromoDataHooks& hooks = PromoDataHooks::Get();
    if (crateDataReference.empty()) {
        Moorfield::Core::Debug::LogErrorFormat("Crate data not found on promo data {0}", name);
        co_return;
    }
    if (!IsCrateDataLoaded()) {
        if (hooks.loadCrate)
            hooks.loadCrate(crateDataReference);
        // The load was requested once; from here it is only polled. Destroying the object or
        // calling ShowDialog again cancels the token.
        co_await Engine::WaitUntil([this] { return IsCrateDataLoaded(); }, token);
    }
    co_await WaitUntilCanShowPromo(contentMode, crateDataReference, token);
    // Checked before opening, so no dialog appears that has no means of granting its crate.
    if (!hooks.openDialog || !hooks.grantCrate) {
        Moorfield::Core::Debug::LogError("#PromoController#no crate dialog for the promo data " + name +
                                         "; its purchase stays pending");
        co_return;
    }
    // The callback may run after this coroutine has finished, so it captures copies, and a weak
    // reference that it must check before touching any member.
    const std::weak_ptr<bool> alive = _alive;
    hooks.openDialog(
        "StarterPackCrateDialog", [this, alive, transactionId, productId, contentMode, completion, owner] {
            const auto live = alive.lock();
            if (!live || !*live)
                return;
            // The dialog's ready step runs once per presentation; a second call grants nothing.
            if (_granted)
                return;
            PromoDataGrant grant;
            grant.crateName = crateDataReference;
            grant.subSource = transactionId;
            grant.itemName = name;
            grant.contentMode = contentMode;
            grant.closedCrateIcon = _closedCrateIcon;
            grant.openCrateIcon = _openCrateIcon;
            const auto& grantCrate = PromoDataHooks::Get().grantCrate;
            // A refused grant leaves _granted false, so a later call of the callback can try
            // again.
            if (!grantCrate || !grantCrate(grant)) {
                Moorfield::Core::Debug::LogError("Crate data not found on promo data " + name +
                                                 "; the purchase stays pending");
                return;
            }
            // Set before the controller and the completion run, so a repeated call from either one
            // stops at the check above.
            _granted = true;
            // An explicit owner wins; otherwise the kind of promo data picks the game's
            // controller.
            PromoController& controller =
                owner != nullptr ? *owner
                                 : (IsSeasonal() ? static_cast<PromoController&>(PromoControllers::Season())
                                                 : static_cast<PromoController&>(PromoControllers::Global()));
            controller.TrySetAsPurchasedAsync(productId, contentMode);
            // The copy keeps the function alive while it runs, even if it causes this callback to
            // be destroyed.
            const std::function<void()> done = completion;
            if (done)
                done();
        });
}

// Any one trigger is enough, but the season and the crate must agree as well. With a milestone
// trigger of 3 and a last threshold of 4 the promo is released, yet availableSeason 2 in season 3
// still gives false. A trigger that isn't set, or whose fact hook is missing, never releases
// anything.
bool SeasonalPromoData::IsCriteriaMet(const PromoTriggerFacts& facts, int32_t seasonIndex) const {
    bool released = false;
    if (!goalActivationTrigger.empty() && facts.goalWasActivated &&
        facts.goalWasActivated(goalActivationTrigger))
        released = true;
    if (!businessBuildTrigger.empty() && facts.isBusinessBuilt && facts.isBusinessBuilt(businessBuildTrigger))
        released = true;
    if (eventMilestoneIndexTrigger != INVALID_EVENT_THRESHOLD_INDEX && facts.lastEventRewardThreshold &&
        facts.lastEventRewardThreshold() >= eventMilestoneIndexTrigger)
        released = true;
    return released && availableSeason == seasonIndex && CanGiveCrate(crateDataReference);
}

}  // namespace Features::Promos
