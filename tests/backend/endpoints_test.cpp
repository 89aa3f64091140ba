/*
 * Drives a BackendClient against a scripted server and checks both directions of the exchange: the
 * form fields a call puts in its request body, and what the client does with the reply. A test
 * starts a call, steps frames until a callback or counter shows that the reply has been handled,
 * then reads the recorded request back through Wire's form parser. The default reply carries a
 * "credits" key, so a counter bound to that key tells whether the client passed auxiliary data on.
 * Reading the last request is meaningful only after such a wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/backend/Wire.h"
#include "backend/BackendClient.h"
#include "backend/ScriptedBackend.h"
#include "engine/testing/FrameDriver.h"
#include "save/GenericStore.h"
#include "support/WebTestDriving.h"

namespace endpoints_test {

namespace {

// The client is declared last, so it is destroyed first, while the server, store and frame driver
// it was set up with still exist.
class EndpointsTest : public ::testing::Test {
protected:
    EndpointsTest() {
        // The store is a static setting of BackendClient, put in place before the client is
        // constructed. The destructor resets it, because this store dies with the fixture.
        BackendClient::UseStore(&store);
        client = std::make_unique<BackendClient>(Testing::ConfigurationAt(scripted.server.Url("/")));
        client->SetSecretForTests(Testing::kFixtureKey);
        // The handler counts calls and ignores the value, so tests compare differences in the
        // counter and not its contents.
        client->AddAuxiliaryDataHandler("credits", [this](const Engine::Json&) { ++credits; });
        scripted.answer = [](const std::string&) {
            return std::pair<int, std::string>(200, R"({"success": 1, "credits": [1]})");
        };
    }
    ~EndpointsTest() override { BackendClient::UseStore(nullptr); }

    // The names of the last request's fields, in body order ("signature" aside).
    std::vector<std::string> LastFieldNames() {
        // The lock covers the read of the recorded bodies. back() needs at least one recorded
        // request, so callers wait for a reply first.
        std::lock_guard lock(scripted.mutex);
        const auto form = Backend::Wire::ParseForm(scripted.bodies.back());
        std::vector<std::string> names;
        for (const auto& field : form.fields)
            names.push_back(field.first);
        return names;
    }
    // Returns the first field of that name. The "<absent>" marker keeps a field that was never
    // sent apart from one sent with an empty value.
    std::string LastField(const std::string& name) {
        std::lock_guard lock(scripted.mutex);
        const auto form = Backend::Wire::ParseForm(scripted.bodies.back());
        for (const auto& field : form.fields)
            if (field.first == name)
                return field.second;
        return "<absent>";
    }

    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    Testing::ScriptedBackend scripted;
    std::unique_ptr<BackendClient> client;
    int credits = 0;
};

}  // namespace

TEST_F(EndpointsTest, EachEndpointSendsItsFieldsAndDispatchesAuxiliaryKeysOnlyWhenItShould) {
    using Reply = BackendClient::ReplyAction;
    // One endpoint's expectation: the route that must be hit, one field name that must be in the
    // body (its value is not checked), and whether the reply's "credits" key must reach the
    // handler.
    struct Case {
        std::string route, field;
        bool dispatches;
        std::function<void(BackendClient&, Reply)> call;
    };
    const std::vector<Case> cases = {
        {"getLTERewardsRoute", "eventId", false,
         [](BackendClient& c, Reply r) { c.GetLTERewards("e1", r, {}); }},
        {"getSeasonPromoRoute", "seasonIndex", false,
         [](BackendClient& c, Reply r) { c.GetSeasonPromo("content", -3, r, {}); }},
        {"verifyReceiptRoute", "transactionIdentifier", false,
         [](BackendClient& c, Reply r) { c.VerifyReceipt(4, "t", "sku", "p", "rcpt", "{}", r, {}); }},
        {"getUnixServerTime", "sessionKey", false,
         [](BackendClient& c, Reply r) { c.GetUnixTimeStamp(r, {}); }},
        {"getUserRepeaterDetails", "cachedUid", false,
         [](BackendClient& c, Reply r) { c.GetUserRepeaterDetails(r, {}); }},
        {"getDeeplinkReward", "offerId", false,
         [](BackendClient& c, Reply r) { c.ConsumeDeeplinkReward("o1", r, {}); }},
        {"updateConsumedRewards", "tapjoyIds", false,
         [](BackendClient& c, Reply r) { c.ConsumeRewards("a,b", r, {}); }},
        {"getEndOfEventLeaderboardRoute", "eventId", true,
         [](BackendClient& c, Reply r) { c.GetEndOfEventLeaderboard("e1", r, {}); }},
        {"getSeasonPassByIdConfig", "seasonPassId", true,
         [](BackendClient& c, Reply r) { c.GetSeasonPassById("sp", r, {}); }},
        {"getFriendsListRoute", "friendList", true,
         [](BackendClient& c, Reply r) {
             c.GetFriendsList("p", {"11", "22"}, r, {});
         }},
        {"getNonFriendsLeaderboardRoute", "sessionKey", true,
         [](BackendClient& c, Reply r) { c.GetGlobalLeaderboard(r, {}); }},
    };
    for (const auto& c : cases) {
        // The counter runs on across the cases, so each is judged by its own increase: 1 if it
        // dispatches, 0 if not, though the server gives all of them the same reply.
        const int before = credits;
        bool done = false;
        c.call(*client, [&done](const Engine::Json&) { done = true; });
        // A fatal assertion, since the checks below read the last body, which would belong to an
        // earlier case if this call never completed.
        ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return done; })) << c.route;
        // Exactly one hit can be expected because no route appears twice in the table and the
        // fixture is new for each test.
        EXPECT_EQ(scripted.Hits(c.route), 1) << c.route;
        const auto names = LastFieldNames();
        EXPECT_NE(std::find(names.begin(), names.end(), c.field), names.end())
            << c.route << " lacks " << c.field;
        EXPECT_EQ(credits - before, c.dispatches ? 1 : 0) << c.route;
    }
}

TEST_F(EndpointsTest, FieldFormsOfTheFriendListAndTheLeaderboardUpload) {
    bool done = false;
    client->GetFriendsList("p", {"11", "22"}, [&](const Engine::Json&) { done = true; }, {});
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return done; }));
    // The ids go in as strings but are sent as bare numbers in a bracketed list, without quotes or
    // spaces.
    EXPECT_EQ(LastField("friendList"), "[11,22]");
    EXPECT_EQ(LastFieldNames(),
              (std::vector<std::string>{"adId", "clientVersion", "friendList", "platform", "platformId"}));

    // The flag must be cleared before each further call, or the wait would end at once and the
    // checks would read the previous request.
    done = false;
    client->GetFriendsList("p", {}, [&](const Engine::Json&) { done = true; }, {});
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return done; }));
    // An empty list still sends its field, as "[]", instead of leaving it out.
    EXPECT_EQ(LastField("friendList"), "[]");

    done = false;
    // Doubles take the short form, with an exponent for 1e20, while the integer end time keeps all
    // 18 digits.
    client->UpdateLeaderboardData({"e1", 1.5, 1e20, 0.1, 638000000000000000, 5},
                                  [&](const Engine::Json&) { done = true; }, {});
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return done; }));
    EXPECT_EQ(LastField("cashPerSecond"), "1.5");
    EXPECT_EQ(LastField("lifeTimeCashEarned"), "1E+20");
    EXPECT_EQ(LastField("adBonusValue"), "0.1");
    EXPECT_EQ(LastField("adBonusEndTime"), "638000000000000000");
    // Small magnitudes get a signed exponent of at least two digits, hence "1E-05" and not "1E-5".
    EXPECT_EQ(BackendClient::FormatDouble(1e-5), "1E-05");
    EXPECT_EQ(BackendClient::FormatDouble(-2.25), "-2.25");
}

TEST_F(EndpointsTest, MilestonesHandTheEventBackAndNewsDispatchesWithoutACallback) {
    std::string eventId;
    client->GetEventMilestoneList("e7", [&](const Engine::Json&, const std::string& id) { eventId = id; },
                                  {});
    // The id starts empty, so a non-empty one doubles as the sign that the callback has run.
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return !eventId.empty(); }));
    EXPECT_EQ(eventId, "e7");

    const int before = credits;
    client->GetNews(nullptr, {});
    // With a null callback the credits handler is the only signal left that the reply was
    // processed.
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return credits == before + 1; }));
}

TEST_F(EndpointsTest, AConsumeRewardsSuccessDisarmsTheDataOverride) {
    // Armed first, so that the false read at the end can only come from the call in between.
    client->SendServerOverrideOnNextSave(true);
    bool done = false;
    client->ConsumeRewards("ids", [&](const Engine::Json&) { done = true; }, {});
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server, [&] { return done; }));
    EXPECT_FALSE(client->sendServerOverrideOnNextSave());
}

}  // namespace endpoints_test
