/*
 * Checks the live global board from its parts up to the service: the projection of an entry's
 * progress, the sort order, the parsing of a bucket reply, and then whole requests. A request
 * first asks for the player's server name, saves remotely if the player was never bucketed, and
 * then asks for the bucket. The backend holds what it is asked until the test replies or fails it,
 * so the driver steps between replies let the service reach its next stage. Counts of requests and
 * of remote saves show what was reused and what was asked again.
 */
#include "leaderboards/GlobalLeaderboardService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Node.h"
#include "engine/testing/LogCapture.h"
#include "leaderboards/LeaderboardTesting.h"

namespace global_leaderboard_test {

namespace {

using namespace Leaderboards;
using namespace LeaderboardTesting;
using Key = BackendError::BackendErrorTypeKey;
using Engine::DateTime;
using Engine::TimeSpan;

// A player whose report is fully chosen by the test: amount, rate, time of the report and bonus.
// By default there is no bonus.
class Fixed : public AbstractPlayer {
public:
    Fixed(std::string name, double cash, double perSecond, DateTime updated, DateTime bonusEnd = DateTime(),
          double bonus = 0)
        : _name(std::move(name)),
          _cash(cash),
          _perSecond(perSecond),
          _updated(updated),
          _bonusEnd(bonusEnd),
          _bonus(bonus) {}
    std::optional<std::string> name() const override { return _name; }
    std::string displayName() const override { return _name; }
    double lifeTimeCashEarned() const override { return _cash; }
    double cashPerSecond() const override { return _perSecond; }
    DateTime updated() const override { return _updated; }
    DateTime adBonusEndTime() const override { return _bonusEnd; }
    double adBonusValue() const override { return _bonus; }
    DateTime eventEndDate() const override { return DateTime(); }

private:
    std::string _name;
    double _cash, _perSecond;
    DateTime _updated, _bonusEnd;
    double _bonus;
};

TEST(LeaderboardEntryTest, ProgressIsProjectedFromTheLastReportAndAChangeIsAnnounced) {
    const DateTime report(2027, 1, 1, 12, 0, 0);
    struct Case {
        const char* name;
        DateTime bonusEnd;
        double bonus;
        DateTime target;
        double expected;
    };
    // The reported rate already includes the bonus, so the rate is divided once the bonus ends. In
    // the second case 30 seconds at 10 give 300 and 30 seconds at 5 give 150, hence 1450. A target
    // before the report takes nothing away, and the reported 1000 stands.
    const Case cases[] = {
        {"a minute at 10 a second", DateTime(), 0, report + TimeSpan::FromSeconds(60), 1600},
        {"half the minute under a bonus of 2", report + TimeSpan::FromSeconds(30), 2,
         report + TimeSpan::FromSeconds(60), 1450},
        {"a target before the report", DateTime(), 0, report - TimeSpan::FromSeconds(60), 1000},
    };
    for (const auto& c : cases) {
        LeaderboardEntry entry(std::make_shared<Fixed>("a", 1000, 10, report, c.bonusEnd, c.bonus));
        // The first projection counts as a change in all three cases, since a new entry does not
        // yet hold the projected value. The second, to the same target, must leave the count at 1.
        int changes = 0;
        auto watch = entry.OnEventProgressChanged.Subscribe([&changes] { ++changes; });
        entry.RecalculateEventProgress(c.target);
        EXPECT_DOUBLE_EQ(entry.eventProgress, c.expected) << c.name;
        entry.RecalculateEventProgress(c.target);
        EXPECT_EQ(changes, 1) << c.name << ": a projection that did not change raises nothing";
    }
}

TEST(LeaderboardEntryTest, EqualProgressIsOrderedByDisplayName) {
    LeaderboardSortComparer comparer;
    LeaderboardEntry bea(std::make_shared<Fixed>("Bea", 0, 0, DateTime()));
    LeaderboardEntry abe(std::make_shared<Fixed>("abe", 0, 0, DateTime()));
    LeaderboardEntry rich(std::make_shared<Fixed>("Zed", 0, 0, DateTime()));
    // Equal progress makes the name decide. Letter case is ignored: by plain character codes the
    // capital B of Bea would come before the small a of abe.
    bea.eventProgress = abe.eventProgress = 5;
    rich.eventProgress = 6;
    EXPECT_LT(comparer.Compare(&abe, &bea), 0);
    EXPECT_GT(comparer.Compare(&bea, &abe), 0);
    // A negative result puts the first argument higher on the board. Zed comes last by name, so it
    // is the larger progress that places it first.
    EXPECT_LT(comparer.Compare(&rich, &abe), 0);
    // A null entry sorts ahead of a real one and is not dereferenced.
    EXPECT_LT(comparer.Compare(nullptr, &abe), 0);
}

TEST(BucketReplyTest, HeaderKeysAreRequiredAndABadRowIsSkipped) {
    const DateTime start(2027, 1, 1), end(2027, 1, 4);
    Json good = Bucket(3, "fair", start, end, {Row("ann", 10, 1, start), Row("bob", 20, 2, start)});
    good["bucketData"][1]["adBonusValue"] = 3;
    // The row without a name and the bare text after it are the two that must be dropped. Four of
    // the six rows remain, so dee is found at index 2 and eve at index 3.
    Json rowWithoutName = Row("cy", 1, 1, start);
    rowWithoutName.erase("name");
    good["bucketData"].push_back(rowWithoutName);
    good["bucketData"].push_back("not a row");
    Json negative = Row("dee", -50, -1, start);
    good["bucketData"].push_back(negative);
    // Extreme values do not cost a row its place: ticks beyond the 64-bit range, negative ticks
    // and a fractional bonus are each brought into range.
    good["bucketData"].push_back(Json{{"name", "eve"},
                                      {"cashPerSecond", 1},
                                      {"lifeTimeCashEarned", 1e300},
                                      {"updatedAt", Json{{"~dateTicks", 9.9e30}}},
                                      {"adBonusEndTime", Json{{"~dateTicks", -4}}},
                                      {"adBonusValue", 7.9}});

    // Capturing starts before the parse, since the warning about the nameless row is logged during
    // it.
    Engine::Testing::LogCapture log;
    const std::optional<BucketData> bucket = GlobalLeaderboardServiceUtils::GetBucketData(good);
    ASSERT_TRUE(bucket);
    EXPECT_EQ(bucket->bucketId(), 3);
    EXPECT_EQ(bucket->MaxBucketSize, 50);
    ASSERT_EQ(bucket->playerData().size(), 4u);
    EXPECT_EQ(bucket->playerData()[0].adBonusValue(), 0) << "null reads as no bonus";
    EXPECT_EQ(bucket->playerData()[1].adBonusValue(), 3);
    EXPECT_EQ(bucket->playerData()[2].name(), "dee");
    EXPECT_EQ(bucket->playerData()[2].lifeTimeCashEarned(), 0) << "a negative amount is no amount";
    EXPECT_EQ(bucket->playerData()[3].adBonusValue(), 7) << "a fraction is cut toward zero";
    EXPECT_EQ(bucket->playerData()[3].updatedTicks(), DateTime::MaxTicks)
        << "ticks past the dates are clamped";
    EXPECT_EQ(bucket->playerData()[3].adBonusEndTimeTicks(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "Error parsing leaderboardResults player. Continue parsing. no name"));

    // Header fields are stricter than rows: one missing or mistyped key refuses the whole reply.
    // Each round starts from a fresh copy of the good reply, so one key is broken at a time.
    for (const char* key : {"bucketId", "maxBucketSize", "eventId", "eventStartDate", "eventEndDate"}) {
        Json broken = good;
        broken.erase(key);
        EXPECT_FALSE(GlobalLeaderboardServiceUtils::GetBucketData(broken)) << key << " missing";
        // The event id is the one text among these keys, so a number is its wrong kind, while text
        // is wrong for the others.
        broken[key] = std::string(key) == "eventId" ? Json(5) : Json("text");
        EXPECT_FALSE(GlobalLeaderboardServiceUtils::GetBucketData(broken)) << key << " of the wrong kind";
    }
    Json noRows = good;
    noRows.erase("bucketData");
    // Missing rows are told apart from a malformed reply: the result is present but has an empty
    // event id, whereas a root that is no object gives no result at all.
    const auto empty = GlobalLeaderboardServiceUtils::GetBucketData(noRows);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->eventId().empty()) << "a reply without rows is no bucket";
    EXPECT_FALSE(GlobalLeaderboardServiceUtils::GetBucketData(Json::array()));
}

class GlobalBoardTest : public ::testing::Test, public World {
protected:
    GlobalBoardTest() {
        node = Engine::Node::Create("Services");
        service = node->AddComponent<GlobalLeaderboardService>();
        // One step lets the new service start before a test sends it requests.
        driver.Step();
    }
    ~GlobalBoardTest() override {
        Engine::Node::Destroy(node);
        driver.Step();
    }

    // Event fair with the fixture's dates, so the bucket matches the event the player is in.
    Json Reply(std::vector<Json> rows) { return Bucket(4, "fair", start, end, std::move(rows)); }

    // Entries of a request, once answered.
    std::optional<LeaderboardResults> RequestEntries(
        LeaderboardDateTargets target, std::optional<LeaderboardServiceError>* error = nullptr) {
        // The answer does not come from this call, which returns before the backend has replied.
        // It lands in pending, at the index of the request: the first call fills pending[0], the
        // second pending[1].
        auto results = std::make_shared<std::optional<LeaderboardResults>>();
        service->RequestLeaderboardEntries([results](const std::shared_ptr<GlobalLeaderboardPlayerProvider>&,
                                                     const LeaderboardResults& r) { *results = r; },
                                           [error](const LeaderboardServiceError& e) {
                                               // The error is written straight into the test's own
                                               // variable, which therefore has to live until the
                                               // request has ended.
                                               if (error)
                                                   *error = e;
                                           },
                                           target);
        pending.push_back(results);
        return std::nullopt;
    }

    Engine::Node* node = nullptr;
    GlobalLeaderboardService* service = nullptr;
    std::vector<std::shared_ptr<std::optional<LeaderboardResults>>> pending;
};

TEST_F(GlobalBoardTest, AnUnbucketedPlayerSavesFirstThenSeesTheBucketRankedWithMeInPlaceOfTheirRow) {
    // 500 equals Player5's amount and differs from the 1 in the player's own server row, so the
    // test covers both the tie and the use of live progress.
    user->eventSummaryState()->SetProgress(500);
    user->eventSummaryState()->SetCashPerSecond(1);
    RequestEntries(LeaderboardDateTargets::UtcNow);
    driver.Step();
    // Reply returns how many held requests it answered, so the 1 also proves that the name was
    // asked for, and once.
    ASSERT_EQ(backend.Reply("username", Json{{"username", "Player7"}}), 1);
    driver.Step(2);
    EXPECT_EQ(remoteSaves, 1) << "a player never bucketed is saved remotely first";
    ASSERT_EQ(backend.Reply("bucket", Reply({Row("Player3", 900, 0, now), Row("Player7", 1, 0, now),
                                             Row("Player5", 500, 0, now), Row("Player1", 100, 0, now)})),
              1);
    driver.Step(2);
    ASSERT_TRUE(pending[0]->has_value());
    const LeaderboardResults& results = **pending[0];
    ASSERT_TRUE(results.HasResults());
    ASSERT_EQ(results.entries->size(), 4u) << "the player's row is the player, once";
    EXPECT_EQ(results.activeEntry->player()->displayName(), "Me");
    EXPECT_DOUBLE_EQ(results.activeEntry->eventProgress, 500) << "the live progress, not the server's copy";
    std::vector<std::pair<std::string, int>> order;
    for (const auto& entry : *results.entries)
        order.emplace_back(entry->player()->displayName(), entry->rank);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Player3", 1}, {"Me", 2}, {"Player5", 3}, {"Player1", 4}};
    // Me precedes Player5 at 500 because of the name, and the tie still gets two ranks, 2 and 3,
    // not a shared one.
    EXPECT_EQ(order, expected) << "equal progress by name, dense ranks";
    EXPECT_TRUE(user->eventSummaryState()->hasBeenBucketed());
    EXPECT_EQ(results.maxBucketSize, 50);

    // A new provider (after the caches are cleared) asks again, without a save.
    service->ClearCachedData();
    // The player now counts as bucketed, so the count of remote saves has to stay at 1.
    RequestEntries(LeaderboardDateTargets::UtcNow);
    driver.Step();
    backend.Reply("username", Json{{"username", "Player7"}});
    driver.Step(2);
    backend.Reply("bucket", Reply({}));
    driver.Step(2);
    EXPECT_EQ(remoteSaves, 1);
    ASSERT_TRUE(pending[1]->has_value());
    EXPECT_EQ((*pending[1])->entries->size(), 1u) << "an empty bucket still holds the player";
}

TEST_F(GlobalBoardTest, AFailedRemoteSaveEndsTheRequestWithItsMessageAndAsksNoBucket) {
    // Set before the request, because the save is started as soon as the name is known.
    saveError = "the cloud is down";
    std::optional<LeaderboardServiceError> error;
    RequestEntries(LeaderboardDateTargets::UtcNow, &error);
    driver.Step();
    backend.Reply("username", Json{{"username", "Player7"}});
    driver.Step(3);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "the cloud is down");
    // Without a successful save the bucket must not be asked for, and the three steps above leave
    // time for a request that should not come.
    EXPECT_EQ(backend.Asked("bucket"), 0);
}

TEST_F(GlobalBoardTest, AFullBucketIsAskedForAgainThreeTimesASecondApart) {
    user->eventSummaryState()->SetHasBeenBucketed(true);
    // Three refusals are still followed by a fourth request that succeeds; a fourth refusal ends
    // the request. Both rounds therefore see four requests, one first try and three more.
    for (const int fulls : {3, 4}) {
        service->ClearCachedData();
        // The count is cleared along with the service's cache, so that the second round starts
        // afresh.
        backend.asked.clear();
        std::optional<LeaderboardServiceError> error;
        RequestEntries(LeaderboardDateTargets::UtcNow, &error);
        driver.Step();
        backend.Reply("username", Json{{"username", "Player7"}});
        for (int i = 0; i < fulls; ++i) {
            driver.Step(2);
            ASSERT_EQ(backend.Fail("bucket", Key::BUCKET_FULL), 1) << "attempt " << i;
            // Slightly more than the one-second wait, so the next attempt is due and can be failed
            // in the following pass.
            driver.Advance(1.05);
        }
        driver.Step(2);
        if (fulls == 3) {
            EXPECT_EQ(backend.Reply("bucket", Reply({Row("Player2", 5, 0, now)})), 1);
            driver.Step(2);
            EXPECT_EQ(backend.Asked("bucket"), 4);
            EXPECT_FALSE(error);
            ASSERT_TRUE(pending.back()->has_value());
            // Player2 and the player, who is added although the reply has no row for them.
            EXPECT_EQ((*pending.back())->entries->size(), 2u);
        } else {
            EXPECT_EQ(backend.Asked("bucket"), 4) << "no fifth request";
            ASSERT_TRUE(error);
            ASSERT_TRUE(error->HasBackendError());
            // When the attempts are used up, the last backend error is passed on, so the caller
            // can still tell a full bucket from another failure.
            EXPECT_EQ(error->backendError()->errorType, Key::BUCKET_FULL);
        }
    }
}

TEST_F(GlobalBoardTest, AKilledFeatureIsSwitchedOffWithoutARetry) {
    user->eventSummaryState()->SetHasBeenBucketed(true);
    std::optional<LeaderboardServiceError> error;
    RequestEntries(LeaderboardDateTargets::UtcNow, &error);
    driver.Step();
    backend.Reply("username", Json{{"username", "Player7"}});
    driver.Step(2);
    backend.Fail("bucket", Key::FEATURE_KILLED);
    // Twice the wait that follows a full bucket, so a retry would have been seen by now.
    driver.Advance(2);
    EXPECT_FALSE(features[FeatureSettings::Feature::NonFriendLeaderboardEnabled]);
    EXPECT_EQ(backend.Asked("bucket"), 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Error fetching global leaderboards.");
}

TEST_F(GlobalBoardTest, TheBucketWaitsUntilTheRewardedBoardHasBeenIntroduced) {
    user->SetHasSeenRewardedLeaderboardFTUE(false);
    user->eventSummaryState()->SetHasBeenBucketed(true);
    RequestEntries(LeaderboardDateTargets::UtcNow);
    driver.Step();
    backend.Reply("username", Json{{"username", "Player7"}});
    // The request is neither refused nor dropped in these five seconds; it waits.
    driver.Advance(5);
    EXPECT_EQ(backend.Asked("bucket"), 0);
    // The waiting request goes on by itself once the flag is set: no second RequestEntries call is
    // made.
    user->SetHasSeenRewardedLeaderboardFTUE(true);
    driver.Step(2);
    EXPECT_EQ(backend.Asked("bucket"), 1);
}

TEST_F(GlobalBoardTest, RequestsJoinTheOneUnderWayAndEachDateTargetGetsItsOwnProjection) {
    user->eventSummaryState()->SetHasBeenBucketed(true);
    int providers = 0;
    std::shared_ptr<GlobalLeaderboardPlayerProvider> first, second;
    // Both requests are made before any reply, so the second finds the first still under way. They
    // must end with the same provider object, not with two equal ones.
    service->RequestPlayerProvider([&](const auto& p) { first = p, ++providers; }, [](const auto&) {});
    service->RequestPlayerProvider([&](const auto& p) { second = p, ++providers; }, [](const auto&) {});
    driver.Step();
    EXPECT_EQ(backend.Reply("username", Json{{"username", "Player7"}}), 1) << "one name request for both";
    driver.Step(2);
    ASSERT_EQ(providers, 2);
    EXPECT_EQ(first, second);

    // Two targets share one bucket reply but not their entries: pending[0] is projected to the
    // event's end and pending[1] to now.
    RequestEntries(LeaderboardDateTargets::EventEndTime);
    RequestEntries(LeaderboardDateTargets::UtcNow);
    driver.Step(2);
    ASSERT_EQ(backend.Reply("bucket", Reply({Row("Player2", 1000, 10, now)})), 1);
    driver.Step(2);
    ASSERT_TRUE(pending[0]->has_value() && pending[1]->has_value());
    const auto progressOf = [](const LeaderboardResults& results) {
        for (const auto& entry : *results.entries)
            if (entry->player()->displayName() == "Player2")
                return entry->eventProgress;
        // No row in these boards has negative progress, so a missing Player2 fails the comparison
        // instead of passing as 0.
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(progressOf(**pending[1]), 1000) << "now: the report itself";
    EXPECT_DOUBLE_EQ(progressOf(**pending[0]), 1000 + 10 * (end - now).TotalSeconds())
        << "projected to the end";

    // A cached board is re-projected at the next request, in place.
    const auto entries = (*pending[1])->entries;
    // A minute at 10 a second turns 1000 into 1600. The entries list is the same object as before,
    // so the earlier result in pending[1] changes too, which is why its 1000 is checked above.
    now = now + TimeSpan::FromSeconds(60);
    RequestEntries(LeaderboardDateTargets::UtcNow);
    driver.Step(2);
    ASSERT_TRUE(pending[2]->has_value());
    EXPECT_EQ((*pending[2])->entries, entries);
    EXPECT_DOUBLE_EQ(progressOf(**pending[2]), 1600);
    EXPECT_EQ(backend.Asked("bucket"), 1);
}

TEST_F(GlobalBoardTest, ARemoteSaveInTheEventAsksForTheBucketOncePerRun) {
    // Three saves that must not ask for a bucket: one not remote, one with an error, and one
    // outside the event. Each misses a single condition.
    saveCompleted.Invoke("", false);
    saveCompleted.Invoke("failed", true);
    inEvent = false;
    saveCompleted.Invoke("", true);
    EXPECT_EQ(backend.Asked("bucket"), 0);
    inEvent = true;
    saveCompleted.Invoke("", true);
    // The second good save adds nothing, since the first has already asked. There is no driver
    // step in between, so the request is made inside Invoke itself.
    saveCompleted.Invoke("", true);
    EXPECT_EQ(backend.Asked("bucket"), 1);
    backend.Reply("bucket", Reply({}));
    // The reply marks the player as bucketed although no board was requested, so a later board
    // needs no remote save first.
    EXPECT_TRUE(user->eventSummaryState()->hasBeenBucketed());
}

}  // namespace

}  // namespace global_leaderboard_test
