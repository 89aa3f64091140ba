#pragma once
// The event leaderboards the backend keeps in its database. Every player who
// takes part in an event is placed in a bucket of that event: the open bucket
// while it has room, else a new one, whose size is fixed when it opens (the
// event's own size set by the admin, else the "leaderboardBucketSize" setting,
// else kDefaultBucketSize). A player posts their event figures
// ("updateLeaderboardData"); the score is held to what the player's own saved
// event summary says, so a client cannot rank above its save. The bucket
// replies ("getNonFriendsLeaderboard", "getLatestLeaderboard",
// "getEndOfEventLeaderboard") are the game's bucket form: "bucketId",
// "maxBucketSize", "eventId", "eventStartDate", "eventEndDate" and the rows of
// "bucketData". Each row also carries the server's own "rank" (dense: equal
// scores share a rank, the next follows without a gap; -1 for a player who has
// not posted, listed last) and "rewardTier" (the index in the event's
// "tiersAndRewards" that the rank earns in a bucket of "maxBucketSize"; -1 for
// none). The game finds its own row by "name", the name "getUsername" answers.
//
// Every function works on a connection the caller holds: the writer, behind the
// server's write lock, for those that place or post (they write in one
// transaction and let a DatabaseError through, a full disk among them: nothing
// is written then); a reader or the writer for the others. Any thread, one
// connection per thread at a time.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Leaderboards {

inline constexpr std::int64_t kDefaultBucketSize = 50;
inline constexpr std::int64_t kMinBucketSize = 2;
inline constexpr std::int64_t kMaxBucketSize = 1000;
// The settings key of the server-wide bucket size.
inline constexpr const char* kBucketSizeSetting = "leaderboardBucketSize";
// The largest cash or cash per second a post may carry.
inline constexpr double kMaxAmount = 1e300;
// The largest ad-bonus multiplier a post may carry.
inline constexpr double kMaxAdBonusValue = 1000;

// A refused game request: the reply's error code and why, for the server's log.
class Refusal : public std::runtime_error {
public:
    Refusal(std::string code, const std::string& why) : std::runtime_error(why), code_(std::move(code)) {}
    const std::string& code() const { return code_; }

private:
    std::string code_;
};

// The name the player is known by on every board.
std::string PlayerName(std::int64_t uid);
// "getUsername": {"username"}.
nlohmann::ordered_json UsernameReply(std::int64_t uid);

// "updateLeaderboardData": the fields "eventId", "lifeTimeCashEarned",
// "cashPerSecond", "adBonusValue", "adBonusEndTime", "updatedAt" (ticks) and
// "cachedUid". Places the player when they have no bucket yet and stores the
// figures; returns {}. Refusals: "MISSING_PARAMETERS" (a field missing, not a
// number, negative, not finite, too large), "WRONG_USER" (another account's id),
// "MISSING_DATA" (an event the schedule does not hold, or one not open at
// `now`), "LIMIT_EXCEEDED" (more cash than the player's saved summary of that
// event holds, or a save without that event).
nlohmann::ordered_json Post(Database& writer, std::int64_t uid,
                            const std::map<std::string, std::string>& fields, std::int64_t now);

// "getNonFriendsLeaderboard": the player's bucket of the event open at `now`,
// placing them first when they have none. Refusal: "MISSING_DATA" (no event open).
nlohmann::ordered_json CurrentBucket(Database& writer, std::int64_t uid, std::int64_t now);
// "getLatestLeaderboard": the player's bucket of the latest event they were
// placed in, open or ended. Refusal: "NO_LAST_LEADERBOARD".
nlohmann::ordered_json LatestBucket(Database& db, std::int64_t uid);
// "getEndOfEventLeaderboard": the player's final bucket of the event. Refusals:
// "MISSING_DATA" (unknown event), "EVENT_NOT_ENDED", "NO_LAST_LEADERBOARD"
// (the player was never placed in it). Posts end with the event, so the answer
// is the same on every call after the end.
nlohmann::ordered_json FinalBucket(Database& db, std::int64_t uid, const std::string& eventId,
                                   std::int64_t now);

// The admin's bucket size of one event: body {"eventId", "size"}. Buckets
// already open keep their size. Returns {"eventId", "size"}. Throws
// std::invalid_argument saying why when the body is refused; nothing changes then.
nlohmann::ordered_json SetBucketSize(Database& writer, const nlohmann::ordered_json& body);

// The admin's rival on a board (a scripted session's other players): body
// {"eventId", "lifeTimeCashEarned", "cashPerSecond"} places the player in the
// event's open bucket and stores the figures, updated at `now`, as a post of
// theirs would. Throws std::invalid_argument saying why when the body is refused.
nlohmann::ordered_json SetRival(Database& writer, std::int64_t uid, const nlohmann::ordered_json& body,
                                std::int64_t now);

// The largest friends list a request or the admin may name, and the longest id.
inline constexpr std::size_t kMaxFriends = 5000;
inline constexpr std::size_t kMaxSocialIdLength = 128;

// "getFriendsList": the field "friendList" is "[id,id,...]", the app-scoped
// social ids of the caller's friends. Answers {"friendInfo": {id: {"season",
// "userData": {"eventSummaryState": the saved summary record}}}} for each id
// that is the caller's friend on the server's social graph and belongs to an
// account; an id the caller is not friends with is left out, so no account's
// data reaches a stranger. An account without a save has no "userData".
// Refusals: "MISSING_PARAMETERS" (no list, not a list of ids, too many).
nlohmann::ordered_json FriendsReply(Database& db, std::int64_t uid,
                                    const std::map<std::string, std::string>& fields);
// The admin's social account of a player: body {"appId", "name", "friends":
// [appId, ...]}; replaces the account's id, name and friends. Throws
// std::invalid_argument saying why when the body is refused; nothing changes then.
nlohmann::ordered_json SetSocialAccount(Database& writer, std::int64_t uid,
                                        const nlohmann::ordered_json& body);

// The rank range each of the event's reward tiers covers in a bucket of `size`
// players, and the tier a rank earns (-1: none). Ranges follow the game's rule:
// a threshold of 0 is rank 1 alone; each later tier starts after the previous
// one and reaches down to the ceiling of threshold percent of the bucket,
// covering at least one rank.
std::int64_t TierOfRank(const std::vector<std::int64_t>& thresholds, std::int64_t size, std::int64_t rank);

}  // namespace Backend::Leaderboards
