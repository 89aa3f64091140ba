// The backend client's reading of replies, end to end: every outcome of a
// request (the reply, an error of each kind, the client's own answers to a
// forced update and to an invalid session) as the real server produces it over
// HTTP, the maintenance state raised once per change, the auxiliary keys handed
// out in order, and the route times the server sends under "services".

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/backend/ClientFixture.h"
#include "engine/WebTransfer.h"
#include "engine/testing/LogCapture.h"

namespace client_replies_test {

namespace {

using BackendServerTesting::ClientAgainstServerTest;
using Key = BackendError::BackendErrorTypeKey;

// The one way a request may end. InvalidSession stands alone: neither of the caller's callbacks
// runs, only the hook. ForcedUpdate is the exception that comes with an error as well.
enum class Outcome { Reply, Error, ForcedUpdate, InvalidSession };

// Collects whatever reaches the caller's two callbacks and the client's two hooks. Both
// parameterised tests wait until something is in here, then check that nothing more was added.
struct Seen {
    std::vector<Engine::Json> replies;
    std::vector<BackendError> errors;
    int forcedUpdates = 0;
    int invalidSessions = 0;
    // Sums all four channels, so an outcome that arrives through the wrong one, or a second time,
    // upsets the count even if the test never looks at that channel by itself.
    size_t total() const {
        return replies.size() + errors.size() + static_cast<size_t>(forcedUpdates + invalidSessions);
    }
};

// Declared ahead because the two types need each other: a case's script takes the fixture, and the
// fixture's base takes the case as its parameter type.
class ClientReplies;

// One row of the reply table: what to do to the server, what to send, and which outcome must
// follow. The rows below fill it by position, so a new field belongs at the end, or every row that
// sets later fields must change with it.
struct ReplyCase {
    const char* name;
    // Scripts the server before the request.
    std::function<void(ClientReplies&)> arrange;
    // Sends the one request under test. The callbacks come by value, so a sender may move them on
    // into the client.
    std::function<void(BackendClient&, BackendClient::ReplyAction, BackendClient::ErrorAction)> send;
    Outcome outcome;
    // Read in two ways. For Outcome::Error it is the type the error callback must receive; for
    // Outcome::Reply, anything but NONE is the name the reply body must carry under "error". The
    // other two outcomes ignore it.
    Key error = Key::NONE;
    // What the client must believe about maintenance once the request is over, which is not always
    // what the server was set to.
    bool maintenanceAfter = false;
    // The key the client is built with. Only the row that must be turned away for its key replaces
    // it.
    const char* key = BackendServerTesting::kKey;
};

// GoogleTest finds this by argument lookup and shows the row's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

// The using declarations make the fixture's members public, because the scripts and senders are
// free functions and lambdas outside the class.
class ClientReplies : public ClientAgainstServerTest, public ::testing::WithParamInterface<ReplyCase> {
public:
    using ClientAgainstServerTest::Admin;
    using ClientAgainstServerTest::Device;
    using ClientAgainstServerTest::Load;
    using ClientAgainstServerTest::now_;
    using ClientAgainstServerTest::SaveFields;
    using ClientAgainstServerTest::store;
};

// A plain function of the shape ReplyCase::send expects, so that table rows can name it directly.
void Metadata(BackendClient& client, BackendClient::ReplyAction onReply, BackendClient::ErrorAction onError) {
    client.GetServerMetadata(std::move(onReply), std::move(onError));
}

// Sender for the banned row, where the ban is placed on this device's platform id.
void Season(BackendClient& client, BackendClient::ReplyAction onReply, BackendClient::ErrorAction onError) {
    client.GetUserSeasonIndex(std::move(onReply), std::move(onError));
}

// Saves three tiny categories for this device. It opens no session of its own: without OpenSession
// before it the request ends as InvalidSession, which the last row relies on.
void SaveThisDevice(BackendClient& client, BackendClient::ReplyAction onReply,
                    BackendClient::ErrorAction onError) {
    client.SaveUserData(BackendClient::GenerateDefaultUserAuthenticationData(),
                        ClientReplies::SaveFields({{"n", 1}}, {{"season", 1}}, {{"event", "none"}}),
                        std::move(onReply), std::move(onError));
}

// The device loaded, and the client holds the session the load gave.
void OpenSession(ClientReplies& test) {
    // This load goes through the fixture and not through the client under test, so the client has
    // not seen the session key and it must be put into the store by hand.
    const auto reply = test.Load(ClientReplies::Device());
    test.store->SetSessionKey(reply.value("sessionKey", ""));
}

// A session that was good once and has outlived its hour.
void StaleSession(ClientReplies& test) {
    OpenSession(test);
    // One second past the 3600 of an hour. The clock moves only after the session was opened, so
    // the key in the store is real but too old.
    test.now_ += 3601;
}

// Runs one row: build the client, set its hooks, script the server, send, then wait for an
// outcome. The hooks must be in place before the request goes out, or a forced update or an
// invalid session would go uncounted.
TEST_P(ClientReplies, EachServerAnswerReachesExactlyItsOneOutcome) {
    Engine::Testing::LogCapture log;
    const ReplyCase& c = GetParam();
    auto client = Client(c.key);
    Seen seen;
    // The version given here is what the minimum version rows are measured against. "1.10" refuses
    // 1.4.0 because 10 is greater than 4 as a number, although as text it would sort lower; "1.4"
    // accepts it and "2" refuses it.
    client->SetHooks({[&] { ++seen.forcedUpdates; }, [&] { ++seen.invalidSessions; },
                      [] { return std::string("1.4.0"); }});
    // Rows without a script hold an empty function, and calling an empty std::function throws.
    if (c.arrange)
        c.arrange(*this);
    c.send(
        *client, [&](const Engine::Json& reply) { seen.replies.push_back(reply); },
        [&](const BackendError& error) { seen.errors.push_back(error); });
    ASSERT_TRUE(StepUntil([&] { return seen.total() > 0; }));
    Run(5);  // nothing further arrives, retries included
    // A refused version asks for the update and fails its caller: two outcomes.
    ASSERT_EQ(seen.total(), c.outcome == Outcome::ForcedUpdate ? 2u : 1u);
    // The total is already known to be right, so each branch need only find its own channel
    // filled: one invalid session out of a total of one also proves that neither callback ran.
    switch (c.outcome) {
        case Outcome::Reply:
            ASSERT_EQ(seen.replies.size(), 1u);
            EXPECT_TRUE(seen.replies[0].contains("serverTime"));
            // Some refusals come as ordinary replies. A save that meets a required override
            // reaches the reply callback, with the error named in the body.
            if (c.error != Key::NONE) {
                EXPECT_EQ(seen.replies[0].value("error", ""), BackendError::TypeName(c.error));
            }
            break;
        case Outcome::Error:
            ASSERT_EQ(seen.errors.size(), 1u);
            EXPECT_EQ(seen.errors[0].errorType, c.error) << seen.errors[0].errorDescription;
            break;
        case Outcome::ForcedUpdate:
            EXPECT_EQ(seen.forcedUpdates, 1);
            ASSERT_EQ(seen.errors.size(), 1u);
            EXPECT_EQ(seen.errors[0].errorType, Key::VERSION_OUT_OF_DATE);
            break;
        case Outcome::InvalidSession:
            EXPECT_EQ(seen.invalidSessions, 1);
            break;
    }
    // Read after the extra run, when the state has settled. With maintenance and a too high
    // minimum version both set, the client must still say it is not in maintenance.
    EXPECT_EQ(client->IsInMaintenanceMode(), c.maintenanceAfter);
    // Holds for every outcome, including those where a hook took the place of a callback: a
    // finished request must not stay counted.
    EXPECT_EQ(client->requestsInFlight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ClientReplies,
    ::testing::Values(
        ReplyCase{"success", {}, Metadata, Outcome::Reply},
        ReplyCase{"unknown route",
                  {},
                  [](BackendClient& client, auto onReply, auto onError) {
                      client.MakeServiceCall("noSuchRoute", "", {}, onReply, onError);
                  },
                  Outcome::Error,
                  Key::PATH_NOT_FOUND},
        ReplyCase{
            "another key", {}, Metadata, Outcome::Error, Key::INVALID_AUTH, false, "not-the-servers-key"},
        ReplyCase{"a required field missing",
                  {},
                  [](BackendClient& client, auto onReply, auto onError) {
                      // No fields are sent at all, so the server knows the route but lacks what it
                      // needs to answer.
                      client.MakeServiceCall("getLTERewards", "", {}, onReply, onError);
                  },
                  Outcome::Error,
                  Key::MISSING_PARAMETERS},
        ReplyCase{"banned player",
                  [](ClientReplies& test) {
                      test.Admin("ban", {{"platformId", ClientReplies::Device()}, {"banned", true}});
                  },
                  Season, Outcome::Error, Key::USER_BANNED},
        ReplyCase{"maintenance",
                  [](ClientReplies& test) {
                      test.Admin("maintenance", {{"on", true}});
                  },
                  Metadata, Outcome::Error, Key::MAINTENANCE_MODE, true},
        ReplyCase{"HTTP 500",
                  [](ClientReplies& test) {
                      // A count of 0 applies the fault to every attempt, so a retry cannot turn
                      // the expected error into a reply.
                      test.Admin("fault", {{"kind", "http500"}, {"count", 0}});
                  },
                  Metadata, Outcome::Error, Key::WWW},
        ReplyCase{"connection dropped",
                  [](ClientReplies& test) {
                      test.Admin("fault", {{"kind", "drop"}, {"count", 0}});
                  },
                  Metadata, Outcome::Error, Key::WWW},
        ReplyCase{"malformed JSON",
                  [](ClientReplies& test) {
                      // Here the transport succeeds and only the body is unreadable, which is why
                      // the type differs from the two WWW rows above.
                      test.Admin("fault", {{"kind", "malformed"}, {"count", 0}});
                  },
                  Metadata, Outcome::Error, Key::MALFORMED_RESPONSE},
        ReplyCase{"override required on the save route",
                  [](ClientReplies& test) {
                      // The session has to be opened first: a save without one would end as
                      // InvalidSession and never get as far as the override.
                      OpenSession(test);
                      test.Admin("override", {{"platformId", ClientReplies::Device()}, {"required", true}});
                  },
                  SaveThisDevice, Outcome::Reply, Key::DATA_OVERRIDE_REQUIRED},
        ReplyCase{"client older than the minimum",
                  [](ClientReplies& test) {
                      test.Admin("setting", {{"key", "minimumClientVersion"}, {"value", "1.10"}});
                  },
                  Metadata, Outcome::ForcedUpdate},
        ReplyCase{"forced update wins over maintenance",
                  [](ClientReplies& test) {
                      // Both refusals are armed at once, so the row shows which of them the client
                      // reports.
                      test.Admin("maintenance", {{"on", true}});
                      test.Admin("setting", {{"key", "minimumClientVersion"}, {"value", "2"}});
                  },
                  Metadata, Outcome::ForcedUpdate},
        ReplyCase{"client at the minimum",
                  [](ClientReplies& test) {
                      // Equal counts as new enough, and the shorter "1.4" is no higher than 1.4.0.
                      test.Admin("setting", {{"key", "minimumClientVersion"}, {"value", "1.4"}});
                  },
                  Metadata, Outcome::Reply},
        ReplyCase{"stale session", StaleSession, SaveThisDevice, Outcome::InvalidSession},
        ReplyCase{"no session at all", {}, SaveThisDevice, Outcome::InvalidSession}));

TEST_F(ClientAgainstServerTest, MaintenanceIsRaisedOncePerChangeOfTheServersState) {
    auto client = Client();
    std::vector<bool> raised;
    client->SubscribeMaintenanceModeChanged([&](bool state) { raised.push_back(state); });
    // The expected list is the whole history up to that step, not just what the step added, so a
    // repeated state shows up as an unchanged list.
    struct Step {
        bool serverOn;
        std::vector<bool> raisedAfter;
    };
    // The client starts out of maintenance, so the first step already counts as a change. Steps 1
    // and 3 repeat the state before them and must raise nothing.
    const std::vector<Step> steps = {{true, {true}},
                                     {true, {true}},
                                     {false, {true, false}},
                                     {false, {true, false}},
                                     {true, {true, false, true}}};
    for (size_t i = 0; i < steps.size(); ++i) {
        Admin("maintenance", {{"on", steps[i].serverOn}});
        std::vector<bool> seenInCallback;
        int done = 0;
        client->GetServerMetadata(
            [&](const Engine::Json&) {
                // Recorded inside the callback to pin down the order. At step 2 the server is off
                // again, yet this reads true, left from step 1; only after the callback does the
                // client turn to false.
                seenInCallback.push_back(client->IsInMaintenanceMode());
                ++done;
            },
            [&](const BackendError& error) {
                // While the server is in maintenance the same request ends here, so both callbacks
                // record the state and count as done.
                EXPECT_EQ(error.errorType, Key::MAINTENANCE_MODE);
                seenInCallback.push_back(client->IsInMaintenanceMode());
                ++done;
            });
        ASSERT_TRUE(StepUntil([&] { return done == 1; })) << "step " << i;
        EXPECT_EQ(raised, steps[i].raisedAfter) << "step " << i;
        // The callback still sees the state of the request before.
        EXPECT_EQ(seenInCallback, std::vector<bool>{i > 0 && steps[i - 1].serverOn}) << "step " << i;
        EXPECT_EQ(client->IsInMaintenanceMode(), steps[i].serverOn) << "step " << i;
    }
}

TEST_F(ClientAgainstServerTest, AuxiliaryKeysOfARealReplyGoToTheirHandlersInRegistrationOrder) {
    // A load makes the player; a credit queued for it rides on the replies that name it.
    Load(Device());
    // The credit is filed under its id, which is why the handler below looks for "welcome" as a
    // key of the "credits" value.
    Admin("credit", {{"platformId", Device()},
                     {"id", "welcome"},
                     {"entry", {{"creditItems", nlohmann::json::array({{{"cash", 5}}})}}}});
    auto client = Client();
    std::vector<std::string> order;
    client->AddAuxiliaryDataHandler("serverTime", [&](const Engine::Json& value) {
        EXPECT_TRUE(value.is_string());
        order.push_back("serverTime");
    });
    client->AddAuxiliaryDataHandler("credits", [&](const Engine::Json& value) {
        EXPECT_TRUE(value.contains("welcome")) << Engine::WriteJson(value);
        order.push_back("credits");
    });
    // A second handler for a key that already has one. Neither expected order contains its name,
    // so the first registration stands and this one is not called.
    client->AddAuxiliaryDataHandler("credits",
                                    [&](const Engine::Json&) { order.push_back("second credits"); });
    // Runs only when a reply has the key: it appears after the season request and is absent after
    // the server time request.
    client->AddAuxiliaryDataHandler("seasonIndex",
                                    [&](const Engine::Json&) { order.push_back("seasonIndex"); });
    bool done = false;
    client->GetUserSeasonIndex(
        [&](const Engine::Json&) {
            order.push_back("caller");
            done = true;
        },
        {});
    // The wait ends on the caller's flag, yet the handlers that follow the caller are expected in
    // the list at once, so they have to run before the wait returns.
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(order, (std::vector<std::string>{"caller", "serverTime", "credits", "seasonIndex"}));

    // The server time goes to the clock before the caller hears it.
    order.clear();
    // Without this reset the next wait would be satisfied at once by the first request.
    done = false;
    client->GetServerTime(Device(),
                          [&](const Engine::Json&) {
                              order.push_back("caller");
                              done = true;
                          },
                          {});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(order, (std::vector<std::string>{"serverTime", "credits", "caller"}));
}

// ---- route times ---------------------------------------------------------------------

struct TimesCase {
    const char* name;
    nlohmann::json times;            // the server's entry for the route, or null for none
    const char* fault;               // "delay" (held past every deadline), "drop" or "" (no fault)
    int faultCount;                  // 0: every attempt
    // Its length is also the exact number of attempts expected. A pause sent as the text "500"
    // after a time-out of "3000" puts the second attempt at 3.5.
    std::vector<double> attemptsAt;  // seconds after the first attempt
    Outcome outcome;
    Key error = Key::NONE;
    // Naming another route here shows that times apply only to the route they were sent for.
    const char* timesFor = "getUnixServerTime";  // the route the server's entry names
};

void PrintTo(const TimesCase& c, std::ostream* out) {
    *out << c.name;
}

class ClientRouteTimes : public ClientAgainstServerTest, public ::testing::WithParamInterface<TimesCase> {};

// Gives the client its route times through a first reply, arms a fault on the timed route alone,
// then steps frame by frame and notes when each attempt reaches the server and when the caller
// hears the outcome.
TEST_P(ClientRouteTimes, AttemptsFollowTheTimesTheServerSent) {
    Engine::Testing::LogCapture log;
    const TimesCase& c = GetParam();
    const std::string route = "getUnixServerTime";
    // Must be set before the metadata request below, since the client learns the times from a
    // server reply and not from the request being timed.
    if (!c.times.is_null())
        Admin("services", {{"services", {{c.timesFor, c.times}}}});
    auto client = Client();
    bool metadata = false;
    client->GetServerMetadata([&](const Engine::Json&) { metadata = true; }, {});
    ASSERT_TRUE(StepUntil([&] { return metadata; }));

    if (std::string(c.fault) == "delay") {
        // Delayed replies are held back by the fixture, so the one millisecond below is not how
        // long the client waits: its own time-out decides.
        HoldDelays();
        Admin("fault",
              {{"kind", "delay"}, {"route", route}, {"count", c.faultCount}, {"delayMilliseconds", 1}});
    } else if (std::string(c.fault) == "drop") {
        Admin("fault", {{"kind", "drop"}, {"route", route}, {"count", c.faultCount}});
    }
    // Clears the server's counts, so that the first attempt of the timed request is number one.
    Admin("requests", {{"reset", true}});
    Seen seen;
    client->GetUnixTimeStamp([&](const Engine::Json& reply) { seen.replies.push_back(reply); },
                             [&](const BackendError& error) { seen.errors.push_back(error); });
    std::vector<double> attempts;
    // Negative means no outcome yet; it both keeps the loop going and tells a run that simply used
    // up its frames.
    double endedAt = -1;
    // At eight frames a second this allows 40 seconds. The longest row, three time-outs of 2 s
    // with 1 s between them, ends at about 8 s.
    for (int frame = 0; frame < 8 * 40 && endedAt < 0; ++frame) {
        Settle();
        // Adds one time for each request the server has counted since the last look, so two
        // attempts within a frame would still be two entries.
        for (int n = Requests(route); static_cast<int>(attempts.size()) < n;)
            attempts.push_back(Now());
        // The clock is stepped only while there is no outcome, so it still stands at the frame in
        // which the outcome was seen.
        if (seen.total() > 0)
            endedAt = Now();
        else
            driver->Step();
    }
    ASSERT_GE(endedAt, 0) << "no outcome";
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(attempts.size(), c.attemptsAt.size());
    // An attempt goes out within two frames of its time (a failure is seen a frame late).
    for (size_t i = 0; i < attempts.size(); ++i)
        EXPECT_NEAR(attempts[i] - attempts[0], c.attemptsAt[i], 0.26) << "attempt " << i;
    // Longer than any time-out and pause in the table together, at most 5 s and 2 s, so a stray
    // further attempt would have gone out by now.
    Run(20);
    EXPECT_EQ(Requests(route), static_cast<int>(c.attemptsAt.size())) << "an attempt after the outcome";
    ASSERT_EQ(seen.total(), 1u);
    if (c.outcome == Outcome::Reply) {
        ASSERT_EQ(seen.replies.size(), 1u);
        EXPECT_TRUE(seen.replies[0].contains("unixTime"));
    } else {
        ASSERT_EQ(seen.errors.size(), 1u);
        EXPECT_EQ(seen.errors[0].errorType, c.error) << seen.errors[0].errorDescription;
        // A time-out says so: the last attempt's reply never came.
        if (std::string(c.fault) == "delay") {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the description begins with the time-out text and lets anything follow it.
            EXPECT_EQ(seen.errors[0].errorDescription.rfind(Engine::kTimedOutError, 0), 0u)
                << seen.errors[0].errorDescription;
        }
    }
}

// Attempt k of a route with time-out T and pause P goes out at k * (T + P); a
// transport failure ends its attempt at once, so the next follows after P. A
// last attempt that timed out is a transport failure too (WWW, "Request timed out").
INSTANTIATE_TEST_SUITE_P(
    Times, ClientRouteTimes,
    ::testing::Values(
        TimesCase{"no times: one attempt of a second", nullptr, "delay", 0, {0}, Outcome::Error, Key::WWW},
        TimesCase{"an empty list: one attempt",
                  {{"timeOut", nlohmann::json::array()}, {"delay", 0}},
                  "delay",
                  0,
                  {0},
                  Outcome::Error,
                  Key::WWW},
        TimesCase{"three time-outs of 2 s, 1 s apart",
                  {{"timeOut", {2000, 2000, 2000}}, {"delay", 1000}},
                  "delay",
                  0,
                  {0, 3, 6},
                  Outcome::Error,
                  Key::WWW},
        TimesCase{"time-outs as texts",
                  {{"timeOut", {"3000", "3000"}}, {"delay", "500"}},
                  "delay",
                  0,
                  {0, 3.5},
                  Outcome::Error,
                  Key::WWW},
        TimesCase{"the second attempt answers",
                  {{"timeOut", {2000, 2000, 2000}}, {"delay", 1000}},
                  "delay",
                  1,
                  {0, 3},
                  Outcome::Reply},
        TimesCase{"dropped twice, 2 s apart",
                  {{"timeOut", {5000, 5000}}, {"delay", 2000}},
                  "drop",
                  0,
                  {0, 2},
                  Outcome::Error,
                  Key::WWW},
        TimesCase{"dropped once, then answered",
                  {{"timeOut", {5000, 5000}}, {"delay", 2000}},
                  "drop",
                  1,
                  {0, 2},
                  Outcome::Reply},
        TimesCase{"times of another route only: one attempt of a second",
                  {{"timeOut", {3000, 3000, 3000}}, {"delay", 1000}},
                  "delay",
                  0,
                  {0},
                  Outcome::Error,
                  Key::WWW,
                  "getServerTime"},
        TimesCase{"no fault: one attempt",
                  {{"timeOut", {2000, 2000}}, {"delay", 1000}},
                  "",
                  0,
                  {0},
                  Outcome::Reply}));

}  // namespace

}  // namespace client_replies_test
