// The paid repeater's details on our server: the default row and the reply's
// exact form, the admin's changes and each refusal with its reason (nothing
// changed then), a restart that keeps a change, and the kill switch that
// turns the route into the error the client reads as FEATURE_KILLED.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/records/BackendError.h"
#include "apps/backend/BackendFixture.h"
#include "apps/backend/Database.h"
#include "apps/backend/Repeaters.h"
#include "backend/BackendReplies.h"

namespace server_repeater_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

// Drives the repeater details route and its admin call through the backend test fixture. Two
// helpers fetch the reply as raw text, one of them with the changing time cut off, so that tests
// can compare whole replies as strings. The tests take such a string as a snapshot, act through
// the admin calls or a restart, then fetch again and compare. The stored rows are the shared
// state: a change made by one step shows in the later steps of the same test.
class RepeaterRoutes : public BackendServerTest {
protected:
    std::string Details() {
        // PostRaw keeps the body as sent, which a parsed reply would not: json objects sort their
        // members and drop the spacing.
        auto result =
            PostRaw("getUserRepeaterDetails",
                    Backend::Wire::BuildSignedBody(Full("dev-1", ""), Backend::Wire::ClientPlatform::Android,
                                                   BackendServerTesting::kKey));
        // This has to be an EXPECT, since a fatal ASSERT can't be used in a function that returns
        // a value. A request that brought no result therefore returns an empty string below.
        EXPECT_TRUE(result && result->status == 200);
        return result ? result->body : std::string();
    }
    // The reply's text without its "serverTime", which every reply ends with.
    std::string DetailsWithoutTime() {
        std::string text = Details();
        // The search includes the comma, so {"success":1,"serverTime":"..."} is cut to
        // {"success":1 and then closed again with one brace. This holds only while "serverTime" is
        // the last member.
        const auto at = text.find(",\"serverTime\"");
        EXPECT_NE(at, std::string::npos) << text;
        // Without the member the text is returned untouched, since adding a brace to a whole reply
        // would only blur the failure message.
        return at == std::string::npos ? text : text.substr(0, at) + "}";
    }
};

TEST_F(RepeaterRoutes, TheDefaultRowAnswersInTheRepliesExactForm) {
    // A string comparison also pins the order of the members and the absence of spaces. The
    // default row is one level with a wait of 14400 seconds, which is 4 hours, and 20 hard
    // currency.
    EXPECT_EQ(DetailsWithoutTime(),
              R"({"success":1,"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":)"
              R"([{"repeaterLevel":1,"cooldownSeconds":14400,"rewards":{"hardCurrency":20}}]}}})");
    const json reply = json::parse(Details());
    EXPECT_EQ(reply["serverTime"], Backend::FormatServerDate(now_));
}

TEST_F(RepeaterRoutes, AnAdminChangeIsAnsweredAndARestartKeepsIt) {
    // The admin reply carries the configuration after the change, in the same nesting as the
    // player's reply.
    const json changed = Admin("repeater", {{"level", 1}, {"cooldownSeconds", 3600}, {"hardCurrency", 35}});
    EXPECT_EQ(changed["ok"], true);
    EXPECT_EQ(
        changed["repeaterConfigurations"]["hardCurrencyRepeater"]["rewardsPerCycle"][0]["cooldownSeconds"],
        3600);
    // Level 2 has no row yet, so this adds one beside level 1. Its values are the edges still
    // allowed: 30 days, or 2592000 seconds, and a reward of 0.
    Admin("repeater", {{"level", 2}, {"cooldownSeconds", 30 * 24 * 60 * 60}, {"hardCurrency", 0}});
    const std::string expected =
        R"({"success":1,"repeaterConfigurations":{"hardCurrencyRepeater":{"rewardsPerCycle":[)"
        R"({"repeaterLevel":1,"cooldownSeconds":3600,"rewards":{"hardCurrency":35}},)"
        R"({"repeaterLevel":2,"cooldownSeconds":2592000,"rewards":{"hardCurrency":0}}]}}})";
    EXPECT_EQ(DetailsWithoutTime(), expected);
    Restart();
    EXPECT_EQ(DetailsWithoutTime(), expected) << "the default row does not overwrite a stored one";
    // The route keeps no canned reply.
    const auto [status, reply] =
        AdminCall("setting", {{"key", "reply:getUserRepeaterDetails"}, {"value", {{"canned", true}}}});
    EXPECT_EQ(status, 400);
    EXPECT_NE(reply.value("error", "").find("has no canned reply"), std::string::npos) << reply.dump();
}

TEST_F(RepeaterRoutes, ABadConfigurationIsRefusedWithTheReasonAndChangesNothing) {
    const std::string before = DetailsWithoutTime();
    // A body that is valid as it stands. Each case alters one member of a copy, so the refusal can
    // only come from that member.
    const json good = {{"level", 1}, {"cooldownSeconds", 60}, {"hardCurrency", 5}};
    // Replaces a member or adds a new one, which is how the unknown "softCurrency" gets in.
    const auto with = [&](const char* name, json value) {
        json body = good;
        body[name] = std::move(value);
        return body;
    };
    const auto without = [&](const char* name) {
        json body = good;
        body.erase(name);
        return body;
    };
    struct Case {
        json body;
        const char* says;
    };
    // The range cases sit just outside the limits, such as 0 and 101 for a level.
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if read as
    // signed, yet it must be refused for its range. A null counts as a wrong type, not as a
    // missing member.
    const std::vector<Case> cases = {
        {without("level"), "\"level\" is missing"},
        {without("cooldownSeconds"), "\"cooldownSeconds\" is missing"},
        {without("hardCurrency"), "\"hardCurrency\" is missing"},
        {with("level", 0), "\"level\" is out of range: from 1 to 100"},
        {with("level", 101), "\"level\" is out of range"},
        {with("level", "1"), "\"level\" must be a whole number"},
        {with("level", 1.5), "\"level\" must be a whole number"},
        {with("level", true), "\"level\" must be a whole number"},
        {with("cooldownSeconds", 0), "\"cooldownSeconds\" is out of range: from 1 to 2592000 seconds"},
        {with("cooldownSeconds", -14400), "\"cooldownSeconds\" is out of range"},
        {with("cooldownSeconds", 30 * 24 * 60 * 60 + 1), "\"cooldownSeconds\" is out of range"},
        {with("cooldownSeconds", 1e300), "\"cooldownSeconds\" must be a whole number"},
        {with("cooldownSeconds", nullptr), "\"cooldownSeconds\" must be a whole number"},
        {with("hardCurrency", -1), "\"hardCurrency\" is out of range: from 0 to 100000"},
        {with("hardCurrency", 100001), "\"hardCurrency\" is out of range"},
        {with("hardCurrency", 18446744073709551615ull), "\"hardCurrency\" is out of range"},
        {with("hardCurrency", json::array({20})), "\"hardCurrency\" must be a whole number"},
        {with("softCurrency", 5), "\"softCurrency\" is not a member"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        const auto [status, reply] = AdminCall("repeater", c.body);
        EXPECT_EQ(status, 400);
        EXPECT_EQ(reply["ok"], false);
        EXPECT_NE(reply.value("error", "").find(c.says), std::string::npos) << reply.dump();
    }
    // One check after the loop is enough, since a change left by one of the cases would still show
    // here.
    EXPECT_EQ(DetailsWithoutTime(), before);
}

TEST_F(RepeaterRoutes, TheKillSwitchAnswersFeatureKilledUntilTheFeatureIsBackOn) {
    const std::string before = DetailsWithoutTime();
    EXPECT_EQ(Admin("subscriptionFeature", {{"on", false}})["ok"], true);
    // Details() also expects status 200, so the refusal travels in the body and not as an HTTP
    // error.
    const json killed = json::parse(Details());
    EXPECT_EQ(killed["success"], 0);
    EXPECT_EQ(killed["error"], "FEATURE_KILLED");
    EXPECT_FALSE(killed.contains("repeaterConfigurations"));
    // The client reads that error as its own type for a killed feature.
    const BackendError error = Backend::BackendReplies::ErrorFromReply(Engine::ParseJson(killed.dump()));
    EXPECT_EQ(error.errorType, BackendError::BackendErrorTypeKey::FEATURE_KILLED);
    // Off survives a restart; other routes are untouched.
    Restart();
    EXPECT_EQ(json::parse(Details())["error"], "FEATURE_KILLED");
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
    const auto [status, reply] = AdminCall("subscriptionFeature", {{"on", "yes"}});
    EXPECT_EQ(status, 400);
    EXPECT_NE(reply.value("error", "").find("\"on\" must be true or false"), std::string::npos)
        << reply.dump();
    Admin("subscriptionFeature", {{"on", true}});
    // The switch hides the configuration without deleting it, so the same text comes back.
    EXPECT_EQ(DetailsWithoutTime(), before);
}

}  // namespace

}  // namespace server_repeater_test
