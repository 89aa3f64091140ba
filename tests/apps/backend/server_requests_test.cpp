// What the server refuses and how scripted faults and the admin switches change
// its replies, over real HTTP.

#include <cctype>

#include "tests/apps/backend/BackendFixture.h"

namespace server_requests_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

// "dd/MM/yyyy HH:mm:ss": digits everywhere but the separators.
bool IsServerDate(const json& value) {
    // Checked first because get<std::string>() throws on a value of another type.
    if (!value.is_string())
        return false;
    const std::string text = value.get<std::string>();
    // A zero stands for a digit and other characters stand for themselves. Only the form is
    // tested, so 99/99/9999 99:99:99 would pass too.
    const std::string pattern = "00/00/0000 00:00:00";
    // With equal lengths the loop can index both strings by the same position.
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters because std::isdigit is undefined for a negative char, which a byte
        // above 127 can be.
        if (pattern[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    }
    return true;
}

TEST_F(BackendServerTest, RefusesFormsThatAreNotSignedWithItsKey) {
    const std::string good = Backend::Wire::BuildSignedBody(
        Common({}), Backend::Wire::ClientPlatform::Android, BackendServerTesting::kKey);
    // Cuts the form just before its signature, leaving the fields as they were encoded.
    const std::string unsignedBody = good.substr(0, good.rfind("&signature="));
    struct Case {
        const char* name;
        std::string body;
    };
    // The changed form swaps the text before the first & for another version and keeps the old
    // signature, which no longer fits. The empty body expects INVALID_AUTH as well, not a
    // complaint about missing fields.
    const Case cases[] = {
        {"other key",
         Backend::Wire::BuildSignedBody(Common({}), Backend::Wire::ClientPlatform::Android, "other")},
        {"no signature", unsignedBody},
        {"value changed after signing", "clientVersion=2.0.0" + good.substr(good.find('&'))},
        {"signature not last", good + "&extra=1"},
        {"empty body", ""},
    };
    for (const auto& c : cases) {
        auto result = PostRaw("getServerMetadata", c.body);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(result) << c.name;
        const auto reply = json::parse(result->body);
        EXPECT_EQ(reply["success"], 0) << c.name;
        EXPECT_EQ(reply["error"], "INVALID_AUTH") << c.name;
        EXPECT_TRUE(IsServerDate(reply["serverTime"])) << c.name;
    }
    // The control: the same fields signed with the right key are accepted, so the refusals above
    // were about the signature.
    EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, RefusesMissingCommonFieldsDuplicatesAndUnknownRoutes) {
    // These forms carry a valid signature and so get past INVALID_AUTH. This one lacks the client
    // version, the next one the platform.
    EXPECT_EQ(Post("getServerMetadata", {{"platform", "android"}})["error"], "MISSING_PARAMETERS");
    EXPECT_EQ(Post("getServerMetadata", {{"clientVersion", "1"}})["error"], "MISSING_PARAMETERS");
    EXPECT_EQ(Post("getServerMetadata", Common({{"platform", "ios"}}))["error"], "MISSING_PARAMETERS");
    EXPECT_EQ(Post("getEventMilestoneList", Full("dev-1", ""))["error"], "MISSING_PARAMETERS");
    // The form is signed and has its common fields, so it is the route's name that is refused.
    EXPECT_EQ(Post("noSuchRoute", Common({}))["error"], "PATH_NOT_FOUND");
}

TEST_F(BackendServerTest, DataRoutesNeedTheLiveSessionOfTheSamePlayer) {
    const std::string mine = Load("dev-1")["sessionKey"];
    const std::string theirs = Load("dev-2")["sessionKey"];
    ASSERT_FALSE(mine.empty());
    EXPECT_NE(mine, theirs);
    // Four ways to hold no right session: an empty key, an invented key, the live key of another
    // player, and a live key sent from a device that does not own it. The answer is the same for
    // all four, so it does not tell which part was wrong.
    EXPECT_EQ(Save("dev-1", "", {{"a", 1}})["error"], "INVALID_SESSION_KEY");
    EXPECT_EQ(Save("dev-1", "no-such-session", {{"a", 1}})["error"], "INVALID_SESSION_KEY");
    EXPECT_EQ(Save("dev-1", theirs, {{"a", 1}})["error"], "INVALID_SESSION_KEY");
    EXPECT_EQ(Save("unknown-device", mine, {{"a", 1}})["error"], "INVALID_SESSION_KEY");
    // The rightful pair still works after the refused attempts, so these did not end the session.
    EXPECT_EQ(Save("dev-1", mine, {{"a", 1}})["success"], 1);
    // A session older than its lifetime is stale.
    now_ += 3601;
    EXPECT_EQ(Save("dev-1", mine, {{"a", 2}})["error"], "INVALID_SESSION_KEY");
    // Loading again hands out a new session, which is how a client gets past a stale one.
    const std::string fresh = Load("dev-1")["sessionKey"];
    EXPECT_EQ(Save("dev-1", fresh, {{"a", 2}})["success"], 1);
}

TEST_F(BackendServerTest, PreEncodedValuesArriveAsTheClientMeantThem) {
    const std::string session = Load("dev-1")["sessionKey"];
    // The name holds characters that have a meaning in a form, an accented letter as two UTF-8
    // bytes, and a literal %2F that a second decoding would turn into a slash. The string "[x,y]"
    // must stay a string and not become a list.
    const json user = {{"name", "a b&c=d/e~(f)+%2F \xc3\xa9"}, {"list", json::array({1, "[x,y]"})}};
    ASSERT_EQ(Save("dev-1", session, user)["success"], 1);
    EXPECT_EQ(Load("dev-1")["user"]["user"], user);
}

TEST_F(BackendServerTest, ScriptedFaultsHitTheNextRequestsOfTheirRoute) {
    // The count of 2 covers requests to this route only. The metadata request in between does not
    // use one up, and the third time request is no longer delayed, so two delays are expected in
    // all.
    Admin("fault",
          {{"kind", "delay"}, {"route", "getServerTime"}, {"delayMilliseconds", 2500}, {"count", 2}});
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
    EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1);
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
    EXPECT_EQ(Sleeps(), (std::vector<std::int64_t>{2500, 2500}));

    const std::string body = Backend::Wire::BuildSignedBody(
        Common({}), Backend::Wire::ClientPlatform::Android, BackendServerTesting::kKey);
    // No route and no count: the fault strikes the next request, whichever route that is, and is
    // then spent. That is why each fault here is set right before the request it should hit.
    Admin("fault", {{"kind", "drop"}});
    auto dropped = PostRaw("getServerTime", body);
    EXPECT_FALSE(dropped && dropped->status == 200 && dropped->body.size() == 64)
        << "a dropped reply arrived whole";

    Admin("fault", {{"kind", "http500"}, {"route", "getNews"}});
    auto failed = PostRaw("getNews", body);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);

    Admin("fault", {{"kind", "malformed"}});
    auto malformed = PostRaw("getNews", body);
    ASSERT_TRUE(malformed);
    // The status is 200 although the body is broken, so a client can't rely on the status alone.
    EXPECT_EQ(malformed->status, 200);
    // The false turns exceptions off, so text that is no JSON gives a discarded value instead of a
    // throw.
    EXPECT_TRUE(json::parse(malformed->body, nullptr, false).is_discarded());

    // Each fault was used up; the next requests are answered normally.
    EXPECT_EQ(Post("getNews", Common({}))["success"], 1);
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, EveryAttemptIsCountedFaultedOrNot) {
    Admin("fault", {{"kind", "http500"}, {"route", "getNews"}});
    const std::string body = Backend::Wire::BuildSignedBody(
        Common({}), Backend::Wire::ClientPlatform::Android, BackendServerTesting::kKey);
    // The fault has the default count, so the first request gets the 500 and the second a normal
    // answer. Both are counted, as is the unsigned form after them.
    PostRaw("getNews", body);
    PostRaw("getNews", body);
    PostRaw("getServerTime", "not a form");
    // The reply holds the counts from before the reset, and the next call then finds none. The
    // admin calls themselves do not appear among the counts.
    EXPECT_EQ(Admin("requests", {{"reset", true}})["requests"], json({{"getNews", 2}, {"getServerTime", 1}}));
    EXPECT_EQ(Admin("requests", json::object())["requests"], json::object());
}

// A route is whatever bytes the request's address names; one that was no
// UTF-8 text once made the counts' reply throw, and the admin call answer 500.
TEST_F(BackendServerTest, RequestsAreCountedWhateverBytesTheirRouteHolds) {
    // %FF decodes to the byte 0xFF, which can't occur in UTF-8 text.
    PostRaw("getN%FFs", "not a form");
    const json counts = Admin("requests", {{"reset", true}})["requests"];
    ASSERT_TRUE(counts.is_object());
    // Fatal, because begin() of an empty object must not be dereferenced below.
    ASSERT_EQ(counts.size(), 1u);
    // The escape \xBD ends before the s only because s is no hex digit. A letter from a to f in
    // its place would be read as part of the number.
    EXPECT_EQ(counts.begin().key(), "getN\xEF\xBF\xBDs");  // the byte shown as U+FFFD
    EXPECT_EQ(counts.begin().value(), 1);
}

TEST_F(BackendServerTest, ALastingFaultStaysUntilTheFaultsAreCleared) {
    // A count of 0 means no limit, not no fault: three requests in a row fail and only clearFaults
    // ends it.
    Admin("fault", {{"kind", "http500"}, {"count", 0}});
    const std::string body = Backend::Wire::BuildSignedBody(
        Common({}), Backend::Wire::ClientPlatform::Android, BackendServerTesting::kKey);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PostRaw("getServerTime", body)->status, 500);
    Admin("clearFaults", json::object());
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, MaintenanceAnswersEveryRouteAndOutlivesARestart) {
    Admin("maintenance", {{"on", true}});
    // Full fields are sent to all three routes, so the maintenance answer can't be mistaken for a
    // missing parameter. The refusals still carry the server's time.
    for (const char* route : {"getServerMetadata", "loadUserData", "getUnixServerTime"}) {
        const auto reply = Post(route, Full("dev-1", ""));
        EXPECT_EQ(reply["error"], "MAINTENANCE_MODE") << route;
        EXPECT_TRUE(IsServerDate(reply["serverTime"])) << route;
    }
    Restart();
    // The switch is stored, so a restart alone does not bring the server back. It has to be turned
    // off.
    EXPECT_EQ(Post("getServerMetadata", Common({}))["error"], "MAINTENANCE_MODE");
    Admin("maintenance", {{"on", false}});
    EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, ABannedPlayerIsRefusedUntilTheBanIsLifted) {
    Load("dev-1");
    Admin("ban", {{"platformId", "dev-1"}, {"banned", true}});
    EXPECT_EQ(Load("dev-1")["error"], "USER_BANNED");
    // The ban covers other player routes too, not just the load.
    EXPECT_EQ(Post("getUserSeason", Full("dev-1", ""))["error"], "USER_BANNED");
    EXPECT_EQ(Load("dev-2")["success"], 1);
    // A ban set before the first start holds as well.
    Admin("ban", {{"platformId", "dev-3"}, {"banned", true}});
    // This device has never loaded, so the ban can't depend on an existing player.
    EXPECT_EQ(Load("dev-3")["error"], "USER_BANNED");
    Admin("ban", {{"platformId", "dev-1"}, {"banned", false}});
    EXPECT_EQ(Load("dev-1")["success"], 1);
}

TEST_F(BackendServerTest, AdminRefusesBadRequestsAndChangesNothing) {
    // A plain client is used so that the body goes out exactly as written, including text that is
    // no JSON.
    httplib::Client client("127.0.0.1", port_);
    // Several numbers are valid JSON but fit no signed 64-bit integer: 1e300, 1e30 and
    // 18446744073709551615. The clock offset -9223372036854775808 does fit, as the smallest one,
    // and is refused all the same. The others have an unknown name, a negative delay or a value of
    // the wrong type.
    for (const auto& [action, body] : std::vector<std::pair<std::string, std::string>>{
             {"fault", R"({"kind":"explode"})"},
             {"fault", R"({"kind":"delay","delayMilliseconds":-5})"},
             {"fault", R"({"kind":"delay","delayMilliseconds":1e300})"},
             {"fault", R"({"kind":"drop","count":1e30})"},
             {"fault", R"({"kind":"drop","count":18446744073709551615})"},
             {"clock", R"({"offsetSeconds":1e300})"},
             {"clock", R"({"offsetSeconds":-9223372036854775808})"},
             {"maintenance", R"({"on":"yes"})"},
             {"maintenance", "not json"},
             {"setting", R"({"key":"secret","value":"x"})"},
             {"unknown", "{}"}}) {
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}}, body,
                                  "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << action << " " << body;
    }
    // A drop fault or a maintenance switch that had taken hold in spite of its 400 would make this
    // request fail.
    EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, OversizedAndDeeplyNestedInputIsRefusedWithoutHarm) {
    // 131072 bytes are over the body limit, which is answered with an HTTP status instead of an
    // error in a JSON reply.
    auto huge = PostRaw("getServerMetadata", std::string(128 * 1024, 'a'));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    const std::string session = Load("dev-1")["sessionKey"];
    // Well-formed JSON of only 2000 characters, so neither its size nor its syntax is the reason
    // for the refusal.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    auto fields =
        Full("dev-1", session, {{"user", "{\"user\":" + deep + "}"}, {"progress", "{}"}, {"event", "{}"}});
    EXPECT_EQ(Post("saveUserData", fields)["error"], "SAVE_ERROR");
    // Shows that the server is still running and answering after both inputs.
    EXPECT_EQ(Post("getServerMetadata", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, ASaveFarLargerThanASmallFormIsTakenUpToTheLimit) {
    const std::string session = Load("dev-1")["sessionKey"];
    // 40960 letters that need no escaping, so the form stays well below the 131072 bytes refused
    // in the test above.
    const json user = {{"blob", std::string(40 * 1024, 'x')}};
    ASSERT_EQ(Save("dev-1", session, user)["success"], 1);
    EXPECT_EQ(Load("dev-1")["user"]["user"], user);
}

TEST_F(BackendServerTest, TheKeyAndTheSessionNeverReachTheLog) {
    const std::string session = Load("dev-1")["sessionKey"];
    Save("dev-1", session, {{"a", 1}});
    // Signed with a wrong key, so that the log lines of a refused request are searched as well.
    Post("getServerMetadata", Common({}), "wrong");
    const auto logs = Logs();
    // Without this check an empty log would pass, since the loop would have nothing to look at.
    ASSERT_FALSE(logs.empty());
    for (const auto& line : logs) {
        EXPECT_EQ(line.find(BackendServerTesting::kKey), std::string::npos) << line;
        EXPECT_EQ(line.find(session), std::string::npos) << line;
    }
}

}  // namespace

}  // namespace server_requests_test
