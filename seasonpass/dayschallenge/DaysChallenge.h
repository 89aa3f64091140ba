#pragma once
// The days challenge: a second kind of challenge that shares the season
// pass's framework but is only a shell. Nothing in the game reaches it: its
// parser gives no settings, its requester never answers, and no screen id
// leads to it. What is kept is what a later days challenge would stand on:
// its settings record, its parser's key check, and the record of one goal's card.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/ChallengeParser.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::DaysChallenge {

class DaysChallengeSettings final : public IChallengeDataSettings {
public:
    // The empty settings.
    DaysChallengeSettings() = default;
    DaysChallengeSettings(std::string challengeID, bool isChallengeActive,
                          MilestoneTracks challengeProgressBarRewards,
                          ChallengeMap<GoalSettingsPtr> goalSettings, int64_t challengeStartDate,
                          int64_t challengeEndDate)
        : ChallengeStartDate(challengeStartDate),
          ChallengeEndDate(challengeEndDate),
          _challengeID(std::move(challengeID)),
          _isChallengeActive(isChallengeActive),
          _challengeProgressBarRewards(std::move(challengeProgressBarRewards)),
          _goalsSettings(std::move(goalSettings)) {}

    const std::string& ChallengeID() const override { return _challengeID; }
    bool IsChallengeActive() const override { return _isChallengeActive; }
    const MilestoneTracks& ChallengeProgressBarRewards() const override {
        return _challengeProgressBarRewards;
    }
    const ChallengeMap<GoalSettingsPtr>& GoalsSettings() const override { return _goalsSettings; }

    int64_t ChallengeStartDate = 0;
    int64_t ChallengeEndDate = 0;

private:
    std::string _challengeID;
    bool _isChallengeActive = false;
    MilestoneTracks _challengeProgressBarRewards;
    ChallengeMap<GoalSettingsPtr> _goalsSettings;
};

// Checks the days challenge's keys and gives no settings, for any document.
class DaysChallengeParser final : public ChallengeParser<DaysChallengeSettings> {
public:
    static constexpr const char* SeasonPassSettingsKey = "SeasonPassSettings";
    static constexpr const char* ChallengeActiveKey = "ChallengeActive";
    static constexpr const char* ChallengeIDKey = "ChallengeID";
    static constexpr const char* ChallengeProgressBarRewards = "ChallengeProgressBarRewards";
    static constexpr const char* GoalsSettingsKey = "GoalsSettings";
    static constexpr const char* StartingQuestIdsKey = "StartingQuestIds";
    static constexpr const char* ChallengeStartDateKey = "ChallengeStartDate";
    static constexpr const char* ChallengeEndDateKey = "ChallengeEndDate";

    // Logs "#SeasonPassChallenge# JsonData doesn't contain all required keys"
    // when a key is missing; none in every case.
    std::shared_ptr<DaysChallengeSettings> ParseChallengeSettings(const Engine::Json& json) override;
    std::shared_ptr<DaysChallengeSettings> ParseSeasonPassSettings(const Engine::Json&) { return nullptr; }
};

// The days challenge's settings request: no route serves it.
class DaysChallengeSettingsRequester {
public:
    // Does nothing: neither callback is ever called.
    void DoRequest(std::function<void(const Engine::Json&)> onResult,
                   std::function<void(const std::string&)> onError);
    // Raises NotImplementedException at once.
    Engine::Json DoRequestTask();
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::DaysChallenge

namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::DaysChallenge {
class GoalCard;
}

namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::Challenges {

// A goal's card with its goal and the goal's id.
struct ChallengeGoalItemRepository {
    ChallengeGoalItemRepository(DaysChallenge::GoalCard* card, ChallengeGoals::ChallengeGoalPtr goal)
        : card(card), goal(std::move(goal)) {
        if (this->goal && this->goal->GoalData())
            GoalId = this->goal->GoalData()->Id().value_or("");
    }
    DaysChallenge::GoalCard* card = nullptr;
    ChallengeGoals::ChallengeGoalPtr goal;
    std::string GoalId;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::Challenges
