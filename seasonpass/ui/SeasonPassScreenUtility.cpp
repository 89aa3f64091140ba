#include "seasonpass/ui/SeasonPassScreenUtility.h"

#include <limits>

#include "engine/Format.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

int32_t SeasonPassScreenUtility::GetCurrentMilestoneIndex() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    return record ? record->currentMilestoneIndex() : -1;
}

void SeasonPassScreenUtility::SetCurrentMilestoneIndex(int32_t index) {
    if (const auto record = SeasonPassSources::Get().StatusRepo())
        record->SetCurrentMilestoneIndex(index);
}

std::optional<Engine::Color> SeasonPassScreenUtility::ParseHtmlColour(const std::string& text) {
    if (text.size() < 2 || text[0] != '#')
        return std::nullopt;
    int digits[8] = {};
    const size_t count = text.size() - 1;
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return std::nullopt;
    for (size_t i = 0; i < count; ++i)
        if ((digits[i] = HexDigit(text[i + 1])) < 0)
            return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    const bool shortForm = count <= 4;
    const size_t channelCount = shortForm ? count : count / 2;
    for (size_t i = 0; i < channelCount; ++i)
        channels[i] =
            shortForm ? float(digits[i] * 17) / 255.f : float(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.f;
    return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

Engine::Color SeasonPassScreenUtility::GetColor(const std::optional<std::string>& hex,
                                                Engine::Color fallback) {
    if (!hex || hex->empty())
        return fallback;
    const std::string text = (*hex)[0] == '#' ? *hex : "#" + *hex;
    return ParseHtmlColour(text).value_or(fallback);
}

void SeasonPassScreenUtility::SentSeasonPassMilestoneTelvarEvent(const std::string& seasonPassId,
                                                                 int32_t milestoneIndex) {
    SeasonPassSources::Get().GameAction("seasonMilestoneComplete", seasonPassId,
                                        Engine::Format("{0}", int64_t(milestoneIndex) + 1),
                                        SeasonPassUtility::GetSeasonPassTypeForEvent());
}

void SeasonPassScreenUtility::SentSeasonPassCompleteTelvarEvent() {
    SeasonPassSources::Get().GameAction("seasonPassComplete", SeasonPassUtility::GetSeasonPassId(),
                                        SeasonPassUtility::GetSeasonPassTypeForEvent(), "");
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
