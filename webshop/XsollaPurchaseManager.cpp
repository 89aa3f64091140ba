/*
 * Carries a web-shop order from the pay page through receipt check and grant to its consumption,
 * and recovers orders that are reported when no purchase waits for them. A new purchase saves its
 * pending record before paying; recovery looks that record up again, and both paths then share the
 * verify and grant steps. The waiting slot and its payment token decide which path a report takes,
 * and the set of transaction ids in flight keeps one order from running through both. Purchases
 * need a successful initialization first, while recovery waits for the repository that
 * initialization supplies.
 */
#include "webshop/XsollaPurchaseManager.h"

#include <exception>
#include <utility>

#include "core/Debug.h"
#include "engine/Time.h"
#include "store/records/VerifyReceiptResponseData.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Engine::CancellationToken;
using Engine::OperationCanceledException;

constexpr const char* kVerifyError = "An error occured while trying to verify product receipt. Error Type: ";

// The flow's token: the caller's (the application's exit for the empty one)
// and the manager's own end.
std::unique_ptr<Engine::CancellationTokenSource> Link(const CancellationToken& token,
                                                      const CancellationToken& disposed) {
    return Engine::CancellationTokenSource::CreateLinkedTokenSource(
        token.CanBeCanceled() ? token : Engine::ApplicationExitToken(), disposed);
}

// Covers two sources: a token that ended the flow and the shop's own Cancelled code. RunPurchase
// passes both on to its caller without an error dialog or a log entry.
bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (const XsollaPurchaseException& e) {
        return e.Code() == Sdk::WebShop::PurchaseErrorCode::Cancelled;
    } catch (...) {
        return false;
    }
}

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

}  // namespace

XsollaPurchaseManager::XsollaPurchaseManager(Sdk::WebShop::LogLevel logLevel,
                                             std::shared_ptr<XsollaCatalogue> storeManager,
                                             bool isFeatureEnabled, Dependencies dependencies,
                                             FulfillmentMap fulfillments)
    : _logLevel(logLevel),
      _isFeatureEnabled(isFeatureEnabled),
      _externalPurchaseFulfillmentMap(std::move(fulfillments)),
      _storeManager(std::move(storeManager)),
      _dependencies(std::move(dependencies)) {}

XsollaPurchaseManager::~XsollaPurchaseManager() {
    Dispose();
}

// Cancels first, so that flows waiting on a linked token are told to stop before the client and
// the fulfilments go. It can run twice, once by hand and once from the destructor: the second run
// finds no client and an empty map.
void XsollaPurchaseManager::Dispose() {
    _disposed->Cancel();
    if (_storeClient) {
        // The member is emptied before the call, so code that runs during Deinitialize already
        // sees a manager without a client.
        auto client = std::move(_storeClient);
        client->Deinitialize();
    }
    for (auto& [feature, fulfillment] : _externalPurchaseFulfillmentMap)
        if (fulfillment)
            fulfillment->Dispose();
    _externalPurchaseFulfillmentMap.clear();
}

// The manager must be owned by a shared_ptr, or shared_from_this throws. The coroutine holds that
// pointer as its Self parameter, which keeps the manager alive across each wait even if the caller
// lets go of it.
Engine::Async<void> XsollaPurchaseManager::Initialize(Sdk::WebShop::ClientSettings settings,
                                                      std::string accessToken, CancellationToken token) {
    return RunInitialize(shared_from_this(), std::move(settings), std::move(accessToken), std::move(token));
}

Engine::Async<void> XsollaPurchaseManager::RunInitialize(Self self, Sdk::WebShop::ClientSettings settings,
                                                         std::string accessToken, CancellationToken token) {
    // Reset before anything else, so a repeated initialization that fails, or one with the feature
    // switched off, leaves Purchase returning at once.
    self->_isInitialized = false;
    if (!self->_isFeatureEnabled)
        co_return;
    try {
        token.ThrowIfCancellationRequested();
        self->_settings = settings;
        const auto configuration =
            Sdk::WebShop::ClientConfigurationBuilder(settings)
                .SetLogLevel(self->_logLevel)
                .SetUserId(self->_dependencies.userId ? self->_dependencies.userId() : "")
                .SetSandbox(false)
                .SetAccessToken(accessToken)
                .Build();
        if (!self->_dependencies.buildStoreClient)
            throw std::runtime_error("no payment client can be built");
        // The manager owns the client and the client keeps this callback. A strong pointer here
        // would form a cycle, and neither would be destroyed.
        std::weak_ptr<XsollaPurchaseManager> weak = self;
        self->_storeClient = self->_dependencies.buildStoreClient(
            configuration,
            [weak](std::optional<Product> product, std::optional<Sdk::WebShop::PurchaseError> error) {
                if (auto manager = weak.lock())
                    manager->OnRestorePurchases(std::move(product), std::move(error));
            },
            self->_storeManager ? self->_storeManager->GetAllProductIDs() : std::vector<std::string>{});
        if (!self->_storeClient)
            throw std::runtime_error("no payment client was built");

        auto link = Link(token, self->_disposed->Token());
        // Shared with the callback, because the wait may be cancelled before the client answers; a
        // late answer then still writes to live memory. The product list is ignored, as the ids
        // came from the catalogue; only the error counts.
        auto slot = std::make_shared<ProductSlot>();
        self->_storeClient->Initialize(
            [slot](std::vector<Sdk::WebShop::Product>, std::optional<Sdk::WebShop::PurchaseError> error) {
                if (slot->done)
                    return;
                slot->done = true;
                if (error)
                    slot->error = std::make_exception_ptr(std::runtime_error(error->message));
            });
        // The predicate uses a raw pointer, valid because this coroutine's own slot outlives the
        // wait. The other waits in this file follow the same pattern.
        ProductSlot* initialized = slot.get();
        auto waitInitialized = Engine::WaitUntil([initialized] { return initialized->done; }, link->Token());
        co_await waitInitialized;
        if (slot->error)
            std::rethrow_exception(slot->error);
        // Set only once the client is ready. The client may report orders before that;
        // RestorePurchaseAsync holds them until this pointer is no longer null.
        self->_pendingPurchaseRepository =
            self->_dependencies.pendingPurchases ? self->_dependencies.pendingPurchases() : nullptr;
        if (!self->_pendingPurchaseRepository)
            throw std::runtime_error("there are no saved pending purchases to keep the purchases in");
        self->_isInitialized = true;
    } catch (const OperationCanceledException&) {
        self->_isInitialized = false;
        throw;
    } catch (const std::exception& e) {
        // A failure other than a cancellation ends here, so the caller's await completes normally.
        // The flag alone shows that purchases will not start.
        self->_isInitialized = false;
        Core::Debug::LogErrorFormat("#Xsolla# failed to initialize the Purchase Manager. Error: {0}",
                                    e.what());
    }
}

Engine::Async<void> XsollaPurchaseManager::Purchase(std::string productID,
                                                    std::shared_ptr<BasePendingPurchase> pendingPurchase,
                                                    std::string externalTransactionTokenByGoogle,
                                                    CancellationToken token) {
    return RunPurchase(shared_from_this(), std::move(productID), std::move(pendingPurchase),
                       std::move(externalTransactionTokenByGoogle), std::move(token));
}

// Runs one purchase at a time. A call made while another waits, with the feature off or before
// initialization completes without an exception and without a purchase. Failures inside the flow
// are stored rather than handled in the catch block, so the clean-up after it is the same for
// success, error and cancellation.
Engine::Async<void> XsollaPurchaseManager::RunPurchase(Self self, std::string productID, RecordPtr record,
                                                       std::string externalToken, CancellationToken token) {
    if (self->_isWaitingPurchase)
        co_return;
    if (!token.CanBeCanceled())
        token = Engine::ApplicationExitToken();
    if (!self->_isFeatureEnabled || !self->_isInitialized)
        co_return;
    self->_isWaitingPurchase = true;
    auto link = Link(token, self->_disposed->Token());
    const CancellationToken flow = link->Token();
    std::function<void()> closeBusy;
    std::exception_ptr failure;
    std::string transaction;
    bool granted = false;
    try {
        // The record is stored before anything can be paid. Should the game end while the pay page
        // is open, the next start can still match the reported order to it.
        if (self->_pendingPurchaseRepository)
            self->_pendingPurchaseRepository->TryAddPurchase(record);
        if (self->_dependencies.showBusyDialog) {
            auto busy = self->_dependencies.showBusyDialog(flow);
            closeBusy = co_await busy;
        }
        // This first save comes before the payment token is requested: if the game cannot be
        // saved, the purchase fails while there is still nothing to pay.
        auto save = SaveGameAsync(self, flow);
        co_await save;
        auto askToken = GetPurchaseArgs(self, productID, flow);
        Sdk::WebShop::PurchaseArguments arguments = co_await askToken;
        arguments.externalId = externalToken;
        // The record on the device names the pay page that may be paid, so a
        // reported order finds its own record and no other.
        if (record) {
            record->SetPaymentToken(arguments.paymentToken);
            auto saveToken = SaveGameAsync(self, flow);
            co_await saveToken;
        }
        auto pay = PurchaseXsollaProduct(self, productID, arguments, record, flow);
        const Product product = co_await pay;
        transaction = product.transactionId;
        // Marked as soon as the order is known, before the first wait of the verification, so a
        // restore report of the same transaction is dropped instead of starting a second grant.
        self->_inFlight.insert(transaction);
        auto verify = VerifyXsollaPurchaseReceipt(self, flow, product, record);
        co_await verify;
        // The exchange empties the function as it calls it, so the clean-up below does not close
        // the dialog again. It closes here to make way for the confirmation.
        if (closeBusy)
            std::exchange(closeBusy, nullptr)();
        if (self->_dependencies.showPurchaseConfirmation) {
            auto confirm = self->_dependencies.showPurchaseConfirmation(record, flow);
            co_await confirm;
        }
        // The flag goes by pointer because the call can grant and then throw. If the save after
        // the grant is cancelled, no result comes back, yet the flag is already true and the id
        // stays in flight.
        auto grant = GrantAndConsume(self, product, record, flow, &granted);
        // False means the fulfilment put the grant off, so no sound is played yet.
        const bool done = co_await grant;
        if (done && self->_dependencies.playPurchaseSound)
            self->_dependencies.playPurchaseSound();
    } catch (...) {
        failure = std::current_exception();
    }
    if (closeBusy)
        closeBusy();
    // An order that was not granted is released, so a later report can try it again in this run. A
    // granted one stays in the set, and further reports of it are ignored while this manager
    // lives.
    if (!granted && !transaction.empty())
        self->_inFlight.erase(transaction);
    self->_isWaitingPurchase = false;
    if (!failure)
        co_return;
    // The pending record is not removed on failure or cancellation, since the order may still be
    // paid and reported later. Only a refused receipt has dropped it by this point.
    if (!IsCancellation(failure)) {
        const std::string message = MessageOf(failure);
        if (self->_dependencies.showErrorDialog)
            self->_dependencies.showErrorDialog(message);
        Core::Debug::LogErrorFormat("#Xsolla# Failed to make a purchase. {0}", message);
    }
    std::rethrow_exception(failure);
}

// Needs the settings kept by RunInitialize. A missing callback and an empty token fail with the
// same message, and both do so before the pay page opens.
Engine::Async<Sdk::WebShop::PurchaseArguments> XsollaPurchaseManager::GetPurchaseArgs(
    Self self, std::string sku, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (!self->_dependencies.getPaymentToken)
        throw std::runtime_error("#Xsolla# payment token is null or empty");
    auto ask = self->_dependencies.getPaymentToken(sku, self->_settings, token);
    const std::string paymentToken = co_await ask;
    if (paymentToken.empty())
        throw std::runtime_error("#Xsolla# payment token is null or empty");
    Sdk::WebShop::PurchaseArguments arguments;
    arguments.paymentToken = paymentToken;
    co_return arguments;
}

// Turns the callback-style save into something a flow can await, and throws the save's error text.
// Callers rely on the throw: what follows a save, such as paying or consuming, must not happen
// when it failed.
Engine::Async<void> XsollaPurchaseManager::SaveGameAsync(Self self, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (!self->_dependencies.saveBoth)
        throw std::runtime_error("[SaveError] the game cannot be saved");
    struct Result {
        bool done = false;
        std::optional<std::string> error;
    };
    auto result = std::make_shared<Result>();
    self->_dependencies.saveBoth([result](std::optional<std::string> error) {
        // Only the first answer counts; a second one must not change a result that the flow may
        // already have read.
        if (result->done)
            return;
        result->done = true;
        result->error = std::move(error);
    });
    Result* saved = result.get();
    auto waitSaved = Engine::WaitUntil([saved] { return saved->done; }, token);
    co_await waitSaved;
    if (result->error)
        throw std::runtime_error(*result->error);
}

// Starts a save without waiting for it. It follows a refused receipt, where a failing save must
// not replace the refusal that is about to be rethrown.
void XsollaPurchaseManager::TryToSaveGame() {
    try {
        if (_dependencies.saveBoth)
            _dependencies.saveBoth([](std::optional<std::string>) {});
    } catch (const std::exception&) {
    }
}

Engine::Async<XsollaPurchaseManager::Product> XsollaPurchaseManager::PurchaseXsollaProduct(
    Self self, std::string sku, Sdk::WebShop::PurchaseArguments arguments, RecordPtr record,
    CancellationToken token) {
    auto slot = std::make_shared<ProductSlot>();
    // Slot and token are set before the client is called, because the result may come by either of
    // two ways: the client's purchase callback, or a restore report that carries the same payment
    // token.
    self->_purchaseCompletionSource = slot;
    self->_waitingPaymentToken = arguments.paymentToken;
    // Whatever way the wait ends, a later report goes to the recovery.
    struct Empty {
        Self self;
        std::shared_ptr<ProductSlot> slot;
        ~Empty() {
            // Clears only its own slot, so the end of an old wait cannot take the slot of a newer
            // one. The guard exists before the cancellation check below, so a throw there clears
            // the slot as well.
            if (self->_purchaseCompletionSource == slot) {
                self->_purchaseCompletionSource = nullptr;
                self->_waitingPaymentToken.clear();
            }
        }
    } empty{self, slot};
    token.ThrowIfCancellationRequested();
    self->SendExternalPaymentTelvarEvent(sku, record);
    if (self->_storeClient) {
        std::weak_ptr<XsollaPurchaseManager> weak = self;
        self->_storeClient->PurchaseProduct(
            sku, arguments,
            [weak, slot](std::optional<Product> product, std::optional<Sdk::WebShop::PurchaseError> error) {
                // A late callback of an earlier purchase holds that purchase's slot. The
                // comparison fails and the report is dropped here instead of completing the
                // current purchase.
                auto manager = weak.lock();
                if (manager && manager->_purchaseCompletionSource == slot)
                    manager->PurchaseCallback(std::move(product), std::move(error));
            });
    }
    // Frame time: a game in the background runs no frames and spends none.
    double waited = 0;
    while (!slot->done) {
        // The time limit is thrown as a cancellation, so the player sees no error dialog. The
        // record with its payment token remains, and an order paid after this point comes back
        // through OnRestorePurchases.
        if (waited >= kPayStationSeconds)
            throw OperationCanceledException();
        auto frame = Engine::NextFrame(token);
        co_await frame;
        waited += Engine::Time::deltaTime();
    }
    if (slot->error)
        std::rethrow_exception(slot->error);
    co_return *slot->product;
}

// Completes the waiting slot once. An error wins over a product, and a report with neither leaves
// the slot open, so the wait goes on. PurchaseXsollaProduct may therefore read the product
// whenever the slot is done without an error.
void XsollaPurchaseManager::PurchaseCallback(std::optional<Product> product,
                                             std::optional<Sdk::WebShop::PurchaseError> error) {
    const auto slot = _purchaseCompletionSource;
    if (!slot || slot->done)
        return;
    if (error) {
        slot->done = true;
        slot->error = std::make_exception_ptr(XsollaPurchaseException(*error));
    } else if (product) {
        slot->done = true;
        slot->product = std::move(product);
    }
}

// Sorts the client's reports that come outside the purchase callback. With a purchase waiting on
// token "A", a report with "A" completes that purchase, while one with "B" or without a token goes
// to recovery. Errors are only logged and do not end a waiting purchase.
void XsollaPurchaseManager::OnRestorePurchases(std::optional<Product> product,
                                               std::optional<Sdk::WebShop::PurchaseError> error) {
    try {
        // While a purchase waits, the report of its own order is its result.
        if (_purchaseCompletionSource && !error && product && !product->paymentToken.empty() &&
            product->paymentToken == _waitingPaymentToken && !_inFlight.count(product->transactionId)) {
            PurchaseCallback(std::move(product), std::nullopt);
            return;
        }
        if (error) {
            Core::Debug::LogError("#Xsolla# OnRestorePurchases Error:" + error->message);
            return;
        }
        if (!product)
            return;
        if (_inFlight.count(product->transactionId))
            return;
        // Inserted before the coroutine starts, so a repeated report is dropped while the first is
        // still waiting for the repository or the game mode.
        _inFlight.insert(product->transactionId);
        // Nobody awaits this flow, so it deals with its own failures. The empty token becomes the
        // application's exit in Link.
        RestorePurchaseAsync(shared_from_this(), *product, CancellationToken()).Forget();
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
    }
}

// Recovers one reported order in the same order as a purchase: verify, confirm, grant, consume.
// Before that it waits for the repository, for the game to be ready and for the record's game
// mode. These waits have no time limit and end early only by cancellation.
Engine::Async<void> XsollaPurchaseManager::RestorePurchaseAsync(Self self, Product product,
                                                                CancellationToken token) {
    auto link = Link(token, self->_disposed->Token());
    const CancellationToken flow = link->Token();
    bool granted = false;
    try {
        XsollaPurchaseManager* manager = self.get();
        auto waitRepository =
            Engine::WaitUntil([manager] { return manager->_pendingPurchaseRepository != nullptr; }, flow);
        co_await waitRepository;
        flow.ThrowIfCancellationRequested();
        if (self->_dependencies.readyForRecovery) {
            auto waitReady =
                Engine::WaitUntil([manager] { return manager->_dependencies.readyForRecovery(); }, flow);
            co_await waitReady;
        }
        RecordPtr record;
        auto& repository = *self->_pendingPurchaseRepository;
        // A payment token picks the exact record among several for one SKU. If it matches none,
        // the code does not fall back to the SKU's last record, which could belong to another
        // order; that lookup serves only reports without a token.
        if (!product.paymentToken.empty())
            repository.TryGetPendingPurchaseFromPaymentToken(product.sku, product.paymentToken, record);
        else
            repository.TryGetLastPendingPurchaseFromSku(product.sku, record);
        if (!record) {
            // Its grant is saved already (or it was never one of ours): consume only.
            Core::Debug::LogError("#Xsolla# Failed to recover purchase. Can't find any purchases from " +
                                  product.sku + ".");
            auto consume = ConsumeXsollaPurchase(self, product, flow);
            co_await consume;
            self->_inFlight.erase(product.transactionId);
            co_return;
        }
        BasePendingPurchase* pending = record.get();
        // A purchase made in one mode is held until the game is in that mode again, so it is not
        // granted in another. Without a mode callback there is no wait.
        auto waitMode = Engine::WaitUntil(
            [manager, pending] {
                return !manager->_dependencies.contentMode ||
                       pending->GameMode() == manager->_dependencies.contentMode();
            },
            flow);
        co_await waitMode;
        auto verify = VerifyXsollaPurchaseReceipt(self, flow, product, record);
        co_await verify;
        if (self->_dependencies.showPurchaseConfirmation) {
            auto confirm = self->_dependencies.showPurchaseConfirmation(record, flow);
            co_await confirm;
        }
        auto grant = GrantAndConsume(self, product, record, flow, &granted);
        co_await grant;
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("#Xsolla# Failed to recover the purchase of {0}. {1}", product.sku,
                                    e.what());
    }
    // Releases the order after a failure or cancellation, so the next report of it starts a new
    // attempt.
    if (!granted)
        self->_inFlight.erase(product.transactionId);
}

// Returns normally only for a verified receipt, so callers may grant right after it. A definitive
// refusal consumes the product and drops the record before throwing; a connection error, an
// unreadable reply or a cancelled wait throws and leaves both for another try.
Engine::Async<void> XsollaPurchaseManager::VerifyXsollaPurchaseReceipt(Self self, CancellationToken token,
                                                                       Product product, RecordPtr record) {
    token.ThrowIfCancellationRequested();
    if (!record)
        throw std::runtime_error("#Xsolla# the purchase has no pending record");
    const std::optional<XsollaProductPayload> known =
        self->_storeManager ? self->_storeManager->GetPayload(product.sku) : std::nullopt;
    if (!known)
        throw std::runtime_error("#Xsolla# The catalogue has no item " + product.sku + " to verify.");
    // Starts from a copy of the catalogue's payload and overwrites the promotion, item type and
    // location with what the record kept from the time of purchase.
    XsollaProductPayload payload = *known;
    payload.PromoName = record->PromoName();
    payload.ItemType = record->ItemType();
    payload.GameLocation = record->GameLocation();
    if (auto* promo = dynamic_cast<PromoExternalPendingPurchase*>(record.get()))
        payload.PromoUniqueID = promo->PromoUniqueID();
    if (!self->_dependencies.receiptBackend)
        throw std::runtime_error(std::string(kVerifyError) + "Backend. Error: no backend");

    struct Result {
        bool done = false;
        std::exception_ptr error;
    };
    auto result = std::make_shared<Result>();
    const int32_t level = self->_dependencies.level ? self->_dependencies.level() : 0;
    self->_dependencies.receiptBackend->VerifyReceipt(
        level, product.transactionId, record->OriginalSKU(), record->OriginalProductID(), product.receipt,
        payload.ToPurchasePayload().ToJsonString(),
        [result](const Engine::Json& reply) {
            if (result->done)
                return;
            result->done = true;
            try {
                const VerifyReceiptResponseData data(reply, nullptr);
                // Verified leaves the error empty. Otherwise the reason "refund" gives a message
                // ending in "Error Type: Refund", and any other reason falls under the second
                // label. Both are VerificationRejected, the one type that gives the purchase up.
                if (data.verified)
                    return;
                result->error = std::make_exception_ptr(VerificationRejected(
                    std::string(kVerifyError) + (data.reason == "refund" ? "Refund" : "InvalidReciept")));
            } catch (const std::exception& e) {
                // A reply that does not read is no answer: the purchase stays for a later try.
                result->error = std::make_exception_ptr(
                    std::runtime_error(std::string(kVerifyError) + "Backend. Error: " + e.what()));
            }
        },
        [result](const BackendError& error) {
            if (result->done)
                return;
            result->done = true;
            // Only the wording differs: a WWW error reads "Error Type: Connection. Error: ..." and
            // others say "Backend". Both are plain runtime errors, so the purchase is kept.
            const bool connection = error.errorType == BackendError::BackendErrorTypeKey::WWW;
            result->error = std::make_exception_ptr(
                std::runtime_error(std::string(kVerifyError) + (connection ? "Connection" : "Backend") +
                                   ". Error: " + error.errorDescription));
        });
    try {
        Result* answered = result.get();
        auto waitAnswer = Engine::WaitUntil([answered] { return answered->done; }, token);
        co_await waitAnswer;
        if (result->error)
            std::rethrow_exception(result->error);
    } catch (const VerificationRejected&) {
        // Only a definitive refusal gives the purchase up; any other failure
        // has left already, keeping the record and the product.
    }
    // An error still present here is a refusal, as the others have left the function. The clean-up
    // stands outside the catch block because C++ does not allow co_await inside a handler.
    if (result->error) {
        auto consume = ConsumeXsollaPurchase(self, product, token);
        co_await consume;
        // The record goes only after the consume has been answered. A cancellation during that
        // wait leaves the record in place.
        if (self->_pendingPurchaseRepository)
            self->_pendingPurchaseRepository->TryRemovePendingPurchase(record);
        self->TryToSaveGame();
        std::rethrow_exception(result->error);
    }
    self->SendFirebaseAnalytics(record->OriginalProductID());
}

// Returns true once the purchase is granted, even if the save then fails, and false when the
// fulfilment defers it. A feature without a fulfilment throws before anything changes, so record
// and product remain.
Engine::Async<bool> XsollaPurchaseManager::GrantAndConsume(Self self, Product product, RecordPtr record,
                                                           CancellationToken token, bool* granted) {
    const auto found = self->_externalPurchaseFulfillmentMap.find(record->Feature());
    if (found == self->_externalPurchaseFulfillmentMap.end() || !found->second)
        throw std::runtime_error(std::string("#Xsolla# No fulfilment sells the feature ") +
                                 ToString(record->Feature()));
    std::weak_ptr<XsollaPurchaseManager> weak = self;
    // Called by a fulfilment that deferred its grant, possibly long after this flow has ended;
    // hence the copies of product and record. If the manager is gone by then, nothing is removed
    // or consumed.
    const auto outcome = found->second->OnPurchaseComplete(record, product, [weak, product, record] {
        if (auto manager = weak.lock())
            FinishDeferredGrant(manager, product, record).Forget();
    });
    // Granted or to be granted by the fulfilment: no second flow takes it in this run.
    *granted = true;
    if (outcome == IExternalPurchaseFulfillment::Outcome::Deferred) {
        Core::Debug::LogFormat("#Xsolla# The grant of {0} ({1}) waits for its feature.", product.sku,
                               product.transactionId);
        co_return false;
    }
    // The order matters. Grant and record removal go into one save, and the consume follows it. If
    // the game dies before the save, the device still has the record and the order is granted from
    // it at the next start. If it dies after the save, recovery finds no record and only consumes.
    self->FulfillBonusCurrency(record);
    if (self->_pendingPurchaseRepository)
        self->_pendingPurchaseRepository->TryRemovePendingPurchase(record);
    try {
        auto save = SaveGameAsync(self, token);
        co_await save;
    } catch (const OperationCanceledException&) {
        // A cancelled save skips the consume too, but is passed on so that the calling flow ends
        // as cancelled.
        throw;
    } catch (const std::exception& e) {
        // Unsaved, the grant may yet be lost with the game: the product stays
        // unconsumed, and the next start grants it from the record on the device.
        Core::Debug::LogErrorFormat("#Xsolla# The grant of {0} was not saved; it is not consumed. {1}",
                                    product.transactionId, e.what());
        co_return true;
    }
    auto consume = ConsumeXsollaPurchase(self, product, token);
    co_await consume;
    co_return true;
}

// Repeats the closing steps of GrantAndConsume, in the same order, for a grant that came late. It
// links to the application's exit and the manager's end, not to the purchase's token, whose flow
// is over. The transaction id has stayed in flight since the deferral, so no recovery runs beside
// it.
Engine::Async<void> XsollaPurchaseManager::FinishDeferredGrant(Self self, Product product, RecordPtr record) {
    try {
        self->FulfillBonusCurrency(record);
        if (self->_pendingPurchaseRepository)
            self->_pendingPurchaseRepository->TryRemovePendingPurchase(record);
        auto link = Link(CancellationToken(), self->_disposed->Token());
        auto save = SaveGameAsync(self, link->Token());
        co_await save;
        auto consume = ConsumeXsollaPurchase(self, product, link->Token());
        co_await consume;
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("#Xsolla# The late grant of {0} was not saved; it is not consumed. {1}",
                                    product.transactionId, e.what());
    }
}

// Waits for the client's answer but not for its success: an error is logged and the caller
// continues as if consumed. After a saved grant this is harmless to the player, because a report
// in a later run finds no record and leads only to another consume.
Engine::Async<void> XsollaPurchaseManager::ConsumeXsollaPurchase(Self self, Product product,
                                                                 CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // Shared with the callback, which may still fire after a cancelled wait has ended this
    // coroutine.
    auto done = std::make_shared<bool>(false);
    if (!self->_storeClient)
        co_return;  // no client (disposed): nothing can consume, nothing waits
    self->_storeClient->ConsumeProduct(
        product.sku, product.quantity, product.transactionId,
        [done, sku = product.sku](std::optional<Sdk::WebShop::PurchaseError> error) {
            *done = true;
            if (error)
                Core::Debug::LogFormat("#Xsolla# Consume Purchase failed: {0}", error->message);
        });
    bool* consumed = done.get();
    auto waitConsumed = Engine::WaitUntil([consumed] { return *consumed; }, token);
    co_await waitConsumed;
}

// Reports the visit to the pay page. The source is the event's id only in the TimeLimitedEvent
// mode and with an id callback present; in all other cases it is "mainGame". Exceptions are logged
// here, so a failing event cannot stop the purchase.
void XsollaPurchaseManager::SendExternalPaymentTelvarEvent(const std::string& sku, const RecordPtr& record) {
    if (sku.empty() || !_dependencies.sendViewWebStore)
        return;
    try {
        const bool inEvent =
            _dependencies.contentMode && _dependencies.contentMode() == UserDataContent::TimeLimitedEvent;
        const std::string source = inEvent && _dependencies.eventId ? _dependencies.eventId() : "mainGame";
        _dependencies.sendViewWebStore(source, sku, record ? record->PromoName() : std::string());
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
    }
}

void XsollaPurchaseManager::SendFirebaseAnalytics(const std::string& productId) {
    try {
        if (!_dependencies.sendSuccessAnalytics)
            return;
        // Without a catalogue the event is still sent, with a price of 0.
        const double price = _storeManager ? _storeManager->GetUsdPrice(productId) : 0.0;
        _dependencies.sendSuccessAnalytics(productId, price);
    } catch (const std::exception&) {
        // The success events are best effort.
    }
}

// Grants the extra reward kept in the record; type None means there is none. A failure is logged
// and not passed on, so the callers still remove the record, save and consume for the main grant.
void XsollaPurchaseManager::FulfillBonusCurrency(const RecordPtr& record) {
    if (!record)
        return;
    try {
        const Reward bonus = record->BonusCurrency();
        if (bonus.rewardType() == ::RewardType::None || !_dependencies.grantBonus)
            return;
        _dependencies.grantBonus(bonus);
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("#Xsolla# The bonus reward was not granted. {0}", e.what());
    }
}

}  // namespace Moorfield::Services::ExternalPayment
