#pragma once
// SubscriptionPurchaseManager: the subscription's side of the store service.
// It gathers the store's subscription products and hands them, with the
// report of each receipt, to the products (through the controller's
// store-data routine); it starts a purchase, turns a completed one into an
// unlocked repeater, and runs "restore purchases" with its waiting and error
// dialogs.
//
// SubscriptionFallbackPurchaseData fulfils a subscription purchase the store
// hands over without its request (bought while the game was gone, or
// restored): once the player's data is loaded, the main game is shown and the
// controller is up, it unlocks the repeater like a normal completion.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "sdk/store/SubscriptionReport.h"
#include "store/records/PlatformProduct.h"

class PurchaseError;
class IVerifiableProduct;

namespace Moorfield::Subscriptions::Scripts::Services {

class SubscriptionController;

namespace StoreService {

struct SubscriptionProductData {
    std::shared_ptr<PlatformProduct> IAPProduct;
    // The report of the product's receipt; none when it has no receipt or the report does not read.
    std::optional<Sdk::Store::SubscriptionInfo> report;
    // The product has a receipt whose report does not read.
    bool reportUnreadable = false;

    SubscriptionProductData() = default;
    SubscriptionProductData(std::shared_ptr<PlatformProduct> product,
                            std::optional<Sdk::Store::SubscriptionInfo> info, bool unreadable = false)
        : IAPProduct(std::move(product)), report(std::move(info)), reportUnreadable(unreadable) {}
};

class SubscriptionPurchaseManager {
public:
    // The dialogs of the restore; the boot fills them.
    struct Dialogs {
        // Opens the waiting dialog (title, content, button text); its button closes it.
        std::function<void()> showRestoreWaiting;
        // Closes the waiting dialog when it is open.
        std::function<void()> closeRestoreWaiting;
        // Opens the restore's error dialog.
        std::function<void()> showRestoreError;
    };

    explicit SubscriptionPurchaseManager(SubscriptionController& controller);
    ~SubscriptionPurchaseManager();

    void SetDialogs(Dialogs dialogs) { _dialogs = std::move(dialogs); }

    // Transaction id of the subscription purchase fulfilled in this run; empty before.
    const std::string& InitialSubscriptionOrderID() const { return _initialSubscriptionOrderID; }

    void Initialize();
    std::vector<std::shared_ptr<PlatformProduct>> GetSubscriptionProductsFromStoreController() const;
    void SetUnlockableProduct(const std::vector<std::shared_ptr<PlatformProduct>>& products);
    void RefreshUnlockableProduct();
    void Buy(const std::string& productId, const std::string& placePurchasedFrom);
    void OnSuccess(const std::string& referenceId, std::shared_ptr<PlatformProduct> product, bool fulfilled);
    void OnError(std::shared_ptr<PlatformProduct> product, const PurchaseError& error);
    bool TryFulfillPurchase(const std::shared_ptr<PlatformProduct>& product);
    void OnRestorePurchasesRequested();
    void OnRestorePurchasesCompleted(bool success, const std::string& message);

    // The report of a product's receipt now; `unreadable` tells a receipt whose report does not read.
    static std::optional<Sdk::Store::SubscriptionInfo> ReadReport(const PlatformProduct& product,
                                                                  bool& unreadable);

    const std::vector<SubscriptionProductData>& awaitingInitializationProductsData() const {
        return _awaitingInitializationProductsData;
    }

private:
    std::string _initialSubscriptionOrderID;
    SubscriptionController& _subscriptionController;
    std::string _logTag = "SubscriptionPurchaseManager";
    std::vector<SubscriptionProductData> _awaitingInitializationProductsData;
    Dialogs _dialogs;
    std::vector<Engine::Subscription> _listeners;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class SubscriptionFallbackPurchaseData {
public:
    // Whether the main game can take the grant now (player data loaded, main
    // game shown, the controller up); the boot sets it.
    std::function<bool()> readyToFulfil;
    // The controller the grant goes through; null while there is none.
    std::function<SubscriptionController*()> controller;
    int32_t purchaseAmount = 1;

    bool purchaseIsFulfilledInDialog() const { return true; }
    // Waits until the game is ready, grants, then calls `completion` once.
    Engine::Routine ShowDialog(std::shared_ptr<IVerifiableProduct> product, std::function<void()> completion);
    bool RewardPlayer(const std::shared_ptr<PlatformProduct>& product);
    void OnPurchaseFulfilled() {}
};

}  // namespace StoreService
}  // namespace Moorfield::Subscriptions::Scripts::Services
