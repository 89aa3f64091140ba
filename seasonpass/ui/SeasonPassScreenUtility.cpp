/*
 * Reads and writes the player's milestone index in the status record and sends the two progress
 * events through SeasonPassSources. The record is fetched anew on each call, so a missing one
 * gives -1 on reading and drops the write.
 */
#include "seasonpass/ui/SeasonPassScreenUtility.h"

#include <limits>

#include "engine/Format.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

int32_t SeasonPassScreenUtility::GetCurrentMilestoneIndex() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    return record ? record->currentMilestoneIndex() : -1;
}

void SeasonPassScreenUtility::SetCurrentMilestoneIndex(int32_t index) {
    if (const auto record = SeasonPassSources::Get().StatusRepo())
        record->SetCurrentMilestoneIndex(index);
}

void SeasonPassScreenUtility::SentSeasonPassMilestoneTelvarEvent(const std::string& seasonPassId,
                                                                 int32_t milestoneIndex) {
    // Milestone indices start at 0 while the event counts from 1, so index 4 is sent as "5".
    // Widening to 64 bits before adding keeps the largest int32_t index from overflowing.
    SeasonPassSources::Get().GameAction("seasonMilestoneComplete", seasonPassId,
                                        Engine::Format("{0}", int64_t(milestoneIndex) + 1),
                                        SeasonPassUtility::GetSeasonPassTypeForEvent());
}

void SeasonPassScreenUtility::SentSeasonPassCompleteTelvarEvent() {
    SeasonPassSources::Get().GameAction("seasonPassComplete", SeasonPassUtility::GetSeasonPassId(),
                                        SeasonPassUtility::GetSeasonPassTypeForEvent(), "");
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
