/*
 * Turns a web-shop reply into typed store items, refusing what it cannot rely on. ParseXsollaReply
 * checks the body's size and nesting and yields JSON; the XsollaStoreItems constructor then walks
 * it, and each nested object is read by its own type's constructor. Scalars pass through
 * XsollaValueText, so a number or boolean is accepted where a text is expected. Identity fields
 * are strict and throw XsollaReplyError, while limit counts fall back to 0. Prices are kept as
 * text and become numbers only when IPrice is asked for an amount.
 */
#include "webshop/records/XsollaStoreItems.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/Format.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

// Joins the place and the reason into one message, such as: item has no "sku".
[[noreturn]] void Refuse(std::string_view where, std::string_view why) {
    throw XsollaReplyError("#Xsolla# Unreadable web-shop reply: " + std::string(where) + " " +
                           std::string(why));
}

// The member of an object; none when the key is absent (a null member is there).
const Engine::Json* Find(const Engine::Json& object, const char* key) {
    // A non-object counts as having no members, so Required reports a missing key for it instead
    // of failing inside the JSON library.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The reference points into `object`, which must outlive it. A null member passes; each caller
// decides what null means.
const Engine::Json& Required(const Engine::Json& object, const char* key, std::string_view where) {
    const Engine::Json* member = Find(object, key);
    if (!member)
        Refuse(where, std::string("has no \"") + key + "\"");
    return *member;
}

std::string Where(std::string_view where, const char* key) {
    return std::string(where) + "." + key;
}

// A required text; null gives `ifNull`.
std::string RequiredText(const Engine::Json& object, const char* key, std::string_view where,
                         const char* ifNull = "") {
    // A numeric member is accepted as its digits: "sku": 42 gives "42".
    const auto text = XsollaValueText(Required(object, key, where), Where(where, key));
    return text ? *text : ifNull;
}

// Turns the parser's exception into an empty result, so the caller can report the failure with the
// field's path.
std::optional<int32_t> Int32Of(const std::string& text) {
    try {
        return Engine::ParseInt32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A required 32-bit integer; null gives 0.
int32_t RequiredInt(const Engine::Json& object, const char* key, std::string_view where) {
    const auto text = XsollaValueText(Required(object, key, where), Where(where, key));
    if (!text)
        return 0;
    // The value goes through text, so 12 and "12" both read as 12.
    const auto value = Int32Of(*text);
    if (!value)
        Refuse(Where(where, key), "is not a 32-bit integer: \"" + text->substr(0, 32) + "\"");
    return *value;
}

// An optional count: absent, null, not an integer or below zero reads as 0.
template <class T>
T LenientCount(const Engine::Json& object, const char* key, std::string_view where) {
    const Engine::Json* member = Find(object, key);
    // Objects and arrays must be sorted out here, because XsollaValueText throws on them and would
    // make a lenient field refuse the reply.
    if (!member || member->is_null() || member->is_object() || member->is_array())
        return 0;
    const auto text = XsollaValueText(*member, Where(where, key));
    if (!text)
        return 0;
    try {
        const int64_t value = Engine::ParseInt64(*text);
        // The upper bound depends on T: 3000000000 reads as 0 for an int32_t count but is kept for
        // an int64_t.
        if (value < 0 || value > int64_t(std::numeric_limits<T>::max()))
            return 0;
        return static_cast<T>(value);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// Each non-null element of an optional list (anything but an array reads as none).
template <class T>
std::vector<T> OptionalList(const Engine::Json& object, const char* key, std::string_view where) {
    std::vector<T> out;
    const Engine::Json* list = Find(object, key);
    if (!list || !list->is_array())
        return out;
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Engine::Json& element = (*list)[i];
        if (element.is_null())
            continue;
        // The index is the position in the reply's own array, skipped nulls included, so it can be
        // found in the received text.
        const std::string at = Where(where, key) + "[" + std::to_string(i) + "]";
        if (!element.is_object())
            Refuse(at, "is not an object");
        try {
            out.emplace_back(element);
        } catch (const XsollaReplyError& e) {
            // Each level adds its place, innermost first. A bad second value in an item's first
            // attribute ends in "(at attributes.values[1]) (at item.attributes[0])".
            throw XsollaReplyError(std::string(e.what()) + " (at " + at + ")");
        }
    }
    return out;
}

// No text or an empty one is a price of 0. Other unreadable text throws std::invalid_argument,
// which handlers of XsollaReplyError should not be assumed to catch.
float ReadAmount(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return 0;
    double value = 0;
    // The range is checked while the value is still a double, since converting one beyond float's
    // range is undefined.
    if (!Engine::TryParseDouble(*text, value) || !std::isfinite(value) ||
        std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw std::invalid_argument("#Xsolla# The price \"" + text->substr(0, 32) + "\" is not a number");
    return static_cast<float>(value);
}

}  // namespace

Engine::Json ParseXsollaReply(std::string_view body) {
    if (body.size() > kMaxXsollaReplyBytes)
        throw XsollaReplyError("#Xsolla# The web-shop reply is larger than " +
                               std::to_string(kMaxXsollaReplyBytes) + " bytes");
    // Measures the nesting with a flat loop before the parser runs, so an overly deep body is
    // refused without being parsed. Brackets inside strings don't count: {"a":"[["} has depth 1.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxXsollaReplyDepth)
                throw XsollaReplyError("#Xsolla# The web-shop reply nests deeper than " +
                                       std::to_string(kMaxXsollaReplyDepth) + " levels");
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    std::string why;
    // The scan above checks nothing but depth; unbalanced brackets and other syntax errors are
    // left to the parser.
    auto parsed = Engine::TryParseJson(body, &why);
    if (!parsed)
        throw XsollaReplyError("#Xsolla# The web-shop reply is not JSON: " + why);
    return std::move(*parsed);
}

// Null gives no text, which callers tell apart from an empty one. Booleans come out capitalised,
// "True" or "False", so a reader must compare them without regard to case, as is_free does.
std::optional<std::string> XsollaValueText(const Engine::Json& value, std::string_view where) {
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "True" : "False";
    // Unsigned values are read as uint64_t, so those above the int64_t maximum keep their digits.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? std::to_string(value.get<uint64_t>())
                                          : std::to_string(value.get<int64_t>());
    if (value.is_number_float())
        return Engine::FormatArg(value.get<double>()).ToString();
    Refuse(where, "is not a text, number or boolean");
}

// Parses the stored text at each call and can throw. XsollaPrice does not check that an amount is
// numeric, so a malformed one shows up here and not while the reply is read.
float IPrice::GetAmount() const {
    return ReadAmount(Amount());
}

float IPrice::GetAmountWithoutDiscount() const {
    return ReadAmount(AmountWithoutDiscount());
}

// An absent or null price leaves the members at their initial values. Once there is a price object
// all three keys must exist, though each may be null: a null amount becomes "0", a null currency
// the empty text.
XsollaPrice::XsollaPrice(const Engine::Json* json) {
    if (!json || json->is_null())
        return;
    if (!json->is_object())
        Refuse("price", "is not an object");
    const auto amount = XsollaValueText(Required(*json, "amount", "price"), "price.amount");
    const auto withoutDiscount =
        XsollaValueText(Required(*json, "amount_without_discount", "price"), "price.amount_without_discount");
    const auto currency = XsollaValueText(Required(*json, "currency", "price"), "price.currency");
    _amount = amount ? *amount : "0";
    _amountWithoutDiscount = withoutDiscount ? *withoutDiscount : "0";
    _currency = currency ? *currency : "";
}

XsollaStoreContent::XsollaStoreContent(const Engine::Json& json) {
    Name = RequiredText(json, "name", "content");
    Quantity = RequiredInt(json, "quantity", "content");
    // Unlike the limit counts, a negative quantity refuses the reply instead of reading as 0.
    if (Quantity < 0)
        Refuse("content.quantity", "is below zero: " + std::to_string(Quantity));
}

XsollaStoreItemAttribute::XsollaValuePair::XsollaValuePair(const Engine::Json& json) {
    // An empty object {} is accepted as a pair without id or value; with any member present, both
    // keys are required.
    if (json.is_object() && json.empty())
        return;
    ExternalID = RequiredText(json, "external_id", "values");
    Value = RequiredText(json, "value", "values");
}

XsollaStoreItemAttribute::XsollaStoreItemAttribute(const Engine::Json& json) {
    ExternalID = RequiredText(json, "external_id", "attributes");
    Name = RequiredText(json, "name", "attributes");
    Values = OptionalList<XsollaValuePair>(json, "values", "attributes");
}

// Null means no schedule. In a schedule object interval_type is required, while an unusable
// reset_next_date reads as 0.
XsollaStoreItemLimits::XsollaPerUser::XsollaRecurrentSchedule::XsollaRecurrentSchedule(
    const Engine::Json& json) {
    if (json.is_null())
        return;
    if (!json.is_object())
        Refuse("limits.per_user.recurrent_schedule", "is not an object");
    IntervalType = RequiredText(json, "interval_type", "limits.per_user.recurrent_schedule");
    ResetNextDate = LenientCount<int64_t>(json, "reset_next_date", "limits.per_user.recurrent_schedule");
}

XsollaStoreItemLimits::XsollaPerUser::XsollaPerUser(const Engine::Json& json) {
    if (json.is_null())
        return;
    if (!json.is_object())
        Refuse("limits.per_user", "is not an object");
    Available = LenientCount<int32_t>(json, "available", "limits.per_user");
    Total = LenientCount<int32_t>(json, "total", "limits.per_user");
    // An absent schedule and a null one end the same way: Find returns nullptr for the first, and
    // the constructor returns early for the second.
    const Engine::Json* schedule = Find(json, "recurrent_schedule");
    RecurrentSchedule = schedule ? XsollaRecurrentSchedule(*schedule) : XsollaRecurrentSchedule();
}

XsollaStoreItemLimits::XsollaStoreItemLimits(const Engine::Json& json) {
    if (json.is_null())
        return;
    if (!json.is_object())
        Refuse("limits", "is not an object");
    const Engine::Json* perUser = Find(json, "per_user");
    PerUser = perUser ? XsollaPerUser(*perUser) : XsollaPerUser();
}

// Null leaves a default item. Otherwise item_id, sku, name, is_free and image_url must be present,
// while content, attributes, price and limits may be missing.
XsollaStoreItem::XsollaStoreItem(const Engine::Json& json) {
    if (json.is_null())
        return;
    if (!json.is_object())
        Refuse("item", "is not an object");
    ItemID = RequiredInt(json, "item_id", "item");
    SKU = RequiredText(json, "sku", "item");
    Name = RequiredText(json, "name", "item");
    Content = OptionalList<XsollaStoreContent>(json, "content", "item");
    Attributes = OptionalList<XsollaStoreItemAttribute>(json, "attributes", "item");
    // Accepts a boolean or its word in any case, with spaces around it: true, "true" and " TRUE "
    // all set IsFree. The number 1 becomes "1" and is refused; null keeps the default.
    const auto isFree = XsollaValueText(Required(json, "is_free", "item"), "item.is_free");
    if (isFree) {
        std::string word = Trimmed(*isFree);
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "true")
            IsFree = true;
        else if (word != "false")
            Refuse("item.is_free", "is not a boolean: \"" + isFree->substr(0, 32) + "\"");
    }
    Price = XsollaPrice(Find(json, "price"));
    ImageURL = RequiredText(json, "image_url", "item");
    if (const Engine::Json* limits = Find(json, "limits"))
        Limits = XsollaStoreItemLimits(*limits);
}

// A null pointer gives an empty result without an error. One unreadable item refuses the whole
// reply, not just that item.
XsollaStoreItems::XsollaStoreItems(const Engine::Json* json) {
    if (!json)
        return;
    if (!json->is_object())
        Refuse("reply", "is not an object");
    const Engine::Json& hasMore = Required(*json, "has_more", "reply");
    // Stricter than is_free: the word "true" as a string is refused here.
    if (!hasMore.is_boolean())
        Refuse("reply.has_more", "is not a boolean");
    const Engine::Json& items = Required(*json, "items", "reply");
    if (!items.is_array())
        Refuse("reply.items", "is not an array");
    std::vector<XsollaStoreItem> read;
    read.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        try {
            // A null element is not skipped as in OptionalList; it adds a default item, so Items
            // keeps the reply's length and positions.
            read.emplace_back(items[i]);
        } catch (const XsollaReplyError& e) {
            throw XsollaReplyError(std::string(e.what()) + " (item " + std::to_string(i) + ")");
        }
    }
    HasMore = hasMore.get<bool>();
    Items = std::move(read);
}

}  // namespace Moorfield::Services::ExternalPayment
