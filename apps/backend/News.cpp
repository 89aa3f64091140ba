/*
 * Keeps the news list in the database's news table, one JSON text per item under its newsId.
 * SetItem passes a body through Checked, which throws std::invalid_argument on the first broken
 * rule, so a refused item never reaches the table. Reply reads the rows back in newsId order and
 * leaves out those that do not parse to an object. RemoveItem deletes by the same id that IdOf
 * validates.
 */
#include "apps/backend/News.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "apps/backend/Server.h"

namespace Backend::News {

using json = nlohmann::ordered_json;

namespace {

constexpr int kMaxStoredDepth = 4;

// A missing key, a fraction and a float such as 5.0 all get the same refusal. Unsigned values are
// compared before the signed conversion, which would turn 18446744073709551615 into -1.
std::int64_t IdOf(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer() ||
        (it->is_number_unsigned() &&
         it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max())))
        throw std::invalid_argument(std::string("\"") + key +
                                    "\" must be a whole number from 0 to 2147483647");
    const std::int64_t id = it->get<std::int64_t>();
    if (id < 0 || id > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument(std::string("\"") + key +
                                    "\" must be a whole number from 0 to 2147483647");
    return id;
}

// The limit counts bytes, not characters, so "é" in UTF-8 uses two. An empty text passes, but a
// missing member does not.
std::string TextMember(const json& item, const char* key, std::size_t most) {
    const auto it = item.find(key);
    if (it == item.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    const std::string text = it->get<std::string>();
    if (text.size() > most)
        throw std::invalid_argument(std::string("\"") + key + "\" is longer than " + std::to_string(most) +
                                    " bytes");
    return text;
}

bool IsOpenableLink(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const std::string prefix = scheme;
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

}  // namespace

json Checked(const json& item) {
    if (!item.is_object())
        throw std::invalid_argument("\"item\" must be an object");
    for (const auto& [key, value] : item.items()) {
        (void)value;
        if (key != "newsId" && key != "forceView" && key != "imageUrl" && key != "body" && key != "urlText" &&
            key != "url")
            throw std::invalid_argument("\"" + key + "\" is no member of a news item");
    }
    const std::int64_t id = IdOf(item, "newsId");
    const auto force = item.find("forceView");
    if (force == item.end() || !force->is_boolean())
        throw std::invalid_argument("\"forceView\" must be true or false");
    const std::string url = TextMember(item, "url", kMaxFieldBytes);
    if (!url.empty() && !IsOpenableLink(url))
        throw std::invalid_argument("\"url\" must be empty or an http, https or mailto address");
    // The cast keeps UTF-8 bytes of 0x80 and above acceptable; as a signed char they would be
    // negative and compare below 0x20.
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw std::invalid_argument("\"url\" holds a control character");
    return json{{"newsId", id},
                {"forceView", force->get<bool>()},
                {"imageUrl", TextMember(item, "imageUrl", kMaxFieldBytes)},
                {"body", TextMember(item, "body", kMaxBodyBytes)},
                {"urlText", TextMember(item, "urlText", kMaxFieldBytes)},
                {"url", url}};
}

json Reply(Database& db) {
    json list = json::array();
    for (const auto& row : db.Query("SELECT item FROM news ORDER BY news_id")) {
        const std::string text = ToText(row[0]);
        if (!JsonDepthWithin(text, kMaxStoredDepth))
            continue;
        // With exceptions off, a broken text yields a discarded value, so one bad row costs only
        // itself and not the whole reply.
        json item = json::parse(text, nullptr, false);
        if (!item.is_discarded() && item.is_object())
            list.push_back(std::move(item));
    }
    return json{{"news", std::move(list)}};
}

json SetItem(Database& writer, const json& body) {
    const auto it = body.find("item");
    if (it == body.end())
        throw std::invalid_argument("\"item\" must be given");
    json item = Checked(*it);
    const std::int64_t id = item["newsId"].get<std::int64_t>();
    // Only a new id counts against kMaxItems, so an existing item can still be replaced when the
    // list is full.
    const bool known = writer.QueryInt("SELECT 1 FROM news WHERE news_id = ?", {id}).has_value();
    if (!known && writer.QueryInt("SELECT COUNT(*) FROM news").value_or(0) >= std::int64_t(kMaxItems))
        throw std::invalid_argument("the news list holds " + std::to_string(kMaxItems) + " items already");
    writer.Execute(
        "INSERT INTO news (news_id, item) VALUES (?, ?) ON CONFLICT(news_id) DO UPDATE SET item = "
        "excluded.item",
        {id, item.dump()});
    return item;
}

bool RemoveItem(Database& writer, const json& body) {
    writer.Execute("DELETE FROM news WHERE news_id = ?", {IdOf(body, "newsId")});
    // Changes is read straight after the delete, before another statement on this connection can
    // alter it; an id with no row gives false.
    return writer.Changes() != 0;
}

}  // namespace Backend::News
