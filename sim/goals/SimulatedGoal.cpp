/*
 * Claims one goal per Collect call and carries the claim through: report line, completion in
 * GoalService, reward and, once the completed count reaches the season's total, the finale and the
 * ascension. Labels and season data are read before the calls that change them, because completing
 * a goal and ascending both move the state they describe. Hooks left empty are skipped while the
 * remaining steps still run.
 */
#include "sim/goals/SimulatedGoal.h"

#include <algorithm>

#include "data/records/UserDataCurrency.h"
#include "economy/ports/Wallet.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "goals/GoalService.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/records/CrateData.h"
#include "sim/ReportBuilder.h"

namespace Moorfield::Simulator {

void SimulatedGoal::Report(const std::string& line) const {
    if (_operations.report)
        _operations.report->AddEntry(line);
}

void SimulatedGoal::Collect() {
    GoalService* goals = _operations.goals;
    if (goals == nullptr)
        return;
    // Read before anything changes.
    const int32_t seasonNumber = (_operations.seasonIndex ? _operations.seasonIndex() : 0) + 1;
    // Completion moves this count, so the number is fixed now: with 4 goals completed at season
    // index 0, the label is S1-G5.
    const int32_t goalNumber = goals->completedGoals() + 1;
    // Held: the claim advances the tracks, which drop it.
    const std::shared_ptr<GoalTargetData> goal = goals->GetClaimableGoalTargetData();
    if (goal == nullptr)
        return;
    const std::string label = "S" + std::to_string(seasonNumber) + "-G" + std::to_string(goalNumber);
    Report("CLAIMED GOAL " + label);
    goals->CompleteGoal(goal, true);
    // Comes before the season check, so the last goal's reward is granted while its season is
    // still the current one.
    GrantReward(*goal, label);
    if (goals->completedGoals() >= goals->totalGoalsInSeason())
        EndSeason(seasonNumber);
}

// Tries character, crate, cards and then currency, and stops at the first that applies. A
// character or crate ends the search even when its hook is missing, whereas cards end it only when
// addCards returns true.
void SimulatedGoal::GrantReward(const GoalTargetData& goal, const std::string& label) {
    if (goal.rewardCharacter()) {
        if (_operations.addCharacter)
            _operations.addCharacter(goal);
        return;
    }
    if (const std::shared_ptr<CrateData> crate = goal.rewardCrate()) {
        if (_operations.openCrate)
            _operations.openCrate(crate, "completing goal " + label);
        return;
    }
    if (_operations.addCards && _operations.addCards(goal))
        return;
    const UserDataCurrency currency = goal._rewardCurrency;
    // Other currencies are not granted here, nor is an amount of 0 or less.
    if (_operations.wallet &&
        (currency == UserDataCurrency::Cash || currency == UserDataCurrency::ZoltCoins ||
         currency == UserDataCurrency::Liquor)) {
        const double amount = goal.RewardAmount();
        if (amount > 0)
            GameRewardGrants::Over(_operations.wallet, nullptr)
                .GrantCurrency(currency, amount, {.sendTelvarEvent = false});
    }
}

void SimulatedGoal::EndSeason(int32_t seasonNumber) {
    SeasonService* seasons = _operations.seasons;
    // season and boss are held to the end of the method, so the finale below still uses the
    // finished season's bars after the seasonEnded hook has run.
    const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
    const std::shared_ptr<FinaleBossData> boss = season ? season->finaleBossData() : nullptr;
    const int32_t bars = boss ? boss->barCount() : 0;
    const std::string label = "S" + std::to_string(seasonNumber);
    Report("SEASON " + label + " COMPLETED");
    if (_operations.seasonEnded)
        _operations.seasonEnded(seasonNumber);
    const int32_t low = _operations.minBossReward, high = _operations.maxBossReward;
    // The upper bound is excluded from the draw: the highest bar drawn is
    // high - 1 (or low, for equal bounds), and that one must exist.
    const int32_t highest = std::max(low, high - 1);
    // With the defaults, highest is max(1, 3) = 3, so a season with 2 bars, or without a boss and
    // so with 0, gets no reward.
    if (highest > bars) {
        Engine::Log(Engine::LogType::Error,
                    "[SimulatedGoal] Max boss reward exceeds number of possible rewards for S" +
                        std::to_string(seasonNumber));
        Report("FINALE " + label + ": no reward (" + std::to_string(bars) + " bars)");
    } else if (low < 1 || high < low) {
        Engine::Log(Engine::LogType::Error, "[SimulatedGoal] Min boss reward must be at least 1");
        Report("FINALE " + label + ": no reward (" + std::to_string(bars) + " bars)");
    } else {
        // The index is 0-based and Range excludes its upper end: bounds 1 and 4 draw 0 to 2, which
        // are bars 1 to 3. Equal bounds of 2 skip the draw and give index 1, bar 2.
        const int32_t index = high - 1 > low ? Engine::Random::Range(low - 1, high - 1) : low - 1;
        // boss cannot be null here: low is at least 1, so highest is too, and bars is no smaller
        // than highest.
        const FinaleBossData::RewardBar* bar = boss->bar(index);
        const std::shared_ptr<CrateData> crate = bar ? bar->rewardCrate() : nullptr;
        Report("FINALE " + label + ": bar " + std::to_string(index + 1) + " of " + std::to_string(bars) +
               (crate ? " with crate " + crate->displayName() : " without a crate"));
        if (crate && _operations.openCrate)
            _operations.openCrate(crate, "season " + std::to_string(seasonNumber) +
                                             " completion reward: " + crate->displayName());
    }
    // The 1-based number of the finished season is also the 0-based index of the next one: after
    // S1, ascend(1) leads to S2.
    if (_operations.ascend)
        _operations.ascend(seasonNumber);
    // Asked after the ascension: no current season data at this point means that no season
    // follows.
    if (seasons == nullptr || seasons->currentSeasonData() == nullptr) {
        Report("♪♫ GAME COMPLETED ♪♫");
        if (_operations.completedGame)
            _operations.completedGame();
        return;
    }
    // Without the index hook the finished season's number serves as the new index, so S1 still
    // gives S2.
    const int32_t now = (_operations.seasonIndex ? _operations.seasonIndex() : seasonNumber) + 1;
    Report("ASCENDED from " + label + " to S" + std::to_string(now));
}

}  // namespace Moorfield::Simulator
