#pragma once
// The shared season-pass helpers the screen, its bar and its cards use: the
// player's milestone index, the premium check, the pass's id and last
// milestone, the colours of the settings, the currency-goal test, and the
// milestone and completion analytics.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassScreenUtility {
public:
    // The status record's current milestone index; -1 without a record.
    static int32_t GetCurrentMilestoneIndex();
    static void SetCurrentMilestoneIndex(int32_t index);
    // "seasonMilestoneComplete": the pass id, index + 1, free or premium.
    static void SentSeasonPassMilestoneTelvarEvent(const std::string& seasonPassId, int32_t milestoneIndex);
    // "seasonPassComplete": the pass id, free or premium.
    static void SentSeasonPassCompleteTelvarEvent();
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
