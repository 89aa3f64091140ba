#pragma once
// SeasonPassStatusRepo: the player's progress in the current season pass
// ("seasonPassStatus" of the permanent progress record, saved with it): which
// pass it belongs to, the points, the last milestone announced, the premium
// flag, each goal's state and progress, each milestone reward's earned and
// claimed flags, the daily-reset clock, the daily lane and open quests, the
// introduction flag and the unclaimed default-goal count.
//
// It lives beside the progress record that holds it: the season pass's own
// module stands above the player's, so the record and the two interfaces
// through which the season pass reads it are declared here.
//
// Every lookup by name creates the entry it does not find, so reads add to
// the saved lists. A save may have been edited: counts read as at least 0, a
// daily lane below -1 as -1, a goal state that is no state as InProgress, a
// progress that is no finite number as 0; each repair is logged and written
// back. A loaded list that names one goal or reward twice keeps its first
// entry (the others are dropped, logged).
//
// Threading: main thread, like the rest of the save graph.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

enum class ChallengeGoalState : int32_t { InProgress = 1, Completed = 2, Claimed = 6 };

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals

namespace Moorfield::SeasonPass::Scripts::Challenges {

// What any challenge keeps of the player's progress (the record's own
// property bag is GSObject::data).
class IChallengeProgressRepository {
public:
    virtual ~IChallengeProgressRepository() = default;
    virtual std::string challengeId() = 0;
    virtual void SetChallengeId(const std::string& id) = 0;
    virtual int32_t challengePoints() = 0;
    virtual void SetChallengePoints(int32_t points) = 0;
    virtual ChallengeGoals::ChallengeGoalState GetGoalState(const std::string& referenceName) = 0;
    virtual void SetGoalState(const std::string& referenceName, ChallengeGoals::ChallengeGoalState state) = 0;
    virtual void SetGoalClaimed(const std::string& referenceName) = 0;
    virtual double GetGoalProgress(const std::string& referenceName) = 0;
    virtual void SetGoalProgress(const std::string& referenceName, double progress) = 0;
    virtual bool HasClaimedReward(const std::string& referenceName) = 0;
    virtual bool HasClaimedFallback(const std::string& referenceName) = 0;
    virtual bool HasEarnedReward(const std::string& referenceName) = 0;
    virtual void SetRewardClaimed(const std::string& referenceName, bool claimed) = 0;
    virtual void SetFallbackClaimed(const std::string& referenceName, bool claimed) = 0;
    virtual void SetRewardEarned(const std::string& referenceName, bool earned) = 0;
    virtual void Clean() = 0;
    virtual std::vector<std::string> GetUnclaimedRewardsID() = 0;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

class ISeasonPassProgressRepository : public IChallengeProgressRepository {
public:
    virtual bool hasPremium() = 0;
    virtual void SetHasPremium(bool value) = 0;
    virtual Engine::DateTime resetDailyGoalsTime() = 0;
    virtual void SetResetDailyGoalsTime(Engine::DateTime time) = 0;
    virtual int32_t currentDailyGoalLaneIndex() = 0;
    virtual void SetCurrentDailyGoalLaneIndex(int32_t index) = 0;
    virtual std::vector<std::string> activeQuests() = 0;
    virtual void SetActiveQuests(const std::vector<std::string>& quests) = 0;
    virtual bool hasSeenPurchaseReminder() = 0;
    virtual void SetHasSeenPurchaseReminder(bool value) = 0;
    virtual bool hasSeenSeasonPassFTUE() = 0;
    virtual void SetHasSeenSeasonPassFTUE(bool value) = 0;
    virtual bool IsDefault() = 0;
    virtual int32_t completedDefaultGoalsCounter() = 0;
    virtual void SetCompletedDefaultGoalsCounter(int32_t count) = 0;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence {

class SeasonPassStatusRepo final : public GenericStore::GSObject, public ISeasonPassProgressRepository {
    MOORFIELD_GSOBJECT(SeasonPassStatusRepo)
public:
    using ChallengeGoalState = ChallengeGoals::ChallengeGoalState;

    class ChallengeGoalStatus : public GenericStore::GSObject {
        MOORFIELD_GSOBJECT(ChallengeGoalStatus)
    public:
        ChallengeGoalStatus();
        std::string referenceName();
        void SetReferenceName(const std::string& name) { SetProperty(name, "referenceName"); }
        ChallengeGoalState State();
        void SetState(ChallengeGoalState state) { SetProperty(int32_t(state), "state"); }
        double progress();
        // +infinity is kept as the largest finite value; NaN is refused (logged).
        void SetProgress(double progress);
    };

    class RewardStatus : public GenericStore::GSObject {
        MOORFIELD_GSOBJECT(RewardStatus)
    public:
        RewardStatus();
        std::string referenceName();
        void SetReferenceName(const std::string& name) { SetProperty(name, "referenceName"); }
        bool claimed();
        void SetClaimed(bool value) { SetProperty(value, "claimed"); }
        bool claimedFallback();
        void SetClaimedFallback(bool value) { SetProperty(value, "claimedFallback"); }
        bool earned();
        void SetEarned(bool value) { SetProperty(value, "earned"); }
    };

    using GoalStatusPtr = std::shared_ptr<ChallengeGoalStatus>;
    using RewardStatusPtr = std::shared_ptr<RewardStatus>;

    static constexpr const char* GOAL_STATUS_LIST_PROPERTY = "Goals";
    static constexpr const char* REWARD_STATUS_LIST_PROPERTY = "Rewards";
    static constexpr char QUEST_SEPARATOR = ';';

    SeasonPassStatusRepo();

    // --- the pass -----------------------------------------------------------------
    std::string challengeId() override;
    void SetChallengeId(const std::string& id) override { SetProperty(id, "seasonId"); }
    int32_t challengePoints() override;
    // Never below 0.
    void SetChallengePoints(int32_t points) override;
    int32_t currentMilestoneIndex();
    void SetCurrentMilestoneIndex(int32_t index);
    bool hasPremium() override;
    void SetHasPremium(bool value) override { SetProperty(value, "hasPremium"); }
    Engine::DateTime resetDailyGoalsTime() override;
    void SetResetDailyGoalsTime(Engine::DateTime time) override { SetProperty(time, "resetDailyGoalsTime"); }
    // -1: no daily lane chosen yet.
    int32_t currentDailyGoalLaneIndex() override;
    void SetCurrentDailyGoalLaneIndex(int32_t index) override;
    // Stored as one text joined by ';'; an empty text reads as no quests.
    std::vector<std::string> activeQuests() override;
    void SetActiveQuests(const std::vector<std::string>& quests) override;
    bool hasSeenPurchaseReminder() override;
    void SetHasSeenPurchaseReminder(bool value) override { SetProperty(value, "hasSeenPurchaseReminder"); }
    bool hasSeenSeasonPassFTUE() override;
    void SetHasSeenSeasonPassFTUE(bool value) override { SetProperty(value, "hasSeenSeasonPassFTUE"); }
    int32_t completedDefaultGoalsCounter() override;
    void SetCompletedDefaultGoalsCounter(int32_t count) override;

    bool IsDefault() override { return challengeId().empty(); }
    bool IsFirstInitialization() { return !hasSeenSeasonPassFTUE(); }

    // --- goals --------------------------------------------------------------------
    GoalStatusPtr GetGoalStatus(const std::string& referenceName);
    ChallengeGoalState GetGoalState(const std::string& referenceName) override;
    void SetGoalState(const std::string& referenceName, ChallengeGoalState state) override;
    void SetGoalClaimed(const std::string& referenceName) override;
    double GetGoalProgress(const std::string& referenceName) override;
    void SetGoalProgress(const std::string& referenceName, double progress) override;

    // --- milestone rewards --------------------------------------------------------
    RewardStatusPtr GetRewardStatus(const std::string& referenceName);
    bool HasClaimedReward(const std::string& referenceName) override;
    bool HasClaimedFallback(const std::string& referenceName) override;
    bool HasEarnedReward(const std::string& referenceName) override;
    void SetRewardClaimed(const std::string& referenceName, bool claimed) override;
    void SetFallbackClaimed(const std::string& referenceName, bool claimed) override;
    void SetRewardEarned(const std::string& referenceName, bool earned) override;
    // Earned and neither claimed nor fallback-claimed, in list order.
    std::vector<std::string> GetUnclaimedRewardsID() override;

    void AfterLoad() override;
    // Back to the default state: no pass, no entries, no points, no premium.
    void Clean() override;

private:
    GoalStatusPtr CreateNewGoalStatusEntry(const std::string& referenceName);
    RewardStatusPtr CreateNewRewardStatusEntry(const std::string& referenceName);
    void RebuildLookups();

    bool _lookupsBuilt = false;
    std::unordered_map<std::string, GoalStatusPtr> _goalStateLookup;
    std::unordered_map<std::string, RewardStatusPtr> _rewardStateLookup;
    // The records the lists held when the lookups were built (see RebuildLookups).
    std::vector<GenericStore::GSObjectPtr> _heldFromLoad;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence
