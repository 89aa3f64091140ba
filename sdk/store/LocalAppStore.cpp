#include "sdk/store/LocalAppStore.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Log.h"

namespace Sdk::Store {

namespace {

constexpr const char* kLocalStoreTag = "[LocalAppStore] ";

void LocalStoreError(const std::string& text) {
    Engine::Log(Engine::LogType::Error, kLocalStoreTag + text);
}

std::string LocalStoreRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("the store has no random bytes");
    return bytes;
}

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
    const std::string bytes = LocalStoreRandomBytes(17);
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 8 || i == 12)
            out += '-';
        out += static_cast<char>('0' + static_cast<unsigned char>(bytes[i]) % 10);
    }
    return out;
}

int64_t LocalStoreNowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LocalAppStore::LocalAppStore(LocalAppStoreOptions options) : options_(std::move(options)) {
    if (!options_.sheet)
        throw std::invalid_argument("LocalAppStore needs a purchase sheet");
    std::vector<std::string> problems;
    const CatalogueReading catalogue = ReadCatalogueFile(options_.cataloguePath);
    if (catalogue.products)
        catalogue_ = *catalogue.products;
    else
        problems.push_back(catalogue.problem);
    std::string keyProblem;
    key_ = StoreSigningKey::LoadOrCreate(options_.keyPath, keyProblem);
    if (!key_)
        problems.push_back(keyProblem);
    Engine::Files::RemoveStaleTemporaries(ledgerPath());
    const LedgerReading ledger = ReadLedgerFile(ledgerPath());
    if (ledger.ledger)
        ledger_ = *ledger.ledger;
    else
        problems.push_back(ledger.problem);
    for (const auto& problem : problems) {
        LocalStoreError(problem);
        problem_ += (problem_.empty() ? "" : "; ") + problem;
    }
    // Only a catalogue that does not read leaves the store without products;
    // a key or a ledger that does not read leaves it unable to take payments.
    problemReason_ = key_ && ledger.ledger ? InitializationFailureReason::NoProductsAvailable
                                           : InitializationFailureReason::PurchasingUnavailable;
}

LocalAppStore::~LocalAppStore() {
    *alive_ = false;
    lifetime_.Cancel();
    if (asking_)
        options_.sheet->Withdraw();
}

std::string LocalAppStore::ledgerPath() const {
    std::string folder = options_.dataFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + kLedgerFileName;
}

void LocalAppStore::FailNextInitialization(InitializationFailureReason reason, std::string message) {
    failInitialization_ = ScriptedFailure{reason, std::move(message)};
}

void LocalAppStore::FailNextFetch(InitializationFailureReason reason, std::string message) {
    failFetch_ = ScriptedFailure{reason, std::move(message)};
}

void LocalAppStore::FailNextRestore(std::string errorText) {
    failRestore_ = std::move(errorText);
}

// --- look-ups ------------------------------------------------------------------

const CatalogueProduct* LocalAppStore::FindInCatalogue(const std::string& storeSpecificId) const {
    const auto it = std::find_if(catalogue_.begin(), catalogue_.end(), [&](const CatalogueProduct& product) {
        return product.definition.storeSpecificId == storeSpecificId;
    });
    return it == catalogue_.end() ? nullptr : &*it;
}

const ProductDefinition* LocalAppStore::FindRegistered(const std::string& id) const {
    const auto it = std::find_if(registered_.begin(), registered_.end(), [&](const ProductDefinition& d) {
        return d.id == id || d.storeSpecificId == id;
    });
    return it == registered_.end() ? nullptr : &*it;
}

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
    }
    return product;
}

std::vector<Product> LocalAppStore::products() const {
    std::vector<Product> out;
    out.reserve(registered_.size());
    for (const auto& definition : registered_)
        out.push_back(ProductOf(definition));
    return out;
}

std::optional<Product> LocalAppStore::WithId(const std::string& id) const {
    const ProductDefinition* definition = FindRegistered(id);
    if (!definition)
        return std::nullopt;
    return ProductOf(*definition);
}

Product LocalAppStore::PurchasedProduct(const LedgerEntry& entry) const {
    ProductDefinition definition;
    if (const ProductDefinition* registered = FindRegistered(entry.productId))
        definition = *registered;
    else if (const CatalogueProduct* sold = FindInCatalogue(entry.productId))
        definition = sold->definition;
    else
        definition = ProductDefinition{entry.productId, entry.productId, ProductKind::Consumable};
    Product product = ProductOf(definition);
    product.transactionId = entry.transactionId;
    product.receipt = BuildReceipt(ReceiptFields{entry.transactionId, entry.orderId, entry.productId,
                                                 entry.purchaseTimeMilliseconds, entry.purchaseToken},
                                   *key_);
    return product;
}

// --- initialisation ------------------------------------------------------------

void LocalAppStore::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    listener_ = &listener;
    for (const auto& definition : builder.products()) {
        const auto it = std::find_if(registered_.begin(), registered_.end(),
                                     [&](const ProductDefinition& held) { return held.id == definition.id; });
        if (it == registered_.end())
            registered_.push_back(definition);
    }
    std::optional<ScriptedFailure> failure = std::move(failInitialization_);
    failInitialization_.reset();
    if (!failure && !problem_.empty())
        failure = ScriptedFailure{problemReason_, problem_};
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
    initialized_ = true;
    Queue([this] {
        if (listener_)
            listener_->OnInitialized(*this, *this);
    });
    QueueOpenHandOvers();
}

// --- purchases -----------------------------------------------------------------

void LocalAppStore::ReportFailed(const Product& product, PurchaseFailureReason reason) {
    Queue([this, product, reason] {
        if (listener_)
            listener_->OnPurchaseFailed(product, reason);
    });
}

void LocalAppStore::InitiatePurchase(const std::string& productId) {
    const ProductDefinition* definition = FindRegistered(productId);
    Product asked;
    if (definition)
        asked = ProductOf(*definition);
    else
        asked.definition = ProductDefinition{productId, productId, ProductKind::Consumable};
    if (!initialized_) {
        if (!listener_)
            LocalStoreError("a purchase of " + productId + " was asked for before the store was initialised");
        ReportFailed(asked, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    if (!definition || !asked.availableToPurchase) {
        ReportFailed(asked, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    const bool openConsumable =
        definition->kind == ProductKind::Consumable &&
        std::any_of(ledger_.open.begin(), ledger_.open.end(),
                    [&](const LedgerEntry& entry) { return entry.productId == definition->storeSpecificId; });
    if (asking_ || openConsumable) {
        ReportFailed(asked, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    asking_ = definition->storeSpecificId;
    const SheetRequest request{definition->id, asked.metadata.localizedTitle,
                               asked.metadata.localizedDescription, asked.metadata.localizedPriceString};
    std::weak_ptr<bool> alive = alive_;
    options_.sheet->Ask(request, [this, alive, definition = *definition](SheetAnswer answer) {
        const auto live = alive.lock();
        if (live && *live)
            OnSheetAnswer(definition, answer);
    });
}

void LocalAppStore::OnSheetAnswer(const ProductDefinition& definition, SheetAnswer answer) {
    asking_.reset();
    const Product asked = ProductOf(definition);
    if (answer == SheetAnswer::Cancel) {
        ReportFailed(asked, PurchaseFailureReason::UserCancelled);
        return;
    }
    PurchaseOutcome outcome = PurchaseOutcome::Approve();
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
        case PurchaseOutcome::Kind::NeverAnswer:
            return;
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

std::string LocalAppStore::NewUniqueId(const std::string& prefix, bool orderForm) {
    for (;;) {
        std::string id = prefix + (orderForm ? LocalStoreOrderDigits()
                                             : std::to_string(ledger_.sequence) + "." +
                                                   LocalStoreHex(LocalStoreRandomBytes(6)));
        if (!ledger_.KnowsId(id))
            return id;
    }
}

bool LocalAppStore::RecordPurchase(const ProductDefinition& definition, LedgerState state,
                                   LedgerEntry& entry) {
    if (ledger_.open.size() >= kMaxLedgerOpen) {
        LocalStoreError("the ledger holds " + std::to_string(kMaxLedgerOpen) +
                        " open purchases: the purchase of " + definition.id + " is refused");
        return false;
    }
    const Ledger before = ledger_;
    ledger_.sequence = std::min(ledger_.sequence + 1, kMaxLedgerSequence);
    entry.transactionId = NewUniqueId("LAS.", false);
    entry.orderId = NewUniqueId("GPA.", true);
    entry.productId = definition.storeSpecificId;
    entry.purchaseTimeMilliseconds = LocalStoreNowMilliseconds();
    entry.purchaseToken = LocalStoreHex(LocalStoreRandomBytes(16));
    entry.state = state;
    ledger_.open.push_back(entry);
    if (SaveLedger())
        return true;
    ledger_ = before;
    return false;
}

bool LocalAppStore::SaveLedger() {
    try {
        SaveLedgerFile(ledgerPath(), ledger_);
        return true;
    } catch (const Engine::FileError& error) {
        LocalStoreError(std::string("the ledger cannot be written: ") + error.what());
        return false;
    }
}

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
    const std::shared_ptr<bool> alive = alive_;
    const PurchaseProcessingResult result = listener_->ProcessPurchase(event);
    if (*alive && result == PurchaseProcessingResult::Complete &&
        ledger_.FindOpen(event.purchasedProduct.transactionId))
        ConfirmPendingPurchase(event.purchasedProduct);
}

bool LocalAppStore::ConfirmPendingPurchase(const Product& product) {
    const std::string& id = product.transactionId;
    LedgerEntry* entry = ledger_.FindOpen(id);
    if (!entry) {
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
    ledger_ = before;
    return false;
}

bool LocalAppStore::ApproveDeferred(const std::string& transactionId) {
    LedgerEntry* entry = ledger_.FindOpen(transactionId);
    if (!entry || entry->state != LedgerState::Deferred)
        return false;
    entry->state = LedgerState::Paid;
    if (!SaveLedger()) {
        entry->state = LedgerState::Deferred;
        return false;
    }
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
    if (failure) {
        Queue([onFailure = std::move(onFailure), failure = *failure] {
            if (onFailure)
                onFailure(failure.reason, failure.message);
        });
        return;
    }
    for (ProductDefinition definition : definitions) {
        if (definition.storeSpecificId.empty())
            definition.storeSpecificId = definition.id;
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
    if (!failure)
        QueueOpenHandOvers();
    Queue([callback = std::move(callback), failure] {
        if (callback)
            callback(!failure, failure.value_or(""));
    });
}

// --- delivery ------------------------------------------------------------------

void LocalAppStore::Queue(std::function<void()> answer) {
    queue_.push_back(std::move(answer));
    if (!pumping_) {
        pumping_ = true;
        Pump(lifetime_.Token()).Forget();
    }
}

Engine::Async<void> LocalAppStore::Pump(Engine::CancellationToken token) {
    const std::shared_ptr<bool> alive = alive_;
    while (!queue_.empty()) {
        co_await Engine::NextFrame(token);
        if (queue_.empty())
            break;
        std::function<void()> answer = std::move(queue_.front());
        queue_.pop_front();
        try {
            answer();
        } catch (const std::exception& error) {
            // A listener that throws loses that answer, not the ones after it.
            if (*alive)
                LocalStoreError(std::string("an answer to the game failed: ") + error.what());
        }
        if (!*alive)
            co_return;
    }
    pumping_ = false;
}

}  // namespace Sdk::Store
