/*
 * Holds one push token and a queue of data messages per account, both in the database and neither
 * in memory. An account needs a stored token before Send queues anything, and Send checks the
 * whole body before its single insert, so a refused message leaves no row. TakeWaiting hands out
 * the oldest rows and deletes them, which is also what frees room under the waiting limit.
 */
#include "apps/backend/Push.h"

#include <stdexcept>
#include <variant>

namespace Backend::Push {

namespace {

std::int64_t IntOf(const SqlValue& value) {
    return std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) : 0;
}

std::string TextOf(const SqlValue& value) {
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
}

}  // namespace

bool ValidToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenBytes)
        return false;
    // The ranges are spelled out, so the locale plays no part and a byte of a multi-byte character
    // matches none of them.
    for (const char c : token) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == ':' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

void RegisterToken(Database& writer, std::int64_t uid, const std::string& token, std::int64_t now) {
    if (!ValidToken(token))
        throw std::invalid_argument("the push token must be 1 to " + std::to_string(kMaxTokenBytes) +
                                    " letters, digits or -_:.");
    // The conflict on uid keeps one row per account: a second registration overwrites token and
    // time.
    writer.Execute(
        "INSERT INTO push_tokens (uid, token, updated_at) VALUES (?, ?, ?) "
        "ON CONFLICT(uid) DO UPDATE SET token = excluded.token, updated_at = excluded.updated_at",
        {uid, token, now});
}

nlohmann::json Send(Database& writer, std::int64_t uid, const nlohmann::json& body, std::int64_t now) {
    if (!writer.QueryText("SELECT token FROM push_tokens WHERE uid = ?", {uid}))
        throw std::invalid_argument("the account has registered no push token");
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object() || data->empty())
        throw std::invalid_argument("\"data\" must be an object of texts");
    if (data->size() > kMaxDataEntries)
        throw std::invalid_argument("\"data\" has more than " + std::to_string(kMaxDataEntries) + " entries");
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (it.key().empty() || it.key().size() > kMaxKeyBytes)
            throw std::invalid_argument("a data key must be 1 to " + std::to_string(kMaxKeyBytes) + " bytes");
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxValueBytes)
            throw std::invalid_argument("the data entry \"" + it.key() + "\" must be a text of at most " +
                                        std::to_string(kMaxValueBytes) + " bytes");
    }
    // The count and the insert are separate statements, so the limit holds only while no other
    // writer gets in between. With 64 waiting, the next message is refused.
    if (writer.QueryInt("SELECT COUNT(*) FROM push_messages WHERE uid = ?", {uid}).value_or(0) >= kMaxWaiting)
        throw std::invalid_argument("the account has " + std::to_string(kMaxWaiting) +
                                    " messages waiting already");
    writer.Execute("INSERT INTO push_messages (uid, data, created_at) VALUES (?, ?, ?)",
                   {uid, data->dump(), now});
    // The id must be read before this connection inserts anything else.
    return {{"messageId", std::to_string(writer.LastInsertId())}};
}

bool HasWaiting(Database& db, std::int64_t uid) {
    return db.QueryInt("SELECT 1 FROM push_messages WHERE uid = ? LIMIT 1", {uid}).has_value();
}

nlohmann::json TakeWaiting(Database& writer, std::int64_t uid) {
    nlohmann::json messages = nlohmann::json::array();
    const auto rows = writer.Query("SELECT id, data FROM push_messages WHERE uid = ? ORDER BY id LIMIT ?",
                                   {uid, kMaxPerReply});
    std::int64_t last = 0;
    for (const SqlRow& row : rows) {
        // Set before the data is parsed, so a row whose data is not an object is skipped in the
        // reply but still deleted below instead of blocking the queue.
        last = IntOf(row[0]);
        auto data = nlohmann::json::parse(TextOf(row[1]), nullptr, false);
        if (!data.is_object())
            continue;
        messages.push_back({{"messageId", std::to_string(last)}, {"data", std::move(data)}});
    }
    // With ids 1 to 20 waiting, 1 to 16 are taken and deleted, and 17 to 20 stay. Zero means no
    // row was read.
    if (last != 0)
        writer.Execute("DELETE FROM push_messages WHERE uid = ? AND id <= ?", {uid, last});
    return messages;
}

}  // namespace Backend::Push
