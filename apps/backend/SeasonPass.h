#pragma once
// The season passes the backend keeps in its database: one settings document
// per pass, exactly as the game's season-pass parser reads it (its id, whether
// it is live, its start and end in Unix milliseconds, the goal lanes with their
// goals, the Free, Paid and Bonus milestone tracks, the starting quests, the
// premium purchase screen, the daily reset, colours, names and art). Each
// document is checked member by member when it is set, so the game never gets
// one its parser refuses or one that would fault it later. Here are the
// replies of "getSeasonPassConfig" and "getSeasonPassByIdConfig", the default
// pass of the first start and the admin's changes. Every function works on a
// connection the caller holds (a reader for the game's routes, the writer
// behind the server's write lock otherwise). Any thread, one connection per
// thread at a time.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::SeasonPass {

// The bounds a document is held to.
inline constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
inline constexpr std::size_t kMaxTextBytes = 1000;
inline constexpr std::size_t kMaxNameBytes = 200;
inline constexpr std::size_t kMaxIdBytes = 64;
inline constexpr std::size_t kMaxMilestones = 200;
inline constexpr std::size_t kMaxRewards = 20;
inline constexpr std::size_t kMaxLanes = 50;
inline constexpr std::size_t kMaxGoalsPerLane = 50;
inline constexpr std::size_t kMaxSecondaryValues = 8;
inline constexpr std::size_t kMaxReminders = 10;
inline constexpr std::int64_t kMaxRequiredPoints = 1000000000;
inline constexpr std::int64_t kMaxCount = 1000000000000;
inline constexpr double kMaxTargetQuantity = 1e15;
inline constexpr std::int64_t kMaxDailyResetMinutes = 7 * 24 * 60;
// The last millisecond of 31/12/9999 UTC.
inline constexpr std::int64_t kMaxDateMs = 253402300799999;
// Passes kept at once.
inline constexpr std::int64_t kMaxPasses = 100;

// The default pass of the first start, and its premium product in the store.
inline constexpr const char* kDefaultChallengeId = "sedge_pass_1";
inline constexpr const char* kDefaultProductId = "sedge_pass_premium";
inline constexpr std::int64_t kDefaultDays = 28;

// Stores the default pass once (the setting "seasonPassSeeded" marks it),
// running `kDefaultDays` from `now` (Unix seconds). Later starts keep what the
// admin changed. Throws DatabaseError when the write fails.
void EnsureDefaults(Database& writer, std::int64_t now);

// "getSeasonPassConfig": {"seasonPass": document} of the pass live at `now`
// (Unix seconds; start <= now < end). Where several are live, the one that
// started last wins, and of those the one set last: a pass put over a longer
// one takes its place for its own dates. No live pass answers an empty object,
// which the game reads as no settings.
nlohmann::ordered_json CurrentReply(Database& db, std::int64_t now);
// "getSeasonPassByIdConfig": {"seasonPass": document} of that id whatever its
// dates (the game finishes a pass it ran by its id); an empty object for an id
// the server does not hold.
nlohmann::ordered_json ByIdReply(Database& db, const std::string& challengeId);

// Checks a settings document and returns it as stored and sent. Throws
// std::invalid_argument saying which member is wrong and why.
nlohmann::ordered_json Checked(const nlohmann::ordered_json& document);

// Admin "seasonPass": {"seasonPass": document}; replaces the pass of its
// "challengeId" or adds it. Returns the document as stored. Throws
// std::invalid_argument saying why when refused; nothing changes then.
nlohmann::ordered_json SetPass(Database& writer, const nlohmann::ordered_json& body);
// Admin "moveSeasonPass": {"challengeId", "startDate", "endDate"} (Unix
// milliseconds); returns the document with its new dates.
nlohmann::ordered_json MovePass(Database& writer, const nlohmann::ordered_json& body);
// Admin "removeSeasonPass": {"challengeId"}.
void RemovePass(Database& writer, const nlohmann::ordered_json& body);
// Admin "seasonPasses": [document, ...] in start order.
nlohmann::ordered_json List(Database& db);

// The file of "--season-pass-file": {"seasonPasses": [document, ...]}, read at
// every start after the defaults, all or none. At most `kMaxFileBytes`.
// Returns how many passes it set; throws std::invalid_argument naming the
// entry and why.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;
std::size_t ApplyFile(Database& writer, const std::string& text);

}  // namespace Backend::SeasonPass
