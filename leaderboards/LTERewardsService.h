#pragma once
// LTERewardsService: asks the backend for the leaderboard rewards of one
// time-limited event, reads the reply into a LeaderboardRewardResponseData,
// keeps the last good reply in the cache file (LTERResponseDataCacheManager)
// and reports the outcome to one callback. Callers make a service object per
// fetch.
//
// Every fetch ends in exactly one call of its callback with the reply (the
// default value, which has no rewards, on every failure), whether a usable
// reply was seen (from the backend or the cache; never cleared) and whether the
// game is online at that moment:
// - a reply with both "eventMilestones" and "leaderboardRewards" is read,
//   saved to the cache and reported as found;
// - a reply lacking either (or holding null) is served from the cache, and
//   only when the cached reply is for the same event and has tiers;
// - an empty "leaderboardRewards", or one that is refused, is reported as
//   no rewards (logged) and the cache is left alone;
// - a backend error is reported as no rewards; the cache is not read.
// A second fetch while one waits is refused at once (logged). A service object
// destroyed while its fetch waits reports nothing. The callback may destroy
// the service.
//
// The reply is outside input and read bounded (LeaderboardRewardLimits): more
// tiers or items than that, an item that does not read or whose count is not a
// finite number of at least 0, a fallback entry that is not two items or
// repeats an item, or a tier object without "rewards" followed by another tier
// object refuse the whole reply. A threshold that is no whole number reads as
// 0; one outside 0..100 as its nearest end (both logged).
//
// Threading: main thread; the backend delivers its actions there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "leaderboards/LTERResponseDataCacheManager.h"
#include "leaderboards/ports/LTERewardsBackend.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"

// The game's crate parser (rewards/RewardParserUtility): the items as crate
// items for the permanent game, owned unlocks replaced by their fallbacks.
LeaderboardRewardCrateParser GameRewardCrateParser();

// What the service needs of the program; the boot fills it, tests theirs.
struct LTERewardsSources {
    // Without one, every fetch reports no rewards (logged).
    LTERewardsBackend* backend = nullptr;
    // Without one, nothing is cached and the cache reads as empty.
    LTERResponseDataCacheManager* cache = nullptr;
    // Whether the game is online; unset: Moorfield::Core::ConnectionTester.
    std::function<bool()> isConnected;
    // What makes crate items of the reply's items.
    LeaderboardRewardCrateParser crateParser = GameRewardCrateParser();
};

class LTERewardsService {
public:
    using Complete = std::function<void(const LeaderboardRewardResponseData& reply,
                                        bool foundLeaderboardRewards, bool connectionStatus)>;
    using ItemResponseMap = LeaderboardRewardResponseData::ItemResponseMap;
    using TierList = LeaderboardRewardResponseData::TierList;

    explicit LTERewardsService(LTERewardsSources sources) : _sources(std::move(sources)) {}
    LTERewardsService(const LTERewardsService&) = delete;
    LTERewardsService& operator=(const LTERewardsService&) = delete;

    void FetchLTERewards(const std::string& eventID, Complete onComplete);
    bool foundLeaderboardRewards() const { return _foundLeaderboardRewards; }

    // The backend's two outcomes (the fetch's actions).
    void OnLTERewardsReceived(const Engine::Json& reply);
    void OnResponseError(const BackendError& error);
    // Reports the cached reply when it is for this event and has tiers.
    void FindCachedLeaderboardRewardResponseData();

    // Both keys are there and neither is null; a missing key is logged.
    static bool IsLTERewardsValid(const Engine::Json& reply);

    // The parts of a "leaderboardRewards" object; each is empty when its key
    // is missing and throws for a part it refuses.
    static TierList ParseLeaderboardTierRewardData(const Engine::Json& leaderboardRewards);
    static std::vector<ItemResponseData> ParseTierRewards(const Engine::Json& tier);
    static ItemResponseMap ParseFallbackRewards(const Engine::Json& leaderboardRewards);
    static std::vector<ItemResponseData> ParseFeaturedRewards(const Engine::Json& leaderboardRewards);
    // The replacement of the last fallback pair whose item has the given
    // item's display name; the default item when none has (or the pairs do
    // not read).
    static ItemResponseData GetFallbackReward(const Engine::Json& leaderboardRewards,
                                              const ItemResponseData& item);
    // The whole "leaderboardRewards" object as the reply of an event. Throws
    // for a reply it refuses, and what the parser throws.
    static LeaderboardRewardResponseData ReadLeaderboardRewards(const Engine::Json& leaderboardRewards,
                                                                const std::string& eventID,
                                                                const LeaderboardRewardCrateParser& parser);

private:
    LeaderboardRewardResponseData ReceivedRewards(const Engine::Json& reply);
    LeaderboardRewardResponseData CachedRewards();
    bool IsConnected() const;
    // Calls the callback once; the service may be gone when it returns.
    void Report(const LeaderboardRewardResponseData& reply);

    LTERewardsSources _sources;
    std::string _eventID;
    bool _foundLeaderboardRewards = false;
    Complete _complete;
    bool _waiting = false;
    Engine::Lifetime _lifetime;
};
