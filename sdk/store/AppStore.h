#pragma once
// The device's in-app purchasing package as the game calls it: a configuration
// builder the game fills with its products (id, kind), the initialisation that
// answers a listener with a controller and the store's extensions (or a
// failure), the controller's products with their metadata and receipts, the
// purchase, the confirmation of a purchase the game has finished, late product
// fetches and the restore of transactions.
//
// The store answers later, never inside the call that asked: initialisation,
// purchases, fetches and restores come back through the listener or the given
// callbacks in a later frame. A purchase the store has handed over stays open
// until the game confirms it; the store hands every open paid purchase over
// again after each initialisation.
//
// LocalAppStore (sdk/store/LocalAppStore.h) is the stand-in that plays the store
// on this machine. The game's set-up hands the store to whoever uses it; there
// is no process-wide one.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk::Store {

// The three kinds of product a store sells.
enum class ProductKind { Consumable, NonConsumable, Subscription };

// Why the store could not come up.
enum class InitializationFailureReason {
    // The store cannot be reached, or its own files on this device do not read.
    PurchasingUnavailable,
    // None of the products the game registered is sold.
    NoProductsAvailable,
};

// Why a purchase did not go through. The names are the ones the game's purchase
// errors carry (the game turns a failure into the error of the same name).
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// What the game answers for a purchase handed over: finished at once, or
// pending until it confirms the purchase later.
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view ProductKindName(ProductKind kind);
std::optional<ProductKind> ProductKindFromName(std::string_view name);
std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

// A price as the store states it: a decimal amount kept in millionths of the
// currency unit, so that 4.99 is exact.
struct Price {
    int64_t micros = 0;

    // The amount as a decimal text with at least two fraction digits ("4.99", "5.00", "0.125").
    std::string ToDecimalText() const;
    // The amount as a double, for the places that want one (analytics).
    double ToDouble() const { return static_cast<double>(micros) / 1'000'000.0; }
    bool operator==(const Price&) const = default;
};

// The largest price a product may have, in whole currency units.
inline constexpr int64_t kMaxPriceUnits = 100'000;

// Reads a decimal price text: digits, optionally a point and up to six fraction
// digits, at most kMaxPriceUnits; none for anything else (signs, exponents,
// spaces, "NaN", an empty text).
std::optional<Price> ParsePrice(std::string_view text);

struct ProductDefinition {
    // The game's id of the product.
    std::string id;
    // The id under which the store sells it (the id when not set).
    std::string storeSpecificId;
    ProductKind kind = ProductKind::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    Price localizedPrice;
};

// A product as the controller lists it. A copy: it does not change when the
// store does; ask the controller again for the current one.
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // The store's transaction id and the receipt of the purchase this product
    // stands for (empty when it stands for none).
    std::string transactionId;
    std::string receipt;
    bool hasReceipt() const { return !receipt.empty(); }
};

// A purchase the store hands over to the game.
struct PurchaseEvent {
    Product purchasedProduct;
};

class ConfigurationBuilder {
public:
    // Registers a product; a later registration of the same id replaces the kind.
    void AddProduct(const std::string& id, ProductKind kind);
    void AddProduct(const ProductDefinition& definition);
    void AddProducts(const std::vector<ProductDefinition>& definitions);
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    // Every product the game registered, in the order they were registered.
    virtual std::vector<Product> products() const = 0;
    // The product with that id or store-specific id; none when not registered.
    virtual std::optional<Product> WithId(const std::string& id) const = 0;
    // Starts a purchase; the answer comes through the listener's ProcessPurchase
    // or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Closes a purchase the game has finished (the product as handed over, with
    // its transaction id). False, with a logged error, for a purchase the store
    // does not hold open.
    virtual bool ConfirmPendingPurchase(const Product& product) = 0;
    // Registers further products after the store came up.
    virtual void FetchAdditionalProducts(
        const std::vector<ProductDefinition>& definitions, std::function<void()> onSuccess,
        std::function<void(InitializationFailureReason, const std::string&)> onFailure) = 0;
};

class StoreExtensions {
public:
    virtual ~StoreExtensions() = default;
    // Hands the purchases the store holds open over again; the callback gets
    // (success, error text).
    virtual void RestoreTransactions(std::function<void(bool, const std::string&)> callback) = 0;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class AppStore {
public:
    virtual ~AppStore() = default;

    // Brings the store up with the builder's products. The listener must stay
    // alive while the store lives (or until the store is initialised again with
    // another listener).
    virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) = 0;
};

}  // namespace Sdk::Store
