// The event schedule the server keeps: the default made at its first start and
// kept by a restart, the four event routes as the game's own client fetches and
// reads them (its date reader, its reward item records and reward parser), the
// admin's reading and moving of an event with every refusal saying why, and the
// end of the canned replies for these routes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/backend/ClientFixture.h"
#include "apps/backend/Database.h"
#include "apps/backend/Events.h"
#include "backend/BackendReplies.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "rewards/RewardParserUtility.h"
#include "rewards/records/ItemResponseData.h"

namespace server_events_test {

namespace {

using BackendServerTesting::BackendServerTest;
using BackendServerTesting::ClientAgainstServerTest;
using BackendServerTesting::kStart;
using Features::Crates::Reward;
using nlohmann::json;

// In seconds, the unit of kStart and now_, so the windows below can be written as kStart plus a
// number of hours.
constexpr std::int64_t kHour = 3600;
// The fixture's server first starts at kStart (01/01/2026 00:00:00 UTC).
constexpr const char* kFirstStart = "01/01/2026 00:00:00";
// One hour after kFirstStart. The default teaser ends at this same instant.
constexpr const char* kOpens = "01/01/2026 01:00:00";
// Dates are day first, so this is 4 January: 72 hours after kOpens and 73 after the first start.
constexpr const char* kCloses = "04/01/2026 01:00:00";

// Unix seconds of a date as the game's client reads it (UTC), or -1 when it reads none.
std::int64_t ClientSeconds(const std::string& text) {
    // MinTicks stands for "no date read" here. It is tested before the conversion, which would
    // otherwise turn it into a large negative number of seconds.
    const Engine::DateTime date = Backend::BackendReplies::ParseServerDate(text, true);
    if (date.Ticks() == Engine::DateTime::MinTicks)
        return -1;
    // A tick is 100 nanoseconds, so 10,000,000 of them make a second. "01/01/2026 00:00:00" gives
    // 1767225600, the value of kStart.
    return (date.Ticks() - Engine::DateTime::UnixEpochTicks) / 10'000'000;
}

// The card ids of the permanent game's characters, as shipped.
std::set<std::string> ShippedCharacterCards() {
    // Built from the content files themselves, so a reward naming a card that is not shipped shows
    // up as a failure in ReadItem. The result is empty when no file matches, which the caller has
    // to check for itself.
    std::set<std::string> ids;
    // Two levels up from the fixtures directory. The iterator below does not descend into
    // subfolders, and throws if the folder does not exist.
    const std::filesystem::path folder = std::filesystem::path(MOORFIELD_FIXTURES_DIR) / ".." / ".." /
                                         "content/bundles/data/Assets/AssetBundles/Data/Characters";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // With exceptions switched off, text that is no JSON gives a discarded value. That is not
        // an object, so the condition below skips the file instead of ending the test.
        const auto asset = json::parse(text.str(), nullptr, false);
        if (asset.is_object() && asset.value("$type", "") == "CharacterData" && asset.contains("_cardType"))
            ids.insert(asset["_cardType"].get<std::string>());
    }
    return ids;
}

// A reward item as the client reads it; fails the test when it would not grant
// something of the permanent game that the shipped content holds.
Reward ReadItem(const Engine::Json& item, const std::set<std::string>& characters, const std::string& where) {
    // Adds the place and the item's JSON to any failure below, since this helper runs for many
    // items in one test.
    SCOPED_TRACE(where + ": " + Engine::WriteJson(item));
    // Has to exist before the parse, so that an error logged while parsing lands in it.
    Engine::Testing::LogCapture log;
    const Reward reward = RewardParserUtility::ParseReward(ItemResponseData(item));
    // A type name the parser does not know is logged and read as none.
    EXPECT_TRUE(log.entries(Engine::LogType::Error).empty());
    // The checks from here on are EXPECTs: ASSERT needs a function returning void, and this one
    // hands back the reward even when a check has failed.
    EXPECT_EQ(reward.contentMode(), UserDataContent::Permanent);
    EXPECT_GT(reward.count(), 0);
    // A currency must carry no card type, while cards must be characters whose id is among the
    // shipped ones. A missing id is looked up as empty text. Any other reward type is a failure.
    switch (reward.rewardType()) {
        case RewardType::HardCurrency:
        case RewardType::SoftCurrency:
            EXPECT_EQ(reward.cardType(), CardType::None);
            break;
        case RewardType::Card:
            EXPECT_EQ(reward.cardType(), CardType::Character);
            EXPECT_EQ(characters.count(reward.dataId().value_or("")), 1u)
                << "no shipped character of that card";
            break;
        default:
            ADD_FAILURE() << "not a currency or character cards of the permanent game";
    }
    return reward;
}

// Reads the schedule from both sides: the game's routes, asked as the device "dev-1", and the
// admin's list. Everything goes to the same running server, so a change made by an admin call can
// be checked at once through the game's routes.
class EventRoutes : public BackendServerTest {
protected:
    json EventData() { return Post("getEventData", Full("dev-1", "")); }
    json Teaser() { return Post("getEventTeaser", Full("dev-1", "")); }
    json Schedule() { return Admin("events", json::object()); }
    // An admin call that may be refused: its status and its reply.
};

// The members of the reply that belong to the route (the common ones left out).
json Content(json reply) {
    // A reply without "success" fails here too: indexing a mutable object adds the missing member
    // as null, which is not 1.
    EXPECT_EQ(reply["success"], 1) << reply.dump();
    // The reply was taken by value, so the caller's object keeps its members. With these two gone,
    // what is left can be compared whole, and an unexpected extra member makes the comparison
    // fail.
    reply.erase("success");
    reply.erase("serverTime");
    return reply;
}

// Checks the reply's exact text first, then the instants the client makes of it, and finally that
// a later start on the same database reuses the stored schedule.
TEST_F(EventRoutes, TheFirstStartSchedulesTheLanternFairAndARestartKeepsIt) {
    const json event = {
        {"eventUrls", {{"eventId", "LanternFair"}, {"startDate", kOpens}, {"expireDate", kCloses}}}};
    // The teaser's window runs from the first start to the opening of the event, so the two
    // windows meet without a gap.
    const json teaser = {{"msg", "The Lantern Fair opens soon: three days of lanterns, toffee and prizes!"},
                         {"season", 1},
                         {"dateStart", kFirstStart},
                         {"dateEnd", kOpens}};
    EXPECT_EQ(Content(EventData()), event);
    EXPECT_EQ(Content(Teaser()), teaser);
    // As the client reads them: open an hour after the first start, for 72 hours; the teaser until it opens.
    EXPECT_EQ(ClientSeconds(event["eventUrls"]["startDate"]), kStart + kHour);
    EXPECT_EQ(
        ClientSeconds(event["eventUrls"]["expireDate"]) - ClientSeconds(event["eventUrls"]["startDate"]),
        72 * kHour);
    EXPECT_EQ(ClientSeconds(teaser["dateStart"]), kStart);
    EXPECT_EQ(ClientSeconds(teaser["dateEnd"]), kStart + kHour);
    EXPECT_EQ(Schedule()["firstStartedAt"], kFirstStart);

    // A restart half an hour later on the same database moves nothing.
    now_ += kHour / 2;
    // The clock is moved before the restart. A schedule made afresh at this start would open at
    // 01:30 instead of 01:00. Half an hour is also short enough to stay inside the teaser's
    // window, so the teaser is still there to compare.
    Restart();
    EXPECT_EQ(Content(EventData()), event);
    EXPECT_EQ(Content(Teaser()), teaser);
    EXPECT_EQ(Schedule()["firstStartedAt"], kFirstStart);
    // Still one event: the second start did not add another beside the first.
    ASSERT_EQ(Schedule()["events"].size(), 1u);
}

TEST_F(EventRoutes, TheRoutesFollowTheServersTimeThroughTheWindows) {
    // "announced" means getEventData names the event, "teased" means getEventTeaser has something
    // to say. They are separate because the event is announced from the first start, an hour
    // before it opens.
    struct Case {
        const char* when;
        std::int64_t at;
        bool announced;
        bool teased;
    };
    // Rows sit on the edges of the windows, whose ends are exclusive. At kStart + 1 h the teaser
    // is already gone. The event lasts until kStart + 73 h: one second earlier it is announced, at
    // that second it is not.
    const Case cases[] = {
        {"at the first start", kStart, true, true},
        {"while the teaser runs", kStart + kHour / 2, true, true},
        {"as the event opens", kStart + kHour, true, false},
        {"while it runs", kStart + 40 * kHour, true, false},
        {"a second before it closes", kStart + 73 * kHour - 1, true, false},
        {"as it closes", kStart + 73 * kHour, false, false},
        {"after it", kStart + 100 * kHour, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Moving the clock is enough: the server is not restarted between the rows, so the replies
        // must follow the time of the request and not that of the start.
        now_ = c.at;
        const json urls = Content(EventData())["eventUrls"];
        EXPECT_EQ(urls.value("eventId", ""), c.announced ? "LanternFair" : "") << urls.dump();
        // Once the event is over, "eventUrls" must be an empty object, not one that merely lacks
        // the id.
        EXPECT_EQ(urls.empty(), !c.announced);
        EXPECT_EQ(Content(Teaser()).empty(), !c.teased);
    }
}

TEST_F(ClientAgainstServerTest, TheClientReadsTheEventRepliesItFetches) {
    const std::set<std::string> characters = ShippedCharacterCards();
    // Without this, a folder with no usable character files would show up later as a wrong card in
    // the rewards.
    ASSERT_FALSE(characters.empty());
    auto client = Client();
    std::vector<Engine::Json> replies;
    // Both callbacks are used by all four requests. The replies are told apart by their position
    // alone, so the code below relies on them arriving in the order of the calls: event data,
    // teaser, milestones, rewards.
    const auto keep = [&](const Engine::Json& reply) { replies.push_back(reply); };
    const auto fail = [](const BackendError& error) { ADD_FAILURE() << error.errorDescription; };
    client->GetEventData(Device(), keep, fail);
    client->GetEventTeaserData(Device(), keep, fail);
    client->GetEventMilestoneList(
        "LanternFair", [&](const Engine::Json& reply, const std::string&) { keep(reply); }, fail);
    client->GetLTERewards("LanternFair", keep, fail);
    // The callbacks run while the client is stepped. A request that fails reports through "fail"
    // and adds no reply, so the count stays short and the test stops here, before anything is
    // indexed.
    ASSERT_TRUE(StepUntil([&] { return replies.size() == 4; }));

    // The manifest and the teaser, read as the event service reads them.
    const Engine::Json& urls = replies[0]["eventUrls"];
    EXPECT_EQ(Engine::JsonString(urls, "eventId"), "LanternFair");
    EXPECT_EQ(ClientSeconds(Engine::JsonString(urls, "startDate").value_or("")), kStart + kHour);
    EXPECT_EQ(ClientSeconds(Engine::JsonString(urls, "expireDate").value_or("")), kStart + 73 * kHour);
    const Engine::Json& teaser = replies[1];
    EXPECT_FALSE(Engine::JsonString(teaser, "msg").value_or("").empty());
    // The type is asserted first because get<int> would quietly accept a fraction and cut it.
    ASSERT_TRUE(teaser["season"].is_number_integer());
    EXPECT_EQ(teaser["season"].get<int>(), 1);
    EXPECT_EQ(ClientSeconds(Engine::JsonString(teaser, "dateStart").value_or("")), kStart);
    EXPECT_EQ(ClientSeconds(Engine::JsonString(teaser, "dateEnd").value_or("")), kStart + kHour);

    // The milestones: five on the cash earned, each with every key the list reads.
    const Engine::Json& milestones = replies[2]["eventMilestones"];
    ASSERT_TRUE(milestones.is_array());
    ASSERT_EQ(milestones.size(), 5u);
    // Each threshold is 100 times the one before. These powers of ten are exact in a double, so
    // they can be compared for equality.
    const double thresholds[] = {1e5, 1e7, 1e9, 1e11, 1e13};
    int featured = 0;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const Engine::Json& milestone = milestones[i];
        const std::string where = "milestone " + std::to_string(i);
        // The threshold travels as text and is parsed by the engine, unlike the leaderboard
        // thresholds below, which are JSON integers.
        ASSERT_TRUE(milestone["threshold"].is_string()) << where;
        EXPECT_EQ(Engine::ParseDouble(milestone["threshold"].get<std::string>()), thresholds[i]) << where;
        ASSERT_TRUE(milestone["isFeatured"].is_boolean()) << where;
        featured += milestone["isFeatured"].get<bool>() ? 1 : 0;
        // The key has to be present and hold null. Leaving it out is not the same.
        EXPECT_TRUE(milestone.contains("plotpointId") && milestone["plotpointId"].is_null()) << where;
        ReadItem(milestone["reward"], characters, where + " reward");
        // Here too the key is required, but its value may be null. If it is not, it must be a
        // reward as good as the main one.
        ASSERT_TRUE(milestone.contains("fallback")) << where;
        if (!milestone["fallback"].is_null())
            ReadItem(milestone["fallback"], characters, where + " fallback");
    }
    EXPECT_EQ(featured, 2);

    // The leaderboard rewards: valid (both keys, neither null), tiers from rank 1 alone upwards.
    const Engine::Json& rewards = replies[3];
    // This route repeats the milestone list, and it must be the same list the milestone route
    // gave.
    EXPECT_EQ(rewards["eventMilestones"], milestones);
    const Engine::Json& board = rewards["leaderboardRewards"];
    ASSERT_TRUE(board.is_object());
    const Engine::Json& tiers = board["tiersAndRewards"];
    ASSERT_TRUE(tiers.is_array());
    ASSERT_GE(tiers.size(), 3u);
    // Starts below 0 so that the first tier's threshold of 0 passes the "greater than previous"
    // check.
    int previous = -1;
    std::set<RewardType> paid;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string where = "tier " + std::to_string(i);
        ASSERT_TRUE(tiers[i]["threshold"].is_number_integer()) << where;
        const int threshold = tiers[i]["threshold"].get<int>();
        // Compares two truths, so it works both ways: the first tier must have threshold 0, and no
        // later tier may have it.
        EXPECT_EQ(i == 0, threshold == 0) << where << ": the first tier is rank 1 alone";
        // Strictly rising, so two tiers with the same threshold fail.
        EXPECT_GT(threshold, previous) << where;
        EXPECT_LE(threshold, 100) << where;
        previous = threshold;
        ASSERT_TRUE(tiers[i]["rewards"].is_array() && !tiers[i]["rewards"].empty()) << where;
        for (const Engine::Json& item : tiers[i]["rewards"])
            paid.insert(ReadItem(item, characters, where).rewardType());
    }
    EXPECT_EQ(previous, 100) << "the last tier reaches the whole bucket";
    // Set equality: both currencies occur somewhere in the tiers, and character cards in none of
    // them.
    EXPECT_EQ(paid, (std::set<RewardType>{RewardType::HardCurrency, RewardType::SoftCurrency}));
    ASSERT_TRUE(board["fallbackRewards"].is_array());
    ASSERT_TRUE(board["featuredRewards"].is_array());
    for (const Engine::Json& item : board["featuredRewards"])
        ReadItem(item, characters, "featured");
}

TEST_F(EventRoutes, AnEventTheScheduleDoesNotHoldHasNoMilestonesAndNoRewards) {
    // An unknown id, an empty one, and the real one in lower case, which shows that ids are
    // matched by case. All three get a successful reply with empty content, not an error.
    for (const char* id : {"NoSuchFair", "", "lanternfair"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Content(Post("getEventMilestoneList", Full("dev-1", "", {{"eventId", id}}))),
                  json({{"eventMilestones", json::array()}}));
        EXPECT_EQ(Content(Post("getLTERewards", Full("dev-1", "", {{"eventId", id}}))),
                  json({{"eventMilestones", json::array()}, {"leaderboardRewards", nullptr}}));
    }
}

TEST_F(EventRoutes, AnAdminMovesTheEventAndSetsItsTeaser) {
    auto [status, moved] = AdminCall("moveEvent", {{"eventId", "LanternFair"},
                                                   {"startDate", "10/02/2026 18:00:00"},
                                                   {"endDate", "12/02/2026 18:00:00"},
                                                   {"teaserStartDate", "08/02/2026 12:00:00"},
                                                   {"teaserEndDate", "10/02/2026 18:00:00"}});
    // An ASSERT, as the later steps build on this move: the single end date sent further down is
    // valid only against the February start.
    ASSERT_EQ(status, 200) << moved.dump();
    EXPECT_EQ(moved["event"]["startDate"], "10/02/2026 18:00:00");
    std::tie(status, moved) = AdminCall(
        "setEventTeaser", {{"eventId", "LanternFair"}, {"message", "Lanterns next week!"}, {"season", 3}});
    ASSERT_EQ(status, 200) << moved.dump();
    // One date alone moves too, checked against the others as they stand.
    std::tie(status, moved) =
        AdminCall("moveEvent", {{"eventId", "LanternFair"}, {"endDate", "13/02/2026 06:30:00"}});
    ASSERT_EQ(status, 200) << moved.dump();

    // The test leaves now_ alone, so these replies are given weeks ahead of the new dates. The
    // teaser is handed out before its own "dateStart", and it is up to the reader to compare the
    // dates. Its dates are those of the move, since setEventTeaser sent just a message and a
    // season.
    const json event = {{"eventUrls",
                         {{"eventId", "LanternFair"},
                          {"startDate", "10/02/2026 18:00:00"},
                          {"expireDate", "13/02/2026 06:30:00"}}}};
    const json teaser = {{"msg", "Lanterns next week!"},
                         {"season", 3},
                         {"dateStart", "08/02/2026 12:00:00"},
                         {"dateEnd", "10/02/2026 18:00:00"}};
    EXPECT_EQ(Content(EventData()), event);
    EXPECT_EQ(Content(Teaser()), teaser);
    // The moved dates must come back from the database. A start that made the default again would
    // bring back January.
    Restart();
    EXPECT_EQ(Content(EventData()), event);
    EXPECT_EQ(Content(Teaser()), teaser);
    // The admin's list names the teaser's members differently from the game's route: "message",
    // "startDate" and "endDate" instead of "msg", "dateStart" and "dateEnd".
    const json listed = Schedule()["events"][0];
    EXPECT_EQ(listed["teaser"], json({{"message", "Lanterns next week!"},
                                      {"season", 3},
                                      {"startDate", "08/02/2026 12:00:00"},
                                      {"endDate", "10/02/2026 18:00:00"}}));
    // Moving the event and changing its teaser leave its milestones in place.
    EXPECT_EQ(listed["eventMilestones"].size(), 5u);

    // An empty message takes the teaser away.
    std::tie(status, moved) =
        AdminCall("setEventTeaser", {{"eventId", "LanternFair"}, {"message", ""}, {"season", 0}});
    ASSERT_EQ(status, 200) << moved.dump();
    EXPECT_EQ(Content(Teaser()), json::object());
}

TEST_F(EventRoutes, AMoveOrTeaserTheAdminCannotMakeIsRefusedWithItsReasonAndChangesNothing) {
    struct Case {
        const char* name;
        const char* action;
        json body;
        int status;
        // A part of the reason the refusal gives.
        const char* reason;
        // Rows that leave this out are sent with the right admin key, so their refusal comes from
        // the body and not from the key.
        std::string key = BackendServerTesting::kAdminKey;
    };
    // Well formed, but not a move that would succeed: 10 February lies after the default end of 4
    // January. The rows add or replace members to reach the refusal they are after.
    const json ok = {{"eventId", "LanternFair"}, {"startDate", "10/02/2026 18:00:00"}};
    // Takes the body by value, so "ok" itself stays unchanged for the next row.
    const auto with = [&](json body, const char* name, json value) {
        body[name] = std::move(value);
        return body;
    };
    // Some rows are wrong twice. "a number for a date" also starts past the default end, yet the
    // reason expected is the date, so malformed members are reported before the order of the
    // dates. 2026 is no leap year, which rules out 29/02. An end equal to the start is refused
    // like an earlier one. 2147483648 is 2^31, one more than a signed 32-bit integer holds.
    const Case cases[] = {
        {"no admin key", "moveEvent", ok, 403, "admin key", ""},
        {"another key", "moveEvent", ok, 403, "admin key", BackendServerTesting::kKey},
        {"a date of another form", "moveEvent", with(ok, "startDate", "2026-02-10T18:00:00Z"), 400,
         "\"startDate\""},
        {"a day the month lacks", "moveEvent", with(ok, "startDate", "29/02/2026 18:00:00"), 400,
         "\"startDate\""},
        {"an hour past the day", "moveEvent", with(ok, "endDate", "11/02/2026 24:00:00"), 400, "\"endDate\""},
        {"a number for a date", "moveEvent", with(ok, "teaserEndDate", 1767225600), 400, "\"teaserEndDate\""},
        {"a date before 1970", "moveEvent", with(ok, "teaserStartDate", "31/12/1969 23:59:59"), 400,
         "\"teaserStartDate\""},
        {"an end before the start", "moveEvent", with(ok, "endDate", "09/02/2026 18:00:00"), 400,
         "the event must end after it starts"},
        {"an end at the start", "moveEvent", with(ok, "endDate", "10/02/2026 18:00:00"), 400,
         "the event must end after it starts"},
        // The default ends on 04/01/2026: a start moved alone past it turns the window round.
        {"a start alone past the end", "moveEvent", ok, 400, "the event must end after it starts"},
        {"a teaser that ends before it starts",
         "moveEvent",
         {{"eventId", "LanternFair"}, {"teaserStartDate", "02/01/2026 00:00:00"}},
         400,
         "the teaser must end after it starts"},
        {"an event not in the schedule", "moveEvent", with(ok, "eventId", "HarvestFair"), 400,
         "no event \"HarvestFair\""},
        {"no event named", "moveEvent", {{"startDate", "10/02/2026 18:00:00"}}, 400, "\"eventId\""},
        {"no date given", "moveEvent", {{"eventId", "LanternFair"}}, 400, "at least one"},
        {"a misspelt date",
         "moveEvent",
         {{"eventId", "LanternFair"}, {"start", "10/02/2026 18:00:00"}},
         400,
         "unknown member \"start\""},
        {"a teaser for no event",
         "setEventTeaser",
         {{"eventId", "HarvestFair"}, {"message", "m"}, {"season", 1}},
         400,
         "no event \"HarvestFair\""},
        {"a season below 0",
         "setEventTeaser",
         {{"eventId", "LanternFair"}, {"message", "m"}, {"season", -1}},
         400,
         "\"season\""},
        {"a season past 32 bits",
         "setEventTeaser",
         {{"eventId", "LanternFair"}, {"message", "m"}, {"season", 2147483648LL}},
         400,
         "\"season\""},
        {"a season as text",
         "setEventTeaser",
         {{"eventId", "LanternFair"}, {"message", "m"}, {"season", "2"}},
         400,
         "\"season\""},
        {"a message that is no text",
         "setEventTeaser",
         {{"eventId", "LanternFair"}, {"message", 5}, {"season", 1}},
         400,
         "\"message\""},
        {"a message too long",
         "setEventTeaser",
         {{"eventId", "LanternFair"}, {"message", std::string(1001, 'a')}, {"season", 1}},
         400,
         "\"message\""},
    };
    // Taken once and compared after each row. A refused call that had stored part of its change
    // would show, and no row can affect the next.
    const json before = Schedule();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, reply] = AdminCall(c.action, c.body, c.key);
        EXPECT_EQ(status, c.status);
        // Stops the test on a reply that is no object, since value() below throws on anything
        // else.
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(reply["ok"], false);
        EXPECT_NE(reply.value("error", "").find(c.reason), std::string::npos) << reply.dump();
        EXPECT_EQ(Schedule(), before);
    }
}

TEST_F(EventRoutes, TheEventRoutesHaveNoCannedRepliesAnyMore) {
    // The fields are what a route needs to find the event. Without the id, the last two would have
    // nothing to look up.
    const std::vector<std::pair<std::string, Backend::Wire::Fields>> routes = {
        {"getEventData", {}},
        {"getEventTeaser", {}},
        {"getEventMilestoneList", {{"eventId", "LanternFair"}}},
        {"getLTERewards", {{"eventId", "LanternFair"}}},
    };
    // The true answers, recorded before anything is planted, in the order of "routes".
    std::vector<json> scheduled;
    for (const auto& [route, fields] : routes)
        scheduled.push_back(Content(Post(route, Full("dev-1", "", fields))));
    // A canned reply cannot be set for them...
    for (const auto& [route, fields] : routes) {
        // The admin setting "reply:" plus a route's name is where a canned reply would be kept.
        // The refusal must name the route.
        const auto [status, reply] =
            AdminCall("setting", {{"key", "reply:" + route}, {"value", {{"canned", true}}}});
        EXPECT_EQ(status, 400) << route;
        EXPECT_NE(reply.value("error", "").find(route + " has no canned reply"), std::string::npos)
            << reply.dump();
    }
    // ...and one a database kept from before is not answered.
    {
        // Written straight into the server's database, past the admin check that has just refused
        // the same setting. The block closes this connection before the restart.
        Backend::Database database(databasePath());
        for (const auto& [route, fields] : routes)
            database.SetSetting("reply:" + route, R"({"canned":true})");
    }
    // Gives the server a start with the planted settings already in its database, as with one kept
    // from before.
    Restart();
    for (std::size_t i = 0; i < routes.size(); ++i)
        EXPECT_EQ(Content(Post(routes[i].first, Full("dev-1", "", routes[i].second))), scheduled[i])
            << routes[i].first;
    // The news are the server's own list too: no canned reply.
    EXPECT_EQ(AdminCall("setting", {{"key", "reply:getNews"}, {"value", {{"news", json::array()}}}}).first,
              400);
    // The refused setting has left nothing behind, and the route answers with an empty list.
    EXPECT_EQ(Content(Post("getNews", Common({}))), json({{"news", json::array()}}));
}

TEST(EventDates, TheAdminsDatesReadAsTheGamesDateText) {
    struct Case {
        const char* text;
        std::int64_t seconds;  // -1: refused
    };
    // The accepted rows include the first second of 1970 and the last of the year 9999. 2028 is a
    // leap year, but 2100 is not, being divisible by 100 and not by 400. The other refused rows
    // keep the form strict: two digits for day and month, slashes between them, no sign, no
    // trailing space, and no day 0, month 13 or minute 60.
    const Case cases[] = {
        {"01/01/1970 00:00:00", 0},
        {"01/01/2026 00:00:00", kStart},
        {"29/02/2028 23:59:59", 1835481599},
        {"31/12/9999 23:59:59", 253402300799},
        {"29/02/2100 00:00:00", -1},
        {"00/01/2026 00:00:00", -1},
        {"01/13/2026 00:00:00", -1},
        {"01/01/2026 00:60:00", -1},
        {"1/1/2026 00:00:00", -1},
        {"01/01/2026 00:00:00 ", -1},
        {"01-01-2026 00:00:00", -1},
        {"+1/01/2026 00:00:00", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto seconds = Backend::Events::ParseServerDate(c.text);
        // A refusal is folded into -1, which cannot be mistaken for a date here because the
        // accepted rows are all 0 or more.
        EXPECT_EQ(seconds.value_or(-1), c.seconds);
        if (seconds) {
            // The client reads the same instant, and the server writes the same text back.
            EXPECT_EQ(ClientSeconds(c.text), *seconds);
            EXPECT_EQ(Backend::FormatServerDate(*seconds), c.text);
        }
    }
}

}  // namespace

}  // namespace server_events_test
