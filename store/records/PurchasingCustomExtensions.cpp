/*
 * Finds the id a purchase is recorded under. On Android it unwraps the receipt's nested JSON texts
 * down to the order id and falls back to the store's transaction id; elsewhere it takes the
 * transaction id directly.
 */
#include "store/records/PurchasingCustomExtensions.h"

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/Json.h"
#include "store/records/PlatformProduct.h"

namespace {

// The text member `key` of a JSON object's text; logs and gives none when the
// text is no object or the member is not a text.
std::optional<std::string> ReceiptLevelMember(const std::string& text, const char* key) {
    // Stays empty when the text parses but lacks the member, so the log below names only the key.
    std::string problem;
    const std::optional<Engine::Json> level = Engine::TryParseJson(text, &problem);
    std::optional<std::string> member = level ? Engine::JsonString(*level, key) : std::nullopt;
    if (!member)
        Moorfield::Core::Debug::LogErrorFormat(
            "#StoreService# The receipt has no \"{0}\" to read the order id from", key);
    return member;
}

}  // namespace

std::optional<std::string> PurchasingCustomExtensions::GetGoogleOrderID(const std::string& receipt) {
    if (receipt.empty())
        return std::nullopt;
    // This one check bounds the inner levels too, since a decoded JSON string is never longer than
    // its escaped source.
    if (receipt.size() > kMaxReceiptBytes) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#StoreService# The receipt is over {0} bytes; no order id is read", kMaxReceiptBytes);
        return std::nullopt;
    }
    // Each level is a string that must be parsed again: the receipt's "Payload" holds "json",
    // which holds "orderId". The first level that does not read ends the search.
    const auto payload = ReceiptLevelMember(receipt, "Payload");
    if (!payload)
        return std::nullopt;
    const auto signedJson = ReceiptLevelMember(*payload, "json");
    if (!signedJson)
        return std::nullopt;
    return ReceiptLevelMember(*signedJson, "orderId");
}

std::string PurchasingCustomExtensions::GetReceiptOrderID(const PlatformProduct* product) {
    if (!product)
        return std::string();
    if (!PlatformUtility::isAndroid)
        return product->transactionID();
    std::string id;
    if (product->hasReceipt())
        if (const auto order = GetGoogleOrderID(product->receipt()); order && !order->empty())
            id = *order;
    // Covers a missing receipt, an unreadable one and an "orderId" that is present but empty.
    if (id.empty())
        id = product->transactionID();
    DEBUG_LOG("#StoreService# transactionID: " + id);
    return id;
}
