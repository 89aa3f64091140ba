/*
 * Takes one purchase from ShowDialog through a cancellable routine to a grant. ShowDialogRoutine
 * waits for the map, confirms at once what is already given, and otherwise opens the dialog; the
 * dialog's ready call then enters OnDialogReady, which grants, marks the promo and runs the
 * completion, in that order. `_granted` and the promo's PURCHASED state are tested before the
 * dialog opens and again when it is ready, because either can change in between.
 */
#include "promos/FallBackPromoPurchasable.h"

#include "core/Debug.h"
#include "promos/PromoController.h"

namespace Features::Promos {

FallBackPromoPurchasable::FallBackPromoPurchasable(std::shared_ptr<Promo> promo, UserDataContent contentMode,
                                                   PromoController* owner)
    : _promo(std::move(promo)), _contentMode(contentMode), _owner(owner) {}

// Two things can outlive the object and each needs its own stop: the flag covers a ready callback
// already handed to the dialog, the cancellation covers a routine still waiting for the map.
FallBackPromoPurchasable::~FallBackPromoPurchasable() {
    *_alive = false;
    if (_task)
        _task->Cancel();
}

void FallBackPromoPurchasable::ShowDialog(const std::string& transactionId, Completion completion) {
    if (_task)
        _task->Cancel();
    // A new source for each presentation, since a cancelled one stays cancelled and would end the
    // next wait too.
    _task = std::make_unique<Engine::CancellationTokenSource>();
    ShowDialogRoutine(transactionId, std::move(completion), _task->Token()).Forget();
}

Engine::Async<void> FallBackPromoPurchasable::ShowDialogRoutine(std::string transactionId,
                                                                Completion completion,
                                                                Engine::CancellationToken token) {
    if (!_promo) {
        Moorfield::Core::Debug::LogError(
            "#PromoController#a fallback purchase without a promo is left pending");
        co_return;
    }
    const FallbackPurchaseHooks& hooks = FallbackPurchaseHooks::Get();
    if (_contentMode == UserDataContent::Permanent || _contentMode == UserDataContent::TimeLimitedEvent) {
        // The predicate captures this copy instead of `this`, so polling it reads no member.
        const UserDataContent mode = _contentMode;
        co_await Engine::WaitUntil(
            [mode] {
                // An unset hook counts as permission, so the wait then ends on its first test.
                const auto& canShow = FallbackPurchaseHooks::Get().canShowDialogOnMap;
                return !canShow || canShow(mode);
            },
            token);
    }
    if (_granted || _promo->state() == PromoRepoState::PURCHASED) {
        // Already given: the store may forget the purchase.
        if (completion)
            completion();
        co_return;
    }
    if (!hooks.openDialog || !hooks.grantAndShow) {
        Moorfield::Core::Debug::LogError("#PromoController#no crate dialog for the fallback purchase of " +
                                         _promo->GetReferenceName() + "; it stays pending");
        co_return;
    }
    const std::weak_ptr<bool> alive = _alive;
    hooks.openDialog("CrateDialog", [this, alive, transactionId, completion] {
        // The flag is tested before `this` is touched; once the object is gone the weak pointer no
        // longer locks and the ready call is dropped.
        if (const auto live = alive.lock(); live && *live)
            OnDialogReady(transactionId, completion);
    });
}

void FallBackPromoPurchasable::OnDialogReady(const std::string& transactionId, const Completion& completion) {
    // A second ready call does nothing; a purchase marked meanwhile is confirmed without a grant.
    if (_granted)
        return;
    if (_promo->state() == PromoRepoState::PURCHASED) {
        if (completion)
            completion();
        return;
    }
    FallbackPromoGrant grant;
    grant.items = _promo->GetContentsList();
    grant.fallbackAssociations = _promo->FallbackAssociations();
    grant.mainItemCount = _promo->MainItemCount();
    grant.subSource = transactionId;
    grant.itemName = _promo->GetReferenceName();
    grant.contentMode = _contentMode;
    grant.dialogName = "CrateDialog";
    const auto& grantAndShow = FallbackPurchaseHooks::Get().grantAndShow;
    // A failed grant returns with `_granted` still false and the completion not called, so a later
    // ready call may try again.
    if (!grantAndShow || !grantAndShow(grant)) {
        Moorfield::Core::Debug::LogError("#PromoController#the fallback grant of " + grant.itemName +
                                         " failed; the purchase stays pending");
        return;
    }
    // Set before the controller and the completion run, so a ready call made from inside either of
    // them cannot grant twice.
    _granted = true;
    // The local copy keeps the promo alive through the calls below, which read no member after
    // `_owner`.
    const std::shared_ptr<Promo> promo = _promo;
    PromoController& owner = _owner != nullptr ? *_owner : PromoControllers::For(*promo);
    owner.TrySetAsPurchased(promo->GetReferenceName());
    // A controller that does not hold the promo (any more) still must not let it be sold again.
    if (promo->state() != PromoRepoState::PURCHASED)
        promo->SetState(PromoRepoState::PURCHASED);
    const Completion done = completion;
    if (done)
        done();
}

}  // namespace Features::Promos
