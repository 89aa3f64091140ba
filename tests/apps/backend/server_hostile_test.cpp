// The server against clients that do not play by its rules and a disk that
// fills: link routes aimed at another player's link, admin calls without the
// admin key, sessions past their lifetime, and a database that cannot grow.

#include <memory>

#include "tests/apps/backend/BackendFixture.h"

namespace server_hostile_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

// Device and session are separate arguments so that a case can pair one player's device with
// another player's session. An empty session still sends the sessionKey field, with nothing in it.
Backend::Wire::Fields LinkCall(const std::string& device, const std::string& gameServiceId,
                               const std::string& session) {
    return {{"platform", "android"},         {"clientVersion", "1.0.0"},
            {"platformId", device},          {"adId", ""},
            {"sessionKey", session},         {"gameServiceName", "playservices"},
            {"gameServiceId", gameServiceId}};
}

TEST_F(BackendServerTest, ALinkRouteActsOnlyOnTheCallersOwnLinkWithTheCallersSession) {
    const auto owner = Load("phone-a");
    const std::string ownerSession = owner["sessionKey"];
    // The uid is a JSON number here, while the details route answers it as a string, so dump()
    // turns it into its digits for the comparisons below.
    const std::string ownerUid = owner["user"]["uid"].dump();
    ASSERT_EQ(Post("addGameServicesID", LinkCall("phone-a", "g-a", ownerSession))["success"], 1);
    // Loading phone-m and phone-c gives the server two real players with live sessions. Their
    // refusals below therefore cannot come from an unknown device.
    const std::string otherSession = Load("phone-m")["sessionKey"];
    const std::string thirdSession = Load("phone-c")["sessionKey"];
    // Reads the link's owner back through a route that needs no session and no known device, so it
    // works whatever state the players are in. A reply without a uid gives an empty string, which
    // fails the comparison instead of throwing.
    const auto linkedUid = [this] {
        return Post("getGameServiceDetails", LinkCall("anyone", "g-a", "")).value("gameServiceUID", "");
    };
    ASSERT_EQ(linkedUid(), ownerUid);

    struct Case {
        const char* name;
        const char* route;
        const char* device;
        std::string session;
        const char* error;
    };
    // In the second case alone do device and session belong together. It passes the session check
    // and fails at the link, because g-a is not phone-m's, hence its different error. In the rest
    // the session is empty, made up or another device's, and the answer is INVALID_SESSION_KEY
    // before the link matters.
    const Case cases[] = {
        {"remove without a session", "removeGameServicesID", "phone-m", "", "INVALID_SESSION_KEY"},
        {"remove of another's link", "removeGameServicesID", "phone-m", otherSession,
         "GAMESERVICE_UNLINK_FAILED"},
        {"remove naming the owner with another's session", "removeGameServicesID", "phone-a", otherSession,
         "INVALID_SESSION_KEY"},
        {"remove naming the owner without a session", "removeGameServicesID", "phone-a", "",
         "INVALID_SESSION_KEY"},
        {"move without a session", "updateGameServiceIdUser", "phone-m", "", "INVALID_SESSION_KEY"},
        {"move to a third player with another's session", "updateGameServiceIdUser", "phone-c", otherSession,
         "INVALID_SESSION_KEY"},
        {"move with a made-up session", "updateGameServiceIdUser", "phone-m", "0123456789abcdef",
         "INVALID_SESSION_KEY"},
        {"move to an unknown device", "updateGameServiceIdUser", "phone-x", thirdSession,
         "INVALID_SESSION_KEY"},
    };
    for (const auto& c : cases) {
        const auto reply = Post(c.route, LinkCall(c.device, "g-a", c.session));
        EXPECT_EQ(reply["success"], 0) << c.name;
        EXPECT_EQ(reply["error"], c.error) << c.name;
        // Checked inside the loop, so a route that answers with the right error but still moves
        // the link is caught at the case that did it.
        EXPECT_EQ(linkedUid(), ownerUid) << c.name << ": the link changed";
    }
    // A session past its lifetime opens neither route.
    now_ += 3601;
    // The session was issued before the clock moved 3601 s, one second past the 3600 s lifetime.
    // Device, session and link all still match, so age is the one reason left to refuse.
    EXPECT_EQ(Post("removeGameServicesID", LinkCall("phone-a", "g-a", ownerSession))["error"],
              "INVALID_SESSION_KEY");
    EXPECT_EQ(linkedUid(), ownerUid);
    // The owner, with its live session, removes its own link.
    const std::string fresh = Load("phone-a")["sessionKey"];
    // The same call that failed with the old session succeeds with a new one, which shows that
    // expiry ended the session and not the player's claim to the link.
    EXPECT_EQ(Post("removeGameServicesID", LinkCall("phone-a", "g-a", fresh))["success"], 1);
    EXPECT_EQ(Post("getGameServiceDetails", LinkCall("anyone", "g-a", ""))["error"],
              "INVALID_GAME_SERVICE_ID");
}

TEST_F(BackendServerTest, LeaderboardRoutesAnswerOnlyTheirOwnPlayerWithItsSession) {
    // The event opens 3600 s after kStart, so this is one hour into it. With no event open a post
    // could be refused for that reason instead of its session.
    now_ = BackendServerTesting::kStart + 7200;  // the default event is open
    const std::string owner = Load("phone-a")["sessionKey"];
    const std::string other = Load("phone-m")["sessionKey"];
    // A complete set of post fields, so the session cases below cannot fail for a missing
    // parameter.
    const Backend::Wire::Fields post = {{"eventId", "LanternFair"},  {"cashPerSecond", "0"},
                                        {"lifeTimeCashEarned", "0"}, {"adBonusValue", "0"},
                                        {"adBonusEndTime", "0"},     {"updatedAt", "0"}};
    struct Case {
        const char* name;
        const char* route;
        Backend::Wire::Fields fields;
        const char* error;
    };
    // The post without an event carries the owner's valid session and so gets as far as the
    // parameter check. The board and name routes are sent an empty session, and their errors
    // concern the user or the event. An event id of 5000 characters is answered as an event that
    // does not exist.
    const Case cases[] = {
        {"a post without a session", "updateLeaderboardData", Full("phone-a", "", post),
         "INVALID_SESSION_KEY"},
        {"a post with another's session", "updateLeaderboardData", Full("phone-a", other, post),
         "INVALID_SESSION_KEY"},
        {"a post with a made-up session", "updateLeaderboardData", Full("phone-a", "0123456789abcdef", post),
         "INVALID_SESSION_KEY"},
        {"a post from an unknown device", "updateLeaderboardData", Full("phone-x", owner, post),
         "INVALID_SESSION_KEY"},
        {"a post without an event", "updateLeaderboardData", Full("phone-a", owner), "MISSING_PARAMETERS"},
        {"a board for an unknown device", "getNonFriendsLeaderboard", Full("phone-x", ""), "INVALID_USER"},
        {"the latest board for an unknown device", "getLatestLeaderboard", Full("phone-x", ""),
         "INVALID_USER"},
        {"a final board without an event", "getEndOfEventLeaderboard", Full("phone-a", ""),
         "MISSING_PARAMETERS"},
        {"a final board of a made-up event", "getEndOfEventLeaderboard",
         Full("phone-a", "", {{"eventId", std::string(5000, 'e')}}), "MISSING_DATA"},
        {"a name for an unknown device", "getUsername", Full("phone-x", ""), "INVALID_USER"},
    };
    for (const auto& c : cases) {
        const auto reply = Post(c.route, c.fields);
        EXPECT_EQ(reply["success"], 0) << c.name;
        EXPECT_EQ(reply["error"], c.error) << c.name;
    }
    // None of them placed anyone on a board.
    for (const char* device : {"phone-a", "phone-m"})
        EXPECT_EQ(Post("getLatestLeaderboard", Full(device, ""))["error"], "NO_LAST_LEADERBOARD") << device;
}

TEST_F(BackendServerTest, AdminRoutesAnswerOnlyTheAdminKey) {
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    const std::string key = BackendServerTesting::kAdminKey;
    std::string sameLength = key;
    // Changes the last character whatever the key ends in: an x becomes y, anything else becomes
    // x. Length and all earlier characters stay equal, so a comparison that stops early or looks
    // at length alone would accept it.
    sameLength.back() = sameLength.back() == 'x' ? 'y' : 'x';
    const Case cases[] = {
        {"no key", {}, 403},
        {"another key", {{"X-Admin-Key", "not-the-key"}}, 403},
        {"a key of the same length", {{"X-Admin-Key", sameLength}}, 403},
        {"the key with more after it", {{"X-Admin-Key", key + "x"}}, 403},
        {"the signing key", {{"X-Admin-Key", BackendServerTesting::kKey}}, 403},
    };
    httplib::Client client("127.0.0.1", port_);
    for (const auto& c : cases) {
        auto result = client.Post("/admin/maintenance", c.headers, R"({"on":true})", "application/json");
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
        // A 403 is not enough, as the handler could have acted before refusing. Metadata would
        // answer MAINTENANCE_MODE if the switch had been set, as the last check of this test
        // shows.
        EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1) << c.name << ": maintenance was set";
    }
    // The same body with the right key takes effect, so the refusals above were about the key and
    // not the request.
    auto allowed = client.Post("/admin/maintenance", httplib::Headers{{"X-Admin-Key", key}}, R"({"on":true})",
                               "application/json");
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 200);
    EXPECT_EQ(Post("getServerMetadata", Common({}))["error"], "MAINTENANCE_MODE");
}

TEST_F(BackendServerTest, WithoutAnAdminKeyTheAdminRoutesDoNotExist) {
    // The key is cleared in the options first, and the restart then brings the server up with
    // them.
    Configure([](Backend::ServerOptions& options) { options.adminKey.clear(); });
    Restart();
    httplib::Client client("127.0.0.1", port_);
    // The empty header equals the cleared option, so a plain comparison of the two would let it
    // in. That is why the route has to be absent, with 404 and not 403.
    for (const std::string key : {"", "anything", BackendServerTesting::kAdminKey}) {
        auto result = client.Post("/admin/maintenance", httplib::Headers{{"X-Admin-Key", key}},
                                  R"({"on":true})", "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << key;
    }
    EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, AServerWithAnAdminKeyRefusesAnAddressOutsideTheMachine) {
    Backend::ServerOptions options;
    // A database file of its own keeps these servers off the one the fixture's server is using.
    options.databasePath = databasePath() + ".outside";
    options.secret = BackendServerTesting::kKey;
    options.adminKey = BackendServerTesting::kAdminKey;
    // These are the wildcard addresses of IPv4 and IPv6, which listen on every network interface.
    for (const char* host : {"0.0.0.0", "::"}) {
        Backend::Server outside(options);
        EXPECT_EQ(outside.Start(host, 0), -1) << host;
    }
    // Control: the same options start on the loopback address, so the -1 above came from the host.
    // Port 0 lets the system pick a free port.
    Backend::Server loopback(options);
    EXPECT_GT(loopback.Start("127.0.0.1", 0), 0);
}

TEST_F(BackendServerTest, ALoadDropsTheSessionsPastTheirLifetime) {
    const std::string expired = Load("dev-1")["sessionKey"];
    now_ += 1800;
    const std::string live = Load("dev-2")["sessionKey"];
    now_ += 1801;
    // The first is 3601 s old now (the lifetime is 3600 s), the second 1801 s.
    const std::string newest = Load("dev-3")["sessionKey"];
    // Looks into the table itself, since a refused session and a deleted row would look the same
    // from the routes.
    Backend::Database database(databasePath(), Backend::Database::Role::Reader);
    const auto stored = [&](const std::string& key) {
        return database.QueryInt("SELECT 1 FROM sessions WHERE session_key = ?", {key}).has_value();
    };
    EXPECT_FALSE(stored(expired));
    EXPECT_TRUE(stored(live));
    EXPECT_TRUE(stored(newest));
    EXPECT_EQ(Save("dev-2", live, {{"v", 1}})["success"], 1);
}

TEST_F(BackendServerTest, AFullDiskStopsWritesButAStoredPlayerStillLoadsItsSave) {
    const std::string first = Load("dev-1")["sessionKey"];
    const json user = {{"zoltCoins", 7}, {"name", "Ada"}};
    ASSERT_EQ(Save("dev-1", first, user)["success"], 1);
    // The database may not grow past the pages it has now.
    const auto pages =
        Backend::Database(databasePath(), Backend::Database::Role::Reader).QueryInt("PRAGMA page_count");
    ASSERT_TRUE(pages);
    // The limit equals the present page count, so new rows can use only the free room inside pages
    // that already exist.
    Configure([pages](Backend::ServerOptions& options) { options.maxDatabasePages = *pages; });
    Restart();

    // Each load stores a session until the pages are full; the loads go on after that.
    const auto full = [this] {
        // The log is the signal to watch, because loads keep succeeding after the database fills
        // and their replies do not show it.
        for (const auto& line : Logs())
            if (line.find("the database is full") != std::string::npos)
                return true;
        return false;
    };
    json load;
    // The bound of 3000 ends the test with a failure if the database never fills. The load that
    // fills it is checked like the others.
    for (int i = 0; i < 3000 && !full(); ++i) {
        load = Load("dev-1");
        ASSERT_EQ(load["success"], 1) << "load " << i << ": " << load.dump();
        ASSERT_EQ(load["user"]["user"], user) << "load " << i;
    }
    ASSERT_TRUE(full()) << "the database never filled";
    load = Load("dev-1");
    ASSERT_EQ(load["success"], 1) << load.dump();
    EXPECT_EQ(load["user"]["user"], user);
    EXPECT_EQ(load["dataSource"], "REMOTE");

    // A save that needs room is refused with the code that says why, and changes nothing.
    const std::string session = load["sessionKey"];
    // The 32 KiB blob needs more room than the full pages have left, and the changed coin count
    // would show if part of the save were written.
    const json bigger = {{"zoltCoins", 8}, {"blob", std::string(32 * 1024, 'x')}};
    const auto refused = Save("dev-1", session, bigger);
    EXPECT_EQ(refused["success"], 0);
    EXPECT_EQ(refused["error"], "BUCKET_FULL");
    EXPECT_EQ(Load("dev-1")["user"]["user"], user);
    // Reading routes answer as before.
    EXPECT_EQ(Post("getUserSeason", Full("dev-1", ""))["success"], 1);
}

}  // namespace

}  // namespace server_hostile_test
