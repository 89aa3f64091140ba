/*
 * Turns rows of three event tables into JSON replies, and checks admin changes before they are
 * written back. EnsureSchedule seeds a new database first; the readers then go from a query
 * through RowOf, or through Stored for the JSON columns, to the reply. Times stay Unix seconds
 * inside and become date text only at the edge. MoveEvent and SetTeaser load the row, alter the
 * copy, check it and hand it to StoreEvent, so a refused body has written nothing. The code keeps
 * no state outside the database.
 */
#include "apps/backend/Events.h"

#include <charconv>
#include <set>
#include <stdexcept>
#include <vector>

#include "apps/backend/Server.h"

namespace Backend::Events {

using json = nlohmann::ordered_json;

namespace {

// The deepest nesting a stored reward item may have (they are flat objects).
constexpr int kMaxItemDepth = 8;
// The longest teaser message the admin may set, in bytes.
constexpr std::size_t kMaxTeaserBytes = 1000;

json Item(const char* rewardType, const char* cardType, const char* dataId, const char* displayName,
          std::int64_t count) {
    return json{{"rewardType", rewardType}, {"cardType", cardType},       {"gameType", "main"},
                {"dataId", dataId},         {"displayName", displayName}, {"count", count}};
}

json ZoltCoins(std::int64_t count) {
    return Item("HardCurrency", "None", "zoltCoins", "ZoltCoins", count);
}

json Liquor(std::int64_t count) {
    return Item("SoftCurrency", "None", "liquor", "Liquor", count);
}

// Cards of the Baker, a character of the permanent game.
json BakerCards(std::int64_t count) {
    return Item("Card", "Character", "baker", "Baker Bell", count);
}

// One row of event_milestones before it is written. The threshold is text here and in the table,
// and goes out as text in the reply. A null fallback is stored as SQL NULL, not as the JSON text
// "null".
struct DefaultMilestone {
    const char* threshold;
    bool featured;
    json reward;
    json fallback;
};

// On the event's goal, the cash earned in the event world ("lifeTimeCashEarned").
std::vector<DefaultMilestone> DefaultMilestones() {
    return {
        {"100000", false, Liquor(250), nullptr},
        {"10000000", true, BakerCards(10), ZoltCoins(15)},
        {"1000000000", false, ZoltCoins(25), nullptr},
        {"100000000000", false, BakerCards(25), ZoltCoins(40)},
        {"10000000000000", true, ZoltCoins(100), nullptr},
    };
}

struct DefaultTier {
    // The top share of the bucket the tier reaches down to, in percent (0: rank 1 alone).
    std::int64_t threshold;
    // The items of a featured tier are also copied into "featuredRewards" by LeaderboardRewards.
    bool featured;
    // Must be a JSON array even for a single item: LeaderboardRewards skips a tier whose stored
    // rewards are not an array.
    json rewards;
};

std::vector<DefaultTier> DefaultTiers() {
    return {
        {0, true, json::array({ZoltCoins(100), Liquor(2000)})},
        {10, false, json::array({ZoltCoins(50), Liquor(1000)})},
        {25, false, json::array({ZoltCoins(25), Liquor(500)})},
        {50, false, json::array({ZoltCoins(10), Liquor(250)})},
        {100, false, json::array({Liquor(100)})},
    };
}

// A column of another type, NULL included, reads as 0 instead of throwing, so one odd row does not
// fail a whole reply.
std::int64_t IntOf(const SqlValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number ? *number : 0;
}

// Like IntOf, but anything that is not text reads as the empty text. A caller that must tell NULL
// from empty text has to look at the SqlValue itself, as MilestoneList does for plotpoint_id.
std::string TextOf(const SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

// A stored JSON text of the server's own; null when it does not read as JSON.
json Stored(const SqlValue& value) {
    if (std::holds_alternative<std::nullptr_t>(value))
        return nullptr;
    // The depth is checked on the raw text before parsing, so a deeply nested value is turned away
    // before the parser builds it. A column that is neither NULL nor text arrives here as empty
    // text, which is not JSON and so also ends as null.
    const std::string text = TextOf(value);
    if (!JsonDepthWithin(text, kMaxItemDepth))
        return nullptr;
    // With exceptions switched off, the parser reports bad text as a discarded value. That is
    // turned into null, so callers need only test for the type they expect.
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_discarded() ? json(nullptr) : parsed;
}

// RowOf reads these columns by position, so a change of order or number here needs the same change
// there and in EventRow.
constexpr const char* kEventColumns =
    "SELECT event_id, start_at, end_at, teaser_message, teaser_season, teaser_start_at, teaser_end_at "
    "FROM events";

struct EventRow {
    std::string id;
    std::int64_t start = 0, end = 0;
    std::string teaserMessage;
    std::int64_t teaserSeason = 0, teaserStart = 0, teaserEnd = 0;
};

EventRow RowOf(const SqlRow& row) {
    return {TextOf(row[0]), IntOf(row[1]), IntOf(row[2]), TextOf(row[3]),
            IntOf(row[4]),  IntOf(row[5]), IntOf(row[6])};
}

// Returns nothing for an unknown id, and leaves it to the caller whether that is an error;
// EventNamed makes it one.
std::optional<EventRow> FindEvent(Database& db, const std::string& eventId) {
    const auto rows = db.Query(std::string(kEventColumns) + " WHERE event_id = ?", {eventId});
    if (rows.empty())
        return std::nullopt;
    return RowOf(rows[0]);
}

// Builds the milestones in their stored position order. An unknown event gives no rows and so an
// empty list, which is not an error.
json MilestoneList(Database& db, const std::string& eventId) {
    json list = json::array();
    for (const auto& row :
         db.Query("SELECT threshold, featured, plotpoint_id, reward, fallback FROM event_milestones "
                  "WHERE event_id = ? ORDER BY position",
                  {eventId})) {
        json reward = Stored(row[3]);
        // A milestone without a reward item of its own would fail the game's whole list.
        if (!reward.is_object())
            continue;
        // The fallback is optional, unlike the reward: when it is NULL or is not an object, the
        // milestone stays in the list with a null fallback.
        json fallback = Stored(row[4]);
        list.push_back(
            json{{"threshold", TextOf(row[0])},
                 {"isFeatured", IntOf(row[1]) != 0},
                 {"plotpointId",
                  std::holds_alternative<std::nullptr_t>(row[2]) ? json(nullptr) : json(TextOf(row[2]))},
                 {"reward", std::move(reward)},
                 {"fallback", fallback.is_object() ? std::move(fallback) : json(nullptr)}});
    }
    return list;
}

// The admin's picture of one event, used by Schedule and returned after each change. The teaser's
// season and dates are shown even when its message is empty, so they can still be seen while the
// teaser is off.
json EventView(Database& db, const EventRow& event) {
    // An empty message: the event has no teaser, and the game is sent none.
    json teaser = {{"message", event.teaserMessage},
                   {"season", event.teaserSeason},
                   {"startDate", FormatServerDate(event.teaserStart)},
                   {"endDate", FormatServerDate(event.teaserEnd)}};
    json reply = {{"eventId", event.id},
                  {"startDate", FormatServerDate(event.start)},
                  {"endDate", FormatServerDate(event.end)},
                  {"teaser", std::move(teaser)},
                  {"eventMilestones", MilestoneList(db, event.id)}};
    // LeaderboardRewards returns the milestones as well; just the rewards part is taken, as the
    // milestones are already in the reply. It is null for an event without usable tiers.
    reply["leaderboardRewards"] = LeaderboardRewards(db, event.id)["leaderboardRewards"];
    return reply;
}

// The members a body may hold; any other is refused, so a misspelt date is not silently ignored.
void OnlyMembers(const json& body, const std::set<std::string>& allowed) {
    for (const auto& [name, value] : body.items()) {
        (void)value;
        if (allowed.count(name) == 0)
            throw std::invalid_argument("unknown member \"" + name + "\"");
    }
}

// Loads the full row that a change starts from. A missing or non-text "eventId" and an unknown id
// are refused with different texts.
EventRow EventNamed(Database& writer, const json& body) {
    const auto it = body.find("eventId");
    if (it == body.end() || !it->is_string())
        throw std::invalid_argument("\"eventId\" must be a text");
    auto event = FindEvent(writer, it->get<std::string>());
    if (!event)
        throw std::invalid_argument("no event \"" + it->get<std::string>() + "\" in the schedule");
    return *event;
}

// The date under the name, when the body gives it; refused unless it reads as a date.
std::optional<std::int64_t> DateMember(const json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end())
        return std::nullopt;
    // A member that is present but not text takes the same path as an unreadable date and is
    // refused. An absent member has returned above, so "not given" is not mixed up with "given
    // wrongly".
    const auto date = it->is_string() ? ParseServerDate(it->get<std::string>()) : std::nullopt;
    if (!date)
        throw std::invalid_argument(std::string("\"") + name +
                                    "\" must be a UTC date \"dd/MM/yyyy HH:mm:ss\" from 1970 to 9999");
    return date;
}

// Writes all six changeable columns, not just the changed ones. The row passed in must therefore
// come from a fresh read on the same writer, or older values would overwrite newer ones.
void StoreEvent(Database& writer, const EventRow& event) {
    writer.Execute(
        "UPDATE events SET start_at = ?, end_at = ?, teaser_message = ?, teaser_season = ?, "
        "teaser_start_at = ?, teaser_end_at = ? WHERE event_id = ?",
        {event.start, event.end, event.teaserMessage, event.teaserSeason, event.teaserStart, event.teaserEnd,
         event.id});
}

// Reads exactly `digits` decimal digits, so a sign or a space is refused. The caller must have
// checked that the text reaches to at + digits; with at most four digits `out` cannot overflow.
bool ReadNumber(const std::string& text, std::size_t at, std::size_t digits, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Days from 01/01/1970 to the date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // therefore belong to the year before.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months are numbered from March = 0, and (153 * m + 2) / 5 gives the days before month m.
    // January is m = 10: (1530 + 2) / 5 = 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 01/01/1970 the year becomes 1969, so era is 4, yearOfEra 369 and dayOfYear 306. Then
    // dayOfEra is 134685 + 92 - 3 + 306 = 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

// The length and the separators are checked first, which makes the fixed offsets below valid.
// One-digit days or hours must be written with a leading zero.
std::optional<std::int64_t> ParseServerDate(const std::string& text) {
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 0, 2, day) || !ReadNumber(text, 3, 2, month) || !ReadNumber(text, 6, 4, year) ||
        !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) ||
        !ReadNumber(text, 17, 2, second))
        return std::nullopt;
    // The upper bound of 9999 comes from the four digits read. A leap second (":60") is refused.
    if (year < 1970 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month has been checked by now, so the index is in range. For example, 29/02/2024 passes,
    // while 29/02/2100 is refused because 2100 is divisible by 100 but not by 400.
    if (day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // "02/01/1970 01:00:05" gives 1 * 86400 + 3600 + 0 + 5 = 90005.
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

std::int64_t EnsureSchedule(Database& writer, std::int64_t now) {
    // The write lock is taken before the setting is read, so two connections cannot both find it
    // missing and both seed the schedule.
    writer.Execute("BEGIN IMMEDIATE");
    try {
        if (const auto stored = writer.Setting(kFirstStartSetting)) {
            // Nothing was written on this path; the commit just ends the transaction and releases
            // the lock.
            writer.Execute("COMMIT");
            std::int64_t firstStart = 0;
            const auto [end, error] =
                std::from_chars(stored->data(), stored->data() + stored->size(), firstStart);
            // The whole text must be a number: "12x" parses to 12 but leaves `end` short of the
            // text's end, and is reported instead of being used.
            if (error != std::errc() || end != stored->data() + stored->size())
                throw DatabaseError("the stored first start \"" + *stored + "\" is not a number");
            return firstStart;
        }
        // The setting marks the seeding as done. It is stored in the same transaction as the
        // default event, so a failure part way leaves neither and the next start tries again.
        writer.SetSetting(kFirstStartSetting, std::to_string(now));
        const std::int64_t opens = now + kDefaultOpensAfterSeconds;
        writer.Execute(
            "INSERT INTO events (event_id, start_at, end_at, teaser_message, teaser_season, teaser_start_at, "
            "teaser_end_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(event_id) DO NOTHING",
            {std::string(kDefaultEventId), opens, opens + kDefaultRunsSeconds,
             std::string(kDefaultTeaserMessage), kDefaultTeaserSeason, now, opens});
        // No change means that an event with the default id was already there. Its milestones and
        // tiers are then left alone, not doubled.
        if (writer.Changes() != 0) {
            std::int64_t position = 0;
            for (const auto& milestone : DefaultMilestones())
                writer.Execute(
                    "INSERT INTO event_milestones (event_id, position, threshold, featured, plotpoint_id, "
                    "reward, "
                    "fallback) VALUES (?, ?, ?, ?, NULL, ?, ?)",
                    {std::string(kDefaultEventId), position++, std::string(milestone.threshold),
                     std::int64_t{milestone.featured ? 1 : 0}, milestone.reward.dump(),
                     milestone.fallback.is_null() ? SqlValue(nullptr) : SqlValue(milestone.fallback.dump())});
            // Tiers have their own numbering from 0; the readers sort by it.
            position = 0;
            for (const auto& tier : DefaultTiers())
                writer.Execute(
                    "INSERT INTO event_reward_tiers (event_id, position, threshold, featured, rewards) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {std::string(kDefaultEventId), position++, tier.threshold,
                     std::int64_t{tier.featured ? 1 : 0}, tier.rewards.dump()});
        }
        writer.Execute("COMMIT");
    } catch (...) {
        writer.Rollback();
        throw;
    }
    return now;
}

// The end is exclusive. With events running 100 to 200 and 250 to 300, a `now` of 199 gives the
// first and 200 gives the second. If two are open at once, the one that started earlier wins, and
// equal starts are settled by id.
json EventData(Database& db, std::int64_t now) {
    // The open event, else the next: of those not yet over, the one that opens first.
    const auto rows =
        db.Query(std::string(kEventColumns) + " WHERE end_at > ? ORDER BY start_at, event_id LIMIT 1", {now});
    json urls = json::object();
    if (!rows.empty()) {
        const EventRow event = RowOf(rows[0]);
        urls = json{{"eventId", event.id},
                    {"startDate", FormatServerDate(event.start)},
                    {"expireDate", FormatServerDate(event.end)}};
    }
    return json{{"eventUrls", std::move(urls)}};
}

// Looks at the next event alone: if that one has no message, the teaser of a later event is not
// sent in its place. The teaser's own window is not compared with `now`; its dates go out with the
// reply. From the second the event opens, its teaser is gone.
json Teaser(Database& db, std::int64_t now) {
    const auto rows = db.Query(
        std::string(kEventColumns) + " WHERE start_at > ? ORDER BY start_at, event_id LIMIT 1", {now});
    if (rows.empty())
        return json::object();
    const EventRow event = RowOf(rows[0]);
    if (event.teaserMessage.empty())
        return json::object();
    return json{{"msg", event.teaserMessage},
                {"season", event.teaserSeason},
                {"dateStart", FormatServerDate(event.teaserStart)},
                {"dateEnd", FormatServerDate(event.teaserEnd)}};
}

json Milestones(Database& db, const std::string& eventId) {
    return json{{"eventMilestones", MilestoneList(db, eventId)}};
}

json LeaderboardRewards(Database& db, const std::string& eventId) {
    json tiers = json::array();
    json featured = json::array();
    for (const auto& row : db.Query("SELECT threshold, featured, rewards FROM event_reward_tiers WHERE "
                                    "event_id = ? ORDER BY position",
                                    {eventId})) {
        json rewards = Stored(row[2]);
        if (!rewards.is_array())
            continue;
        // The featured items must be copied before the tier is built below, because `rewards` is
        // moved from there. They stay in their tier too, so such an item is in both lists.
        if (IntOf(row[1]) != 0) {
            for (const auto& item : rewards)
                featured.push_back(item);
        }
        tiers.push_back(json{{"threshold", IntOf(row[0])}, {"rewards", std::move(rewards)}});
    }
    json reply = {{"eventMilestones", MilestoneList(db, eventId)}, {"leaderboardRewards", nullptr}};
    // "leaderboardRewards" stays null unless at least one tier was usable; an event whose tiers
    // were all skipped looks like one without tiers.
    if (!tiers.empty())
        reply["leaderboardRewards"] = json{{"tiersAndRewards", std::move(tiers)},
                                           {"fallbackRewards", json::array()},
                                           {"featuredRewards", featured}};
    return reply;
}

// Lists past events too, by start. Unlike EnsureSchedule, a stored first start that is not a
// number does not throw here; it shows as null, so the admin can still read the rest.
json Schedule(Database& db) {
    json events = json::array();
    for (const auto& row : db.Query(std::string(kEventColumns) + " ORDER BY start_at, event_id"))
        events.push_back(EventView(db, RowOf(row)));
    json firstStart = nullptr;
    if (const auto stored = db.Setting(kFirstStartSetting)) {
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(stored->data(), stored->data() + stored->size(), seconds);
        if (error == std::errc() && end == stored->data() + stored->size())
            firstStart = FormatServerDate(seconds);
    }
    return json{{"firstStartedAt", std::move(firstStart)}, {"events", std::move(events)}};
}

json MoveEvent(Database& writer, const json& body) {
    OnlyMembers(body, {"eventId", "startDate", "endDate", "teaserStartDate", "teaserEndDate"});
    EventRow event = EventNamed(writer, body);
    const auto start = DateMember(body, "startDate");
    const auto end = DateMember(body, "endDate");
    const auto teaserStart = DateMember(body, "teaserStartDate");
    const auto teaserEnd = DateMember(body, "teaserEndDate");
    if (!start && !end && !teaserStart && !teaserEnd)
        throw std::invalid_argument(
            "give at least one of \"startDate\", \"endDate\", \"teaserStartDate\" and "
            "\"teaserEndDate\"");
    // A date not given keeps its stored value. Moving the start alone does not shift the end, so
    // the event's length changes with it.
    event.start = start.value_or(event.start);
    event.end = end.value_or(event.end);
    event.teaserStart = teaserStart.value_or(event.teaserStart);
    event.teaserEnd = teaserEnd.value_or(event.teaserEnd);
    // Checked on the dates as they would stand, so moving one date alone cannot turn a window round.
    if (event.end <= event.start)
        throw std::invalid_argument("the event must end after it starts (" + FormatServerDate(event.start) +
                                    " to " + FormatServerDate(event.end) + ")");
    if (event.teaserEnd <= event.teaserStart)
        throw std::invalid_argument("the teaser must end after it starts (" +
                                    FormatServerDate(event.teaserStart) + " to " +
                                    FormatServerDate(event.teaserEnd) + ")");
    StoreEvent(writer, event);
    return EventView(writer, event);
}

json SetTeaser(Database& writer, const json& body) {
    OnlyMembers(body, {"eventId", "message", "season"});
    EventRow event = EventNamed(writer, body);
    const auto message = body.find("message");
    if (message == body.end() || !message->is_string())
        throw std::invalid_argument("\"message\" must be a text");
    // The limit counts bytes, not characters, so a text with accented letters in UTF-8 reaches it
    // sooner.
    if (message->get<std::string>().size() > kMaxTeaserBytes)
        throw std::invalid_argument("\"message\" is longer than " + std::to_string(kMaxTeaserBytes) +
                                    " bytes");
    // The type test comes first, since reading another type as a number would throw a different
    // exception. A fraction such as 1.0 is refused. Large unsigned values are compared as unsigned
    // before the signed reads.
    const auto season = body.find("season");
    // The game reads the season as a 32-bit whole number.
    if (season == body.end() || !season->is_number_integer() ||
        (season->is_number_unsigned() && season->get<std::uint64_t>() > 2147483647u) ||
        season->get<std::int64_t>() < 0 || season->get<std::int64_t>() > 2147483647)
        throw std::invalid_argument("\"season\" must be a whole number from 0 to 2147483647");
    event.teaserMessage = message->get<std::string>();
    event.teaserSeason = season->get<std::int64_t>();
    StoreEvent(writer, event);
    return EventView(writer, event);
}

}  // namespace Backend::Events
