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
    // An HTML colour (3, 4, 6 or 8 hexadecimal digits, with or without the
    // leading "#"); the default when empty or not a colour.
    static Engine::Color GetColor(const std::optional<std::string>& hex,
                                  Engine::Color fallback = Engine::Color::White());
    // "#"-prefixed HTML colour text to a colour; none when it is not one.
    static std::optional<Engine::Color> ParseHtmlColour(const std::string& text);
    // "seasonMilestoneComplete": the pass id, index + 1, free or premium.
    static void SentSeasonPassMilestoneTelvarEvent(const std::string& seasonPassId, int32_t milestoneIndex);
    // "seasonPassComplete": the pass id, free or premium.
    static void SentSeasonPassCompleteTelvarEvent();
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
