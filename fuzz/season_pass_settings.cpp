// The season pass's settings document, from anywhere: the first byte picks
// the way in (the text, as the local copy hands it over, or a parsed value,
// as the backend's reply comes), the rest is the document. No parse may
// throw; a record that comes out keeps every list within its cap, milestone
// ids and tiers from their positions, points, targets and counts finite and
// not negative, a daily reset of at least the shortest interval, and its
// reminders sorted by tier; and its stored form reads back as the same
// settings.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "seasonpass/records/SeasonPassParser.h"

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;

void Check(bool holds) {
    if (!holds)
        std::abort();
}

void CheckRewards(const std::vector<Reward>& rewards) {
    Check(rewards.size() <= ChallengeParserBase::kMaxListItems);
    for (const Reward& reward : rewards)
        Check(std::isfinite(reward.count()) && reward.count() >= 0);
}

void CheckRecord(const SeasonPassChallengeSettings& settings) {
    Check(settings.DailyResetTimeInMinutes() >= SeasonPassParser::kMinDailyResetMinutes);
    Check(std::isfinite(settings.GradientOverlayAlpha) &&
          std::isfinite(settings.BackgroundImagePatternScale));
    for (const auto& [track, milestones] : settings.ChallengeProgressBarRewards()) {
        Check(!milestones.empty() && milestones.size() <= ChallengeParserBase::kMaxListItems);
        for (size_t i = 0; i < milestones.size(); ++i) {
            const IChallengeProgressBarReward& milestone = *milestones[i];
            Check(milestone.Tier() == int32_t(i) + 1);
            Check(milestone.Id() == std::string(RewardSettingTypeName(milestone.RewardSettingType())) + "_" +
                                        std::to_string(i));
            Check(milestone.RequiredPoints() >= 0);
            CheckRewards(milestone.Rewards());
        }
    }
    for (const auto& [laneType, goalSettings] : settings.GoalsSettings())
        for (const auto& [lane, goals] : goalSettings->GoalsLane()) {
            Check(!goals.empty());
            for (const GoalDataPtr& goal : goals) {
                Check(std::isfinite(goal->TargetQuantity()) && goal->TargetQuantity() >= 0);
                for (const double value : goal->SecondaryValues())
                    Check(std::isfinite(value));
                CheckRewards(goal->Rewards());
            }
        }
    Check(settings.PurchaseScreenData() != nullptr);
    const auto& reminders = settings.PurchaseScreenData()->PurchaseReminderPlotpoints();
    for (size_t i = 1; i < reminders.size(); ++i)
        Check(reminders[i - 1].Tier <= reminders[i].Tier);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    SeasonPassParser parser;
    std::shared_ptr<SeasonPassChallengeSettings> settings;
    if (data[0] % 2 == 0) {
        settings = parser.Parse(text);
    } else {
        const auto document = Engine::TryParseJson(text);
        if (!document)
            return 0;
        settings = parser.Parse(*document);
    }
    if (!settings)
        return 0;
    CheckRecord(*settings);
    const Engine::Json stored = SeasonPassParser::ToJson(*settings);
    const auto again = parser.Parse(stored);
    Check(again != nullptr && SeasonPassParser::ToJson(*again) == stored);
    return 0;
}
