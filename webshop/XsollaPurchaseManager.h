#pragma once
// XsollaPurchaseManager: every purchase the game makes through the web shop,
// from the buy button to the grant, and the recovery of purchases that were
// paid and not finished (a crash, a time-out, a pay page that answered late).
//
// A purchase: store the pending record, busy dialog, save both stores (the
// record is on the device before any money moves), payment token, pay page
// (at most kPayStationSeconds of frame time), the backend's verification, the
// confirmation, the feature's fulfilment and the bonus, removal of the record,
// a save of both stores that is waited for, and only then the consume at the
// shop: a kill before that save grants again from the kept record, a kill
// after it finds no record and only consumes. The recovery runs the same tail
// for a product the payment client reports through its restore callback,
// with the last record stored for its SKU.
//
// Only a definitive rejection of the receipt (verified false: invalid or
// refunded) consumes the product and removes the record; a backend or
// connection failure keeps both for a later recovery. A set of transaction
// ids that a flow handles or has granted in this run keeps one transaction
// from being granted twice; an id whose flow ends without a grant leaves it.
//
// Construct it with std::make_shared: its flows keep it alive until they end.
// Dispose (and Reset) ends the payment client and every flow under way.
//
// Threading: main thread; the payment client's callbacks come there.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "data/records/UserDataContent.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "sdk/webshop/WebShopClient.h"
#include "store/ports/ReceiptBackend.h"
#include "webshop/IExternalPurchaseFulfillment.h"
#include "webshop/XsollaCatalogue.h"
#include "webshop/records/ExternalPendingPurchaseRepository.h"

namespace Moorfield::Services::ExternalPayment {

// A failure the payment client reported: "[Code] message".
class XsollaPurchaseException : public std::runtime_error {
public:
    explicit XsollaPurchaseException(const Sdk::WebShop::PurchaseError& error)
        : std::runtime_error("[" + std::string(Sdk::WebShop::ToString(error.code)) + "] " + error.message),
          _code(error.code) {}
    Sdk::WebShop::PurchaseErrorCode Code() const { return _code; }

private:
    Sdk::WebShop::PurchaseErrorCode _code;
};

class XsollaPurchaseManager final : public IResettable,
                                    public std::enable_shared_from_this<XsollaPurchaseManager> {
public:
    static constexpr double kPayStationSeconds = 30.0;

    using FulfillmentMap =
        std::map<ExternalPaymentAvailableFeature, std::unique_ptr<IExternalPurchaseFulfillment>>;

    struct Dependencies {
        // The payment client of a configuration, with the restore callback and the SKUs.
        std::function<std::unique_ptr<Sdk::WebShop::StoreClient>(const Sdk::WebShop::ClientConfiguration&,
                                                                 Sdk::WebShop::RestoreCallback,
                                                                 std::vector<std::string>)>
            buildStoreClient;
        // The main game's repository of pending records (null while there is no save).
        std::function<std::shared_ptr<ExternalPendingPurchaseRepository>()> pendingPurchases;
        // GenericStore::uid.
        std::function<std::string()> userId;
        // XsollaApis::GetPaymentToken: the payment token of a SKU (sandbox off).
        std::function<Engine::Async<std::string>(const std::string& sku, const Sdk::WebShop::ClientSettings&,
                                                 Engine::CancellationToken)>
            getPaymentToken;
        // Saves the local and the remote store; `done` gets none, or the error
        // as "[GSErrorType] message".
        std::function<void(std::function<void(std::optional<std::string> error)> done)> saveBoth;
        // The backend's receipt check.
        ReceiptBackend* receiptBackend = nullptr;
        // UserData::current.permanentSeasonNumber.
        std::function<int32_t()> level;
        // UserDataService::contentMode.
        std::function<UserDataContent()> contentMode;
        // The running event's id (the analytics source in an event).
        std::function<std::string()> eventId;
        // Whether the design data is loaded and the screens may be interrupted:
        // a recovery waits for it.
        std::function<bool()> readyForRecovery;
        // The busy dialog ("ActivityIndicatorDialog"); the task gives what closes it.
        std::function<Engine::Async<std::function<void()>>(Engine::CancellationToken)> showBusyDialog;
        // The purchase confirmation ("FreeRewardDialog"), done when the player has seen it.
        std::function<Engine::Async<void>(std::shared_ptr<BasePendingPurchase>, Engine::CancellationToken)>
            showPurchaseConfirmation;
        // The stock message dialog: "Error", the message, "Ok".
        std::function<void(const std::string& message)> showErrorDialog;
        // The audio configuration's purchase clip, once at volume 1.
        std::function<void()> playPurchaseSound;
        // The analytics action "viewWebStore" (source, sub-source the SKU, details the promo name).
        std::function<void(const std::string& source, const std::string& sku, const std::string& promoName)>
            sendViewWebStore;
        // The success events ("purchase", "xsolla_iap_success") of an app-store product id at its USD price.
        std::function<void(const std::string& productId, double usdPrice)> sendSuccessAnalytics;
        // Grants the record's bonus reward (source "webStoreBonus", sub-source
        // "xsolla") and plays its presentation; a reward type None grants nothing.
        std::function<void(const Reward& bonus)> grantBonus;
    };

    XsollaPurchaseManager(Sdk::WebShop::LogLevel logLevel, std::shared_ptr<XsollaCatalogue> storeManager,
                          bool isFeatureEnabled, Dependencies dependencies, FulfillmentMap fulfillments);
    ~XsollaPurchaseManager() override;

    // Never fails but by cancellation: a failure is logged and leaves IsInitialized false.
    Engine::Async<void> Initialize(Sdk::WebShop::ClientSettings settings, std::string accessToken,
                                   Engine::CancellationToken token);
    // Completes when the purchase is done or was not started; fails with the
    // purchase's failure (a cancellation, a Cancelled payment passed on without
    // a dialog). An empty token stands for the application's exit.
    Engine::Async<void> Purchase(std::string productID, std::shared_ptr<BasePendingPurchase> pendingPurchase,
                                 std::string externalTransactionTokenByGoogle,
                                 Engine::CancellationToken token);

    bool IsInitialized() const { return _isInitialized; }
    bool IsWaitingPurchase() const { return _isWaitingPurchase; }
    // The transactions a flow handles or has granted in this run.
    const std::set<std::string>& InFlightTransactions() const { return _inFlight; }

    void Dispose();
    void Reset() override { Dispose(); }

private:
    struct ProductSlot {
        bool done = false;
        std::optional<Sdk::WebShop::PurchasedProduct> product;
        std::exception_ptr error;
    };
    struct VerificationRejected : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    using Self = std::shared_ptr<XsollaPurchaseManager>;
    using Product = Sdk::WebShop::PurchasedProduct;
    using RecordPtr = std::shared_ptr<BasePendingPurchase>;

    static Engine::Async<void> RunInitialize(Self self, Sdk::WebShop::ClientSettings settings,
                                             std::string accessToken, Engine::CancellationToken token);
    static Engine::Async<void> RunPurchase(Self self, std::string productID, RecordPtr record,
                                           std::string externalToken, Engine::CancellationToken token);
    static Engine::Async<void> RestorePurchaseAsync(Self self, Product product,
                                                    Engine::CancellationToken token);
    static Engine::Async<void> SaveGameAsync(Self self, Engine::CancellationToken token);
    static Engine::Async<void> ConsumeXsollaPurchase(Self self, Product product,
                                                     Engine::CancellationToken token);
    static Engine::Async<Product> PurchaseXsollaProduct(Self self, std::string sku,
                                                        Sdk::WebShop::PurchaseArguments arguments,
                                                        RecordPtr record, Engine::CancellationToken token);
    static Engine::Async<Sdk::WebShop::PurchaseArguments> GetPurchaseArgs(Self self, std::string sku,
                                                                          Engine::CancellationToken token);
    static Engine::Async<void> VerifyXsollaPurchaseReceipt(Self self, Engine::CancellationToken token,
                                                           Product product, RecordPtr record);
    // Fulfil, bonus, remove, save, consume; false when the fulfilment deferred
    // the grant. `granted` turns true once the fulfilment has taken it.
    static Engine::Async<bool> GrantAndConsume(Self self, Product product, RecordPtr record,
                                               Engine::CancellationToken token, bool* granted);
    static Engine::Async<void> FinishDeferredGrant(Self self, Product product, RecordPtr record);

    void OnRestorePurchases(std::optional<Product> product, std::optional<Sdk::WebShop::PurchaseError> error);
    void PurchaseCallback(std::optional<Product> product, std::optional<Sdk::WebShop::PurchaseError> error);
    void SendExternalPaymentTelvarEvent(const std::string& sku, const RecordPtr& record);
    void SendFirebaseAnalytics(const std::string& productId);
    void FulfillBonusCurrency(const RecordPtr& record);
    void TryToSaveGame();

    Sdk::WebShop::LogLevel _logLevel;
    bool _isFeatureEnabled = false;
    std::unique_ptr<Sdk::WebShop::StoreClient> _storeClient;
    bool _isInitialized = false;
    std::shared_ptr<ExternalPendingPurchaseRepository> _pendingPurchaseRepository;
    FulfillmentMap _externalPurchaseFulfillmentMap;
    Sdk::WebShop::ClientSettings _settings;
    bool _isWaitingPurchase = false;
    std::shared_ptr<XsollaCatalogue> _storeManager;
    std::shared_ptr<ProductSlot> _purchaseCompletionSource;
    // The payment token of the purchase whose pay page is open.
    std::string _waitingPaymentToken;
    std::set<std::string> _inFlight;
    Dependencies _dependencies;
    std::unique_ptr<Engine::CancellationTokenSource> _disposed =
        std::make_unique<Engine::CancellationTokenSource>();
};

}  // namespace Moorfield::Services::ExternalPayment
