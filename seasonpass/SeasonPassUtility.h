#pragma once
// SeasonPassUtility: the small functions the season pass's parts share: the
// running pass's id, the premium check of the player's record, the last
// milestone, colours of the settings, which goals count currency, and the analytics "action" events a
// goal sends. Stateless;
// every function reads the season pass's sources (SeasonPassSources).
//
// Threading: main thread.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassUtility {
public:
    // Sent as the season-pass id while no pass runs.
    static constexpr const char* NO_SEASON_PASS_ID = "N/A";
    static constexpr const char* TASK_COMPLETE_ACTION = "seasonTaskComplete";
    // GetLastMilestoneIndex without settings.
    static constexpr int32_t kNoMilestone = std::numeric_limits<int32_t>::min();

    // The running settings' challenge id; "N/A" without settings or id.
    static std::string GetSeasonPassId();
    // The permanent record's hasPremium; false without a record.
    static bool HasPremiumPass();
    // "premium" with the premium pass, else "free".
    static std::string GetSeasonPassTypeForEvent();
    // The length of the settings' "Paid" list - 1; kNoMilestone without settings.
    static int32_t GetLastMilestoneIndex();
    // The goal counts cash: CollectIdleCurrency, HaveIdleCurrency or CollectDynamicIdleCurrency.
    static bool IsCurrencyGoal(const IChallengeGoalData& goalData);
    // An HTML colour of 3, 4, 6 or 8 hexadecimal digits, with or without the
    // leading "#"; the fallback when empty, absent or not a colour.
    static Engine::Color GetColor(const std::optional<std::string>& hex,
                                  Engine::Color fallback = Engine::Color{1, 1, 1, 1});
    // The progress-bar reward of that id as the forced rewards look it up:
    // the first of the "Free" track, else the first of the "Paid" track (the
    // "Bonus" track never); null when neither holds it.
    static MilestoneRewardPtr FreeOrPaidReward(const SeasonPassChallengeSettings& settings,
                                               const std::string& id);
    // The action "seasonTaskComplete": source the id, sub-source the pass type, details the goal id.
    static void SentSeasonPassTaskCompletedTelvarEvent(const std::string& seasonPassId,
                                                       const std::string& goalId);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
