// An event's milestone lists: the threshold indexes of the sorted design list
// and of the stored order, the rewards reached at an index, the choice of a
// reward the player can still receive, the featured rewards, and the
// thresholds reported as the goal value passes them.

#include "events/records/EventMilestoneLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/records/Economy.h"
#include "economy/records/EconomyValueWrapper.h"
#include "economy/records/EconomyVariable.h"
#include "engine/testing/LogCapture.h"
#include "events/records/EventMilestoneSettings.h"
#include "events/records/EventRewardChoice.h"
#include "events/records/EventRewards.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/LoadedReference.h"

namespace event_milestones_test {

namespace {

using Testing::FakeCrateItem;

// A quantity tells the items apart in the checks below. With canReward false, the item stands for
// one the player cannot receive again, which sends a threshold looking for a substitute.
std::shared_ptr<FakeCrateItem> Item(double quantity, bool canReward = true) {
    auto item = std::make_shared<FakeCrateItem>();
    item->quantity = quantity;
    item->canReward = canReward;
    return item;
}

// The sources a test installs, put back as they were afterwards.
struct Sources {
    // The member initialisers run before the constructor body, so this copy is taken before the
    // body overwrites the installed sources. The destructor writes it back even when an ASSERT
    // leaves the test early.
    EventMilestoneSources saved = EventMilestoneSources::Installed();
    // 50 and 60 match no threshold amount used in these tests, so a quantity alone shows which
    // substitute was drawn.
    std::shared_ptr<FakeCrateItem> fallback = Item(50);
    std::shared_ptr<FakeCrateItem> backup = Item(60);
    // Kept for comparing identity; the items themselves belong to the test.
    std::vector<const CrateItemDataBase*> fellBack;
    Sources() {
        // A reference, so the assignments change the installed sources themselves. Both lambdas
        // capture this object, and the destructor must replace them before it is gone.
        auto& s = EventMilestoneSources::Installed();
        s.fallback = [this](const std::shared_ptr<CrateItemDataBase>& primary) {
            fellBack.push_back(primary.get());
            return std::shared_ptr<CrateItemDataBase>(fallback);
        };
        s.backup = [this] { return std::shared_ptr<CrateItemDataBase>(backup); };
    }
    ~Sources() { EventMilestoneSources::Installed() = saved; }
};

// Thresholds 300, 100 and 200 as stored; each reward's quantity is its amount.
std::shared_ptr<EventMilestoneList> List() {
    auto list = std::make_shared<EventMilestoneList>();
    for (double amount : {300.0, 100.0, 200.0})
        list->_milestoneThresholds.emplace_back(amount, amount == 200, Item(amount), nullptr, nullptr);
    return list;
}

// Each reward is dereferenced, so the list passed in must hold no null entry.
std::vector<double> Quantities(const IEventMilestoneList::RewardList& rewards) {
    std::vector<double> quantities;
    for (const auto& reward : rewards)
        quantities.push_back(reward->GetRewardItemQuantity());
    return quantities;
}

TEST(EventMilestoneList, TheSortedIndexCountsTheThresholdsReached) {
    Sources sources;
    const auto list = List();
    // The result is a count, one past the last threshold reached, and a threshold equal to the
    // value counts: 99 reaches none, 100 reaches one, 299.5 reaches 100 and 200, and 1000 stops at
    // the list's size.
    EXPECT_EQ(list->GetIndexOfThresholdAtValue(99), 0);
    EXPECT_EQ(list->GetIndexOfThresholdAtValue(100), 1);
    EXPECT_EQ(list->GetIndexOfThresholdAtValue(299.5), 2);
    EXPECT_EQ(list->GetIndexOfThresholdAtValue(300), 3);
    EXPECT_EQ(list->GetIndexOfThresholdAtValue(1000), 3);
    EXPECT_EQ(list->requiredAmounts(), (std::vector<double>{100, 200, 300}));
    // The stored-order index stops at the first stored threshold above the value.
    EXPECT_EQ(list->GetThresholdIndexAtValue(250), 0);
    // No stored threshold lies above 300, so the walk runs to the end and gives the size, 3. At
    // 250 the first stored threshold, 300, already stops it at 0.
    EXPECT_EQ(list->GetThresholdIndexAtValue(300), 3);
}

TEST(EventMilestoneList, RewardsAtAnIndexAreThoseOfTheFirstThresholds) {
    Sources sources;
    const auto list = List();
    // The index is a number of thresholds in sorted order: negative and zero give nothing, 2 gives
    // the two lowest, and 7 is cut to the three there are. The value 250 becomes index 2 and so
    // gives the same two.
    EXPECT_TRUE(list->GetCollectedRewardsAtIndex(-1).empty());
    EXPECT_TRUE(list->GetCollectedRewardsAtIndex(0).empty());
    EXPECT_EQ(Quantities(list->GetCollectedRewardsAtIndex(2)), (std::vector<double>{100, 200}));
    EXPECT_EQ(Quantities(list->GetCollectedRewardsAtIndex(7)), (std::vector<double>{100, 200, 300}));
    EXPECT_EQ(Quantities(list->GetCollectedRewardsAtValue(250)), (std::vector<double>{100, 200}));
    EXPECT_EQ(list->GetThresholds(), (std::vector<double>{100, 200, 300}));
}

TEST(EventMilestoneList, AMissingPrimaryRewardIsSkippedAndLogged) {
    Sources sources;
    const auto list = List();
    // 150 sorts between 100 and 200, so index 4 takes in all four thresholds and the one without a
    // primary reward adds nothing to the result.
    list->_milestoneThresholds.emplace_back(150, false, nullptr, nullptr, nullptr);
    Engine::Testing::LogCapture log;
    EXPECT_EQ(Quantities(list->GetCollectedRewardsAtIndex(4)), (std::vector<double>{100, 200, 300}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The primary reward is null"));
}

TEST(EventMilestoneThreshold, TheRewardGivenIsOneThePlayerCanStillReceive) {
    Sources sources;
    const auto primary = Item(1, true);
    const auto owned = Item(2, false);
    const auto alternative = Item(3, true);
    const auto ownedAlternative = Item(4, false);

    // A receivable primary wins even though an alternative is present, and the fallback source is
    // not asked; the single entry in fellBack below confirms it.
    EXPECT_EQ(EventMilestoneThreshold(1, false, primary, alternative, nullptr).GetReward(), primary);
    // Without an alternative, a primary that cannot be received goes to the installed fallback
    // source, which is handed that primary.
    EXPECT_EQ(EventMilestoneThreshold(1, false, owned, nullptr, nullptr).GetReward(), sources.fallback);
    EXPECT_EQ(sources.fellBack, (std::vector<const CrateItemDataBase*>{owned.get()}));
    EXPECT_EQ(EventMilestoneThreshold(1, false, owned, alternative, nullptr).GetReward(), alternative);
    // With an alternative present that cannot be received either, the choice comes from the backup
    // source, not from the fallback one.
    EXPECT_EQ(EventMilestoneThreshold(1, false, owned, ownedAlternative, nullptr).GetReward(),
              sources.backup);
}

TEST(EventRewards, EachEntryDrawsItsChosenRewardAndTheFeaturedAreKeptApart) {
    Sources sources;
    const auto list = List();
    // Index 0 is the stored order, so this replaces the 300 entry; sorted, it becomes rewards[2].
    // Its item cannot be received, so the draw has to use the fallback of quantity 50.
    list->_milestoneThresholds[0] = EventMilestoneThreshold(300, true, Item(300, false), nullptr, nullptr);
    EventRewards rewards(*list);
    rewards.GenerateRewards();
    ASSERT_EQ(rewards.Count(), 3u);
    EXPECT_EQ(rewards[0].threshold, 100);
    ASSERT_TRUE(rewards[2].generatedReward);
    EXPECT_EQ(rewards[2].generatedReward->item, sources.fallback);
    EXPECT_EQ(rewards[2].generatedReward->quantity, 50);
    // Two entries are featured, 200 from List() and the replaced 300, and they keep ascending
    // order.
    ASSERT_EQ(rewards.featuredRewards().size(), 2u);
    EXPECT_EQ(rewards.featuredRewards()[0]->threshold, 200);
    ASSERT_EQ(rewards.featuredRewardCrateItemDatas().size(), 2u);
    EXPECT_EQ(rewards.featuredRewardCrateItemDatas()[0].quantity, 200);
    // The item data carries what was drawn: 50 from the fallback, not the 300 of the primary.
    EXPECT_EQ(rewards.featuredRewardCrateItemDatas()[1].quantity, 50);
}

TEST(EventRewards, AnEntryWithoutPrimaryKeepsWhatItHad) {
    Sources sources;
    // The entry is featured but has nothing to draw from, so generatedReward stays empty and no
    // featured item data is added.
    EventRewards rewards({EventReward(true, 5, nullptr, nullptr, nullptr)});
    Engine::Testing::LogCapture log;
    rewards.GenerateRewards();
    EXPECT_FALSE(rewards[0].generatedReward);
    EXPECT_TRUE(rewards.featuredRewardCrateItemDatas().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The primary feature reward is null"));
}

TEST(EventMilestoneListResponseData, KeepsTheBackendsOrder) {
    Sources sources;
    std::vector<std::shared_ptr<EventMilestoneThreshold>> thresholds;
    for (double amount : {300.0, 100.0})
        thresholds.push_back(
            std::make_shared<EventMilestoneThreshold>(amount, false, Item(amount), nullptr, nullptr));
    // This list does not sort. Index 1 therefore means the first stored threshold, 300, and the
    // value 150 gives index 0 because 300 already lies above it, although 100 further on is
    // reached.
    EventMilestoneListResponseData list(std::move(thresholds));
    EXPECT_EQ(list.requiredAmounts(), (std::vector<double>{300, 100}));
    EXPECT_EQ(Quantities(list.GetCollectedRewardsAtIndex(1)), (std::vector<double>{300}));
    EXPECT_EQ(list.GetThresholdIndexAtValue(150), 0);
}

TEST(EventMilestoneSettings, AGoalChangeReportsEveryThresholdItPasses) {
    // Saved by hand, without the Sources struct. The restore on the last line is reached because
    // the checks here are EXPECTs, which do not return from the test.
    EventMilestoneSources saved = EventMilestoneSources::Installed();
    auto economy = std::make_shared<Economy>();
    const auto goal = EconomyVariable::Create(economy, "lifeTimeCashEarned", 50);
    EventMilestoneSources::Installed().goalVariable = [goal] { return goal; };

    const auto list = List();
    EventMilestoneSettings settings;
    settings._milestones = Testing::LoadedReference<AssetReferenceEventMilestoneList, EventMilestoneList>(
        list, "events/milestones");
    std::vector<double> passed;
    // Subscribed before Setup, so a threshold reported during Setup would show up in passed as
    // well; the starting value of 50 reaches none.
    Engine::Subscription watch = settings.onThresholdPassed.Subscribe(
        [&](EventMilestoneThreshold& t) { passed.push_back(t.requiredAmount()); });
    settings.Setup();
    EXPECT_EQ(list->GoalVariableType(), "lifeTimeCashEarned");
    EXPECT_EQ(list->goalVariable(), 50);

    // One jump from 50 to 250 passes two thresholds, and both are reported in ascending order
    // although they are stored as 300, 100, 200.
    goal->SetBaseValue(EconomyValueWrapper(250));
    goal->InvokeDependencyValueChanged();
    EXPECT_EQ(passed, (std::vector<double>{100, 200}));

    // Unsubscribed from the goal: nothing more is reported.
    settings.Teardown();
    // 400 would pass the remaining threshold of 300 if the goal were still watched.
    goal->SetBaseValue(EconomyValueWrapper(400));
    goal->InvokeDependencyValueChanged();
    EXPECT_EQ(passed, (std::vector<double>{100, 200}));
    EventMilestoneSources::Installed() = saved;
}

}  // namespace

}  // namespace event_milestones_test
