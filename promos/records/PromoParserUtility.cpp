/*
 * Turns the loosely typed values of one promo object into strings, numbers, colours, dates and
 * lists. The typed readers share one path: look the key up, take its text with ValueText, then
 * hand that text to ProcessString or a parse function, which is why 5 and "5" read alike. Text
 * that does not parse gives an empty optional, or the minimum date for dates. The list readers
 * check shape and size first and throw PromoReplyError on a fault, so a caller gets a whole list
 * or none.
 */
#include "promos/records/PromoParserUtility.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/Debug.h"

namespace Features::Promos {

namespace {

using Engine::Json;

// The colour names the offer texts may use, lower case.
constexpr std::array<std::pair<std::string_view, Engine::Color>, 22> kColourNames{{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.f, 1}},
    {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
    {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
    {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.f, 0, 1}},
    {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
    {"maroon", {128 / 255.f, 0, 0, 1}},
    {"green", {0, 128 / 255.f, 0, 1}},
    {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
    {"navy", {0, 0, 128 / 255.f, 1}},
    {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
    {"magenta", {1, 0, 1, 1}},
}};

// The named character references the offer texts use.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kEntityNames{{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", "\xC2\xA0"},
    {"copy", "\xC2\xA9"},
    {"reg", "\xC2\xAE"},
    {"trade", "\xE2\x84\xA2"},
    {"hellip", "\xE2\x80\xA6"},
    {"mdash", "\xE2\x80\x94"},
    {"ndash", "\xE2\x80\x93"},
    {"euro", "\xE2\x82\xAC"},
    {"pound", "\xC2\xA3"},
    {"rsquo", "\xE2\x80\x99"},
    {"lsquo", "\xE2\x80\x98"},
}};

// The longest reference looked at: "&#x10FFFF;" and the longest name fit.
constexpr size_t kMaxEntityLength = 12;

// Compares the bytes directly, so the answer does not depend on the locale, and the bytes of a
// UTF-8 no-break space do not count as space.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Writes one code point as one to four bytes: the lead byte carries the length mark and the top
// bits, each following byte six more bits. 0x20AC takes the third branch and gives E2 82 AC, the
// euro sign. Surrogates and values past 0x10FFFF are not checked here; DecodeHtmlEntities filters
// them before the call.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Gives 0 to 15, or -1 for any other character, which the callers detect as a negative value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A shortened copy of outside text for a log line.
std::string ForLog(const std::string& text) {
    return text.size() <= 64 ? text : text.substr(0, 64) + "...";
}

std::string RealText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc())
        return "0";
    return std::string(buffer.data(), end);
}

const Json* Member(const Json& object, const std::string& key) {
    return Engine::JsonMember(object, key);
}

}  // namespace

std::optional<std::string> PromoParserUtility::ValueText(const Json* value) {
    if (!Engine::JsonIsPresent(value))
        return std::nullopt;
    std::string text;
    // Unsigned is asked before signed because is_number_integer is true for both kinds, and a
    // value above INT64_MAX fits uint64_t alone.
    if (value->is_string())
        text = value->get_ref<const std::string&>();
    else if (value->is_number_integer() && value->is_number_unsigned())
        text = std::to_string(value->get<uint64_t>());
    else if (value->is_number_integer())
        text = std::to_string(value->get<int64_t>());
    else if (value->is_number_float())
        text = RealText(value->get<double>());
    else if (value->is_boolean())
        text = value->get<bool>() ? "True" : "False";
    else
        text = Engine::WriteJson(*value);
    // Measured on the raw text, before ProcessString, which can only shorten it. The limit holds
    // for number, colour and date keys as well: an oversized text there throws instead of giving
    // the fallback.
    if (text.size() > kMaxTextBytes)
        throw PromoReplyError(
            "a text of " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxTextBytes),
            false);
    return text;
}

// The fallback is returned as passed, without ProcessString. A present but empty string stays
// empty and does not give the fallback.
std::string PromoParserUtility::GetString(const Json* object, const std::string& key,
                                          const std::string& fallback) {
    if (object == nullptr)
        return fallback;
    const std::optional<std::string> text = ValueText(Engine::JsonMember(object, key));
    return text ? ProcessString(*text) : fallback;
}

// Text that is no 32-bit integer, such as "2.5" or "3000000000", gives the fallback without a log
// line, unlike GetDouble.
int32_t PromoParserUtility::GetInteger(const Json* object, const std::string& key, int32_t fallback) {
    if (object == nullptr)
        return fallback;
    const std::optional<std::string> text = ValueText(Engine::JsonMember(object, key));
    if (!text)
        return fallback;
    return ParseInt32(*text).value_or(fallback);
}

double PromoParserUtility::GetDouble(const Json* object, const std::string& key, double fallback) {
    if (object == nullptr)
        return fallback;
    const std::optional<std::string> text = ValueText(Engine::JsonMember(object, key));
    if (!text)
        return fallback;
    const std::optional<double> value = ParseDouble(*text);
    if (!value) {
        Moorfield::Core::Debug::LogWarning("[PromoParser] \"" + key +
                                           "\" is not a finite number: " + ForLog(*text));
        return fallback;
    }
    return *value;
}

Engine::Color PromoParserUtility::GetColour(const Json* object, const std::string& key,
                                            Engine::Color fallback) {
    if (object == nullptr)
        return fallback;
    const std::optional<std::string> text = ValueText(Engine::JsonMember(object, key));
    if (!text)
        return fallback;
    return ParseHtmlColour(*text).value_or(fallback);
}

Engine::DateTime PromoParserUtility::GetDate(const Json* object, const std::string& key) {
    if (object == nullptr)
        return Engine::DateTime::MinValue();
    const std::optional<std::string> text = ValueText(Engine::JsonMember(object, key));
    if (!text)
        return Engine::DateTime::MinValue();
    // A malformed date ends as the same minimum date as an absent one, so a caller cannot tell the
    // two apart from the result.
    return ParseServerDateUTC(*text);
}

std::optional<int32_t> PromoParserUtility::ParseInt32(const std::string& text) {
    std::string_view digits = Trim(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // At most eleven digits, leading zeros included, keep the sum well inside int64_t. The range
    // can therefore be checked after the sign is applied, which lets "-2147483648" through while
    // "2147483648" gives none.
    if (digits.empty() || digits.size() > 11)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

std::optional<double> PromoParserUtility::ParseDouble(const std::string& text) {
    std::string_view number = Trim(text);
    // std::from_chars takes a leading minus but no leading plus, so the plus is dropped first.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    if (number.empty() || number.size() > 400)
        return std::nullopt;
    // Digits, one point, an exponent: no names ("NaN", "Infinity"), no group separators.
    for (const char c : number)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return std::nullopt;
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [last, error] = std::from_chars(number.data(), end, value);
    // from_chars stops at the first character that does not fit, so comparing last with end
    // rejects texts such as "1.5.2" or "1-2" that pass the character check. A value out of range,
    // such as "1e999", comes back as an error.
    if (error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string PromoParserUtility::ProcessString(const std::string& text) {
    if (text.empty())
        return text;
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Line breaks are replaced before references are decoded, so a backslash that comes out of
        // a reference is not read as an escape: "&#92;n" ends as a backslash and an n. A backslash
        // at the very end of the text is copied.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            lines += '\n';
            ++i;
        } else {
            lines += text[i];
        }
    }
    if (lines.find('&') == std::string::npos)
        return lines;
    return DecodeHtmlEntities(lines);
}

// One pass from left to right that does not scan its own output again, so "&amp;lt;" becomes
// "&lt;" and not "<". Anything that is not a known reference is kept as written.
std::string PromoParserUtility::DecodeHtmlEntities(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const size_t semicolon = text.find(';', i + 1);
        // The distance runs from the ampersand to the semicolon, 9 for "&#x10FFFF;". With no
        // semicolon in reach the ampersand is ordinary text.
        if (semicolon == std::string::npos || semicolon - i > kMaxEntityLength) {
            out += text[i++];
            continue;
        }
        const std::string_view name(text.data() + i + 1, semicolon - i - 1);
        bool decoded = false;
        if (name.size() >= 2 && name.front() == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            bool valid = !digits.empty();
            for (const char c : digits) {
                const int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                // code is tested before the next digit is added, so it is at most 0x10FFFF when
                // multiplied and cannot overflow 32 bits.
                if (digit < 0 || code > 0x10FFFF) {
                    valid = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + uint32_t(digit);
            }
            // No NUL, no surrogate halves, nothing past the last code point.
            if (valid && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                AppendUtf8(out, code);
                decoded = true;
            }
        } else {
            for (const auto& [entity, replacement] : kEntityNames)
                if (entity == name) {
                    out += replacement;
                    decoded = true;
                    break;
                }
        }
        if (decoded) {
            i = semicolon + 1;
        } else {
            // Just the ampersand is copied, not the stretch up to the semicolon, because a real
            // reference may start inside it. In "a & b &lt; c" the first ampersand pairs with the
            // semicolon of "&lt;" and fails, and the second is still decoded.
            out += text[i++];
        }
    }
    return out;
}

std::optional<Engine::Color> PromoParserUtility::ParseHtmlColour(const std::string& text) {
    if (text.empty() || text.size() > 32)
        return std::nullopt;
    if (text.front() == '#') {
        const std::string_view hex(text.data() + 1, text.size() - 1);
        std::array<int, 8> digits{};
        for (size_t i = 0; i < hex.size(); ++i) {
            // The index is tested first, so a ninth digit is refused before it could be written
            // past the array.
            if (i >= digits.size() || (digits[i] = HexDigit(hex[i])) < 0)
                return std::nullopt;
        }
        // Alpha starts at 1 and keeps that value in the forms without an alpha part. The factor 17
        // doubles a short digit: "#F80" gives 255, 8 * 17 = 136 and 0, the same as "#FF8800".
        std::array<float, 4> channels{1, 1, 1, 1};
        if (hex.size() == 3 || hex.size() == 4) {
            for (size_t i = 0; i < hex.size(); ++i)
                channels[i] = float(digits[i] * 17) / 255.f;
        } else if (hex.size() == 6 || hex.size() == 8) {
            for (size_t i = 0; i < hex.size() / 2; ++i)
                channels[i] = float(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.f;
        } else {
            return std::nullopt;
        }
        return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
    }
    // Names match in any letter case because the table is lower case. The cast to unsigned char is
    // needed, as std::tolower is undefined for negative char values.
    std::string lower;
    for (const char c : text)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, colour] : kColourNames)
        if (name == lower)
            return colour;
    return std::nullopt;
}

Engine::DateTime PromoParserUtility::ParseServerDateUTC(const std::string& text) {
    const auto fail = [&text] {
        Moorfield::Core::Debug::LogError("Failed to parse date from server " + ForLog(text) +
                                         ", not in expected format dd/MM/yyyy HH:mm:ss");
        return Engine::DateTime::MinValue();
    };
    // dd/MM/yyyy HH:mm:ss
    constexpr std::string_view kForm = "00/00/0000 00:00:00";
    // The exact length comes first because the loop and number() below index text by the positions
    // of kForm with no bounds check of their own.
    if (text.size() != kForm.size())
        return fail();
    for (size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 0 in kForm stands for any digit and the other characters for themselves, so
        // "05-03-2024 18:30:00" fails at its third character.
        if (kForm[i] == '0' ? !digit : text[i] != kForm[i])
            return fail();
    }
    const auto number = [&text](size_t at, size_t count) {
        int32_t value = 0;
        for (size_t i = at; i < at + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int32_t day = number(0, 2), month = number(3, 2), year = number(6, 4);
    const int32_t hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The shape alone lets through days that do not exist, such as 31/02/2024, where the month has
    // 29. The month is tested before DaysInMonth is called, so that call gets a month from 1 to
    // 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > Engine::DateTime::DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return fail();
    return Engine::DateTime(year, month, day, hour, minute, second, Engine::DateTimeKind::Utc);
}

// Both outputs are written on either path, replacing what the caller passed in. Without a
// productId, a missing or unreadable purchaseCost leaves DEFAULT_PURCHASE_COST.
void PromoParserUtility::GetProductIdAndCost(const Json& promo, std::string& productId, double& cost) {
    if (Engine::JsonIsPresent(Member(promo, "productId"))) {
        productId = GetString(&promo, "productId", std::string());
        cost = 0;
        return;
    }
    productId.clear();
    cost = GetDouble(&promo, "purchaseCost", DEFAULT_PURCHASE_COST);
}

// An absent list gives an empty result, but one bad element throws and discards the items read so
// far. The item texts come straight from ValueText, so, unlike titles or triggers, they keep
// escapes and references undecoded.
std::vector<ItemResponseData> PromoParserUtility::GetItemResponseDataList(const Json& promo) {
    std::vector<ItemResponseData> items;
    const Json* list = Member(promo, "contentsList");
    if (list == nullptr)
        return items;
    if (!list->is_array())
        throw PromoReplyError("\"contentsList\" is not an array", false);
    if (list->size() > kMaxListItems)
        throw PromoReplyError("\"contentsList\" holds " + std::to_string(list->size()) +
                                  " items, more than " + std::to_string(kMaxListItems),
                              false);
    for (const Json& element : *list) {
        if (!element.is_object())
            throw PromoReplyError("an item of \"contentsList\" is not an object", false);
        // With presence settled here, the value_or defaults below are not reached. A missing key
        // is reported as unusable, whereas a wrong type, size or count is not.
        for (const char* key : {"rewardType", "cardType", "gameType", "dataId", "displayName", "count"})
            if (!Engine::JsonIsPresent(Member(element, key)))
                throw PromoReplyError(std::string("an item of \"contentsList\" has no \"") + key + "\"",
                                      true);
        ItemResponseData item;
        item.rewardType = ValueText(Member(element, "rewardType")).value_or(std::string());
        item.cardType = ValueText(Member(element, "cardType")).value_or(std::string());
        item.gameType = ValueText(Member(element, "gameType")).value_or(std::string());
        item.dataId = ValueText(Member(element, "dataId")).value_or(std::string());
        item.displayName = ValueText(Member(element, "displayName")).value_or(std::string());
        const std::string countText = ValueText(Member(element, "count")).value_or(std::string());
        const std::optional<double> count = ParseDouble(countText);
        // A count that is not a number, or one that would take items away, is no item.
        if (!count || *count < 0)
            throw PromoReplyError("an item of \"contentsList\" has the count " + ForLog(countText), false);
        item.count = *count;
        items.push_back(std::move(item));
    }
    return items;
}

std::string PromoParserUtility::GetDescription(const Json& promo, int32_t number) {
    return GetString(&promo, "description" + std::to_string(number), std::string());
}

std::map<int32_t, std::vector<int32_t>> PromoParserUtility::GetFallbackAssociations(const Json& promo) {
    std::map<int32_t, std::vector<int32_t>> associations;
    const Json* object = Engine::JsonObject(promo, "fallbackAssociations");
    if (object == nullptr)
        return associations;
    if (object->size() > kMaxListItems)
        throw PromoReplyError(
            "\"fallbackAssociations\" holds more than " + std::to_string(kMaxListItems) + " keys", false);
    for (const auto& [key, value] : object->items()) {
        const std::optional<int32_t> standIn = ParseInt32(key);
        if (!standIn)
            continue;
        std::optional<std::string> text = ValueText(&value);
        const int32_t target = text ? ParseInt32(*text).value_or(INT32_MIN) : INT32_MIN;
        associations[target].push_back(*standIn);
    }
    return associations;
}

std::optional<std::string> PromoParserUtility::GetPromoName(const Json& promo) {
    if (!promo.is_object())
        return std::nullopt;
    // The first of the two keys that exists decides. If internalTitle is there but is neither a
    // string nor a number, null included, the answer is none and promoName is not tried.
    for (const char* key : {"internalTitle", "promoName"}) {
        const auto found = promo.find(key);
        if (found == promo.end())
            continue;
        const Json& value = *found;
        if (value.is_string() || value.is_number())
            return ValueText(&value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<Trigger> PromoParserUtility::GetTriggers(const Json& promo) {
    std::vector<Trigger> triggers;
    const Json* list = Member(promo, "triggers");
    if (list == nullptr)
        return triggers;
    if (!list->is_array())
        throw PromoReplyError("\"triggers\" is not an array", false);
    if (list->size() > kMaxListItems)
        throw PromoReplyError("\"triggers\" holds more than " + std::to_string(kMaxListItems) + " triggers",
                              false);
    for (const Json& element : *list) {
        if (!element.is_object())
            throw PromoReplyError("a trigger is not an object", false);
        for (const char* key : {"triggerType", "triggerValue"})
            if (!Engine::JsonIsPresent(Member(element, key)))
                throw PromoReplyError(std::string("a trigger has no \"") + key + "\"", true);
        // GetString decodes escapes and references in both texts. Its empty fallback is not
        // reached, since both keys were found present above.
        triggers.push_back(Trigger{GetString(&element, "triggerType", std::string()),
                                   GetString(&element, "triggerValue", std::string())});
    }
    return triggers;
}

}  // namespace Features::Promos
