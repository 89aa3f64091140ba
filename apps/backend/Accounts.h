#pragma once
// The game-services accounts our server keeps: an account is a name and a
// secret that a player signs in with on any device, and a device-independent
// player id the sign-in answers, which the game then links to its save
// exactly as it links a phone platform's game-services id. The secret is kept
// as a salted PBKDF2-SHA256 hash, compared in constant time, and never logged.
//
// Also the version of each player's cloud save: every stored save moves it on
// by one, a load tells it, and a save names the version it was based on, so a
// second device playing the same account cannot overwrite progress it never
// loaded. A save sent again after its reply was lost (the same save token
// once more) is answered as stored, not refused; a later save of the device
// that lost the reply names that token as lost, and stands on the version
// the lost save made.
//
// Every function works on a connection the caller holds (a reader for a
// read, the writer behind the server's write lock for a change). Any thread,
// one connection per thread at a time.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/backend/Database.h"

namespace Backend::Accounts {

// A name: 3 to 64 characters of [A-Za-z0-9._-]. A secret: 8 to 128 bytes.
inline constexpr std::size_t kMinNameLength = 3, kMaxNameLength = 64;
inline constexpr std::size_t kMinSecretLength = 8, kMaxSecretLength = 128;
// A save token: 1 to 64 characters of [A-Za-z0-9-].
inline constexpr std::size_t kMaxTokenLength = 64;

bool IsValidName(const std::string& name);
bool IsValidSecret(const std::string& secret);

// The hashing of the secrets, for the other stand-ins' credentials: a fresh
// salt, the salted hash of a secret, and a comparison of a secret with a stored
// salt and hash in constant time (missing ones are hashed all the same).
std::string NewSalt();
std::string HashSecret(const std::string& secret, const std::string& salt);
bool SecretMatches(const std::string& secret, const std::optional<std::string>& salt,
                   const std::optional<std::string>& hash);

// Makes the account (the writer); its player id. Throws std::invalid_argument
// for a bad name or secret or a name already taken.
std::string Create(Database& db, const std::string& name, const std::string& secret, std::int64_t now);

// The account's player id when the name and the secret match; none otherwise
// (an unknown name costs the same hashing as a wrong secret).
std::optional<std::string> SignIn(Database& db, const std::string& name, const std::string& secret);

// The stored save's version (0 before the first save).
std::int64_t SaveVersion(Database& db, std::int64_t uid);

enum class SaveCheck { Store, Replay, Conflict };
// Whether a save based on `baseVersion` (its text as sent; empty: a client
// that names none, stored as before) with `token`, naming `lostToken` as the
// device's save whose reply it never had, may be stored now.
SaveCheck CheckSave(Database& db, std::int64_t uid, const std::string& baseVersion, const std::string& token,
                    const std::string& lostToken);
// Moves the version on after a stored save (inside the save's transaction); the new version.
std::int64_t RecordSave(Database& db, std::int64_t uid, const std::string& token);

}  // namespace Backend::Accounts
