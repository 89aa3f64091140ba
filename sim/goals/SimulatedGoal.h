#pragma once
// SimulatedGoal: the simulated player's goal claim. It claims the first
// claimable goal on the simulated path (no reward sequence, no loot shown),
// grants the goal's reward in place, and when the claim completes the season
// opens a finale crate drawn from the season's finale reward bars and
// ascends to the next season; past the last season the game is completed.
// Each step has its line in the run's report: the claim, the season's end,
// the finale (its bar and crate), the ascension or the game's completion.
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
    // Told when a season's last goal is claimed (1-based season number),
    // before its finale and ascension.
    std::function<void(int32_t seasonNumber)> seasonEnded;
    // The finale crate's bar, 1-based: drawn from minBossReward up to
    // maxBossReward, that bound excluded (equal bounds: that bar), so the
    // defaults draw bars 1 to 3 and fit a boss of three bars.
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
