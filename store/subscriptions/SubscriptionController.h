#pragma once
// SubscriptionController: the service that runs the store subscription. At
// start it waits for the game data and the store, builds one unlockable
// product per configured subscription and the purchase manager, then keeps
// the products in step with the store by a periodic refresh; it routes the
// map slot's and the store banner's taps to the right dialog (or to the
// connection-error dialog), and switches the feature off for the rest of the
// run when the backend says it is killed.
//
// Threading: main thread. The store and the backend call back on it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "core/tasks/TaskManager.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "sdk/store/SubscriptionReport.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PlatformProduct.h"
#include "store/subscriptions/SubscriptionPurchaseManager.h"

class RepeaterData;
class StoreConfigurationData;
class SubscriptionData;
class PurchaseConfigurationData;
class StorePurchaseData;
class PurchaseError;
class StorePurchasing;

namespace Moorfield::Subscriptions::Scripts {

class IUnlockableProduct;
class UnlockableSubscriptionProducts;
class ProductContext;

namespace Services {

class SubscriptionController final : public ServiceBase {
public:
    // What the controller needs of the game; the boot fills it.
    struct Dependencies {
        // True once the game data is loaded.
        std::function<bool()> dataLoaded;
        // The store service; null until there is one.
        std::function<StorePurchasing*()> storeService;
        // The configured subscriptions (the store configuration's list).
        std::function<std::vector<std::shared_ptr<::SubscriptionData>>()> subscriptions;
        std::function<const PurchaseConfigurationData*()> purchaseConfiguration;
        // The device reports a network and the last probe answered.
        std::function<bool()> isConnected;
        // The basic purchase-error dialog.
        std::function<void(const PurchaseError&)> showPurchaseError;
        // What the products need of the player, the backend and the screens.
        std::shared_ptr<ProductContext> products;
        // The dialog controller's set-up (it adds its listeners); run once at Initialize.
        std::function<void()> initializeDialogs;
        // The restore's dialogs for the purchase manager.
        std::function<StoreService::SubscriptionPurchaseManager::Dialogs()> purchaseDialogs;
    };

    static constexpr const char* kLogTag = "#SubscriptionController#";
    static constexpr const char* kConnectionErrorMessage =
        "Could not connect to our servers.\nPlease try again later.";

    SubscriptionController();
    ~SubscriptionController() override;

    void SetDependencies(Dependencies dependencies) { _deps = std::move(dependencies); }
    // Seconds of real time between two refreshes of the store's products.
    int32_t updateIntervalInSeconds = 600;

    void Initialize() override;
    void OnDestroy() override;

    StoreService::SubscriptionPurchaseManager* PurchaseManager() const { return _purchaseManager.get(); }

    std::shared_ptr<IUnlockableProduct> GetUnlockableProductByID(const std::string& productId) const;
    std::shared_ptr<IUnlockableProduct> GetUnlockableProductByRepeaterData(
        const RepeaterData& repeater) const;
    // A new list of the products; none while they are not built.
    std::optional<std::vector<std::shared_ptr<IUnlockableProduct>>> GetAllUnlockableProducts() const;

    // A bought subscription: records the first unlock, unlocks with the reveal,
    // and keeps the report on the product.
    void UnlockProduct(const std::string& productId, std::optional<Sdk::Store::SubscriptionInfo> report);
    void LockProduct(const std::string& productId);
    // Applies the store's data to the products in the next frames; a new start stops the running one.
    void StartUpdateOfUnlockableProductData(std::vector<StoreService::SubscriptionProductData> products);

    // The products and the purchase manager are built (the store is up).
    bool ready() const { return _ready; }
    bool IsFeatureKilled() const { return _featureKilled; }
    // The backend said the feature is killed: off until the next start, its map slot hidden.
    void KillFeature();

    void OnSubscriptionRepeaterClickedOnMap(const std::shared_ptr<RepeaterData>& repeater,
                                            SubscriptionDialogStructure structure);
    bool BackendValuesInitialized(const RepeaterData& repeater) const;
    // Throws Engine::ArgumentOutOfRangeException naming "dialogStructure" for a value that is no form.
    void DisplayDialog(const std::shared_ptr<RepeaterData>& repeater,
                       const std::shared_ptr<IUnlockableProduct>& product,
                       SubscriptionDialogStructure structure);
    void DisplayConnectionError();
    void OnRefreshSuccess();
    void OnRefreshFailed(int32_t reason, const std::string& message);

    const Dependencies& dependencies() const { return _deps; }
    const UnlockableSubscriptionProducts* products() const { return _unlockableSubscriptionProducts.get(); }

private:
    Engine::Routine Setup();
    Engine::Routine RefreshProducts();
    Engine::Routine UpdateUnlockableProductData(std::vector<StoreService::SubscriptionProductData> products);

    Dependencies _deps;
    std::shared_ptr<UnlockableSubscriptionProducts> _unlockableSubscriptionProducts;
    bool _featureKilled = false;
    StorePurchasing* _storeService = nullptr;
    Engine::RoutineHandle _updateUnlockableProductData;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _refreshProducts;
    std::unique_ptr<StoreService::SubscriptionPurchaseManager> _purchaseManager;
    Engine::Subscription _clickedOnMap;
    bool _ready = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Services
}  // namespace Moorfield::Subscriptions::Scripts
