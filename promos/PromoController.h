#pragma once
// The promo controllers: between one fetch service (an IPromoDataProvider)
// and the rest of the game. GlobalPromoController activates the global promo
// and reports the current one; SeasonPromoController activates the season
// promos it hands to the map's slots and remembers what it has shown. Both
// record the player's choices (a dismissed promo, a bought one) and raise the
// events the promo button, slots and dialogs follow.
//
// The game's controllers are process-wide (PromoControllers); tests make
// their own. A controller bound to a provider stays bound until it is bound
// to another or the provider unbinds itself (as a destroyed service does).
//
// Threading: main thread; TrySetAsPurchasedAsync waits on the frame loop.

#include <memory>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "promos/IPromoDataProvider.h"

namespace Features::Promos {

class PromoController {
public:
    virtual ~PromoController();
    PromoController(const PromoController&) = delete;
    PromoController& operator=(const PromoController&) = delete;

    Engine::Event<const PromoPtr&> onPromoPurchased;
    Engine::Event<const PromoPtr&> onPromoActivated;
    Engine::Event<const PromoList&> onPromosActivated;
    Engine::Event<const PromoPtr&> onPromoDismissed;
    // The new current promo, or none.
    Engine::Event<const PromoPtr&> onActivePromoUpdated;
    Engine::Event<const PromoList&> onActivePromosUpdated;

    // Binds the controller to its provider (null unbinds it).
    void Initialize(IPromoDataProvider* provider);
    // Unbinds when still bound to that provider.
    void Unbind(IPromoDataProvider* provider);
    IPromoDataProvider* provider() const { return _provider; }

    bool HasAnActivePromo() const { return _provider && _provider->HasAvailablePromos(); }
    bool HasFetchedOnce() const { return _provider && _provider->HasFetchedOnce(); }
    bool HasFetchedOnceSuccessfully() const { return _provider && _provider->HasFetchedOnceSuccessfully(); }
    bool PromoDataReceivedAtleastOnce() const { return HasFetchedOnceSuccessfully(); }
    bool HasPromo(const std::string& id) const { return _provider && _provider->HasPromo(id); }
    PromoPtr GetPromo(const std::string& id) const {
        return _provider ? _provider->GetPromoById(id) : nullptr;
    }
    const PromoPtr& currentPromo() const { return _currentPromo; }

    // Marks the provider's promo of that id PURCHASED and raises onPromoPurchased;
    // an unknown id is reported and changes nothing. False when nothing was marked.
    bool TrySetAsPurchased(const std::string& id);
    // Once the content mode is `contentMode` and the provider has fetched
    // successfully, TrySetAsPurchased; checked every frame.
    void TrySetAsPurchasedAsync(const std::string& id, UserDataContent contentMode);
    void DismissPromo(const PromoPtr& promo);

    void ActivatePromo(const PromoPtr& promo);
    void ActivatePromos(const PromoList& promos);
    PromoPtr CheckForNewPromo(const PromoList& promos) const;
    void ProcessNewPromo(const PromoPtr& promo);
    void ProcessUpdatedPromo(const PromoPtr& promo);
    // Not real money, or the store knows its product.
    static bool PromoExistsInProductList(const Promo& promo);
    static bool CurrentContentModeMatchesPromoContentMode(UserDataContent contentMode);
    void OnActivePromosUpdateEvent(const PromoList& promos) { onActivePromosUpdated.Invoke(promos); }

    virtual void OnContentChanged() {}
    virtual void HandleDataSourceUpdated(const PromoList& promos);

protected:
    PromoController() = default;
    void LeaveBreadcrumb(const std::string& message, const Promo& promo, bool withActivation = false) const;

    IPromoDataProvider* _provider = nullptr;
    PromoPtr _currentPromo;

private:
    Engine::Async<void> WaitForPromoDataReceiveFromBackend(std::string id, UserDataContent contentMode,
                                                           Engine::CancellationToken token);
    void UnsubscribeAll();

    Engine::Subscription _providerSubscription;
    Engine::Subscription _contentSubscription;
    Engine::CancellationTokenSource _lifetime;
};

class GlobalPromoController final : public PromoController {
public:
    GlobalPromoController() = default;
};

class SeasonPromoController final : public PromoController {
public:
    SeasonPromoController() = default;

    void OnContentChanged() override;
    void HandleDataSourceUpdated(const PromoList& promos) override;
    const PromoList& ShownPromos() const { return _shownPromos; }

private:
    bool IsShown(const PromoPtr& promo) const;
    PromoList _shownPromos;
};

// The game's two controllers, made on first use and kept for the process.
class PromoControllers {
public:
    static GlobalPromoController& Global();
    static SeasonPromoController& Season();
    // The controller that owns a promo of this kind.
    static PromoController& For(const Promo& promo);

private:
    friend class Engine::Wiring;
    PromoControllers() = default;
    static PromoControllers& Table() { return Engine::Wired<PromoControllers>("promos"); }
    std::unique_ptr<GlobalPromoController> _global;
    std::unique_ptr<SeasonPromoController> _season;
};

}  // namespace Features::Promos
