#pragma once
// The backend's leaderboard rewards for one event: tiers by threshold (in the
// reply's order, ascending; the first is rank 1 alone with threshold 0), the
// fallback pairs (the item to give instead when the player cannot receive the
// first) and the featured items, with the crate contents made from them.
//
// - LeaderboardTierRewardData: one tier: its threshold (a whole percentage),
//   its items, and the rank range InitTierRankings last computed for it.
// - LeaderboardRewardResponseData: the reply. The default value stands for a
//   reply without rewards: it has no tier list and HasRewards is false. Copies
//   share their lists and tier objects, so the rank ranges computed through
//   one copy are seen through all.
// - LeaderboardRewardCrateParser: what turns items into crate items (the
//   game's reward parser, which reads the player's state): the reward service
//   passes it, so this record calls no service.
//
// Backend tiers are placed by their index in the reply, from 0. The rank
// arithmetic is in single precision; results are clamped into 32 bits.
//
// The cache file's form (to_json, from_json): {"eventID", "tiersAndRewards":
// [{"threshold", "rewards", "minRank", "maxRank"}] or null, "fallbackRewards":
// [[item, replacement]], "featuredRewards": [items]}, items in the backend's
// form. The download time is not kept; the crate contents are not kept either
// (BuildCrateContents makes them again). Reading refuses (throws
// Engine::JsonException) anything outside LeaderboardRewardLimits.
//
// Threading: main thread (copies share state without locks).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "leaderboards/records/RewardTier.h"
#include "rewards/records/ItemResponseData.h"
#include "rewards/records/RewardMap.h"

// The most any reward reply or cache file may hold; more is refused whole.
namespace LeaderboardRewardLimits {
inline constexpr size_t kMaxTiers = 100;
inline constexpr size_t kMaxItemsPerTier = 100;
inline constexpr size_t kMaxFallbackRewards = 500;
inline constexpr size_t kMaxFeaturedRewards = 100;
inline constexpr int32_t kMinThreshold = 0;
inline constexpr int32_t kMaxThreshold = 100;

// Throws Engine::JsonException naming `where` for a count that is not a
// finite number of at least 0 (it would grant nothing sensible).
void CheckItem(const ItemResponseData& item, const std::string& where);
}  // namespace LeaderboardRewardLimits

struct LeaderboardRewardCrateParser {
    using ItemResponseMap = std::vector<std::pair<ItemResponseData, ItemResponseData>>;
    using CrateItems = std::vector<std::shared_ptr<CrateItemDataBase>>;

    // The fallback pairs as rewards; throws for a repeated key. Unset: none.
    std::function<Features::Crates::RewardMap(const ItemResponseMap& pairs)> parseFallbackData;
    // The items as crate items for the permanent game, an unlock the player
    // owns replaced by its fallback. May throw. Unset: no crate items.
    std::function<CrateItems(const std::vector<ItemResponseData>& items,
                             const Features::Crates::RewardMap& fallbacks)>
        parseCrateData;
};

class LeaderboardTierRewardData {
public:
    using CrateItems = LeaderboardRewardCrateParser::CrateItems;

    LeaderboardTierRewardData() = default;
    LeaderboardTierRewardData(int32_t threshold, std::vector<ItemResponseData> rewards)
        : threshold(threshold), rewards(std::move(rewards)) {}

    const CrateItems& CrateContent() const { return _crateContent; }
    // Makes the crate content from the items.
    void HandleRewards(const Features::Crates::RewardMap& fallbacks,
                       const LeaderboardRewardCrateParser& parser);

    int32_t threshold = 0;
    std::vector<ItemResponseData> rewards;
    int32_t minRank = 0;
    int32_t maxRank = 0;

private:
    CrateItems _crateContent;
};

class LeaderboardRewardResponseData {
public:
    using TierList = std::vector<std::shared_ptr<LeaderboardTierRewardData>>;
    using ItemResponseMap = LeaderboardRewardCrateParser::ItemResponseMap;
    using CrateItems = LeaderboardRewardCrateParser::CrateItems;

    LeaderboardRewardResponseData() = default;
    // Keeps the four values, makes the crate contents (BuildCrateContents)
    // and notes now as the download time. Throws what the parser throws.
    LeaderboardRewardResponseData(TierList tiersAndRewards, ItemResponseMap fallbackRewards,
                                  std::vector<ItemResponseData> featuredRewards, std::string eventID,
                                  const LeaderboardRewardCrateParser& parser);

    const std::string& EventID() const { return _eventID; }
    // Empty without featured items.
    const CrateItems& FeaturedRewardCrate() const;
    // Empty without fallback pairs.
    const Features::Crates::RewardMap& fallbackRewardData() const;

    bool IsEvent(const std::string& eventID) const { return _eventID == eventID; }
    // The tier list is there and not empty.
    bool HasRewards() const { return tiersAndRewards != nullptr && !tiersAndRewards->empty(); }
    // The tier's crate content; none (logged) for an index that is no tier.
    std::optional<CrateItems> GetCrateContent(int32_t tierIndex) const;
    // Whether the download time plus the interval lies before now. A value
    // never downloaded (the default, or one read from the cache) always does;
    // an interval that is not a number counts as 0.
    bool ShouldRefresh(float refreshInterval) const;

    // The rank ranges for a bucket of `totalBucketSize`: each tier starts right
    // after the previous one and covers at least one rank; a tier with
    // threshold 0 is rank 1 alone, and a first tier of another threshold starts
    // at rank 1 too.
    void InitTierRankings(int32_t totalBucketSize) const;
    // The tier whose range holds the rank (ranges computed first): placement
    // its index, paying. No tier: placement -1, not paying, range (0, 0).
    // Without a tier list: placement 1, paying, range (0, 0).
    ActiveRewardTier GetReward(int32_t totalBucketSize, int32_t rank) const;
    // Every tier with its range (computed first), in list order; empty without a list.
    std::vector<ActiveRewardTier> GetActiveRewardTiers(int32_t totalBucketSize) const;
    // The last tier whose threshold is not above the ratio; the first tier
    // (logged) when none is, null without tiers. The rank is not used.
    std::shared_ptr<LeaderboardTierRewardData> FindTier(double ratio, int32_t rank) const;

    // Makes the fallback map, the featured crate and every tier's crate
    // content from the items. Throws what the parser throws.
    void BuildCrateContents(const LeaderboardRewardCrateParser& parser);

    // Null for the default value.
    std::shared_ptr<const TierList> tiersAndRewards;
    std::shared_ptr<const ItemResponseMap> fallbackRewards;
    std::shared_ptr<const std::vector<ItemResponseData>> featuredRewards;
    Engine::DateTime DownloadDateTime;

private:
    friend void from_json(const Engine::Json& json, LeaderboardRewardResponseData& data);

    std::string _eventID;
    std::shared_ptr<const CrateItems> _featuredRewardCrate;
    std::shared_ptr<const Features::Crates::RewardMap> _fallbackRewardData;
};

// An item in the backend's form.
Engine::Json ItemResponseJson(const ItemResponseData& item);
void to_json(Engine::Json& json, const LeaderboardRewardResponseData& data);
void from_json(const Engine::Json& json, LeaderboardRewardResponseData& data);
