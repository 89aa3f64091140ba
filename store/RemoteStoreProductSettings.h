#pragma once
// The extra products the backend sells at start (its promo products): asked
// once per start of the store, read into a list of consumable promo products.
// The store's start-up waits until the answer came or failed; a failure (or
// a reply that does not read) leaves the store with its configured products.
//
// The reply must hold "productIdsAndSKUs" (object of id → SKU text),
// "productIdList" (array of ids) and "enabledWappierCountries" (array of
// country codes); the products are the distinct ids of the list, then of the
// object's keys and values. A reply of more than kMaxRemoteProducts ids is
// refused whole.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "data/records/IProduct.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Json.h"

// One product of the backend's list: always consumable, always a promo.
class RemoteStoreProduct final : public IProduct {
public:
    RemoteStoreProduct(std::string productId, StorePurchaseData::PurchaseType type)
        : _productId(std::move(productId)), _productType(type) {}
    StoreProductKind IAPProductType() const override { return StoreProductKind::Consumable; }
    std::string productId() const override { return _productId; }
    std::string legacyProductId() const override { return {}; }
    StorePurchaseData::PurchaseType productType() const { return _productType; }

private:
    std::string _productId;
    StorePurchaseData::PurchaseType _productType;
};

struct RemoteStoreConfig {
    std::vector<RemoteStoreProduct> _products;
    std::vector<std::string> _internationalCountryCodes;
    int32_t count() const { return static_cast<int32_t>(_products.size()); }
    const std::vector<std::string>& internationalCountryCodes() const { return _internationalCountryCodes; }
};

inline constexpr std::size_t kMaxRemoteProducts = 500;

namespace RemoteStoreProductsJsonParser {
// The config of a reply; throws std::invalid_argument naming what is missing or wrong.
RemoteStoreConfig Parse(const Engine::Json& reply);
}  // namespace RemoteStoreProductsJsonParser

class RemoteStoreProductSettings {
public:
    enum class States : int32_t {
        Default = 0,
        Initializing = 1,
        ProductsRecieved = 2,
        ErrorRetrievingProducts = 3
    };
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;
    // The backend's route; each call runs one of its two actions, later.
    using Fetch = std::function<void(ReplyAction, ErrorAction)>;

    explicit RemoteStoreProductSettings(Fetch fetch) : _fetch(std::move(fetch)) {}

    // Asks the backend (again, from Default, when it had finished).
    void Initialize();
    States state() const { return _state; }
    bool isInitialized() const {
        return _state == States::ProductsRecieved || _state == States::ErrorRetrievingProducts;
    }
    bool hasRetrievedProductsSuccesfully() const { return _state == States::ProductsRecieved; }
    // None until a reply was read.
    const std::optional<RemoteStoreConfig>& remoteStoreConfig() const { return _config; }

private:
    Fetch _fetch;
    States _state = States::Default;
    std::optional<RemoteStoreConfig> _config;
    // Answers of an earlier ask are not this one's; none reach a settings object gone.
    int32_t _ask = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
