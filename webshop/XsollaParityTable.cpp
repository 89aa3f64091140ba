/*
 * Joins an app-store product to a web-shop SKU and a dollar price out of one backend reply. The
 * fetch waits for the reply and passes it to the rebuild, which follows the offer id of a product
 * into the caller's item map and into the reply's price list. The lookups then read the finished
 * table and tell a miss by their return value.
 */
#include "webshop/XsollaParityTable.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "backend/ports/WebShopBackendCalls.h"
#include "core/Debug.h"
#include "engine/Format.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Moorfield::Core::Debug;

// A missing key, a JSON null and a parent that is no object all give nullptr, so lookups can be
// chained without a check between them.
const Engine::Json* Member(const Engine::Json* value, const std::string& key) {
    if (!value || key.empty() || !value->is_object())
        return nullptr;
    const auto it = value->find(key);
    if (it == value->end() || it->is_null())
        return nullptr;
    return &*it;
}

double ReadPrice(const std::string& text) {
    const double price = Engine::ParseDouble(text);
    // NaN fails both comparisons, so the finite check has to catch it.
    if (!std::isfinite(price) || price < 0 || price > XsollaParityTable::kMaxUsdPrice)
        throw std::out_of_range("the price \"" + text.substr(0, 32) + "\" is outside 0 to 100000 USD");
    return price;
}

}  // namespace

std::optional<std::string> XsollaParityTable::GetStringValue(const Engine::Json* value) {
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    // Unsigned comes first so that a value above the signed 64-bit maximum keeps its digits.
    if (value->is_number_unsigned())
        return std::to_string(value->get<uint64_t>());
    if (value->is_number_integer())
        return std::to_string(value->get<int64_t>());
    if (value->is_boolean())
        return value->get<bool>() ? "True" : "False";
    return std::nullopt;
}

Engine::Async<void> XsollaParityTable::FetchParityTable(WebShopBackendCalls& backend, ItemIdToSku itemIdToSku,
                                                        Engine::CancellationToken token) {
    if (!token.CanBeCanceled())
        token = Engine::ApplicationExitToken();
    token.ThrowIfCancellationRequested();
    const Engine::Json reply = co_await backend.FetchParityTableByOfferSource(kOfferSource, token);
    ApplyReply(reply, itemIdToSku);
}

void XsollaParityTable::ApplyReply(const Engine::Json& reply, const ItemIdToSku& itemIdToSku) {
    const Engine::Json* offers = Member(&reply, JSON_OFFER_LIST_KEY);
    const Engine::Json* prices = Member(&reply, JSON_OFFER_PRICE_KEY);
    if (!offers || !prices)
        return;
    // Cleared before the type check below: an offer list of the wrong kind leaves an empty table,
    // while a missing one has kept the old table.
    _parityTable.clear();
    try {
        if (!offers->is_object())
            return;
        for (auto it = offers->begin(); it != offers->end(); ++it) {
            const auto offerId = GetStringValue(Member(&it.value(), XSOLLA_PRODUCT_ID_KEY));
            if (!offerId)
                continue;
            int32_t itemId = 0;
            try {
                itemId = Engine::ParseInt32(*offerId);
            } catch (const std::exception&) {
                continue;
            }
            const auto sku = itemIdToSku.find(itemId);
            if (sku == itemIdToSku.end())
                continue;
            // The item was found by the parsed number, but the price is looked up by the id's
            // text.
            const Engine::Json* price = Member(prices, *offerId);
            if (!price)
                continue;
            // A price sent as the text "4.99" is read; the bare JSON number 4.99 has no text here,
            // so it throws and empties the table.
            const auto priceText = GetStringValue(price);
            if (!priceText)
                throw std::invalid_argument("the price of offer " + offerId->substr(0, 32) +
                                            " is not a text");
            const double usd = ReadPrice(*priceText);
            _parityTable.try_emplace(it.key(), Entry{sku->second, usd});
        }
    } catch (const std::exception& e) {
        Debug::LogException(
            std::runtime_error(std::string("#Xsolla# The parity table could not be read: ") + e.what()));
        _parityTable.clear();
    }
}

bool XsollaParityTable::TryGetXsollaProduct(const std::string& productId, std::string& sku) const {
    const auto it = _parityTable.find(productId);
    if (it == _parityTable.end()) {
        sku.clear();
        return false;
    }
    sku = it->second.sku;
    return true;
}

bool XsollaParityTable::TryGetUsdPrice(const std::string& productId, double& usdPrice) const {
    const auto it = _parityTable.find(productId);
    // A miss writes 0, which is also a valid price; the return value tells them apart.
    usdPrice = it == _parityTable.end() ? 0 : it->second.usdPrice;
    return it != _parityTable.end();
}

}  // namespace Moorfield::Services::ExternalPayment
