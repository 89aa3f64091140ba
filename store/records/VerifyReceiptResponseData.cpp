/*
 * Turns the text of a verification reply into a checked value, or refuses it as a whole. FromText
 * bounds the text, parses it and hands the JSON to the constructor, which reads the members in
 * order through the helpers of the unnamed namespace. A refusal is thrown by RefuseReply, and
 * FromText turns it into an empty result with a problem text; code that calls the constructor
 * directly has to catch it itself.
 */
#include "store/records/VerifyReceiptResponseData.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/Format.h"
#include "store/records/PurchasingCustomExtensions.h"

namespace {

// The argument continues the sentence "the verification reply ...", so callers pass a verb phrase.
// Because this does not return, callers dereference what they have just tested without an else
// branch.
[[noreturn]] void RefuseReply(const std::string& what) {
    throw VerifyReceiptReplyException("the verification reply " + what);
}

// The result is never null, so callers dereference it directly.
const Engine::Json* RequiredMember(const Engine::Json& reply, const char* key) {
    const Engine::Json* value = Engine::JsonMember(reply, key);
    if (!value)
        RefuseReply(std::string("lacks \"") + key + "\"");
    return value;
}

// A whole number in the int32 range, given as a number or as its text.
int32_t ReplyWholeNumber(const Engine::Json& value, const char* key) {
    std::optional<int64_t> number = Engine::JsonNatural(&value);
    if (!number)
        if (const auto text = Engine::JsonString(&value)) {
            // A text that does not parse leaves number empty, so it ends in the same refusal
            // below, which names the key.
            try {
                number = Engine::ParseInt32(*text);
            } catch (const std::exception&) {
            }
        }
    // The value is held in 64 bits up to here, so 2147483648 is refused instead of being changed
    // by the cast.
    if (!number || *number < std::numeric_limits<int32_t>::min() ||
        *number > std::numeric_limits<int32_t>::max())
        RefuseReply(std::string("has a \"") + key + "\" that is no whole number");
    return static_cast<int32_t>(*number);
}

// A text when present; empty when absent.
std::string ReplyOptionalText(const Engine::Json& reply, const char* key) {
    const Engine::Json* value = Engine::JsonMember(reply, key);
    if (!value)
        return std::string();
    const auto text = Engine::JsonString(value);
    if (!text)
        RefuseReply(std::string("has a \"") + key + "\" that is no text");
    return *text;
}

// The backend's "dd/MM/yyyy HH:mm:ss", as UTC; none for any other text.
std::optional<Engine::DateTime> ReplyServerDate(const std::string& text) {
    // The length is tested first, which keeps the fixed indexes below inside the text.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // Takes digits alone, so a sign or a space fails the field. "07" gives 0 and then 0 * 10 + 7 =
    // 7, and with at most four digits the value cannot overflow.
    const auto digits = [&text](size_t at, size_t count, int32_t& value) {
        value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!digits(0, 2, day) || !digits(3, 2, month) || !digits(6, 4, year) || !digits(11, 2, hour) ||
        !digits(14, 2, minute) || !digits(17, 2, second))
        return std::nullopt;
    // Digits in the right places need not form a date: a month of 13 gets this far. An exception
    // from DateTime becomes "no date", like a wrong layout.
    try {
        return Engine::DateTime(year, month, day, hour, minute, second, Engine::DateTimeKind::Utc);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<ItemResponseData> ReplyContents(const Engine::Json& list) {
    if (!list.is_array())
        RefuseReply("has a \"contentsList\" that is no list");
    // Tested before the reserve, so the reply cannot choose how much memory is set aside.
    if (list.size() > VerifyReceiptResponseData::kMaxContentsItems)
        RefuseReply("lists more than " + std::to_string(VerifyReceiptResponseData::kMaxContentsItems) +
                    " items");
    std::vector<ItemResponseData> items;
    items.reserve(list.size());
    for (const Engine::Json& entry : list) {
        // FromText catches just VerifyReceiptReplyException, so an item's own exception is
        // rethrown as one. A single bad item refuses the whole list.
        try {
            items.emplace_back(entry);
        } catch (const std::exception& e) {
            RefuseReply(std::string("has an item that does not read: ") + e.what());
        }
        const double count = items.back().count;
        // NaN compares false with both bounds and would pass without the isfinite test. Zero and
        // kMaxItemCount itself are accepted.
        if (!std::isfinite(count) || count < 0 || count > VerifyReceiptResponseData::kMaxItemCount)
            RefuseReply("has an item whose count " + items.back().ToString() + " cannot be granted");
    }
    return items;
}

}  // namespace

VerifyReceiptResponseData::VerifyReceiptResponseData(const Engine::Json& reply,
                                                     const PlatformProduct* product) {
    transactionID = PurchasingCustomExtensions::GetReceiptOrderID(product);
    if (!reply.is_object())
        RefuseReply("is no object");
    const auto isVerified = Engine::JsonBool(RequiredMember(reply, "verified"));
    if (!isVerified)
        RefuseReply("has a \"verified\" that is no boolean");
    verified = *isVerified;
    reason = ReplyOptionalText(reply, "reason");
    success = ReplyWholeNumber(*RequiredMember(reply, "success"), "success");
    const auto time = Engine::JsonString(RequiredMember(reply, "serverTime"));
    if (!time)
        RefuseReply("has a \"serverTime\" that is no text");
    const std::optional<Engine::DateTime> date = ReplyServerDate(*time);
    if (!date)
        RefuseReply("has a \"serverTime\" that is no date");
    serverTime = *date;
    // Returning here leaves contentsList without a value and the product fields at their defaults.
    if (success != 1) {
        const auto field = Engine::JsonString(RequiredMember(reply, "errorField"));
        if (!field)
            RefuseReply("has an \"errorField\" that is no text");
        errorField = *field;
        return;
    }
    // gameType is read only beside a productType, and the promo members only when that type is
    // PRODUCT_TYPE_PROMO.
    if (Engine::JsonMember(reply, "productType")) {
        productType = ReplyOptionalText(reply, "productType");
        if (productType == PRODUCT_TYPE_PROMO) {
            promoType = ReplyOptionalText(reply, "promoType");
            if (const Engine::Json* count = Engine::JsonMember(reply, "promoMainItemCount"))
                promoMainItemCount = ReplyWholeNumber(*count, "promoMainItemCount");
            // -1 is the member's default for an absent count, so it is accepted when sent too; -2
            // is refused.
            if (promoMainItemCount < -1)
                RefuseReply("has a negative \"promoMainItemCount\"");
        }
        gameType = ReplyOptionalText(reply, "gameType");
    }
    // Set before the list is looked up, so a successful reply without one holds an empty list,
    // which differs from the missing value of a failed reply.
    contentsList.emplace();
    if (const Engine::Json* list = Engine::JsonMember(reply, "contentsList"))
        *contentsList = ReplyContents(*list);
}

std::optional<VerifyReceiptResponseData> VerifyReceiptResponseData::FromText(const std::string& text,
                                                                             const PlatformProduct* product,
                                                                             std::string& problem) {
    // Bounds the work of the parser; a text of exactly kMaxReplyBytes is still read.
    if (text.size() > kMaxReplyBytes) {
        problem = "the verification reply is over " + std::to_string(kMaxReplyBytes) + " bytes";
        return std::nullopt;
    }
    const std::optional<Engine::Json> reply = Engine::TryParseJson(text, &problem);
    if (!reply)
        return std::nullopt;
    // Refusals alone become a problem text; another kind of exception passes on to the caller.
    try {
        return VerifyReceiptResponseData(*reply, product);
    } catch (const VerifyReceiptReplyException& e) {
        problem = e.what();
        return std::nullopt;
    }
}
