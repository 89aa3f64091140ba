/*
 * Turns a board's results into the records its rows draw, skipping null entries and keeping the
 * result order. For each entry the reply gives the reward tier of its rank, the single-entry
 * builder settles the type and whether the player is the active one, and SetData fills the record.
 * Records are handed out as pointers to const, so a row can't change what it draws.
 */
#include "leaderboards/ui/LeaderboardEntryRenderData.h"

#include <utility>

#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"

namespace Leaderboards {

void LeaderboardEntryRenderData::SetData(LeaderboardType leaderboardType, bool isActivePlayer,
                                         UserDataContent contentMode, std::shared_ptr<LeaderboardEntry> entry,
                                         ActiveRewardTier activeRewardTier) {
    _leaderboardType = leaderboardType;
    _isActivePlayer = isActivePlayer;
    _contentMode = contentMode;
    _entry = std::move(entry);
    _activeRewardTier = std::move(activeRewardTier);
}

namespace {

bool IsActive(const std::shared_ptr<AbstractPlayer>& activePlayer, const LeaderboardEntry& entry) {
    // A missing active player or an entry without a player counts as not active, so neither
    // pointer is dereferenced when null.
    return activePlayer && entry.player() && SameName(*entry.player(), *activePlayer);
}

}  // namespace

LeaderboardUtils::LeaderboardRenderData LeaderboardUtils::GenerateLeaderboardEntriesData(
    const std::shared_ptr<AbstractPlayer>& activePlayer, const LeaderboardResults& results,
    LeaderboardType type, const LeaderboardRewardResponseData& reply, UserDataContent contentMode) {
    LeaderboardRenderData data;
    if (!results.entries)
        return data;
    data.result.reserve(results.entries->size());
    for (const auto& entry : *results.entries) {
        if (!entry)
            continue;
        const ActiveRewardTier tier = reply.GetReward(results.maxBucketSize, entry->rank);
        RenderDataPtr record = GenerateLeaderboardEntryData(activePlayer, entry, type, tier, contentMode);
        // Copied before the move below, so the active record and its place in the list are the
        // same object.
        if (record->isActivePlayer())
            data.activeEntryRenderData = record;
        data.result.push_back(std::move(record));
    }
    return data;
}

RenderDataPtr LeaderboardUtils::GenerateLeaderboardEntryData(
    const std::shared_ptr<AbstractPlayer>& activePlayer, const std::shared_ptr<LeaderboardEntry>& entry,
    LeaderboardType type, const ActiveRewardTier& tier, UserDataContent contentMode) {
    auto record = std::make_shared<LeaderboardEntryRenderData>();
    const bool active = entry && IsActive(activePlayer, *entry);
    // Casting a null player gives null, so an entry without a player keeps the type passed in.
    if (entry && std::dynamic_pointer_cast<AbstractFacebookPlayer>(entry->player()))
        type = LeaderboardType::FriendsEvent;
    record->SetData(type, active, contentMode, entry, tier);
    return record;
}

}  // namespace Leaderboards
