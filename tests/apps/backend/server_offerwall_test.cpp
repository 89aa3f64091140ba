// The offer wall on our server over real HTTP: a completion credited by the
// admin's provider call rides on every reply of its player as "tapJoyRewards"
// until the player reports it consumed; a replayed credit pays nothing twice;
// a consume report touches only the caller's own completions and needs the
// caller's session; the sale window answers the entrance route; a restart keeps
// it all; hostile consume reports and admin calls change nothing.

#include <string>
#include <utility>

#include "apps/backend/Database.h"
#include "apps/backend/Offerwall.h"
#include "tests/apps/backend/BackendFixture.h"

namespace server_offerwall_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

class OfferwallRoutes : public BackendServerTest {
protected:
    // Credits a completion the way the provider would, but through the admin route, which needs
    // the player's device and no session. The reply's "completion" shows what is stored, with
    // "replayed" telling a repeated id from a new one.
    json Complete(const std::string& device, const std::string& id, int amount) {
        return Admin("offerwallComplete", {{"platformId", device}, {"id", id}, {"amount", amount}});
    }
    // Reports ids as consumed on behalf of the player; ids is one comma-separated text, as in
    // "offer-1,offer-2". Unlike reading the rewards, this needs the session key of the same
    // device.
    json Consume(const std::string& device, const std::string& session, const std::string& ids) {
        return Post("updateConsumedRewards", Full(device, session, {{"tapjoyIds", ids}}));
    }
    // The rewards any reply of the device carries now (the server's time route names the player).
    json RewardsOf(const std::string& device) {
        // Sent with an empty session, since reading the rewards does not need one. A reply without
        // the key counts as an empty array, so the tests can compare both situations with
        // json::array().
        const json reply = Post("getUserSeason", Full(device, ""));
        return reply.contains("tapJoyRewards") ? reply["tapJoyRewards"] : json::array();
    }
};

TEST_F(OfferwallRoutes, ACompletionRidesOnEveryReplyUntilConsumedAndSurvivesARestart) {
    const std::string session = Load("phone-a")["sessionKey"];
    EXPECT_FALSE(Load("phone-a").contains("tapJoyRewards")) << "nothing completed yet";
    const json first = Complete("phone-a", "offer-1", 25);
    EXPECT_EQ(first["completion"]["replayed"], false);
    // Moves the clock that stamps completions, so the two rewards get different timestamps, kStart
    // and kStart + 60, and the expected array below pins their order as well as their times.
    now_ += 60;
    Complete("phone-a", "offer-2", 40);

    const json expected = json::array(
        {json{{"id", "offer-1"}, {"currencyAmount", 25}, {"timestamp", BackendServerTesting::kStart}},
         json{{"id", "offer-2"}, {"currencyAmount", 40}, {"timestamp", BackendServerTesting::kStart + 60}}});
    EXPECT_EQ(RewardsOf("phone-a"), expected);
    EXPECT_EQ(Load("phone-a")["tapJoyRewards"], expected) << "the load reply carries them too";
    EXPECT_EQ(RewardsOf("phone-b"), json::array()) << "another player sees none of them";

    Restart();
    EXPECT_EQ(RewardsOf("phone-a"), expected);

    // The report uses the key of a load made after the restart, not the one taken at the top of
    // the test.
    const std::string fresh = Load("phone-a")["sessionKey"];
    const json consumed = Consume("phone-a", fresh, "offer-1");
    EXPECT_EQ(consumed["success"], 1);
    // Offer-1 is gone from the very reply that consumed it, so the report has to be applied before
    // the rewards are added to that reply. The size is asserted because the next line reads entry
    // 0.
    ASSERT_EQ(consumed["tapJoyRewards"].size(), 1u) << "the consume reply already leaves it out";
    EXPECT_EQ(consumed["tapJoyRewards"][0]["id"], "offer-2");
    // A report of the same ids again, with an unknown one beside them, is harmless.
    EXPECT_EQ(Consume("phone-a", fresh, "offer-1,offer-2,never-made")["success"], 1);
    EXPECT_EQ(RewardsOf("phone-a"), json::array());
    (void)session;
}

TEST_F(OfferwallRoutes, AReplayedCreditKeepsTheFirstCompletionAndPaysNothingTwice) {
    const std::string session = Load("phone-a")["sessionKey"];
    Complete("phone-a", "offer-1", 25);
    // With the clock moved and the amount raised to 9000, a replay that overwrote the row would
    // show up as kStart + 500 or 9000 instead of the first values, kStart and 25.
    now_ += 500;
    const json replay = Complete("phone-a", "offer-1", 9000);
    EXPECT_EQ(replay["completion"]["replayed"], true);
    EXPECT_EQ(replay["completion"]["currencyAmount"], 25);
    EXPECT_EQ(replay["completion"]["timestamp"], BackendServerTesting::kStart);
    ASSERT_EQ(RewardsOf("phone-a").size(), 1u);
    // Consumed, the same id credited again stays consumed: the game paid it once.
    Consume("phone-a", session, "offer-1");
    // The credit arrives after the consume report, so the server has to remember consumed ids. If
    // consuming simply deleted the row, this call would look like a new completion and pay the
    // player again.
    Complete("phone-a", "offer-1", 25);
    EXPECT_EQ(RewardsOf("phone-a"), json::array());
}

TEST_F(OfferwallRoutes, AConsumeReportTouchesOnlyTheCallersOwnCompletions) {
    const std::string sessionA = Load("phone-a")["sessionKey"];
    const std::string sessionM = Load("phone-m")["sessionKey"];
    // Both players hold a completion of the same id, with different amounts. A consume report that
    // looked rows up by id alone would take the other player's too, which the checks on phone-m
    // would catch.
    Complete("phone-a", "shared-id", 10);
    Complete("phone-m", "shared-id", 20);

    struct Case {
        const char* name;
        Backend::Wire::Fields fields;
        const char* error;
    };
    // All but the last case and the one with no list name "shared-id", which the caller does own,
    // beside something wrong. A server that handled the good part before refusing would lose a
    // completion, and the size checks in the loop would show it.
    const Case cases[] = {
        {"no session", Full("phone-a", "", {{"tapjoyIds", "shared-id"}}), "INVALID_SESSION_KEY"},
        {"another's session", Full("phone-a", sessionM, {{"tapjoyIds", "shared-id"}}), "INVALID_SESSION_KEY"},
        {"a made-up session", Full("phone-a", "0123456789abcdef", {{"tapjoyIds", "shared-id"}}),
         "INVALID_SESSION_KEY"},
        {"no id list", Full("phone-a", sessionA), "MISSING_PARAMETERS"},
        {"an id too long", Full("phone-a", sessionA, {{"tapjoyIds", "shared-id," + std::string(65, 'x')}}),
         "MISSING_PARAMETERS"},
        {"an id with a control byte", Full("phone-a", sessionA, {{"tapjoyIds", std::string("shared-id\n")}}),
         "MISSING_PARAMETERS"},
        {"too many ids",
         Full("phone-a", sessionA,
              {{"tapjoyIds",
                [] {
                    // One real id and the hundred from "i0" to "i99" make 101 ids, each of them
                    // short and well formed, so their number is the reason left for refusing the
                    // list.
                    std::string ids = "shared-id";
                    for (int i = 0; i < 100; ++i)
                        ids += ",i" + std::to_string(i);
                    return ids;
                }()}}),
         "MISSING_PARAMETERS"},
        {"a list over the size cap", Full("phone-a", sessionA, {{"tapjoyIds", std::string(7000, ',')}}),
         "MISSING_PARAMETERS"},
    };
    // The counts of both players are read again after each case, so a change is reported under the
    // name of the case that made it.
    for (const auto& c : cases) {
        const json reply = Post("updateConsumedRewards", c.fields);
        EXPECT_EQ(reply["success"], 0) << c.name;
        EXPECT_EQ(reply["error"], c.error) << c.name;
        EXPECT_EQ(RewardsOf("phone-a").size(), 1u) << c.name << ": the caller's completion changed";
        EXPECT_EQ(RewardsOf("phone-m").size(), 1u) << c.name << ": another's completion changed";
    }
    // The caller's own report consumes its own completion and leaves the other player's.
    EXPECT_EQ(Consume("phone-a", sessionA, ",shared-id,,")["success"], 1);
    // The report was ",shared-id,,": the empty pieces between commas are skipped and do not make
    // the list wrong.
    EXPECT_EQ(RewardsOf("phone-a"), json::array());
    EXPECT_EQ(RewardsOf("phone-m").size(), 1u);
}

TEST_F(OfferwallRoutes, HostileAdminCreditsAreRefusedWithTheirReasonAndStoreNothing) {
    // The reason is a piece of text the error has to contain. The quotes belong to it: "id" in
    // quotes is not found inside "platformId" in quotes, so an error about the wrong member does
    // not match.
    struct Case {
        const char* name;
        json body;
        const char* reason;
    };
    // The amount 18446744073709551615 is the largest unsigned 64-bit number; read carelessly as a
    // signed one it would turn into -1. The fractional 2.5 must be refused and not cut down to 2,
    // and 100001 is just over the cap.
    const Case cases[] = {
        {"no id", {{"platformId", "phone-a"}, {"amount", 5}}, "\"id\""},
        {"an empty id", {{"platformId", "phone-a"}, {"id", ""}, {"amount", 5}}, "\"id\""},
        {"an id with a comma", {{"platformId", "phone-a"}, {"id", "a,b"}, {"amount", 5}}, "\"id\""},
        {"an id that is no text", {{"platformId", "phone-a"}, {"id", 7}, {"amount", 5}}, "\"id\""},
        {"a zero amount", {{"platformId", "phone-a"}, {"id", "o"}, {"amount", 0}}, "\"amount\""},
        {"a negative amount", {{"platformId", "phone-a"}, {"id", "o"}, {"amount", -5}}, "\"amount\""},
        {"a fractional amount", {{"platformId", "phone-a"}, {"id", "o"}, {"amount", 2.5}}, "\"amount\""},
        {"an amount beyond 64 bits",
         {{"platformId", "phone-a"}, {"id", "o"}, {"amount", json::parse("18446744073709551615")}},
         "\"amount\""},
        {"an amount over the cap",
         {{"platformId", "phone-a"}, {"id", "o"}, {"amount", 100001}},
         "\"amount\""},
        {"an amount as text", {{"platformId", "phone-a"}, {"id", "o"}, {"amount", "5"}}, "\"amount\""},
        {"a member of its own", {{"platformId", "phone-a"}, {"id", "o"}, {"amount", 5}, {"x", 1}}, "\"x\""},
        {"no player", {{"id", "o"}, {"amount", 5}}, "\"platformId\""},
    };
    for (const auto& c : cases) {
        // AdminCall gives back the status and the reply as a pair, which suits calls that are
        // meant to fail; the error text is then searched for the member at fault.
        const auto [status, reply] = AdminCall("offerwallComplete", c.body);
        EXPECT_EQ(status, 400) << c.name;
        EXPECT_NE(reply.value("error", "").find(c.reason), std::string::npos)
            << c.name << ": " << reply.dump();
    }
    EXPECT_EQ(RewardsOf("phone-a"), json::array());
    // Without the admin key nothing is credited.
    httplib::Client client("127.0.0.1", port_);
    // The body is one the route would accept, so the wrong key alone accounts for the 403.
    auto result =
        client.Post("/admin/offerwallComplete", httplib::Headers{{"X-Admin-Key", "guess"}},
                    json{{"platformId", "phone-a"}, {"id", "o"}, {"amount", 5}}.dump(), "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    EXPECT_EQ(RewardsOf("phone-a"), json::array());
}

TEST_F(OfferwallRoutes, TheEntranceAnswersTheStoredSaleWindowAndNothingWithoutOne) {
    Load("phone-a");
    // Strips the two members that are not about the sale and returns what is left. Comparing the
    // rest as a whole also catches a key that should not be there, which looking up single members
    // would miss. The player here has no completions, so no rewards get in the way.
    const auto entrance = [this] {
        json reply = Post("getOfferWallMapScreen", Full("phone-a", ""));
        EXPECT_EQ(reply["success"], 1);
        reply.erase("success");
        reply.erase("serverTime");
        return reply;
    };
    EXPECT_EQ(entrance(), json::object()) << "no sale: none of its keys";
    // The window opens an hour after the current clock, yet the entrance already answers it below:
    // the route passes on the stored window without waiting for its start.
    const std::int64_t start = BackendServerTesting::kStart + 3600;
    Admin("offerwallSale", {{"msg", "Double coins!"}, {"startSeconds", start}, {"endSeconds", start + 7200}});
    // The admin gives the window in seconds and the game gets it as date text, under other names:
    // startSeconds becomes dateStart and endSeconds becomes dateEnd.
    const json sale = {{"msg", "Double coins!"},
                       {"dateStart", Backend::FormatServerDate(start)},
                       {"dateEnd", Backend::FormatServerDate(start + 7200)}};
    EXPECT_EQ(entrance(), sale);
    Restart();
    EXPECT_EQ(entrance(), sale);

    // In order: an end equal to the start, no end, a message that is a number, a message of 201
    // characters, a start below zero, and "on" set to true without a window. The sale set above
    // has to survive each of them.
    const json refused[] = {
        {{"msg", "x"}, {"startSeconds", start}, {"endSeconds", start}},
        {{"msg", "x"}, {"startSeconds", start}},
        {{"msg", 5}, {"startSeconds", start}, {"endSeconds", start + 1}},
        {{"msg", std::string(201, 'm')}, {"startSeconds", start}, {"endSeconds", start + 1}},
        {{"msg", "x"}, {"startSeconds", -1}, {"endSeconds", start + 1}},
        {{"on", true}},
    };
    for (const json& body : refused) {
        EXPECT_EQ(AdminCall("offerwallSale", body).first, 400) << body.dump();
        EXPECT_EQ(entrance(), sale) << body.dump() << ": the sale changed";
    }
    // This is how a sale is ended. False is accepted on its own, while {"on": true} was refused
    // above because it brings no window.
    Admin("offerwallSale", {{"on", false}});
    EXPECT_EQ(entrance(), json::object());
    // The route keeps no canned reply any more.
    EXPECT_EQ(AdminCall("setting", {{"key", "reply:getOfferWallMapScreen"}, {"value", json::object()}}).first,
              400);
}

TEST_F(OfferwallRoutes, TheWallsDemoOffersAreListedForTheStandIn) {
    const json offers = Admin("offerwallOffers", json::object())["offers"];
    ASSERT_TRUE(offers.is_array());
    // An empty list would let the loop below pass without checking a single offer.
    ASSERT_FALSE(offers.empty());
    for (const json& offer : offers) {
        EXPECT_TRUE(Backend::Offerwall::IsValidId(offer["id"].get<std::string>())) << offer.dump();
        EXPECT_GT(offer["currencyAmount"].get<int>(), 0);
    }
}

TEST_F(OfferwallRoutes, AnAccountDeletionTakesItsCompletionsWithIt) {
    const std::string session = Load("phone-a")["sessionKey"];
    // The completion is left unconsumed, so there is a row for the deletion to remove.
    Complete("phone-a", "offer-1", 25);
    EXPECT_EQ(Post("requestAccountDeletion", Full("phone-a", session))["success"], 1);
    Post("requestAccountDeletionStatus", Full("phone-a", ""));
    // The deletion is carried through by status requests: one before the clock moves 61 seconds
    // and one after. The load that follows then makes a new player for the same device.
    now_ += 61;
    Post("requestAccountDeletionStatus", Full("phone-a", ""));
    Load("phone-a");
    EXPECT_EQ(RewardsOf("phone-a"), json::array()) << "the new player of the device inherits nothing";
    // An empty reward list alone would not prove the deletion, since the device now belongs to
    // another player and would not see a leftover row. Counting the table's rows directly does
    // prove it.
    Backend::Database db(databasePath(), Backend::Database::Role::Reader);
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM offerwall_completions"), 0) << "the completion was kept";
}

TEST_F(OfferwallRoutes, TheProvidersCreditCallNeedsItsSecretsVerifier) {
    // Makes the provider's request: the values travel in the query and the body is empty. They are
    // joined without URL encoding, so cases added here need values that can stand in a query as
    // they are. No answer gives 0.
    const auto call = [this](const std::string& id, const std::string& snuid, const std::string& currency,
                             const std::string& verifier) {
        httplib::Client client("127.0.0.1", port_);
        const std::string path = "/tapJoyCallback?display_multiplier=1.0&currency=" + currency +
                                 "&snuid=" + snuid + "&id=" + id + "&verifier=" + verifier;
        auto result = client.Post(path.c_str(), "", "application/x-www-form-urlencoded");
        return result ? result->status : 0;
    };
    Load("phone-a");
    // dump() gives the uid as text. The same text goes into the query and into the verifier, which
    // must agree character for character.
    const std::string uid = Load("phone-a")["user"]["uid"].dump();
    EXPECT_EQ(call("7-1", uid, "30", Backend::Offerwall::ProviderVerifier("7-1", uid, "30", "s")), 404)
        << "without a secret the route does not exist";

    // Options are read when the server starts, so the secret takes effect with the Restart; until
    // then the route answers 404.
    Configure([](Backend::ServerOptions& options) { options.offerwallSecret = "provider-secret"; });
    Restart();
    // Signs for the test's own player with the right secret. Cases that need another player or
    // another secret call ProviderVerifier themselves.
    const auto verifier = [&](const std::string& id, const std::string& currency) {
        return Backend::Offerwall::ProviderVerifier(id, uid, currency, "provider-secret");
    };
    struct Case {
        const char* name;
        std::string id, snuid, currency, verifier;
        int status;
    };
    // The verifier covers the id, the player and the amount, so signing "30" and sending "3000"
    // fails. The last three cases are signed correctly and refused for their content: an amount
    // over the cap and a player that is no number give 403, an unknown player gives 400.
    const Case cases[] = {
        {"another secret's verifier", "7-1", uid, "30",
         Backend::Offerwall::ProviderVerifier("7-1", uid, "30", "s"), 403},
        {"the amount changed after signing", "7-1", uid, "3000", verifier("7-1", "30"), 403},
        {"no verifier", "7-1", uid, "30", "", 403},
        {"an amount over the cap", "7-1", uid, "100001", verifier("7-1", "100001"), 403},
        {"a player that is no number", "7-1", "x", "30",
         Backend::Offerwall::ProviderVerifier("7-1", "x", "30", "provider-secret"), 403},
        {"an unknown player", "7-1", "999", "30",
         Backend::Offerwall::ProviderVerifier("7-1", "999", "30", "provider-secret"), 400},
    };
    // The refused calls use the id "7-1", as does the good call after the loop. Its 200 and its
    // single reward therefore also show that a refused call does not use up an id.
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.id, c.snuid, c.currency, c.verifier), c.status) << c.name;
        EXPECT_EQ(RewardsOf("phone-a"), json::array()) << c.name;
    }
    EXPECT_EQ(call("7-1", uid, "30", verifier("7-1", "30")), 200);
    // A replay is answered like a first credit, with 200; that nothing was added shows in the
    // single reward checked below.
    EXPECT_EQ(call("7-1", uid, "30", verifier("7-1", "30")), 200) << "a replay is answered";
    const json rewards = RewardsOf("phone-a");
    ASSERT_EQ(rewards.size(), 1u) << "a replay credited twice";
    EXPECT_EQ(rewards[0]["currencyAmount"], 30);
}

// Calls the parser directly and needs no server.
TEST(OfferwallIds, AConsumeListReadsItsIdsOrIsRefusedWhole) {
    struct Case {
        std::string text;
        // No value means the whole text is refused, while an empty vector is a good list that
        // names nothing; the first case below relies on that difference.
        std::optional<std::vector<std::string>> ids;
    };
    // The length 3 given with "a\0b" keeps the zero byte in the text; without it the string would
    // end after "a" and be valid. 64 characters are the longest id taken and 65 refuse the list. A
    // space and bytes outside ASCII are refused too.
    const Case cases[] = {
        {"", std::vector<std::string>{}},
        {"a", std::vector<std::string>{"a"}},
        {"a,b", std::vector<std::string>{"a", "b"}},
        {",a,,b,", std::vector<std::string>{"a", "b"}},
        {"a b", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"\xC3\xA9", std::nullopt},
        {std::string(64, 'x'), std::vector<std::string>{std::string(64, 'x')}},
        {std::string(65, 'x'), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Backend::Offerwall::ParseConsumedIds(c.text), c.ids) << c.text;
}

}  // namespace

}  // namespace server_offerwall_test
