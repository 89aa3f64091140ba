#pragma once
// The paid repeater's configuration the backend keeps in its database: per
// repeater level, how long a cycle lasts and the premium currency it pays
// each cycle; the default row made at every start when missing; the reply of
// "getUserRepeaterDetails"; the admin's change of a row; and the setting that
// switches the subscription feature off. Every function works on a connection
// the caller holds (a reader for the route, the writer behind the server's
// write lock otherwise). Any thread, one connection per thread at a time.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Repeaters {

// The row made when the table has none of level 1.
inline constexpr std::int64_t kDefaultLevel = 1;
inline constexpr std::int64_t kDefaultCooldownSeconds = 4 * 60 * 60;
inline constexpr std::int64_t kDefaultHardCurrency = 20;

// The bounds an admin change is held to.
inline constexpr std::int64_t kMaxLevel = 100;
inline constexpr std::int64_t kMaxCooldownSeconds = 30 * 24 * 60 * 60;
inline constexpr std::int64_t kMaxHardCurrency = 100000;
// The most levels kept: one row per level.
inline constexpr std::int64_t kMaxRows = kMaxLevel;

// The settings key of the kill switch: "0" while the subscription feature is off.
inline constexpr const char* kFeatureSetting = "subscriptionFeature";

// Makes the default row of level 1 when it is missing; keeps what is stored.
// Throws DatabaseError when the write fails.
void EnsureDefault(Database& writer);

// {"hardCurrencyRepeater": {"rewardsPerCycle": [{"repeaterLevel", "cooldownSeconds",
//  "rewards": {"hardCurrency"}}, ...]}}, the levels in order.
nlohmann::ordered_json Configurations(Database& db);

// Stores the row of {"level", "cooldownSeconds", "hardCurrency"} (every member
// a whole number within its bounds); throws std::invalid_argument saying which
// member is wrong and why otherwise. Returns the configurations as stored.
nlohmann::ordered_json SetConfiguration(Database& writer, const nlohmann::ordered_json& body);

}  // namespace Backend::Repeaters
