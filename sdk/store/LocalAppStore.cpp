/*
 * Acts as an app store on the local machine: it sells the products of a catalogue file, asks about
 * each purchase through a sheet, keeps the purchases in a ledger file and hands them to the game's
 * listener with a receipt. A purchase runs from InitiatePurchase through the sheet's answer to
 * RecordPurchase, which saves the ledger before the hand-over is queued, and it stays open until
 * ConfirmPendingPurchase moves it on. Ledger changes made by a request are tried in memory and put
 * back when the file cannot be written, so the two agree. The listener is called from one queue
 * that Pump empties at one answer a frame, so calls into the store return before the game hears
 * the result. Initialize has to succeed before anything is sold, fetched or restored.
 */
#include "sdk/store/LocalAppStore.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Sdk::Store {

namespace {

constexpr const char* kLocalStoreTag = "[LocalAppStore] ";

void LocalStoreError(const std::string& text) {
    Engine::Log(Engine::LogType::Error, kLocalStoreTag + text);
}

// Throws rather than returning when the generator fails (RAND_bytes gives 1 only on success);
// otherwise the zero-filled buffer would pass as random and ids and tokens would repeat.
std::string LocalStoreRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("the store has no random bytes");
    return bytes;
}

// Two lowercase digits a byte, high half first: the byte 175 (0xAF) becomes "af", so 16 bytes give
// 32 characters. The loop variable is unsigned because a negative char would index before the
// digits.
std::string LocalStoreHex(const std::string& bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// "dddd-dddd-dddd-ddddd", the order id's digits.
std::string LocalStoreOrderDigits() {
    // One random byte for each digit: 4 + 4 + 4 + 5 = 17. The dashes go in before the digits at
    // indexes 4, 8 and 12.
    const std::string bytes = LocalStoreRandomBytes(17);
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 8 || i == 12)
            out += '-';
        // The byte 217 gives 217 % 10 = 7. Without the unsigned cast a negative char would leave a
        // negative remainder and a character that is no digit.
        out += static_cast<char>('0' + static_cast<unsigned char>(bytes[i]) % 10);
    }
    return out;
}

// The store's clock is the game's one wall clock, which tests and the virtual clock move.
int64_t LocalStoreNowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Engine::Clock::UtcNow().time_since_epoch())
        .count();
}

}  // namespace

// Only a missing sheet throws. A catalogue, key or ledger that does not load is noted in problem_,
// and the store still constructs, so that Initialize can report the failure to the game as a real
// store would.
LocalAppStore::LocalAppStore(LocalAppStoreOptions options) : options_(std::move(options)) {
    if (!options_.sheet)
        throw std::invalid_argument("LocalAppStore needs a purchase sheet");
    std::vector<std::string> problems;
    const CatalogueReading catalogue = ReadCatalogueFile(options_.cataloguePath);
    if (catalogue.products)
        catalogue_ = *catalogue.products;
    else
        problems.push_back(catalogue.problem);
    // key_ stays empty when this fails, and building a receipt dereferences it. The problem noted
    // here keeps Initialize from succeeding, which keeps purchases from getting that far.
    std::string keyProblem;
    key_ = StoreSigningKey::LoadOrCreate(options_.keyPath, keyProblem);
    if (!key_)
        problems.push_back(keyProblem);
    Engine::Files::RemoveStaleTemporaries(ledgerPath());
    // A refused ledger leaves ledger_ empty in memory. As the store then never becomes
    // initialised, no purchase is recorded and the empty ledger is not saved over the refused
    // file.
    const LedgerReading ledger = ReadLedgerFile(ledgerPath());
    if (ledger.ledger)
        ledger_ = *ledger.ledger;
    else
        problems.push_back(ledger.problem);
    // Each problem is logged on its own and joined into one message with "; " between them, so the
    // game sees all of them in a single failure.
    for (const auto& problem : problems) {
        LocalStoreError(problem);
        problem_ += (problem_.empty() ? "" : "; ") + problem;
    }
    // Only a catalogue that does not read leaves the store without products;
    // a key or a ledger that does not read leaves it unable to take payments.
    problemReason_ = key_ && ledger.ledger ? InitializationFailureReason::NoProductsAvailable
                                           : InitializationFailureReason::PurchasingUnavailable;
}

// The flag goes down first: if withdrawing the sheet makes it answer at once, its callback finds
// the flag false and does not touch the half-destroyed store.
LocalAppStore::~LocalAppStore() {
    *alive_ = false;
    lifetime_.Cancel();
    if (asking_)
        options_.sheet->Withdraw();
}

// Adds the slash only when it is missing, so "data" and "data/" name the same file. An empty
// folder gives the bare file name, relative to the working directory.
std::string LocalAppStore::ledgerPath() const {
    std::string folder = options_.dataFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + kLedgerFileName;
}

// Holds for one Initialize only, and takes precedence there over a real problem. A second call
// before then replaces the first.
void LocalAppStore::FailNextInitialization(InitializationFailureReason reason, std::string message) {
    failInitialization_ = ScriptedFailure{reason, std::move(message)};
}

// Used up by the next FetchAdditionalProducts, even one that would have failed anyway because the
// store is not initialised.
void LocalAppStore::FailNextFetch(InitializationFailureReason reason, std::string message) {
    failFetch_ = ScriptedFailure{reason, std::move(message)};
}

void LocalAppStore::FailNextRestore(std::string errorText) {
    failRestore_ = std::move(errorText);
}

// --- look-ups ------------------------------------------------------------------

const CatalogueProduct* LocalAppStore::FindInCatalogue(const std::string& storeSpecificId) const {
    // Matches the store's id, not the game's. The result points into catalogue_, which is filled
    // in the constructor and left alone by the methods below.
    const auto it = std::find_if(catalogue_.begin(), catalogue_.end(), [&](const CatalogueProduct& product) {
        return product.definition.storeSpecificId == storeSpecificId;
    });
    return it == catalogue_.end() ? nullptr : &*it;
}

// Accepts the game's id or the store's; the first registered match wins. The pointer is into
// registered_, which can reallocate when products are added, so copy the definition before keeping
// it past the current call.
const ProductDefinition* LocalAppStore::FindRegistered(const std::string& id) const {
    const auto it = std::find_if(registered_.begin(), registered_.end(), [&](const ProductDefinition& d) {
        return d.id == id || d.storeSpecificId == id;
    });
    return it == registered_.end() ? nullptr : &*it;
}

// Builds the product afresh from the catalogue and the ledger at each call. One the catalogue does
// not sell keeps only its definition and default values, which InitiatePurchase takes as
// unavailable.
Product LocalAppStore::ProductOf(const ProductDefinition& definition) const {
    Product product;
    product.definition = definition;
    if (const CatalogueProduct* sold = FindInCatalogue(definition.storeSpecificId)) {
        product.metadata.localizedTitle = sold->title;
        product.metadata.localizedDescription = sold->description;
        product.metadata.isoCurrencyCode = sold->currency;
        product.metadata.localizedPrice = sold->price;
        product.metadata.localizedPriceString = LocalizedPriceText(sold->price, sold->currency);
        product.availableToPurchase = true;
        // The key is checked because products can be listed on a store whose key did not load, and
        // the receipt needs it. The latest subscription is shown even after it has ended; its
        // receipt then carries the past expiry time.
        if (sold->definition.kind == ProductKind::Subscription && key_) {
            const int64_t now = LocalStoreNowMilliseconds();
            if (const LedgerSubscription* held = ledger_.LatestSubscription(definition.storeSpecificId)) {
                product.transactionId = held->transactionId;
                product.receipt = SubscriptionReceipt(SubscriptionAt(*held, now));
            }
        }
    }
    return product;
}

// The catalogue decides, not the kind the game registered. A product that has left the catalogue
// counts as no subscription.
bool LocalAppStore::IsSubscription(const std::string& storeSpecificId) const {
    const CatalogueProduct* sold = FindInCatalogue(storeSpecificId);
    return sold && sold->definition.kind == ProductKind::Subscription;
}

// Expects a subscription already brought up to the moment by SubscriptionAt, since the terms are
// copied as they stand, and a loaded key.
std::string LocalAppStore::SubscriptionReceipt(const LedgerSubscription& subscription) const {
    SubscriptionReceiptTerms terms;
    terms.expiryTimeMilliseconds = subscription.periodEndMilliseconds;
    terms.cancelTimeMilliseconds = subscription.cancelTimeMilliseconds;
    terms.periodSeconds = subscription.periodSeconds;
    terms.freeTrialSeconds = subscription.freeTrialSeconds;
    terms.renewals = subscription.renewals;
    terms.autoRenewing = subscription.autoRenewing;
    terms.freeTrial = subscription.inFreeTrial();
    return BuildReceipt(
        ReceiptFields{subscription.transactionId, subscription.orderId, subscription.productId,
                      subscription.startTimeMilliseconds, subscription.purchaseToken, terms},
        *key_);
}

// Returns copies brought up to now; the ledger keeps its older records until CatchUpSubscriptions
// writes them.
std::vector<LedgerSubscription> LocalAppStore::subscriptions() const {
    const int64_t now = LocalStoreNowMilliseconds();
    std::vector<LedgerSubscription> out;
    out.reserve(ledger_.subscriptions.size());
    for (const auto& subscription : ledger_.subscriptions)
        out.push_back(SubscriptionAt(subscription, now));
    return out;
}

// --- subscriptions -------------------------------------------------------------

bool LocalAppStore::StartSubscription(const LedgerEntry& entry) {
    // True means the purchase may go ahead, so a product that is no subscription returns true with
    // nothing added. The ledger changes in memory only: the caller saves it, or restores its copy
    // on false.
    const CatalogueProduct* sold = FindInCatalogue(entry.productId);
    if (!sold || sold->definition.kind != ProductKind::Subscription)
        return true;
    LedgerSubscription subscription;
    subscription.transactionId = entry.transactionId;
    subscription.orderId = entry.orderId;
    subscription.productId = entry.productId;
    subscription.purchaseToken = entry.purchaseToken;
    // Started when it is paid: a deferred payment starts it at its approval.
    const int64_t now = LocalStoreNowMilliseconds();
    // Kept within the range of times a ledger may state, as the period end is below.
    subscription.startTimeMilliseconds = std::clamp<int64_t>(now, 0, kMaxLedgerTimeMilliseconds);
    subscription.periodSeconds = sold->periodSeconds;
    subscription.freeTrialSeconds = sold->freeTrialSeconds;
    // Has to be read before AddSubscription, which marks the trial as used. One account gets the
    // trial of a product once, however often it subscribes again.
    subscription.freeTrialFirst = sold->freeTrialSeconds > 0 && !ledger_.TrialUsed(entry.productId);
    // With a trial of 604,800 seconds and a period of 2,592,000, the first subscription ends
    // 604,800,000 ms after its start and a later one 2,592,000,000 ms after its own.
    const int64_t first = subscription.freeTrialFirst ? sold->freeTrialSeconds : sold->periodSeconds;
    subscription.periodEndMilliseconds =
        std::min(subscription.startTimeMilliseconds + first * 1000, kMaxLedgerTimeMilliseconds);
    subscription.autoRenewing = true;
    if (ledger_.AddSubscription(subscription, now))
        return true;
    LocalStoreError("the ledger holds " + std::to_string(kMaxLedgerSubscriptions) +
                    " active subscriptions: the purchase of " + entry.productId + " is refused");
    return false;
}

// Writes the renewals that have fallen due into the ledger. With hourly periods and a period end
// three and a half hours ago, four renewals are added and the new end lies half an hour ahead.
void LocalAppStore::CatchUpSubscriptions() {
    const int64_t now = LocalStoreNowMilliseconds();
    const Ledger before = ledger_;
    bool renewed = false;
    for (auto& subscription : ledger_.subscriptions) {
        const LedgerSubscription at = SubscriptionAt(subscription, now);
        // The renewal count tells whether anything changed, so the file is written only when a
        // period was renewed.
        if (at.renewals != subscription.renewals) {
            subscription = at;
            renewed = true;
        }
    }
    // A ledger that cannot be written now keeps the old record: the same
    // renewals are worked out again from it the next time.
    if (renewed && !SaveLedger())
        ledger_ = before;
}

// The result points into the ledger's subscriptions, so it is good only until they are next added
// to or the ledger is restored from a copy. Null when the product never had a subscription or its
// last one has ended.
LedgerSubscription* LocalAppStore::ActiveSubscription(const std::string& storeSpecificId) {
    CatchUpSubscriptions();
    // Looked up after the catch-up, which may replace the whole ledger with its copy and leave
    // earlier pointers dangling.
    LedgerSubscription* held = ledger_.LatestSubscription(storeSpecificId);
    const int64_t now = LocalStoreNowMilliseconds();
    // Brought up to now again because a failed write puts the old record back, whose period end
    // may be past although the subscription has renewed.
    if (!held || !SubscriptionAt(*held, now).activeAt(now))
        return nullptr;
    return held;
}

// False when no subscription is active or the ledger cannot be written. Asking for the state it
// already has succeeds without a write, so cancelling twice keeps the first cancel time.
bool LocalAppStore::SwitchAutoRenew(const std::string& storeSpecificId, bool on) {
    LedgerSubscription* held = ActiveSubscription(storeSpecificId);
    if (!held)
        return false;
    if (held->autoRenewing == on)
        return true;
    // The record as it stands now (renewals a failed write held back included)
    // takes the switch; the old one comes back when the ledger cannot be written.
    const int64_t now = LocalStoreNowMilliseconds();
    const LedgerSubscription before = *held;
    *held = SubscriptionAt(*held, now);
    // Set only after the renewals are applied: SubscriptionAt renews only while auto-renew is on,
    // so switching it off first would lose the periods that have already begun.
    held->autoRenewing = on;
    held->cancelTimeMilliseconds = on ? 0 : std::clamp<int64_t>(now, 0, kMaxLedgerTimeMilliseconds);
    if (SaveLedger())
        return true;
    *held = before;
    return false;
}

// The period end is not moved, so the subscription stays active until then and simply does not
// renew.
bool LocalAppStore::CancelSubscription(const std::string& storeSpecificId) {
    return SwitchAutoRenew(storeSpecificId, false);
}

// Works only until the period ends; after that no active subscription is found and the product has
// to be bought again.
bool LocalAppStore::ResumeSubscription(const std::string& storeSpecificId) {
    return SwitchAutoRenew(storeSpecificId, true);
}

std::vector<Product> LocalAppStore::products() const {
    std::vector<Product> out;
    out.reserve(registered_.size());
    for (const auto& definition : registered_)
        out.push_back(ProductOf(definition));
    return out;
}

// Finds registered products only; one that is in the catalogue but was never registered gives
// nothing.
std::optional<Product> LocalAppStore::WithId(const std::string& id) const {
    const ProductDefinition* definition = FindRegistered(id);
    if (!definition)
        return std::nullopt;
    return ProductOf(*definition);
}

// The ledger can outlast the game's registrations and the catalogue, so the definition falls back
// from the registered one to the catalogue's and then to a bare consumable under the store id. An
// old purchase can thus still be handed over. Needs the key.
Product LocalAppStore::PurchasedProduct(const LedgerEntry& entry) const {
    ProductDefinition definition;
    if (const ProductDefinition* registered = FindRegistered(entry.productId))
        definition = *registered;
    else if (const CatalogueProduct* sold = FindInCatalogue(entry.productId))
        definition = sold->definition;
    else
        definition = ProductDefinition{entry.productId, entry.productId, ProductKind::Consumable};
    Product product = ProductOf(definition);
    // Replaces the id ProductOf may have set, which belongs to the product's latest subscription
    // and not necessarily to this purchase.
    product.transactionId = entry.transactionId;
    // Found by transaction id, so the receipt carries the terms of the very subscription this
    // purchase started. Other purchases get a receipt without subscription terms.
    if (const LedgerSubscription* subscription = ledger_.FindSubscription(entry.transactionId)) {
        const int64_t now = LocalStoreNowMilliseconds();
        product.receipt = SubscriptionReceipt(SubscriptionAt(*subscription, now));
        return product;
    }
    product.receipt =
        BuildReceipt(ReceiptFields{entry.transactionId, entry.orderId, entry.productId,
                                   entry.purchaseTimeMilliseconds, entry.purchaseToken, std::nullopt},
                     *key_);
    return product;
}

// --- initialisation ------------------------------------------------------------

void LocalAppStore::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    // Kept as a pointer and called in later frames, so the listener has to outlive the answers
    // still queued for it.
    listener_ = &listener;
    if (problem_.empty())
        CatchUpSubscriptions();
    // A repeated id keeps its first definition, so initialising again only adds the products that
    // are new.
    for (const auto& definition : builder.products()) {
        const auto it = std::find_if(registered_.begin(), registered_.end(),
                                     [&](const ProductDefinition& held) { return held.id == definition.id; });
        if (it == registered_.end())
            registered_.push_back(definition);
    }
    // Moving from an optional leaves it holding a value, so it is reset as well; otherwise the
    // scripted failure would strike again the next time.
    std::optional<ScriptedFailure> failure = std::move(failInitialization_);
    failInitialization_.reset();
    if (!failure && !problem_.empty())
        failure = ScriptedFailure{problemReason_, problem_};
    // One product in the catalogue is enough. An empty list of registered products fails here too,
    // as none_of is true for an empty range.
    if (!failure && std::none_of(registered_.begin(), registered_.end(), [this](const ProductDefinition& d) {
            return FindInCatalogue(d.storeSpecificId) != nullptr;
        }))
        failure = ScriptedFailure{InitializationFailureReason::NoProductsAvailable,
                                  "none of the registered products is in the catalogue"};
    if (failure) {
        Queue([this, failure = *failure] {
            if (listener_)
                listener_->OnInitializeFailed(failure.reason, failure.message);
        });
        return;
    }
    // Set before the answer goes out: a purchase asked for in between is accepted, and its answers
    // queue behind OnInitialized.
    initialized_ = true;
    Queue([this] {
        if (listener_)
            listener_->OnInitialized(*this, *this);
    });
    // Queued after OnInitialized, so the game knows the store is up before it receives purchases
    // left open by an earlier run.
    QueueOpenHandOvers();
}

// --- purchases -----------------------------------------------------------------

void LocalAppStore::ReportFailed(const Product& product, PurchaseFailureReason reason) {
    Queue([this, product, reason] {
        if (listener_)
            listener_->OnPurchaseFailed(product, reason);
    });
}

// The checks run from the store's state to the product's, and the first that fails decides the
// reason. Nothing is recorded in the ledger for the new purchase until the sheet has answered.
void LocalAppStore::InitiatePurchase(const std::string& productId) {
    const ProductDefinition* definition = FindRegistered(productId);
    Product asked;
    if (definition)
        asked = ProductOf(*definition);
    else
        asked.definition = ProductDefinition{productId, productId, ProductKind::Consumable};
    if (!initialized_) {
        // With no listener the queued failure may reach nobody, so the early call is logged too.
        if (!listener_)
            LocalStoreError("a purchase of " + productId + " was asked for before the store was initialised");
        ReportFailed(asked, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    if (!definition || !asked.availableToPurchase) {
        ReportFailed(asked, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // A consumable has to be confirmed, or its deferred payment settled, before it can be bought
    // again; an open entry in either state blocks it.
    const bool openConsumable =
        definition->kind == ProductKind::Consumable &&
        std::any_of(ledger_.open.begin(), ledger_.open.end(),
                    [&](const LedgerEntry& entry) { return entry.productId == definition->storeSpecificId; });
    // One sheet at a time for the whole store: while it is up, a purchase of a different product
    // is refused as well.
    if (asking_ || openConsumable) {
        ReportFailed(asked, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    if (IsSubscription(definition->storeSpecificId)) {
        // Already owned while active; a payment still deferred holds the next one back.
        if (ActiveSubscription(definition->storeSpecificId)) {
            ReportFailed(ProductOf(*definition), PurchaseFailureReason::DuplicateTransaction);
            return;
        }
        // Only a deferred entry blocks here. A paid but unconfirmed entry whose subscription has
        // since ended does not stop a new one.
        if (std::any_of(ledger_.open.begin(), ledger_.open.end(), [&](const LedgerEntry& entry) {
                return entry.productId == definition->storeSpecificId && entry.state == LedgerState::Deferred;
            })) {
            ReportFailed(asked, PurchaseFailureReason::ExistingPurchasePending);
            return;
        }
    }
    // Set before Ask, because a sheet may answer from inside that call. Set afterwards, it would
    // undo the reset in OnSheetAnswer and block later purchases.
    asking_ = definition->storeSpecificId;
    const SheetRequest request{definition->id, asked.metadata.localizedTitle,
                               asked.metadata.localizedDescription, asked.metadata.localizedPriceString};
    // The sheet may hold its callback longer than the store lives, so the callback checks this
    // before using the store. It also carries its own copy of the definition, as registered_ may
    // have grown by then.
    std::weak_ptr<bool> alive = alive_;
    options_.sheet->Ask(request, [this, alive, definition = *definition](SheetAnswer answer) {
        const auto live = alive.lock();
        if (live && *live)
            OnSheetAnswer(definition, answer);
    });
}

void LocalAppStore::OnSheetAnswer(const ProductDefinition& definition, SheetAnswer answer) {
    // Cleared for every answer, including the outcome that never replies, so the next purchase can
    // open a sheet.
    asking_.reset();
    const Product asked = ProductOf(definition);
    if (answer == SheetAnswer::Cancel) {
        ReportFailed(asked, PurchaseFailureReason::UserCancelled);
        return;
    }
    PurchaseOutcome outcome = PurchaseOutcome::Approve();
    // Scripted outcomes are used in order, one for each purchase accepted on the sheet. A cancel
    // on the sheet returns above and leaves the next outcome in place; with none scripted, the
    // purchase is approved.
    if (!outcomes_.empty()) {
        outcome = outcomes_.front();
        outcomes_.pop_front();
    }
    LedgerEntry entry;
    switch (outcome.kind) {
        case PurchaseOutcome::Kind::Cancel:
            ReportFailed(asked, PurchaseFailureReason::UserCancelled);
            return;
        case PurchaseOutcome::Kind::Fail:
            ReportFailed(asked, outcome.reason);
            return;
        // Nothing is recorded and the game is told nothing.
        case PurchaseOutcome::Kind::NeverAnswer:
            return;
        // The game hears nothing yet unless recording fails; ApproveDeferred or DeclineDeferred
        // settles the entry later.
        case PurchaseOutcome::Kind::Defer:
            if (!RecordPurchase(definition, LedgerState::Deferred, entry))
                ReportFailed(asked, PurchaseFailureReason::Unknown);
            return;
        case PurchaseOutcome::Kind::Approve:
        case PurchaseOutcome::Kind::HandOverTwice:
            if (!RecordPurchase(definition, LedgerState::Paid, entry)) {
                ReportFailed(asked, PurchaseFailureReason::Unknown);
                return;
            }
            QueueHandOver(entry.transactionId);
            if (outcome.kind == PurchaseOutcome::Kind::HandOverTwice) {
                // The second delivery carries the same purchase whatever the game did with the first.
                const PurchaseEvent again{PurchasedProduct(entry)};
                Queue([this, again] { Deliver(again); });
            }
            return;
    }
}

// With sequence 7 and the prefix "LAS." an id reads "LAS.7." and twelve hex digits; the order form
// uses random digits alone. Draws again while the ledger knows the id as a transaction or order
// id.
std::string LocalAppStore::NewUniqueId(const std::string& prefix, bool orderForm) {
    for (;;) {
        std::string id = prefix + (orderForm ? LocalStoreOrderDigits()
                                             : std::to_string(ledger_.sequence) + "." +
                                                   LocalStoreHex(LocalStoreRandomBytes(6)));
        if (!ledger_.KnowsId(id))
            return id;
    }
}

// Fills `entry` and returns true only once the ledger is on disk. On false the ledger is as it
// was, and `entry` may be partly filled and must not be used.
bool LocalAppStore::RecordPurchase(const ProductDefinition& definition, LedgerState state,
                                   LedgerEntry& entry) {
    if (ledger_.open.size() >= kMaxLedgerOpen) {
        LocalStoreError("the ledger holds " + std::to_string(kMaxLedgerOpen) +
                        " open purchases: the purchase of " + definition.id + " is refused");
        return false;
    }
    const Ledger before = ledger_;
    // Raised before the ids are made, since they contain it. It stops at the cap instead of
    // growing past it; from there the random part alone tells ids apart.
    ledger_.sequence = std::min(ledger_.sequence + 1, kMaxLedgerSequence);
    entry.transactionId = NewUniqueId("LAS.", false);
    entry.orderId = NewUniqueId("GPA.", true);
    entry.productId = definition.storeSpecificId;
    entry.purchaseTimeMilliseconds = LocalStoreNowMilliseconds();
    entry.purchaseToken = LocalStoreHex(LocalStoreRandomBytes(16));
    entry.state = state;
    ledger_.open.push_back(entry);
    // A subscription that cannot be kept is not sold: nothing is paid for it.
    if ((state != LedgerState::Paid || StartSubscription(entry)) && SaveLedger())
        return true;
    // Takes back the sequence, the open entry, and any subscription and trial mark together, so a
    // failed purchase does not use up the free trial.
    ledger_ = before;
    return false;
}

// Only logs and reports a failed write; the caller has to put its copy of the ledger back.
// Exceptions other than FileError pass through.
bool LocalAppStore::SaveLedger() {
    try {
        SaveLedgerFile(ledgerPath(), ledger_);
        return true;
    } catch (const Engine::FileError& error) {
        LocalStoreError(std::string("the ledger cannot be written: ") + error.what());
        return false;
    }
}

// Carries the id, not the entry: by the time the answer runs, the purchase may have been
// confirmed, or the vector may have moved its entries. A hand-over queued twice is skipped the
// second time if the first was confirmed.
void LocalAppStore::QueueHandOver(const std::string& transactionId) {
    Queue([this, transactionId] {
        const LedgerEntry* entry = ledger_.FindOpen(transactionId);
        if (!entry || entry->state != LedgerState::Paid)
            return;
        Deliver(PurchaseEvent{PurchasedProduct(*entry)});
    });
}

void LocalAppStore::QueueOpenHandOvers() {
    for (const auto& entry : ledger_.open)
        if (entry.state == LedgerState::Paid)
            QueueHandOver(entry.transactionId);
}

void LocalAppStore::Deliver(const PurchaseEvent& event) {
    if (!listener_)
        return;
    // The game may destroy the store inside ProcessPurchase. This copy outlives it, and has to be
    // checked before any member is used again.
    const std::shared_ptr<bool> alive = alive_;
    const PurchaseProcessingResult result = listener_->ProcessPurchase(event);
    // The purchase may no longer be open, because the game confirmed it during the call or this is
    // a repeated delivery; confirming it again would log a refusal. Any other result leaves it
    // open for a later confirmation.
    if (*alive && result == PurchaseProcessingResult::Complete &&
        ledger_.FindOpen(event.purchasedProduct.transactionId))
        ConfirmPendingPurchase(event.purchasedProduct);
}

bool LocalAppStore::ConfirmPendingPurchase(const Product& product) {
    // Refers to the caller's product and not to the ledger's entry, so it stays valid while
    // Confirm moves that entry.
    const std::string& id = product.transactionId;
    LedgerEntry* entry = ledger_.FindOpen(id);
    // A subscription handed over by a restore after its purchase was confirmed:
    // the game confirms it again, and nothing changes.
    if (!entry && !id.empty() && ledger_.FindSubscription(id))
        return true;
    if (!entry) {
        // Serves only to tell a repeated confirmation from an unknown id in the log; both are
        // refused.
        const bool confirmed = std::any_of(ledger_.confirmed.begin(), ledger_.confirmed.end(),
                                           [&](const ConfirmedPurchase& c) { return c.transactionId == id; });
        LocalStoreError("a confirmation of " + product.definition.id + " is refused: " +
                        (id.empty()  ? std::string("it carries no transaction id")
                         : confirmed ? "the purchase " + id + " is confirmed already"
                                     : "the store holds no purchase " + id));
        return false;
    }
    if (entry->state != LedgerState::Paid) {
        LocalStoreError("a confirmation of " + id + " is refused: its payment is still pending");
        return false;
    }
    const Ledger before = ledger_;
    ledger_.Confirm(id);
    if (SaveLedger())
        return true;
    // The purchase is open again, so the game can retry, and it is handed over anew at the next
    // start or restore.
    ledger_ = before;
    return false;
}

bool LocalAppStore::ApproveDeferred(const std::string& transactionId) {
    LedgerEntry* entry = ledger_.FindOpen(transactionId);
    if (!entry || entry->state != LedgerState::Deferred)
        return false;
    // Copied before the state changes, so a refused subscription or a failed write leaves the
    // payment deferred and it can be approved again.
    const Ledger before = ledger_;
    entry->state = LedgerState::Paid;
    if (!StartSubscription(*entry) || !SaveLedger()) {
        ledger_ = before;
        return false;
    }
    // Before initialisation nothing is queued: the entry is saved as paid, and Initialize hands it
    // over with the other open ones.
    if (initialized_)
        QueueHandOver(transactionId);
    return true;
}

bool LocalAppStore::DeclineDeferred(const std::string& transactionId) {
    const auto it = std::find_if(ledger_.open.begin(), ledger_.open.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == transactionId && entry.state == LedgerState::Deferred;
    });
    if (it == ledger_.open.end())
        return false;
    const Ledger before = ledger_;
    // Copied out because the erase invalidates the iterator, and the report below still needs the
    // ids.
    const LedgerEntry declined = *it;
    ledger_.open.erase(it);
    if (!SaveLedger()) {
        ledger_ = before;
        return false;
    }
    // Nothing was paid: the product carries its transaction id and no receipt.
    const ProductDefinition* registered = FindRegistered(declined.productId);
    const CatalogueProduct* sold = FindInCatalogue(declined.productId);
    Product product = ProductOf(
        registered ? *registered
        : sold     ? sold->definition
                   : ProductDefinition{declined.productId, declined.productId, ProductKind::Consumable});
    product.transactionId = declined.transactionId;
    ReportFailed(product, PurchaseFailureReason::PaymentDeclined);
    return true;
}

// --- late products and restores ------------------------------------------------

void LocalAppStore::FetchAdditionalProducts(
    const std::vector<ProductDefinition>& definitions, std::function<void()> onSuccess,
    std::function<void(InitializationFailureReason, const std::string&)> onFailure) {
    std::optional<ScriptedFailure> failure = std::move(failFetch_);
    failFetch_.reset();
    if (!failure && !initialized_)
        failure = ScriptedFailure{InitializationFailureReason::PurchasingUnavailable,
                                  "the store is not initialised"};
    if (!failure)
        CatchUpSubscriptions();
    if (failure) {
        Queue([onFailure = std::move(onFailure), failure = *failure] {
            if (onFailure)
                onFailure(failure.reason, failure.message);
        });
        return;
    }
    // Taken by value so an empty store id can be filled in with the game's id before the look-up
    // by store id relies on it.
    for (ProductDefinition definition : definitions) {
        if (definition.storeSpecificId.empty())
            definition.storeSpecificId = definition.id;
        // Skips a definition whose id is already registered as either kind of id. The fetch
        // succeeds even when nothing is added or the catalogue does not sell the product.
        if (!FindRegistered(definition.id))
            registered_.push_back(std::move(definition));
    }
    Queue([onSuccess = std::move(onSuccess)] {
        if (onSuccess)
            onSuccess();
    });
}

void LocalAppStore::RestoreTransactions(std::function<void(bool, const std::string&)> callback) {
    std::optional<std::string> failure = std::move(failRestore_);
    failRestore_.reset();
    if (!failure && !initialized_)
        failure = "the store is not initialised";
    if (!failure) {
        CatchUpSubscriptions();
        QueueOpenHandOvers();
        // Every active subscription, as a device's restore hands them after a
        // reinstall; one still open was handed over just now with the open ones.
        const int64_t now = LocalStoreNowMilliseconds();
        for (const auto& subscription : ledger_.subscriptions) {
            // Subscriptions that have ended are left out, and one with an open entry is skipped so
            // the game does not receive it twice.
            if (!SubscriptionAt(subscription, now).activeAt(now) ||
                ledger_.FindOpen(subscription.transactionId))
                continue;
            // Only the newest subscription of a product is restored. Comparing addresses works
            // because both point into the same vector, which the loop does not change.
            const LedgerSubscription* latest = ledger_.LatestSubscription(subscription.productId);
            if (latest != &subscription)
                continue;
            const std::string transactionId = subscription.transactionId;
            Queue([this, transactionId] {
                // Looked up and checked again, as frames pass before this runs and the
                // subscription may end in the meantime.
                const LedgerSubscription* held = ledger_.FindSubscription(transactionId);
                const int64_t at = LocalStoreNowMilliseconds();
                if (!held || !SubscriptionAt(*held, at).activeAt(at))
                    return;
                // The confirmed list keeps only ids, so the purchase is rebuilt from the
                // subscription. It is not put back among the open ones, which is why a
                // confirmation of it is accepted without a change.
                LedgerEntry entry;
                entry.transactionId = held->transactionId;
                entry.orderId = held->orderId;
                entry.productId = held->productId;
                entry.purchaseTimeMilliseconds = held->startTimeMilliseconds;
                entry.purchaseToken = held->purchaseToken;
                Deliver(PurchaseEvent{PurchasedProduct(entry)});
            });
        }
    }
    // Queued last, so the callback comes after the hand-overs this restore has queued. A failed
    // restore hands over nothing and only calls back.
    Queue([callback = std::move(callback), failure] {
        if (callback)
            callback(!failure, failure.value_or(""));
    });
}

// --- delivery ------------------------------------------------------------------

void LocalAppStore::Queue(std::function<void()> answer) {
    // At most one Pump runs at a time; two would deliver two answers in a frame. An answer queued
    // by another answer joins the running loop.
    queue_.push_back(std::move(answer));
    if (!pumping_) {
        pumping_ = true;
        Pump(lifetime_.Token()).Forget();
    }
}

Engine::Async<void> LocalAppStore::Pump(Engine::CancellationToken token) {
    const std::shared_ptr<bool> alive = alive_;
    while (!queue_.empty()) {
        // Waiting comes before each answer, so three queued answers reach the game over three
        // frames, and none runs inside the call that queued it.
        co_await Engine::NextFrame(token);
        if (queue_.empty())
            break;
        // Moved out and removed before it runs: the answer may queue more, or destroy the store
        // and its queue, while its own captures must stay alive.
        std::function<void()> answer = std::move(queue_.front());
        queue_.pop_front();
        try {
            answer();
        } catch (const std::exception& error) {
            // A listener that throws loses that answer, not the ones after it.
            if (*alive)
                LocalStoreError(std::string("an answer to the game failed: ") + error.what());
        }
        // The answer may have destroyed the store, so the loop leaves before it reads queue_ or
        // pumping_ again.
        if (!*alive)
            co_return;
    }
    // Lets the next Queue start a new Pump; left true, later answers would wait forever.
    pumping_ = false;
}

}  // namespace Sdk::Store
