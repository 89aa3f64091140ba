#pragma once
// The promo fetch services: GlobalPromoService keeps the global promo of the
// current content mode, SeasonPromoService the season promos of the current
// season or event, each the data source of one promo controller.
//
// Schedule: 5 s after the service starts, then once the game is fully loaded
// and the store initialised, the first fetch; then one every 10 minutes. A
// return from the background, a content-mode change and (season) a finished
// ascension fetch at once and restart the interval. Promos priced in real
// money are offered only once their store product is registered.
//
// The season service holds promos whose trigger has not fired yet and releases
// one per game event (a business built, a goal completed, an event milestone
// passed); a release dismisses the activated ones.
//
// Services are components of the service manager's node; what they read of
// the game comes through PromoServiceSources (set before Start) and
// PromoSources. A callback of the backend or the store that arrives after the
// service is gone does nothing.
//
// Threading: main thread; the waits are frame-loop tasks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "data/records/UserDataContent.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "promos/IPromoDataProvider.h"
#include "promos/Promo.h"
#include "promos/ports/PromoBackendCalls.h"

namespace Features::Promos {

class PromoController;

struct PromoServiceSources {
    PromoBackendCalls* backend = nullptr;
    // The data manager and the screen manager are initialised; empty: false.
    std::function<bool()> isGameFullyLoaded;
    // UserDataService::onContentChanged (new mode, old mode).
    Engine::Subscribable<UserDataContent, UserDataContent>* contentChanged = nullptr;
    // Registers the store products of these promos (product data and catalogue)
    // and calls onSuccess when the store can sell them all; never on failure.
    // Empty: real-money promos whose products are unknown are not offered.
    std::function<void(const std::vector<std::shared_ptr<Promo>>& promos, std::function<void()> onSuccess)>
        registerProducts;

    // --- the season service only ---
    std::function<int32_t()> seasonIndex;
    // The running event's content id (GetContentIDForTelvar).
    std::function<std::string()> eventContentId;
    PromoTriggerFacts triggerFacts;
    Engine::Subscribable<>* ascensionFinished = nullptr;
    // A goal target completed (its asset name).
    Engine::Subscribable<const std::string&>* goalCompleted = nullptr;
    // An event milestone passed (its number).
    Engine::Subscribable<int32_t>* eventMilestoneCompleted = nullptr;
    // A business of the current content built (its data name).
    Engine::Subscribable<const std::string&>* businessBuilt = nullptr;
};

class PromoService : public ServiceBase, public IPromoDataProvider {
public:
    enum class FetchStatus : int32_t { None = 0, FetchedOnce = 1, FetchedOnceSuccessful = 2 };

    int32_t dataRefreshInterval = 10;
    int32_t startUpDelayInSeconds = 5;

    ~PromoService() override;

    // Before Start: what the service reads and the controller it feeds.
    void SetSources(PromoServiceSources sources) { _sources = std::move(sources); }
    void SetController(PromoController* controller) { _controller = controller; }

    // --- IPromoDataProvider ---
    Engine::Subscribable<const PromoList&>& onActivePromosUpdated() override {
        return _onActivePromosUpdated;
    }
    bool HasAvailablePromos() const override { return !_availablePromos.empty(); }
    PromoPtr GetActivePromo() const override;
    PromoList GetActivePromos() const override;
    PromoPtr GetPromoById(const std::string& id) const override;
    bool HasPromo(const std::string& id) const override { return GetPromoById(id) != nullptr; }
    bool HasFetchedOnce() const override { return _fetchStatus != FetchStatus::None; }
    bool HasFetchedOnceSuccessfully() const override {
        return _fetchStatus == FetchStatus::FetchedOnceSuccessful;
    }
    const PromoList& AvailablePromos() const override { return _availablePromos; }

    FetchStatus fetchStatus() const { return _fetchStatus; }

    // --- component ---
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // An immediate fetch and a new full interval.
    void RefreshData();
    void StartRefresherTask();
    void HandlePromoPurchased(const PromoPtr& promo);
    bool RemovePromo(const PromoPtr& promo);
    virtual void ClearPromos();
    bool IsGameFullyLoaded() const { return _sources.isGameFullyLoaded && _sources.isGameFullyLoaded(); }
    bool IsStoreInitialized() const;
    // The reply handlers, public for the backend's callback and for tests.
    virtual void OnRawPromoDataReceived(const Engine::Json& reply) = 0;
    void OnFetchError(const BackendError& error);

protected:
    PromoService() = default;

    virtual void BindController() = 0;
    virtual void SubscribeToEvents();
    virtual void UnSubscribeFromEvents();
    virtual void FetchData() = 0;
    virtual void HandleContentChanged(UserDataContent newMode, UserDataContent oldMode);
    void OnPromosUpdated();
    void SetFetchedSuccessfully() { _fetchStatus = FetchStatus::FetchedOnceSuccessful; }
    // Whether the store can sell the promo now (not real money, or product data and product known).
    static bool IsProductReady(const Promo& promo);
    static bool NeedsRegistration(const Promo& promo);
    // The backend's callbacks, dropped once the service is gone.
    PromoBackendCalls::ReplyAction ReplyHandler();
    PromoBackendCalls::ErrorAction ErrorHandler();
    // Whether a callback of a fetch made at `generation` still applies.
    bool IsCurrent(uint64_t generation) const { return generation == _generation; }

    PromoServiceSources _sources;
    PromoController* _controller = nullptr;
    PromoList _availablePromos;
    FetchStatus _fetchStatus = FetchStatus::None;
    Engine::Event<const PromoList&> _onActivePromosUpdated;
    std::vector<Engine::Subscription> _subscriptions;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Moves on with every reply and content change, so a late store callback of an older reply is dropped.
    uint64_t _generation = 0;

private:
    Engine::Async<void> StartService(Engine::CancellationToken token);
    Engine::Async<void> RefresherRoutine(Engine::CancellationToken token);

    Engine::CancellationTokenSource _lifetime;
    std::unique_ptr<Engine::CancellationTokenSource> _refresher;
    bool _subscribed = false;
};

class GlobalPromoService final : public PromoService {
public:
    void OnRawPromoDataReceived(const Engine::Json& reply) override;

protected:
    void BindController() override;
    void FetchData() override;

private:
    void SetAvailablePromo(const PromoPtr& promo);
    Engine::Subscription _purchased;
};

class SeasonPromoService final : public PromoService {
public:
    void OnRawPromoDataReceived(const Engine::Json& reply) override;
    void ClearPromos() override;

    const std::vector<std::shared_ptr<SeasonPromo>>& UntriggeredPromos() const { return _untriggeredPromos; }
    // The trigger events.
    void HandleBusinessBuilt(const std::string& businessName);
    void HandleGoalCompleted(const std::string& goalName);
    void HandleEventMilestoneCompleted(int32_t milestone);

protected:
    void BindController() override;
    void FetchData() override;
    void SubscribeToEvents() override;
    void HandleContentChanged(UserDataContent newMode, UserDataContent oldMode) override;

private:
    void SortPromos(const std::vector<std::shared_ptr<SeasonPromo>>& promos);
    void Release(const std::shared_ptr<SeasonPromo>& promo);
    void LeavePromoBreadcrumb(const std::string& message, const Promo& promo);

    std::vector<std::shared_ptr<SeasonPromo>> _untriggeredPromos;
};

}  // namespace Features::Promos
