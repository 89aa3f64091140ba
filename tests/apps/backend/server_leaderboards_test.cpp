// The event leaderboards the server keeps: players placed in buckets of the
// configured size as they come, posts held to each player's own saved event
// progress, boards ranked densely with players who never posted last, the
// reward tier each rank earns, and the final board frozen once the event ends.
// Expected ranks and tiers are worked out here from the scores alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/backend/Leaderboards.h"
#include "tests/apps/backend/BackendFixture.h"

namespace server_leaderboards_test {

namespace {

using BackendServerTesting::BackendServerTest;
using BackendServerTesting::kStart;
using nlohmann::json;

constexpr const char* kEvent = "LanternFair";
// The default event opens an hour after the first start and runs three days.
constexpr std::int64_t kOpens = kStart + 3600;
constexpr std::int64_t kCloses = kOpens + 72 * 3600;
// Dates on the wire count ticks of 100 ns from the start of year 1; this is the tick count at
// 1970-01-01. A Unix time becomes a wire date by multiplying its seconds by 10,000,000 and adding
// this.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

// What a test keeps of a joined device. The session goes stale once the clock passes its lifetime,
// and joining the same device again yields a fresh one. The name is the link to a board row, which
// is how the tests find a player there.
struct Player {
    std::string device;
    std::string session;
    std::int64_t uid = 0;
    std::string name;
};

class LeaderboardRoutes : public BackendServerTest {
protected:
    // Ten minutes into the event, so posts and placements work from the first line of each test
    // that uses this fixture.
    LeaderboardRoutes() { now_ = kOpens + 600; }

    // Loads the device and then asks for its name. Joining does not place the player on a board;
    // that takes a post or a look at the board. An empty name is reported here, because it would
    // make the later row lookups meaningless.
    Player Join(const std::string& device) {
        const json loaded = Load(device);
        Player player{device, loaded.value("sessionKey", ""), loaded["user"].value("uid", std::int64_t{0}),
                      ""};
        player.name = Post("getUsername", Full(device, "")).value("username", "");
        EXPECT_FALSE(player.name.empty());
        return player;
    }
    // Saves a user graph whose event summary holds `progress` in `eventId`.
    void SaveProgress(const Player& player, double progress, const std::string& eventId = kEvent) {
        // The server holds a post's lifeTimeCashEarned against eventSummaryState.progress, and
        // only when eventID is the event posted to. A test therefore saves progress before it
        // posts a score.
        const json user = {{"~type", "UserData"},
                           {"~guid", "user-" + player.device},
                           {"eventSummaryState",
                            {{"~type", "EventSummaryState"},
                             {"~guid", "summary-" + player.device},
                             {"eventID", eventId},
                             {"progress", progress}}}};
        // In a helper, ASSERT leaves the helper and not the test, so the test goes on after a
        // failed save and later checks may fail as a consequence.
        ASSERT_EQ(Save(player.device, player.session, user)["success"], 1);
    }
    // The form the game's client sends, with `changes` set over it (an empty value removes a field).
    static Backend::Wire::Fields PostForm(const Player& player, const std::string& cash,
                                          const std::map<std::string, std::string>& changes = {}) {
        // A map keeps one value for a name, so an entry of `changes` replaces the default instead
        // of sending the field twice.
        std::map<std::string, std::string> fields = {
            {"eventId", kEvent},     {"cashPerSecond", "12.5"}, {"lifeTimeCashEarned", cash},
            {"adBonusValue", "2.0"}, {"adBonusEndTime", "0"},   {"updatedAt", "638000000000000000"}};
        for (const auto& [name, value] : changes) {
            // cachedUid is not one of the event fields gathered here. It is written further down
            // into the form that Full builds, so adding it now could send it twice.
            if (name == "cachedUid")
                continue;
            if (value == "<none>")
                fields.erase(name);
            else
                fields[name] = value;
        }
        Backend::Wire::Fields extra(fields.begin(), fields.end());
        auto full = Full(player.device, player.session, extra);
        // The client's own account id, as it remembers it.
        for (auto& [name, value] : full) {
            // Without a change the player's own uid is sent, which the server accepts. A test of a
            // foreign or malformed id puts its own value under cachedUid.
            if (name == "cachedUid")
                value = changes.count("cachedUid") ? changes.at("cachedUid") : std::to_string(player.uid);
        }
        return full;
    }
    json PostScore(const Player& player, const std::string& cash,
                   const std::map<std::string, std::string>& changes = {}) {
        return Post("updateLeaderboardData", PostForm(player, cash, changes));
    }
    // More than a read: while an event is open, asking for the board also places a player who is
    // in no bucket yet. No session is sent.
    json Board(const Player& player) { return Post("getNonFriendsLeaderboard", Full(player.device, "")); }
    // Also sent without a session, so it keeps working after the clock has moved far past the
    // session lifetime.
    json Final(const Player& player, const std::string& eventId = kEvent) {
        return Post("getEndOfEventLeaderboard", Full(player.device, "", {{"eventId", eventId}}));
    }
    // The reply without the members every reply carries.
    static json Content(json reply) {
        // serverTime follows the clock, so two replies taken at different times would differ even
        // when the board is the same. The argument is a copy, and the caller's reply keeps its
        // member.
        reply.erase("serverTime");
        return reply;
    }
};

// Tier of a rank in a bucket of 8 under the default tiers (thresholds 0, 10, 25, 50, 100):
// rank 1 alone; 10% of 8 is under one player, so rank 2; 25% is 2, so the next rank, 3;
// 50% reaches 4; 100% covers 5 to 8.
std::int64_t TierInBucketOfEight(std::int64_t rank) {
    // Covers the rank of -1 that a player without a post has. The table is written out by hand
    // instead of calling TierOfRank, so a mistake there cannot confirm itself here.
    if (rank < 1)
        return -1;
    if (rank <= 4)
        return rank - 1;
    return rank <= 8 ? 4 : -1;
}

TEST_F(LeaderboardRoutes, TwentyPlayersFillBucketsOfEightAndRankDenselyWithUnpostedLast) {
    // Set before anyone is placed, so all buckets are filled at this size. Twenty players then
    // make buckets of 8, 8 and 4.
    Admin("leaderboardBucketSize", {{"eventId", kEvent}, {"size", 8}});
    std::vector<Player> players;
    std::map<std::string, double> scores;  // by name; players without a post are absent
    for (int i = 0; i < 20; ++i) {
        players.push_back(Join("lb-" + std::to_string(i)));
        const Player& player = players.back();
        // Every seventh player (3, 10, 17) only looks at the board; the others post, with ties.
        if (i % 7 == 3) {
            // Looking at the board takes a place in the bucket without a score, which gives the
            // rows that must come last.
            ASSERT_EQ(Board(player)["success"], 1);
            continue;
        }
        // Since 37 leaves 2 when divided by 5, the scores run 0, 2000, 4000, 1000, 3000 and
        // repeat, so players five apart in a bucket tie unless one did not post. A posted score of
        // 0 is still ranked, unlike no post.
        const double score = (i * 37 % 5) * 1000.0;
        // The saved progress stays 500 above the score, so no post here reaches the limit.
        SaveProgress(player, score + 500);
        ASSERT_EQ(PostScore(player, std::to_string(static_cast<int>(score)))["success"], 1) << i;
        scores[player.name] = score;
    }

    const auto checkBoard = [&](const json& board, int i) {
        SCOPED_TRACE("player " + std::to_string(i));
        ASSERT_EQ(board["success"], 1) << board.dump();
        // Placed in the order they came: eight to a bucket, numbered from 0.
        const int bucket = i / 8 + 1;
        // Player 9 gives 9 / 8 + 1 = 2, the second bucket, which the server numbers 1.
        EXPECT_EQ(board["bucketId"], bucket - 1);
        EXPECT_EQ(board["maxBucketSize"], 8);
        EXPECT_EQ(board["eventId"], kEvent);
        EXPECT_EQ(board["eventStartDate"]["~dateTicks"], kUnixEpochTicks + kOpens * 10000000LL);
        EXPECT_EQ(board["eventEndDate"]["~dateTicks"], kUnixEpochTicks + kCloses * 10000000LL);
        std::set<std::string> expectedNames;
        // The members follow from join order alone. The last bucket stops at player 19, as 3 * 8 =
        // 24 is past the end of the list.
        for (int j = (bucket - 1) * 8; j < std::min(20, bucket * 8); ++j)
            expectedNames.insert(players[j].name);
        const json& rows = board["bucketData"];
        std::set<std::string> names;
        int own = 0;
        bool unrankedSeen = false;
        std::int64_t lastRank = 0;
        for (const auto& row : rows) {
            const std::string name = row["name"];
            names.insert(name);
            // Adds 1 for a row that bears this player's name, so the total counts how often the
            // player appears.
            own += name == players[i].name;
            if (!scores.count(name)) {
                EXPECT_EQ(row["rank"], -1) << name;
                EXPECT_EQ(row["rewardTier"], -1) << name;
                EXPECT_EQ(row["lifeTimeCashEarned"], 0.0);
                unrankedSeen = true;
                continue;
            }
            // Once a row without a post has been seen, no ranked row may follow it.
            EXPECT_FALSE(unrankedSeen) << name << " is ranked below a player who never posted";
            // Dense: one plus the number of distinct higher scores in the same bucket.
            std::set<double> higher;
            for (const auto& other : expectedNames) {
                // The count comes first because operator[] on a map inserts a missing name with
                // score 0, which would turn a player who never posted into one who did for the
                // boards checked later.
                if (scores.count(other) && scores[other] > scores[name])
                    higher.insert(scores[other]);
            }
            // In the first bucket the scores are 0, 2000, 4000, none, 3000, 0, 2000, 4000. Both
            // players with 4000 are rank 1, 3000 is rank 2, both with 2000 are rank 3 and both
            // with 0 are rank 4. Ties share a rank and leave no gap after it, so the tiers are 0
            // to 3.
            const std::int64_t rank = static_cast<std::int64_t>(higher.size()) + 1;
            EXPECT_EQ(row["rank"], rank) << name;
            EXPECT_EQ(row["rewardTier"], TierInBucketOfEight(rank)) << name;
            EXPECT_EQ(row["lifeTimeCashEarned"], scores[name]);
            EXPECT_EQ(row["cashPerSecond"], 12.5);
            EXPECT_EQ(row["adBonusValue"], 2);
            EXPECT_EQ(row["updatedAt"]["~dateTicks"], 638000000000000000LL);
            // Equal ranks may stand next to each other in any order, so the check allows ties and
            // refuses just a step back.
            EXPECT_GE(rank, lastRank) << "rows out of rank order";
            lastRank = rank;
        }
        EXPECT_EQ(names, expectedNames);
        EXPECT_EQ(own, 1) << "the player's own row, found by the name getUsername answers";
    };
    // Boards are compared after all twenty have come, because each new post can shift the ranks of
    // players placed before it.
    for (int i = 0; i < 20; ++i)
        checkBoard(Board(players[i]), i);

    // After the end each player's final board holds the same ranks and tiers, on every call.
    now_ = kCloses + 60;
    // The clock moves an hour between the two calls for each player, so by the last one the event
    // has been over for most of a day and the board must still read the same.
    for (int i = 0; i < 20; ++i) {
        const json first = Final(players[i]);
        checkBoard(first, i);
        now_ += 3600;
        EXPECT_EQ(Content(Final(players[i])), Content(first)) << i;
    }
}

TEST_F(LeaderboardRoutes, APostItsSaveDoesNotHoldOrThatIsMalformedIsRefusedAndStoresNothing) {
    const Player player = Join("poster");
    const Player other = Join("other");
    // The two saves differ, so a post checked against the wrong account's progress would show.
    SaveProgress(player, 5000);
    SaveProgress(other, 9000);
    struct Case {
        const char* name;
        std::string cash;
        std::map<std::string, std::string> changes;
        const char* error;
    };
    // A case below the limit sends a cash of 100, well under the saved 5000, so the field it
    // changes is the one fault. 1E+301 is also above the progress but is answered
    // MISSING_PARAMETERS, so the form is checked before the save. NaN needs its own cases because
    // comparing it with a limit is false either way.
    const Case cases[] = {
        {"above the saved progress", "5000.5", {}, "LIMIT_EXCEEDED"},
        {"another account's id", "100", {{"cachedUid", std::to_string(other.uid)}}, "WRONG_USER"},
        {"an id that is not a number", "100", {{"cachedUid", "12abc"}}, "WRONG_USER"},
        {"a huge score", "1E+301", {}, "MISSING_PARAMETERS"},
        {"an infinite score", "inf", {}, "MISSING_PARAMETERS"},
        {"a negative score", "-1", {}, "MISSING_PARAMETERS"},
        {"a NaN score", "NaN", {}, "MISSING_PARAMETERS"},
        {"a score that is not a number", "12abc", {}, "MISSING_PARAMETERS"},
        {"an empty score", "", {}, "MISSING_PARAMETERS"},
        {"no score", "100", {{"lifeTimeCashEarned", "<none>"}}, "MISSING_PARAMETERS"},
        {"a NaN rate", "100", {{"cashPerSecond", "nan"}}, "MISSING_PARAMETERS"},
        {"a huge ad bonus", "100", {{"adBonusValue", "1e9"}}, "MISSING_PARAMETERS"},
        {"negative ticks", "100", {{"updatedAt", "-5"}}, "MISSING_PARAMETERS"},
        {"ticks past the last date",
         "100",
         {{"adBonusEndTime", "9223372036854775807"}},
         "MISSING_PARAMETERS"},
        {"ticks that are not a number", "100", {{"updatedAt", "0x10"}}, "MISSING_PARAMETERS"},
        {"no event", "100", {{"eventId", "<none>"}}, "MISSING_PARAMETERS"},
        {"an empty event", "100", {{"eventId", ""}}, "MISSING_PARAMETERS"},
        {"an unknown event", "100", {{"eventId", "NoSuchFair"}}, "MISSING_DATA"},
    };
    for (const auto& c : cases) {
        const json reply = PostScore(player, c.cash, c.changes);
        EXPECT_EQ(reply["success"], 0) << c.name;
        EXPECT_EQ(reply["error"], c.error) << c.name;
    }
    // The refusals say why in the server's log.
    const auto logs = Logs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
        return line.find("updateLeaderboardData") != std::string::npos &&
               line.find("above the saved progress") != std::string::npos;
    }));
    // Another account's device with this player's session is no session at all.
    Player impostor = other;
    // The device and the account id sent are both the other player's and agree with each other.
    // The session is the one thing that does not belong, so the answer is about the session and
    // not WRONG_USER.
    impostor.session = player.session;
    EXPECT_EQ(PostScore(impostor, "100")["error"], "INVALID_SESSION_KEY");
    // A save of another event holds no progress in this one.
    const Player elsewhere = Join("elsewhere");
    // The progress is huge but belongs to another event. For this one it counts as nothing, so
    // even a score of 1 is too much.
    SaveProgress(elsewhere, 1e9, "OtherFair");
    EXPECT_EQ(PostScore(elsewhere, "1")["error"], "LIMIT_EXCEEDED");

    // Nothing was stored: none of them was even placed on a board.
    for (const Player* p : {&player, &other, &elsewhere})
        EXPECT_EQ(Post("getLatestLeaderboard", Full(p->device, ""))["error"], "NO_LAST_LEADERBOARD");
    // The score the save holds is taken, and the board shows it.
    ASSERT_EQ(PostScore(player, "5000")["success"], 1);
    // The accepted score equals the saved progress, so the limit is inclusive: 5000 passes where
    // 5000.5 did not.
    const json latest = Post("getLatestLeaderboard", Full(player.device, ""));
    // A single row, although three other posts came from two more devices: their refusals left no
    // one behind in the bucket.
    ASSERT_EQ(latest["bucketData"].size(), 1u);
    EXPECT_EQ(latest["bucketData"][0]["name"], player.name);
    EXPECT_EQ(latest["bucketData"][0]["lifeTimeCashEarned"], 5000.0);
    EXPECT_EQ(latest["bucketData"][0]["rank"], 1);
    EXPECT_EQ(latest["bucketData"][0]["rewardTier"], 0);
}

TEST_F(LeaderboardRoutes, TheFinalBoardIsFrozenAtTheEndAndLaterPostsAreRefused) {
    const Player first = Join("first");
    // Not const, as this player joins again after the event to get a live session.
    Player second = Join("second");
    const Player stranger = Join("stranger");
    SaveProgress(first, 800);
    SaveProgress(second, 300);
    ASSERT_EQ(PostScore(first, "800")["success"], 1);
    ASSERT_EQ(PostScore(second, "300")["success"], 1);
    // Before the end there are no final results.
    EXPECT_EQ(Final(first)["error"], "EVENT_NOT_ENDED");

    // The closing second itself already counts as ended. A moment of the event before it, the same
    // call was answered EVENT_NOT_ENDED.
    now_ = kCloses;
    const json final = Final(first);
    ASSERT_EQ(final["success"], 1) << final.dump();
    ASSERT_EQ(final["bucketData"].size(), 2u);
    EXPECT_EQ(final["bucketData"][0]["name"], first.name);
    EXPECT_EQ(final["bucketData"][0]["rank"], 1);
    EXPECT_EQ(final["bucketData"][1]["rank"], 2);

    // A later save with more progress cannot be posted: the event has ended.
    second = Join("second");
    // The new join above is needed first: the old session dates from ten minutes after the
    // opening, almost three days earlier, and this save would be refused with it.
    SaveProgress(second, 5000);
    // The save now holds 5000, so the score is within the limit and the closed event is what
    // refuses it. The answer is the same as for an unknown event.
    const json late = PostScore(second, "5000");
    EXPECT_EQ(late["success"], 0);
    EXPECT_EQ(late["error"], "MISSING_DATA");
    EXPECT_EQ(Board(second)["error"], "MISSING_DATA") << "no event is open to be placed in";
    // The same answer on every call, after a restart too, and for both players.
    now_ += 86400;
    EXPECT_EQ(Content(Final(first)), Content(final));
    // After a restart nothing is left in the server's memory, so the frozen board has to come from
    // the database.
    Restart();
    EXPECT_EQ(Content(Final(first)), Content(final));
    // Both players sat in one bucket, so the final board is the same for each and holds nothing
    // that depends on who asks.
    EXPECT_EQ(Content(Final(second)), Content(final));
    EXPECT_EQ(Content(Post("getLatestLeaderboard", Full(first.device, ""))), Content(final));
    // A player never placed, and an event the schedule does not hold.
    EXPECT_EQ(Final(stranger)["error"], "NO_LAST_LEADERBOARD");
    EXPECT_EQ(Final(first, "NoSuchFair")["error"], "MISSING_DATA");
}

TEST(LeaderboardTiers, RankRangesFollowTheGamesRule) {
    using Backend::Leaderboards::TierOfRank;
    struct Case {
        std::vector<std::int64_t> thresholds;
        std::int64_t size;
        std::vector<std::pair<std::int64_t, std::int64_t>> rankToTier;
    };
    // A threshold is a percentage of the bucket size, rounded up to the last rank of its tier. For
    // 50 players, 25% is 12.5, so tier 2 ends at rank 13 and tier 3 starts at 14. The first case
    // tests both ends of the ranges, plus ranks 51 and 0, which lie outside the bucket. With 20
    // players, 1% and 2% both round up to rank 1, which is taken, so they move on to ranks 2 and
    // 3.
    const Case cases[] = {
        // (1,1) (2,5) (6,13) (14,25) (26,50).
        {{0, 10, 25, 50, 100},
         50,
         {{1, 0}, {2, 1}, {5, 1}, {6, 2}, {13, 2}, {14, 3}, {25, 3}, {26, 4}, {50, 4}, {51, -1}, {0, -1}}},
        // Shares under one player still take one rank each: (1,1) (2,2) (3,3) (4,20).
        {{0, 1, 2, 100}, 20, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {20, 3}, {21, -1}}},
        // 5% of 30 in single precision is just under 1.5: its ceiling is 2.
        {{0, 5, 100}, 30, {{2, 1}, {3, 2}}},
        // No tiers: no rank earns one.
        {{}, 50, {{1, -1}}},
    };
    for (const auto& c : cases) {
        for (const auto& [rank, tier] : c.rankToTier)
            EXPECT_EQ(TierOfRank(c.thresholds, c.size, rank), tier) << "size " << c.size << " rank " << rank;
    }
}

TEST_F(LeaderboardRoutes, FriendsSeeEachOthersSeasonAndEventSummaryAndStrangersSeeNothing) {
    Player ann = Join("social-ann"), bob = Join("social-bob"), cy = Join("social-cy"),
           dee = Join("social-dee");
    // Only Bob saves, so his entry can carry game data while Cy's must come without it.
    SaveProgress(bob, 1500);
    const auto social = [this](const Player& who, const std::string& id, std::vector<std::string> friends) {
        return Admin(
            "socialAccount",
            {{"platformId", who.device}, {"appId", id}, {"name", id + "-name"}, {"friends", friends}});
    };
    // The list may name an id that has no account, as fb-nobody here; the call still succeeds and
    // the id is sorted out when friends are read.
    EXPECT_EQ(social(ann, "fb-ann", {"fb-bob", "fb-cy", "fb-nobody"})["ok"], true);
    social(bob, "fb-bob", {"fb-ann"});
    // Cy names no friends, yet Ann sees Cy below. The caller's own list decides who is visible,
    // and it need not be returned.
    social(cy, "fb-cy", {});
    social(dee, "fb-dee", {});
    // The list is sent as text: ids without quotes, split by commas, inside square brackets.
    const auto friendsOf = [this](const Player& who, const std::string& list) {
        return Post("getFriendsList", Full(who.device, "", {{"friendList", list}}));
    };

    const json reply = friendsOf(ann, "[fb-bob,fb-cy,fb-nobody,fb-dee]");
    ASSERT_EQ(reply["success"], 1) << reply.dump();
    const json& info = reply["friendInfo"];
    // Of the four ids asked for, fb-nobody has no account and fb-dee is not on Ann's list, which
    // leaves two.
    EXPECT_EQ(info.size(), 2u) << "an id that is no account, or no friend of the caller, is left out: "
                               << info.dump();
    ASSERT_TRUE(info.contains("fb-bob"));
    EXPECT_EQ(info["fb-bob"]["userData"]["eventSummaryState"]["eventID"], kEvent);
    EXPECT_EQ(info["fb-bob"]["userData"]["eventSummaryState"]["progress"], 1500);
    ASSERT_TRUE(info.contains("fb-cy"));
    EXPECT_FALSE(info["fb-cy"].contains("userData")) << "no save, no game data";
    EXPECT_TRUE(info["fb-cy"].contains("season"));
    EXPECT_TRUE(friendsOf(dee, "[fb-bob]")["friendInfo"].empty()) << "a stranger reads nobody's data";

    // In turn: no brackets, no closing bracket, characters an id may not hold, an id of 200
    // characters, and empty ids around a comma. The whole list is refused, with no part of it
    // answered.
    for (const std::string& hostile :
         std::vector<std::string>{"fb-bob", "[fb-bob", "[fb bob!]", "[" + std::string(200, 'x') + "]", "[,]"})
        EXPECT_EQ(friendsOf(ann, hostile)["error"], "MISSING_PARAMETERS") << hostile;
    std::string many = "[";
    // The loop includes 5000, so it builds 5001 short, well-formed ids, and their number is the
    // one thing wrong with the list.
    for (int i = 0; i <= 5000; ++i)
        many += (i ? ",id" : "id") + std::to_string(i);
    EXPECT_EQ(friendsOf(ann, many + "]")["error"], "MISSING_PARAMETERS") << "too many ids";
    // Empty brackets name nobody and give no entries, whereas a lone comma between them was
    // refused above.
    EXPECT_EQ(friendsOf(ann, "[]")["friendInfo"].size(), 0u);
}

TEST_F(LeaderboardRoutes, AnAdminsRivalSitsInTheNextPlayersBucketWithItsFigures) {
    const json rival = Admin(
        "leaderboardRival",
        {{"platformId", "rival-1"}, {"eventId", kEvent}, {"lifeTimeCashEarned", 5000}, {"cashPerSecond", 2}});
    ASSERT_EQ(rival["ok"], true) << rival.dump();
    // Joined after the rival was placed, so Ann's first look at the board puts her in the bucket
    // the rival has already opened.
    Player ann = Join("rival-ann");
    const json board = Board(ann);
    ASSERT_EQ(board["success"], 1);
    bool found = false;
    for (const auto& row : board["bucketData"])
        if (row["name"] == rival["rival"]["name"]) {
            found = true;
            // Ann has not posted, so the rival is the one ranked player in the bucket and takes
            // rank 1.
            EXPECT_EQ(row["lifeTimeCashEarned"], 5000);
            EXPECT_EQ(row["rank"], 1);
        }
    EXPECT_TRUE(found) << board.dump();
    // A direct request gives access to the HTTP status of a refusal. The first body names an event
    // the schedule does not hold, the second a negative score; everything else in them is valid.
    httplib::Client client("127.0.0.1", port_);
    for (const json& body : {json{{"platformId", "rival-2"},
                                  {"eventId", "nope"},
                                  {"lifeTimeCashEarned", 1},
                                  {"cashPerSecond", 1}},
                             json{{"platformId", "rival-2"},
                                  {"eventId", kEvent},
                                  {"lifeTimeCashEarned", -1},
                                  {"cashPerSecond", 1}}}) {
        auto result = client.Post("/admin/leaderboardRival",
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                                  body.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_NE(result->status, 200) << body.dump();
    }
}

TEST_F(LeaderboardRoutes, TheAdminsSocialAccountIsCheckedWhole) {
    Player ann = Join("social-ann"), bob = Join("social-bob");
    // Sent without a friends member, which is optional. It also claims the id fb-ann, which the
    // first case below tries to take for another device.
    Admin("socialAccount", {{"platformId", ann.device}, {"appId", "fb-ann"}, {"name", "Ann"}});
    httplib::Client client("127.0.0.1", port_);
    // Each body has one fault: an id already held by Ann's device, a space in the id, an empty
    // name, friends that is a string and not a list, and a friends list holding a number.
    for (const json& body :
         {json{{"platformId", bob.device}, {"appId", "fb-ann"}, {"name", "Bob"}},
          json{{"platformId", bob.device}, {"appId", "fb bob"}, {"name", "Bob"}},
          json{{"platformId", bob.device}, {"appId", "fb-bob"}, {"name", ""}},
          json{{"platformId", bob.device}, {"appId", "fb-bob"}, {"name", "Bob"}, {"friends", "x"}},
          json{{"platformId", bob.device}, {"appId", "fb-bob"}, {"name", "Bob"}, {"friends", {1}}}}) {
        auto result = client.Post("/admin/socialAccount",
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                                  body.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_NE(result->status, 200) << body.dump();
    }
}

}  // namespace

}  // namespace server_leaderboards_test
