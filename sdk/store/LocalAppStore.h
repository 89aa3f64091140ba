#pragma once
// LocalAppStore: the stand-in that plays the device's app store on this
// machine. It sells the products of a catalogue file (sdk/store/Catalogue.h),
// asks the player through a purchase sheet (sdk/store/PurchaseSheet.h), keeps
// its purchases in a ledger file of its own data folder (sdk/store/Ledger.h)
// and signs receipts with its own Ed25519 key (sdk/store/StoreSigning.h), which
// our server checks with the public half.
//
// A purchase the player buys is paid: it goes into the ledger (written before
// anything is handed to the game) and then to the listener's ProcessPurchase.
// It stays open until the game confirms it (ConfirmPendingPurchase, or
// Complete as ProcessPurchase's answer); every initialisation hands each open
// paid purchase over again, after OnInitialized. A consumable with an open
// purchase cannot be bought again before that purchase is confirmed
// (ExistingPurchasePending), as on the device.
//
// Subscriptions (products of the kind Subscription in the catalogue): a paid
// purchase starts one (with the product's free trial as its first period when
// this store account never had that trial), handed over as any purchase. Its
// state is worked out from the ledger and the clock (Engine::Clock::UtcNow)
// whenever the store is asked: while it auto-renews each period that has
// ended is renewed (and the ledger written); once it does not, it ends at its
// period's end. Nothing runs on a timer. A subscription product as listed
// carries the receipt of its newest subscription, active or expired (the
// receipt says which, sdk/store/SubscriptionReport.h), and none when it never
// had one. Buying one that is active answers DuplicateTransaction; buying one
// that has ended starts a new one. A restore hands over every active
// subscription besides the open purchases, as a device does after a
// reinstall; confirming such a hand-over again changes nothing.
//
// Tests script what the store does after the player said buy: approve (the
// default), cancel, fail with a reason, defer (pending payment, approved or
// declined later by the test), never answer, or hand the purchase over twice;
// and failures of the initialisation, a fetch or a restore.
//
// Every answer comes in a later frame, one per frame, in the order the store
// made them. The store may be destroyed from inside any of its callbacks.
//
// Threading: main thread only; needs the engine's frame loop.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "sdk/store/AppStore.h"
#include "sdk/store/Catalogue.h"
#include "sdk/store/Ledger.h"
#include "sdk/store/PurchaseSheet.h"
#include "sdk/store/StoreSigning.h"

namespace Sdk::Store {

// The ledger's file name in the store's data folder.
inline constexpr const char* kLedgerFileName = "store-ledger.json";

struct LocalAppStoreOptions {
    // The catalogue file (JSON).
    std::string cataloguePath;
    // The store's own folder; the ledger lives there.
    std::string dataFolder;
    // The PEM private key; made, with its public half beside it, when missing.
    std::string keyPath;
    // Asks the player; the store holds it while it lives.
    std::shared_ptr<PurchaseSheet> sheet;
};

// What the store does once the player said buy.
struct PurchaseOutcome {
    enum class Kind { Approve, Cancel, Fail, Defer, NeverAnswer, HandOverTwice };
    Kind kind = Kind::Approve;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;

    static PurchaseOutcome Approve() { return {Kind::Approve}; }
    static PurchaseOutcome Cancel() { return {Kind::Cancel}; }
    static PurchaseOutcome Fail(PurchaseFailureReason reason) { return {Kind::Fail, reason}; }
    // Pending payment: recorded (not paid, not handed over) until ApproveDeferred or DeclineDeferred.
    static PurchaseOutcome Defer() { return {Kind::Defer}; }
    // Nothing at all: the game never hears of this purchase, and nothing is paid.
    static PurchaseOutcome NeverAnswer() { return {Kind::NeverAnswer}; }
    // Paid, and handed over twice with the same transaction.
    static PurchaseOutcome HandOverTwice() { return {Kind::HandOverTwice}; }
};

class LocalAppStore final : public AppStore, public StoreController, public StoreExtensions {
public:
    // Reads the catalogue, the key and the ledger now; a problem with any of
    // them is logged as an error and answers the initialisation with a failure.
    explicit LocalAppStore(LocalAppStoreOptions options);
    ~LocalAppStore() override;
    LocalAppStore(const LocalAppStore&) = delete;
    LocalAppStore& operator=(const LocalAppStore&) = delete;

    // --- the script ---------------------------------------------------------
    // Outcomes of the coming purchases the player buys, in order; Approve when none is left.
    void ScriptNextPurchase(PurchaseOutcome outcome) { outcomes_.push_back(outcome); }
    void FailNextInitialization(InitializationFailureReason reason, std::string message);
    void FailNextFetch(InitializationFailureReason reason, std::string message);
    void FailNextRestore(std::string errorText);
    // A deferred purchase gets paid (then handed over) or declined (then
    // reported failed with PaymentDeclined). False when no deferred purchase has that id.
    bool ApproveDeferred(const std::string& transactionId);
    bool DeclineDeferred(const std::string& transactionId);
    // The player switches auto-renew of the product's (store id's) active
    // subscription off, or back on; false when it has none active.
    bool CancelSubscription(const std::string& storeSpecificId);
    bool ResumeSubscription(const std::string& storeSpecificId);

    // --- what the store holds -----------------------------------------------
    // Empty when the catalogue, the key and the ledger read.
    const std::string& problem() const { return problem_; }
    const Ledger& ledger() const { return ledger_; }
    // Every subscription the ledger holds, as it stands now (renewals worked out).
    std::vector<LedgerSubscription> subscriptions() const;
    std::string ledgerPath() const;
    std::string publicKeyPath() const { return StoreSigningKey::PublicKeyPath(options_.keyPath); }
    bool initialized() const { return initialized_; }
    // The answers made and not yet delivered.
    size_t queuedAnswers() const { return queue_.size(); }

    // --- the store ----------------------------------------------------------
    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) override;

    std::vector<Product> products() const override;
    std::optional<Product> WithId(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;
    bool ConfirmPendingPurchase(const Product& product) override;
    void FetchAdditionalProducts(
        const std::vector<ProductDefinition>& definitions, std::function<void()> onSuccess,
        std::function<void(InitializationFailureReason, const std::string&)> onFailure) override;

    void RestoreTransactions(std::function<void(bool, const std::string&)> callback) override;

private:
    struct ScriptedFailure {
        InitializationFailureReason reason;
        std::string message;
    };

    const CatalogueProduct* FindInCatalogue(const std::string& storeSpecificId) const;
    const ProductDefinition* FindRegistered(const std::string& id) const;
    Product ProductOf(const ProductDefinition& definition) const;
    // The product a ledger entry stands for, with its transaction id and a signed receipt.
    Product PurchasedProduct(const LedgerEntry& entry) const;
    void OnSheetAnswer(const ProductDefinition& definition, SheetAnswer answer);
    // Adds a purchase to the ledger and writes it; false (logged) when the write failed.
    bool RecordPurchase(const ProductDefinition& definition, LedgerState state, LedgerEntry& entry);
    bool SaveLedger();
    // Starts the subscription a paid purchase of a subscription product stands
    // for (no write); false (logged) when the ledger has no room for it.
    bool StartSubscription(const LedgerEntry& entry);
    // Writes the renewals due by now into the ledger (logged when it cannot be written).
    void CatchUpSubscriptions();
    // The active subscription of the product, caught up; none when it has none active.
    LedgerSubscription* ActiveSubscription(const std::string& storeSpecificId);
    bool SwitchAutoRenew(const std::string& storeSpecificId, bool on);
    bool IsSubscription(const std::string& storeSpecificId) const;
    std::string SubscriptionReceipt(const LedgerSubscription& subscription) const;
    std::string NewUniqueId(const std::string& prefix, bool orderForm);
    void ReportFailed(const Product& product, PurchaseFailureReason reason);
    // Hands the open purchase over when it is still open and paid at delivery.
    void QueueHandOver(const std::string& transactionId);
    void QueueOpenHandOvers();
    void Deliver(const PurchaseEvent& event);
    void Queue(std::function<void()> answer);
    Engine::Async<void> Pump(Engine::CancellationToken token);

    LocalAppStoreOptions options_;
    std::string problem_;
    InitializationFailureReason problemReason_ = InitializationFailureReason::PurchasingUnavailable;
    std::vector<CatalogueProduct> catalogue_;
    std::unique_ptr<StoreSigningKey> key_;
    Ledger ledger_;

    StoreListener* listener_ = nullptr;
    std::vector<ProductDefinition> registered_;
    bool initialized_ = false;
    // The product whose sheet is open.
    std::optional<std::string> asking_;

    std::deque<PurchaseOutcome> outcomes_;
    std::optional<ScriptedFailure> failInitialization_;
    std::optional<ScriptedFailure> failFetch_;
    std::optional<std::string> failRestore_;

    std::deque<std::function<void()>> queue_;
    bool pumping_ = false;
    Engine::CancellationTokenSource lifetime_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Sdk::Store
