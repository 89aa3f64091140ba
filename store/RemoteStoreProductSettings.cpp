/*
 * Asks the backend for its product list and turns the reply into promo products and country codes.
 * Initialize numbers each ask and hands the fetch two callbacks, one for a reply and one for an
 * error; either moves the state to a finished value. Parse builds its result in locals and throws
 * at the first thing it cannot read, so the stored config is replaced only by a reply that was
 * read to the end.
 */
#include "store/RemoteStoreProductSettings.h"

#include <set>
#include <stdexcept>

#include "core/Debug.h"

namespace {

// Whole numbers are taken as well as strings, so an id sent as 1234 becomes "1234". A fraction,
// boolean, null, array or object throws with the name of the field it stood in.
std::string RemoteProductText(const Engine::Json& value, const char* what) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    throw std::invalid_argument(std::string("an entry of \"") + what + "\" is no text");
}

}  // namespace

namespace RemoteStoreProductsJsonParser {

RemoteStoreConfig Parse(const Engine::Json& reply) {
    const Engine::Json* skus = Engine::JsonObject(reply, "productIdsAndSKUs");
    const Engine::Json* list = Engine::JsonArray(reply, "productIdList");
    const Engine::Json* countries = Engine::JsonArray(reply, "enabledWappierCountries");
    if (skus == nullptr)
        throw std::invalid_argument("the reply has no object \"productIdsAndSKUs\"");
    if (list == nullptr)
        throw std::invalid_argument("the reply has no array \"productIdList\"");
    if (countries == nullptr)
        throw std::invalid_argument("the reply has no array \"enabledWappierCountries\"");
    std::vector<std::string> ids;
    std::set<std::string> seen;
    const auto add = [&](std::string id) {
        // Blank and repeated ids leave before the limit is tested, so 501 entries with one repeat
        // still fit.
        if (id.empty() || !seen.insert(id).second)
            return;
        if (ids.size() >= kMaxRemoteProducts)
            throw std::invalid_argument("the reply lists more than " + std::to_string(kMaxRemoteProducts) +
                                        " products");
        ids.push_back(std::move(id));
    };
    for (const auto& id : *list)
        add(RemoteProductText(id, "productIdList"));
    // Key and value are added in pairs: the list ["a"] with the object {"a": "x", "b": "x"} gives
    // a, x, b.
    for (const auto& [id, sku] : skus->items()) {
        add(id);
        add(RemoteProductText(sku, "productIdsAndSKUs"));
    }
    RemoteStoreConfig config;
    for (auto& id : ids)
        config._products.emplace_back(std::move(id), StorePurchaseData::PurchaseType::Promo);
    for (const auto& code : *countries)
        config._internationalCountryCodes.push_back(RemoteProductText(code, "enabledWappierCountries"));
    return config;
}

}  // namespace RemoteStoreProductsJsonParser

void RemoteStoreProductSettings::Initialize() {
    if (isInitialized())
        _state = States::Default;
    _state = States::Initializing;
    const int32_t ask = ++_ask;
    // Without a fetch the ask counts as failed at once, so isInitialized() is true when this
    // returns.
    if (!_fetch) {
        _state = States::ErrorRetrievingProducts;
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _fetch(
        [this, alive, ask](const Engine::Json& reply) {
            // The weak pointer must be tested first: once the settings object is gone, reading
            // _ask through the captured this would be undefined behaviour.
            if (alive.expired() || ask != _ask)
                return;
            try {
                _config = RemoteStoreProductsJsonParser::Parse(reply);
                _state = States::ProductsRecieved;
            } catch (const std::exception& e) {
                _state = States::ErrorRetrievingProducts;
                Moorfield::Core::Debug::LogError(std::string("[RemoteStoreProductSettings] ") + e.what());
            }
        },
        [this, alive, ask](const BackendError& error) {
            if (alive.expired() || ask != _ask)
                return;
            _state = States::ErrorRetrievingProducts;
            Moorfield::Core::Debug::LogError(
                "[RemoteStoreProductSettings] There was an error trying to fetch remote product catalogue "
                "from "
                "backend \n" +
                error.errorDescription);
        });
}
