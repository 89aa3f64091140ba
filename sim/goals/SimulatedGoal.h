#pragma once
// SimulatedGoal: the simulated player's goal claim. It claims the first
// claimable goal on the simulated path (no reward sequence, no loot shown),
// grants the goal's reward in place, and when the claim completes the season
// opens a finale crate drawn from the season's finale reward bars and
// ascends to the next season; past the last season the game is completed.
// Each step has its line in the run's report.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CrateData;
class GoalService;
class GoalTargetData;
class SeasonService;
class Wallet;

namespace Moorfield::Simulator {

class ReportBuilder;

struct GoalOperations {
    GoalService* goals = nullptr;
    SeasonService* seasons = nullptr;
    Wallet* wallet = nullptr;
    ReportBuilder* report = nullptr;
    // The player's season index (0 for the first season).
    std::function<int32_t()> seasonIndex;
    // Adds the reward character to the player.
    std::function<void(const GoalTargetData&)> addCharacter;
    // Gives the goal's reward cards, when it has any; whether it gave them.
    std::function<bool(const GoalTargetData&)> addCards;
    // Opens a crate in place with the reason text.
    std::function<void(const std::shared_ptr<CrateData>&, const std::string& reason)> openCrate;
    // The ascension to the season of that index.
    std::function<void(int32_t seasonIndex)> ascend;
    // Told when the last season is done.
    std::function<void()> completedGame;
    // The finale crate's bar: drawn from minBossReward - 1 up to maxBossReward - 1 (excluded).
    int32_t minBossReward = 1;
    int32_t maxBossReward = 4;
};

class SimulatedGoal {
public:
    explicit SimulatedGoal(GoalOperations operations) : _operations(std::move(operations)) {}

    // "CLAIMED GOAL S<season>-G<goal>"; nothing without a claimable goal.
    void Collect();

private:
    void GrantReward(const GoalTargetData& goal, const std::string& label);
    void EndSeason(int32_t seasonNumber);
    void Report(const std::string& line) const;

    GoalOperations _operations;
};

}  // namespace Moorfield::Simulator
