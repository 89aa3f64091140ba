/*
 * Resolves the purchase configuration's asset references into a list of products and answers
 * look-ups over it. The look-ups go through products(), which builds the list once and caches it.
 * The two add methods change that same cached state, so appended products and extra ids show up in
 * later look-ups. Searches are linear, and the first match in list order wins. Product pointers
 * handed out by the look-ups are non-owning.
 */
#include "data/records/PurchaseConfigurationData.h"

#include <algorithm>
#include <exception>

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"

// Only members named in the list are described for storage; the cached _products and the _life
// member are runtime state and stay out of it.
MOORFIELD_RECORD_DESCRIBE(PurchaseConfigurationData, MOORFIELD_PURCHASE_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::LoadedAsset;

namespace {

bool SoldUnder(const StorePurchaseData& product, const std::string& productId) {
    return product.productId() == productId ||
           std::find(product.ExtraProductIds.begin(), product.ExtraProductIds.end(), productId) !=
               product.ExtraProductIds.end();
}

void LogNoProduct(const std::string& productId) {
    DEBUG_LOG("#PurchaseConfigurationData# no objects exist with productID: " + productId);
}

}  // namespace

std::shared_ptr<ZoltCoinsCardData> PurchaseConfigurationData::HardCurrencyDiscountReferenceCardData() const {
    return LoadedAsset(_hardCurrencyDiscountReferenceCardData);
}

const std::vector<PurchaseConfigurationData::Product>& PurchaseConfigurationData::products() const {
    // The cache is mutable so that const look-ups can fill it. Nothing resets it afterwards, so a
    // reference that gives null during this first build stays left out on later calls too.
    if (!_products) {
        std::vector<Product> built;
        built.reserve(_purchaseProducts.size());
        // A reference whose asset is missing is left out: the array never holds a null product.
        for (const auto& reference : _purchaseProducts)
            if (auto product = LoadedAsset(reference))
                built.push_back(std::move(product));
        _products = std::move(built);
    }
    return *_products;
}

Engine::RoutineHandle PurchaseConfigurationData::PreloadAssets() {
    auto task = Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(this, _life.Watch()));
    return task->Start();
}

Engine::Routine PurchaseConfigurationData::PreloadRoutine(PurchaseConfigurationData* self,
                                                          Engine::LifetimeWatch alive) {
    // The routine can outlive the asset between yields, so `alive` is tested before `self` is
    // touched on each pass; swapping the two conditions would read a destroyed object. The size is
    // read again each time for the same reason.
    for (size_t i = 0; alive && i < self->_purchaseProducts.size(); ++i) {
        auto task =
            Moorfield::Core::TaskManager::CreateTask(self->_purchaseProducts[i].LoadAsyncRoutine(nullptr));
        Engine::RoutineHandle load = task->Start();
        co_yield load;
    }
}

void PurchaseConfigurationData::AddExtraProductForProduct(const std::string& referenceName,
                                                          const std::vector<std::string>& productIds) {
    if (referenceName.empty() || productIds.empty())
        return;
    for (const Product& product : products())
        if (product->referenceName() == referenceName) {
            // Ids are appended without a check for duplicates. SoldUnder reads this vector, so the
            // product can be found under the new ids at once.
            product->ExtraProductIds.insert(product->ExtraProductIds.end(), productIds.begin(),
                                            productIds.end());
            return;
        }
}

void PurchaseConfigurationData::AddProductToArray(Product product) {
    // Called for its side effect: it fills the cache, so the optional holds a list before the
    // push_back and the new product lands after the configured ones.
    products();
    if (product != nullptr)
        _products->push_back(std::move(product));
}

bool PurchaseConfigurationData::ContainsProduct(const std::string& referenceName) const {
    const auto& all = products();
    return std::any_of(all.begin(), all.end(),
                       [&](const Product& product) { return product->referenceName() == referenceName; });
}

const IStoreProduct* PurchaseConfigurationData::GetStoreProductByReferenceName(
    const std::string& referenceName) const {
    // Compares productReferenceName(), whereas ContainsProduct compares referenceName(), so a hit
    // in one does not by itself promise a hit in the other.
    for (const Product& product : products())
        if (product->productReferenceName() == referenceName)
            return product.get();
    return nullptr;
}

StorePurchaseData* PurchaseConfigurationData::FindByAnyProductId(const std::string& productId) const {
    for (const Product& product : products())
        if (SoldUnder(*product, productId))
            return product.get();
    return nullptr;
}

const IStoreProduct* PurchaseConfigurationData::GetStoreProductByProductID(
    const std::string& productId) const {
    StorePurchaseData* product = FindByAnyProductId(productId);
    if (product == nullptr)
        LogNoProduct(productId);
    return product;
}

StorePurchaseData* PurchaseConfigurationData::GetStoreProductByID(const std::string& productId) const {
    if (productId.empty())
        return nullptr;
    return FindByAnyProductId(productId);
}

bool PurchaseConfigurationData::CheckByProductIdIfStoreProductExists(const std::string& productId) const {
    if (productId.empty())
        return false;
    // Stricter than the other product id look-ups. For a product with own id "a" and extra id "b",
    // asking for "b" logs and returns false here, while FindByAnyProductId returns that product.
    for (const Product& product : products())
        if (product->productId() == productId)
            return true;
    LogNoProduct(productId);
    return false;
}

namespace {

// The three steps of the fallback look-up, over one member of the product.
template <class Member>
auto FallbackOf(const std::vector<PurchaseConfigurationData::Product>& products,
                const std::string& referenceId, const std::string& fallbackProductId, Member member)
    -> decltype(member(*products.front())) {
    // The decltype operand is never evaluated, so naming front() is fine even for an empty list.
    decltype(member(*products.front())) candidate = nullptr;
    bool found = false;
    if (!referenceId.empty())
        for (const auto& product : products)
            if (product->referenceName() == referenceId) {
                candidate = member(*product);
                // Set even when the member is null: a product matching the reference id settles
                // the search, and the fallback id is then not tried.
                found = true;
                break;
            }
    if (fallbackProductId.empty() || found)
        return candidate;
    for (const auto& product : products)
        if (SoldUnder(*product, fallbackProductId)) {
            // Only the first product sold under the id is asked. If it has no fallback, the search
            // moves on to the legacy ids rather than to another product with the same id.
            if (auto fallback = member(*product))
                return fallback;
            break;
        }
    // An exception while comparing legacy ids or reading the member is logged and ends in null, so
    // it does not reach the caller.
    try {
        for (const auto& product : products)
            if (product->legacyProductId() == fallbackProductId)
                return member(*product);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogException(e);
    }
    return nullptr;
}

}  // namespace

IFallbackPurchasable* PurchaseConfigurationData::GetFallbackPurchasableObject(
    const std::string& referenceId, const std::string& fallbackProductId) const {
    return FallbackOf(products(), referenceId, fallbackProductId,
                      [](const StorePurchaseData& product) { return product.fallbackPurchasableObject(); });
}

Blueprint* PurchaseConfigurationData::GetFallbackPurchasableBlueprint(
    const std::string& referenceId, const std::string& fallbackProductId) const {
    return FallbackOf(products(), referenceId, fallbackProductId, [](const StorePurchaseData& product) {
        return product.fallbackPurchasableBlueprint();
    });
}

IFallbackPurchasable* PurchaseConfigurationData::GetFallbackPurchasableObject(
    const std::string& productId) const {
    if (productId.empty())
        return nullptr;
    // This overload has no legacy id step: an id known only as a legacy one gives null.
    StorePurchaseData* product = FindByAnyProductId(productId);
    return product != nullptr ? product->fallbackPurchasableObject() : nullptr;
}

Blueprint* PurchaseConfigurationData::GetFallbackPurchasableBlueprint(const std::string& productId) const {
    if (productId.empty())
        return nullptr;
    StorePurchaseData* product = FindByAnyProductId(productId);
    return product != nullptr ? product->fallbackPurchasableBlueprint() : nullptr;
}
