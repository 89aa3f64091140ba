/*
 * Delivers what a completed web-shop purchase paid for, with one fulfilment class per feature, all
 * working through one shared set of game hooks. Each class first checks that the record is of its
 * own kind and answers Granted without giving anything when it is not. The season pass,
 * premium-currency and first-time-buyer classes finish within the call. The promo class may answer
 * Deferred: it queues purchases until the promotions are fetched and the player is in the record's
 * content mode, then reports through the GrantedLater callback.
 */
#include "webshop/ExternalPurchaseFulfillments.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/Debug.h"
#include "engine/Async.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

// Returns the hook itself, so a call can follow directly, as in Required(hook, "...")(). An empty
// hook throws an error naming the absent feature instead of std::bad_function_call. The result is
// a reference and must not outlive the hooks object.
template <class Hook>
const Hook& Required(const Hook& hook, const char* what) {
    if (!hook)
        throw std::runtime_error(std::string("#ExternalPayment# ") + what + " is not available in this game");
    return hook;
}

}  // namespace

IExternalPurchaseFulfillment::Outcome SeasonPassExternalPurchaseFulfillment::OnPurchaseComplete(
    const std::shared_ptr<BasePendingPurchase>& record, const Sdk::WebShop::PurchasedProduct&, GrantedLater) {
    if (!std::dynamic_pointer_cast<SeasonPassExternalPendingPurchase>(record))
        return Outcome::Granted;
    // The checks run in order and stop early: outside an active season neither hasPremiumPass nor
    // claimPremiumPass needs to be there. A player who already holds the pass is not given it
    // again, and the purchase still counts as granted.
    if (Required(_hooks->isSeasonPassActive, "the season pass")() &&
        !Required(_hooks->hasPremiumPass, "the season pass")())
        Required(_hooks->claimPremiumPass, "the season pass")();
    return Outcome::Granted;
}

IExternalPurchaseFulfillment::Outcome StoreHcExternalPurchaseFulfillment::OnPurchaseComplete(
    const std::shared_ptr<BasePendingPurchase>& record, const Sdk::WebShop::PurchasedProduct& product,
    GrantedLater) {
    if (!std::dynamic_pointer_cast<StoreHcExternalPendingPurchase>(record))
        return Outcome::Granted;
    // The buy button keeps the card's reference id as the record's promo name.
    const auto card =
        Required(_hooks->findHardCurrencyCard, "the premium-currency cards")(record->PromoName());
    // A promo name that matches no card ends the purchase as granted, with nothing handed out and
    // no error.
    if (!card)
        return Outcome::Granted;
    Required(_hooks->grantHardCurrencyCard, "the premium-currency cards")(*card, product.transactionId);
    return Outcome::Granted;
}

IExternalPurchaseFulfillment::Outcome FtbExternalPurchaseFulfillment::OnPurchaseComplete(
    const std::shared_ptr<BasePendingPurchase>& record, const Sdk::WebShop::PurchasedProduct& product,
    GrantedLater) {
    const auto ftb = std::dynamic_pointer_cast<FtbExternalPendingPurchase>(record);
    if (!ftb)
        return Outcome::Granted;
    const std::vector<Reward> rewards = ftb->Rewards();
    if (rewards.empty())
        throw std::runtime_error(
            "Can't reward player, because there are no rewards in the pending purchase.");
    // Both hooks are resolved before the loop, so a game lacking either one throws before the
    // first reward is given rather than halfway through.
    const auto& grant = Required(_hooks->grantReward, "the reward grant");
    const auto& mark = Required(_hooks->markFirstTimeBuyerPackPurchased, "the first-time-buyer pack");
    const std::string cardName = ftb->CardName();
    for (const Reward& reward : rewards) {
        // The try sits inside the loop so that one failing reward does not cost the player the
        // others: with three rewards and an error on the second, the third is still granted.
        // Failures are only logged.
        try {
            if (!grant(reward, product.transactionId, cardName))
                Core::Debug::LogError("#ExternalPayment# Failed to generate crate from reward. " +
                                      reward.displayName().value_or(""));
        } catch (const std::exception& e) {
            Core::Debug::LogErrorFormat("#ExternalPayment# {0}", e.what());
        }
    }
    // The pack is marked per content mode, and only these two modes have a mark to set.
    const UserDataContent mode = ftb->GameMode();
    if (mode != UserDataContent::Permanent && mode != UserDataContent::TimeLimitedEvent)
        throw std::runtime_error(std::string("First time buyer pack can't be set as purchased for ") +
                                 ContentName(mode));
    mark(mode);
    return Outcome::Granted;
}

PromoExternalPurchaseFulfillment::PromoExternalPurchaseFulfillment(
    std::shared_ptr<const ExternalFulfillmentHooks> hooks)
    : _hooks(std::move(hooks)),
      _onDisposeCancellationToken(std::make_unique<Engine::CancellationTokenSource>()) {
    // The content switch is what releases purchases queued for another mode. The callback captures
    // this, so the subscription must not outlive the object; Dispose drops it.
    if (_hooks->contentChanged)
        _contentChanged = _hooks->contentChanged->Subscribe([this](UserDataContent, UserDataContent) {
            Core::Debug::Log("#PromoExternalPurchaseFulfillment# On Content Changed");
            TryFulfillPending();
        });
}

PromoExternalPurchaseFulfillment::~PromoExternalPurchaseFulfillment() {
    Dispose();
}

// Cancels a wait for the promotions, drops the subscription and forgets the queue without granting
// it or calling GrantedLater. It can run more than once, as the destructor calls it again after an
// explicit call.
void PromoExternalPurchaseFulfillment::Dispose() {
    if (_onDisposeCancellationToken)
        _onDisposeCancellationToken->Cancel();
    _contentChanged = Engine::Subscription();
    _pendingFulfillments.clear();
}

Engine::Async<void> PromoExternalPurchaseFulfillment::WaitForPromos(
    std::shared_ptr<const ExternalFulfillmentHooks> hooks, Engine::CancellationToken token,
    std::function<void()> then) {
    // The raw pointer stays valid for the whole wait because the coroutine holds its own shared
    // hooks parameter.
    const ExternalFulfillmentHooks* waiting = hooks.get();
    try {
        auto fetched = Engine::WaitUntil([waiting] { return waiting->promosFetched(); }, token);
        co_await fetched;
    } catch (const std::exception&) {
        co_return;  // ended with the fulfilment: the next start's recovery grants it
    }
    // Called outside the try, so an error in the continuation is not mistaken for a cancelled
    // wait; the continuation handles its own errors.
    then();
}

IExternalPurchaseFulfillment::Outcome PromoExternalPurchaseFulfillment::OnPurchaseComplete(
    const std::shared_ptr<BasePendingPurchase>& record, const Sdk::WebShop::PurchasedProduct& product,
    GrantedLater grantedLater) {
    const auto promo = std::dynamic_pointer_cast<PromoExternalPendingPurchase>(record);
    if (!promo)
        return Outcome::Granted;
    // Checked up front so that a missing hook fails this call visibly. Found out later, it would
    // surface only after Deferred was answered, or make TryFulfillPending return without a word.
    Required(_hooks->promosFetched, "the promotions");
    Required(_hooks->grantPromoCrate, "the promotions");
    Required(_hooks->contentMode, "the content mode");
    if (!_hooks->promosFetched()) {
        WaitForPromos(_hooks, _onDisposeCancellationToken->Token(), [this, product, promo, grantedLater] {
            // The manager already has its Deferred answer by the time this runs, so no caller is
            // left to receive an exception and it is logged here.
            try {
                FulfillExternalPurchase(product, promo, grantedLater, true);
            } catch (const std::exception& e) {
                Core::Debug::LogErrorFormat("#PromoExternalPurchaseFulfillment# {0}", e.what());
            }
        }).Forget();
        return Outcome::Deferred;
    }
    // The queue length tells what happened. With two purchases waiting, one for another mode makes
    // it three and gives Deferred; one for the current mode is added and drained again, leaving at
    // most two, and gives Granted.
    const size_t before = _pendingFulfillments.size();
    FulfillExternalPurchase(product, promo, grantedLater, false);
    return _pendingFulfillments.size() > before ? Outcome::Deferred : Outcome::Granted;
}

// Queues the purchase with its crate. In the record's own mode the contents come from the live
// promotion and are granted at once; in another mode they come from the rewards saved in the
// record, and the purchase waits for a content change. The deferred flag says that the manager was
// already told to wait.
void PromoExternalPurchaseFulfillment::FulfillExternalPurchase(
    const Sdk::WebShop::PurchasedProduct& product,
    const std::shared_ptr<PromoExternalPendingPurchase>& record, GrantedLater grantedLater, bool deferred) {
    const UserDataContent mode = record->GameMode();
    PromoCrate crate;
    crate.contentMode = mode;
    crate.telvar = {XSOLLA_CREDIT_SOURCE, product.transactionId,
                    mode == UserDataContent::TimeLimitedEvent ? "EventPromo" : "Promo", product.sku};
    if (mode == _hooks->contentMode()) {
        const auto found = Required(_hooks->findPromo, "the promotions")(record->OriginalProductID());
        // Thrown before anything is queued, so a failed lookup leaves no half-made entry behind.
        if (!found)
            throw std::runtime_error("Can't find promo with product id = " + record->OriginalProductID());
        crate.items = found->contents;
        crate.mainItemCount = found->mainItemCount;
        // Granted now, within the manager's call, the manager finishes it itself.
        _pendingFulfillments.push_back({product, crate, mode, deferred ? grantedLater : GrantedLater()});
        Core::Debug::Log("#PromoExternalPurchaseFulfillment# [" + crate.telvar.itemName +
                         "] Append pending purchase");
        // Drains every queued purchase of the current mode, not just the one added above.
        TryFulfillPending();
        if (_hooks->markPromoPurchased)
            _hooks->markPromoPurchased(found->type, found->referenceId);
        else
            Core::Debug::LogWarning("#PromoExternalPurchaseFulfillment# The promotions cannot mark " +
                                    found->referenceId + " purchased");
        return;
    }
    crate.rewards = record->Rewards();
    crate.fromRewards = true;
    crate.mainItemCount = record->MainItemCount();
    // The callback is kept whatever the deferred flag says, because this path always finishes
    // after the manager's call has returned.
    _pendingFulfillments.push_back({product, crate, mode, grantedLater});
}

// Grants every queued purchase made for the current content mode and leaves the rest in order.
// With entries for Permanent, TimeLimitedEvent and Permanent while in Permanent, the first and
// third are granted and the second stays.
void PromoExternalPurchaseFulfillment::TryFulfillPending() {
    if (!_hooks->contentMode || !_hooks->grantPromoCrate)
        return;
    const UserDataContent mode = _hooks->contentMode();
    Core::Debug::LogFormat("#{0}# [contentMode:{1}] Try Fulfill Pending", "PromoExternalPurchaseFulfillment",
                           ContentName(mode));
    // Due entries leave the queue before any grant runs. A grant that switches the content
    // re-enters this method, which then cannot grant them twice or upset the iteration.
    std::vector<PendingFulfillment> due;
    for (auto it = _pendingFulfillments.begin(); it != _pendingFulfillments.end();) {
        if (it->contentMode == mode) {
            due.push_back(std::move(*it));
            it = _pendingFulfillments.erase(it);
        } else {
            ++it;
        }
    }
    // The grants may switch the world or end this fulfilment: hold what they need.
    const auto hooks = _hooks;
    for (PendingFulfillment& pending : due) {
        Core::Debug::Log("#PromoExternalPurchaseFulfillment# [" + pending.crate.telvar.itemName +
                         "] Fulfill Purchase");
        hooks->grantPromoCrate(pending.crate);
        // Empty for a purchase granted within the manager's own call, where the returned Granted
        // does the job; otherwise it reports the grant once the crate is handed over.
        if (pending.grantedLater)
            pending.grantedLater();
    }
}

// Gives the manager its fulfilment for each selling feature; None has no entry. All four hold the
// same hooks object, which lives as long as any of them or a running wait needs it.
XsollaPurchaseManager::FulfillmentMap GetAllPurchaseFulfillment(
    std::shared_ptr<const ExternalFulfillmentHooks> hooks) {
    XsollaPurchaseManager::FulfillmentMap map;
    map[ExternalPaymentAvailableFeature::Promo] = std::make_unique<PromoExternalPurchaseFulfillment>(hooks);
    map[ExternalPaymentAvailableFeature::SeasonPass] =
        std::make_unique<SeasonPassExternalPurchaseFulfillment>(hooks);
    map[ExternalPaymentAvailableFeature::StoreHardCurrency] =
        std::make_unique<StoreHcExternalPurchaseFulfillment>(hooks);
    map[ExternalPaymentAvailableFeature::FirstTimeBuyer] =
        std::make_unique<FtbExternalPurchaseFulfillment>(hooks);
    return map;
}

}  // namespace Moorfield::Services::ExternalPayment
