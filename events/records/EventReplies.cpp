/*
 * Turns the backend's JSON replies into event records, and milestone entries back into JSON for
 * the cache. Small helpers first bring loosely typed values to text or whole numbers; the readers
 * then check shape and range and answer with an empty optional when a reply does not read. The
 * cache uses the same entry form as the milestone reply, so from_json passes its input through
 * ReadMilestones and has the same limits. Unlike the readers, it reports failure by throwing.
 */
#include "events/records/EventReplies.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "engine/Format.h"

using Moorfield::Core::Debug;

namespace {

// The caller must make sure that at + count lies within the text. `out` is written only when all
// the characters are digits, and the callers' at most four digits cannot overflow it.
bool ReadDigits(const std::string& text, size_t at, size_t count, int32_t& out) {
    int32_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // The cast matters: std::isdigit is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A text value, or a number or boolean written as text; none for anything else.
std::optional<std::string> Text(const Engine::Json* value) {
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    if (value->is_number() || value->is_boolean())
        return Engine::WriteJson(*value);
    return std::nullopt;
}

// Accepts a JSON integer, or text of digits with an optional sign. A JSON number with a fraction
// part, even 3.0, is neither and gives none.
std::optional<int32_t> WholeNumber(const Engine::Json* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number_integer()) {
        // An unsigned number above INT64_MAX would wrap when read as signed: 18446744073709551615
        // would become -1 and pass the range check. Pinning it to INT64_MAX makes that check
        // refuse it.
        const int64_t number = value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(INT64_MAX)
                                   ? INT64_MAX
                                   : value->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return int32_t(number);
    }
    if (!value->is_string())
        return std::nullopt;
    const std::string text = value->get<std::string>();
    size_t i = 0;
    // The comma expression also moves `i` past the sign: "-12" leaves i at 1 and negative true,
    // "+12" leaves i at 1 and negative false.
    const bool negative =
        !text.empty() && (text[0] == '-' || text[0] == '+') ? (i = 1, text[0] == '-') : false;
    // Refuses empty text and a lone sign. Ten digits are enough for any int32_t and keep the sum
    // below far inside int64_t; leading zeros count towards the ten.
    if (i >= text.size() || text.size() - i > 10)
        return std::nullopt;
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    number = negative ? -number : number;
    // Checked after the sign is applied, because the range is not symmetric: "-2147483648" fits
    // while "2147483648" does not.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(number);
}

// Accepts three shapes: an array (its first element), a single entry given directly, recognised by
// one of its keys, or an object of entries (the first value that is an object). The result points
// into `urls`, so it must not outlive it.
const Engine::Json* FirstEntry(const Engine::Json& urls) {
    if (urls.is_array())
        return urls.empty() ? nullptr : &urls.front();
    if (!urls.is_object())
        return nullptr;
    if (urls.contains("eventId") || urls.contains("startDate") || urls.contains("expireDate"))
        return &urls;
    for (const auto& [key, value] : urls.items())
        if (value.is_object())
            return &value;
    return nullptr;
}

}  // namespace

namespace EventReplies {

Engine::DateTime ReadUtcDate(const std::string& text) {
    int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, so the fixed positions here and in the ReadDigits calls below
    // stay inside the text.
    const bool shaped = text.size() == 19 && text[2] == '/' && text[5] == '/' && text[10] == ' ' &&
                        text[13] == ':' && text[16] == ':';
    if (shaped && ReadDigits(text, 0, 2, day) && ReadDigits(text, 3, 2, month) &&
        ReadDigits(text, 6, 4, year) && ReadDigits(text, 11, 2, hour) && ReadDigits(text, 14, 2, minute) &&
        ReadDigits(text, 17, 2, second)) {
        // The digit checks let a month of 13 through. If the constructor throws for such parts,
        // the exception ends here and the text takes the same logged path as a misshapen one.
        try {
            return Engine::DateTime(year, month, day, hour, minute, second, Engine::DateTimeKind::Utc);
        } catch (const std::exception&) {
        }
    }
    // The quoted text is cut to 40 characters, so a long value from the backend cannot flood the
    // log.
    Debug::LogError("EventReplies: the date \"" + text.substr(0, 40) +
                    "\" is not in the form dd/MM/yyyy HH:mm:ss; it reads as the minimum date.");
    return Engine::DateTime::MinValue();
}

std::optional<EventWindow> ReadEventData(const Engine::Json& reply) {
    const Engine::Json* urls = Engine::JsonMember(reply, "eventUrls");
    if (urls == nullptr)
        return std::nullopt;
    EventWindow window;
    if (const Engine::Json* entry = FirstEntry(*urls)) {
        // An absent date leaves the window's default without a log line; a date that is present
        // but misshapen is logged by ReadUtcDate.
        if (const auto start = Text(Engine::JsonMember(*entry, "startDate")))
            window.utcStart = ReadUtcDate(*start);
        if (const auto end = Text(Engine::JsonMember(*entry, "expireDate")))
            window.utcEnd = ReadUtcDate(*end);
        window.eventId = Text(Engine::JsonMember(*entry, "eventId")).value_or("");
    }
    return window;
}

std::optional<Teaser> ReadTeaser(const Engine::Json& reply) {
    const auto message = Text(Engine::JsonMember(reply, "msg"));
    const auto season = WholeNumber(Engine::JsonMember(reply, "season"));
    const auto start = Text(Engine::JsonMember(reply, "dateStart"));
    const auto end = Text(Engine::JsonMember(reply, "dateEnd"));
    // Missing texts end quietly, before the season is looked at, so the error below is logged only
    // for a teaser that is otherwise complete. A misshapen date does not reject the teaser.
    if (!message || !start || !end)
        return std::nullopt;
    if (!season) {
        Debug::LogError("EventReplies: the teaser's season is not a whole number; the teaser is not shown.");
        return std::nullopt;
    }
    return Teaser{*message, ReadUtcDate(*start), ReadUtcDate(*end), *season};
}

std::optional<EventMilestoneResponseData> ReadMilestone(const Engine::Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    EventMilestoneResponseData data;
    const auto threshold = Text(Engine::JsonMember(entry, "threshold"));
    double amount = 0;
    // The threshold may be a number or numeric text. The finite test is needed beside the sign
    // test, because NaN is not below zero and would pass that one.
    if (!threshold || !Engine::TryParseDouble(*threshold, amount) || !std::isfinite(amount) || amount < 0)
        return std::nullopt;
    data.threshold = amount;
    const Engine::Json* featured = Engine::JsonMember(entry, "isFeatured");
    // Takes a JSON boolean or the words in any letter case, such as "True". A number such as 1
    // becomes the text "1" and rejects the entry, as does a missing flag.
    if (featured != nullptr && featured->is_boolean()) {
        data.isFeatured = featured->get<bool>();
    } else if (const auto text = Text(featured)) {
        const std::string lower = Lower(*text);
        if (lower != "true" && lower != "false")
            return std::nullopt;
        data.isFeatured = lower == "true";
    } else {
        return std::nullopt;
    }
    const Engine::Json* scene = Engine::JsonMember(entry, "plotpointId");
    if (scene != nullptr) {
        if (!scene->is_string())
            return std::nullopt;
        data.plotpointId = scene->get<std::string>();
    }
    const Engine::Json* reward = Engine::JsonMember(entry, "reward");
    if (reward == nullptr || !reward->is_object())
        return std::nullopt;
    // Building an item from JSON may throw; catching it here turns a bad item into an unreadable
    // entry and keeps the reader free of exceptions.
    try {
        data.reward = ItemResponseData(*reward);
        const Engine::Json* fallback = Engine::JsonMember(entry, "fallback");
        // An object is read as the fallback and an array counts as having none; text, a number or
        // a boolean rejects the whole entry.
        if (fallback != nullptr && fallback->is_object()) {
            data.fallback = ItemResponseData(*fallback);
            data.hasFallback = true;
        } else if (fallback != nullptr && !fallback->is_array()) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!std::isfinite(data.reward.count) || (data.hasFallback && !std::isfinite(data.fallback.count)))
        return std::nullopt;
    return data;
}

std::optional<std::vector<EventMilestoneResponseData>> ReadMilestones(const Engine::Json& reply) {
    const Engine::Json* list = Engine::JsonMember(reply, "eventMilestones");
    if (list == nullptr || !list->is_array()) {
        Debug::LogError("EventReplies: the milestone reply has no list \"eventMilestones\".");
        return std::nullopt;
    }
    // Tested before anything is reserved or parsed, so an oversized reply costs no further work.
    if (list->size() > kMaxMilestones) {
        Debug::LogError("EventReplies: the milestone reply holds more than " +
                        std::to_string(kMaxMilestones) + " milestones; it is not used.");
        return std::nullopt;
    }
    std::vector<EventMilestoneResponseData> entries;
    entries.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        std::optional<EventMilestoneResponseData> entry = ReadMilestone((*list)[i]);
        if (!entry) {
            Debug::LogError("EventReplies: milestone " + std::to_string(i) +
                            " of the reply does not read; the list is not used.");
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

namespace {

// The shortest text that reads back the same number (amounts here are finite).
std::string NumberText(double value) {
    char buffer[64];
    // std::to_chars ignores the locale and writes no terminating zero, hence the string built from
    // the range. It picks the shorter notation, so 1000000 is written as "1e+06".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

Engine::Json WriteItem(const ItemResponseData& item) {
    Engine::Json json = Engine::Json::object();
    json["rewardType"] = item.rewardType;
    json["cardType"] = item.cardType;
    json["gameType"] = item.gameType;
    json["dataId"] = item.dataId;
    json["displayName"] = item.displayName;
    json["count"] = NumberText(item.count);
    return json;
}

}  // namespace

Engine::Json WriteMilestone(const EventMilestoneResponseData& entry) {
    Engine::Json json = Engine::Json::object();
    json["threshold"] = NumberText(entry.threshold);
    json["isFeatured"] = entry.isFeatured;
    json["plotpointId"] = entry.plotpointId ? Engine::Json(*entry.plotpointId) : Engine::Json(nullptr);
    json["reward"] = WriteItem(entry.reward);
    json["fallback"] = entry.hasFallback ? WriteItem(entry.fallback) : Engine::Json(nullptr);
    return json;
}

}  // namespace EventReplies

void to_json(Engine::Json& json, const EventMilestoneListCache& cache) {
    json = Engine::Json::object();
    json["eventId"] = cache._eventId;
    Engine::Json list = Engine::Json::array();
    // Entries are written in stored order, which ReadMilestones keeps when the file is read back.
    for (const EventMilestoneResponseData& entry : cache.eventMilestones())
        list.push_back(EventReplies::WriteMilestone(entry));
    json["eventMilestones"] = std::move(list);
}

void from_json(const Engine::Json& json, EventMilestoneListCache& cache) {
    if (!json.is_object())
        throw Engine::JsonException("the milestone list cache is not an object");
    const Engine::Json* id = Engine::JsonMember(json, "eventId");
    if (id != nullptr && !id->is_string())
        throw Engine::JsonException("the milestone list cache's event id is not a text");
    // An empty file store writes "{}": the empty cache.
    if (Engine::JsonMember(json, "eventMilestones") == nullptr) {
        // Replaces the whole cache, so entries it held before do not survive next to the new id.
        cache = EventMilestoneListCache{};
        cache._eventId = id ? id->get<std::string>() : std::string();
        return;
    }
    auto entries = EventReplies::ReadMilestones(json);
    if (!entries)
        throw Engine::JsonException("the milestone list cache's entries do not read");
    // The cache is changed only after the id and all entries have been accepted, so the throws
    // above leave its earlier content as it was.
    cache._eventId = id ? id->get<std::string>() : std::string();
    cache._eventMilestones._eventMilestoneList = std::move(*entries);
}
