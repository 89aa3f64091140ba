/*
 * Drives FacebookConnectService against a recording social SDK, which hands out replies queued per
 * address and lists the queries it gets. The fixture starts logged in, with tracking granted and
 * the credit already received, so a test changes only what it is about. Replies and hooks are set
 * up before the request that uses them, and each answer lands in an optional that stays empty
 * until its callback runs. Log-ins with no queued result stay pending in the SDK, which lets a
 * test hold one open and answer it later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "backend/FacebookConnectService.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "sdk/social/SocialSdk.h"

namespace facebook_connect_test {

using Kind = FacebookConnectServiceError::FacebookConnectError;
using Sdk::Social::GraphResult;
using Sdk::Social::RecordingSocialSdk;

namespace {

// Serves both as a friends list entry and as the player's own profile in the `/me` reply. Name and
// picture address are built from the id, so entries with different ids never look alike.
Engine::Json Friend(int id) {
    return {{"id", std::to_string(id)},
            {"name", "Friend " + std::to_string(id)},
            {"picture",
             {{"data", {{"url", "https://pictures.test/" + std::to_string(id)}, {"is_silhouette", false}}}}}};
}

// A page of friends [first, last) with a next address when `next` is given.
GraphResult Page(int first, int last, const std::string& next = "") {
    GraphResult page;
    // The list is created before the loop, so a page with `first == last` still carries an empty
    // array instead of no `data` at all.
    page.result["data"] = Engine::Json::array();
    for (int id = first; id < last; ++id)
        page.result["data"].push_back(Friend(id));
    // Without a next address the reply has no `paging` entry, which is how the last page looks.
    if (!next.empty())
        page.result["paging"]["next"] = next;
    return page;
}

class FacebookConnectTest : public ::testing::Test {
protected:
    FacebookConnectTest() {
        sdk.loggedIn = true;
        // Reads the fixture's field on each call, so a test can change `tracking` after the
        // service has been built.
        hooks.trackingGranted = [this] { return tracking; };
        hooks.showTrackingWarning = [this] { ++warnings; };
        hooks.creditReceived = [] { return true; };
        // Two profile replies are queued, enough for a test that asks for the friends twice.
        sdk.graphReplies["/me"] = {GraphResult{"", Friend(1)}, GraphResult{"", Friend(1)}};
    }
    // Both optionals start empty, so a request that has not been answered can be told from one
    // answered with an empty list.
    struct Result {
        std::optional<std::vector<FacebookProfileData>> friends;
        std::optional<FacebookConnectServiceError> error;
        bool done() const { return friends || error; }
    };
    // The callbacks write to `out` by reference, so it has to live until the request has been
    // answered.
    void RequestFriends(FacebookConnectService& service, Result& out) {
        service.RequestFacebookFriends([&out](const auto& friends) { out.friends = friends; },
                                       [&out](const auto& error) { out.error = error; });
    }

    RecordingSocialSdk sdk;
    FacebookConnectService::Hooks hooks;
    bool tracking = true;
    int warnings = 0;
};

}  // namespace

TEST_F(FacebookConnectTest, FriendsArriveInQueryOrderAcrossPagesEachOnce) {
    // The next address carries the SDK's root, but the query made for it is recorded without the
    // root, so the replies for later pages are queued under the short form.
    sdk.graphReplies["/me/friends"] = {Page(0, 200, sdk.root + "me/friends?after=a")};
    // This page starts at 199, which the first page already held. The three pages carry 200 + 201
    // + 50 = 451 entries for 450 different friends.
    sdk.graphReplies["me/friends?after=a"] = {Page(199, 400, sdk.root + "me/friends?after=b")};
    sdk.graphReplies["me/friends?after=b"] = {Page(400, 450)};
    FacebookConnectService service(sdk, hooks);
    Result out;
    RequestFriends(service, out);
    ASSERT_TRUE(out.friends) << (out.error ? out.error->message : "no answer");
    EXPECT_EQ(sdk.queries,
              (std::vector<std::string>{"/me", "/me/friends", "me/friends?after=a", "me/friends?after=b"}));
    ASSERT_EQ(out.friends->size(), 450u);
    // Positions 199 and 200 sit on either side of the page border: a repeated 199 that was kept
    // would stand at 200 and push the rest back by one.
    EXPECT_EQ(out.friends->at(199).appId, "199");
    EXPECT_EQ(out.friends->at(200).appId, "200");
}

TEST_F(FacebookConnectTest, AFailedPageDropsTheListSoTheNextRequestStartsOver) {
    Engine::Testing::LogCapture log;
    // The first page is queued twice, because the second request begins again from it. The page
    // after it fails once and then succeeds.
    sdk.graphReplies["/me/friends"] = {Page(0, 2, sdk.root + "me/friends?after=a"),
                                       Page(0, 2, sdk.root + "me/friends?after=a")};
    sdk.graphReplies["me/friends?after=a"] = {GraphResult{"page failed", {}}, Page(2, 3)};
    FacebookConnectService service(sdk, hooks);
    Result first;
    RequestFriends(service, first);
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->facebookConnectError, Kind::PagingError);
    // The two friends from the good first page are not kept as if they were the whole list.
    EXPECT_FALSE(service.friendsHeld());

    Result second;
    RequestFriends(service, second);
    ASSERT_TRUE(second.friends);
    EXPECT_EQ(second.friends->size(), 3u);
    // Two queries for the first page show a fresh start. Resuming at the failed page would have
    // left this at one.
    EXPECT_EQ(std::count(sdk.queries.begin(), sdk.queries.end(), "/me/friends"), 2);
}

TEST_F(FacebookConnectTest, ALogInStoppedByTheTrackingWarningEndsWithLoginCanceled) {
    Engine::Testing::LogCapture log;
    sdk.loggedIn = false;
    tracking = false;
    FacebookConnectService service(sdk, hooks);
    Result out;
    // Asking for friends while logged out starts a log-in by itself; with tracking refused it ends
    // at the warning, and the friends request gets that log-in's error.
    RequestFriends(service, out);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->facebookConnectError, Kind::LoginCanceled);
    EXPECT_EQ(out.error->message, "Login Canceled");
    EXPECT_EQ(warnings, 1);

    // The routines ended, so the next request runs.
    tracking = true;
    // A default result stands for a log-in that succeeds. It is queued before the request, so the
    // SDK can answer without leaving the log-in pending.
    sdk.loginResults.push_back({});
    sdk.graphReplies["/me/friends"] = {Page(0, 1)};
    Result again;
    RequestFriends(service, again);
    ASSERT_TRUE(again.friends);
    EXPECT_EQ(again.friends->size(), 1u);
}

TEST_F(FacebookConnectTest, ALogInWhileAnotherIsOpenEndsWithLoginCanceled) {
    sdk.loggedIn = false;
    FacebookConnectService service(sdk, hooks);
    std::optional<FacebookConnectServiceError> first, second;
    // No result is queued, so this log-in stays open in the SDK while the second one is asked for.
    service.RequestLogIn({}, [&](const auto& e) { first = e; });
    service.RequestLogIn({}, [&](const auto& e) { second = e; });
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->facebookConnectError, Kind::LoginCanceled);
    // The second request never reached the SDK: the one pending log-in is the first caller's, and
    // answering it ends only that call.
    ASSERT_EQ(sdk.pendingLogins.size(), 1u);
    sdk.pendingLogins[0]({true, ""});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message, "Facebook login was cancelled.");
}

TEST_F(FacebookConnectTest, TheFirstLogInOfASaveAsksFirstAndPaysTheRewardOnce) {
    sdk.loggedIn = false;
    bool received = false;
    int rewards = 0;
    FacebookConnectService::Done onFacebook, onClose;
    // Replaces the fixture's answer of true, with which a log-in goes ahead without the prompt.
    hooks.creditReceived = [&] { return received; };
    // The credit is marked before `done` runs, so whatever that sets off already sees the save as
    // paid.
    hooks.rewardPlayer = [&](FacebookConnectService::Done done) {
        ++rewards;
        received = true;
        done();
    };
    // Keeps both answers of the prompt, so the test can choose one of them later, outside the
    // request.
    hooks.showPrompt = [&](FacebookConnectService::Done facebook, FacebookConnectService::Done close) {
        onFacebook = facebook;
        onClose = close;
    };
    FacebookConnectService service(sdk, hooks);
    int loggedIn = 0;
    service.onLoggedIn = [&] { ++loggedIn; };

    std::optional<FacebookConnectServiceError> closed;
    service.RequestLogIn({}, [&](const auto& e) { closed = e; });
    // Closing the prompt ends the request with an error and pays nothing. `received` stays false,
    // so the next request asks again.
    onClose();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->message, "Login Canceled");
    EXPECT_EQ(rewards, 0);

    bool completed = false;
    service.RequestLogIn([&] { completed = true; }, {});
    sdk.loginResults.push_back({});
    onFacebook();
    EXPECT_TRUE(completed);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(loggedIn, 1);
    // `received` is true by now, so this request pays nothing more.
    service.RequestLogIn([&] {}, {});
    EXPECT_EQ(rewards, 1);
}

}  // namespace facebook_connect_test
