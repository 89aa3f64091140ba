/*
 * Checks the board shown once an event is over, whose final bucket is fetched from the server and
 * then kept in a registry file. There are two layers to tell apart: ClearCachedData drops what the
 * service holds in memory, while the registry survives that and, through its file, a new service
 * as well. Make stands for a restart, and the counts in backend.asked show which layer gave the
 * answer.
 */
#include "leaderboards/GlobalResultsLeaderboardService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Files.h"
#include "engine/Node.h"
#include "leaderboards/LeaderboardTesting.h"

namespace final_results_test {

namespace {

using namespace Leaderboards;
using namespace LeaderboardTesting;
using Engine::DateTime;

class FinalResultsTest : public ::testing::Test, public World {
protected:
    FinalResultsTest() { Make(); }
    ~FinalResultsTest() override {
        Engine::Node::Destroy(node);
        driver.Step();
    }
    // A new service, as after a restart: its registry is read from the file.
    void Make() {
        // The node is null on the first call, made from the constructor. Later calls destroy the
        // old service first, but the data folder belongs to the driver and keeps its files.
        if (node)
            Engine::Node::Destroy(node);
        node = Engine::Node::Create("Services");
        service = node->AddComponent<GlobalResultsLeaderboardService>();
        driver.Step();
    }

    std::optional<LeaderboardResults> Request(std::optional<LeaderboardServiceError>* error = nullptr) {
        // The callbacks own their slots jointly with this function, so one that runs after the
        // return still writes to live memory.
        auto results = std::make_shared<std::optional<LeaderboardResults>>();
        auto failed = std::make_shared<std::optional<LeaderboardServiceError>>();
        service->RequestLeaderboardEntries(
            [results](const auto&, const LeaderboardResults& r) { *results = r; },
            [failed](const LeaderboardServiceError& e) { *failed = e; },
            LeaderboardDateTargets::EventEndTime);
        // The name has to be answered before the final bucket is asked for, hence several rounds.
        // No result after them means the request failed or was never answered, and the error
        // argument tells which.
        for (int i = 0; i < 6; ++i) {
            driver.Step();
            backend.Reply("username", Json{{"username", "Player7"}});
            backend.Reply("final", finalReply);
        }
        if (error)
            *error = *failed;
        return *results;
    }

    // Player7 is the player's server name, given by the username reply. Player1 and Player7
    // reported at the end itself, so their amounts stand; Player9 reported earlier and is
    // projected. Tests edit this reply before calling Request.
    Json finalReply =
        Bucket(2, "fair", start, end,
               {Row("Player1", 100, 1, end), Row("Player7", 300, 1, end), Row("Player9", 200, 5, now)}, 20);
    Engine::Node* node = nullptr;
    GlobalResultsLeaderboardService* service = nullptr;
};

TEST_F(FinalResultsTest, TheFinalBucketIsFetchedOnceCachedAndReadBackAfterARestart) {
    const auto results = Request();
    ASSERT_TRUE(results && results->HasResults());
    EXPECT_EQ(backend.Asked("final"), 1);
    EXPECT_EQ(backend.eventIds, std::vector<std::string>{"fair"});
    EXPECT_EQ(results->activeEntry->player()->displayName(), "Me");
    EXPECT_DOUBLE_EQ(results->activeEntry->eventProgress, 300) << "the player's final row";
    // The 20 comes from the reply, and differs from the size of 50 used elsewhere in these tests.
    EXPECT_EQ(results->maxBucketSize, 20);
    ASSERT_EQ(results->entries->size(), 3u);
    // Player9 reported two days before the end at 5 a second: projected to the end, first.
    EXPECT_EQ(results->entries->at(0)->player()->displayName(), "Player9");
    EXPECT_EQ(results->activeEntry->rank, 2);

    service->ClearCachedData();
    ASSERT_TRUE(Request());
    EXPECT_EQ(backend.Asked("final"), 1) << "a new provider answers from the registry";
    EXPECT_EQ(backend.Asked("username"), 1) << "and the name from the registry";

    // Unlike ClearCachedData, this also replaces the registry object, so the answer has to come
    // from the file.
    Make();
    const auto again = Request();
    ASSERT_TRUE(again && again->HasResults());
    EXPECT_EQ(backend.Asked("final"), 1);
    EXPECT_EQ(again->maxBucketSize, 20) << "the bucket's size is kept: a restart pays the same tiers";
    EXPECT_EQ(again->activeEntry->rank, 2);
    EXPECT_TRUE(
        Engine::Files::Exists(driver.dataFolder() + "/leaderboardCacheRegistry-debug-decrypted.json"));
}

TEST_F(FinalResultsTest, ResultsOfAnotherEventAreRefusedAndNothingIsCached) {
    finalReply["eventId"] = "other";
    std::optional<LeaderboardServiceError> error;
    EXPECT_FALSE(Request(&error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->HasServiceError());
    EXPECT_EQ(error->message(), "Results do not match users current event.");
    // A lookup that finds nothing returns a bucket with an empty event id, which is how a miss is
    // recognised.
    EXPECT_TRUE(service->registry().TryGetBucket("fair", uid).eventId().empty());

    finalReply["eventId"] = "fair";
    service->ClearCachedData();
    EXPECT_TRUE(Request());
    EXPECT_EQ(backend.Asked("final"), 2) << "a failure is asked again";
}

TEST_F(FinalResultsTest, TwoAccountsKeepTheirOwnEntriesAndClearFetchesAgain) {
    ASSERT_TRUE(Request());
    // The registry is keyed by event and account together, so the same event under another account
    // is a miss and is fetched again.
    uid = "account-2";
    service->ClearCachedData();
    ASSERT_TRUE(Request());
    EXPECT_EQ(backend.Asked("final"), 2);
    EXPECT_EQ(service->registry().entries().size(), 2u);

    // Both layers have to be cleared: with either one left, the board could be answered without
    // asking the server.
    service->registry().Clear();
    service->ClearCachedData();
    ASSERT_TRUE(Request());
    EXPECT_EQ(backend.Asked("final"), 3);
}

TEST_F(FinalResultsTest, APlayerMissingFromTheFinalBucketStaysOnTheBoardWithNothing) {
    // Index 1 is Player7, the player's own row. The two rows left take ranks 1 and 2, and the
    // player is added behind them with no progress.
    finalReply["bucketData"].erase(1);
    const auto results = Request();
    ASSERT_TRUE(results && results->HasResults());
    EXPECT_EQ(results->entries->back()->player()->displayName(), "Me");
    EXPECT_EQ(results->activeEntry->eventProgress, 0);
    EXPECT_EQ(results->activeEntry->rank, 3);
}

TEST_F(FinalResultsTest, ATamperedOrForeignRegistryFileIsAnEmptyRegistry) {
    ASSERT_TRUE(Request());
    const std::string path = driver.dataFolder() + "/leaderboardCacheRegistry.json";
    ASSERT_TRUE(Engine::Files::Exists(path));
    std::string text = Engine::Files::ReadAll(path).value_or("");
    // Swaps a single character in the middle, and the choice between A and B makes sure it really
    // changes whatever stood there.
    text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
    Engine::Files::WriteAtomic(path, text);
    // The running service has already read its registry, so only a new one meets the changed file.
    Make();
    EXPECT_TRUE(service->registry().entries().empty());

    // A readable registry whose contents are hostile is refused whole.
    for (const Json& hostile :
         {Json{{"_registry", "x"}}, Json{{"_registry", Json::array({Json{{"_eventId", 1}}})}},
          Json{{"_registry",
                Json::array({Json{
                    {"_eventId", "e"}, {"_userId", "u"}, {"bucketData", Json{{"_bucketId", 1.5}}}}})}}}) {
        // The three cases are a registry that is text, an event id that is a number, and a bucket
        // id of 1.5. One bad entry refuses the whole registry instead of being skipped, unlike a
        // bad row in a server reply.
        EXPECT_THROW(LeaderboardCacheRegistry::FromJson(hostile), std::exception) << hostile.dump();
    }
}

}  // namespace

}  // namespace final_results_test
