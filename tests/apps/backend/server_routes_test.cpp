// The replies of the routes: their shapes, the cloud save and what a restart
// keeps, account links, account deletion, credits and the data-override handshake.

#include <ostream>

#include "tests/apps/backend/BackendFixture.h"

namespace server_routes_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

// Checks what the backend's routes answer, first by a table of reply members and then through
// longer stories of one or two devices. In most stories a load comes first, since it creates the
// player and hands out the session key that saves and other changes need. Admin calls set up
// settings, credits and overrides, the fixture's clock is moved by hand, and a restart in between
// shows what is stored and not just held in memory. The last part compares version strings from a
// table, without a server.
enum class Kind { Text, Integer, Object, ServerDate };

struct Shape {
    const char* route;
    // Chooses the fields that are posted: true for Full(), which names a device, false for
    // Common() alone.
    bool fullUserCall;
    // What the reply must hold besides "success" and "serverTime", which are checked for all rows.
    // An empty list leaves just those two.
    std::vector<std::pair<const char*, Kind>> members;
};

// Looks at types, not values: an empty text or an empty object passes.
bool HasKind(const json& value, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return value.is_string();
        case Kind::Integer:
            // True for signed and unsigned integers, but not for 5.0, which json keeps as a
            // floating-point number.
            return value.is_number_integer();
        case Kind::Object:
            return value.is_object();
        case Kind::ServerDate:
            // 19 is the length of "01/01/2026 00:00:00". Neither the digits nor the separators are
            // looked at here.
            return value.is_string() && value.get<std::string>().size() == 19;
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can still warn when a new kind is left out.
    return false;
}

TEST_F(BackendServerTest, EveryRouteAnswersWithTheMembersItsCallerReads) {
    const std::vector<Shape> shapes = {
        {"getServerMetadata", false, {{"serverVersion", Kind::Text}, {"services", Kind::Object}}},
        {"getUnixServerTime", true, {{"unixTime", Kind::Integer}}},
        {"getServerTime", false, {{"serverTime", Kind::ServerDate}}},
        {"getUserSeason", true, {{"seasonIndex", Kind::Integer}}},
        {"getAssetVersion", false, {{"assetVersion", Kind::Text}}},
        {"getFeatureSettings", true, {}},
        {"loadUserData",
         true,
         {{"sessionKey", Kind::Text},
          {"user", Kind::Object},
          {"progress", Kind::Object},
          {"event", Kind::Object},
          {"dataSource", Kind::Text},
          {"loadedFrom", Kind::Text}}},
        {"requestAccountDeletionStatus", true, {{"status", Kind::Text}}},
        {"getNews", false, {}},
        {"getGlobalPromo", true, {}},
        {"getSeasonPassConfig", false, {}},
    };
    for (const auto& shape : shapes) {
        const auto reply = Post(shape.route, shape.fullUserCall ? Full("dev-1", "") : Common({}));
        EXPECT_EQ(reply["success"], 1) << shape.route << " " << reply.dump();
        EXPECT_TRUE(HasKind(reply["serverTime"], Kind::ServerDate)) << shape.route;
        // contains() has to come first, since a const json must not be indexed by a key it lacks.
        for (const auto& [name, kind] : shape.members)
            EXPECT_TRUE(reply.contains(name) && HasKind(reply[name], kind)) << shape.route << "." << name;
    }
    // The same instant in both forms, as seconds and as text. The tests below count their times
    // from it.
    EXPECT_EQ(Post("getUnixServerTime", Full("dev-1", ""))["unixTime"], BackendServerTesting::kStart);
    EXPECT_EQ(Post("getServerTime", Common({}))["serverTime"], "01/01/2026 00:00:00");
}

TEST_F(BackendServerTest, StoredSettingsShapeTheRepliesAndTheClockOffsetMovesServerTime) {
    // Handed back unchanged as "services" in the metadata reply, so the whole object can be
    // compared.
    const json services = {{"loadUserData", {{"timeOut", {4000, 8000}}, {"delay", 1500}}}};
    Admin("services", {{"services", services}});
    Admin("setting", {{"key", "assetVersion"}, {"value", "1.2.3.4"}});
    // The members of this setting land at the top level of the reply, next to "success", and not
    // under a name of their own.
    Admin("setting", {{"key", "featureSettings"}, {"value", {{"pushEnabled", true}}}});
    const json item = {{"newsId", 4}, {"forceView", false}, {"imageUrl", ""},
                       {"body", "a"}, {"urlText", ""},      {"url", ""}};
    Admin("news", {{"item", item}});
    Admin("clock", {{"offsetSeconds", 90}});
    // Restarting before the first read means that the values below come from storage, the clock
    // offset included.
    Restart();
    EXPECT_EQ(Post("getServerMetadata", Common({}))["services"], services);
    EXPECT_EQ(Post("getAssetVersion", Common({}))["assetVersion"], "1.2.3.4");
    EXPECT_EQ(Post("getFeatureSettings", Full("dev-1", ""))["pushEnabled"], true);
    EXPECT_EQ(Post("getNews", Common({}))["news"], json::array({item}));
    // 90 seconds after midnight give 00:01:30. The offset moves the text and the number alike.
    EXPECT_EQ(Post("getServerTime", Common({}))["serverTime"], "01/01/2026 00:01:30");
    EXPECT_EQ(Post("getUnixServerTime", Full("dev-1", ""))["unixTime"], BackendServerTesting::kStart + 90);
}

TEST_F(BackendServerTest, ARestartKeepsPlayersSessionsAndSaves) {
    const auto first = Load("dev-1");
    // A new player has no save on the server, so the device's own data counts. The "user" part
    // then holds the uid but no inner "user".
    EXPECT_EQ(first["dataSource"], "LOCAL");
    EXPECT_EQ(first["loadedFrom"], "DEVICE");
    EXPECT_FALSE(first["user"].contains("user"));
    const auto uid = first["user"]["uid"];
    const json user = {{"zoltCoins", 12}, {"name", "Ada"}};
    ASSERT_EQ(Save("dev-1", first["sessionKey"], user)["success"], 1);

    Restart();
    // The session of before the restart still opens the save route.
    EXPECT_EQ(Save("dev-1", first["sessionKey"], user)["success"], 1);
    const auto again = Load("dev-1");
    EXPECT_EQ(again["user"]["uid"], uid);
    EXPECT_EQ(again["user"]["user"], user);
    // The progress and event values are the ones that Save() sends along with the user data.
    EXPECT_EQ(again["progress"]["progress"], json({{"season", 1}}));
    EXPECT_EQ(again["event"]["event"], json({{"event", "none"}}));
    EXPECT_EQ(again["dataSource"], "REMOTE");
    // The same stored save, but the load now also sends a date, 29 December 2026, far ahead of the
    // server's clock. The server then leaves the choice of data open instead of answering REMOTE.
    EXPECT_EQ(Load("dev-1", "29/12/2026 10:00:00")["dataSource"], "UNDECIDED");
    EXPECT_NE(Load("dev-2")["user"]["uid"], uid);
}

TEST_F(BackendServerTest, ASavedGraphComesBackWithItsMembersInTheOrderSent) {
    const std::string session = Load("dev-1")["sessionKey"];
    // The members are deliberately out of alphabetical order, in the nested objects too. Sorting
    // them anywhere on the way would move "alpha" before "zeta".
    const auto fields = Full("dev-1", session,
                             {{"user", R"({"user":{"zeta":1,"alpha":{"y":2,"b":3},"mid":[{"q":1,"a":2}]}})"},
                              {"progress", R"({"progress":{}})"},
                              {"event", R"({"event":{}})"}});
    ASSERT_EQ(Post("saveUserData", fields)["success"], 1);
    auto result = PostRaw("loadUserData", Backend::Wire::BuildSignedBody(
                                              Full("dev-1", ""), Backend::Wire::ClientPlatform::Android,
                                              BackendServerTesting::kKey));
    ASSERT_TRUE(result);
    // Searched in the raw body, because parsing into json sorts the members and would hide a
    // changed order.
    EXPECT_NE(result->body.find(R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[{"q":1,"a":2}]})"),
              std::string::npos)
        << result->body;
}

TEST_F(BackendServerTest, ADeviceSeasonThatIsNoSeasonDoesNotStopTheLoad) {
    // The order matters: "2" comes last and is the season expected after the loop. Before it come
    // a word, a number too large for 32 bits, a negative one and an empty text, and the load has
    // to succeed with each.
    for (const char* season : {"abc", "99999999999", "-3", "", "2"}) {
        auto fields = Full("dev-1", "", {{"lastSeasonFromDevice", season}});
        EXPECT_EQ(Post("loadUserData", fields)["success"], 1) << season;
    }
    EXPECT_EQ(Post("getUserSeason", Full("dev-1", ""))["seasonIndex"], 2);
}

TEST_F(BackendServerTest, ASaveWhoseCategoriesAreNotTheirRootObjectsIsRefusedWhole) {
    const std::string session = Load("dev-1")["sessionKey"];
    // The save that must survive. Several refused forms below hold a valid user part with v at 2,
    // so a partial write would show.
    ASSERT_EQ(Save("dev-1", session, {{"v", 1}})["success"], 1);
    // In turn: progress under the wrong root name, an event that is no JSON, a second member
    // beside the root, and a root that is null.
    const std::vector<Backend::Wire::Fields> bad = {
        {{"user", R"({"user":{"v":2}})"}, {"progress", R"({"event":{}})"}, {"event", R"({"event":{}})"}},
        {{"user", R"({"user":{"v":2}})"}, {"progress", R"({"progress":{}})"}, {"event", "not json"}},
        {{"user", R"({"user":{"v":2},"x":1})"},
         {"progress", R"({"progress":{}})"},
         {"event", R"({"event":{}})"}},
        {{"user", R"({"user":null})"}, {"progress", R"({"progress":{}})"}, {"event", R"({"event":{}})"}},
    };
    for (const auto& fields : bad)
        EXPECT_EQ(Post("saveUserData", Full("dev-1", session, fields))["error"], "SAVE_ERROR")
            << fields[0].second;
    // Categories that are absent altogether get another error than categories with bad content.
    EXPECT_EQ(Post("saveUserData", Full("dev-1", session, {{"user", R"({"user":{}})"}}))["error"],
              "MISSING_PARAMETERS");
    // Still 1: the categories are stored together or not at all.
    EXPECT_EQ(Load("dev-1")["user"]["user"], json({{"v", 1}}));
}

TEST_F(BackendServerTest, AGameServicesIdLinksTheAccountAcrossDevices) {
    const auto first = Load("phone-a");
    const auto uid = first["user"]["uid"].get<std::int64_t>();
    const json user = {{"permanentSeasonNumber", 3}, {"zoltCoins", 250.0}, {"liquors", 40}};
    // Moved before the save so that its time differs from the first load's. It comes back below as
    // last played at 00:01:40, which is 100 seconds after the start.
    now_ += 100;
    ASSERT_EQ(Save("phone-a", first["sessionKey"], user)["success"], 1);
    // Builds the fields for the game service routes. The session may be left out, as the lookups
    // and first links below do, while re-pointing and removing pass one.
    const auto gs = [](const std::string& device, const std::string& id, const std::string& session = "") {
        return Common({{"platformId", device},
                       {"adId", ""},
                       {"sessionKey", session},
                       {"gameServiceName", "playservices"},
                       {"gameServiceId", id}});
    };

    // An id that is not linked yet is an error, not an empty answer.
    EXPECT_EQ(Post("getGameServiceDetails", gs("phone-a", "g-1"))["error"], "INVALID_GAME_SERVICE_ID");
    EXPECT_EQ(Post("addGameServicesID", gs("phone-a", "g-1"))["success"], 1);
    // A second device can't take over a linked id by adding it. That needs
    // updateGameServiceIdUser, further down.
    EXPECT_EQ(Post("addGameServicesID", gs("phone-b", "g-1"))["error"], "LINK_EXISTS");
    const auto details = Post("getGameServiceDetails", gs("phone-b", "g-1"));
    // Asked from phone-b, the reply describes the account behind the id, which is phone-a's. The
    // uid is sent as text here, while the load reply has it as a number.
    EXPECT_EQ(details["gameServiceUID"], std::to_string(uid));
    // One less than the saved permanentSeasonNumber of 3.
    EXPECT_EQ(details["gameServiceSeason"], 2);
    EXPECT_EQ(details["gameServiceZoltcoins"], 250);
    EXPECT_EQ(details["gameServiceLiquor"], 40);
    EXPECT_EQ(details["gameServiceLastPlayed"], "01/01/2026 00:01:40");
    // Replies about the id carry the credits of the asking device's own account only.
    const json entry = {{"creditItems", {{"hardCurrency", 5}}}};
    // Given to phone-a, whose account the id leads to, so a reply that took its credits from the
    // linked account would show them to phone-b.
    Admin("credit", {{"platformId", "phone-a"}, {"id", "for-a"}, {"entry", entry}});
    EXPECT_FALSE(Post("getGameServiceDetails", gs("phone-b", "g-1")).contains("credits"));

    // Another phone signed in to the same account loads the linked save.
    const auto linked = Load("phone-b", "", "g-1");
    // With the id in its load, phone-b gets phone-a's uid and save. Without the id, further down,
    // it gets an account of its own.
    EXPECT_EQ(linked["loadedFrom"], "GAME_SERVICE");
    EXPECT_EQ(linked["user"]["uid"], uid);
    EXPECT_EQ(linked["user"]["user"], user);

    // Keeping phone b's own save re-points the id to phone b's account.
    const auto loadB = Load("phone-b");
    const auto ownB = loadB["user"]["uid"];
    const std::string sessionB = loadB["sessionKey"];
    EXPECT_EQ(Post("updateGameServiceIdUser", gs("phone-b", "g-1", sessionB))["success"], 1);
    // Asked from phone-a, the id now leads to phone-b's account, so the link moved and was not
    // copied.
    EXPECT_EQ(Post("getGameServiceDetails", gs("phone-a", "g-1"))["gameServiceUID"],
              std::to_string(ownB.get<std::int64_t>()));
    // The session is live but belongs to phone-b, so another device can't move the link with it.
    EXPECT_EQ(Post("updateGameServiceIdUser", gs("phone-x", "g-1", sessionB))["error"],
              "INVALID_SESSION_KEY");

    EXPECT_EQ(Post("removeGameServicesID", gs("phone-b", "g-1", sessionB))["success"], 1);
    // Nothing is left to unlink, and the server says so instead of reporting success twice.
    EXPECT_EQ(Post("removeGameServicesID", gs("phone-b", "g-1", sessionB))["error"],
              "GAMESERVICE_UNLINK_FAILED");
    EXPECT_EQ(Post("getGameServiceDetails", gs("phone-b", "g-1"))["error"], "INVALID_GAME_SERVICE_ID");
}

TEST_F(BackendServerTest, AnAcceptedDeletionRunsItsTimeThenLeavesANewPlayer) {
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("dev-1", ""))["status"], "STATUS_UNKNOWN");
    const auto first = Load("dev-1");
    const std::string session = first["sessionKey"];
    ASSERT_EQ(Save("dev-1", session, {{"v", 1}})["success"], 1);
    // Asking for the status works without a session, but starting a deletion does not.
    EXPECT_EQ(Post("requestAccountDeletion", Full("dev-1", ""))["error"], "INVALID_SESSION_KEY");
    EXPECT_EQ(Post("requestAccountDeletion", Full("dev-1", session))["success"], 1);
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("dev-1", ""))["status"], "STATUS_IN_PROGRESS");
    // The deletion takes 60 seconds: after 59 it is still in progress, and one second more
    // finishes it.
    now_ += 59;
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("dev-1", ""))["status"], "STATUS_IN_PROGRESS");
    now_ += 1;
    // The restart falls between the request and the first DONE, so the start time of the deletion
    // has to be stored.
    Restart();
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("dev-1", ""))["status"], "STATUS_DONE");
    // Asked twice on purpose: reading the finished state does not use it up.
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("dev-1", ""))["status"], "STATUS_DONE");
    // The session died with the account; the next start is a new player.
    EXPECT_EQ(Save("dev-1", session, {{"v", 2}})["error"], "INVALID_SESSION_KEY");
    const auto fresh = Load("dev-1");
    // The same device gets a new uid and an empty save. That load also ends the DONE state, as the
    // last check shows.
    EXPECT_NE(fresh["user"]["uid"], first["user"]["uid"]);
    EXPECT_FALSE(fresh["user"].contains("user"));
    EXPECT_EQ(fresh["dataSource"], "LOCAL");
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("dev-1", ""))["status"], "STATUS_UNKNOWN");
}

TEST_F(BackendServerTest, CreditsRideOnRepliesUntilASaveClaimsThem) {
    const std::string session = Load("dev-1")["sessionKey"];
    const json entry = {
        {"message", "Sorry!"}, {"source", "support"}, {"creditItems", {{"hardCurrency", 50}}}};
    Admin("credit", {{"platformId", "dev-1"}, {"id", "c-1"}, {"entry", entry}});
    // A credit for another device, which must not turn up in dev-1's replies. The comparison below
    // is exact and would catch it.
    Admin("credit", {{"platformId", "dev-2"}, {"id", "c-9"}, {"entry", entry}});
    EXPECT_EQ(Post("getUserSeason", Full("dev-1", ""))["credits"], json({{"c-1", entry}}));
    // Common fields name no player, so there is nobody to show credits for.
    EXPECT_FALSE(Post("getServerMetadata", Common({})).contains("credits"));
    // A save that does not list it keeps it coming; one that does ends it.
    EXPECT_TRUE(Save("dev-1", session, {{"claimedCreditIDs", json::array()}}).contains("credits"));
    // The list of claimed ids sits inside "rewards" here and at the top level in the save before.
    // It is found at this depth too, and the reply to this very save no longer carries the credit.
    const auto claimed = Save("dev-1", session, {{"rewards", {{"claimedCreditIDs", {"c-1"}}}}});
    EXPECT_EQ(claimed["success"], 1);
    EXPECT_FALSE(claimed.contains("credits"));
    Restart();
    // The claim is stored, otherwise the credit would come back with the restart.
    EXPECT_FALSE(Load("dev-1").contains("credits"));
}

TEST_F(BackendServerTest, TheFirstGameServicesLinkGivesTheConnectRewardOncePerAccount) {
    const std::string session = Load("dev-1")["sessionKey"];
    const auto gs = [&](const std::string& id) {
        return Common({{"platformId", "dev-1"},
                       {"adId", ""},
                       {"sessionKey", session},
                       {"gameServiceName", "playservices"},
                       {"gameServiceId", id}});
    };
    // Nothing is given before the link, so the credit that follows must come from linking.
    EXPECT_FALSE(Post("getUserSeason", Full("dev-1", "")).contains("credits"));
    ASSERT_EQ(Post("addGameServicesID", gs("g-1"))["success"], 1);
    const json reward = Post("getUserSeason", Full("dev-1", ""))["credits"];
    ASSERT_TRUE(reward.contains("connectReward")) << reward.dump();
    // The reward given while the server has no setting for it: 10 zoltCoins.
    EXPECT_EQ(reward["connectReward"]["creditItems"], json({{"zoltCoins", 10}}));
    // Claimed by a save; unlinking and linking again gives no second reward.
    ASSERT_EQ(Save("dev-1", session, {{"claimedCreditIDs", {"connectReward"}}})["success"], 1);
    ASSERT_EQ(Post("removeGameServicesID", gs("g-1"))["success"], 1);
    // A different id than the first time, so the reward is tied to the account and not to the id.
    // The claim before it matters as well, since an unclaimed first reward would still ride on the
    // reply.
    ASSERT_EQ(Post("addGameServicesID", gs("g-2"))["success"], 1);
    EXPECT_FALSE(Post("getUserSeason", Full("dev-1", "")).contains("credits"));
    // Another account gets the reward the server is set to give.
    const json configured = {{"source", "connect"}, {"creditItems", {{"liquor", 25}}}};
    // Set only now, so that dev-1 gets the built-in reward and dev-2 this one. The credit then
    // equals the setting as a whole, its "source" included.
    Admin("setting", {{"key", "connectRewardCredit"}, {"value", configured}});
    const std::string other = Load("dev-2")["sessionKey"];
    ASSERT_EQ(Post("addGameServicesID", Common({{"platformId", "dev-2"},
                                                {"adId", ""},
                                                {"sessionKey", other},
                                                {"gameServiceName", "playservices"},
                                                {"gameServiceId", "g-3"}}))["success"],
              1);
    EXPECT_EQ(Post("getUserSeason", Full("dev-2", ""))["credits"]["connectReward"], configured);
}

TEST_F(BackendServerTest, AnArmedOverrideHoldsSavesUntilOneSaysItIsCompleted) {
    const std::string session = Load("dev-1")["sessionKey"];
    // The stored value that the refused save below must leave alone.
    ASSERT_EQ(Save("dev-1", session, {{"v", "old"}})["success"], 1);
    Admin("override", {{"platformId", "dev-1"}, {"required", true}});
    const auto load = Load("dev-1");
    EXPECT_EQ(load["backendDataOverride"], "required");
    const std::string fresh = load["sessionKey"];
    // The session is fresh and valid, so the armed override is the only reason for the refusal.
    EXPECT_EQ(Save("dev-1", fresh, {{"v", "device"}})["error"], "DATA_OVERRIDE_REQUIRED");
    // Looking at the data does not disarm the override, and this further load does not end the
    // session held in fresh, which the next save still uses.
    EXPECT_EQ(Load("dev-1")["user"]["user"], json({{"v", "old"}}));
    // The save that reports "completed" is stored and disarms the override in one step, so the
    // next load no longer asks for it.
    EXPECT_EQ(Save("dev-1", fresh, {{"v", "device"}}, {{"backendDataOverride", "completed"}})["success"], 1);
    const auto after = Load("dev-1");
    EXPECT_FALSE(after.contains("backendDataOverride"));
    EXPECT_EQ(after["user"]["user"], json({{"v", "device"}}));
}

}  // namespace

namespace {

// One comparison: older is true when version comes strictly before minimum, and false when the two
// are equal.
struct VersionCase {
    const char* version;
    const char* minimum;
    bool older;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VersionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.version << " < " << c.minimum;
}

// Empty on purpose: it only ties the parameter type to the tests, which need no server.
class ServerVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ServerVersions, PartsCompareAsNumbersAndMissingOnesAsZero) {
    EXPECT_EQ(Backend::VersionOlder(GetParam().version, GetParam().minimum), GetParam().older);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ServerVersions,
    ::testing::Values(VersionCase{"1.4.0", "1.10", true}, VersionCase{"1.10", "1.4.0", false},
                      VersionCase{"1.4", "1.4.0", false}, VersionCase{"1.4.0", "1.4", false},
                      VersionCase{"1.4", "1.4.1", true}, VersionCase{"2", "1.99.99", false},
                      VersionCase{"", "0.0.1", true}, VersionCase{"beta", "1", true},
                      VersionCase{"1.x", "1.0", false}, VersionCase{"99999999999999999999999", "2", false},
                      VersionCase{"1.", "1.0", false}, VersionCase{"-1", "0.1", true}));

}  // namespace

}  // namespace server_routes_test
