// The boot's social start-up: the friends' boards' port over the connect
// service answers every request exactly once, also the ones made while a log-in
// or another load of their kind is open (the service itself drops those, and
// a friends load made while the profile loads would never end); the friends
// buttons open the friends dialog's hook; a clear leaves nothing behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/FacebookConnectService.h"
#include "backend/FacebookSocialButtons.h"
#include "boot/SocialStartUp.h"
#include "leaderboards/LeaderboardController.h"
#include "leaderboards/LeaderboardSources.h"
#include "sdk/social/SocialSdk.h"

namespace social_start_up_test {

namespace {

using Features::Events::Leaderboard::LeaderboardControllerHooks;

// The constructor body runs with sdk already built and the destructor body before sdk is
// destroyed, so the installed start-up never outlives the SDK it points to.
struct SocialStartUpTest : ::testing::Test {
    SocialStartUpTest() {
        // Emptied first, so a social port found after the install can only have come from that
        // install.
        Leaderboards::LeaderboardSources::Get() = {};
        SocialStartUp::Install({.sdk = &sdk});
        social = Leaderboards::LeaderboardSources::Get().social;
    }
    ~SocialStartUpTest() override {
        SocialStartUp::Clear();
        // A test's hook captures its local counter by reference, so it must not stay behind for
        // the next test.
        LeaderboardControllerHooks::Get() = {};
    }
    // Queues one reply for each path. The SDK must have them before anything asks for the data, so
    // tests call this ahead of the log-in's answer.
    void ScriptProfileAndFriends() {
        sdk.graphReplies["/me"].push_back({"", Engine::Json{{"id", "me-1"}, {"name", "Mona"}}});
        sdk.graphReplies["/me/friends"].push_back(
            {"", Engine::Json{{"data", {{{"id", "fr-1"}, {"name", "Fern"}}}}}});
    }

    Sdk::Social::RecordingSocialSdk sdk;
    // Read once in the constructor and not refreshed by a later clear or install; a test that
    // clears asks the sources again.
    Leaderboards::LeaderboardSocial* social = nullptr;
};

TEST_F(SocialStartUpTest, RequestsMadeWhileALogInIsOpenAreEachAnsweredOnce) {
    ASSERT_NE(social, nullptr);
    ASSERT_NE(SocialStartUp::Service(), nullptr);
    sdk.loggedIn = false;  // the log-in stays open until answered below
    // One counter for each outcome shows both faults: a lost answer leaves profiles at 1, a
    // doubled one makes it 3.
    int profiles = 0, friendsAnswers = 0, errors = 0, logIns = 0;
    std::vector<std::string> friendNames;
    auto subscription = social->onLoggedIn().Subscribe([&] { ++logIns; });
    const auto onError = [&](const FacebookConnectServiceError&) { ++errors; };
    social->RequestUsersFacebookProfile([&](const FacebookProfileData&) { ++profiles; }, onError);
    social->RequestFacebookFriends(
        [&](const std::vector<FacebookProfileData>& friends) {
            ++friendsAnswers;
            for (const auto& f : friends)
                friendNames.push_back(f.name);
        },
        onError);
    // The second request of each kind arrives while the first still waits, with callbacks of its
    // own that must be called as well.
    social->RequestUsersFacebookProfile([&](const FacebookProfileData&) { ++profiles; }, onError);
    social->RequestFacebookFriends([&](const std::vector<FacebookProfileData>&) { ++friendsAnswers; },
                                   onError);
    ASSERT_EQ(sdk.pendingLogins.size(), 1u) << "one log-in for all of them";

    ScriptProfileAndFriends();
    sdk.loggedIn = true;
    // The checks follow without stepping anything, so all four answers have to arrive inside this
    // call.
    sdk.pendingLogins.front()(Sdk::Social::LoginResult{});
    EXPECT_EQ(profiles, 2);
    EXPECT_EQ(friendsAnswers, 2);
    EXPECT_EQ(errors, 0);
    // Only the first friends request collects names, so a second answer to it would append another
    // "Fern" and fail here.
    EXPECT_EQ(friendNames, std::vector<std::string>{"Fern"});
    EXPECT_EQ(logIns, 1) << "the boards hear the log-in";
    EXPECT_TRUE(social->IsLoggedIn());
}

TEST_F(SocialStartUpTest, AFailedLogInAnswersEveryWaitingRequestWithItsError) {
    sdk.loggedIn = false;
    int errors = 0, answers = 0;
    const auto onError = [&](const FacebookConnectServiceError&) { ++errors; };
    social->RequestUsersFacebookProfile([&](const FacebookProfileData&) { ++answers; }, onError);
    // Both kinds share one answer counter, since neither may succeed here.
    social->RequestFacebookFriends([&](const std::vector<FacebookProfileData>&) { ++answers; }, onError);
    ASSERT_EQ(sdk.pendingLogins.size(), 1u);
    sdk.pendingLogins.front()(Sdk::Social::LoginResult{false, "this device has no social account"});
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(errors, 2);

    // The next requests start afresh.
    sdk.loggedIn = true;
    ScriptProfileAndFriends();
    // Requests still kept from the failed log-in would be answered along with this one and lift
    // the count above 1.
    social->RequestFacebookFriends([&](const std::vector<FacebookProfileData>&) { ++answers; }, onError);
    EXPECT_EQ(answers, 1);
}

TEST_F(SocialStartUpTest, TheFriendsButtonsOpenTheFriendsDialogAndAClearLeavesNothing) {
    int opened = 0;
    // Set after the fixture's install, so the opener has to find the hook when it opens rather
    // than when it is installed.
    LeaderboardControllerHooks::Get().openFacebookFriendsDialog = [&](const LeaderboardRewardResponseData&,
                                                                      std::function<void()>) { ++opened; };
    FacebookFriendsDialogOpener::Open();
    EXPECT_EQ(opened, 1);

    SocialStartUp::Clear();
    EXPECT_EQ(Leaderboards::LeaderboardSources::Get().social, nullptr);
    EXPECT_EQ(SocialStartUp::Service(), nullptr);
    EXPECT_EQ(FacebookConnectService::instance(), nullptr);
    // The hook is still set here, so a count that stays at 1 shows that the opener itself is gone.
    FacebookFriendsDialogOpener::Open();
    EXPECT_EQ(opened, 1) << "no opener after a clear";

    SocialStartUp::Install({.sdk = nullptr});
    EXPECT_EQ(Leaderboards::LeaderboardSources::Get().social, nullptr) << "no SDK: no social network";
}

}  // namespace

}  // namespace social_start_up_test
