/*
 * Gathers the store's products for the configured subscriptions, reads their receipts and hands
 * both to the subscription controller, and carries purchases and restores from request to result.
 * Initialize subscribes to the request events and makes the first pass; later refreshes work from
 * the list that the last pass kept. A purchase goes from Buy to the store and comes back through
 * OnSuccess to TryFulfillPurchase, which the fallback class calls too, so both routes unlock
 * alike. Store, configuration and user are looked up at each use because they can be absent.
 * Callbacks check _alive first, so one that arrives after destruction does nothing.
 */
#include "store/subscriptions/SubscriptionPurchaseManager.h"

#include "core/Debug.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/SubscriptionData.h"
#include "engine/Clock.h"
#include "engine/Format.h"
#include "player/records/UserData.h"
#include "store/ports/StorePurchasing.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PurchaseArgs.h"
#include "store/records/PurchaseRequest.h"
#include "store/records/VerifiableProduct.h"
#include "store/subscriptions/SubscriptionController.h"
#include "store/subscriptions/UnlockableSubscriptionProducts.h"

namespace Moorfield::Subscriptions::Scripts::Services::StoreService {

using Moorfield::Core::Debug;
using Services::Event::SubscriptionEvents;

namespace {

// There is no default label, so a compiler with switch warnings can point out a kind that was
// added but not named here; a value outside the cases gets "Unknown".
const char* KindName(StoreProductKind kind) {
    switch (kind) {
        case StoreProductKind::Consumable:
            return "Consumable";
        case StoreProductKind::NonConsumable:
            return "NonConsumable";
        case StoreProductKind::Subscription:
            return "Subscription";
    }
    return "Unknown";
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Engine::Clock::UtcNow().time_since_epoch())
        .count();
}

}  // namespace

// Keeps only a reference, so the controller must outlive this object. Nothing is heard or gathered
// until Initialize runs.
SubscriptionPurchaseManager::SubscriptionPurchaseManager(SubscriptionController& controller)
    : _subscriptionController(controller) {}

// The flag is cleared before the members are destroyed, so a callback firing during destruction
// already sees false; afterwards the weak pointers held by the callbacks have expired.
SubscriptionPurchaseManager::~SubscriptionPurchaseManager() {
    *_alive = false;
}

// There are three outcomes: no receipt gives no report and unreadable false; a receipt that reads
// gives its report and false; one that does not read gives no report and true. An empty result
// alone therefore cannot tell the first case from the last.
std::optional<Sdk::Store::SubscriptionInfo> SubscriptionPurchaseManager::ReadReport(
    const PlatformProduct& product, bool& unreadable) {
    unreadable = false;
    if (!product.hasReceipt())
        return std::nullopt;
    std::optional<Sdk::Store::SubscriptionInfo> report =
        Sdk::Store::ReadSubscriptionReport(product.receipt(), product.storeSpecificId(), NowMs());
    unreadable = !report.has_value();
    return report;
}

// Call it once: a second call would add a second set of listeners, and one purchase request would
// then start Buy twice.
void SubscriptionPurchaseManager::Initialize() {
    const std::weak_ptr<bool> alive = _alive;
    const auto live = [alive] { return !alive.expired() && *alive.lock(); };
    _listeners.push_back(SubscriptionEvents::updateUnlockableProductsRequest.Subscribe([this, live] {
        if (live())
            RefreshUnlockableProduct();
    }));
    _listeners.push_back(SubscriptionEvents::purchaseUnlockableProductsRequest.Subscribe(
        [this, live](const std::string& productId, const std::string& place) {
            if (live())
                Buy(productId, place);
        }));
    _listeners.push_back(SubscriptionEvents::restorePurchasesRequested.Subscribe([this, live] {
        if (live())
            OnRestorePurchasesRequested();
    }));
    // Fills the held list for the first time; RefreshUnlockableProduct starts from that list and
    // does not go back to the configured subscriptions.
    SetUnlockableProduct(GetSubscriptionProductsFromStoreController());
}

// Keeps the order of the configured subscriptions. For example, ids A, A, B that the store knows
// as subscriptions give A and B plus one logged error. Without a store or a subscription source
// the result is empty.
std::vector<std::shared_ptr<PlatformProduct>>
SubscriptionPurchaseManager::GetSubscriptionProductsFromStoreController() const {
    std::vector<std::shared_ptr<PlatformProduct>> products;
    const auto& deps = _subscriptionController.dependencies();
    StorePurchasing* store = deps.storeService ? deps.storeService() : nullptr;
    if (!deps.subscriptions || store == nullptr)
        return products;
    for (const std::shared_ptr<::SubscriptionData>& data : deps.subscriptions()) {
        if (data == nullptr)
            continue;
        const std::string id = data->AndroidProductId();
        if (id.empty()) {
            Debug::LogError("Product ID is empty for [" + data->name + "] Subscription Data SO");
            continue;
        }
        std::shared_ptr<PlatformProduct> product = store->GetProductByID(id);
        // An id the store does not know is skipped without a log entry, unlike the empty, wrongly
        // typed and duplicate ones.
        if (product == nullptr)
            continue;
        if (product->type() != StoreProductKind::Subscription) {
            Debug::LogError(
                Engine::Format("Product with id: {0} is not Subscription. Current product type is {1}", id,
                               KindName(product->type())));
            continue;
        }
        // Compares the ids of the products the store returned, not the configured ids, so two
        // configured ids that lead to the same product are caught as well.
        bool duplicate = false;
        for (const auto& held : products)
            duplicate = duplicate || held->storeSpecificId() == product->storeSpecificId();
        if (duplicate) {
            Debug::LogError(
                "Product with id: " + id +
                " has been already added in subscriptionProducts.That means subscriptionData list has "
                "elements with duplicated productId.");
            continue;
        }
        products.push_back(std::move(product));
    }
    return products;
}

// Rebuilds the held list from scratch. A product without a report still gets an entry, and the
// controller is called even when the list is empty.
void SubscriptionPurchaseManager::SetUnlockableProduct(
    const std::vector<std::shared_ptr<PlatformProduct>>& products) {
    _awaitingInitializationProductsData.clear();
    for (const std::shared_ptr<PlatformProduct>& product : products) {
        if (product == nullptr)
            continue;
        bool unreadable = false;
        std::optional<Sdk::Store::SubscriptionInfo> report = ReadReport(*product, unreadable);
        _awaitingInitializationProductsData.emplace_back(product, std::move(report), unreadable);
    }
    _subscriptionController.StartUpdateOfUnlockableProductData(_awaitingInitializationProductsData);
}

void SubscriptionPurchaseManager::RefreshUnlockableProduct() {
    const auto& deps = _subscriptionController.dependencies();
    StorePurchasing* store = deps.storeService ? deps.storeService() : nullptr;
    std::vector<std::shared_ptr<PlatformProduct>> products;
    for (const SubscriptionProductData& entry : _awaitingInitializationProductsData) {
        if (entry.IAPProduct == nullptr)
            continue;
        // Asks the store again by id so that the receipt is read from its current object. Without
        // a store, or when it no longer returns the product, the held object stays in use and no
        // entry is lost.
        std::shared_ptr<PlatformProduct> current =
            store != nullptr ? store->GetProductByID(entry.IAPProduct->storeSpecificId()) : nullptr;
        products.push_back(current != nullptr ? current : entry.IAPProduct);
    }
    // The products were collected in a separate vector because this call clears the list the loop
    // above walks through.
    SetUnlockableProduct(products);
}

// A missing store or configuration shows the connection error, while an id without a definition is
// only logged. In both cases no purchase starts.
void SubscriptionPurchaseManager::Buy(const std::string& productId, const std::string& placePurchasedFrom) {
    const auto& deps = _subscriptionController.dependencies();
    StorePurchasing* store = deps.storeService ? deps.storeService() : nullptr;
    const PurchaseConfigurationData* configuration =
        deps.purchaseConfiguration ? deps.purchaseConfiguration() : nullptr;
    if (store == nullptr || configuration == nullptr) {
        Debug::LogError("#" + _logTag + "# no store to buy " + productId + " from");
        _subscriptionController.DisplayConnectionError();
        return;
    }
    const std::shared_ptr<UserData> user =
        deps.products != nullptr && deps.products->user ? deps.products->user() : nullptr;
    // The season number is what is sent as the user level: 12 becomes "12", and a missing player
    // becomes "0".
    const std::string userLevel =
        user != nullptr ? std::to_string(user->permanentSeasonNumber()) : std::string("0");
    std::shared_ptr<StorePurchaseData> product;
    // The scan does not stop at a match, so if two definitions share the id, the later one is
    // used.
    for (const auto& candidate : configuration->products())
        if (candidate != nullptr && candidate->productId() == productId)
            product = candidate;
    if (product == nullptr) {
        Debug::LogError("#" + _logTag + "# no product definition for " + productId);
        return;
    }
    // The store may answer long after this call, so both callbacks hold the flag weakly and test
    // it before touching this object.
    const std::weak_ptr<bool> alive = _alive;
    PurchaseArgs args(
        1, userLevel,
        [this, alive](const std::string& referenceId, std::shared_ptr<PlatformProduct> bought,
                      bool fulfilled) {
            if (!alive.expired() && *alive.lock())
                OnSuccess(referenceId, std::move(bought), fulfilled);
        },
        [this, alive](std::shared_ptr<PlatformProduct> failed, const PurchaseError& error) {
            if (!alive.expired() && *alive.lock())
                OnError(std::move(failed), error);
        },
        placePurchasedFrom);
    store->PurchaseProduct(
        PurchaseRequest(product, product->productId(), "", "", StorePurchaseData::PurchaseType::Subscription),
        std::move(args), "Subscription");
}

// OnPurchaseRewarded comes after the unlock attempt and is called whatever that attempt returns.
void SubscriptionPurchaseManager::OnSuccess(const std::string&, std::shared_ptr<PlatformProduct> product,
                                            bool) {
    TryFulfillPurchase(product);
    // The purchase's reward is the unlock just made: the store is no longer busy with it.
    const auto& deps = _subscriptionController.dependencies();
    if (StorePurchasing* store = deps.storeService ? deps.storeService() : nullptr)
        store->OnPurchaseRewarded();
}

// Only logs: the held products and the saved order id stay as they were.
void SubscriptionPurchaseManager::OnError(std::shared_ptr<PlatformProduct>, const PurchaseError& error) {
    Debug::LogError(
        Engine::Format("#{0}# Purchase failed: type: {1}", _logTag, PurchaseError::TypeName(error.type)) +
        " message: " + error.message);
}

// Returns true only once UnlockProduct has been called. A null product, one of another kind or one
// absent from the purchase configuration returns false before anything changes.
bool SubscriptionPurchaseManager::TryFulfillPurchase(const std::shared_ptr<PlatformProduct>& product) {
    if (product == nullptr || product->type() != StoreProductKind::Subscription)
        return false;
    const auto& deps = _subscriptionController.dependencies();
    const PurchaseConfigurationData* configuration =
        deps.purchaseConfiguration ? deps.purchaseConfiguration() : nullptr;
    if (configuration == nullptr ||
        !configuration->CheckByProductIdIfStoreProductExists(product->storeSpecificId()))
        return false;
    bool unreadable = false;
    // Read from the product handed in, not from the held list, which may lack it. The report can
    // be empty and is passed on as it is.
    std::optional<Sdk::Store::SubscriptionInfo> report = ReadReport(*product, unreadable);
    // Runs before the unlock so that the controller is given the current products and receipts
    // first.
    RefreshUnlockableProduct();
    _subscriptionController.UnlockProduct(product->storeSpecificId(), std::move(report));
    _initialSubscriptionOrderID = product->transactionID();
    return true;
}

void SubscriptionPurchaseManager::OnRestorePurchasesRequested() {
    const auto& deps = _subscriptionController.dependencies();
    StorePurchasing* store = deps.storeService ? deps.storeService() : nullptr;
    const std::weak_ptr<bool> alive = _alive;
    if (store != nullptr)
        store->RestorePurchases([this, alive](bool success, const std::string& message) {
            if (!alive.expired() && *alive.lock())
                OnRestorePurchasesCompleted(success, message);
        });
    if (_dialogs.showRestoreWaiting)
        _dialogs.showRestoreWaiting();
    // Without a store no callback will ever come, so the failure is reported here, after the
    // waiting dialog was opened, which closes it and shows the error.
    if (store == nullptr)
        OnRestorePurchasesCompleted(false, "no store");
}

// The waiting dialog is closed on either outcome, before an error dialog can open. Success unlocks
// nothing at this point.
void SubscriptionPurchaseManager::OnRestorePurchasesCompleted(bool success, const std::string&) {
    if (_dialogs.closeRestoreWaiting)
        _dialogs.closeRestoreWaiting();
    if (success)
        return;
    if (_dialogs.showRestoreError)
        _dialogs.showRestoreError();
}

// ---- the fallback -------------------------------------------------------------------------------

Engine::Routine SubscriptionFallbackPurchaseData::ShowDialog(std::shared_ptr<IVerifiableProduct> product,
                                                             std::function<void()> completion) {
    // Checks once per frame. An unset readyToFulfil counts as not ready, so the routine keeps
    // waiting. The parameters are taken by value and so survive the waits, but this object must
    // outlive the routine.
    while (!(readyToFulfil && readyToFulfil()))
        co_yield Engine::WaitForNextFrame{};
    // A null product is passed on as null, which TryFulfillPurchase rejects; completion still
    // runs, whatever the result.
    RewardPlayer(product != nullptr ? product->product() : nullptr);
    if (completion)
        completion();
}

// Looks the controller up at the moment of the grant. Returns false when there is no controller,
// when it has no purchase manager, or when the manager turns the product down.
bool SubscriptionFallbackPurchaseData::RewardPlayer(const std::shared_ptr<PlatformProduct>& product) {
    SubscriptionController* owner = controller ? controller() : nullptr;
    SubscriptionPurchaseManager* manager = owner != nullptr ? owner->PurchaseManager() : nullptr;
    return manager != nullptr && manager->TryFulfillPurchase(product);
}

}  // namespace Moorfield::Subscriptions::Scripts::Services::StoreService
