/*
 * Covers the state kept about a timed event: its identity, the player's progress and income, the
 * advert bonus, and the lists loaded for it. Projected cash is checked both through the summary
 * and through the free function that takes the same figures as arguments. Loaders are passed in by
 * the tests, which lets them count the calls or throw in place of a real asset load. The last test
 * sends the summary and the server cache through the store's saved text and back.
 */
#include "player/records/EventSummaryState.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"
#include "player/records/EventServerCache.h"
#include "player/records/EventSummaryUtils.h"

namespace event_summary_state_test {

namespace {

using Engine::DateTime;
using Engine::TimeSpan;

// The moment of the last update, from which the other times in the summary and seconds tests are
// measured.
const DateTime kUpdated(2026, 4, 1, 12, 0, 0, Engine::DateTimeKind::Utc);

// Negative seconds give a time before the update.
DateTime After(double seconds) {
    return kUpdated + TimeSpan::FromSeconds(seconds);
}

// The thresholds can be set after construction, so a test can recognise which list an answer came
// from.
class FakeMilestones : public EventSummaryState::MilestoneList {
public:
    std::vector<double> GetThresholds() const override { return thresholds; }
    std::vector<double> thresholds;
};

class FakeTiers : public EventSummaryState::RewardTiers {
public:
    bool HasRewards() const override { return true; }
};

// A projected milestone of -1 means none, since 0 would be a real value. The bonus value starts at
// 2, and an unset time is MinValue.
TEST(EventSummaryState, AFreshSummaryIsNotCreated) {
    auto summary = std::make_shared<EventSummaryState>();
    EXPECT_FALSE(summary->isCreated());
    EXPECT_EQ(summary->projectedMilestoneProgress(), -1);
    EXPECT_EQ(summary->adBonusValue(), 2);
    EXPECT_EQ(summary->adBonusEndTime(), DateTime::MinValue());
    EXPECT_FALSE(summary->IsForCurrentEvent(std::nullopt));
}

// Each field is first given a value different from its default, so anything the second Create
// leaves behind shows up below.
TEST(EventSummaryState, CreateAfterAnEarlierEventForgetsEverythingOfIt) {
    auto summary = std::make_shared<EventSummaryState>();
    summary->Create("spring", "springMilestones", "springRewards");
    summary->SetProgress(500);
    summary->SetProjectedMilestoneProgress(3);
    summary->SetLiquor(4);
    summary->SetConvertedLiquor(5);
    summary->SetCashPerSecond(6);
    summary->SetUpdatedAt(kUpdated);
    summary->SetEventEndTime(After(100));
    summary->SetAdBonusEndTime(After(10));
    summary->SetAdBonusValue(3);
    summary->SetHasBeenBucketed(true);
    summary->SetHasCollectedRewards(true);
    summary->SetHasCollectedLeaderboardRewards(true);
    summary->SetHasViewedLeaderboard(true);
    int loads = 0;
    const auto load = [&](const std::string&) {
        ++loads;
        return std::make_shared<FakeMilestones>();
    };
    // Fills the cache for the first event, so the count at the end can show whether it was
    // dropped.
    summary->milestoneList(load);

    summary->Create("summer", "summerMilestones", "summerRewards");
    EXPECT_TRUE(summary->isCreated());
    EXPECT_EQ(summary->eventID(), "summer");
    EXPECT_EQ(summary->milestoneListPath(), "summerMilestones");
    EXPECT_EQ(summary->leaderboardRewardsPath(), "summerRewards");
    EXPECT_EQ(summary->progress(), 0);
    EXPECT_EQ(summary->projectedMilestoneProgress(), -1);
    EXPECT_EQ(summary->liquor(), 0);
    EXPECT_EQ(summary->convertedLiquor(), 0);
    EXPECT_EQ(summary->cashPerSecond(), 0);
    EXPECT_EQ(summary->updatedAt(), DateTime::MinValue());
    EXPECT_EQ(summary->eventEndTime(), DateTime::MinValue());
    EXPECT_EQ(summary->adBonusEndTime(), DateTime::MinValue());
    EXPECT_EQ(summary->adBonusValue(), 2);
    EXPECT_FALSE(summary->hasBeenBucketed());
    EXPECT_FALSE(summary->hasCollectedRewards());
    EXPECT_FALSE(summary->hasCollectedLeaderboardRewards());
    EXPECT_FALSE(summary->hasViewedLeaderboard());
    // One load for each event gives 2; a list kept over from the first event would leave the count
    // at 1.
    summary->milestoneList(load);
    EXPECT_EQ(loads, 2) << "the new event's list is loaded again";
}

// While a bonus is running at the update, the stored rate already includes it, so the seconds
// after its end count at the rate divided by the bonus value. With rate 10, value 2 and 40 of 100
// seconds under the bonus, that is 1000 + 400 + 300 = 1700. If the bonus was over by the update,
// the rate is used as it stands. A target before the update adds nothing.
TEST(EventSummaryState, TheProjectionCountsTheSecondsAfterTheBonusAtTheBaseRate) {
    struct Case {
        const char* name;
        DateTime bonusEnd;
        double lifetime;
        double rate;
        DateTime target;
        double expected;
    };
    const Case cases[] = {
        {"no bonus", DateTime::MinValue(), 1000, 5, After(100), 1500},
        {"bonus ends after 40 s", After(40), 1000, 10, After(100), 1000 + 40 * 10 + 60 * 5},
        {"bonus outlasts the target", After(500), 1000, 10, After(100), 2000},
        {"bonus ended before the update", After(-30), 1000, 5, After(100), 1500},
        {"target before the update", After(40), 1000, 10, After(-100), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto summary = std::make_shared<EventSummaryState>();
        // The bonus value is left at its default of 2, which matches the 2 passed to the free
        // function below.
        summary->SetUpdatedAt(kUpdated);
        summary->SetAdBonusEndTime(c.bonusEnd);
        summary->SetProgress(c.lifetime);
        summary->SetCashPerSecond(c.rate);
        EXPECT_EQ(summary->CalculateCash(c.target), c.expected);
        EXPECT_EQ(
            EventSummaryUtils::CalculateIdleCurrency(c.target, kUpdated, c.bonusEnd, c.lifetime, c.rate, 2),
            c.expected);
    }
}

// The pair holds the seconds with the bonus, then those without, counted from the update. Away for
// 100 seconds with the bonus ending at 40 gives 40 and 60; with the bonus ending at 400 but the
// end at 30, the split falls at 30 and gives 30 and 70.
TEST(EventSummaryUtils, MissedSecondsSplitAtTheEarlierOfTheBonusEndAndTheEnd) {
    struct Case {
        TimeSpan away;
        DateTime bonusEnd;
        DateTime end;
        std::pair<int32_t, int32_t> expected;
    };
    // Fractions are cut off, so 99.9 seconds count as 99, and a negative absence gives two zeros.
    // The 40000 days come to 3,456,000,000 seconds, above the 2,147,483,647 an int32_t can hold.
    const Case cases[] = {
        {TimeSpan::FromSeconds(-1), After(10), After(100), {0, 0}},
        {TimeSpan::FromSeconds(99.9), DateTime::MinValue(), After(100), {0, 99}},
        {TimeSpan::FromSeconds(100), After(40), After(100), {40, 60}},
        {TimeSpan::FromSeconds(100), After(400), After(30), {30, 70}},
        {TimeSpan::FromSeconds(100), After(-5), After(100), {0, 100}},
        // A span longer than an int of seconds saturates rather than wraps.
        {TimeSpan::FromDays(40000), DateTime::MinValue(), After(0), {0, std::numeric_limits<int32_t>::max()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventSummaryUtils::GetMissedSecondsInfo(c.away, c.bonusEnd, c.end, kUpdated), c.expected)
            << c.away.TotalSeconds();
}

// GetThresholds and milestoneList share one cached list, so two questions lead to a single load
// with the path given to Create.
TEST(EventSummaryState, TheMilestoneListIsLoadedOnceAndALoadErrorIsLogged) {
    auto summary = std::make_shared<EventSummaryState>();
    summary->Create("spring", "springMilestones", "springRewards");
    auto list = std::make_shared<FakeMilestones>();
    list->thresholds = {10, 20};
    std::vector<std::string> asked;
    const auto load = [&](const std::string& path) {
        asked.push_back(path);
        return list;
    };
    EXPECT_EQ(summary->GetThresholds(load), (std::vector<double>{10, 20}));
    EXPECT_EQ(summary->milestoneList(load), list);
    EXPECT_EQ(asked, (std::vector<std::string>{"springMilestones"}));

    // The list loaded above has to be forgotten first, since a cached one would be returned
    // without asking the failing loader.
    summary->Clear();
    Engine::Testing::LogCapture log;
    // The return type is spelled out because a lambda that just throws would otherwise return
    // void, which cannot stand in for a list pointer.
    const auto failing = [](const std::string&) -> std::shared_ptr<const EventSummaryState::MilestoneList> {
        throw std::runtime_error("no such asset");
    };
    summary->SetMilestoneListPath("broken");
    // The loader's exception does not reach the caller: the result is empty, and the log holds the
    // path and the exception's text.
    EXPECT_EQ(summary->GetThresholds(failing), std::nullopt);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "Error getting milestone list at path broken\n\nno such asset"));
}

// The server's list is a separate public field that no loader fills. It gives no thresholds while
// unset and survives Clear, unlike the loaded list.
TEST(EventSummaryState, TheServersListAndTheRewardTiersAreReadWhenPresent) {
    auto summary = std::make_shared<EventSummaryState>();
    EXPECT_EQ(summary->GetBackendThresholds(), std::nullopt);
    auto backend = std::make_shared<FakeMilestones>();
    backend->thresholds = {5};
    summary->cachedBackendMilestoneList = backend;
    summary->Clear();
    EXPECT_EQ(summary->GetBackendThresholds(), (std::vector<double>{5})) << "Clear keeps the server's list";

    Engine::Testing::LogCapture log;
    const auto failing = [](const std::string&) -> std::shared_ptr<const EventSummaryState::RewardTiers> {
        throw std::runtime_error("missing");
    };
    // A failed load counts as having no rewards and stays silent, whereas a failed milestone load
    // is logged.
    EXPECT_FALSE(summary->HasLeaderboardRewards(failing));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << "reward tier load errors are not reported";
    EXPECT_TRUE(
        summary->HasLeaderboardRewards([](const std::string&) { return std::make_shared<FakeTiers>(); }));
}

// A refused amount leaves the earlier value in place: 100 after the NaN, 0 after -5 and the
// default 2 after infinity. The valid 100 logs nothing, so the three errors match the three
// refusals.
TEST(EventSummaryState, AmountsThatAreNotFiniteOrNegativeAreRefused) {
    Engine::Testing::LogCapture log;
    auto summary = std::make_shared<EventSummaryState>();
    summary->SetProgress(100);
    summary->SetProgress(std::numeric_limits<double>::quiet_NaN());
    summary->SetCashPerSecond(-5);
    summary->SetAdBonusValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(summary->progress(), 100);
    EXPECT_EQ(summary->cashPerSecond(), 0);
    EXPECT_EQ(summary->adBonusValue(), 2);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

// A cleared cache looks like a new one, with an empty id and both dates at MinValue.
TEST(EventServerCache, SetStoresTheAnnouncementAndClearCacheForgetsIt) {
    auto cache = std::make_shared<EventServerCache>();
    EXPECT_EQ(cache->id(), "");
    const DateTime start(2026, 6, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    const DateTime end(2026, 6, 8, 0, 0, 0, Engine::DateTimeKind::Utc);
    cache->Set("june", start, end);
    EXPECT_EQ(cache->id(), "june");
    EXPECT_EQ(cache->utcStartDate(), start);
    EXPECT_EQ(cache->utcEndDate(), end);
    cache->ClearCache();
    EXPECT_EQ(cache->id(), "");
    EXPECT_EQ(cache->utcStartDate(), DateTime::MinValue());
    EXPECT_EQ(cache->utcEndDate(), DateTime::MinValue());
}

using EventRecordsStoreTest = Testing::PlayerRecordStoreTest;

// The values saved differ from their defaults, such as 2 against -1 for the projected milestone,
// so a field missing from the text would be noticed. The reward flag is never set and has to come
// back false.
TEST_F(EventRecordsStoreTest, TheSummaryAndTheServerCacheComeBackFromTheSave) {
    auto summary = std::make_shared<EventSummaryState>();
    summary->Create("spring", "springMilestones", "springRewards");
    summary->SetProgress(1234.5);
    summary->SetProjectedMilestoneProgress(2);
    summary->SetUpdatedAt(kUpdated);
    summary->SetAdBonusEndTime(After(40));
    summary->SetHasBeenBucketed(true);
    auto loaded = SaveAndReload(summary, "eventSummaryState");
    // SaveAndReload gives null when the store wrote nothing, so the test must stop here before
    // using the pointer.
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->isCreated());
    EXPECT_EQ(loaded->eventID(), "spring");
    EXPECT_EQ(loaded->leaderboardRewardsPath(), "springRewards");
    EXPECT_EQ(loaded->progress(), 1234.5);
    EXPECT_EQ(loaded->projectedMilestoneProgress(), 2);
    EXPECT_EQ(loaded->updatedAt(), kUpdated);
    EXPECT_EQ(loaded->adBonusEndTime(), After(40));
    EXPECT_TRUE(loaded->hasBeenBucketed());
    EXPECT_FALSE(loaded->hasCollectedRewards());

    auto cache = std::make_shared<EventServerCache>();
    cache->Set("june", After(10), After(20));
    // The first reload replaced the store's root, so this record is set on the progress record
    // that came from the saved text.
    auto loadedCache = SaveAndReload(cache, "eventServerCache");
    ASSERT_NE(loadedCache, nullptr);
    EXPECT_EQ(loadedCache->id(), "june");
    EXPECT_EQ(loadedCache->utcStartDate(), After(10));
    EXPECT_EQ(loadedCache->utcEndDate(), After(20));
}

}  // namespace

}  // namespace event_summary_state_test
