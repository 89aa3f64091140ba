/*
 * Checks the friends board, the event board built on the same friends, and the unified board that
 * mixes friends with the global bucket. The social side answers at once from a script, while
 * server requests are held by the backend until a test replies, so a test alternates driver steps
 * and replies until its callback has run. The six friends and their server records are set once in
 * the fixture, and tests vary the player's own progress against them. The event service takes its
 * friends from the friends service, so the two have to be linked before a board is requested.
 */
#include "leaderboards/FacebookLeaderboards.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Node.h"
#include "leaderboards/LeaderboardTesting.h"
#include "leaderboards/UnifiedLeaderboardService.h"
#include "player/records/FacebookConnectState.h"
#include "save/JSONParser.h"

namespace facebook_leaderboards_test {

namespace {

using namespace Leaderboards;
using namespace LeaderboardTesting;

// Answers requests inside the call itself, from the fields below, and never calls the error
// action. The log-in and log-out events are raised by the test, not by a change of loggedIn.
class ScriptedSocial final : public LeaderboardSocial {
public:
    bool IsLoggedIn() const override { return loggedIn; }
    void RequestUsersFacebookProfile(ProfileAction onComplete, ErrorAction) override { onComplete(own); }
    void RequestFacebookFriends(FriendsAction onComplete, ErrorAction) override {
        ++friendRequests;
        onComplete(friends);
    }
    Engine::Subscribable<>& onLoggedIn() override { return loggedInEvent; }
    Engine::Subscribable<>& onLoggedOut() override { return loggedOutEvent; }

    bool loggedIn = true;
    // Shares the name Sam with friend a5, so a board that told people apart by name would lose a
    // row.
    FacebookProfileData own{"app-me", "Sam", "", false};
    std::vector<FacebookProfileData> friends;
    int friendRequests = 0;
    Engine::Event<> loggedInEvent, loggedOutEvent;
};

// A friend's saved event summary, as our server keeps it in the save's form.
Json Summary(const std::string& eventId, double progress, Engine::DateTime at) {
    // Goes through the real serializer instead of handwritten JSON, so the keys follow
    // EventSummaryState when its fields change.
    auto summary = std::make_shared<EventSummaryState>();
    summary->SetEventID(eventId);
    summary->SetProgress(progress);
    summary->SetUpdatedAt(at);
    Moorfield::GenericStore::JSONParser parser;
    return parser.RootSerialize(*summary);
}

class FacebookBoardsTest : public ::testing::Test, public World {
protected:
    FacebookBoardsTest() {
        // Set before the services are created and initialized, so that they find the scripted
        // social.
        Leaderboards::LeaderboardSources::Get().social = &social;
        node = Engine::Node::Create("Services");
        friends = node->AddComponent<FacebookLeaderboardService>();
        event = node->AddComponent<FacebookEventLeaderboardService>();
        event->friends = friends;
        friends->Initialize();
        social.friends = {{"a1", "Ann", "", false}, {"a2", "Bob", "", false}, {"a3", "Cy", "", false},
                          {"a4", "Dee", "", false}, {"a5", "Sam", "", false}, {"a6", "Eve", "", false}};
        // One case for each friend: a1 and a5 have progress in event fair, a2 has an array where
        // user data belongs, a3 has no season, a4 has season 0, which still counts as playing, and
        // a6 has progress in another event.
        friendInfo = Json{
            {"friendInfo",
             {{"a1", {{"season", 3}, {"userData", {{"eventSummaryState", Summary("fair", 100, now)}}}}},
              {"a2", {{"season", 3}, {"userData", Json::array()}}},
              {"a3", Json::object()},
              {"a4", {{"season", 0}}},
              {"a5", {{"season", 5}, {"userData", {{"eventSummaryState", Summary("fair", 50, now)}}}}},
              {"a6", {{"season", 4}, {"userData", {{"eventSummaryState", Summary("other", 90, now)}}}}}}}};
    }
    ~FacebookBoardsTest() override {
        // The services go first, and the driver steps once more, while social and World still
        // exist: members and bases are destroyed after this body.
        Engine::Node::Destroy(node);
        driver.Step();
    }

    template <class Service>
    std::vector<std::pair<std::string, int>> Board(Service* service) {
        // Returns name and rank in board order. Either callback ends the wait, so a failed request
        // shows up as an empty list.
        std::vector<std::pair<std::string, int>> rows;
        bool done = false;
        service->RequestLeaderboardEntries(
            [&](const auto&, const LeaderboardResults& results) {
                for (const auto& entry : *results.entries)
                    rows.emplace_back(entry->player()->displayName(), entry->rank);
                done = true;
            },
            [&](const auto&) { done = true; }, LeaderboardDateTargets::UtcNow);
        for (int i = 0; i < 8 && !done; ++i) {
            // The step comes before the reply so that the request has reached the backend by the
            // time it is answered.
            driver.Step();
            backend.Reply("friends", friendInfo);
        }
        return rows;
    }

    ScriptedSocial social;
    Json friendInfo;
    Engine::Node* node = nullptr;
    FacebookLeaderboardService* friends = nullptr;
    FacebookEventLeaderboardService* event = nullptr;
};

TEST_F(FacebookBoardsTest, TheFriendsBoardListsFriendsWhoPlayBySeasonAndStoresTheirCount) {
    user->eventSummaryState()->SetProgress(10);
    const auto rows = Board(friends);
    // By season (the player is in season 2); a friend the server does not know, or
    // without a season, is left out;
    // the friend who shares the player's name keeps a row of their own.
    const std::vector<std::string> expected = {"Sam", "Eve", "Ann", "Bob", "Sam", "Dee"};
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row.first);
    // The seasons behind this order are 5, 4, 3, 3, 2 and 0; the first Sam is the friend and the
    // second is the player.
    EXPECT_EQ(names, expected);
    ASSERT_EQ(backend.held.size(), 0u);
    // Five and not six, because Cy has no season, and the player's own row is not counted.
    EXPECT_EQ(user->facebookConnectState()->friendsCount(), 5);
}

TEST_F(FacebookBoardsTest, TheEventBoardKeepsOnlyFriendsWithProgressInThePlayersEvent) {
    // 75 lies between Ann's 100 and the friend Sam's 50, so the player must come second. Eve's 90
    // would beat it, but it was made in another event.
    user->eventSummaryState()->SetProgress(75);
    const auto rows = Board(event);
    const std::vector<std::pair<std::string, int>> expected = {{"Ann", 1}, {"Sam", 2}, {"Sam", 3}};
    EXPECT_EQ(rows, expected);
    // The friends list is fetched once for both boards.
    EXPECT_EQ(social.friendRequests, 1);
    EXPECT_EQ(backend.Asked("friends"), 1);
}

TEST_F(FacebookBoardsTest, NoFriendsMeansNoServerCallAndABoardOfThePlayerAlone) {
    social.friends.clear();
    const auto rows = Board(friends);
    // The single row is the player's own: an empty friends list is a valid board and not an error.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(backend.Asked("friends"), 0);
    EXPECT_EQ(user->facebookConnectState()->friendsCount(), 0);
}

TEST_F(FacebookBoardsTest, ALogOutMakesTheNextRequestFetchTheFriendsAgain) {
    Board(friends);
    social.loggedOutEvent.Invoke();
    Board(friends);
    // A second request to the social side shows that the list kept from the first board was
    // dropped.
    EXPECT_EQ(social.friendRequests, 2);
}

TEST_F(FacebookBoardsTest, TheFriendsRecordsSurviveHostileReplies) {
    // The replies go wrong one level deeper at a time: the root, the friendInfo value, a friend's
    // record, a season that is text, then a season too large for an int beside a summary that is a
    // number. None may throw or yield event data.
    for (const Json& reply :
         {Json::array(), Json{{"friendInfo", 5}}, Json{{"friendInfo", {{"a1", "text"}}}},
          Json{{"friendInfo", {{"a1", {{"season", "x"}}}}}},
          Json{{"friendInfo", {{"a1", {{"season", 1e300}, {"userData", {{"eventSummaryState", 7}}}}}}}}}) {
        const auto records = FacebookLeaderboardUtils::GenerateGameUsers(reply);
        for (const auto& record : records)
            EXPECT_FALSE(record.HasEventData()) << reply.dump();
    }
    // The fallback is for a missing key only. A key that is present with the wrong kind of value
    // reads as 0, not as -1.
    EXPECT_EQ(FacebookLeaderboardUtils::TryGetInt(Json{{"season", "x"}}, "season", -1), 0);
    EXPECT_EQ(FacebookLeaderboardUtils::TryGetInt(Json::object(), "season", -1), -1);
}

TEST_F(FacebookBoardsTest, TheUnifiedBoardRanksOnlyTheBucketAndDropsThePlayersOwnFriendEntry) {
    auto* global = node->AddComponent<GlobalLeaderboardService>();
    auto* unified = node->AddComponent<UnifiedLeaderboardService>();
    unified->global = global;
    unified->friends = friends;
    unified->friendsEvent = event;
    // Marked as bucketed so that the global service asks for the bucket without a remote save
    // first.
    user->eventSummaryState()->SetHasBeenBucketed(true);
    user->eventSummaryState()->SetProgress(20);
    driver.Step();
    std::vector<std::pair<std::string, int>> rows;
    bool done = false;
    unified->RequestLeaderboardEntries(
        [&](const auto&, const LeaderboardResults& results) {
            for (const auto& entry : *results.entries)
                rows.emplace_back(entry->player()->displayName(), entry->rank);
            done = true;
        },
        [&](const auto&) { done = true; }, LeaderboardDateTargets::UtcNow);
    for (int i = 0; i < 10 && !done; ++i) {
        driver.Step();
        // The replies are offered in every round because the requests do not all go out together:
        // the bucket is asked for after the name is known.
        backend.Reply("username", Json{{"username", "Player7"}});
        backend.Reply("bucket", Bucket(0, "fair", start, end, {Row("Player2", 60, 0, now)}));
        backend.Reply("friends", friendInfo);
    }
    ASSERT_TRUE(done);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Ann", -1}, {"Player2", 1}, {"Sam", -1}, {"Me", 2}};
    // Sorted by progress: 100, 60, 50, 20. Friends carry rank -1 and use up no place, so Player2
    // is 1 and the player is 2 although two friends stand between and above them.
    EXPECT_EQ(rows, expected);

    // A log-out drops the global board's provider too: the name is asked again.
    social.loggedOutEvent.Invoke();
    EXPECT_EQ(global->playerProvider(), nullptr);
}

}  // namespace

}  // namespace facebook_leaderboards_test
