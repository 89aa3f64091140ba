#pragma once
// The social network's stand-in on our server: the credentials an account of
// table social_accounts signs in with (the admin's "socialAccount" sets them
// beside its id, name and friends), the sign-in that links that account to the
// signed-in player, and the friends list a signed-in device reads. The secret
// is kept as a salted hash (Accounts' hashing), compared in constant time, and
// never logged.
//
// Every function works on a connection the caller holds (the writer behind the
// server's write lock for a change). Any thread, one connection per thread.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Social {

// The most friends one reply lists (the admin's cap on an account's friends).
inline constexpr std::size_t kMaxListedFriends = 5000;

// Sets the social account's secret (8 to 128 bytes), replacing any earlier one.
// Throws std::invalid_argument for a bad secret.
void SetSecret(Database& writer, const std::string& appId, const std::string& secret);
bool IsValidSecret(const std::string& secret);

struct Profile {
    std::int64_t uid = 0;
    std::string appId, name;
};
// The account when the id and the secret match; none otherwise (an unknown id
// costs the same hashing as a wrong secret).
std::optional<Profile> Verify(Database& db, const std::string& appId, const std::string& secret);

// Links the verified account to the player `uid` (the writer): the account and
// its friends move to that player; an earlier social account of the player is
// dropped with its friends. Answers the profile as linked.
Profile Link(Database& writer, const Profile& profile, std::int64_t uid);

// {"data": [{"id", "name"}, ...]}: the account's friends that have an account
// of their own on the stand-in, ordered by id, at most kMaxListedFriends.
nlohmann::ordered_json FriendsReply(Database& db, std::int64_t uid);

}  // namespace Backend::Social
