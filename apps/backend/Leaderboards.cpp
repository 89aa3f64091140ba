/*
 * Places accounts in numbered buckets per event, stores the cash they post and answers with a
 * bucket's ranked rows. A post is checked against its fields, the event's window and the account's
 * stored save; then one write transaction places the account and updates its member row. The
 * bucket replies read those rows back, sort them, number them and look up a reward tier for each
 * rank. Friend replies read the same summary record out of stored saves that the post check relies
 * on. All state lies in the database. Player requests are turned down with Refusal, the setters'
 * bad input with std::invalid_argument.
 */
#include "apps/backend/Leaderboards.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "apps/backend/Events.h"
#include "apps/backend/Server.h"

namespace Backend::Leaderboards {

using json = nlohmann::ordered_json;

namespace {

// The deepest nesting a stored save may have, as the server accepts saves.
constexpr int kMaxSaveDepth = 64;
// Ticks (100 ns since 0001-01-01) of the Unix epoch, and the last tick a date may have.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;
constexpr std::int64_t kMaxTicks = 3155378975999999999LL;
// The save categories that may hold the player's event summary, searched in this order.
constexpr const char* kSummaryCategories[] = {"user", "event"};

// Unix second 1 becomes 621355968010000000.
std::int64_t TicksOf(std::int64_t unixSeconds) {
    return kUnixEpochTicks + unixSeconds * kTicksPerSecond;
}

json Date(std::int64_t ticks) {
    return json{{"~dateTicks", ticks}};
}

// Amounts are stored as the shortest text that reads back as the same double.
std::string AmountText(double value) {
    char text[64];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error needs no test.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The whole text must be the number: "12x", " 12", "+12" and an overflowing "1e999" are absent.
// "inf" and "nan" do read, which is why the callers that take saved or posted amounts test for a
// finite value.
std::optional<double> ReadDouble(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A minus sign is read, so the callers check the range themselves; a number beyond 64 bits is
// absent.
std::optional<std::int64_t> ReadWhole(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A stored value that is no number counts as 0, so one such row does not fail the whole bucket
// reply.
double StoredAmount(const SqlValue& value) {
    return ReadDouble(ToText(value)).value_or(0.0);
}

// Unix seconds; the start belongs to the window and the end does not, as Post tests it.
struct EventWindow {
    std::int64_t start = 0, end = 0;
};

// Absent when the schedule has no such event, so callers also use it as the test that an event
// exists.
std::optional<EventWindow> WindowOf(Database& db, const std::string& eventId) {
    const auto rows = db.Query("SELECT start_at, end_at FROM events WHERE event_id = ?", {eventId});
    if (rows.empty())
        return std::nullopt;
    return EventWindow{ToInt(rows[0][0]), ToInt(rows[0][1])};
}

// The size a new bucket of the event opens with.
std::int64_t SizeForNewBucket(Database& writer, const std::string& eventId) {
    // The event's own size comes first and is used as stored, since SetBucketSize checks the range
    // before writing it. The general setting is free text, so it is parsed and range-checked here,
    // and a bad one falls through to the default.
    if (const auto size =
            writer.QueryInt("SELECT size FROM leaderboard_bucket_sizes WHERE event_id = ?", {eventId}))
        return *size;
    if (const auto setting = writer.Setting(kBucketSizeSetting)) {
        const auto size = ReadWhole(*setting);
        if (size && *size >= kMinBucketSize && *size <= kMaxBucketSize)
            return *size;
    }
    return kDefaultBucketSize;
}

// The player's bucket of the event, placing them in the open one (or a new one
// when it is full) when they have none. Runs inside the caller's transaction.
std::int64_t PlaceInTransaction(Database& writer, const std::string& eventId, std::int64_t uid,
                                std::int64_t now) {
    // A placement is kept: an account that already has a bucket gets the same one back and nothing
    // is written.
    if (const auto bucket = writer.QueryInt(
            "SELECT bucket_id FROM leaderboard_members WHERE event_id = ? AND uid = ?", {eventId, uid}))
        return *bucket;
    // The game shows a bucket as its squad, numbered from the bucket's id plus one: the first is 0.
    std::int64_t bucket = -1;
    // Only the bucket with the highest id takes new members; the ones before it are not looked at
    // again.
    const auto open = writer.Query(
        "SELECT bucket_id, max_size FROM leaderboard_buckets WHERE event_id = ? ORDER BY bucket_id DESC "
        "LIMIT 1",
        {eventId});
    // Starts as true so that an event without buckets opens one: -1 then becomes bucket 0. If
    // bucket 3 holds 50 members of 50, the next account opens bucket 4.
    bool full = true;
    if (!open.empty()) {
        bucket = ToInt(open[0][0]);
        const std::int64_t members =
            writer
                .QueryInt("SELECT COUNT(*) FROM leaderboard_members WHERE event_id = ? AND bucket_id = ?",
                          {eventId, bucket})
                .value_or(0);
        full = members >= ToInt(open[0][1]);
    }
    if (full) {
        ++bucket;
        writer.Execute("INSERT INTO leaderboard_buckets (event_id, bucket_id, max_size) VALUES (?, ?, ?)",
                       {eventId, bucket, SizeForNewBucket(writer, eventId)});
    }
    writer.Execute(
        "INSERT INTO leaderboard_members (event_id, uid, bucket_id, joined_at) VALUES (?, ?, ?, ?)",
        {eventId, uid, bucket, now});
    return bucket;
}

// Runs `work` in one write transaction: all of it is written, or nothing.
template <typename Work>
auto InTransaction(Database& writer, Work&& work) {
    // Takes the write lock at the start, not at the first write. The member count in
    // PlaceInTransaction and the insert that follows it therefore see no other writer in between,
    // and two accounts cannot both take the last place.
    writer.Execute("BEGIN IMMEDIATE");
    try {
        // The result is held in a variable across the commit, so the work must return a value.
        auto result = work();
        writer.Execute("COMMIT");
        return result;
    } catch (...) {
        // Also reached when the commit itself throws, so the transaction does not stay open on the
        // connection.
        writer.Rollback();
        throw;
    }
}

// The member named `name` found first in a walk of the tree, at most the depth limit deep.
const json* FindMember(const json& value, const std::string& name, int depth = 0) {
    if (depth > kMaxSaveDepth)
        return nullptr;
    if (value.is_object()) {
        // An object's own member wins over a deeper one, but a match deep inside an earlier
        // sibling wins over one in a later sibling. The pointer returned points into the tree and
        // is valid only while that tree lives.
        if (const auto it = value.find(name); it != value.end())
            return &*it;
        for (const auto& member : value) {
            if (const json* found = FindMember(member, name, depth + 1))
                return found;
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            if (const json* found = FindMember(element, name, depth + 1))
                return found;
        }
    }
    return nullptr;
}

// The record of a save graph whose identity is `guid` (its first occurrence).
const json* FindRecord(const json& value, const std::string& guid, int depth = 0) {
    if (depth > kMaxSaveDepth)
        return nullptr;
    if (value.is_object()) {
        // Returns the record that carries the identity, not the identity's value. An object with
        // only "~refGuid" does not match, so a reference is not taken for the record it names.
        if (const auto it = value.find("~guid"); it != value.end() && it->is_string() && *it == guid)
            return &value;
        for (const auto& member : value) {
            if (const json* found = FindRecord(member, guid, depth + 1))
                return found;
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            if (const json* found = FindRecord(element, guid, depth + 1))
                return found;
        }
    }
    return nullptr;
}

// The event id stays empty when the record has none; Post refuses empty ids, so such a summary
// matches no post.
struct SavedSummary {
    std::string eventId;
    // The event cash the save holds; 0 for a value that is not a finite, non-negative amount.
    double progress = 0;
};

// The event summary ("eventSummaryState": "eventID", "progress") of the player's stored save.
std::optional<SavedSummary> SummaryOf(Database& db, std::int64_t uid) {
    // The first category that yields a summary decides. A category that is not stored, does not
    // parse or holds no summary is passed over.
    for (const char* category : kSummaryCategories) {
        const auto text =
            db.QueryText("SELECT data FROM saves WHERE uid = ? AND category = ?", {uid, category});
        if (!text)
            continue;
        const auto graph = ParseBoundedJson(*text, kMaxSaveDepth);
        if (!graph)
            continue;
        const json* summary = FindMember(*graph, "eventSummaryState");
        if (summary && summary->is_object()) {
            // A save graph can hold a reference in place of the record, so it is followed once to
            // the object with that identity. If none is found, the pointer is null and the next
            // category is tried.
            if (const auto ref = summary->find("~refGuid"); ref != summary->end() && ref->is_string())
                summary = FindRecord(*graph, ref->get<std::string>());
        }
        if (!summary || !summary->is_object())
            continue;
        SavedSummary saved;
        if (const auto id = summary->find("eventID"); id != summary->end() && id->is_string())
            saved.eventId = id->get<std::string>();
        if (const auto progress = summary->find("progress"); progress != summary->end()) {
            std::optional<double> amount;
            if (progress->is_number())
                amount = progress->get<double>();
            else if (progress->is_string())
                amount = ReadDouble(progress->get<std::string>());
            if (amount && std::isfinite(*amount) && *amount >= 0)
                saved.progress = *amount;
        }
        // Returned even when the event id or the progress was missing, so a later category is not
        // consulted to fill the gaps.
        return saved;
    }
    return std::nullopt;
}

// One member of a bucket. With `posted` false the account has been placed but has sent no cash
// yet; it is listed last, without a rank.
struct Row {
    std::int64_t uid = 0;
    std::string name;
    bool posted = false;
    double cashPerSecond = 0, lifeTimeCash = 0;
    std::int64_t updatedTicks = 0, adBonusEndTicks = 0, adBonusValue = 0;
};

// Keeps the order of the rewards, because the index in this list is the tier number TierOfRank
// returns. A tier without a threshold counts as 0, which covers rank 1 alone; with no rewards the
// list is empty and no rank has a tier.
std::vector<std::int64_t> TierThresholds(Database& db, const std::string& eventId) {
    std::vector<std::int64_t> thresholds;
    const json rewards = Events::LeaderboardRewards(db, eventId)["leaderboardRewards"];
    if (rewards.is_object()) {
        for (const auto& tier : rewards["tiersAndRewards"])
            thresholds.push_back(tier.value("threshold", std::int64_t{0}));
    }
    return thresholds;
}

// The bucket reply of one bucket, its rows ranked.
json BucketReply(Database& db, const std::string& eventId, std::int64_t bucket) {
    const auto window = WindowOf(db, eventId);
    if (!window)
        throw Refusal("MISSING_DATA", "no event \"" + eventId + "\" in the schedule");
    // The size the bucket opened with, which a later change of the event's size does not alter.
    const std::int64_t maxSize =
        db.QueryInt("SELECT max_size FROM leaderboard_buckets WHERE event_id = ? AND bucket_id = ?",
                    {eventId, bucket})
            .value_or(kDefaultBucketSize);
    std::vector<Row> rows;
    for (const auto& stored :
         db.Query("SELECT uid, posted, cash_per_second, lifetime_cash, updated_ticks, ad_bonus_end_ticks, "
                  "ad_bonus_value FROM leaderboard_members WHERE event_id = ? AND bucket_id = ?",
                  {eventId, bucket})) {
        Row row;
        row.uid = ToInt(stored[0]);
        row.name = PlayerName(row.uid);
        row.posted = ToInt(stored[1]) != 0;
        row.cashPerSecond = StoredAmount(stored[2]);
        row.lifeTimeCash = StoredAmount(stored[3]);
        row.updatedTicks = ToInt(stored[4]);
        row.adBonusEndTicks = ToInt(stored[5]);
        row.adBonusValue = ToInt(stored[6]);
        rows.push_back(std::move(row));
    }
    // Posted rows by cash, then by name and account so the order never changes;
    // rows without a post after them.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.posted != b.posted)
            return a.posted;
        // Cash counts between two posted rows only; rows without a post go straight on to the
        // name. Both functions that store cash refuse NaN, which would break the ordering this
        // sort needs.
        if (a.posted && a.lifeTimeCash != b.lifeTimeCash)
            return a.lifeTimeCash > b.lifeTimeCash;
        // Compared as text, so "Player10" comes before "Player9".
        if (a.name != b.name)
            return a.name < b.name;
        return a.uid < b.uid;
    });
    const std::vector<std::int64_t> thresholds = TierThresholds(db, eventId);
    // Tiers are shares of the full bucket, not of the members present: 10 rows in a bucket of 50
    // are measured against 50. The row count takes over only if it is larger.
    const std::int64_t tierSize = std::max<std::int64_t>(maxSize, static_cast<std::int64_t>(rows.size()));
    json data = json::array();
    std::int64_t rank = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        std::int64_t rowRank = -1;
        if (row.posted) {
            // Equal cash shares a rank and the next amount takes the next number: 500, 500, 300
            // rank 1, 1, 2. The test for 0 also keeps the first row from looking at a row before
            // it; posted rows come first, so the row before is a posted one.
            if (rank == 0 || row.lifeTimeCash != rows[i - 1].lifeTimeCash)
                ++rank;
            rowRank = rank;
        }
        data.push_back(json{{"name", row.name},
                            {"cashPerSecond", row.cashPerSecond},
                            {"lifeTimeCashEarned", row.lifeTimeCash},
                            {"updatedAt", Date(row.updatedTicks)},
                            {"adBonusEndTime", Date(row.adBonusEndTicks)},
                            {"adBonusValue", row.adBonusValue},
                            {"rank", rowRank},
                            {"rewardTier", rowRank < 0 ? -1 : TierOfRank(thresholds, tierSize, rowRank)}});
    }
    // The event's dates are stored in seconds and converted here, while the rows' dates are kept
    // as ticks and go out unchanged.
    return json{{"bucketId", bucket},
                {"maxBucketSize", maxSize},
                {"eventId", eventId},
                {"eventStartDate", Date(TicksOf(window->start))},
                {"eventEndDate", Date(TicksOf(window->end))},
                {"bucketData", std::move(data)}};
}

// Null tells a missing field from an empty one. The pointer points into the map, so the map must
// outlive its use.
const std::string* FieldOf(const std::map<std::string, std::string>& fields, const char* name) {
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

// A posted amount: a finite number from 0 to `limit`.
double AmountField(const std::map<std::string, std::string>& fields, const char* name, double limit) {
    const std::string* text = FieldOf(fields, name);
    if (!text)
        throw Refusal("MISSING_PARAMETERS", std::string("no \"") + name + "\"");
    const auto value = ReadDouble(*text);
    // The finite test is needed for "nan", which both comparisons would let through.
    if (!value || !std::isfinite(*value) || *value < 0 || *value > limit)
        throw Refusal("MISSING_PARAMETERS", std::string("\"") + name + "\" is not an amount from 0 to " +
                                                AmountText(limit) + ": \"" + text->substr(0, 40) + "\"");
    return *value;
}

std::int64_t TicksField(const std::map<std::string, std::string>& fields, const char* name) {
    const std::string* text = FieldOf(fields, name);
    if (!text)
        throw Refusal("MISSING_PARAMETERS", std::string("no \"") + name + "\"");
    const auto value = ReadWhole(*text);
    if (!value || *value < 0 || *value > kMaxTicks)
        throw Refusal("MISSING_PARAMETERS",
                      std::string("\"") + name + "\" is not a date's ticks: \"" + text->substr(0, 40) + "\"");
    return *value;
}

}  // namespace

namespace {

bool IsSocialId(const std::string& id) {
    if (id.empty() || id.size() > kMaxSocialIdLength)
        return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold. Commas, quotes, blanks and brackets are refused, so an id cannot be confused with the
    // list's own punctuation.
    for (const char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// "[a,b,c]" (blanks around the ids allowed); absent when it is no such list.
std::optional<std::vector<std::string>> ReadFriendList(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    // Since the two ends must be different characters, `end` lies beyond `start` and the length
    // below cannot wrap; "[]" gives 0.
    if (start == std::string::npos || text[start] != '[' || text[end] != ']')
        return std::nullopt;
    const std::string inner = text.substr(start + 1, end - start - 1);
    std::vector<std::string> ids;
    // "[]" and "[ ]" are valid empty lists, unlike an absent result, which means the text is no
    // list.
    if (inner.find_first_not_of(' ') == std::string::npos)
        return ids;
    std::size_t from = 0;
    // Equality is let in so that a trailing comma is noticed: "[a,]" leaves one more, empty id at
    // the end of the text, and IsSocialId refuses it.
    while (from <= inner.size()) {
        const std::size_t comma = inner.find(',', from);
        std::string id = inner.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        id.erase(0, id.find_first_not_of(' '));
        // For an id of blanks alone the search gives npos, and adding 1 wraps to 0, which erases
        // nothing more from the already empty text.
        id.erase(id.find_last_not_of(' ') + 1);
        // A JSON-style quoted id is read without its quotes.
        if (id.size() >= 2 && id.front() == '"' && id.back() == '"')
            id = id.substr(1, id.size() - 2);
        // Tested before the insertion, so exactly kMaxFriends ids pass and one more refuses the
        // whole list; repeated ids count too.
        if (!IsSocialId(id) || ids.size() >= kMaxFriends)
            return std::nullopt;
        ids.push_back(std::move(id));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return ids;
}

// The friend's saved summary record and season, from the account's save.
json FriendData(Database& db, std::int64_t uid) {
    // Unlike SummaryOf, this goes through all the categories, because the season and the summary
    // may lie in different ones.
    json entry = json::object();
    std::int64_t season = 0;
    for (const char* category : kSummaryCategories) {
        const auto text =
            db.QueryText("SELECT data FROM saves WHERE uid = ? AND category = ?", {uid, category});
        if (!text)
            continue;
        const auto graph = ParseBoundedJson(*text, kMaxSaveDepth);
        if (!graph)
            continue;
        // A later category's season replaces an earlier one; a category without one leaves the
        // value alone. Out-of-range numbers are pulled to the nearest bound, so -3 becomes 0.
        if (const json* index = FindMember(*graph, "seasonIndex"); index && index->is_number_integer())
            season = std::clamp<std::int64_t>(index->get<std::int64_t>(), 0, 1'000'000);
        const json* summary = FindMember(*graph, "eventSummaryState");
        if (summary && summary->is_object()) {
            if (const auto ref = summary->find("~refGuid"); ref != summary->end() && ref->is_string())
                summary = FindRecord(*graph, ref->get<std::string>());
        }
        // The first summary that carries "~type" is kept, and later categories do not replace it.
        if (summary && summary->is_object() && summary->contains("~type") && !entry.contains("userData"))
            entry["userData"] = json{{"eventSummaryState", *summary}};
    }
    entry["season"] = season;
    return entry;
}

}  // namespace

json FriendsReply(Database& db, std::int64_t uid, const std::map<std::string, std::string>& fields) {
    const auto list = fields.find("friendList");
    if (list == fields.end())
        throw Refusal("MISSING_PARAMETERS", "no friendList");
    const std::optional<std::vector<std::string>> ids = ReadFriendList(list->second);
    if (!ids)
        throw Refusal("MISSING_PARAMETERS",
                      "the friendList is no list of at most " + std::to_string(kMaxFriends) + " social ids");
    json info = json::object();
    for (const std::string& id : *ids) {
        // A repeated id is answered once, without reading the save again.
        if (info.contains(id))
            continue;
        // The asking account's own stored list decides. An id outside it is left out silently,
        // just as an id without an account is, so the reply does not tell the two apart.
        const bool friends =
            db.QueryInt("SELECT 1 FROM social_friends WHERE uid = ? AND friend_app_id = ?", {uid, id})
                .has_value();
        if (!friends)
            continue;
        const auto account = db.QueryInt("SELECT uid FROM social_accounts WHERE app_id = ?", {id});
        if (!account)
            continue;
        info[id] = FriendData(db, *account);
    }
    return json{{"friendInfo", std::move(info)}};
}

// Stores a post for any account without the checks Post makes: the event must be in the schedule
// but need not be open, and the cash is not compared with a save.
json SetRival(Database& writer, std::int64_t uid, const json& body, std::int64_t now) {
    if (!body.is_object())
        throw std::invalid_argument("the body must be an object");
    const auto event = body.find("eventId");
    if (event == body.end() || !event->is_string() || !WindowOf(writer, event->get<std::string>()))
        throw std::invalid_argument("\"eventId\" must name an event of the schedule");
    // Takes JSON numbers only; an amount written as text is refused. Both amounts are read before
    // the transaction begins, so a bad one leaves the account unplaced.
    const auto amount = [&body](const char* name) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
            it->get<double>() < 0 || it->get<double>() > kMaxAmount)
            throw std::invalid_argument(std::string("\"") + name + "\" must be an amount");
        return it->get<double>();
    };
    const double cash = amount("lifeTimeCashEarned");
    const double perSecond = amount("cashPerSecond");
    const std::string eventId = event->get<std::string>();
    const std::int64_t bucket = InTransaction(writer, [&] {
        const std::int64_t placed = PlaceInTransaction(writer, eventId, uid, now);
        // Updates the row that the placement has just found or made, and clears any ad bonus left
        // by an earlier post.
        writer.Execute(
            "UPDATE leaderboard_members SET posted = 1, cash_per_second = ?, lifetime_cash = ?, "
            "updated_ticks = ?, "
            "ad_bonus_end_ticks = 0, ad_bonus_value = 0 WHERE event_id = ? AND uid = ?",
            {AmountText(perSecond), AmountText(cash), TicksOf(now), eventId, uid});
        return placed;
    });
    return json{{"uid", uid}, {"name", PlayerName(uid)}, {"bucketId", bucket}};
}

json SetSocialAccount(Database& writer, std::int64_t uid, const json& body) {
    if (!body.is_object())
        throw std::invalid_argument("the body must be an object");
    const auto text = [&body](const char* name) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_string())
            throw std::invalid_argument(std::string("\"") + name + "\" must be a text");
        return it->get<std::string>();
    };
    const std::string appId = text("appId");
    if (!IsSocialId(appId))
        throw std::invalid_argument("\"appId\" is no social id");
    const std::string name = text("name");
    if (name.empty() || name.size() > 64)
        throw std::invalid_argument("\"name\" must be 1 to 64 characters");
    // Stays empty when the body has no "friends", and the stored list is then emptied, not kept.
    std::vector<std::string> friends;
    if (const auto it = body.find("friends"); it != body.end()) {
        if (!it->is_array() || it->size() > kMaxFriends)
            throw std::invalid_argument("\"friends\" must be a list of at most " +
                                        std::to_string(kMaxFriends) + " social ids");
        for (const auto& id : *it) {
            if (!id.is_string() || !IsSocialId(id.get<std::string>()))
                throw std::invalid_argument("\"friends\" holds something that is no social id");
            friends.push_back(id.get<std::string>());
        }
    }
    // The account that already holds the id may send it again to change its name or its friends.
    if (const auto owner = writer.QueryInt("SELECT uid FROM social_accounts WHERE app_id = ?", {appId});
        owner && *owner != uid)
        throw std::invalid_argument("the social id " + appId + " belongs to another account");
    return InTransaction(writer, [&] {
        writer.Execute(
            "INSERT INTO social_accounts (uid, app_id, name) VALUES (?, ?, ?) "
            "ON CONFLICT(uid) DO UPDATE SET app_id = excluded.app_id, name = excluded.name",
            {uid, appId, name});
        // The list is replaced as a whole; inside the transaction, a failure among the inserts
        // brings the old one back.
        writer.Execute("DELETE FROM social_friends WHERE uid = ?", {uid});
        for (const auto& id : friends)
            writer.Execute("INSERT OR IGNORE INTO social_friends (uid, friend_app_id) VALUES (?, ?)",
                           {uid, id});
        // Echoes the friends as they were sent, repeats included, although the table keeps a
        // repeated id once.
        return json{{"uid", uid}, {"appId", appId}, {"name", name}, {"friends", friends}};
    });
}

// Derived from the uid and not stored, so the name given to SetSocialAccount does not show on the
// boards.
std::string PlayerName(std::int64_t uid) {
    return "Player" + std::to_string(uid);
}

json UsernameReply(std::int64_t uid) {
    return json{{"username", PlayerName(uid)}};
}

json Post(Database& writer, std::int64_t uid, const std::map<std::string, std::string>& fields,
          std::int64_t now) {
    // Everything is checked before anything is written.
    if (const std::string* cached = FieldOf(fields, "cachedUid"); cached && !cached->empty()) {
        // An absent reading is unequal to any uid, so a text that is no number is refused like
        // another account's number. A missing or empty field skips this check.
        if (ReadWhole(*cached) != uid)
            throw Refusal("WRONG_USER", "the post names account \"" + cached->substr(0, 40) +
                                            "\", not the session's " + std::to_string(uid));
    }
    const std::string* eventField = FieldOf(fields, "eventId");
    if (!eventField || eventField->empty())
        throw Refusal("MISSING_PARAMETERS", "no \"eventId\"");
    const std::string eventId = *eventField;
    const double cash = AmountField(fields, "lifeTimeCashEarned", kMaxAmount);
    const double cashPerSecond = AmountField(fields, "cashPerSecond", kMaxAmount);
    const double adBonusValue = AmountField(fields, "adBonusValue", kMaxAdBonusValue);
    const std::int64_t adBonusEnd = TicksField(fields, "adBonusEndTime");
    const std::int64_t updated = TicksField(fields, "updatedAt");
    const auto window = WindowOf(writer, eventId);
    if (!window)
        throw Refusal("MISSING_DATA", "no event \"" + eventId.substr(0, 80) + "\" in the schedule");
    if (now < window->start || now >= window->end)
        throw Refusal("MISSING_DATA", "the event \"" + eventId + "\" is not open");
    const auto saved = SummaryOf(writer, uid);
    if (!saved || saved->eventId != eventId)
        throw Refusal("LIMIT_EXCEEDED", "the account's save holds no progress in \"" + eventId + "\"");
    // The stored save is the ceiling: with 1500 saved, a post of 1500 passes and 1501 is refused.
    // New progress must therefore be saved before it is posted.
    if (cash > saved->progress)
        throw Refusal("LIMIT_EXCEEDED", "the post's cash " + AmountText(cash) +
                                            " is above the saved progress " + AmountText(saved->progress));
    InTransaction(writer, [&] {
        // Makes sure the member row exists; without it an account's first post would update
        // nothing.
        PlaceInTransaction(writer, eventId, uid, now);
        // The latest post replaces the one before it, even when its cash is lower. The ad bonus is
        // checked as a double but stored whole, its fraction cut off.
        writer.Execute(
            "UPDATE leaderboard_members SET posted = 1, cash_per_second = ?, lifetime_cash = ?, "
            "updated_ticks = ?, ad_bonus_end_ticks = ?, ad_bonus_value = ? WHERE event_id = ? AND uid = ?",
            {AmountText(cashPerSecond), AmountText(cash), updated, adBonusEnd,
             static_cast<std::int64_t>(adBonusValue), eventId, uid});
        // The value is unused; InTransaction needs one to hold, and a void result would not
        // compile.
        return 0;
    });
    return json::object();
}

// Looking at the current board also joins it: an account without a bucket is placed here and
// appears as a row without a post.
json CurrentBucket(Database& writer, std::int64_t uid, std::int64_t now) {
    // When several events are open, the one that started first is taken, and the event id settles
    // a tie.
    const auto open = writer.QueryText(
        "SELECT event_id FROM events WHERE start_at <= ? AND end_at > ? ORDER BY start_at, event_id LIMIT 1",
        {now, now});
    if (!open)
        throw Refusal("MISSING_DATA", "no event is open");
    const std::int64_t bucket =
        InTransaction(writer, [&] { return PlaceInTransaction(writer, *open, uid, now); });
    return BucketReply(writer, *open, bucket);
}

json LatestBucket(Database& db, std::int64_t uid) {
    // The join leaves out boards whose event is no longer in the schedule. The event that started
    // last wins, whether or not it has ended.
    const auto rows = db.Query(
        "SELECT m.event_id, m.bucket_id FROM leaderboard_members m JOIN events e ON e.event_id = m.event_id "
        "WHERE m.uid = ? ORDER BY e.start_at DESC, m.joined_at DESC LIMIT 1",
        {uid});
    if (rows.empty())
        throw Refusal("NO_LAST_LEADERBOARD", "the account was never placed on a board");
    return BucketReply(db, ToText(rows[0][0]), ToInt(rows[0][1]));
}

json FinalBucket(Database& db, std::int64_t uid, const std::string& eventId, std::int64_t now) {
    const auto window = WindowOf(db, eventId);
    if (!window)
        throw Refusal("MISSING_DATA", "no event \"" + eventId.substr(0, 80) + "\" in the schedule");
    // The mirror of Post's window: at the end second itself, posts are refused and this reply
    // becomes available.
    if (now < window->end)
        throw Refusal("EVENT_NOT_ENDED", "the event \"" + eventId + "\" has not ended");
    // Looks the bucket up without placing the account, since joining an ended event would add a
    // row to a finished board.
    const auto bucket = db.QueryInt(
        "SELECT bucket_id FROM leaderboard_members WHERE event_id = ? AND uid = ?", {eventId, uid});
    if (!bucket)
        throw Refusal("NO_LAST_LEADERBOARD",
                      "the account was never placed on the board of \"" + eventId + "\"");
    return BucketReply(db, eventId, *bucket);
}

json SetBucketSize(Database& writer, const json& body) {
    const auto id = body.find("eventId");
    if (id == body.end() || !id->is_string())
        throw std::invalid_argument("\"eventId\" must be a text");
    const std::string eventId = id->get<std::string>();
    if (!WindowOf(writer, eventId))
        throw std::invalid_argument("no event \"" + eventId + "\" in the schedule");
    const auto size = body.find("size");
    if (size == body.end() || !size->is_number_integer() || size->get<std::int64_t>() < kMinBucketSize ||
        size->get<std::int64_t>() > kMaxBucketSize)
        throw std::invalid_argument("\"size\" must be a whole number from " + std::to_string(kMinBucketSize) +
                                    " to " + std::to_string(kMaxBucketSize));
    // One row per event, so a second call replaces the size. It applies to buckets opened from now
    // on; those already open keep the size in their own row.
    writer.Execute(
        "INSERT INTO leaderboard_bucket_sizes (event_id, size) VALUES (?, ?) "
        "ON CONFLICT(event_id) DO UPDATE SET size = excluded.size",
        {eventId, size->get<std::int64_t>()});
    return json{{"eventId", eventId}, {"size", size->get<std::int64_t>()}};
}

std::int64_t TierOfRank(const std::vector<std::int64_t>& thresholds, std::int64_t size, std::int64_t rank) {
    std::int64_t previousBottom = 0;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        std::int64_t top = 1, bottom = 1;
        if (thresholds[i] != 0) {
            // In single precision, in the game's order: threshold, then hundredths, then the size.
            const float share = static_cast<float>(thresholds[i]) * 0.01f * static_cast<float>(size);
            top = previousBottom + 1;
            // The share is counted from rank 1, not from the tier's own top, so it can end above
            // that top; the maximum then still leaves the tier one rank.
            bottom = share < 1.0f ? top : std::max(top, static_cast<std::int64_t>(std::ceil(share)));
        }
        if (rank >= top && rank <= bottom)
            return static_cast<std::int64_t>(i);
        previousBottom = bottom;
    }
    return -1;
}

}  // namespace Backend::Leaderboards
