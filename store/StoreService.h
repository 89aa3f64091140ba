#pragma once
// StoreService: the game's real-money purchases through the device's app
// store. One purchase at a time, from the screen's request until the store's
// answer has been verified by our backend, granted by the fulfilment chain,
// saved, and only then confirmed to the store. Purchases the store hands over
// without a request (after a kill, a crash or a slow payment) are finished the
// same way, as recoveries.
//
// Exactly once, whatever is killed when:
//   - the request is written to the in-process preferences before the store
//     is asked, so a purchase answered while the game was gone still knows
//     what it was for;
//   - the store's answer is recorded as a pending purchase in the save before
//     it is verified;
//   - a handler's grant marks the record granted, and the store is confirmed
//     only once the save holding the grant and the mark is on the device; a
//     purchase handed over again whose record is marked granted is confirmed
//     without a second grant.
//
// A purchase belongs to the one under way only when the store hands over the
// product that purchase asked for; any other is a recovery, which reaches no
// caller's callbacks and leaves the purchase under way alone.
//
// Threading: main thread. The store, the backend and the dialogs call back on it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "sdk/store/AppStore.h"
#include "store/ExternalBillingClientManager.h"
#include "store/RemoteStoreProductSettings.h"
#include "store/ports/IPurchaseFulfillmentHandler.h"
#include "store/ports/IVerifyReceiptService.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PurchaseArgs.h"
#include "store/records/PurchaseRequest.h"
#include "store/records/VerifiableProduct.h"

class PendingPurchaseRepository;
class PendingPurchaseData;
class PurchaseConfigurationData;

class StoreService final : public ServiceBase, public StorePurchasing {
public:
    using Handler = Features::Store::IPurchaseFulfillmentHandler;
    using FulfillmentStatus = Handler::FulfillmentStatus;

    static constexpr const char* kLogTag = "#StoreService#";
    static constexpr const char* IN_PROCESS_ORIGINAL_PRODUCT_ID = "IN_PROCESS_ORIGINAL_PRODUCT_ID";
    static constexpr const char* IN_PROCESS_PRODUCT_TYPE = "IN_PROCESS_PRODUCT_TYPE";
    static constexpr const char* IN_PROCESS_PENDING_REFERENCE_ID = "IN_PROCESS_PENDING_REFERENCE_ID";
    static constexpr const char* IN_PROCESS_PENDING_PROMO_NAME = "IN_PROCESS_PENDING_PROMO_NAME";
    static constexpr const char* IN_PROCESS_PENDING_PROMO_ID = "IN_PROCESS_PENDING_PROMO_ID";
    static constexpr const char* IN_PROCESS_PENDING_REWARDS = "IN_PROCESS_PENDING_REWARDS";
    // Seconds between attempts to bring the store up.
    static constexpr float kRetrySeconds = 30.0f;

    // What the service works with; the boot fills it before Initialize.
    struct Dependencies {
        Sdk::Store::AppStore* appStore = nullptr;
        IVerifyReceiptService* verifier = nullptr;
        // The configured products (null until the design data is loaded).
        std::function<PurchaseConfigurationData*()> purchaseConfiguration;
        // The pending purchases of the main game's progress.
        std::function<std::shared_ptr<PendingPurchaseRepository>()> pendingPurchases;
        // Saves the player's data to the device and the cloud and reports
        // whether the device's copy was written.
        std::function<void(std::function<void(bool deviceSaved)>)> saveAll;
        // Proves the backend answers: onReply, or onError with whether the
        // backend is in maintenance.
        std::function<void(std::function<void()> onReply, std::function<void(bool maintenance)> onError)>
            probeBackend;
        // Whether the screens, the design data and the remote product list are
        // ready for the store to start; true when not given.
        std::function<bool()> readyToStart;
        // The backend's list of the products it adds at start (asked once a start).
        std::function<void(std::function<void(const Engine::Json&)>,
                           std::function<void(const BackendError&)>)>
            fetchRemoteProducts;
        // "mainGame" in the main game, else the running event's id.
        std::function<std::string()> gameLocation;
        // The basic purchase error dialog with the error type's name; the busy dialog.
        std::function<void(const std::string& errorTypeName)> showErrorDialog;
        std::function<void()> openBusyDialog;
        std::function<void()> closeBusyDialog;
        // Grants a purchase no handler took (handed over without a request)
        // through its configured fallback; calls `done` once granted. False
        // when there is no fallback: the purchase stays unconfirmed.
        std::function<bool(const std::shared_ptr<IVerifiableProduct>& product, std::function<void()> done)>
            fallbackPurchase;
        // The app store's programme for offers outside the store; empty: none.
        std::function<std::unique_ptr<Sdk::Store::ExternalOffersClient>()> makeExternalOffersClient;
        // Raised with the keys a remote-config update changed; null: none.
        Engine::Subscribable<const std::vector<std::string>&>* remoteConfigUpdated = nullptr;
        // Before the store connects: the offers whose product may be replaced at
        // run time choose their replacement (the first-time-buyer packs).
        std::function<void()> chooseReplacements;
        // The coming pause of the application is the store's sheet, not the player leaving.
        std::function<void(bool purchasing)> pauseReasonIsPurchase;
    };

    StoreService();
    ~StoreService() override;

    void SetDependencies(Dependencies dependencies) { _deps = std::move(dependencies); }
    // The fulfilment chain, in order (the service does not own the handlers).
    void SetFulfillmentHandlers(std::vector<Handler*> handlers) {
        _defaultPurchaseFulfillmentHandlers = std::move(handlers);
    }

    void Initialize() override;
    void OnDestroy() override;

    // ---- StorePurchasing -------------------------------------------------------------
    void PurchaseProduct(const PurchaseRequest& request, PurchaseArgs args,
                         const std::string& itemType) override;
    void OnPurchaseRewarded() override { isPurchaseProcessing = false; }
    bool IsProductAvailableToPurchase(const IProduct* product) const override;
    bool IsProductAvailableToPurchase(const IStoreCurrencyCardData* card) const override;
    std::shared_ptr<PlatformProduct> GetProductByID(const std::string& productId) const override;
    std::shared_ptr<PlatformProduct> GetProductByName(const std::string& referenceName) const override;
    std::string GetProductID(const std::string& referenceName) const override;
    const StorePurchaseData* GetPurchaseDataByID(const std::string& productId) const override;

    // ---- look-ups ------------------------------------------------------------------------
    bool initialized() const override { return _initialized; }
    bool IsFullyInitialized() const { return _initialized && _controller != nullptr; }
    std::string GetProductName(const std::string& productId) const;
    std::string GetLocalizedPrice(const std::string& referenceName) const;
    std::string GetLocalizedPriceByID(const std::string& productId) const;
    const StorePurchaseData* GetPurchaseDataByName(const std::string& referenceName) const;
    std::string GetProductDataID(const std::string& referenceName) const;
    std::string GetProductDataReferenceName(const std::string& productId) const override;
    // The percentage a pack saves against a reference pack (single precision).
    virtual float GetDiscountPercentage(const IStoreCurrencyCardData* card,
                                        const IStoreCurrencyCardData* referenceCard) const;
    // Hands the purchases the store holds open over again; (success, error text).
    void RestorePurchases(std::function<void(bool, const std::string&)> callback) override;
    // Asks the store for these products again (their current metadata and
    // receipts); the failure gets the store's reason and message. Answers a
    // failure at once while the store is down.
    void FetchAdditionalProducts(
        const std::vector<Sdk::Store::ProductDefinition>& definitions, std::function<void()> onSuccess,
        std::function<void(Sdk::Store::InitializationFailureReason, const std::string&)> onFailure);

    // The game is busy with a purchase (deep links wait while it is set).
    bool isPurchaseProcessing = false;
    // Raised for every purchase the store hands over, before anything else.
    Engine::Event<const Sdk::Store::PurchaseEvent&> OnPurchaseCompleted;

    // For tests: the state of the purchase under way.
    bool purchasing() const { return _purchasing; }
    const RemoteStoreProductSettings* remoteSettings() const { return _remoteSettings.get(); }
    Features::Store::ExternalBillingClientManager* externalBilling() const { return _externalBilling.get(); }
    bool IsVerifying(const std::string& storeSpecificId) const {
        return _pendingPurchaseConfirmations.count(storeSpecificId) > 0;
    }

private:
    class PurchasingSingleton;
    friend class PurchasingSingleton;
    struct Purchase;

    void StartUp();
    void ConnectStore();
    void HandlePurchasingInitializeComplete();
    Engine::Routine AfterMilliseconds(int32_t milliseconds, std::function<void()> call);
    void HandlePurchasingInitializeFailed(Sdk::Store::InitializationFailureReason reason);
    Sdk::Store::PurchaseProcessingResult ProcessPurchase(const Sdk::Store::PurchaseEvent& event);
    void HandlePurchaseFailed(const Sdk::Store::Product& product, Sdk::Store::PurchaseFailureReason reason);
    void HandleVerifyReceipt(const std::shared_ptr<Purchase>& purchase,
                             const VerifyReceiptResponseData& reply);
    void HandleVerifyReceiptError(const std::shared_ptr<Purchase>& purchase,
                                  const VerifyReceiptServiceError& error);
    void OnPurchaseFulfillmentHandlerFulfilled(const std::shared_ptr<Purchase>& purchase);
    // Marks the purchase's record granted, saves, and confirms to the store
    // once the device's copy is written; then drops the record.
    void SaveThenConfirm(const std::shared_ptr<Purchase>& purchase);
    void Confirm(const Sdk::Store::Product& product);
    void InvokePurchaseErrorEvent(const std::shared_ptr<Purchase>& purchase, const std::string& referenceId,
                                  std::shared_ptr<PlatformProduct> product, const PurchaseError& error);
    void InvokePurchaseCompleteEvent(const std::shared_ptr<Purchase>& purchase,
                                     const std::string& referenceId, std::shared_ptr<PlatformProduct> product,
                                     bool handlerUsed);
    // Ends the purchase: a recovery only drops its verification guard; the
    // player's purchase closes the busy dialog and clears its state.
    void EndPurchase(const std::shared_ptr<Purchase>& purchase);
    void OnAllTransactionsComplete();
    void ClearRequestData();
    std::shared_ptr<PendingPurchaseRepository> Repository() const;
    std::optional<Sdk::Store::Product> StoreProduct(const std::string& productId) const;
    const PurchaseConfigurationData* Configuration() const;
    void ReportRefusal(const PurchaseArgs& args, std::shared_ptr<PlatformProduct> product,
                       const PurchaseError& error, bool showDialog);

    Dependencies _deps;
    std::unique_ptr<RemoteStoreProductSettings> _remoteSettings;
    // Made when the store is up, kept while the service lives.
    std::unique_ptr<Features::Store::ExternalBillingClientManager> _externalBilling;
    std::unique_ptr<PurchasingSingleton> _listener;
    Sdk::Store::StoreController* _controller = nullptr;
    Sdk::Store::StoreExtensions* _extensions = nullptr;
    std::vector<Handler*> _defaultPurchaseFulfillmentHandlers;

    std::optional<PurchaseRequest> _runtimePurchaseRequest;
    bool _initialized = false;
    bool _started = false;
    bool _purchasing = false;
    std::string _pendingPurchaseProductID;
    std::optional<PurchaseArgs> _pendingPurchaseArgs;
    std::map<std::string, std::string> _nameDictionary;
    int32_t _retryCount = 0;
    std::string _itemType;
    std::string _gameLocation;
    // Store-specific id → the purchase whose verification or grant runs.
    std::map<std::string, std::shared_ptr<Purchase>> _pendingPurchaseConfirmations;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
