/*
 * Answers small questions about the running pass from the hooks of SeasonPassSources and keeps
 * nothing between calls, so an answer holds only for the moment it is asked. The analytics event
 * builds on the premium check, while the reward lookup, the goal test and the colour parser work
 * on their arguments alone.
 */
#include "seasonpass/SeasonPassUtility.h"

#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using ChallengeGoals::ChallengeGoalTargetType;

namespace {

// Gives 0 to 15, or -1 for any other character; GetColor relies on the -1 to turn down a text
// before it computes with it.
int ColourDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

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
    // An empty Paid list gives -1, which differs from kNoMilestone; five rewards give 4. The cast
    // comes before the subtraction because size() is unsigned and 0 - 1 would wrap around.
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

MilestoneRewardPtr SeasonPassUtility::FreeOrPaidReward(const SeasonPassChallengeSettings& settings,
                                                       const std::string& id) {
    for (const RewardSettingType track : {RewardSettingType::Free, RewardSettingType::Paid})
        for (const MilestoneRewardPtr& reward : settings.TrackRewards(track))
            if (reward && reward->Id() == id)
                return reward;
    return nullptr;
}

Engine::Color SeasonPassUtility::GetColor(const std::optional<std::string>& hex, Engine::Color fallback) {
    if (!hex || hex->empty())
        return fallback;
    // One leading # is dropped; a second one fails the digit check below.
    std::string digits = (*hex)[0] == '#' ? hex->substr(1) : *hex;
    for (char c : digits)
        if (ColourDigit(c) < 0)
            return fallback;
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, so 128 / 255, about 0.502.
    auto pair = [&](size_t at) {
        return float(ColourDigit(digits[at]) * 16 + ColourDigit(digits[at + 1])) / 255.0f;
    };
    // One digit counts as itself doubled: 8 * 17 = 136, the same as "88", and f gives the full
    // 255.
    auto single = [&](size_t at) { return float(ColourDigit(digits[at]) * 17) / 255.0f; };
    switch (digits.size()) {
        case 3:
            return {single(0), single(1), single(2), 1};
        case 4:
            return {single(0), single(1), single(2), single(3)};
        case 6:
            return {pair(0), pair(2), pair(4), 1};
        case 8:
            return {pair(0), pair(2), pair(4), pair(6)};
        default:
            return fallback;
    }
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
