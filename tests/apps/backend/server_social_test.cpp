// The social network's stand-in on our server over real HTTP: an account the
// admin made with a secret signs in from a device, which links the account and
// its friends to that device's player (the friends' boards then read them);
// the friends list names the friends that have accounts; hostile sign-ins and
// friends requests are refused and link nothing; the admin refuses a bad
// secret whole; the secret is never logged.

#include <string>
#include <vector>

#include "tests/apps/backend/BackendFixture.h"

namespace server_social_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

constexpr const char* kSecret = "the moor at dusk";

class SocialRoutes : public BackendServerTest {
protected:
    // The seed account "me-1" (made on a device of its own) with two friends that play and one that does not.
    void MakeAccounts() {
        Admin("socialAccount", {{"platformId", "seed-friend-1"}, {"appId", "fr-1"}, {"name", "Fern"}});
        Admin("socialAccount", {{"platformId", "seed-friend-2"}, {"appId", "fr-2"}, {"name", "Gus"}});
        Admin("socialAccount", {{"platformId", "seed-me"},
                                {"appId", "me-1"},
                                {"name", "Mona"},
                                {"secret", kSecret},
                                {"friends", {"fr-2", "fr-1", "fr-none"}}});
    }
    json SignIn(const Backend::Wire::Fields& fields) { return Post("socialSignIn", Common(fields)); }
    json Friends(const Backend::Wire::Fields& fields) { return Post("socialFriends", Common(fields)); }
    // The ids of the friends the friends' boards find for the device's player.
    json BoardFriends(const std::string& device) {
        return Post("getFriendsList", Full(device, "", {{"friendList", "[fr-1,fr-2]"}}))
            .value("friendInfo", json());
    }
};

TEST_F(SocialRoutes, ASignInLinksTheAccountAndItsFriendsToTheDevicesPlayer) {
    MakeAccounts();
    ASSERT_TRUE(Load("social-device").contains("sessionKey"));
    EXPECT_EQ(BoardFriends("social-device").size(), 0u) << "nothing linked yet";

    const json reply =
        SignIn({{"platformId", "social-device"}, {"socialId", "me-1"}, {"socialSecret", kSecret}});
    ASSERT_EQ(reply["success"], 1) << reply;
    EXPECT_EQ(reply["id"], "me-1");
    EXPECT_EQ(reply["name"], "Mona");
    EXPECT_EQ(BoardFriends("social-device").size(), 2u) << "the friends moved with the account";
    EXPECT_EQ(BoardFriends("seed-me").size(), 0u) << "the seed's player holds the account no more";

    const json friends = Friends({{"socialId", "me-1"}, {"socialSecret", kSecret}});
    ASSERT_EQ(friends["success"], 1) << friends;
    const json expected =
        json::array({{{"id", "fr-1"}, {"name", "Fern"}}, {{"id", "fr-2"}, {"name", "Gus"}}});
    EXPECT_EQ(friends["data"], expected) << "a friend without an account is left out";

    // Signing in again, and after a restart, answers the same account.
    EXPECT_EQ(
        SignIn({{"platformId", "social-device"}, {"socialId", "me-1"}, {"socialSecret", kSecret}})["id"],
        "me-1");
    Restart();
    EXPECT_EQ(Friends({{"socialId", "me-1"}, {"socialSecret", kSecret}})["data"], expected);
    for (const auto& line : Logs())
        EXPECT_EQ(line.find(kSecret), std::string::npos) << "the secret was logged: " << line;
}

TEST_F(SocialRoutes, HostileSignInsAndFriendsRequestsAreRefusedAndLinkNothing) {
    MakeAccounts();
    Admin("socialAccount", {{"platformId", "seed-open"}, {"appId", "open-1"}, {"name", "Open"}});
    ASSERT_TRUE(Load("social-device").contains("sessionKey"));
    struct Case {
        const char* what;
        Backend::Wire::Fields fields;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a wrong secret", {{"socialId", "me-1"}, {"socialSecret", "the moor at dawn"}}, "WRONG_USER"},
        {"an unknown id", {{"socialId", "nobody"}, {"socialSecret", kSecret}}, "WRONG_USER"},
        {"an account made without a secret",
         {{"socialId", "open-1"}, {"socialSecret", kSecret}},
         "WRONG_USER"},
        {"an empty secret", {{"socialId", "me-1"}, {"socialSecret", ""}}, "WRONG_USER"},
        {"a secret past its cap",
         {{"socialId", "me-1"}, {"socialSecret", std::string(3000, 's')}},
         "WRONG_USER"},
        {"an id past its cap",
         {{"socialId", std::string(5000, 'm')}, {"socialSecret", kSecret}},
         "WRONG_USER"},
        {"an id with a quote", {{"socialId", "me-1' OR '1'='1"}, {"socialSecret", kSecret}}, "WRONG_USER"},
        {"an id with a NUL",
         {{"socialId", std::string("me-1\0x", 6)}, {"socialSecret", kSecret}},
         "WRONG_USER"},
        {"no secret", {{"socialId", "me-1"}}, "MISSING_PARAMETERS"},
        {"no id", {{"socialSecret", kSecret}}, "MISSING_PARAMETERS"},
    };
    for (const auto& c : cases) {
        auto signIn = c.fields;
        signIn.emplace_back("platformId", "social-device");
        const json reply = SignIn(signIn);
        EXPECT_EQ(reply["success"], 0) << c.what;
        EXPECT_EQ(reply["error"], c.error) << c.what;
        EXPECT_FALSE(reply.contains("id")) << c.what;
        const json friends = Friends(c.fields);
        EXPECT_EQ(friends["error"], c.error) << c.what;
        EXPECT_FALSE(friends.contains("data")) << c.what;
    }
    // The right secret without a player to link to, and an unsigned form.
    EXPECT_EQ(SignIn({{"socialId", "me-1"}, {"socialSecret", kSecret}})["error"], "MISSING_PARAMETERS");
    EXPECT_EQ(
        SignIn({{"platformId", "never-loaded"}, {"socialId", "me-1"}, {"socialSecret", kSecret}})["error"],
        "MISSING_PARAMETERS");
    EXPECT_EQ(Post("socialSignIn",
                   Common({{"platformId", "social-device"}, {"socialId", "me-1"}, {"socialSecret", kSecret}}),
                   "another key")["error"],
              "INVALID_AUTH");
    EXPECT_EQ(BoardFriends("social-device").size(), 0u) << "no refused sign-in linked the account";
    EXPECT_EQ(BoardFriends("seed-me").size(), 2u);
}

TEST_F(SocialRoutes, TheAdminRefusesABadSecretWhole) {
    struct Case {
        const char* what;
        json secret;
    };
    const std::vector<Case> cases = {
        {"a short secret", "short"},
        {"a secret past its cap", std::string(129, 's')},
        {"a number for a secret", 12345678},
    };
    for (const auto& c : cases) {
        const auto [status, reply] = AdminCall(
            "socialAccount",
            {{"platformId", "seed-bad"}, {"appId", "bad-1"}, {"name", "Bad"}, {"secret", c.secret}});
        EXPECT_EQ(status, 400) << c.what;
        EXPECT_EQ(reply.value("ok", true), false) << c.what;
    }
    ASSERT_TRUE(Load("social-device").contains("sessionKey"));
    // Nothing was made: the account signs in with none of them, nor with a good one.
    EXPECT_EQ(
        SignIn({{"platformId", "social-device"}, {"socialId", "bad-1"}, {"socialSecret", "short"}})["error"],
        "WRONG_USER");
    Admin("socialAccount", {{"platformId", "seed-bad"}, {"appId", "bad-1"}, {"name", "Bad"}});
    EXPECT_EQ(
        SignIn({{"platformId", "social-device"}, {"socialId", "bad-1"}, {"socialSecret", kSecret}})["error"],
        "WRONG_USER");
}

}  // namespace

}  // namespace server_social_test
