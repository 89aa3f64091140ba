#pragma once
// SeasonPassParser: the season pass's settings document, read into one
// SeasonPassChallengeSettings. The document is the settings object itself,
// or an object holding it as "seasonPass".
//
// Threading: main thread; no state between calls.

#include <memory>
#include <vector>

#include "engine/Json.h"
#include "seasonpass/records/ChallengeParser.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

class SeasonPassParser final : public ChallengeParser<SeasonPassChallengeSettings> {
public:
    // Shortest interval between two daily resets that is taken: a document's
    // 0 or less would reset the daily lanes without end.
    static constexpr int32_t kMinDailyResetMinutes = 1;

    std::shared_ptr<SeasonPassChallengeSettings> ParseChallengeSettings(const Engine::Json& json) override;
    std::shared_ptr<SeasonPassChallengeSettings> ParseSeasonPassSettings(const Engine::Json& json);
    // Never none: a screen without its required keys gives the empty record (logged).
    std::shared_ptr<SeasonPassChallengePurchaseScreenSettings> ParsePurchaseScreenSettings(
        const Engine::Json& json);
    // The reminders that have a name and a whole tier, by ascending tier.
    std::vector<SeasonPassPurchaseReminderPlotPoint> ParsePurchaseReminderPlotPoints(
        const Engine::Json& json);

    // The settings in the document's own form, under the document's keys (the
    // local copy keeps them so): parsing it gives the same settings. Texts that
    // are none are left out; milestone ids and tiers are not written, their
    // positions give them again.
    static Engine::Json ToJson(const SeasonPassChallengeSettings& settings);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
