/*
 * Checks the season pass status record: what a new one holds, how its lookups, clamps and text
 * forms behave, and what survives saving. The first tests work on a record in memory; the later
 * ones mostly write a record out and read it back as a second object, some with damaged values put
 * in. Fill writes a known set of values and ExpectDefault states the empty one, and several tests
 * lean on them. Looking up a name adds an entry for it, so entries are counted through the raw
 * lists, and the order of lookups and counts matters.
 */
#include "player/records/SeasonPassStatusRepo.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"

namespace season_pass_status_test {

namespace {

using Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::ChallengeGoalState;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo;
using Repo = std::shared_ptr<SeasonPassStatusRepo>;

// Reads the stored list itself instead of asking by name. GetGoalState and GetGoalProgress add an
// entry for a name they do not find, so counting through them would change the count.
std::vector<SeasonPassStatusRepo::GoalStatusPtr> Goals(SeasonPassStatusRepo& repo) {
    return repo.GetListProperty<SeasonPassStatusRepo::GoalStatusPtr>(
        SeasonPassStatusRepo::GOAL_STATUS_LIST_PROPERTY);
}
std::vector<SeasonPassStatusRepo::RewardStatusPtr> Rewards(SeasonPassStatusRepo& repo) {
    return repo.GetListProperty<SeasonPassStatusRepo::RewardStatusPtr>(
        SeasonPassStatusRepo::REWARD_STATUS_LIST_PROPERTY);
}

// States the empty record once for new, cleaned and reloaded records alike. The lane index rests
// at -1 while the milestone index and the counters rest at 0, so a lane of 0 is not the default.
// The lists are read directly, because a lookup by name would leave an entry behind.
void ExpectDefault(SeasonPassStatusRepo& repo) {
    EXPECT_TRUE(repo.IsDefault());
    EXPECT_TRUE(repo.IsFirstInitialization());
    EXPECT_EQ(repo.challengeId(), "");
    EXPECT_EQ(repo.challengePoints(), 0);
    EXPECT_EQ(repo.currentMilestoneIndex(), 0);
    EXPECT_FALSE(repo.hasPremium());
    EXPECT_EQ(repo.resetDailyGoalsTime(), Engine::DateTime());
    EXPECT_EQ(repo.currentDailyGoalLaneIndex(), -1);
    EXPECT_TRUE(repo.activeQuests().empty());
    EXPECT_FALSE(repo.hasSeenPurchaseReminder());
    EXPECT_EQ(repo.completedDefaultGoalsCounter(), 0);
    EXPECT_TRUE(Goals(repo).empty());
    EXPECT_TRUE(Rewards(repo).empty());
}

TEST(SeasonPassStatusRepo, ANewRecordIsInItsDefaultState) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    ExpectDefault(*repo);
}

TEST(SeasonPassStatusRepo, ActiveQuestsJoinAndSplitAtTheSeparator) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> stored = {
        {"", {}}, {"q1", {"q1"}}, {"q1;q2", {"q1", "q2"}}, {"q1;;q3", {"q1", "", "q3"}}, {";", {"", ""}},
    };
    // Each pair is checked in both directions, text to list and list to text. Splitting keeps
    // empty names, so "q1;;q3" gives three names and ";" gives two empty ones. Empty text is the
    // exception: it means no quests, not one quest without a name.
    for (const auto& [text, quests] : stored) {
        SCOPED_TRACE(text);
        auto repo = std::make_shared<SeasonPassStatusRepo>();
        // Writes the stored text by its key, past SetActiveQuests, so that splitting is tested
        // apart from joining.
        repo->SetProperty(text, "active_quests");
        EXPECT_EQ(repo->activeQuests(), quests);
        repo->SetActiveQuests(quests);
        EXPECT_EQ(repo->GetProperty<std::string>("active_quests"), text);
    }
}

TEST(SeasonPassStatusRepo, ALookupCreatesTheEntryItDoesNotFind) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    // The first question creates the entry for "g1" in progress, and the second finds it again,
    // which is why the list holds one entry and not two.
    EXPECT_EQ(repo->GetGoalState("g1"), ChallengeGoalState::InProgress);
    EXPECT_EQ(repo->GetGoalProgress("g1"), 0);
    ASSERT_EQ(Goals(*repo).size(), 1u);
    EXPECT_EQ(Goals(*repo)[0]->referenceName(), "g1");
    repo->SetGoalClaimed("g1");
    EXPECT_EQ(repo->GetGoalState("g1"), ChallengeGoalState::Claimed);
    EXPECT_EQ(Goals(*repo).size(), 1u) << "one entry per name";
    // Rewards follow the same rule: even a question answered with false leaves an entry in the
    // list.
    EXPECT_FALSE(repo->HasEarnedReward("Free_0"));
    EXPECT_EQ(Rewards(*repo).size(), 1u);
}

TEST(SeasonPassStatusRepo, ProgressKeepsFiniteValuesAndRefusesNaN) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    const double largest = std::numeric_limits<double>::max();
    // Pairs of written and read values. Infinities come back as the largest finite double of their
    // sign, and negative progress is kept, unlike the points, which stop at 0. The pair of 12 must
    // stay last, because the NaN check below expects to find that value still there.
    const std::vector<std::pair<double, double>> writes = {
        {std::numeric_limits<double>::infinity(), largest},
        {-std::numeric_limits<double>::infinity(), -largest},
        {-4.5, -4.5},
        {12, 12},
    };
    for (const auto& [written, read] : writes) {
        repo->SetGoalProgress("g", written);
        EXPECT_EQ(repo->GetGoalProgress("g"), read) << written;
    }
    Engine::Testing::LogCapture log;
    repo->SetGoalProgress("g", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(repo->GetGoalProgress("g"), 12) << "NaN leaves the progress as it was";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no number"));
}

TEST(SeasonPassStatusRepo, UnclaimedRewardsAreEarnedAndNeitherClaimed) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    // Five rewards cover the combinations: Free_0 and Free_2 are earned and open, Free_1 is earned
    // and claimed, Paid_0 is earned but its fallback was claimed, and Paid_1 is claimed without
    // having been earned. The two open ones are left, in the order they were first written.
    repo->SetRewardEarned("Free_0", true);
    repo->SetRewardEarned("Free_1", true);
    repo->SetRewardClaimed("Free_1", true);
    repo->SetRewardEarned("Paid_0", true);
    repo->SetFallbackClaimed("Paid_0", true);
    repo->SetRewardClaimed("Paid_1", true);
    repo->SetRewardEarned("Free_2", true);
    EXPECT_EQ(repo->GetUnclaimedRewardsID(), (std::vector<std::string>{"Free_0", "Free_2"}));
}

TEST(SeasonPassStatusRepo, NegativeWritesAreClamped) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    repo->SetChallengePoints(-5);
    repo->SetCurrentMilestoneIndex(-2);
    // The lane stops at -1 and not at 0, since -1 is the value a record without a lane holds.
    repo->SetCurrentDailyGoalLaneIndex(-9);
    repo->SetCompletedDefaultGoalsCounter(-1);
    EXPECT_EQ(repo->challengePoints(), 0);
    EXPECT_EQ(repo->currentMilestoneIndex(), 0);
    EXPECT_EQ(repo->currentDailyGoalLaneIndex(), -1);
    EXPECT_EQ(repo->completedDefaultGoalsCounter(), 0);
}

using SeasonPassStatusStoreTest = Testing::PlayerRecordStoreTest;

// Gives the record values that differ from the defaults, so that a field lost in saving shows up.
// The later tests count on the details: two goal entries, "d1" first and "q1a" second, and two
// rewards of which Paid_0 alone is still unclaimed. Changing a value here means changing the tests
// that read it back.
void Fill(SeasonPassStatusRepo& repo) {
    repo.SetChallengeId("sp_spring");
    repo.SetChallengePoints(140);
    repo.SetCurrentMilestoneIndex(4);
    repo.SetHasPremium(true);
    repo.SetResetDailyGoalsTime(Engine::DateTime(2026, 4, 5, 6, 0, 0, Engine::DateTimeKind::Utc));
    repo.SetCurrentDailyGoalLaneIndex(2);
    repo.SetActiveQuests({"q1", "q2"});
    repo.SetHasSeenSeasonPassFTUE(true);
    repo.SetCompletedDefaultGoalsCounter(3);
    repo.SetGoalState("d1", ChallengeGoalState::Completed);
    repo.SetGoalProgress("d1", 5);
    repo.SetGoalProgress("q1a", 1.5);
    repo.SetRewardEarned("Free_0", true);
    repo.SetRewardClaimed("Free_0", true);
    repo.SetRewardEarned("Paid_0", true);
}

TEST_F(SeasonPassStatusStoreTest, ASavedRecordReadsBackWithItsLookups) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    Fill(*repo);
    const auto loaded = SaveAndReload(repo, "seasonPassStatus");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsDefault());
    EXPECT_FALSE(loaded->IsFirstInitialization());
    EXPECT_EQ(loaded->challengeId(), "sp_spring");
    EXPECT_EQ(loaded->challengePoints(), 140);
    EXPECT_EQ(loaded->currentMilestoneIndex(), 4);
    EXPECT_TRUE(loaded->hasPremium());
    EXPECT_EQ(loaded->resetDailyGoalsTime(),
              Engine::DateTime(2026, 4, 5, 6, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(loaded->currentDailyGoalLaneIndex(), 2);
    EXPECT_EQ(loaded->activeQuests(), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(loaded->completedDefaultGoalsCounter(), 3);
    EXPECT_EQ(loaded->GetGoalState("d1"), ChallengeGoalState::Completed);
    EXPECT_EQ(loaded->GetGoalProgress("d1"), 5);
    EXPECT_EQ(loaded->GetGoalProgress("q1a"), 1.5);
    // Counted after the three lookups above on purpose. Had the loaded record not indexed its
    // saved entries by name, those lookups would have added new ones and the list would have grown
    // past 2.
    EXPECT_EQ(Goals(*loaded).size(), 2u) << "the loaded lookup finds the saved entries";
    EXPECT_EQ(loaded->GetUnclaimedRewardsID(), std::vector<std::string>{"Paid_0"});
    // The lookup holds the list's own entries: a change reaches the saved list.
    loaded->SetGoalClaimed("d1");
    EXPECT_EQ(Goals(*loaded)[0]->State(), ChallengeGoalState::Claimed);
}

TEST_F(SeasonPassStatusStoreTest, TheProgressRecordHoldsOneStatusRecord) {
    auto status = progress()->seasonPassStatus();
    ASSERT_NE(status, nullptr);
    status->SetChallengeId("sp");
    // Comparing shared pointers compares identity, so this proves that both calls hand out the
    // same object and that a change made through one is seen through the other.
    EXPECT_EQ(progress()->seasonPassStatus(), status);
}

TEST_F(SeasonPassStatusStoreTest, AfterCleanTheSavedRecordLoadsInItsDefaultState) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    Fill(*repo);
    // Clean has to hold twice: at once in memory, and again after a save. The reloaded record even
    // counts as a first initialization, which the filled record above does not.
    repo->Clean();
    ExpectDefault(*repo);
    const auto loaded = SaveAndReload(repo, "seasonPassStatus");
    ASSERT_NE(loaded, nullptr);
    ExpectDefault(*loaded);
}

TEST_F(SeasonPassStatusStoreTest, HostileSavedValuesReadClamped) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    Fill(*repo);
    const std::string text = SaveText(repo, "seasonPassStatus");
    ASSERT_FALSE(text.empty());
    struct Hostile {
        const char* key;
        Engine::Json value;
        std::function<void(SeasonPassStatusRepo&)> check;
    };
    const std::vector<Hostile> cases = {
        {"seasonPassPoints", -40, [](SeasonPassStatusRepo& r) { EXPECT_EQ(r.challengePoints(), 0); }},
        {"seasonPassPoints", 1e30,
         [](SeasonPassStatusRepo& r) {
             // 1e30 lies far beyond int32_t, so the reading ends at 2147483647. A plain cast would
             // not do, because converting a double that is out of range is undefined in C++.
             EXPECT_EQ(r.challengePoints(), std::numeric_limits<int32_t>::max());
         }},
        {"seasonPassPoints", "lots", [](SeasonPassStatusRepo& r) { EXPECT_EQ(r.challengePoints(), 0); }},
        {"currentMilestoneIndex", -3,
         [](SeasonPassStatusRepo& r) { EXPECT_EQ(r.currentMilestoneIndex(), 0); }},
        {"currentDailyGoalLane", -50,
         [](SeasonPassStatusRepo& r) { EXPECT_EQ(r.currentDailyGoalLaneIndex(), -1); }},
        {"completedDefaultGoalsCounter", -1,
         [](SeasonPassStatusRepo& r) { EXPECT_EQ(r.completedDefaultGoalsCounter(), 0); }},
        {"hasPremium", Engine::Json::array(), [](SeasonPassStatusRepo& r) { EXPECT_FALSE(r.hasPremium()); }},
        {"resetDailyGoalsTime", "never",
         [](SeasonPassStatusRepo& r) { EXPECT_EQ(r.resetDailyGoalsTime(), Engine::DateTime()); }},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from the same untouched text and replaces one saved key, so damage does
        // not carry over from case to case. The keys are those of the saved form:
        // "seasonPassPoints" is what challengePoints() reads.
        const auto loaded = Reload<SeasonPassStatusRepo>(
            WithSavedValue(text, "seasonPassStatus", c.key, c.value), "seasonPassStatus");
        ASSERT_NE(loaded, nullptr);
        c.check(*loaded);
        EXPECT_EQ(loaded->challengeId(), "sp_spring") << "the rest of the record stays";
    }
}

TEST_F(SeasonPassStatusStoreTest, HostileSavedEntriesAreRepaired) {
    auto repo = std::make_shared<SeasonPassStatusRepo>();
    repo->SetGoalState("d1", ChallengeGoalState::Completed);
    repo->SetGoalProgress("d1", 3);
    // Added straight to the list, because SetGoalState would find the existing "d1" and change it
    // instead of making a second entry.
    auto copy = std::make_shared<SeasonPassStatusRepo::ChallengeGoalStatus>();
    copy->SetReferenceName("d1");
    copy->SetState(ChallengeGoalState::Claimed);
    repo->AddItemToListProperty(copy, SeasonPassStatusRepo::GOAL_STATUS_LIST_PROPERTY);
    auto odd = std::make_shared<SeasonPassStatusRepo::ChallengeGoalStatus>();
    odd->SetReferenceName("d2");
    // The raw property takes values the typed setters would not let through: a number outside the
    // states, and text where a number belongs.
    odd->SetProperty(int32_t(4), "state");
    odd->SetProperty(std::string("far"), "progress");
    repo->AddItemToListProperty(odd, SeasonPassStatusRepo::GOAL_STATUS_LIST_PROPERTY);
    // Opened before the reload, so that messages written while the entries are loaded are caught
    // too.
    Engine::Testing::LogCapture log;
    const auto loaded = SaveAndReload(repo, "seasonPassStatus");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetGoalState("d1"), ChallengeGoalState::Completed) << "the first entry of a name holds";
    EXPECT_EQ(loaded->GetGoalState("d2"), ChallengeGoalState::InProgress) << "4 is no state";
    EXPECT_EQ(loaded->GetGoalProgress("d2"), 0);
    // Three entries were saved and two remain: the second "d1" is dropped, while "d2" stays with
    // its bad values put back to their defaults.
    EXPECT_EQ(Goals(*loaded).size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "d1"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "goal state 4"));
}

}  // namespace

}  // namespace season_pass_status_test
