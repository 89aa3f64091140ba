// The social network's stand-in over our server, the game's side: the log-in
// reads the device's credentials and signs in to the server's account (only
// its own credentials do), the social connect service then reads the profile
// and the friends from our server, and a log-out ends it; a friends reply that
// is not a bounded list of friends is refused whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/backend/ClientFixture.h"
#include "backend/AccountSocialSdk.h"
#include "backend/FacebookConnectService.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/testing/LogCapture.h"

namespace client_social_test {

namespace {

using BackendServerTesting::ClientAgainstServerTest;

// Drives the social log-in and the friends request end to end through one fixture, and checks the
// parsing of a friends reply separately without a server. In the fixture tests, accounts are
// seeded on the server with Admin, a credentials file is written for the device, and the request's
// callback is awaited by stepping until it has answered. The first test logs in through the SDK
// object directly, while the second leaves that to the friends request. This secret is spelled out
// again inside the JSON credentials below, so the two must change together.
constexpr const char* kSecret = "a secret of the moor";

std::filesystem::path CredentialsPath() {
    return std::filesystem::path(Engine::Application::persistentDataPath()) /
           AccountSocialSdk::kCredentialsFile;
}

// Holds the chain under test: the client talks to the server, the SDK works on the client, and the
// service works on the SDK. The helpers turn the callback-style calls into plain return values, so
// a test reads as a sequence of steps.
class SocialTest : public ClientAgainstServerTest {
protected:
    SocialTest() {
        // Each object is built on a reference to the one before it, so this order is fixed and the
        // destructor releases them in reverse.
        client = Client();
        sdk = std::make_unique<AccountSocialSdk>(*client, [] { return Device(); });
        service = std::make_unique<FacebookConnectService>(*sdk, FacebookConnectService::Hooks{});
    }
    ~SocialTest() override {
        service.reset();
        sdk.reset();
        client.reset();
    }
    void WriteCredentials(const std::optional<std::string>& text) {
        // The old file goes first, so a case without text really runs with no file instead of the
        // previous case's. Removing a file that does not exist is not an error.
        std::filesystem::remove(CredentialsPath());
        if (text)
            Engine::Files::WriteAtomic(CredentialsPath().string(), *text);
    }
    // The log-in's outcome: its error text (empty: logged in).
    std::optional<std::string> LogIn() {
        std::optional<std::string> outcome;
        sdk->LogInWithReadPermissions(
            {"public_profile"}, [&](const Sdk::Social::LoginResult& result) { outcome = result.error; });
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. If no answer comes, the caller receives an empty optional and has to check for
        // it.
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        return outcome;
    }
    // The friends through the social connect service, or its error text.
    std::pair<std::vector<FacebookProfileData>, std::string> Friends() {
        // Optional, so that the wait can tell "nothing has answered yet" from a valid answer with
        // no friends and no error.
        std::optional<std::pair<std::vector<FacebookProfileData>, std::string>> outcome;
        service->RequestFacebookFriends(
            [&](const std::vector<FacebookProfileData>& friends) { outcome.emplace(friends, ""); },
            [&](const FacebookConnectServiceError& error) {
                outcome.emplace(std::vector<FacebookProfileData>{}, error.message);
            });
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        // Reached without an outcome when the wait failed; the "no answer" text then also fails
        // the caller's check of the error instead of passing for an empty friends list.
        return outcome.value_or(std::make_pair(std::vector<FacebookProfileData>{}, std::string("no answer")));
    }

    std::unique_ptr<BackendClient> client;
    std::unique_ptr<AccountSocialSdk> sdk;
    std::unique_ptr<FacebookConnectService> service;
};

TEST_F(SocialTest, TheLogInSignsInOnlyWithTheDevicesOwnCredentials) {
    Admin("socialAccount", {{"platformId", "seed-friend"}, {"appId", "fr-1"}, {"name", "Fern"}});
    Admin("socialAccount", {{"platformId", "seed-me"},
                            {"appId", "me-1"},
                            {"name", "Mona"},
                            {"secret", kSecret},
                            {"friends", {"fr-1"}}});
    ASSERT_TRUE(Load(Device()).contains("sessionKey"));
    // Starts before the first log-in, so the search for the secret at the end of the test covers
    // the game's messages from every case.
    Engine::Testing::LogCapture logs;
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no file
        const char* error;                // empty: logged in
    };
    // The error text separates two kinds of failure: a file that yields no usable id and secret,
    // and a well-formed pair that the server does not accept. The oversized file is valid JSON
    // with both fields as text, so only its length can put it in the first kind. The unknown id
    // comes with the right secret, which shows that the secret alone is not enough. The successful
    // case must stay last, since the cases share one SDK object and the checks after the loop need
    // it logged in.
    const std::vector<Case> cases = {
        {"no credentials", std::nullopt, "this device has no social account"},
        {"a file that is not JSON", std::string("id=me-1"), "this device has no social account"},
        {"no secret", std::string(R"({"id": "me-1"})"), "this device has no social account"},
        {"a number for an id", std::string(R"({"id": 1, "secret": "a secret of the moor"})"),
         "this device has no social account"},
        {"a file past its cap", std::string(R"({"id": "me-1", "secret": ")") + std::string(5000, 's') + "\"}",
         "this device has no social account"},
        {"a wrong secret", std::string(R"({"id": "me-1", "secret": "not the secret"})"), "WRONG_USER"},
        {"an unknown id", std::string(R"({"id": "me-2", "secret": "a secret of the moor"})"), "WRONG_USER"},
        {"the account's own", std::string(R"({"id": "me-1", "secret": "a secret of the moor"})"), ""},
    };
    for (const auto& c : cases) {
        // The file changes between log-ins on the same SDK object, so the cases hold only if each
        // log-in reads it anew.
        WriteCredentials(c.file);
        const auto error = LogIn();
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(*error, c.error) << c.what;
        EXPECT_EQ(sdk->IsLoggedIn(), std::string(c.error).empty()) << c.what;
    }
    ASSERT_TRUE(sdk->IsLoggedIn());
    // This is the first call made on the service, so the profile checked below must have been
    // filled in along with the friends.
    const auto [friends, error] = Friends();
    EXPECT_EQ(error, "");
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].appId, "fr-1");
    EXPECT_EQ(friends[0].name, "Fern");
    ASSERT_TRUE(service->userProfileData());
    EXPECT_EQ(service->userProfileData()->appId, "me-1");
    EXPECT_EQ(service->userProfileData()->name, "Mona");

    // Logs out through the service but checks the SDK, so the call has to be passed down.
    service->LogOut();
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_TRUE(sdk->Permissions().empty());
    std::optional<std::string> graphError;
    // There is no stepping here: a request while logged out must call back before GraphGet
    // returns, or graphError is still empty at the next line.
    sdk->GraphGet("/me", {}, [&](const Sdk::Social::GraphResult& result) { graphError = result.error; });
    EXPECT_EQ(graphError, "not logged in");
    for (const auto& line : Logs())
        EXPECT_EQ(line.find(kSecret), std::string::npos) << "the server logged the secret: " << line;
    for (const auto& entry : logs.entries())
        EXPECT_EQ(entry.message.find(kSecret), std::string::npos)
            << "the game logged the secret: " << entry.message;
}

TEST_F(SocialTest, AnAccountWithoutFriendsListsNoneAndALostServerIsAnError) {
    Admin("socialAccount",
          {{"platformId", "seed-me"}, {"appId", "me-1"}, {"name", "Mona"}, {"secret", kSecret}});
    ASSERT_TRUE(Load(Device()).contains("sessionKey"));
    WriteCredentials(std::string(R"({"id": "me-1", "secret": "a secret of the moor"})"));
    // Nothing has logged in before this call, so the friends request has to bring about the log-in
    // from the credentials file itself.
    const auto [friends, error] = Friends();
    EXPECT_EQ(error, "");
    EXPECT_TRUE(friends.empty());

    // The account's secret changes under the device (the sign-in linked it to the device's player): the
    // next friends load fails, and says so.
    service->ClearCachedData();
    // Same appId as before, but now under the device's own platform id. The credentials file still
    // holds the first secret, which no longer matches.
    Admin("socialAccount",
          {{"platformId", Device()}, {"appId", "me-1"}, {"name", "Mona"}, {"secret", "another secret"}});
    const auto [none, refused] = Friends();
    EXPECT_TRUE(none.empty());
    // The service reports its own general text here, not the WRONG_USER that a direct log-in
    // returns.
    EXPECT_EQ(refused, "Error loading page of facebook friends.");
}

TEST(SocialFriendsPage, AReplyThatIsNoBoundedListOfFriendsIsRefusedWhole) {
    // Builds a reply with distinct, short ids: friendsOf(2) gives f0 and f1, both named "Friend".
    // Every entry is valid, so only the count can get such a reply refused.
    const auto friendsOf = [](std::size_t count) {
        Engine::Json data = Engine::Json::array();
        for (std::size_t i = 0; i < count; ++i)
            data.push_back(Engine::Json{{"id", "f" + std::to_string(i)}, {"name", "Friend"}});
        return Engine::Json{{"data", data}};
    };
    struct Case {
        const char* what;
        Engine::Json reply;
        bool refused;
        std::size_t friends;
    };
    // The caps are tested at their edges: exactly kMaxFriends entries pass and one more is
    // refused, and an id or a name one character too long is refused while the other field stays
    // valid.
    const std::vector<Case> cases = {
        {"an empty list", Engine::Json{{"data", Engine::Json::array()}}, false, 0},
        {"the largest list", friendsOf(AccountSocialSdk::kMaxFriends), false, AccountSocialSdk::kMaxFriends},
        {"one friend past the cap", friendsOf(AccountSocialSdk::kMaxFriends + 1), true, 0},
        {"no list", Engine::Json::object(), true, 0},
        {"a list that is text", Engine::Json{{"data", "fr-1"}}, true, 0},
        {"a reply that is a list", Engine::Json::array(), true, 0},
        {"a friend without a name", Engine::Json::parse(R"({"data": [{"id": "fr-1"}]})"), true, 0},
        {"a number for a name", Engine::Json::parse(R"({"data": [{"id": "fr-1", "name": 7}]})"), true, 0},
        {"an empty id", Engine::Json::parse(R"({"data": [{"id": "", "name": "Fern"}]})"), true, 0},
        {"an id past its cap",
         Engine::Json{
             {"data", {{{"id", std::string(AccountSocialSdk::kMaxIdLength + 1, 'i')}, {"name", "F"}}}}},
         true, 0},
        {"a name past its cap",
         Engine::Json{
             {"data", {{{"id", "fr-1"}, {"name", std::string(AccountSocialSdk::kMaxNameLength + 1, 'n')}}}}},
         true, 0},
        {"a friend that is text", Engine::Json::parse(R"({"data": ["fr-1"]})"), true, 0},
    };
    for (const auto& c : cases) {
        const auto page = AccountSocialSdk::FriendsPage(c.reply);
        EXPECT_EQ(!page.error.empty(), c.refused) << c.what << ": " << page.error;
        const Engine::Json* data = Engine::JsonMember(page.result, "data");
        // A missing "data" member counts as zero friends, so a refused reply passes with no list
        // or an empty one, but not with some of its entries kept.
        EXPECT_EQ(data ? data->size() : 0u, c.friends) << c.what;
    }
}

}  // namespace

}  // namespace client_social_test
