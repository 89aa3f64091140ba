#pragma once
// What a leaderboard row draws: the board's type, the entry (its player, rank
// and progress), whether it is the player's own, the board's content mode and
// the reward tier of the entry's rank. LeaderboardUtils builds one record per
// entry of a board's results and picks out the player's own.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/records/UserDataContent.h"
#include "leaderboards/LeaderboardEntry.h"
#include "leaderboards/records/RewardTier.h"

class LeaderboardRewardResponseData;

namespace Leaderboards {

enum class LeaderboardType : int32_t {
    Friends = 1,
    Global = 2,
    MainGame = 4,
    Event = 8,
    FriendsMainGame = 5,
    FriendsEvent = 9,
    GlobalEvent = 10
};

class LeaderboardEntryRenderData {
public:
    LeaderboardEntryRenderData() = default;

    void SetData(LeaderboardType leaderboardType, bool isActivePlayer, UserDataContent contentMode,
                 std::shared_ptr<LeaderboardEntry> entry, ActiveRewardTier activeRewardTier);

    const std::shared_ptr<LeaderboardEntry>& entry() const { return _entry; }
    // -1 without an entry.
    int32_t rank() const { return _entry ? _entry->rank : -1; }
    LeaderboardType leaderboardType() const { return _leaderboardType; }
    bool isActivePlayer() const { return _isActivePlayer; }
    UserDataContent contentMode() const { return _contentMode; }
    std::shared_ptr<AbstractPlayer> player() const { return _entry ? _entry->player() : nullptr; }
    const ActiveRewardTier& activeRewardTier() const { return _activeRewardTier; }
    int32_t tierPlacement() const { return _activeRewardTier.rewardTier().tierPlacement(); }
    bool hasRewards() const { return _activeRewardTier.hasReward(); }

private:
    LeaderboardType _leaderboardType = LeaderboardType::GlobalEvent;
    bool _isActivePlayer = false;
    UserDataContent _contentMode = UserDataContent::Permanent;
    std::shared_ptr<LeaderboardEntry> _entry;
    ActiveRewardTier _activeRewardTier;
};

using RenderDataPtr = std::shared_ptr<const LeaderboardEntryRenderData>;

class LeaderboardUtils {
public:
    struct LeaderboardRenderData {
        std::vector<RenderDataPtr> result;
        // The player's own record; null when the player has no entry.
        RenderDataPtr activeEntryRenderData;
    };

    // One record per entry, in result order, each with the reply's tier of its
    // rank in a bucket of the results' size. The last record whose player has
    // the active player's name is the active record.
    static LeaderboardRenderData GenerateLeaderboardEntriesData(
        const std::shared_ptr<AbstractPlayer>& activePlayer, const LeaderboardResults& results,
        LeaderboardType type, const LeaderboardRewardResponseData& reply, UserDataContent contentMode);
    // A friend's record is typed FriendsEvent whatever `type` says.
    static RenderDataPtr GenerateLeaderboardEntryData(const std::shared_ptr<AbstractPlayer>& activePlayer,
                                                      const std::shared_ptr<LeaderboardEntry>& entry,
                                                      LeaderboardType type, const ActiveRewardTier& tier,
                                                      UserDataContent contentMode);
};

}  // namespace Leaderboards
