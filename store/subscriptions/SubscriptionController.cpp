/*
 * Runs the subscription feature through coroutines that share _ready and the built products. Setup
 * polls until the data and the store are there, builds the products and the purchase manager, and
 * then starts RefreshProducts, which asks the store for those products again at each interval.
 * Store data handed to StartUpdateOfUnlockableProductData is applied a frame or more later. Map
 * taps come in as events and go out as dialog requests or an error dialog. The _alive token tells
 * late callbacks whether the controller still stands.
 */
#include "store/subscriptions/SubscriptionController.h"

#include <set>
#include <stdexcept>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "economy/records/RepeaterData.h"
#include "engine/SystemExceptions.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/UserData.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PurchaseArgs.h"
#include "store/subscriptions/SubscriptionPurchaseManager.h"
#include "store/subscriptions/UnlockableSubscriptionProducts.h"

namespace Moorfield::Subscriptions::Scripts::Services {

using Event::SubscriptionEvents;
using Moorfield::Core::Debug;
using StoreService::SubscriptionProductData;

SubscriptionController::SubscriptionController() = default;

SubscriptionController::~SubscriptionController() {
    *_alive = false;
}

// SubscriptionEvents::Init comes before the subscription is taken, and OnDestroy goes the other
// way round, dropping the subscription before CleanUp. The dependencies have to be set by the time
// this runs if initializeDialogs is to be called, since it is tested only here.
void SubscriptionController::Initialize() {
    InitLogBreadCrumb("SubscriptionController");
    SubscriptionEvents::Init();
    const std::weak_ptr<bool> alive = _alive;
    _clickedOnMap = SubscriptionEvents::onMapSubscriptionClicked.Subscribe(
        [this, alive](const std::shared_ptr<RepeaterData>& repeater, SubscriptionDialogStructure structure) {
            // The token tells two states apart: expired means the controller is destroyed, false
            // means OnDestroy has run while the object still exists. Expiry must be tested first,
            // because lock() on an expired token gives a null pointer.
            if (!alive.expired() && *alive.lock())
                OnSubscriptionRepeaterClickedOnMap(repeater, structure);
        });
    if (_deps.initializeDialogs)
        _deps.initializeDialogs();
    // The game's start does not wait for the store: the service runs at once,
    // and the feature is ready once its products are built (ready()).
    ServiceBase::Initialize();
    StartRoutine(Setup());
}

// Polls once per frame. An unfilled dependency counts as "not yet", so the boot may fill it after
// Initialize and the wait still ends.
Engine::Routine SubscriptionController::Setup() {
    while (!(_deps.dataLoaded && _deps.dataLoaded()))
        co_yield Engine::WaitForNextFrame{};
    while ((_storeService = _deps.storeService ? _deps.storeService() : nullptr) == nullptr)
        co_yield Engine::WaitForNextFrame{};
    while (true) {
        // The service is asked for again each frame instead of reusing the earlier pointer, so the
        // one kept is the one just found to be initialized.
        _storeService = _deps.storeService ? _deps.storeService() : nullptr;
        if (_storeService != nullptr && _storeService->initialized())
            break;
        co_yield Engine::WaitForNextFrame{};
    }
    try {
        _unlockableSubscriptionProducts = std::make_shared<UnlockableSubscriptionProducts>(
            _deps.subscriptions ? _deps.subscriptions() : std::vector<std::shared_ptr<::SubscriptionData>>(),
            _deps.products);
    } catch (const std::exception& error) {
        // A configuration that cannot be built leaves the feature off for this run.
        Debug::LogException(error);
        co_return;
    }
    _purchaseManager = std::make_unique<StoreService::SubscriptionPurchaseManager>(*this);
    // The dialogs are handed over before the manager's Initialize, so they are in place for
    // whatever that call starts.
    if (_deps.purchaseDialogs)
        _purchaseManager->SetDialogs(_deps.purchaseDialogs());
    _purchaseManager->Initialize();
    // Set only after the products and the manager are in place, because
    // UpdateUnlockableProductData waits on this flag before it touches the products.
    _ready = true;
    _refreshProducts = Moorfield::Core::TaskManager::CreateTask(RefreshProducts());
    _refreshProducts->Start();
}

// Runs as a TaskManager task and not through StartRoutine, which is why OnDestroy stops it through
// _refreshProducts.
Engine::Routine SubscriptionController::RefreshProducts() {
    const std::weak_ptr<bool> alive = _alive;
    while (!alive.expired() && *alive.lock()) {
        // The wait comes before the first fetch, so with the default interval the store is first
        // asked again 600 seconds after set-up. Intervals below 1 are raised to 1: 0 and -5 both
        // wait one second.
        co_yield Engine::WaitForSecondsRealtime{
            static_cast<float>(updateIntervalInSeconds < 1 ? 1 : updateIntervalInSeconds)};
        // Tested again after the wait, since the controller may have gone while the routine slept;
        // nothing of it may be read before this.
        if (alive.expired() || !*alive.lock() || _unlockableSubscriptionProducts == nullptr)
            co_return;
        std::vector<Sdk::Store::ProductDefinition> definitions;
        std::set<std::string> seen;
        for (const auto& [id, product] : _unlockableSubscriptionProducts->UnlockableProducts) {
            // A subscription whose store product never arrived is asked for by its configured id.
            const std::string storeId = product != nullptr && product->IAPProduct() != nullptr
                                            ? product->IAPProduct()->storeSpecificId()
                                            : id;
            // Each store id is asked for once. If two entries resolve to the same id, the second
            // insert reports false and is skipped; an empty id is skipped as well.
            if (storeId.empty() || !seen.insert(storeId).second)
                continue;
            definitions.push_back({storeId, storeId, Sdk::Store::ProductKind::Subscription});
        }
        // A missing store is thrown so that it lands in the same handler as a failing fetch. The
        // handler only logs, which keeps the loop running, and the next interval tries again.
        try {
            StorePurchasing* store = _deps.storeService ? _deps.storeService() : nullptr;
            if (store == nullptr)
                throw std::runtime_error("no store service");
            store->FetchAdditionalProducts(
                definitions,
                [this, alive] {
                    if (!alive.expired() && *alive.lock())
                        OnRefreshSuccess();
                },
                [this, alive](Sdk::Store::InitializationFailureReason reason, const std::string& message) {
                    if (!alive.expired() && *alive.lock())
                        OnRefreshFailed(static_cast<int32_t>(reason), message);
                });
        } catch (const std::exception& error) {
            Debug::LogError(std::string("#SubscriptionController# Error while refreshing products. ") +
                            error.what());
        }
    }
}

void SubscriptionController::OnRefreshSuccess() {
    SubscriptionEvents::updateUnlockableProductsRequest.Invoke();
}

void SubscriptionController::OnRefreshFailed(int32_t, const std::string&) {}

// The newest list replaces a pending one as a whole; the two are not merged, so entries found only
// in the stopped list are not applied by it.
void SubscriptionController::StartUpdateOfUnlockableProductData(
    std::vector<SubscriptionProductData> products) {
    if (_updateUnlockableProductData && !_updateUnlockableProductData.IsDone())
        StopRoutine(_updateUnlockableProductData);
    _updateUnlockableProductData = StartRoutine(UpdateUnlockableProductData(std::move(products)));
}

// The list is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first yield.
Engine::Routine SubscriptionController::UpdateUnlockableProductData(
    std::vector<SubscriptionProductData> products) {
    // The data lands in a later frame, never inside the call that handed it
    // over: a purchase's unlock (with its reveal) runs first.
    do
        co_yield Engine::WaitForNextFrame{};
    while (!_ready);
    // Tested after the wait, so a kill that arrived in the meantime still keeps this data from
    // being applied.
    if (_featureKilled || _unlockableSubscriptionProducts == nullptr)
        co_return;
    for (SubscriptionProductData& entry : products) {
        const std::string id =
            entry.IAPProduct != nullptr ? entry.IAPProduct->storeSpecificId() : std::string();
        if (id.empty())
            Debug::LogException(
                std::runtime_error("#SubscriptionController# It is not possible to Update Unlockable "
                                   "Product Data because productID is IsNullOrEmpty"));
        // An entry whose id matches no configured product is passed over without a message.
        if (const std::shared_ptr<IUnlockableProduct> product =
                _unlockableSubscriptionProducts->GetUnlockableProductByID(id))
            product->UpdateProductData(entry.IAPProduct, entry.report, entry.reportUnreadable);
    }
}

std::shared_ptr<IUnlockableProduct> SubscriptionController::GetUnlockableProductByID(
    const std::string& productId) const {
    return _unlockableSubscriptionProducts != nullptr
               ? _unlockableSubscriptionProducts->GetUnlockableProductByID(productId)
               : nullptr;
}

std::shared_ptr<IUnlockableProduct> SubscriptionController::GetUnlockableProductByRepeaterData(
    const RepeaterData& repeater) const {
    return _unlockableSubscriptionProducts != nullptr
               ? _unlockableSubscriptionProducts->GetUnlockableProductByAbstractCharacterData(repeater)
               : nullptr;
}

// Callers can tell "not built yet" (no value) from "built, but nothing configured" (an empty
// list).
std::optional<std::vector<std::shared_ptr<IUnlockableProduct>>>
SubscriptionController::GetAllUnlockableProducts() const {
    if (_unlockableSubscriptionProducts == nullptr)
        return std::nullopt;
    std::vector<std::shared_ptr<IUnlockableProduct>> all;
    for (const auto& [id, product] : _unlockableSubscriptionProducts->UnlockableProducts)
        all.push_back(product);
    return all;
}

void SubscriptionController::UnlockProduct(const std::string& productId,
                                           std::optional<Sdk::Store::SubscriptionInfo> report) {
    const std::shared_ptr<IUnlockableProduct> product = GetUnlockableProductByID(productId);
    if (product == nullptr) {
        // A purchase of a subscription the game does not configure: nothing to unlock.
        Debug::LogError("#SubscriptionController# no subscription is configured for " + productId);
        return;
    }
    const std::shared_ptr<UserData> user =
        _deps.products != nullptr && _deps.products->user ? _deps.products->user() : nullptr;
    const std::shared_ptr<SubscriptionSavedData> saved =
        user != nullptr ? user->subscriptionSavedData() : nullptr;
    // The result of SaveFirstUnlockedDate becomes the first-time flag of the unlock sequence.
    // Without a player or saved data the flag is false, and the product is still unlocked.
    const bool firstTime = saved != nullptr && saved->SaveFirstUnlockedDate(productId);
    // The dialogs look up the first-unlock date by the stripped id, while the date was saved under
    // productId. An empty stripped id is therefore filled with that same key before the unlock
    // sequence starts; one already set is kept.
    if (product->StrippedProductID().empty())
        product->SetStrippedProductID(productId);
    product->UnlockWithSequence(firstTime, nullptr);
    // Without a report the product keeps the one it has, since an empty optional does not
    // overwrite it.
    if (report)
        product->SetSubscriptionReport(std::move(report));
}

void SubscriptionController::LockProduct(const std::string& productId) {
    if (const std::shared_ptr<IUnlockableProduct> product = GetUnlockableProductByID(productId))
        product->Lock();
}

// False also for a repeater without a product and for a product of another type, because the cast
// of either gives null. A map tap then leads to the connection-error dialog.
bool SubscriptionController::BackendValuesInitialized(const RepeaterData& repeater) const {
    const std::shared_ptr<IUnlockableProduct> product = GetUnlockableProductByRepeaterData(repeater);
    const auto* repeaterProduct = dynamic_cast<const RepeaterUnlockableSubscriptionProduct*>(product.get());
    return repeaterProduct != nullptr && repeaterProduct->HasReceivedBackendValues();
}

void SubscriptionController::OnSubscriptionRepeaterClickedOnMap(const std::shared_ptr<RepeaterData>& repeater,
                                                                SubscriptionDialogStructure structure) {
    // A null repeater gives a null product and returns below, so the later dereference of the
    // repeater is reached only with a real one.
    const std::shared_ptr<IUnlockableProduct> product =
        repeater != nullptr ? GetUnlockableProductByRepeaterData(*repeater) : nullptr;
    if (product == nullptr) {
        Debug::LogException(
            std::runtime_error("#SubscriptionController# activeDialog cannot be called  for " +
                               (repeater != nullptr ? repeater->displayName() : std::string()) +
                               " because IUnlockableProduct is null"));
        return;
    }
    // The store product, the network and the backend values must all be there; one missing is
    // enough for the connection error. An unfilled isConnected counts as offline.
    const bool available = product->IAPProduct() != nullptr && product->IAPProduct()->availableToPurchase();
    const bool connected = _deps.isConnected && _deps.isConnected();
    if (available && connected && BackendValuesInitialized(*repeater))
        DisplayDialog(repeater, product, structure);
    else
        DisplayConnectionError();
}

void SubscriptionController::DisplayDialog(const std::shared_ptr<RepeaterData>& repeater,
                                           const std::shared_ptr<IUnlockableProduct>& product,
                                           SubscriptionDialogStructure structure) {
    // The dialogs are only requested here, by event; SubscriptionDialogController subscribes to
    // both requests and opens them. Each case returns, so the throw is reached only by a value
    // outside the enumeration.
    switch (structure) {
        case SubscriptionDialogStructure::Info:
            SubscriptionEvents::mapRepeaterActiveInfoDialogRequest.Invoke(repeater, product);
            return;
        case SubscriptionDialogStructure::Purchase:
            SubscriptionEvents::storeRepeaterPurchaseDialogRequest.Invoke(repeater, product);
            return;
    }
    throw Engine::ArgumentOutOfRangeException("dialogStructure");
}

void SubscriptionController::DisplayConnectionError() {
    if (_deps.showPurchaseError)
        _deps.showPurchaseError(
            PurchaseError(PurchaseError::Type::PurchasingUnavailable, kConnectionErrorMessage));
}

// The flag is set before the products are looked at, so a kill that comes before they are built
// still makes later store data be ignored. Only repeater products are asked to hide a map slot.
void SubscriptionController::KillFeature() {
    _featureKilled = true;
    if (_unlockableSubscriptionProducts == nullptr)
        return;
    for (const auto& [id, product] : _unlockableSubscriptionProducts->UnlockableProducts)
        if (auto* repeater = dynamic_cast<RepeaterUnlockableSubscriptionProduct*>(product.get()))
            repeater->HideMapSlot();
}

void SubscriptionController::OnDestroy() {
    *_alive = false;
    _clickedOnMap = Engine::Subscription();
    // A controller that was not initialized has no service, products or events to take down; the
    // token and the subscription above are reset either way.
    if (!isInitialized())
        return;
    ServiceBase::OnDestroy();
    if (_unlockableSubscriptionProducts != nullptr)
        _unlockableSubscriptionProducts->OnDestroy();
    SubscriptionEvents::CleanUp();
    if (_refreshProducts && _refreshProducts->DoesOwnerExist() && _refreshProducts->Running())
        _refreshProducts->Stop();
}

}  // namespace Moorfield::Subscriptions::Scripts::Services
