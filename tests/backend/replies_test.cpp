/*
 * Checks how finished requests and reply bodies become typed results, without a server or frames:
 * a request goes in with its route, body and transport error, and comes out as a reply, an error,
 * a forced update or an invalid session. The same class also fills the table of timeouts and
 * retries and reads dates and currency names. The common rule is that unreadable input ends in an
 * error value, a default or a skipped entry and not in an exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendReplies.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"

namespace replies_test {

using Backend::BackendReplies;
using Backend::CompletionOutcome;
using Backend::FinishedRequest;
using Key = BackendError::BackendErrorTypeKey;
using Kind = CompletionOutcome::Kind;

namespace {

// The request has no transport error, so the outcome rests on the body and the route. The last two
// arguments name the load and save routes; the default getNews is neither, which matters for
// DATA_OVERRIDE_REQUIRED.
CompletionOutcome Complete(const std::string& body, const std::string& route = "getNews") {
    FinishedRequest request;
    request.route = route;
    request.body = body;
    return BackendReplies::Complete(request, "loadUserData", "saveUserData");
}

}  // namespace

TEST(BackendReplies, RepliesAndErrorsAreMapped) {
    struct Case {
        std::string body;
        std::string route;
        Kind kind;
        Key type;  // for errors
        bool maintenance;
    };
    // A non-zero integer in success is a reply, even 7, while zero needs a text in error to be
    // more than malformed. Error names match by exact case, so maintenance_mode is UNKNOWN, and a
    // text of digits such as "77" becomes the key with that number. DATA_OVERRIDE_REQUIRED counts
    // as a reply on the load and save routes but as an error on getNews.
    const std::vector<Case> cases = {
        {R"({"success": 1, "x": 2})", "getNews", Kind::Reply, Key::NONE, false},
        {R"({"success": 7})", "getNews", Kind::Reply, Key::NONE, false},
        {R"({})", "getNews", Kind::Error, Key::NO_RESPONSE, false},
        {"", "getNews", Kind::Error, Key::NO_RESPONSE, false},
        {R"({"success": 0})", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        // Replies the client cannot read are malformed, never thrown.
        {"<html>", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {"null", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {"[1, 2]", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {R"({"success": true})", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {R"({"success": "1"})", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {R"({"success": 1e300})", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {R"({"success": 0, "error": 5})", "getNews", Kind::Error, Key::MALFORMED_RESPONSE, false},
        {R"({"success": 0, "error": "MAINTENANCE_MODE"})", "getNews", Kind::Error, Key::MAINTENANCE_MODE,
         true},
        {R"({"success": 0, "error": "USER_BANNED"})", "getNews", Kind::Error, Key::USER_BANNED, false},
        {R"({"success": 0, "error": "no such code"})", "getNews", Kind::Error, Key::UNKNOWN, false},
        {R"({"success": 0, "error": "maintenance_mode"})", "getNews", Kind::Error, Key::UNKNOWN, false},
        {R"({"success": 0, "error": "77"})", "getNews", Kind::Error, static_cast<Key>(77), false},
        {R"({"success": 0, "error": "VERSION_OUT_OF_DATE"})", "getNews", Kind::ForcedUpdate, Key::NONE,
         false},
        {R"({"success": 0, "error": "INVALID_SESSION_KEY"})", "getNews", Kind::InvalidSession, Key::NONE,
         false},
        {R"({"success": 0, "error": "DATA_OVERRIDE_REQUIRED"})", "saveUserData", Kind::Reply, Key::NONE,
         false},
        {R"({"success": 0, "error": "DATA_OVERRIDE_REQUIRED"})", "loadUserData", Kind::Reply, Key::NONE,
         false},
        {R"({"success": 0, "error": "DATA_OVERRIDE_REQUIRED"})", "getNews", Kind::Error,
         Key::DATA_OVERRIDE_REQUIRED, false},
    };
    Engine::Testing::LogCapture log;
    for (const auto& c : cases) {
        const auto outcome = Complete(c.body, c.route);
        EXPECT_EQ(outcome.kind, c.kind) << c.body << " on " << c.route;
        if (c.kind == Kind::Error) {
            EXPECT_EQ(outcome.error.errorType, c.type) << c.body;
        }
        EXPECT_EQ(outcome.maintenance, c.maintenance) << c.body;
    }
}

TEST(BackendReplies, ErrorTextAndServerTime) {
    const auto empty = Complete("{}");
    EXPECT_EQ(empty.error.errorDescription, "NO_RESPONSE");
    EXPECT_EQ(empty.error.serverTime, Engine::DateTime());

    // Server times are day first: 31/12/2026 is 31 December.
    const auto maintenance =
        Complete(R"({"success": 0, "error": "MAINTENANCE_MODE", "serverTime": "31/12/2026 23:59:58"})");
    EXPECT_EQ(maintenance.error.serverTime, Engine::DateTime(2026, 12, 31, 23, 59, 58));
    EXPECT_EQ(maintenance.error.errorDescription, "MAINTENANCE_MODE");

    Engine::Testing::LogCapture log;
    // A time in another layout is dropped and left at the default, but the error itself is still
    // reported with its type.
    const auto badTime =
        Complete(R"({"success": 0, "error": "SAVE_ERROR", "serverTime": "2026-12-31 23:59:58"})");
    EXPECT_EQ(badTime.error.errorType, Key::SAVE_ERROR);
    EXPECT_EQ(badTime.error.serverTime, Engine::DateTime());
}

TEST(BackendReplies, TransportFailureIsWwwWithTheRequestsText) {
    Engine::Testing::LogCapture log;
    FinishedRequest request;
    request.route = "getNews";
    request.errorText = "HTTP/1.1 500 Internal Server Error";
    request.httpError = true;
    // An error status counts as a transport failure even with a JSON body.
    request.body = R"({"success": 1})";
    const auto outcome = BackendReplies::Complete(request, "loadUserData", "saveUserData");
    EXPECT_EQ(outcome.kind, Kind::Error);
    EXPECT_EQ(outcome.error.errorType, Key::WWW);
    // The description is the request's own text with the key's name in brackets after it.
    EXPECT_EQ(outcome.error.errorDescription, "HTTP/1.1 500 Internal Server Error (WWW)");
    EXPECT_FALSE(outcome.maintenance);
}

TEST(BackendReplies, ServiceTimesAreReadPerRoute) {
    Engine::Testing::LogCapture log;
    std::map<std::string, BackendServiceCallTimeTuple> table;
    // Times arrive in milliseconds and are kept in seconds, and the retry count is the number of
    // timeouts less one. Route a has two timeouts and so 1 retry, with 4000 read as 4.0 and its
    // delay of 1500 as 1.5. Entry d has no delay and is left out. Texts are read as numbers where
    // possible, so "3000" gives 3.0 while "x" gives 0.
    BackendReplies::ReadServiceTimes(Engine::ParseJson(R"({
        "a": {"timeOut": [4000, 8000], "delay": 1500},
        "b": {"timeOut": [2500], "delay": 0},
        "c": {"timeOut": [], "delay": 0},
        "d": {"timeOut": [1000]},
        "e": {"timeOut": ["x", "3000"], "delay": "250"}
    })"),
                                     table);
    // The entry is checked with count first, because operator[] on a map would create it.
    ASSERT_EQ(table.count("a"), 1u);
    EXPECT_EQ(table["a"].maxRetries, 1);
    EXPECT_FLOAT_EQ(table["a"].timeoutSeconds.front(), 4.0f);
    EXPECT_FLOAT_EQ(table["a"].secondsBetweenRetries, 1.5f);
    EXPECT_EQ(table["b"].maxRetries, 0);
    EXPECT_FLOAT_EQ(table["b"].timeoutSeconds.front(), 2.5f);
    // An empty list is one attempt, not none.
    EXPECT_EQ(table["c"].maxRetries, 0);
    // There is no front element here, so code that uses the list must check for an empty one.
    EXPECT_TRUE(table["c"].timeoutSeconds.empty());
    EXPECT_EQ(table.count("d"), 0u);
    EXPECT_EQ(table["e"].maxRetries, 1);
    EXPECT_FLOAT_EQ(table["e"].timeoutSeconds[0], 0.0f);
    EXPECT_FLOAT_EQ(table["e"].timeoutSeconds[1], 3.0f);
    EXPECT_FLOAT_EQ(table["e"].secondsBetweenRetries, 0.25f);

    // A later reply keeps the first entry of a known route and adds new ones.
    BackendReplies::ReadServiceTimes(
        Engine::ParseJson(R"({"a": {"timeOut": [1000], "delay": 0}, "f": {"timeOut": [1000], "delay": 0}})"),
        table);
    EXPECT_EQ(table["a"].maxRetries, 1);
    EXPECT_EQ(table.count("f"), 1u);
}

TEST(BackendReplies, RetriesFromOutsideAreBounded) {
    Engine::Testing::LogCapture log;
    Engine::Json huge = Engine::Json::object();
    huge["r"]["timeOut"] = Engine::Json::array();
    // Without a bound, 100000 timeouts would mean 99999 retries of one request.
    for (int i = 0; i < 100000; ++i)
        huge["r"]["timeOut"].push_back(1000);
    huge["r"]["delay"] = 0;
    std::map<std::string, BackendServiceCallTimeTuple> table;
    BackendReplies::ReadServiceTimes(huge, table);
    EXPECT_EQ(table["r"].maxRetries, BackendReplies::kMaxRetries);
}

TEST(BackendReplies, DatesAndCurrencies) {
    // The day comes first here too, so 05/03 is 5 March, and passing true gives a UTC time.
    EXPECT_EQ(BackendReplies::ParseServerDate("05/03/2026 07:08:09", true),
              Engine::DateTime(2026, 3, 5, 7, 8, 9, Engine::DateTimeKind::Utc));
    // The kind is checked by itself, so the test does not depend on whether equality compares it.
    EXPECT_EQ(BackendReplies::ParseServerDate("05/03/2026 07:08:09", true).Kind(), Engine::DateTimeKind::Utc);
    EXPECT_EQ(BackendReplies::DateTimeToServerTimeString(Engine::DateTime(2026, 3, 5, 7, 8, 9)),
              "05/03/2026 07:08:09");
    {
        Engine::Testing::LogCapture log;
        EXPECT_EQ(BackendReplies::ParseServerDate("2026-03-05 07:08:09", false), Engine::DateTime());
    }
    // Unknown, empty or differently cased names give -1. Zero stands for cash, so a caller has to
    // compare with -1 and not test for zero.
    const std::vector<std::pair<std::string, int>> currencies = {
        {"", -1}, {"hardCurrency", 1}, {"softCurrency", 3}, {"cash", 0}, {"iap", 4}, {"Cash", -1}};
    for (const auto& [text, currency] : currencies)
        EXPECT_EQ(BackendReplies::ParseServerCurrencyType(text), currency) << text;
}

}  // namespace replies_test
