#pragma once
// The schedule of time-limited events the backend keeps in its database: each
// event's window, its teaser, its milestones and its leaderboard reward tiers;
// the default schedule made at the server's first start; the replies of the
// game's four event routes made from it; and the admin's reading and changing
// of it. Every function works on a connection the caller holds: a reader for
// the game routes, the writer (behind the server's write lock) for the default
// schedule and the admin changes. Any thread, one connection per thread at a time.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Events {

// The settings key of the server's first start (Unix seconds, as text).
inline constexpr const char* kFirstStartSetting = "firstStartedAt";

// The default event: it opens an hour after the first start and runs three days;
// its teaser runs from the first start until it opens.
inline constexpr const char* kDefaultEventId = "LanternFair";
inline constexpr std::int64_t kDefaultOpensAfterSeconds = 60 * 60;
inline constexpr std::int64_t kDefaultRunsSeconds = 72 * 60 * 60;
inline constexpr const char* kDefaultTeaserMessage =
    "The Lantern Fair opens soon: three days of lanterns, toffee and prizes!";
inline constexpr std::int64_t kDefaultTeaserSeason = 1;

// When no first start is stored (a new database), stores `now` as the first
// start and writes the default schedule, in one transaction; otherwise changes
// nothing. Returns the first start. Throws DatabaseError when the write fails.
std::int64_t EnsureSchedule(Database& writer, std::int64_t now);

// "getEventData": {"eventUrls": {"eventId", "startDate", "expireDate"}} of the
// event that is open at `now`, else of the next to open; {"eventUrls": {}} when none.
nlohmann::ordered_json EventData(Database& db, std::int64_t now);
// "getEventTeaser": {"msg", "season", "dateStart", "dateEnd"} of the teaser of
// the next event to open; an empty object when there is none or it has no teaser.
nlohmann::ordered_json Teaser(Database& db, std::int64_t now);
// "getEventMilestoneList": {"eventMilestones": [...]} of the event; an empty list
// for an event the schedule does not hold.
nlohmann::ordered_json Milestones(Database& db, const std::string& eventId);
// "getLTERewards": {"eventMilestones": [...], "leaderboardRewards": {"tiersAndRewards",
// "fallbackRewards", "featuredRewards"}}; "leaderboardRewards" is null for an
// event without tiers (or unknown), which the game reads as no rewards from us.
nlohmann::ordered_json LeaderboardRewards(Database& db, const std::string& eventId);

// The admin's view: {"firstStartedAt", "events": [...]}, dates as the game's date text.
nlohmann::ordered_json Schedule(Database& db);
// Moves an event's dates: body {"eventId", and at least one of "startDate",
// "endDate", "teaserStartDate", "teaserEndDate"}. Returns the event as stored.
// Throws std::invalid_argument saying why when the body is refused; nothing changes then.
nlohmann::ordered_json MoveEvent(Database& writer, const nlohmann::ordered_json& body);
// Sets an event's teaser: body {"eventId", "message", "season"}; an empty message
// takes the teaser away. Returns the event as stored; refusals as MoveEvent.
nlohmann::ordered_json SetTeaser(Database& writer, const nlohmann::ordered_json& body);

// "dd/MM/yyyy HH:mm:ss" in UTC, a real date from 1970 to 9999, to Unix seconds.
std::optional<std::int64_t> ParseServerDate(const std::string& text);

}  // namespace Backend::Events
