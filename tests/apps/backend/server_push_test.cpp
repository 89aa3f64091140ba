// Push messages on our server over real HTTP: a device registers its token
// for its own account only (its session proves it), the admin sends an
// account a message, and the message rides once on the account's next
// session reply; the hostile cases are refused and change nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/backend/BackendFixture.h"
#include "apps/backend/Push.h"

namespace server_push_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

// These tests follow a message along its whole path: Register stores a device's token under its
// session, Send queues a message through the admin route, and Saved fetches what waits with a
// session save. Saved takes the messages it returns off the queue, so the order of calls within a
// test matters.
class PushRoutes : public BackendServerTest {
protected:
    // The token comes as a field list, not as a string, so that a case can pass {} and leave the
    // parameter out altogether.
    json Register(const std::string& device, const std::string& session, Backend::Wire::Fields token) {
        return Post("registerPushToken", Full(device, session, std::move(token)));
    }
    // Gives the HTTP status with the parsed body. Status 0 stands for a request that got no
    // answer, so a test expecting 200 or 400 fails on it instead of reading a missing result.
    std::pair<int, json> AdminCall(const std::string& action, const std::string& body) {
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}}, body,
                                  "application/json");
        if (!result)
            return {0, json()};
        // With exceptions turned off, a body that is not JSON becomes a discarded value, and the
        // status can still be checked.
        return {result->status, json::parse(result->body, nullptr, false)};
    }
    int Send(const std::string& device, const json& data) {
        return AdminCall("sendPush", json{{"platformId", device}, {"data", data}}.dump()).first;
    }
    // A plain save used as the delivery vehicle. Keep its reply in a variable when several fields
    // are checked, because a second call no longer carries the same messages.
    json Saved(const std::string& device, const std::string& session) {
        return Save(device, session, {{"n", 1}});
    }
};

TEST_F(PushRoutes, AMessageRidesOnceOnTheAccountsNextSessionReply) {
    const std::string session = Load("dev-1")["sessionKey"];
    ASSERT_EQ(Register("dev-1", session, {{"pushToken", "desktop:0a1b"}})["success"], 1);
    ASSERT_EQ(Send("dev-1", {{"url", "moorfield://store"}, {"campaign", "spring"}}), 200);
    // The second message waits behind the first, so one reply must carry both, in the order they
    // were sent.
    ASSERT_EQ(Send("dev-1", {{"url", "moorfield://map"}}), 200);
    // A route without the session does not carry them.
    EXPECT_FALSE(Post("getUserRepeaterDetails", Full("dev-1", "")).contains(Backend::Push::kReplyKey));
    const json reply = Saved("dev-1", session);
    ASSERT_EQ(reply["success"], 1) << reply.dump();
    // Stops the test here if the key is absent, since the lines below index into a const json,
    // which must not be asked for a missing key.
    ASSERT_TRUE(reply.contains("pushMessages")) << reply.dump();
    ASSERT_EQ(reply["pushMessages"].size(), 2u);
    EXPECT_EQ(reply["pushMessages"][0]["data"]["url"], "moorfield://store");
    EXPECT_EQ(reply["pushMessages"][0]["data"]["campaign"], "spring");
    EXPECT_EQ(reply["pushMessages"][1]["data"]["url"], "moorfield://map");
    EXPECT_FALSE(Saved("dev-1", session).contains("pushMessages")) << "delivered once";
    Restart();
    // The token is not registered again after the restart. An account without one is answered 400,
    // so 200 shows that it was stored.
    EXPECT_EQ(Send("dev-1", {{"url", "moorfield://again"}}), 200) << "the token outlives a restart";
}

TEST_F(PushRoutes, TheHostileCasesAreRefusedAndChangeNothing) {
    const std::string mine = Load("dev-1")["sessionKey"];
    const std::string theirs = Load("dev-2")["sessionKey"];
    struct Case {
        const char* name;
        std::string device, session;
        Backend::Wire::Fields fields;
        const char* error;
    };
    // The oversize token is one byte over the limit and made of a letter that tokens may contain,
    // so its length alone is at fault.
    for (const Case& c : std::vector<Case>{
             {"no session", "dev-1", "", {{"pushToken", "desktop:1"}}, "INVALID_SESSION_KEY"},
             {"another account's session",
              "dev-1",
              theirs,
              {{"pushToken", "desktop:1"}},
              "INVALID_SESSION_KEY"},
             {"a session of no account", "nobody", mine, {{"pushToken", "desktop:1"}}, "INVALID_SESSION_KEY"},
             {"no token", "dev-1", mine, {}, "MISSING_PARAMETERS"},
             {"an empty token", "dev-1", mine, {{"pushToken", ""}}, "MISSING_PARAMETERS"},
             {"an oversize token",
              "dev-1",
              mine,
              {{"pushToken", std::string(Backend::Push::kMaxTokenBytes + 1, 'a')}},
              "MISSING_PARAMETERS"},
             {"a token with other characters",
              "dev-1",
              mine,
              {{"pushToken", "a b\"<x>"}},
              "MISSING_PARAMETERS"},
         }) {
        const json reply = Register(c.device, c.session, c.fields);
        // The default of -1 makes a reply without "success" fail too, instead of passing for a
        // refusal.
        EXPECT_EQ(reply.value("success", -1), 0) << c.name << " " << reply.dump();
        EXPECT_EQ(reply["error"], c.error) << c.name;
    }
    // None of them registered a token: the admin has nobody to send to.
    EXPECT_EQ(Send("dev-1", {{"url", "u"}}), 400);
    // Another account's token stays its own.
    ASSERT_EQ(Register("dev-2", theirs, {{"pushToken", "desktop:2"}})["success"], 1);
    // The message is already waiting for dev-2 when dev-1 saves. The last check then proves that
    // there was something dev-1 could have received.
    ASSERT_EQ(Send("dev-2", {{"url", "moorfield://theirs"}}), 200);
    EXPECT_FALSE(Saved("dev-1", mine).contains("pushMessages")) << "dev-1 gets no message of dev-2";
    EXPECT_TRUE(Saved("dev-2", theirs).contains("pushMessages"));
}

TEST_F(PushRoutes, TheAdminsMessageIsBoundedAndChecked) {
    const std::string session = Load("dev-1")["sessionKey"];
    ASSERT_EQ(Register("dev-1", session, {{"pushToken", "desktop:1"}})["success"], 1);
    json many = json::object();
    // The <= makes kMaxDataEntries + 1 entries, one more than allowed.
    for (std::size_t i = 0; i <= Backend::Push::kMaxDataEntries; ++i)
        many["k" + std::to_string(i)] = "v";
    struct Case {
        const char* name;
        // Kept as raw text so that a body cut off in the middle of its JSON can be sent as well.
        std::string body;
    };
    // dev-1 has a registered token by now, so a 400 for it comes from the message and not from a
    // missing token.
    for (const Case& c : std::vector<Case>{
             {"bad JSON", "{\"platformId\": \"dev-1\", \"data\": "},
             {"no such account", json{{"platformId", "nobody"}, {"data", {{"url", "u"}}}}.dump()},
             {"no data", json{{"platformId", "dev-1"}}.dump()},
             {"data not an object", json{{"platformId", "dev-1"}, {"data", "url"}}.dump()},
             {"empty data", json{{"platformId", "dev-1"}, {"data", json::object()}}.dump()},
             {"a value not a text", json{{"platformId", "dev-1"}, {"data", {{"url", 5}}}}.dump()},
             {"an oversize value",
              json{{"platformId", "dev-1"},
                   {"data", {{"url", std::string(Backend::Push::kMaxValueBytes + 1, 'u')}}}}
                  .dump()},
             {"too many entries", json{{"platformId", "dev-1"}, {"data", many}}.dump()},
         }) {
        const auto [status, reply] = AdminCall("sendPush", c.body);
        EXPECT_EQ(status, 400) << c.name << " " << reply.dump();
    }
    // Checked before the queue is filled, so the loop below starts from an empty one and reaches
    // the limit exactly.
    EXPECT_FALSE(Saved("dev-1", session).contains("pushMessages")) << "nothing refused was queued";
    for (std::int64_t i = 0; i < Backend::Push::kMaxWaiting; ++i)
        ASSERT_EQ(Send("dev-1", {{"url", "u" + std::to_string(i)}}), 200);
    EXPECT_EQ(Send("dev-1", {{"url", "one too many"}}), 400);
    // One reply carries at most kMaxPerReply messages and leaves the rest waiting. With a limit of
    // 3, this reply would hold u0 to u2 and the next one would begin at u3.
    const json reply = Saved("dev-1", session);
    ASSERT_EQ(reply["pushMessages"].size(), std::size_t(Backend::Push::kMaxPerReply));
    EXPECT_EQ(reply["pushMessages"][0]["data"]["url"], "u0") << "oldest first";
    EXPECT_EQ(Saved("dev-1", session)["pushMessages"][0]["data"]["url"],
              "u" + std::to_string(Backend::Push::kMaxPerReply));
}

}  // namespace

}  // namespace server_push_test
