/*
 * Signs players in by name and secret, and decides whether a cloud save may replace the stored
 * one. Create and SignIn share the same validators and the same Hash, so SignIn can recompute what
 * Create stored; SecretMatches does the like for callers that keep the salt and hash themselves.
 * CheckSave only reads and RecordSave moves the version on: both belong in one transaction with
 * the write of the save, or another save could slip in after the check.
 */
#include "apps/backend/Accounts.h"

#include <charconv>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Backend::Accounts {

namespace {

// Enough to make a guessed secret cost something, little enough for a sign-in per second.
constexpr int kHashIterations = 20000;
// The iteration count and hash size are not stored beside each hash, so changing either makes the
// secrets stored so far fail to match. A new salt size affects only new salts; old rows keep
// theirs.
constexpr std::size_t kSaltBytes = 16, kHashBytes = 32;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

std::string RandomHex(std::size_t bytes) {
    unsigned char buffer[32];
    if (bytes > sizeof buffer || RAND_bytes(buffer, static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes for an account");
    return Hex(buffer, bytes);
}

// The salt goes in as its hex text, 32 characters for 16 bytes, not as decoded bytes, so the
// stored column can be passed back unchanged. The result is 64 hex digits.
std::string Hash(const std::string& secret, const std::string& salt) {
    unsigned char out[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kHashIterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("the secret could not be hashed");
    return Hex(out, sizeof out);
}

bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool IsValidName(const std::string& name) {
    if (name.size() < kMinNameLength || name.size() > kMaxNameLength)
        return false;
    for (const char c : name)
        if (!IsTokenChar(c) && c != '.' && c != '_')
            return false;
    return true;
}

bool IsValidSecret(const std::string& secret) {
    return secret.size() >= kMinSecretLength && secret.size() <= kMaxSecretLength;
}

std::string NewSalt() {
    return RandomHex(kSaltBytes);
}

std::string HashSecret(const std::string& secret, const std::string& salt) {
    return Hash(secret, salt);
}

bool SecretMatches(const std::string& secret, const std::optional<std::string>& salt,
                   const std::optional<std::string>& hash) {
    // Without both a salt and a hash, fillers of the usual lengths keep the work the same, and
    // `known` in the return makes the answer false whatever the comparison says.
    const bool known = salt && hash;
    const std::string expected = known ? *hash : std::string(kHashBytes * 2, '0');
    const std::string actual = Hash(secret, known ? *salt : std::string(kSaltBytes * 2, '0'));
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes have to be equal
    // first; its time does not tell where the first difference is.
    const bool same =
        actual.size() == expected.size() && CRYPTO_memcmp(actual.data(), expected.data(), actual.size()) == 0;
    return known && same;
}

std::string Create(Database& db, const std::string& name, const std::string& secret, std::int64_t now) {
    if (!IsValidName(name))
        throw std::invalid_argument(
            "\"name\" must be 3 to 64 characters of letters, digits, '.', '_' or '-'");
    if (!IsValidSecret(secret))
        throw std::invalid_argument("\"secret\" must be 8 to 128 bytes");
    // Turns a taken name into invalid_argument; the UNIQUE name column would otherwise refuse the
    // insert with a DatabaseError.
    if (db.QueryText("SELECT player_id FROM game_accounts WHERE name = ?", {name}))
        throw std::invalid_argument("the name " + name + " is taken");
    const std::string playerId = "gs-" + RandomHex(12);
    const std::string salt = RandomHex(kSaltBytes);
    db.Execute("INSERT INTO game_accounts (player_id, name, salt, hash, created_at) VALUES (?, ?, ?, ?, ?)",
               {playerId, name, salt, Hash(secret, salt), now});
    return playerId;
}

std::optional<std::string> SignIn(Database& db, const std::string& name, const std::string& secret) {
    // Create accepts no such name or secret, so nothing can match and the hashing is skipped.
    if (!IsValidName(name) || !IsValidSecret(secret))
        return std::nullopt;
    const auto rows = db.Query("SELECT player_id, salt, hash FROM game_accounts WHERE name = ?", {name});
    const bool known = !rows.empty();
    const auto textOf = [](const SqlValue& value) {
        const auto* text = std::get_if<std::string>(&value);
        return text ? *text : std::string();
    };
    // An unknown name is hashed all the same, so its answer takes as long as a wrong secret's.
    const std::string salt = known ? textOf(rows[0][1]) : std::string(kSaltBytes * 2, '0');
    const std::string expected = known ? textOf(rows[0][2]) : std::string(kHashBytes * 2, '0');
    const std::string actual = Hash(secret, salt);
    const bool same =
        actual.size() == expected.size() && CRYPTO_memcmp(actual.data(), expected.data(), actual.size()) == 0;
    if (!known || !same)
        return std::nullopt;
    return textOf(rows[0][0]);
}

std::int64_t SaveVersion(Database& db, std::int64_t uid) {
    return db.QueryInt("SELECT version FROM save_versions WHERE uid = ?", {uid}).value_or(0);
}

SaveCheck CheckSave(Database& db, std::int64_t uid, const std::string& baseVersion, const std::string& token,
                    const std::string& lostToken) {
    if (baseVersion.empty())
        return SaveCheck::Store;
    std::int64_t base = -1;
    const auto [end, error] =
        std::from_chars(baseVersion.data(), baseVersion.data() + baseVersion.size(), base);
    // The whole text must be a number: "12x" stops at the x, "-1" is negative and a value beyond
    // 64 bits sets the error, so all three conflict.
    if (error != std::errc() || end != baseVersion.data() + baseVersion.size() || base < 0)
        return SaveCheck::Conflict;
    const auto rows = db.Query("SELECT version, last_token FROM save_versions WHERE uid = ?", {uid});
    const std::int64_t stored = rows.empty() ? 0 : std::get<std::int64_t>(rows[0][0]);
    if (base == stored)
        return SaveCheck::Store;
    const auto* lastToken = rows.empty() ? nullptr : std::get_if<std::string>(&rows[0][1]);
    // With version 5 stored and base 4, a token equal to the last one means this very save made
    // version 5, so it is a replay. Base 3 conflicts whatever its tokens are.
    if (base == stored - 1 && !token.empty() && lastToken && *lastToken == token)
        return SaveCheck::Replay;
    // The version after the base was made by this device's own save whose reply was lost.
    if (base == stored - 1 && !lostToken.empty() && lastToken && *lastToken == lostToken)
        return SaveCheck::Store;
    return SaveCheck::Conflict;
}

// An overlong token, or one with a character outside the allowed set, is kept as "", which
// CheckSave never matches: the save still counts but cannot be recognised when sent again.
std::int64_t RecordSave(Database& db, std::int64_t uid, const std::string& token) {
    std::string kept = token.size() <= kMaxTokenLength ? token : std::string();
    for (const char c : kept)
        if (!IsTokenChar(c)) {
            kept.clear();
            break;
        }
    db.Execute(
        "INSERT INTO save_versions (uid, version, last_token) VALUES (?, 1, ?) "
        "ON CONFLICT(uid) DO UPDATE SET version = version + 1, last_token = excluded.last_token",
        {uid, kept});
    return SaveVersion(db, uid);
}

}  // namespace Backend::Accounts
