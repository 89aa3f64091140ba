/*
 * Turns a subscription product's receipt text into a SubscriptionInfo for a given moment. The
 * receipt is three JSON texts nested as strings, so the reader opens one level, takes the next
 * level's text from a member and opens that, giving up with no report at the first thing that does
 * not fit. The helpers hold the shape rules shared by the levels, and ReadSubscriptionReport adds
 * the rules on products, times and durations. SubscriptionInfo is filled in after every check has
 * passed, so a caller gets a full report or none.
 */
#include "sdk/store/SubscriptionReport.h"

#include <algorithm>
#include <limits>

#include "engine/Json.h"
#include "sdk/store/Catalogue.h"
#include "sdk/store/Ledger.h"
#include "sdk/store/StoreSigning.h"

namespace Sdk::Store {

namespace {

// The longest signature text: base64 of an Ed25519 signature's 64 bytes.
constexpr size_t kSignatureBase64Length = 88;

// One level of the receipt: a JSON object whose members are all scalars. The
// parse is bounded by the text's size and the engine's fixed depth cap.
std::optional<Engine::Json> ReportFlatObject(std::string_view text) {
    auto value = Engine::TryParseJson(text);
    if (!value || !value->is_object())
        return std::nullopt;
    // The inner levels travel as strings, so a real object or array among the members means
    // another format and refuses the whole text.
    for (const auto& [key, member] : value->items())
        if (member.is_object() || member.is_array())
            return std::nullopt;
    return value;
}

std::optional<std::string> ReportText(const Engine::Json& object, std::string_view name) {
    auto text = Engine::JsonString(object, name);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// Zero passes, because a cancelTime of 0 stands for a subscription that was never cancelled.
std::optional<int64_t> ReportTime(const Engine::Json& object, std::string_view name) {
    const auto time = Engine::JsonNatural(object, name);
    if (!time || *time < 0 || *time > kMaxLedgerTimeMilliseconds)
        return std::nullopt;
    return time;
}

// Checks length and alphabet without decoding. 64 bytes make 22 groups of three, the last one
// padded, and 22 * 4 = 88 characters.
bool ReportBase64Form(const std::string& text) {
    return text.size() == kSignatureBase64Length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '+' || c == '/' || c == '=';
           });
}

}  // namespace

std::optional<SubscriptionInfo> ReadSubscriptionReport(const std::string& receipt,
                                                       const std::string& storeSpecificId, int64_t nowMs) {
    // The size is tested before any parsing, which bounds the work for all three levels, since the
    // inner texts are parts of this one.
    if (receipt.empty() || receipt.size() > kMaxSubscriptionReceiptBytes)
        return std::nullopt;
    const auto outer = ReportFlatObject(receipt);
    if (!outer || !ReportText(*outer, "Store") || !ReportText(*outer, "TransactionID"))
        return std::nullopt;
    const auto payloadText = ReportText(*outer, "Payload");
    const auto payload = payloadText ? ReportFlatObject(*payloadText) : std::nullopt;
    if (!payload)
        return std::nullopt;
    const auto signedText = ReportText(*payload, "json");
    const auto signature = ReportText(*payload, "signature");
    if (!signedText || !signature || !ReportBase64Form(*signature))
        return std::nullopt;
    const auto inner = ReportFlatObject(*signedText);
    // JsonString gives an optional, and an empty one is unequal to any text, so a missing
    // productType or productId is refused just as a wrong one is.
    if (!inner || Engine::JsonString(*inner, "productType") != kSubscriptionProductType ||
        Engine::JsonString(*inner, "productId") != storeSpecificId || !ReportText(*inner, "orderId"))
        return std::nullopt;
    const auto start = ReportTime(*inner, "purchaseTime");
    const auto expiry = ReportTime(*inner, "expiryTime");
    const auto cancel = ReportTime(*inner, "cancelTime");
    const auto period = Engine::JsonNatural(*inner, "periodSeconds");
    const auto trial = Engine::JsonNatural(*inner, "freeTrialSeconds");
    const auto autoRenewing = Engine::JsonBool(*inner, "autoRenewing");
    const auto freeTrial = Engine::JsonBool(*inner, "freeTrial");
    // An expiry equal to the start is accepted. A period must last at least a second, while a
    // trial of 0 seconds is valid and means there is none.
    if (!start || !expiry || !cancel || *expiry < *start || !period || *period < 1 ||
        *period > kMaxSubscriptionSeconds || !trial || *trial < 0 || *trial > kMaxSubscriptionSeconds ||
        !autoRenewing || !freeTrial)
        return std::nullopt;

    SubscriptionInfo info;
    info.productId = storeSpecificId;
    info.purchaseDateMs = *start;
    info.expireDateMs = *expiry;
    // The expiry instant itself counts as expired: with an expiry of 5000, nowMs 4999 is
    // subscribed with 1 ms remaining, and nowMs 5000 is expired with 0.
    info.isSubscribed = nowMs < *expiry;
    info.isExpired = !info.isSubscribed;
    info.isAutoRenewing = *autoRenewing && info.isSubscribed;
    // Follows the renewal flag alone, unlike isAutoRenewing, which also needs a running period. An
    // expired subscription whose flag is still on is therefore neither cancelled nor renewing.
    info.isCancelled = !*autoRenewing;
    info.isFreeTrial = *freeTrial && info.isSubscribed;
    // nowMs may be anything the caller's clock says: a difference too large to hold reads as the largest.
    if (info.isSubscribed)
        info.remainingMs = nowMs < 0 && *expiry > std::numeric_limits<int64_t>::max() + nowMs
                               ? std::numeric_limits<int64_t>::max()
                               : *expiry - nowMs;
    info.periodSeconds = *period;
    info.freeTrialSeconds = *trial;
    return info;
}

}  // namespace Sdk::Store
