/*
 * Checks an app id and its secret against a stored salted hash, moves the matching social account
 * to a player and lists that player's friends. Link checks no secret itself, so the Profile it
 * gets should come from Verify. Hashing and comparing are left to Accounts; here salt and hash are
 * only stored and fetched.
 */
#include "apps/backend/Social.h"

#include <stdexcept>

#include "apps/backend/Accounts.h"

namespace Backend::Social {

namespace {

using json = nlohmann::ordered_json;

constexpr std::size_t kMaxIdLength = 128;

// Plain ASCII ranges, so the locale plays no part: "ab.c-1" passes, while "ab/c", an empty text or
// one over the limit does not.
bool IsId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

std::string TextOf(const SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

}  // namespace

bool IsValidSecret(const std::string& secret) {
    return Accounts::IsValidSecret(secret);
}

void SetSecret(Database& writer, const std::string& appId, const std::string& secret) {
    if (!IsValidSecret(secret))
        throw std::invalid_argument("\"secret\" must be 8 to 128 bytes");
    // A new salt for every change; it is written in one statement with its hash, as a hash can
    // only be checked with the salt it was made from.
    const std::string salt = Accounts::NewSalt();
    writer.Execute(
        "INSERT INTO social_secrets (app_id, salt, hash) VALUES (?, ?, ?) "
        "ON CONFLICT(app_id) DO UPDATE SET salt = excluded.salt, hash = excluded.hash",
        {appId, salt, Accounts::HashSecret(secret, salt)});
}

std::optional<Profile> Verify(Database& db, const std::string& appId, const std::string& secret) {
    if (!IsId(appId) || !IsValidSecret(secret))
        return std::nullopt;
    const auto rows = db.Query(
        "SELECT a.uid, a.name, s.salt, s.hash FROM social_accounts a JOIN social_secrets s "
        "ON s.app_id = a.app_id WHERE a.app_id = ?",
        {appId});
    // Both stay unset when no row comes back, which includes an account without a secret, as the
    // join drops it.
    std::optional<std::string> salt, hash;
    if (!rows.empty()) {
        salt = TextOf(rows[0][2]);
        hash = TextOf(rows[0][3]);
    }
    // An unknown id is hashed all the same, so its answer takes as long as a wrong secret's.
    if (!Accounts::SecretMatches(secret, salt, hash))
        return std::nullopt;
    const auto* uid = std::get_if<std::int64_t>(&rows[0][0]);
    return Profile{uid ? *uid : 0, appId, TextOf(rows[0][1])};
}

Profile Link(Database& writer, const Profile& profile, std::int64_t uid) {
    // Needed before the deletes: with equal ids they would remove the very account being linked.
    if (uid == profile.uid)
        return profile;
    writer.Execute("BEGIN IMMEDIATE");
    try {
        // The player's earlier social account gives way; the signed-in one and its friends move over.
        writer.Execute("DELETE FROM social_accounts WHERE uid = ?", {uid});
        writer.Execute("DELETE FROM social_friends WHERE uid = ?", {uid});
        writer.Execute("UPDATE social_accounts SET uid = ? WHERE uid = ?", {uid, profile.uid});
        writer.Execute("UPDATE social_friends SET uid = ? WHERE uid = ?", {uid, profile.uid});
        writer.Execute("COMMIT");
    } catch (...) {
        writer.Rollback();
        throw;
    }
    Profile linked = profile;
    linked.uid = uid;
    return linked;
}

// An account the player holds itself is left out, and a player without friends gets an empty
// "data" list.
json FriendsReply(Database& db, std::int64_t uid) {
    json data = json::array();
    for (const auto& row :
         db.Query("SELECT a.app_id, a.name FROM social_friends f JOIN social_accounts a "
                  "ON a.app_id = f.friend_app_id WHERE f.uid = ? AND a.uid <> ? ORDER BY a.app_id LIMIT ?",
                  {uid, uid, static_cast<std::int64_t>(kMaxListedFriends)}))
        data.push_back(json{{"id", TextOf(row[0])}, {"name", TextOf(row[1])}});
    return json{{"data", std::move(data)}};
}

}  // namespace Backend::Social
