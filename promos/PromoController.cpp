/*
 * Turns a provider's refreshed promo list into promo state changes and events. A refresh comes
 * through the subscription made in Initialize and runs the virtual HandleDataSourceUpdated, which
 * is where the season variant departs from the base. The base handles one promo at a time: a new
 * one first, otherwise a change of the provider's active one. The season variant announces batches
 * and keeps a list of what it has announced, so repeats stay silent. Purchases arrive by product
 * id, either at once or after a wait for the content mode and the first successful fetch.
 */
#include "promos/PromoController.h"

#include <algorithm>

#include "core/Debug.h"
#include "promos/PromoSources.h"

namespace Features::Promos {

namespace {

using Moorfield::Core::Debug;

}  // namespace

// Pending purchase waits and both subscriptions capture this, so they are ended before the members
// go.
PromoController::~PromoController() {
    _lifetime.Cancel();
    UnsubscribeAll();
}

void PromoController::UnsubscribeAll() {
    _providerSubscription = Engine::Subscription();
    _contentSubscription = Engine::Subscription();
}

// Dropping the old subscriptions first means a second call never leaves two handlers on one event.
// The content subscription doesn't depend on the provider: it is made even when that is null.
void PromoController::Initialize(IPromoDataProvider* provider) {
    UnsubscribeAll();
    _provider = provider;
    if (_provider)
        _providerSubscription = _provider->onActivePromosUpdated().Subscribe(
            [this](const PromoList& promos) { HandleDataSourceUpdated(promos); });
    if (Engine::Subscribable<UserDataContent, UserDataContent>* changed = PromoSources::Get().contentChanged)
        _contentSubscription =
            changed->Subscribe([this](UserDataContent, UserDataContent) { OnContentChanged(); });
}

// A provider that has already been replaced can call this late without cutting off its successor.
void PromoController::Unbind(IPromoDataProvider* provider) {
    if (_provider != provider)
        return;
    UnsubscribeAll();
    _provider = nullptr;
}

void PromoController::LeaveBreadcrumb(const std::string& message, const Promo& promo,
                                      bool withActivation) const {
    std::map<std::string, std::string> metadata{
        {"productID", promo.productId()},
        {"referenceName", promo.GetReferenceName()},
        {"currencyType", CurrencyEnumName(promo.GetPurchaseCurrencyType())}};
    if (withActivation)
        metadata["activatedDate"] = promo.activatedDate().ToString();
    PromoSources::Get().Breadcrumb(message, metadata);
}

bool PromoController::TrySetAsPurchased(const std::string& id) {
    const PromoPtr promo = GetPromo(id);
    if (!promo) {
        Debug::LogError("#PromoController#Unable to find promo from product Id: " + id);
        return false;
    }
    // The state changes before the event, so handlers already see the promo as PURCHASED.
    promo->SetState(PromoRepoState::PURCHASED);
    LeaveBreadcrumb("[PromoController] Promo Purchased", *promo, true);
    // Handlers may drop the promo from the provider's list: the event holds its own reference.
    onPromoPurchased.Invoke(promo);
    return true;
}

void PromoController::TrySetAsPurchasedAsync(const std::string& id, UserDataContent contentMode) {
    WaitForPromoDataReceiveFromBackend(id, contentMode, _lifetime.Token()).Forget();
}

// The id is taken by value because the coroutine can outlive the caller's string. A condition that
// already holds skips its wait.
Engine::Async<void> PromoController::WaitForPromoDataReceiveFromBackend(std::string id,
                                                                        UserDataContent contentMode,
                                                                        Engine::CancellationToken token) {
    if (!CurrentContentModeMatchesPromoContentMode(contentMode))
        co_await Engine::WaitUntil(
            [contentMode] { return CurrentContentModeMatchesPromoContentMode(contentMode); }, token);
    if (!HasFetchedOnceSuccessfully())
        co_await Engine::WaitUntil([this] { return HasFetchedOnceSuccessfully(); }, token);
    TrySetAsPurchased(id);
}

bool PromoController::CurrentContentModeMatchesPromoContentMode(UserDataContent contentMode) {
    return PromoSources::Get().CurrentContentMode() == contentMode;
}

void PromoController::DismissPromo(const PromoPtr& promo) {
    if (!promo)
        return;
    promo->SetState(PromoRepoState::DISMISSED);
    onPromoDismissed.Invoke(promo);
}

void PromoController::ActivatePromo(const PromoPtr& promo) {
    // An already activated promo raises no second event.
    if (!promo || promo->state() == PromoRepoState::ACTIVATED)
        return;
    promo->SetState(PromoRepoState::ACTIVATED);
    LeaveBreadcrumb("[PromoController] ActivatePromo", *promo);
    onPromoActivated.Invoke(promo);
}

void PromoController::ActivatePromos(const PromoList& promos) {
    if (promos.empty())
        return;
    // Promos already activated are skipped here, yet the event still carries the list as given.
    // With three promos, one of them active, two change state and leave breadcrumbs, then there is
    // one save and one event listing all three. The save comes before the event, so handlers run
    // after it.
    for (const auto& promo : promos) {
        if (!promo || promo->state() == PromoRepoState::ACTIVATED)
            continue;
        promo->SetState(PromoRepoState::ACTIVATED);
        LeaveBreadcrumb("[PromoController] ActivatePromo", *promo);
    }
    if (const auto& save = PromoSources::Get().saveData)
        save();
    onPromosActivated.Invoke(promos);
}

// The first match in list order wins, so a refresh with two new promos activates just one through
// the base controller.
PromoPtr PromoController::CheckForNewPromo(const PromoList& promos) const {
    for (const auto& promo : promos)
        if (promo && promo->IsNewOrDefault())
            return promo;
    return nullptr;
}

bool PromoController::PromoExistsInProductList(const Promo& promo) {
    return !promo.IsCurrencyTypeUSD() || PromoSources::Get().KnowsProduct(promo.productId());
}

void PromoController::ProcessNewPromo(const PromoPtr& promo) {
    if (!promo || !PromoExistsInProductList(*promo))
        return;
    // Set before activation, so a handler that reads currentPromo() finds the new promo.
    _currentPromo = promo;
    ActivatePromo(promo);
}

// Null is a valid argument and announces that there is no current promo. A promo whose product the
// store doesn't know leaves _currentPromo as it was, so the next refresh sees the difference and
// tries again.
void PromoController::ProcessUpdatedPromo(const PromoPtr& promo) {
    if (promo && !PromoExistsInProductList(*promo))
        return;
    _currentPromo = promo;
    // The local copy keeps the promo alive, and the argument steady, if a handler changes
    // _currentPromo during the event.
    const PromoPtr current = _currentPromo;
    onActivePromoUpdated.Invoke(current);
}

void PromoController::HandleDataSourceUpdated(const PromoList& promos) {
    if (const PromoPtr fresh = CheckForNewPromo(promos)) {
        ProcessNewPromo(fresh);
        return;
    }
    const PromoPtr active = _provider ? _provider->GetActivePromo() : nullptr;
    // This compares pointers, not contents: a new object for the same promo counts as a change.
    if (active != _currentPromo)
        ProcessUpdatedPromo(active);
}

// --- SeasonPromoController ---------------------------------------------------------------

bool SeasonPromoController::IsShown(const PromoPtr& promo) const {
    // Equals is used instead of pointer identity, so another object for an equal promo still
    // counts as shown.
    return std::any_of(_shownPromos.begin(), _shownPromos.end(),
                       [&promo](const PromoPtr& shown) { return shown->Equals(promo.get()); });
}

void SeasonPromoController::HandleDataSourceUpdated(const PromoList& promos) {
    // Forgetting promos the provider has dropped lets one that returns later be announced again.
    // With no provider the whole list goes.
    std::erase_if(_shownPromos, [this](const PromoPtr& shown) {
        return !_provider || !_provider->HasPromo(shown->GetReferenceName());
    });
    PromoList fresh;
    for (const auto& promo : promos)
        if (promo && promo->IsNewOrDefault())
            fresh.push_back(promo);
    if (!fresh.empty()) {
        // Recorded before activation, so a refresh set off by a handler already finds these promos
        // shown.
        _shownPromos.insert(_shownPromos.end(), fresh.begin(), fresh.end());
        ActivatePromos(fresh);
        return;
    }
    // Collects active promos that aren't new but are missing from the shown list, as happens after
    // a content change has cleared it.
    PromoList unseen;
    if (_provider)
        for (const auto& promo : _provider->GetActivePromos())
            if (!IsShown(promo))
                unseen.push_back(promo);
    if (unseen.empty()) {
        // Nothing unseen while promos still exist means no news, hence no event. An empty refresh
        // instead sends an empty list, which tells listeners that none are left.
        if (!promos.empty())
            return;
        _shownPromos.clear();
        const PromoList none;
        onActivePromosUpdated.Invoke(none);
        return;
    }
    // The event carries the additions alone: with A shown and A and B active, listeners receive B.
    _shownPromos.insert(_shownPromos.end(), unseen.begin(), unseen.end());
    onActivePromosUpdated.Invoke(unseen);
}

// With the list cleared, the next refresh announces the active promos again, while the empty event
// reports that none are active for now.
void SeasonPromoController::OnContentChanged() {
    _shownPromos.clear();
    const PromoList none;
    onActivePromosUpdated.Invoke(none);
}

// --- the game's controllers ----------------------------------------------------------------

GlobalPromoController& PromoControllers::Global() {
    PromoControllers& table = Table();
    if (!table._global)
        table._global = std::make_unique<GlobalPromoController>();
    return *table._global;
}

SeasonPromoController& PromoControllers::Season() {
    PromoControllers& table = Table();
    if (!table._season)
        table._season = std::make_unique<SeasonPromoController>();
    return *table._season;
}

// Anything that isn't a GlobalPromo, or derived from it, belongs to the season controller.
PromoController& PromoControllers::For(const Promo& promo) {
    if (dynamic_cast<const GlobalPromo*>(&promo) != nullptr)
        return Global();
    return Season();
}

}  // namespace Features::Promos
