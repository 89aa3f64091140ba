#pragma once
// The news the backend keeps: a list of items, each the very object the game
// reads ("newsId", "forceView", "imageUrl", "body", "urlText", "url"), in id
// order. Here are the reply of "getNews" and the admin's changes. An item is
// checked member by member when it is set: an id from 0 to 2^31 - 1, the flag
// true or false, texts within their bounds, a link that is empty or an http,
// https or mailto address (the game opens no other). Every function works on
// a connection the caller holds. Any thread, one connection per thread at a time.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::News {

inline constexpr std::size_t kMaxItems = 50;
inline constexpr std::size_t kMaxBodyBytes = 8000;
inline constexpr std::size_t kMaxFieldBytes = 2048;

// "getNews": {"news": [item, ...]} in id order.
nlohmann::ordered_json Reply(Database& db);

// Checks an item and returns it as stored and sent (members in the game's
// order). Throws std::invalid_argument saying which member is wrong and why.
nlohmann::ordered_json Checked(const nlohmann::ordered_json& item);

// Admin "news": {"item": {...}}: the item made or replaced by its id. Returns
// it as stored. Throws std::invalid_argument when refused (also past
// kMaxItems); nothing changes then.
nlohmann::ordered_json SetItem(Database& writer, const nlohmann::ordered_json& body);
// Admin "removeNews": {"newsId": n}; false when no item had that id.
bool RemoveItem(Database& writer, const nlohmann::ordered_json& body);

}  // namespace Backend::News
