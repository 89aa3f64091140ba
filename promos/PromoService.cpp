/*
 * Keeps the promos on offer in step with the backend, for the global promo and the season promos.
 * Start binds the controller, waits for the game and the store, then runs a loop that fetches at a
 * fixed interval. A reply becomes promos through PromoGenerator, missing store products are
 * registered, and then the list is replaced and listeners are told. Season promos with an unmet
 * trigger wait in a second list until a game event releases them. Late callbacks check the alive
 * flag for the service's lifetime, and registrations also check a generation number that newer
 * replies and content changes advance.
 */
#include "promos/PromoService.h"

#include <algorithm>

#include "core/Debug.h"
#include "promos/PromoController.h"
#include "promos/PromoGenerator.h"
#include "promos/PromoSources.h"

namespace Features::Promos {

namespace {

using Moorfield::Core::Debug;

const char* StateName(PromoRepoState state) {
    switch (state) {
        case PromoRepoState::DEFAULT:
            return "DEFAULT";
        case PromoRepoState::NEW:
            return "NEW";
        case PromoRepoState::ACTIVATED:
            return "ACTIVATED";
        case PromoRepoState::PURCHASED:
            return "PURCHASED";
        case PromoRepoState::DISMISSED:
            return "DISMISSED";
    }
    // Reached only by a value outside the enumerators; it reads as DEFAULT.
    return "DEFAULT";
}

}  // namespace

// Repeats the shutdown of OnDestroy, so a service destroyed without that call still stops its
// tasks and leaves the controller. The alive flag drops first, so a callback set off by the
// cancelling or unbinding already finds the service gone.
PromoService::~PromoService() {
    *_alive = false;
    _lifetime.Cancel();
    if (_refresher)
        _refresher->Cancel();
    if (_controller)
        _controller->Unbind(this);
}

// --- provider queries ----------------------------------------------------------

PromoPtr PromoService::GetActivePromo() const {
    if (_availablePromos.empty())
        return nullptr;
    // A lone promo is returned whatever its state; the choice below matters only between several.
    if (_availablePromos.size() == 1)
        return _availablePromos.front();
    for (const auto& promo : _availablePromos)
        if (promo->state() == PromoRepoState::NEW)
            return promo;
    PromoPtr latest = _availablePromos.front();
    // Without a NEW promo the one activated last wins. The comparison is strict, so a tie keeps
    // the earlier entry: ticks 100, 300, 300 give the second promo.
    for (const auto& promo : _availablePromos)
        if (promo->activatedDate().Ticks() > latest->activatedDate().Ticks())
            latest = promo;
    return latest;
}

PromoList PromoService::GetActivePromos() const {
    if (_availablePromos.size() < 2)
        return _availablePromos;
    PromoList fresh;
    for (const auto& promo : _availablePromos)
        if (promo->state() == PromoRepoState::NEW)
            fresh.push_back(promo);
    // NEW promos hide the others: with the states NEW, ACTIVATED, NEW the result holds the two NEW
    // ones in list order.
    if (!fresh.empty())
        return fresh;
    PromoList sorted = _availablePromos;
    // Oldest activation first, so the promo GetActivePromo would pick for its date stands at or
    // near the end. The stable sort keeps list order between equal dates, and sorting a copy
    // leaves the service's own order alone.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PromoPtr& a, const PromoPtr& b) {
        return a->activatedDate().Ticks() < b->activatedDate().Ticks();
    });
    return sorted;
}

// Searches the promos on offer only; a season promo still waiting for its trigger is not found
// here.
PromoPtr PromoService::GetPromoById(const std::string& id) const {
    for (const auto& promo : _availablePromos)
        if (promo->ComparePromoByProductId(id))
            return promo;
    return nullptr;
}

bool PromoService::IsStoreInitialized() const {
    return PromoSources::Get().StoreInitialized();
}

// --- the schedule ------------------------------------------------------------------

void PromoService::Start() {
    // The controller is bound before the start-up waits, so it knows its provider while nothing
    // has been fetched yet.
    BindController();
    StartService(_lifetime.Token()).Forget();
}

void PromoService::OnDestroy() {
    *_alive = false;
    _lifetime.Cancel();
    if (_refresher)
        _refresher->Cancel();
    UnSubscribeFromEvents();
    if (_controller)
        _controller->Unbind(this);
}

Engine::Async<void> PromoService::StartService(Engine::CancellationToken token) {
    co_await Engine::Delay(double(std::max(startUpDelayInSeconds, 0)), token);
    co_await Engine::WaitUntil([this] { return IsGameFullyLoaded(); }, token);
    // Events are followed before the store is ready. A content change during the next wait already
    // starts a refresher, which the call after that wait replaces.
    SubscribeToEvents();
    co_await Engine::WaitUntil([this] { return IsStoreInitialized(); }, token);
    StartRefresherTask();
    PromoSources::Get().Breadcrumb("[Service] Initializing PromoService", {});
}

void PromoService::StartRefresherTask() {
    // Cancelling the old loop first keeps a single loop running, however often a refresh is asked
    // for. The new source is linked to the lifetime token, so cancelling the lifetime ends the
    // loop as well.
    if (_refresher)
        _refresher->Cancel();
    _refresher = Engine::CancellationTokenSource::CreateLinkedTokenSource({_lifetime.Token()});
    RefresherRoutine(_refresher->Token()).Forget();
}

Engine::Async<void> PromoService::RefresherRoutine(Engine::CancellationToken token) {
    // A period under a minute would ask the backend far too often.
    const double interval = double(std::max(dataRefreshInterval, 1)) * 60.0;
    // The fetch comes before the delay, so a restart asks the backend at once and the next
    // periodic fetch follows a full interval later. A setting of 15 gives 900 seconds, and 0 or
    // less gives 60.
    while (true) {
        FetchData();
        co_await Engine::Delay(interval, token);
    }
}

void PromoService::RefreshData() {
    StartRefresherTask();
}

void PromoService::OnApplicationPause(bool paused) {
    // Only the return to the foreground refreshes, and only after start-up has got far enough;
    // before that StartService makes the first fetch itself.
    if (paused)
        return;
    if (isInitialized() && IsGameFullyLoaded())
        RefreshData();
}

void PromoService::SubscribeToEvents() {
    if (_subscribed)
        return;
    _subscribed = true;
    if (_sources.contentChanged)
        _subscriptions.push_back(
            _sources.contentChanged->Subscribe([this](UserDataContent newMode, UserDataContent oldMode) {
                HandleContentChanged(newMode, oldMode);
            }));
}

void PromoService::UnSubscribeFromEvents() {
    _subscriptions.clear();
    _subscribed = false;
}

void PromoService::HandleContentChanged(UserDataContent, UserDataContent) {
    // Advancing the generation makes a product registration begun for the old content stale, so
    // its completion cannot put those promos back. The list is emptied before the new fetch, so
    // old offers are not shown while it runs.
    ++_generation;
    ClearPromos();
    _fetchStatus = FetchStatus::None;
    RefreshData();
}

// --- the list -------------------------------------------------------------------------

void PromoService::OnPromosUpdated() {
    // Receivers get a copy: a handler that buys or drops a promo changes the list.
    const PromoList copy = _availablePromos;
    _onActivePromosUpdated.Invoke(copy);
}

void PromoService::ClearPromos() {
    // Listeners are told even when the list was already empty.
    _availablePromos.clear();
    OnPromosUpdated();
}

bool PromoService::RemovePromo(const PromoPtr& promo) {
    // Matches the promo object itself, not its id: another object for the same offer is not
    // removed. When nothing matches, listeners hear nothing.
    const auto found = std::find(_availablePromos.begin(), _availablePromos.end(), promo);
    if (found == _availablePromos.end())
        return false;
    _availablePromos.erase(found);
    OnPromosUpdated();
    return true;
}

void PromoService::HandlePromoPurchased(const PromoPtr& promo) {
    RemovePromo(promo);
}

void PromoService::OnFetchError(const BackendError&) {
    ClearPromos();
    // Only the initial None moves on; a status reached by an earlier successful fetch is kept
    // although the list is now empty.
    if (_fetchStatus == FetchStatus::None)
        _fetchStatus = FetchStatus::FetchedOnce;
}

PromoBackendCalls::ReplyAction PromoService::ReplyHandler() {
    // The callback holds a plain pointer to the service, so it must test the flag before touching
    // it. An expired weak pointer means the service was destroyed, and a false flag means it was
    // shut down but may still exist.
    const std::weak_ptr<bool> alive = _alive;
    return [this, alive](const Engine::Json& reply) {
        if (const auto live = alive.lock(); live && *live)
            OnRawPromoDataReceived(reply);
    };
}

PromoBackendCalls::ErrorAction PromoService::ErrorHandler() {
    const std::weak_ptr<bool> alive = _alive;
    return [this, alive](const BackendError& error) {
        if (const auto live = alive.lock(); live && *live)
            OnFetchError(error);
    };
}

bool PromoService::IsProductReady(const Promo& promo) {
    // A promo not priced in USD, or one without a product id, needs no store product and counts as
    // ready at once. For the rest both the purchase data and the store's knowledge of the product
    // are required.
    if (!NeedsRegistration(promo))
        return true;
    const PromoSources& sources = PromoSources::Get();
    return sources.HasPurchaseData(promo.productId()) && sources.KnowsProduct(promo.productId());
}

bool PromoService::NeedsRegistration(const Promo& promo) {
    return promo.IsCurrencyTypeUSD() && !promo.productId().empty();
}

// --- GlobalPromoService ---------------------------------------------------------------

void GlobalPromoService::BindController() {
    if (!_controller)
        return;
    _controller->Initialize(this);
    // Kept apart from the event subscriptions, so it is active from Start on, and
    // UnSubscribeFromEvents does not end it.
    _purchased = _controller->onPromoPurchased.Subscribe(
        [this](const PromoPtr& promo) { HandlePromoPurchased(promo); });
}

void GlobalPromoService::FetchData() {
    if (!_sources.backend) {
        Debug::LogError("[PromoController] no backend to fetch the global promo from");
        return;
    }
    _sources.backend->GetGlobalPromo(ReplyHandler(), ErrorHandler());
}

void GlobalPromoService::SetAvailablePromo(const PromoPtr& promo) {
    // The global service offers one promo at a time, so the list is replaced, not extended. The
    // status is set before listeners are called, so they already see the fetch as done.
    _availablePromos.assign(1, promo);
    SetFetchedSuccessfully();
    OnPromosUpdated();
}

void GlobalPromoService::OnRawPromoDataReceived(const Engine::Json& reply) {
    // Each reply advances the generation, including one that ends as Aborted, so a registration
    // still pending from an earlier reply is dropped.
    ++_generation;
    PromoReplyOutcome outcome = PromoReplyOutcome::NoPromos;
    const std::shared_ptr<GlobalPromo> promo =
        PromoGenerator::GenerateGlobalPromo(reply, PromoSources::Get().CurrentContentMode(), &outcome);
    if (outcome == PromoReplyOutcome::Aborted)
        return;
    if (!promo) {
        // With nothing on offer there is nothing to withdraw, so repeated empty replies do not
        // wake the listeners.
        if (_availablePromos.empty())
            return;
        _availablePromos.clear();
        SetFetchedSuccessfully();
        OnPromosUpdated();
        return;
    }
    // A reply that repeats the promo on offer keeps the existing object and raises no event, so
    // the periodic fetch does not disturb what is shown.
    if (HasPromo(promo->GetReferenceName()) || !promo->IsActive())
        return;
    if (IsProductReady(*promo)) {
        SetAvailablePromo(promo);
        return;
    }
    if (!_sources.registerProducts) {
        Debug::LogError("[PromoController] the store product " + promo->productId() +
                        " of the global promo " + promo->GetReferenceName() +
                        " cannot be registered; the promo is not offered");
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    // The generation is captured by value. If it is 4 here and another reply makes it 5 before the
    // store answers, the completion does nothing. The captured promo pointer keeps the new promo
    // alive until then.
    const uint64_t generation = _generation;
    _sources.registerProducts({promo}, [this, alive, generation, promo] {
        if (const auto live = alive.lock(); live && *live && IsCurrent(generation))
            SetAvailablePromo(promo);
    });
}

// --- SeasonPromoService ---------------------------------------------------------------

void SeasonPromoService::BindController() {
    if (_controller)
        _controller->Initialize(this);
}

void SeasonPromoService::SubscribeToEvents() {
    PromoService::SubscribeToEvents();
    if (_sources.goalCompleted)
        _subscriptions.push_back(_sources.goalCompleted->Subscribe(
            [this](const std::string& goal) { HandleGoalCompleted(goal); }));
    if (_sources.ascensionFinished)
        _subscriptions.push_back(_sources.ascensionFinished->Subscribe([this] {
            // As with a content change, a registration started before the ascension must not bring
            // the cleared promos back.
            ++_generation;
            ClearPromos();
            RefreshData();
        }));
    if (_sources.eventMilestoneCompleted)
        _subscriptions.push_back(_sources.eventMilestoneCompleted->Subscribe(
            [this](int32_t milestone) { HandleEventMilestoneCompleted(milestone); }));
    if (_controller)
        _subscriptions.push_back(_controller->onPromoPurchased.Subscribe(
            [this](const PromoPtr& promo) { HandlePromoPurchased(promo); }));
    if (_sources.businessBuilt)
        _subscriptions.push_back(_sources.businessBuilt->Subscribe(
            [this](const std::string& business) { HandleBusinessBuilt(business); }));
}

void SeasonPromoService::HandleContentChanged(UserDataContent newMode, UserDataContent oldMode) {
    // The built-business event follows the current content on its own.
    PromoService::HandleContentChanged(newMode, oldMode);
}

void SeasonPromoService::FetchData() {
    if (!_sources.backend) {
        Debug::LogError("[Season Promo Service] no backend to fetch the season promos from");
        return;
    }
    const bool permanent = PromoSources::Get().CurrentContentMode() == UserDataContent::Permanent;
    const std::string contentId = permanent
                                      ? std::string("MainGame")
                                      : (_sources.eventContentId ? _sources.eventContentId() : std::string());
    // The season index counts for the permanent content only; event content, or a missing source,
    // sends 0.
    const int32_t seasonIndex = permanent && _sources.seasonIndex ? _sources.seasonIndex() : 0;
    _sources.backend->GetSeasonPromo(contentId, seasonIndex, ReplyHandler(), ErrorHandler());
}

void SeasonPromoService::ClearPromos() {
    // The waiting promos go first, because the base call notifies listeners, who should find both
    // lists empty.
    _untriggeredPromos.clear();
    PromoService::ClearPromos();
}

void SeasonPromoService::LeavePromoBreadcrumb(const std::string& message, const Promo& promo) {
    PromoSources::Get().Breadcrumb(message, {{"promo", promo.GetReferenceName()},
                                             {"state", StateName(promo.state())},
                                             {"is Expired", promo.IsExpired() ? "True" : "False"}});
}

void SeasonPromoService::OnRawPromoDataReceived(const Engine::Json& reply) {
    ++_generation;
    PromoReplyOutcome outcome = PromoReplyOutcome::NoPromos;
    const auto promos = PromoGenerator::GenerateSeasonPromos(reply, &outcome);
    if (outcome == PromoReplyOutcome::Aborted)
        return;
    if (!promos) {
        // Both lists must be empty to stay silent: promos that only wait for a trigger have to be
        // withdrawn too.
        if (_availablePromos.empty() && _untriggeredPromos.empty())
            return;
        _untriggeredPromos.clear();
        _availablePromos.clear();
        SetFetchedSuccessfully();
        OnPromosUpdated();
        return;
    }
    // The reply is applied as a whole. If one of three promos lacks its store product, only that
    // one is registered, but all three wait for the completion before they are sorted into the
    // lists.
    bool ready = true;
    std::vector<std::shared_ptr<Promo>> toRegister;
    for (const auto& promo : *promos) {
        LeavePromoBreadcrumb("[Season Promo Service] Products are Initialized", *promo);
        if (!IsProductReady(*promo)) {
            ready = false;
            toRegister.push_back(promo);
        }
    }
    if (ready) {
        SortPromos(*promos);
        return;
    }
    if (!_sources.registerProducts) {
        Debug::LogError(
            "[Season Promo Service] the season promos' store products cannot be registered; "
            "the reply is not applied");
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    const uint64_t generation = _generation;
    // Capturing the shared vector keeps the reply's promos alive until the store answers.
    _sources.registerProducts(toRegister, [this, alive, generation, promos] {
        if (const auto live = alive.lock(); live && *live && IsCurrent(generation))
            SortPromos(*promos);
    });
}

void SeasonPromoService::SortPromos(const std::vector<std::shared_ptr<SeasonPromo>>& promos) {
    _availablePromos.clear();
    _untriggeredPromos.clear();
    for (const auto& promo : promos) {
        LeavePromoBreadcrumb("[Season Promo Service] Sorting Promos", *promo);
        // The trigger test comes before IsActive, so a promo awaiting its trigger is held back
        // whatever IsActive says. A promo that passes neither test is left out of both lists.
        if (promo->IsNewOrDefault() && promo->IsPendingTriggeredActivation(_sources.triggerFacts))
            _untriggeredPromos.push_back(promo);
        else if (promo->IsActive())
            _availablePromos.push_back(promo);
    }
    SetFetchedSuccessfully();
    OnPromosUpdated();
}

// The promo must be in the waiting list, since erasing a failed search result is undefined. The
// caller must also pass its own pointer, not a reference to the list's element, which the erase
// would change or destroy. Promos already ACTIVATED are dismissed in favour of the released one,
// while NEW ones keep their state. Listeners are called last, when both lists are settled.
void SeasonPromoService::Release(const std::shared_ptr<SeasonPromo>& promo) {
    for (const auto& available : _availablePromos)
        if (available->state() == PromoRepoState::ACTIVATED)
            available->SetState(PromoRepoState::DISMISSED);
    _availablePromos.push_back(promo);
    _untriggeredPromos.erase(std::find(_untriggeredPromos.begin(), _untriggeredPromos.end(), promo));
    OnPromosUpdated();
}

void SeasonPromoService::HandleBusinessBuilt(const std::string& businessName) {
    for (const auto& promo : _untriggeredPromos)
        if (promo->MatchesBusinessTrigger(businessName)) {
            // The copy keeps the promo valid while Release erases its entry. That erase
            // invalidates the loop's iterators, so the method returns at once, and one event
            // releases at most the first match in list order.
            const std::shared_ptr<SeasonPromo> released = promo;
            Release(released);
            return;
        }
}

void SeasonPromoService::HandleGoalCompleted(const std::string& goalName) {
    // The trigger facts go along with the goal's name, because the promo needs both to decide
    // whether this goal is its trigger.
    for (const auto& promo : _untriggeredPromos)
        if (promo->MatchesGoalTrigger(goalName, _sources.triggerFacts)) {
            const std::shared_ptr<SeasonPromo> released = promo;
            Release(released);
            return;
        }
}

void SeasonPromoService::HandleEventMilestoneCompleted(int32_t milestone) {
    for (const auto& promo : _untriggeredPromos)
        if (promo->MatchesMilestoneTrigger(milestone)) {
            // If two waiting promos match milestone 3, the first moves to the offer and the second
            // stays waiting.
            const std::shared_ptr<SeasonPromo> released = promo;
            Release(released);
            return;
        }
}

}  // namespace Features::Promos
