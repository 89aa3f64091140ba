#include "seasonpass/SeasonPassUtility.h"

#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using ChallengeGoals::ChallengeGoalTargetType;

std::string SeasonPassUtility::GetSeasonPassId() {
    const auto settings = SeasonPassSources::Get().Settings();
    if (!settings || settings->ChallengeID().empty())
        return NO_SEASON_PASS_ID;
    return settings->ChallengeID();
}

bool SeasonPassUtility::HasPremiumPass() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    return record && record->hasPremium();
}

std::string SeasonPassUtility::GetSeasonPassTypeForEvent() {
    return HasPremiumPass() ? "premium" : "free";
}

int32_t SeasonPassUtility::GetLastMilestoneIndex() {
    const auto settings = SeasonPassSources::Get().Settings();
    if (!settings)
        return kNoMilestone;
    return int32_t(settings->TrackRewards(RewardSettingType::Paid).size()) - 1;
}

bool SeasonPassUtility::IsCurrencyGoal(const IChallengeGoalData& goalData) {
    const ChallengeGoalTargetType type = goalData.GoalTargetType();
    return type == ChallengeGoalTargetType::CollectIdleCurrency ||
           type == ChallengeGoalTargetType::HaveIdleCurrency ||
           type == ChallengeGoalTargetType::CollectDynamicIdleCurrency;
}

void SeasonPassUtility::SentSeasonPassTaskCompletedTelvarEvent(const std::string& seasonPassId,
                                                               const std::string& goalId) {
    SeasonPassSources::Get().GameAction(TASK_COMPLETE_ACTION, seasonPassId, GetSeasonPassTypeForEvent(),
                                        goalId);
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
