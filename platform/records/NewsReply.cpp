/*
 * Turns a JSON reply into news records and the highest id among them. ParseNews walks the items in
 * order and stops at the first bad field, leaving a reason that names the item by its index from
 * zero. The helpers check type and size before a value is copied. A caller must tell apart an
 * empty list, which is a normal answer, and no value, which is a refusal.
 */
#include "platform/records/NewsReply.h"

#include <algorithm>
#include <limits>

namespace NewsReply {

namespace {

// Unsigned numbers are tested first because is_number_integer is true for them as well, and one
// beyond the signed 64-bit range would not survive the signed read. 7 and "7" both give 7; 7.0 is
// a floating number and gives none.
std::optional<int32_t> IdOf(const Engine::Json& value) {
    if (value.is_number_unsigned()) {
        const uint64_t id = value.get<uint64_t>();
        if (id > uint64_t(std::numeric_limits<int32_t>::max()))
            return std::nullopt;
        return int32_t(id);
    }
    if (value.is_number_integer()) {
        const int64_t id = value.get<int64_t>();
        if (id < 0 || id > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return int32_t(id);
    }
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Ten digits are enough for INT32_MAX and keep the sum below within 64 bits, at most
    // 9999999999. Leading zeros count towards the length.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    int64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + (c - '0');
    }
    if (id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(id);
}

// Returns false so that a check can report and fail in one statement; a null `why` drops the
// reason.
bool Fail(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return false;
}

// `out` is written only on success. An empty text passes, and the length is measured on a
// reference, so an oversized text is never copied.
bool Text(const Engine::Json& item, const char* key, size_t most, std::string& out, std::string* why,
          size_t index) {
    const auto it = item.find(key);
    if (it == item.end() || !it->is_string())
        return Fail(why, "item " + std::to_string(index) + ": \"" + key + "\" is missing or no text");
    if (it->get_ref<const std::string&>().size() > most)
        return Fail(why, "item " + std::to_string(index) + ": \"" + key + "\" is longer than " +
                             std::to_string(most) + " bytes");
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<Parsed> ParseNews(const Engine::Json& reply, std::string* why) {
    Parsed parsed;
    if (!reply.is_object())
        return parsed;
    const auto list = reply.find(NEWS_KEY);
    // Nothing to show is no error: `why` stays untouched and latestNewsId keeps its default.
    if (list == reply.end() || !list->is_array() || list->empty())
        return parsed;
    if (list->size() > kMaxItems) {
        Fail(why, "the reply holds more than " + std::to_string(kMaxItems) + " items");
        return std::nullopt;
    }
    size_t index = 0;
    for (const Engine::Json& item : *list) {
        if (!item.is_object()) {
            Fail(why, "item " + std::to_string(index) + " is no object");
            return std::nullopt;
        }
        NewsData data;
        const auto id = item.find(NEWS_ID_KEY);
        const std::optional<int32_t> number = id == item.end() ? std::nullopt : IdOf(*id);
        if (!number) {
            Fail(why, "item " + std::to_string(index) + ": \"newsId\" is missing or no whole number from 0");
            return std::nullopt;
        }
        data.id = *number;
        const auto force = item.find(NEWS_FORCE_VIEW_KEY);
        if (force == item.end() || !force->is_boolean()) {
            Fail(why, "item " + std::to_string(index) + ": \"forceView\" is missing or not true or false");
            return std::nullopt;
        }
        data.forceView = force->get<bool>();
        // The checks short-circuit, so `why` names the first text that failed.
        if (!Text(item, NEWS_IMAGE_URL_KEY, kMaxFieldBytes, data.imageUrl, why, index) ||
            !Text(item, NEWS_TEXT_KEY, kMaxTextBytes, data.text, why, index) ||
            !Text(item, NEWS_BUTTON_TEXT_KEY, kMaxFieldBytes, data.buttonText, why, index) ||
            !Text(item, NEWS_BUTTON_URL_KEY, kMaxFieldBytes, data.buttonUrl, why, index))
            return std::nullopt;
        // Items may come in any order: ids 4, 9 and 7 give 9.
        parsed.latestNewsId = std::max(parsed.latestNewsId, data.id);
        parsed.news.push_back(std::move(data));
        ++index;
    }
    return parsed;
}

}  // namespace NewsReply
