#pragma once
// Push messages of the backend: the device token an account registered
// ("registerPushToken", only for the caller's own account, checked by its
// session), the admin's message to an account (a data map, "url" among its
// entries), and the delivery: the messages waiting for an account ride on the
// next reply to that account's signed session under the key "pushMessages",
// and leave the server with that reply (at most kMaxPerReply a reply, oldest
// first). A device that is offline gets them at its next session call.
// Every function works on a connection the caller holds (the writer behind
// the server's write lock for the changes). Any thread, one connection per
// thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Push {

inline constexpr std::size_t kMaxTokenBytes = 256;
inline constexpr std::size_t kMaxDataEntries = 32;
inline constexpr std::size_t kMaxKeyBytes = 64;
inline constexpr std::size_t kMaxValueBytes = 2048;
// The most messages waiting for one account; more are refused.
inline constexpr std::int64_t kMaxWaiting = 64;
inline constexpr std::int64_t kMaxPerReply = 16;
inline constexpr const char* kReplyKey = "pushMessages";

// Whether the token is one a device can have: 1 to kMaxTokenBytes of
// letters, digits and "-_:.".
bool ValidToken(const std::string& token);

// Stores the account's token (replacing the one before). Throws
// std::invalid_argument for a token that is not ValidToken.
void RegisterToken(Database& writer, std::int64_t uid, const std::string& token, std::int64_t now);

// The admin's message: {"data": {text: text, ...}} for the account; the account
// must have registered a token. Returns {"messageId"}; throws
// std::invalid_argument saying what is wrong otherwise.
nlohmann::json Send(Database& writer, std::int64_t uid, const nlohmann::json& body, std::int64_t now);

bool HasWaiting(Database& db, std::int64_t uid);
// Takes the oldest waiting messages of the account out of the server:
// [{"messageId", "data"}, ...] (empty when none).
nlohmann::json TakeWaiting(Database& writer, std::int64_t uid);

}  // namespace Backend::Push
