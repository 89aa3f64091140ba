/*
 * Connects to the app store, runs one requested purchase at a time, and takes what the store hands
 * over through receipt check, grant, device save and confirmation. Initialize waits for the remote
 * product list, StartUp registers the products, and a listener passes the store's answers back to
 * the service. PurchaseProduct notes in the preferences what a purchase is for, probes the backend
 * and then asks the store. ProcessPurchase answers Pending on each of its paths, so a purchase
 * stays open at the store until Confirm. Asynchronous callbacks check the shared alive flag before
 * they touch the service.
 */
#include "store/StoreService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/PurchaseConfigurationData.h"
#include "engine/DateTime.h"
#include "engine/Prefs.h"
#include "player/records/PendingPurchaseRepository.h"
#include "store/PurchaseReports.h"
#include "store/SdkPlatformProduct.h"
#include "store/records/PendingPurchaseRewards.h"

using Moorfield::Core::Debug;
using Utilities::BugSnag::BugSnagHelper;

namespace {

std::string StoreTag() {
    return StoreService::kLogTag;
}

}  // namespace

// The listener the app store answers: forwards to the service while it lives.
class StoreService::PurchasingSingleton final : public Sdk::Store::StoreListener {
public:
    explicit PurchasingSingleton(StoreService& service) : _service(service) {}

    // Both pointers are stored before the service is told, because
    // HandlePurchasingInitializeComplete reads the controller at once to confirm leftover
    // purchases. The service keeps plain pointers and does not own either object.
    void OnInitialized(Sdk::Store::StoreController& controller,
                       Sdk::Store::StoreExtensions& extensions) override {
        _service._controller = &controller;
        _service._extensions = &extensions;
        _service.HandlePurchasingInitializeComplete();
    }
    void OnInitializeFailed(Sdk::Store::InitializationFailureReason reason,
                            const std::string& message) override {
        (void)message;
        _service.HandlePurchasingInitializeFailed(reason);
    }
    Sdk::Store::PurchaseProcessingResult ProcessPurchase(const Sdk::Store::PurchaseEvent& purchase) override {
        return _service.ProcessPurchase(purchase);
    }
    void OnPurchaseFailed(const Sdk::Store::Product& product,
                          Sdk::Store::PurchaseFailureReason reason) override {
        _service.HandlePurchaseFailed(product, reason);
    }

    // Filled once by StartUp and passed to the store on each connection attempt, so a retry asks
    // for the same products without registering them again.
    Sdk::Store::ConfigurationBuilder builder;

private:
    // The service owns this listener through a unique_ptr, so the reference stays valid for as
    // long as the listener exists.
    StoreService& _service;
};

// One purchase the store handed over, from its verification to its confirmation.
struct StoreService::Purchase {
    // A copy of what the store handed over. The receipt check, the grant and the save finish later
    // through callbacks that hold this object by shared_ptr, long after the store's own reference
    // may have ended.
    Sdk::Store::PurchaseEvent event;
    // Empty until ProcessPurchase has worked out what the purchase was for; the handling after the
    // receipt check relies on it being set.
    std::shared_ptr<VerifiableProduct> product;
    // No caller: handed over after a restart, unasked, or while another purchase runs.
    bool recovery = true;
    std::string storeSpecificId() const { return event.purchasedProduct.definition.storeSpecificId; }
    std::string storeTransactionId() const { return event.purchasedProduct.transactionId; }
};

StoreService::StoreService() : _listener(std::make_unique<PurchasingSingleton>(*this)) {}

// Callbacks hold a weak_ptr to the flag. Clearing it here covers code that still has a locked
// copy, and once the member itself is gone the weak_ptr reports expired.
StoreService::~StoreService() {
    *_alive = false;
}

// Clears the flag as well, since the object can outlive this call: from here on, late replies from
// the backend, the receipt check or a save find it false and return without touching the service.
void StoreService::OnDestroy() {
    ServiceBase::OnDestroy();
    *_alive = false;
    if (_externalBilling)
        _externalBilling->Dispose();
}

// ---- start-up -------------------------------------------------------------------------

void StoreService::Initialize() {
    InitLogBreadCrumb("StoreService");
    // Later code calls the app store and the receipt check without testing them for null, so
    // neither may be missing once the start-up routine runs. The base class is still initialized
    // on this path; no connection is started and _initialized is not set.
    if (_deps.appStore == nullptr || _deps.verifier == nullptr) {
        Debug::LogError(StoreTag() +
                        " the store has no app store or receipt check: purchases stay unavailable");
        ServiceBase::Initialize();
        return;
    }
    // A fresh remote product list each start of the store.
    _remoteSettings = std::make_unique<RemoteStoreProductSettings>(_deps.fetchRemoteProducts);
    _remoteSettings->Initialize();
    std::weak_ptr<bool> alive = _alive;
    // The lambda captures nothing and gets the service and the flag as parameters. Coroutine
    // parameters are copied into the coroutine's frame, while captures would live in the temporary
    // lambda, which is gone after this statement, long before the first resume.
    StartRoutine([](StoreService* self, std::weak_ptr<bool> alive) -> Engine::Routine {
        // The flag is tested first in each round, so a destroyed service is not read through self.
        // The wait ends when readyToStart (if one is given) agrees and the remote product settings
        // are initialized; a missing readyToStart counts as ready.
        while (!alive.expired() && *alive.lock() &&
               ((self->_deps.readyToStart && !self->_deps.readyToStart()) ||
                !self->_remoteSettings->isInitialized()))
            co_yield Engine::WaitForNextFrame{};
        // The loop also ends when the service has gone, so the flag is asked once more before
        // StartUp.
        if (!alive.expired() && *alive.lock())
            self->StartUp();
    }(this, alive));
    ServiceBase::Initialize();
}

// Resets the purchase state, registers each known product with the builder and then connects. It
// must run after the remote settings are initialized, because their products are added here and
// nothing adds them later.
void StoreService::StartUp() {
    _initialized = false;
    _purchasing = false;
    _nameDictionary.clear();
    _pendingPurchaseConfirmations.clear();
    // Runs before the configuration is walked, so that a choice which affects the configured
    // products is in place when they are registered.
    if (_deps.chooseReplacements)
        _deps.chooseReplacements();
    auto& builder = _listener->builder;
    // Registers up to two ids with the same kind. An empty id is skipped, so a product with no
    // legacy id adds one entry, and a kind that is neither subscription nor non-consumable is
    // registered as consumable.
    const auto add = [&builder](const std::string& id, const std::string& legacyId, StoreProductKind kind) {
        const auto sdkKind = kind == StoreProductKind::Subscription ? Sdk::Store::ProductKind::Subscription
                             : kind == StoreProductKind::NonConsumable
                                 ? Sdk::Store::ProductKind::NonConsumable
                                 : Sdk::Store::ProductKind::Consumable;
        if (!id.empty())
            builder.AddProduct(id, sdkKind);
        if (!legacyId.empty())
            builder.AddProduct(legacyId, sdkKind);
    };
    if (const PurchaseConfigurationData* configuration = Configuration()) {
        for (const auto& product : configuration->products()) {
            if (product == nullptr)
                continue;
            add(product->productId(), product->legacyProductId(), product->productKind());
            // Maps the reference name to the current product id, not to the legacy one. If a
            // reference name occurs twice, the later product replaces the earlier one in this map.
            _nameDictionary[product->referenceName()] = product->productId();
        }
    } else {
        Debug::LogError("DataManager.purchaseConfigurationData is null!");
    }
    // Remote products carry no legacy id and get no entry in the name dictionary, so
    // GetProductByName does not find them through this step; they are reached by product id.
    if (_remoteSettings && _remoteSettings->remoteStoreConfig())
        for (const auto& product : _remoteSettings->remoteStoreConfig()->_products)
            add(product.productId(), "", product.IAPProductType());
    _started = true;
    ConnectStore();
}

// Shared by the first start and the retries. The outcome arrives through the listener, either as
// HandlePurchasingInitializeComplete or as HandlePurchasingInitializeFailed.
void StoreService::ConnectStore() {
    Debug::Log(StoreTag() + " connecting to the store with " +
               std::to_string(_listener->builder.products().size()) + " products");
    BugSnagHelper::LogBreadCrumb("[" + StoreTag() + "] Initializing the purchasing connection", {});
    _deps.appStore->Initialize(*_listener, _listener->builder);
}

// Turns a callback into a routine that waits first: 1500 becomes 1.5 seconds and a negative value
// becomes 0. The parameters are taken by value because the routine outlives the call that started
// it.
Engine::Routine StoreService::AfterMilliseconds(int32_t milliseconds, std::function<void()> call) {
    co_yield Engine::WaitForSecondsRealtime{std::max(0, milliseconds) / 1000.0};
    if (call)
        call();
}

void StoreService::HandlePurchasingInitializeComplete() {
    // Set before anything else here, since StoreProduct and the purchase methods refuse to work
    // while it is false.
    _initialized = true;
    Debug::Log(StoreTag() + " the store is up with " +
               std::to_string(_controller != nullptr ? _controller->products().size() : 0) + " products");
    // The external billing manager is made once; the null check keeps it if this handler runs
    // again. It is made only when a client factory was supplied.
    if (_deps.makeExternalOffersClient && _externalBilling == nullptr) {
        Features::Store::ExternalBillingClientManager::Dependencies billing;
        billing.makeClient = _deps.makeExternalOffersClient;
        // The remote config instance is looked up at each call rather than captured, so the lookup
        // copes with an instance that appears or goes away later. Without an instance the setting
        // counts as absent.
        billing.remoteSetting = [](const std::string& key) -> std::optional<Engine::Json> {
            const auto* remote = Services::RemoteConfig::RemoteConfigService::instance;
            return remote != nullptr ? remote->FindSettings(key) : std::nullopt;
        };
        billing.remoteUpdated = _deps.remoteConfigUpdated;
        const std::weak_ptr<bool> alive = _alive;
        billing.after = [this, alive](int32_t milliseconds, std::function<void()> call) {
            if (!alive.expired() && *alive.lock())
                StartRoutine(AfterMilliseconds(milliseconds, std::move(call)));
        };
        _externalBilling =
            std::make_unique<Features::Store::ExternalBillingClientManager>(std::move(billing));
        _externalBilling->InitializeExternalBillingClient();
    }
    // Purchases granted and saved whose confirmation may not have reached the
    // store (killed in between): confirm them now (the store ignores one it has
    // closed already) and drop their records, before the store hands any over.
    auto repository = Repository();
    if (repository == nullptr || _controller == nullptr)
        return;
    // The granted records are collected first and handled in a second loop, because RemovePurchase
    // changes the repository whose list the first loop walks.
    std::vector<std::shared_ptr<PendingPurchaseData>> granted;
    for (const auto& record : repository->PendingPurchases())
        if (record != nullptr && record->State() == int32_t(PendingPurchaseData::TransactionState::FULFILLED))
            granted.push_back(record);
    for (const auto& record : granted) {
        if (auto product = _controller->WithId(record->ProductId())) {
            // The product was looked up by its id alone, so the transaction id from the record is
            // put on it to tell the store which purchase is meant.
            product->transactionId = record->TransactionId();
            _controller->ConfirmPendingPurchase(*product);
        }
        repository->RemovePurchase(record->TransactionId(), record->ReferenceId());
    }
    // Writes the removals to the device, so the records just dropped are not read back at the next
    // start. With nothing granted there is nothing to save.
    if (!granted.empty() && _deps.saveAll)
        _deps.saveAll([](bool) {});
}

// Logs the reason, frees a caller that may be waiting and schedules the next attempt. Each failed
// attempt schedules one more, which makes the chain of retries.
void StoreService::HandlePurchasingInitializeFailed(Sdk::Store::InitializationFailureReason reason) {
    Debug::LogWarning(StoreTag() + " the store did not come up (" +
                      std::string(Sdk::Store::InitializationFailureReasonName(reason)) + "): again in 30 s");
    BugSnagHelper::LogBreadCrumb("[" + StoreTag() + "] The store did not come up: " +
                                     std::string(Sdk::Store::InitializationFailureReasonName(reason)),
                                 {});
    // The counter is raised just before each retry, so this runs on the first failure (count 0)
    // and not on the second (count 1) or later ones.
    if (_retryCount < 1)
        OnAllTransactionsComplete();
    // One attempt every 30 seconds until the store is up.
    std::weak_ptr<bool> alive = _alive;
    // As in Initialize, the routine takes its data as parameters so that it stays valid after the
    // lambda is gone. The flag is checked after the wait, because the service may be destroyed
    // within those seconds.
    StartRoutine([](StoreService* self, std::weak_ptr<bool> alive) -> Engine::Routine {
        co_yield Engine::WaitForSecondsRealtime{kRetrySeconds};
        if (alive.expired() || !*alive.lock())
            co_return;
        ++self->_retryCount;
        self->ConnectStore();
    }(this, alive));
}

// ---- look-ups --------------------------------------------------------------------------

const PurchaseConfigurationData* StoreService::Configuration() const {
    return _deps.purchaseConfiguration ? _deps.purchaseConfiguration() : nullptr;
}

std::shared_ptr<PendingPurchaseRepository> StoreService::Repository() const {
    return _deps.pendingPurchases ? _deps.pendingPurchases() : nullptr;
}

// The common look-up behind the by-id queries. It gives nothing before the store is up or for an
// empty id. A hit is accepted when either its store-specific id or its own id equals the requested
// id exactly; a hit under some other id is treated as not found.
std::optional<Sdk::Store::Product> StoreService::StoreProduct(const std::string& productId) const {
    if (!_initialized || _controller == nullptr || productId.empty())
        return std::nullopt;
    auto product = _controller->WithId(productId);
    if (!product || product->definition.storeSpecificId != productId)
        if (!product || product->definition.id != productId)
            return std::nullopt;
    return product;
}

std::shared_ptr<PlatformProduct> StoreService::GetProductByID(const std::string& productId) const {
    if (auto product = StoreProduct(productId))
        return std::make_shared<SdkPlatformProduct>(std::move(*product));
    BugSnagHelper::LogBreadCrumb(
        "[" + StoreTag() + "] GetProductByID Couldn't get product with productId: " + productId, {});
    return nullptr;
}

// Goes through the dictionary built by StartUp and then to the store, so the result is null both
// for an unknown name and for a configured product the store does not offer. GetProductID and
// GetLocalizedPrice turn that null into an empty string.
std::shared_ptr<PlatformProduct> StoreService::GetProductByName(const std::string& referenceName) const {
    const auto found = _nameDictionary.find(referenceName);
    return found == _nameDictionary.end() ? nullptr : GetProductByID(found->second);
}

std::string StoreService::GetProductID(const std::string& referenceName) const {
    const auto product = GetProductByName(referenceName);
    return product ? product->storeSpecificId() : std::string();
}

std::string StoreService::GetProductName(const std::string& productId) const {
    const auto product = StoreProduct(productId);
    return product ? product->metadata.localizedTitle : std::string();
}

std::string StoreService::GetLocalizedPrice(const std::string& referenceName) const {
    const auto product = GetProductByName(referenceName);
    return product ? product->metadata().localizedPriceString : std::string();
}

std::string StoreService::GetLocalizedPriceByID(const std::string& productId) const {
    const auto product = StoreProduct(productId);
    return product ? product->metadata.localizedPriceString : std::string();
}

// Searches the configuration itself and needs no store connection. The first product with the name
// is returned; the pointer belongs to the configuration and is not the caller's to delete.
const StorePurchaseData* StoreService::GetPurchaseDataByName(const std::string& referenceName) const {
    if (const PurchaseConfigurationData* configuration = Configuration())
        for (const auto& product : configuration->products())
            if (product != nullptr && product->referenceName() == referenceName)
                return product.get();
    return nullptr;
}

const StorePurchaseData* StoreService::GetPurchaseDataByID(const std::string& productId) const {
    const PurchaseConfigurationData* configuration = Configuration();
    return configuration != nullptr ? configuration->GetStoreProductByID(productId) : nullptr;
}

// Unlike GetProductID, which needs the product to be known to the connected store, this reads the
// id from the configuration and so works before the store is up.
std::string StoreService::GetProductDataID(const std::string& referenceName) const {
    const StorePurchaseData* data = GetPurchaseDataByName(referenceName);
    return data != nullptr ? data->productId() : std::string();
}

std::string StoreService::GetProductDataReferenceName(const std::string& productId) const {
    const StorePurchaseData* data = GetPurchaseDataByID(productId);
    return data != nullptr ? data->referenceName() : std::string();
}

bool StoreService::IsProductAvailableToPurchase(const IProduct* product) const {
    if (product == nullptr)
        return false;
    const auto found = StoreProduct(product->productId());
    return found && found->availableToPurchase;
}

// A card knows its product by name, so the path is card name, configured definition, product id,
// store product. The cast gives null for a definition of another type, and a null at any stage
// means not available.
bool StoreService::IsProductAvailableToPurchase(const IStoreCurrencyCardData* card) const {
    if (card == nullptr)
        return false;
    const PurchaseConfigurationData* configuration = Configuration();
    const auto* definition =
        configuration != nullptr
            ? dynamic_cast<const StorePurchaseData*>(
                  configuration->GetStoreProductByReferenceName(card->originalProductName()))
            : nullptr;
    if (definition == nullptr)
        return false;
    const auto found = StoreProduct(definition->productId());
    return found && found->availableToPurchase;
}

float StoreService::GetDiscountPercentage(const IStoreCurrencyCardData* card,
                                          const IStoreCurrencyCardData* referenceCard) const {
    if (card == nullptr || referenceCard == nullptr ||
        card->originalProductName() == referenceCard->originalProductName())
        return 0;
    const double rate = card->rewardQuantity() / card->purchasePrice();
    const double referenceRate = referenceCard->rewardQuantity() / referenceCard->purchasePrice();
    const double percentage = std::fabs((rate - referenceRate) / rate) * 100.0;
    // A pack of no price or no reward has no meaningful saving.
    return std::isfinite(percentage) ? static_cast<float>(percentage) : 0.0f;
}

// Before the store is up the callback is answered at once with false and a message; afterwards it
// is handed on, and the store's extensions decide when it runs.
void StoreService::RestorePurchases(std::function<void(bool, const std::string&)> callback) {
    if (!_initialized || _extensions == nullptr) {
        if (callback)
            callback(false, "StoreService is not initialized");
        return;
    }
    _extensions->RestoreTransactions(std::move(callback));
}

void StoreService::FetchAdditionalProducts(
    const std::vector<Sdk::Store::ProductDefinition>& definitions, std::function<void()> onSuccess,
    std::function<void(Sdk::Store::InitializationFailureReason, const std::string&)> onFailure) {
    // A request that comes too early fails immediately through onFailure, so a caller that passed
    // one gets an answer; otherwise both callbacks move on to the controller.
    if (!_initialized || _controller == nullptr) {
        if (onFailure)
            onFailure(Sdk::Store::InitializationFailureReason::PurchasingUnavailable,
                      "StoreService is not initialized");
        return;
    }
    _controller->FetchAdditionalProducts(definitions, std::move(onSuccess), std::move(onFailure));
}

// ---- starting a purchase ----------------------------------------------------------------

void StoreService::ReportRefusal(const PurchaseArgs& args, std::shared_ptr<PlatformProduct> product,
                                 const PurchaseError& error, bool showDialog) {
    if (showDialog && _deps.showErrorDialog)
        _deps.showErrorDialog(PurchaseError::TypeName(error.type));
    // Only the caller that was refused hears of it; a purchase under way keeps its state.
    if (!_purchasing)
        isPurchaseProcessing = false;
    PurchaseReports::SendFailedPurchaseEvent(
        StoreTag(), product.get(),
        PurchaseReports::GetPurchaseErrorFromProduct(product.get(), &args, args.purchaseAmount, nullptr,
                                                     std::nullopt),
        PurchaseError::TypeName(error.type));
    if (args.onPurchaseFailed)
        args.onPurchaseFailed(std::move(product), error);
}

// Checks the request, records it, then probes the backend before the store is asked. The refusals
// come in a fixed order: store not up, another purchase running, product unknown. A second
// purchase during a running one gets ExistingPurchasePending without a dialog, and the first one
// carries on undisturbed.
void StoreService::PurchaseProduct(const PurchaseRequest& request, PurchaseArgs args,
                                   const std::string& itemType) {
    const std::string productId = request.Product ? request.Product->productId() : std::string();
    auto product = productId.empty() || !_initialized ? nullptr : GetProductByID(productId);
    isPurchaseProcessing = true;
    if (!_initialized) {
        ReportRefusal(args, nullptr,
                      {PurchaseError::Type::PurchasingUnavailable, PurchaseError::NOT_INITIALIZED_ERROR},
                      true);
        return;
    }
    if (_purchasing) {
        ReportRefusal(args, product,
                      {PurchaseError::Type::ExistingPurchasePending, PurchaseError::ALREADY_PURCHASING_ERROR},
                      false);
        return;
    }
    if (product == nullptr) {
        ReportRefusal(args, nullptr,
                      {PurchaseError::Type::ProductUnavailable, PurchaseError::INVALID_PRODUCT_ID_ERROR},
                      true);
        return;
    }

    // Nothing is recorded before this point, so a refused request cannot overwrite the data of a
    // purchase that is under way. ProcessPurchase reads the live copy first and falls back to the
    // preferences after a restart.
    _runtimePurchaseRequest = request;
    Engine::Prefs::SetString(IN_PROCESS_ORIGINAL_PRODUCT_ID, productId);
    Engine::Prefs::SetString(IN_PROCESS_PRODUCT_TYPE,
                             StorePurchaseData::PurchaseTypeName(request.ProductType));
    Engine::Prefs::SetString(IN_PROCESS_PENDING_REFERENCE_ID, request.ReferenceId);
    Engine::Prefs::SetString(IN_PROCESS_PENDING_PROMO_NAME, request.InternalPromoName);
    // An integer preference cannot express a missing value, so a request without a promo id is
    // stored as EMPTY_PROMO_ID.
    Engine::Prefs::SetInt(IN_PROCESS_PENDING_PROMO_ID,
                          request.PromoId.value_or(PendingPurchaseData::EMPTY_PROMO_ID));
    // The text "null" stands for a request that fixed no rewards, which keeps it apart from an
    // explicit list. ProcessPurchase tests for this exact word when it reads the value back, so
    // the two places must change together.
    Engine::Prefs::SetString(IN_PROCESS_PENDING_REWARDS,
                             request.ExplicitRewards
                                 ? PendingPurchaseRewards::ToText(*request.ExplicitRewards)
                                 : std::string("null"));
    // On the device before the store is asked: a kill while the sheet is up
    // must not lose what the purchase is for.
    Engine::Prefs::Save();

    _pendingPurchaseProductID = productId;
    // The refusals above still read args, so the move has to come after them. From here the
    // callbacks live in _pendingPurchaseArgs until OnAllTransactionsComplete drops them.
    _pendingPurchaseArgs = std::move(args);
    _itemType = itemType;
    _purchasing = true;
    _gameLocation = _deps.gameLocation ? _deps.gameLocation() : std::string("mainGame");
    if (_deps.openBusyDialog)
        _deps.openBusyDialog();

    std::weak_ptr<bool> alive = _alive;
    // The reply may come after the purchase has ended or after another has begun, so it counts
    // only while this product is still the one under way. The pause reason set here is taken back
    // by OnAllTransactionsComplete.
    const auto onReply = [this, alive, productId] {
        if (alive.expired() || !*alive.lock() || !_purchasing || _pendingPurchaseProductID != productId)
            return;
        if (_deps.pauseReasonIsPurchase)
            _deps.pauseReasonIsPurchase(true);
        if (_controller != nullptr)
            _controller->InitiatePurchase(productId);
    };
    // Ends the attempt when the backend cannot be reached or is in maintenance. The error event
    // must come first, because it reads the held arguments to find the caller's failure callback,
    // and OnAllTransactionsComplete clears them.
    const auto onError = [this, alive, productId, request](bool maintenance) {
        if (alive.expired() || !*alive.lock() || !_purchasing || _pendingPurchaseProductID != productId)
            return;
        const PurchaseError error =
            maintenance
                ? PurchaseError(PurchaseError::Type::MaintenanceMode, PurchaseError::MAINTENANCE_MODE_ERROR)
                : PurchaseError(PurchaseError::Type::ConnectionError, PurchaseError::CONNECTION_ERROR);
        auto storeProduct = GetProductByID(productId);
        InvokePurchaseErrorEvent(nullptr, request.ReferenceId, storeProduct, error);
        // The store was never asked: nothing of this request may label a later purchase.
        ClearRequestData();
        OnAllTransactionsComplete();
    };
    // Without a probe the purchase goes straight to the store, as if the backend had answered.
    if (_deps.probeBackend)
        _deps.probeBackend(onReply, onError);
    else
        onReply();
}

// For attempts that ended without a purchase. It drops the live request and its six preference
// keys together; if either stayed, a later hand-over of the same product could be given this
// request's reference id, promo or rewards.
void StoreService::ClearRequestData() {
    _runtimePurchaseRequest.reset();
    for (const char* key :
         {IN_PROCESS_ORIGINAL_PRODUCT_ID, IN_PROCESS_PRODUCT_TYPE, IN_PROCESS_PENDING_REFERENCE_ID,
          IN_PROCESS_PENDING_PROMO_NAME, IN_PROCESS_PENDING_PROMO_ID, IN_PROCESS_PENDING_REWARDS})
        Engine::Prefs::DeleteKey(key);
    Engine::Prefs::Save();
}

// ---- the store hands a purchase over ---------------------------------------------------------

Sdk::Store::PurchaseProcessingResult StoreService::ProcessPurchase(const Sdk::Store::PurchaseEvent& event) {
    // Listeners hear of each hand-over here, before the receipt is checked and also when the
    // purchase turns out to be a repeat, so this event is no sign of a grant.
    OnPurchaseCompleted.Invoke(event);
    const Sdk::Store::Product& bought = event.purchasedProduct;
    const std::string storeSpecificId = bought.definition.storeSpecificId;
    const std::string transactionId = bought.transactionId;

    auto purchase = std::make_shared<Purchase>();
    purchase->event = event;
    // The purchase under way is this one only when the store hands over the product it asked for.
    purchase->recovery =
        !(_purchasing && _pendingPurchaseProductID == storeSpecificId && _pendingPurchaseArgs);

    // What the purchase was for: the live request, else what the preferences
    // kept of it before a restart; each only when written for this product.
    const bool forThisProduct = Engine::Prefs::GetString(IN_PROCESS_ORIGINAL_PRODUCT_ID) == storeSpecificId;
    std::string referenceId, promoName, productType;
    std::optional<int32_t> promoId;
    std::vector<Features::Crates::Reward> rewards;
    bool fromRequest = false;
    // A recovery does not use the live request even if the product matches, since that request
    // belongs to a caller who is waiting for a different hand-over.
    if (_runtimePurchaseRequest && forThisProduct && !purchase->recovery) {
        referenceId = _runtimePurchaseRequest->ReferenceId;
        promoName = _runtimePurchaseRequest->InternalPromoName;
        promoId = _runtimePurchaseRequest->PromoId;
        if (_runtimePurchaseRequest->ExplicitRewards)
            rewards = *_runtimePurchaseRequest->ExplicitRewards;
        productType = StorePurchaseData::PurchaseTypeName(_runtimePurchaseRequest->ProductType);
        fromRequest = true;
    } else if (forThisProduct && !Engine::Prefs::GetString(IN_PROCESS_PENDING_REFERENCE_ID).empty()) {
        // Reached only with a stored reference id that is not empty. The save callback further
        // down deletes that key, so the values are used up once their record is on the device.
        referenceId = Engine::Prefs::GetString(IN_PROCESS_PENDING_REFERENCE_ID);
        promoId = Engine::Prefs::GetInt(IN_PROCESS_PENDING_PROMO_ID, PendingPurchaseData::EMPTY_PROMO_ID);
        promoName = Engine::Prefs::GetString(IN_PROCESS_PENDING_PROMO_NAME);
        // "null" (or nothing): the request fixed no rewards.
        const std::string rewardsText = Engine::Prefs::GetString(IN_PROCESS_PENDING_REWARDS);
        if (!rewardsText.empty() && rewardsText != "null")
            rewards = PendingPurchaseRewards::FromText(rewardsText);
        productType = Engine::Prefs::GetString(IN_PROCESS_PRODUCT_TYPE);
        fromRequest = true;
    }

    bool legacy = false;
    auto repository = Repository();
    std::shared_ptr<PendingPurchaseData> record;
    if (repository != nullptr) {
        // A record of this very transaction first; one of the same product
        // only for a recovery, which has nothing of its own to go by.
        for (const auto& candidate : repository->PendingPurchases())
            if (candidate != nullptr && !transactionId.empty() &&
                candidate->TransactionId() == transactionId) {
                record = candidate;
                break;
            }
        // Without data of a request, a record of the same product is the best remaining hint. A
        // request must not take this path, as the record could belong to an earlier transaction of
        // that product.
        if (record == nullptr && !fromRequest)
            repository->TryGetPendingPurchase("", storeSpecificId, record);
    }
    if (record != nullptr && record->State() == int32_t(PendingPurchaseData::TransactionState::FULFILLED) &&
        record->TransactionId() == transactionId) {
        // Granted and saved before the store heard of it: confirm, never grant again.
        Debug::Log(StoreTag() + " the purchase " + transactionId + " was granted before; confirming it");
        // The confirmation comes before the record is removed: until then the record is what
        // proves that this transaction was already granted.
        Confirm(bought);
        repository->RemovePurchase(transactionId, record->ReferenceId());
        if (_deps.saveAll)
            _deps.saveAll([](bool) {});
        if (!purchase->recovery)
            EndPurchase(purchase);
        return Sdk::Store::PurchaseProcessingResult::Pending;
    }
    // For a recovery the record supplies all that the request once said. A promo id below 1 counts
    // as none: 7 stays 7, while 0 becomes an empty optional.
    if (record != nullptr && !fromRequest) {
        referenceId = record->ReferenceId();
        productType = record->ProductType();
        promoName = record->PromoName();
        promoId = record->PromoId() >= 1 ? std::optional<int32_t>(record->PromoId()) : std::nullopt;
        rewards = PendingPurchaseRewards::Of(*record);
    } else if (referenceId.empty()) {
        // Neither a request nor a record describes this purchase. The reference id stays empty,
        // the rewards stay empty, and the type is filled in only if the configuration knows the
        // product.
        legacy = true;
        // A recovery takes its game type from the product's definition.
        if (const StorePurchaseData* definition = GetPurchaseDataByID(storeSpecificId))
            productType = StorePurchaseData::PurchaseTypeName(definition->GetPurchaseType());
    } else if (repository != nullptr) {
        // The store may hand over the same transaction more than once while it is open; a record
        // with this transaction id is kept rather than added a second time.
        if (record == nullptr || record->TransactionId() != transactionId) {
            repository->AddPurchase(transactionId, referenceId, storeSpecificId, productType, promoName,
                                    promoId, PendingPurchaseRewards::ToText(rewards),
                                    Engine::DateTime::UtcNow());
        }
        // The preferences keep what the purchase is for until its record is on
        // the device: a kill before that save still finds it at the next start.
        const auto clearPreferences = [storeSpecificId](bool deviceSaved) {
            // The save can finish after another purchase has written its own request. If product A
            // is being saved and the preferences already name B, they are left alone. After a
            // failed save they also stay, since they may be the sole copy on the device.
            if (!deviceSaved || Engine::Prefs::GetString(IN_PROCESS_ORIGINAL_PRODUCT_ID) != storeSpecificId)
                return;
            for (const char* key :
                 {IN_PROCESS_PENDING_REFERENCE_ID, IN_PROCESS_PENDING_PROMO_NAME, IN_PROCESS_PENDING_REWARDS})
                Engine::Prefs::DeleteKey(key);
            Engine::Prefs::SetInt(IN_PROCESS_PENDING_PROMO_ID, PendingPurchaseData::EMPTY_PROMO_ID);
            Engine::Prefs::Save();
        };
        if (_deps.saveAll)
            _deps.saveAll(clearPreferences);
        else
            clearPreferences(true);
    }
    // The request has passed into the record and the local values, so it is dropped here to keep
    // it from labelling a later hand-over.
    if (fromRequest)
        _runtimePurchaseRequest.reset();

    PurchaseEventArgs args{std::make_shared<SdkPlatformProduct>(bought)};
    purchase->product = std::make_shared<VerifiableProduct>(args, referenceId, productType, promoName,
                                                            promoId, rewards, legacy);

    // At most one verification per product runs at a time. A repeated hand-over meanwhile is
    // answered Pending and dropped, which keeps one purchase from being granted twice. Each way
    // out of the verification that ends it must erase the entry, or later purchases of the product
    // would stop here.
    if (_pendingPurchaseConfirmations.count(storeSpecificId) > 0)
        return Sdk::Store::PurchaseProcessingResult::Pending;
    _pendingPurchaseConfirmations[storeSpecificId] = purchase;

    // Dereferencing is allowed because recovery is false only when _pendingPurchaseArgs is set.
    // The pointer leads into that member, so it is used for building the payload and the call's
    // arguments and is not captured by the callbacks.
    const PurchaseArgs* held = purchase->recovery ? nullptr : &*_pendingPurchaseArgs;
    const int32_t fallbackAmount = held != nullptr ? held->purchaseAmount : 0;
    auto payload = std::make_shared<PurchasePayload>(PurchaseReports::GetPurchasePayload(
        *purchase->product, held, fallbackAmount, _itemType, _gameLocation));
    std::weak_ptr<bool> alive = _alive;
    // The callbacks share ownership of the purchase, so it lives until the reply. For a recovery
    // the last argument is an empty string, as no caller said where the purchase was placed from.
    _deps.verifier->VerifyReceipt(
        purchase->product,
        [this, alive, purchase](std::shared_ptr<IVerifiableProduct>, const VerifyReceiptResponseData& reply) {
            if (!alive.expired() && *alive.lock())
                HandleVerifyReceipt(purchase, reply);
        },
        [this, alive, purchase](const VerifyReceiptServiceError& error) {
            if (!alive.expired() && *alive.lock())
                HandleVerifyReceiptError(purchase, error);
        },
        payload, _itemType, held != nullptr ? held->placePurchasedFrom : std::string());
    return Sdk::Store::PurchaseProcessingResult::Pending;
}

// Only a failure of the product under way ends the running purchase. A report about another
// product is logged and leaves the busy dialog, the request and the waiting caller as they are.
void StoreService::HandlePurchaseFailed(const Sdk::Store::Product& product,
                                        Sdk::Store::PurchaseFailureReason reason) {
    const bool ours = _purchasing && product.definition.storeSpecificId == _pendingPurchaseProductID;
    auto storeProduct = std::make_shared<SdkPlatformProduct>(product);
    const std::string name(Sdk::Store::PurchaseFailureReasonName(reason));
    PurchaseError error(PurchaseError::Type::Unknown, name);
    std::string referenceId;
    if (reason == Sdk::Store::PurchaseFailureReason::UserCancelled) {
        error = PurchaseError(PurchaseError::Type::UserCancelled, PurchaseError::USER_CANCELLED_ERROR);
        referenceId = _runtimePurchaseRequest ? _runtimePurchaseRequest->ReferenceId : std::string();
    } else {
        // The number of the store's reason is taken over as the error type, so this line depends
        // on both enums giving the same number to the same cause. The message keeps the reason's
        // name from above.
        error.type = static_cast<PurchaseError::Type>(static_cast<int32_t>(reason));
    }
    if (!ours) {
        Debug::LogWarning(StoreTag() + " the store reports a failed purchase of " +
                          product.definition.storeSpecificId + " that is not under way: " + name);
        return;
    }
    // There is no purchase to pass on. InvokePurchaseErrorEvent treats null as a caller's own
    // attempt and not as a recovery, so the failure callback is still run.
    std::shared_ptr<Purchase> none;
    InvokePurchaseErrorEvent(none, referenceId, storeProduct, error);
    // The store answered without a purchase: nothing of this request may label a later one.
    ClearRequestData();
    OnAllTransactionsComplete();
}

// ---- verification ---------------------------------------------------------------------------

void StoreService::HandleVerifyReceipt(const std::shared_ptr<Purchase>& purchase,
                                       const VerifyReceiptResponseData& reply) {
    const std::string storeSpecificId = purchase->storeSpecificId();
    BugSnagHelper::LogBreadCrumb("[StoreService] VerifyReceiptVerified",
                                 {{"productID", storeSpecificId}, {"validReceipt", "true"}});
    if (reply.reason == "refund")
        BugSnagHelper::LogBreadCrumb("[StoreService] VerifyReceiptRefund", {{"productID", storeSpecificId}});

    std::weak_ptr<bool> alive = _alive;
    // A handler may change the chain while it runs: walk the chain as it was.
    const std::vector<Handler*> chain = _defaultPurchaseFulfillmentHandlers;
    // Offers the verified purchase to each handler in order. IncompatibleType passes it to the
    // next one; any other status settles it and stops the walk, so the order of the chain decides
    // who gets a purchase that two handlers could take.
    for (Handler* handler : chain) {
        if (handler == nullptr)
            continue;
        const FulfillmentStatus status =
            handler->TryFulfillPurchase(purchase->product, reply, purchase->recovery,
                                        [this, alive, purchase](std::shared_ptr<IVerifiableProduct>) {
                                            if (!alive.expired() && *alive.lock())
                                                OnPurchaseFulfillmentHandlerFulfilled(purchase);
                                        });
        // A handler may cause the service to be destroyed. The check must come before the next use
        // of a member, and the status alone would not reveal it.
        if (alive.expired() || !*alive.lock())
            return;
        if (status == FulfillmentStatus::IncompatibleType)
            continue;
        if (status == FulfillmentStatus::Fail) {
            // Not granted: the purchase stays open at the store and comes back
            // at the next start; a new purchase of it may verify again now.
            Debug::LogError(StoreTag() + " no grant for " + storeSpecificId + ": it stays open at the store");
            // With the entry removed, a later hand-over of the product is verified again instead
            // of being stopped by the check in ProcessPurchase.
            _pendingPurchaseConfirmations.erase(storeSpecificId);
        }
        EndPurchase(purchase);
        return;
    }

    // No handler took a purchase that has a caller, so the caller's completion callback is told
    // handlerUsed = false. It runs before the save, so that what it changes can be part of that
    // save, and EndPurchase comes last because it drops the arguments holding the callback.
    if (!purchase->recovery) {
        BugSnagHelper::LogBreadCrumb("[StoreService] Confirming pending purchase",
                                     {{"productID", storeSpecificId}});
        const std::string referenceId = purchase->product->referenceId();
        InvokePurchaseCompleteEvent(purchase, referenceId, purchase->product->product(), false);
        SaveThenConfirm(purchase);
        EndPurchase(purchase);
        return;
    }
    // Handed over without a request and no handler took it: its own fallback grants it.
    const bool started =
        _deps.fallbackPurchase && _deps.fallbackPurchase(purchase->product, [this, alive, purchase] {
            if (!alive.expired() && *alive.lock())
                SaveThenConfirm(purchase);
        });
    // A fallback that did start keeps the entry in _pendingPurchaseConfirmations until its
    // callback reaches SaveThenConfirm, so a repeated hand-over cannot start a second one in the
    // meantime.
    if (!started) {
        Debug::LogError(StoreTag() + " the purchase " + storeSpecificId +
                        " has no fallback: it stays open at the store");
        _pendingPurchaseConfirmations.erase(storeSpecificId);
    }
}

void StoreService::HandleVerifyReceiptError(const std::shared_ptr<Purchase>& purchase,
                                            const VerifyReceiptServiceError& error) {
    const PurchaseError purchaseError =
        PurchaseError::FromVerifyReceiptError(error.ErrorVerifyReceiptServiceErrorType);
    Debug::LogError("purchaseError type: " + PurchaseError::TypeName(purchaseError.type));
    // Has to precede EndPurchase, which clears the arguments that this call needs for the caller's
    // failure callback.
    InvokePurchaseErrorEvent(purchase, purchase->product->referenceId(), purchase->product->product(),
                             purchaseError);
    // Refund is the one error here that confirms the purchase. After any other error the store is
    // not told, so the purchase remains open there and can be verified again when it is next
    // handed over.
    if (purchaseError.type == PurchaseError::Type::Refund) {
        // A refunded purchase is closed without rewards: its record goes, then the store hears of it.
        BugSnagHelper::LogBreadCrumb("[StoreService] VerifyReceiptRefund",
                                     {{"productID", purchase->storeSpecificId()}});
        if (auto repository = Repository())
            repository->RemovePurchase(purchase->storeTransactionId(), purchase->product->referenceId());
        std::weak_ptr<bool> alive = _alive;
        // Copied so that the save callback has the product whenever it runs, without depending on
        // the purchase object.
        const Sdk::Store::Product bought = purchase->event.purchasedProduct;
        if (_deps.saveAll)
            _deps.saveAll([this, alive, bought](bool) {
                if (!alive.expired() && *alive.lock())
                    Confirm(bought);
            });
        else
            Confirm(bought);
    }
    _pendingPurchaseConfirmations.erase(purchase->storeSpecificId());
    EndPurchase(purchase);
}

// Called once a handler reports its grant as done. The completion callback gets handlerUsed =
// true, which tells the caller that a handler has already fulfilled the purchase.
void StoreService::OnPurchaseFulfillmentHandlerFulfilled(const std::shared_ptr<Purchase>& purchase) {
    const std::string referenceId = purchase->product->referenceId();
    InvokePurchaseCompleteEvent(purchase, referenceId, purchase->product->product(), true);
    SaveThenConfirm(purchase);
}

// Marks the record granted, saves, confirms, then drops the record and saves again. If the game is
// killed before the first save, neither grant nor mark is on the device and the open purchase can
// be granted anew. If it is killed between that save and the confirmation, the record is found as
// FULFILLED at the next start and is confirmed without a second grant.
void StoreService::SaveThenConfirm(const std::shared_ptr<Purchase>& purchase) {
    auto repository = Repository();
    const std::string transactionId = purchase->storeTransactionId();
    std::shared_ptr<PendingPurchaseData> record;
    if (repository != nullptr) {
        for (const auto& candidate : repository->PendingPurchases())
            if (candidate != nullptr && candidate->TransactionId() == transactionId) {
                record = candidate;
                break;
            }
        if (record == nullptr) {
            // A purchase without a record of its own (a legacy or recovered one)
            // gets one now, marked granted, so its grant is never repeated.
            repository->AddPurchase(transactionId,
                                    purchase->product->referenceId().empty()
                                        ? purchase->storeSpecificId()
                                        : purchase->product->referenceId(),
                                    purchase->storeSpecificId(), purchase->product->gameProductType(),
                                    purchase->product->internalPromoName(), purchase->product->promoId(),
                                    "[]", Engine::DateTime::UtcNow());
            // The new record is fetched from the repository by its transaction id so that the
            // state below is set on the stored object itself.
            for (const auto& candidate : repository->PendingPurchases())
                if (candidate != nullptr && candidate->TransactionId() == transactionId)
                    record = candidate;
        }
        // Must be set before the save that follows, so that the grant and the mark reach the
        // device together.
        if (record != nullptr)
            record->SetTransactionState(PendingPurchaseData::TransactionState::FULFILLED);
    }
    std::weak_ptr<bool> alive = _alive;
    // These values are copied for the save callback, which may run after the purchase object has
    // been released.
    const Sdk::Store::Product bought = purchase->event.purchasedProduct;
    const std::string storeSpecificId = purchase->storeSpecificId();
    const std::string referenceId = purchase->product->referenceId();
    const auto confirm = [this, alive, bought, storeSpecificId, transactionId,
                          referenceId](bool deviceSaved) {
        if (alive.expired() || !*alive.lock())
            return;
        // Erased whether or not the save worked: in both cases the work on this hand-over is over,
        // and the next one has to get past the check in ProcessPurchase.
        _pendingPurchaseConfirmations.erase(storeSpecificId);
        if (!deviceSaved) {
            // The grant is not on the device yet: the store keeps the purchase
            // open, and its record (marked granted) is confirmed at the next
            // hand-over once a save has written it.
            Debug::LogError(StoreTag() + " the grant of " + transactionId +
                            " could not be saved: the store is not told yet");
            return;
        }
        Confirm(bought);
        if (auto repository = Repository()) {
            // Dropping the record is safe to do only after the confirmation, because the record is
            // what prevents a second grant. The save after it makes the removal last.
            repository->RemovePurchase(transactionId, referenceId);
            if (_deps.saveAll)
                _deps.saveAll([](bool) {});
        }
    };
    // With no save function there is nothing to wait for, and the confirmation follows directly as
    // if the save had succeeded.
    if (_deps.saveAll)
        _deps.saveAll(confirm);
    else
        confirm(true);
}

// The single place that tells the store to close a purchase during normal running; the start-up
// clean-up calls the controller itself. Without a controller it does nothing and the purchase
// stays open.
void StoreService::Confirm(const Sdk::Store::Product& product) {
    if (_controller != nullptr)
        _controller->ConfirmPendingPurchase(product);
}

// ---- reports and the end of a purchase ------------------------------------------------------

void StoreService::InvokePurchaseErrorEvent(const std::shared_ptr<Purchase>& purchase,
                                            const std::string& referenceId,
                                            std::shared_ptr<PlatformProduct> product,
                                            const PurchaseError& error) {
    (void)referenceId;
    const bool recovery = purchase != nullptr && purchase->recovery;
    const std::string typeName = PurchaseError::TypeName(error.type);
    // A cancelled purchase and one refused because another is running are ordinary outcomes, so
    // they leave no breadcrumb and open no dialog. The failed-purchase report below is still sent
    // for them.
    if (error.type != PurchaseError::Type::ExistingPurchasePending &&
        error.type != PurchaseError::Type::UserCancelled) {
        std::map<std::string, std::string> metadata{{"errorType", typeName}, {"errorMessage", error.message}};
        if (product != nullptr) {
            metadata["product storeSpecificId"] = product->storeSpecificId();
            metadata["productId"] = product->definitionId();
        }
        BugSnagHelper::LogBreadCrumb("[" + StoreTag() + "] InvokePurchaseErrorEvent", metadata);
        if (!recovery && _deps.showErrorDialog)
            _deps.showErrorDialog(typeName);
    }
    // The held arguments belong to the purchase of the waiting caller. A recovery must not use
    // them, otherwise its failure would be reported with another purchase's amount and sent to
    // that caller.
    const PurchaseArgs* held = recovery || !_pendingPurchaseArgs ? nullptr : &*_pendingPurchaseArgs;
    const PurchaseRejected rejected = PurchaseReports::GetPurchaseErrorFromProduct(
        product.get(), held, held != nullptr ? held->purchaseAmount : 0, nullptr, std::nullopt);
    if (error.type == PurchaseError::Type::Refund)
        PurchaseReports::SendRefundPurchaseEvent(StoreTag(), product.get(), rejected, typeName);
    else
        PurchaseReports::SendFailedPurchaseEvent(StoreTag(), product.get(), rejected, typeName);
    // A recovery stops after the report: it has no caller to notify, and isPurchaseProcessing may
    // describe a different purchase that is still running.
    if (recovery)
        return;
    isPurchaseProcessing = false;
    if (held != nullptr && held->onPurchaseFailed) {
        // The callback is copied before it runs, because it may lead to code that resets
        // _pendingPurchaseArgs, which would destroy the function object in the middle of its own
        // call.
        const PurchaseFailedEvent callback = held->onPurchaseFailed;
        callback(std::move(product), error);
    }
}

// Tells the waiting caller that the purchase went through. A recovery, or a caller without a
// completion callback, is passed over. The callback is copied first for the same reason as in
// InvokePurchaseErrorEvent.
void StoreService::InvokePurchaseCompleteEvent(const std::shared_ptr<Purchase>& purchase,
                                               const std::string& referenceId,
                                               std::shared_ptr<PlatformProduct> product, bool handlerUsed) {
    if (purchase->recovery || !_pendingPurchaseArgs || !_pendingPurchaseArgs->onPurchaseComplete)
        return;
    const PurchaseCompleteEvent callback = _pendingPurchaseArgs->onPurchaseComplete;
    callback(referenceId, std::move(product), handlerUsed);
}

// A recovery did not open the busy dialog and holds no arguments, so its end must leave the state
// of a purchase running beside it untouched.
void StoreService::EndPurchase(const std::shared_ptr<Purchase>& purchase) {
    if (purchase == nullptr || !purchase->recovery)
        OnAllTransactionsComplete();
}

// Returns the service to idle so that PurchaseProduct accepts the next request. The dialog is
// closed only if a purchase was under way, which is why _purchasing is tested before it is
// cleared; this matters on the first failed connection, when no dialog was opened. Callbacks that
// need the held arguments must have run by now.
void StoreService::OnAllTransactionsComplete() {
    if (_deps.closeBusyDialog && _purchasing)
        _deps.closeBusyDialog();
    _pendingPurchaseProductID.clear();
    _pendingPurchaseArgs.reset();
    _purchasing = false;
    if (_deps.pauseReasonIsPurchase)
        _deps.pauseReasonIsPurchase(false);
}
