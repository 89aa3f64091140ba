/*
 * Holds an event's reward tiers and answers which tier a rank falls in and what it pays. A reply
 * enters through the main constructor, which stores the lists, has the parser turn them into crate
 * items and notes the time; a cached value enters through from_json, which checks limits but
 * leaves the crate contents to a later BuildCrateContents. GetReward and GetActiveRewardTiers
 * first run InitTierRankings, which writes the ranges into the tier objects, so those ranges
 * belong to the last bucket size asked about.
 */
#include "leaderboards/records/LeaderboardRewardResponseData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Debug.h"

using Moorfield::Core::Debug;

namespace {

// Saturates instead of wrapping: one past 2147483647 stays 2147483647, never a negative rank.
int32_t ClampRank(int64_t value) {
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t CeilRank(float value) {
    const double ceiling = std::ceil(double(value));
    // NaN needs its own exit: std::clamp would hand it through, and converting it to an integer is
    // undefined. Infinity needs none, since the clamp below brings it into range before the cast.
    if (std::isnan(ceiling))
        return 0;
    return int64_t(std::clamp(ceiling, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// FeaturedRewardCrate and fallbackRewardData return these by reference when nothing was built; a
// local empty value would dangle.
const LeaderboardRewardCrateParser::CrateItems kNoItems;
const Features::Crates::RewardMap kNoFallbacks;

// --- the cache file's form ----------------------------------------------------------------

const Engine::Json& StoredArray(const Engine::Json& value, size_t limit, const std::string& where) {
    if (!value.is_array())
        throw Engine::JsonException(where + " is not an array");
    // Checked before any element is read, so an oversized file costs no item parsing. The returned
    // reference is the caller's own value, which lets the call stand directly in a range-for.
    if (value.size() > limit)
        throw Engine::JsonException(where + " holds more than " + std::to_string(limit) + " entries");
    return value;
}

ItemResponseData ReadStoredItem(const Engine::Json& value, const std::string& where) {
    ItemResponseData item(value);
    LeaderboardRewardLimits::CheckItem(item, where);
    return item;
}

std::vector<ItemResponseData> ReadStoredItems(const Engine::Json& value, size_t limit,
                                              const std::string& where) {
    std::vector<ItemResponseData> items;
    for (const Engine::Json& element : StoredArray(value, limit, where))
        items.push_back(ReadStoredItem(element, where));
    return items;
}

// A missing key reads as 0, while a value beyond 32 bits throws: 2147483648 is refused, not
// wrapped to a negative number.
int32_t ReadStoredInt(const Engine::Json& tier, const char* key) {
    const Engine::Json* value = Engine::JsonMember(tier, key);
    if (value == nullptr)
        return 0;
    const std::optional<int64_t> natural = Engine::JsonNatural(value);
    if (!natural || !std::in_range<int32_t>(*natural))
        throw Engine::JsonException(std::string("a stored tier's \"") + key +
                                    "\" is not a 32-bit whole number");
    return int32_t(*natural);
}

}  // namespace

void LeaderboardRewardLimits::CheckItem(const ItemResponseData& item, const std::string& where) {
    // The finite test is needed beside the sign test because NaN < 0 is false. A count of 0 is
    // accepted.
    if (!std::isfinite(item.count) || item.count < 0)
        throw Engine::JsonException(where + ": an item's count is not a number of at least 0 (" +
                                    item.ToString() + ")");
}

// --- a tier ---------------------------------------------------------------------------------

void LeaderboardTierRewardData::HandleRewards(const Features::Crates::RewardMap& fallbacks,
                                              const LeaderboardRewardCrateParser& parser) {
    _crateContent = parser.parseCrateData ? parser.parseCrateData(rewards, fallbacks) : CrateItems();
}

// --- the reply --------------------------------------------------------------------------------

LeaderboardRewardResponseData::LeaderboardRewardResponseData(TierList tiers, ItemResponseMap fallbacks,
                                                             std::vector<ItemResponseData> featured,
                                                             std::string eventID,
                                                             const LeaderboardRewardCrateParser& parser)
    : tiersAndRewards(std::make_shared<const TierList>(std::move(tiers))),
      fallbackRewards(std::make_shared<const ItemResponseMap>(std::move(fallbacks))),
      featuredRewards(std::make_shared<const std::vector<ItemResponseData>>(std::move(featured))),
      _eventID(std::move(eventID)) {
    BuildCrateContents(parser);
    // Marks the value as downloaded; ShouldRefresh tells it from a default or cached one by
    // comparing with MinValue.
    DownloadDateTime = Engine::DateTime::UtcNow();
}

// The fallback map comes first because both the featured items and the tiers are parsed against
// it. The two results wait in locals until the end, so a parser that throws leaves the former map
// and featured crate in place. Tier contents go straight into the shared tier objects, whereas the
// map and featured crate are replaced for this copy alone.
void LeaderboardRewardResponseData::BuildCrateContents(const LeaderboardRewardCrateParser& parser) {
    auto fallbackMap = std::make_shared<Features::Crates::RewardMap>();
    if (fallbackRewards != nullptr && parser.parseFallbackData)
        *fallbackMap = parser.parseFallbackData(*fallbackRewards);
    auto featuredCrate = std::make_shared<CrateItems>();
    if (featuredRewards != nullptr && parser.parseCrateData)
        *featuredCrate = parser.parseCrateData(*featuredRewards, *fallbackMap);
    if (tiersAndRewards != nullptr)
        for (const std::shared_ptr<LeaderboardTierRewardData>& tier : *tiersAndRewards)
            if (tier != nullptr)
                tier->HandleRewards(*fallbackMap, parser);
    _fallbackRewardData = std::move(fallbackMap);
    _featuredRewardCrate = std::move(featuredCrate);
}

const LeaderboardRewardResponseData::CrateItems& LeaderboardRewardResponseData::FeaturedRewardCrate() const {
    return _featuredRewardCrate != nullptr ? *_featuredRewardCrate : kNoItems;
}

const Features::Crates::RewardMap& LeaderboardRewardResponseData::fallbackRewardData() const {
    return _fallbackRewardData != nullptr ? *_fallbackRewardData : kNoFallbacks;
}

// Hands out a copy of the vector, though its items stay shared. An empty vector means the tier
// exists without crate items, as after a cache read before BuildCrateContents; nullopt means there
// is no such tier.
std::optional<LeaderboardRewardResponseData::CrateItems> LeaderboardRewardResponseData::GetCrateContent(
    int32_t tierIndex) const {
    if (tiersAndRewards != nullptr && tierIndex >= 0 && size_t(tierIndex) < tiersAndRewards->size() &&
        (*tiersAndRewards)[size_t(tierIndex)] != nullptr)
        return (*tiersAndRewards)[size_t(tierIndex)]->CrateContent();
    Debug::LogErrorFormat("#Leaderboards# No Rewards at tier {0}", tierIndex);
    return std::nullopt;
}

bool LeaderboardRewardResponseData::ShouldRefresh(float refreshInterval) const {
    if (DownloadDateTime == Engine::DateTime::MinValue())
        return true;
    // A comparison with NaN is false, so without this a NaN interval would block refreshing for
    // good.
    const double interval = std::isnan(refreshInterval) ? 0.0 : double(refreshInterval);
    const double elapsed = (Engine::DateTime::UtcNow() - DownloadDateTime).TotalSeconds();
    // Strictly greater: with an interval of 300, exactly 300 seconds gives false and 300.5 gives
    // true. A clock set back makes elapsed negative, which gives false even at interval 0.
    return elapsed > interval;
}

// Const although it writes: the list is const, the tiers it points to are not. previousMaxRank
// carries the end of one tier to the start of the next, so list order decides the ranges. With
// thresholds 0, 10, 50 and a bucket of 45, the shares 4.5 and 22.5 round up to 5 and 23, giving
// rank 1, ranks 2 to 5 and ranks 6 to 23; ranks 24 to 45 belong to no tier.
void LeaderboardRewardResponseData::InitTierRankings(int32_t totalBucketSize) const {
    if (tiersAndRewards == nullptr)
        return;
    int32_t previousMaxRank = 0;
    for (const std::shared_ptr<LeaderboardTierRewardData>& tier : *tiersAndRewards) {
        if (tier == nullptr)
            continue;
        if (tier->threshold == 0) {
            tier->minRank = 1;
            tier->maxRank = 1;
        } else {
            const float share = float(tier->threshold) * 0.01f * float(totalBucketSize);
            tier->minRank = ClampRank(int64_t(previousMaxRank) + 1);
            // Holds each tier to at least one rank in a small bucket. With 5 players, threshold 10
            // gives a share of 0.5 and so rank 2 alone; threshold 50 gives 2.5, rounded up to 3,
            // so rank 3 alone.
            tier->maxRank =
                share < 1.0f ? tier->minRank : ClampRank(std::max<int64_t>(tier->minRank, CeilRank(share)));
        }
        previousMaxRank = tier->maxRank;
    }
}

ActiveRewardTier LeaderboardRewardResponseData::GetReward(int32_t totalBucketSize, int32_t rank) const {
    // Run on every call because the tiers may hold ranges for another bucket size, or ranges read
    // from the cache.
    InitTierRankings(totalBucketSize);
    // A null list and an empty one answer differently: null returns here as paying, an empty list
    // falls through to placement -1.
    if (tiersAndRewards == nullptr)
        return ActiveRewardTier(RewardTier(1, true), GroupPlacement(0, 0));
    for (size_t i = 0; i < tiersAndRewards->size(); ++i) {
        const std::shared_ptr<LeaderboardTierRewardData>& tier = (*tiersAndRewards)[i];
        if (tier != nullptr && tier->minRank <= rank && rank <= tier->maxRank)
            return ActiveRewardTier(RewardTier(int32_t(i), true),
                                    GroupPlacement(tier->minRank, tier->maxRank));
    }
    return ActiveRewardTier(RewardTier(-1, false), GroupPlacement(0, 0));
}

std::vector<ActiveRewardTier> LeaderboardRewardResponseData::GetActiveRewardTiers(
    int32_t totalBucketSize) const {
    std::vector<ActiveRewardTier> tiers;
    if (tiersAndRewards == nullptr)
        return tiers;
    InitTierRankings(totalBucketSize);
    // The index counts null entries too, so a placement can be passed to GetCrateContent as it is.
    for (size_t i = 0; i < tiersAndRewards->size(); ++i)
        if (const std::shared_ptr<LeaderboardTierRewardData>& tier = (*tiersAndRewards)[i])
            tiers.emplace_back(RewardTier(int32_t(i), true), GroupPlacement(tier->minRank, tier->maxRank));
    return tiers;
}

std::shared_ptr<LeaderboardTierRewardData> LeaderboardRewardResponseData::FindTier(double ratio,
                                                                                   int32_t rank) const {
    (void)rank;
    if (tiersAndRewards == nullptr || tiersAndRewards->empty())
        return nullptr;
    // Searching from the back finds the highest matching threshold only while the list ascends.
    // With 0, 10, 50, a ratio of 30 returns the tier of 10, and 9.5 the tier of 0. A NaN ratio
    // matches nothing and ends in the logged case.
    for (auto it = tiersAndRewards->rbegin(); it != tiersAndRewards->rend(); ++it)
        if (*it != nullptr && double((*it)->threshold) <= ratio)
            return *it;
    Debug::LogException(std::runtime_error("#Leaderboards# Check the Leaderboard Reward Tiers on Oskel"));
    return tiersAndRewards->front();
}

// --- the cache file's form ----------------------------------------------------------------

Engine::Json ItemResponseJson(const ItemResponseData& item) {
    return Engine::Json{{"rewardType", item.rewardType},   {"cardType", item.cardType},
                        {"gameType", item.gameType},       {"dataId", item.dataId},
                        {"displayName", item.displayName}, {"count", Engine::JsonFromDouble(item.count)}};
}

void to_json(Engine::Json& json, const LeaderboardRewardResponseData& data) {
    json = Engine::Json::object();
    json["eventID"] = data.EventID();
    // Null is kept apart from an empty array because GetReward treats the two differently.
    if (data.tiersAndRewards == nullptr) {
        json["tiersAndRewards"] = nullptr;
    } else {
        Engine::Json tiers = Engine::Json::array();
        for (const auto& tier : *data.tiersAndRewards) {
            // from_json refuses a tier that is not an object, so a null entry must not be written.
            // Later tiers move up: of A, null, B, the reader gets B at index 1.
            if (tier == nullptr)
                continue;
            Engine::Json items = Engine::Json::array();
            for (const ItemResponseData& item : tier->rewards)
                items.push_back(ItemResponseJson(item));
            tiers.push_back(Engine::Json{{"threshold", tier->threshold},
                                         {"rewards", std::move(items)},
                                         {"minRank", tier->minRank},
                                         {"maxRank", tier->maxRank}});
        }
        json["tiersAndRewards"] = std::move(tiers);
    }
    Engine::Json fallbacks = Engine::Json::array();
    if (data.fallbackRewards != nullptr)
        for (const auto& [item, replacement] : *data.fallbackRewards)
            fallbacks.push_back(Engine::Json::array({ItemResponseJson(item), ItemResponseJson(replacement)}));
    json["fallbackRewards"] = std::move(fallbacks);
    Engine::Json featured = Engine::Json::array();
    if (data.featuredRewards != nullptr)
        for (const ItemResponseData& item : *data.featuredRewards)
            featured.push_back(ItemResponseJson(item));
    json["featuredRewards"] = std::move(featured);
}

void from_json(const Engine::Json& json, LeaderboardRewardResponseData& data) {
    using namespace LeaderboardRewardLimits;
    if (!json.is_object())
        throw Engine::JsonException("the leaderboard rewards cache is not an object");
    // Everything is read into a fresh value and moved over at the end, so a throw midway leaves
    // the caller's data as it was. Absent keys keep their defaults, such as a null tier list.
    LeaderboardRewardResponseData read;
    if (const Engine::Json* id = Engine::JsonMember(json, "eventID")) {
        if (!id->is_string())
            throw Engine::JsonException("the cached event id is not a text");
        read._eventID = id->get<std::string>();
    }
    if (const Engine::Json* tiers = Engine::JsonMember(json, "tiersAndRewards")) {
        LeaderboardRewardResponseData::TierList list;
        for (const Engine::Json& tier : StoredArray(*tiers, kMaxTiers, "the cached tiers")) {
            if (!tier.is_object())
                throw Engine::JsonException("a cached tier is not an object");
            auto made = std::make_shared<LeaderboardTierRewardData>();
            made->threshold = ReadStoredInt(tier, "threshold");
            if (made->threshold < kMinThreshold || made->threshold > kMaxThreshold)
                throw Engine::JsonException("a cached tier's threshold lies outside 0..100");
            if (const Engine::Json* items = Engine::JsonMember(tier, "rewards"))
                made->rewards = ReadStoredItems(*items, kMaxItemsPerTier, "a cached tier's rewards");
            made->minRank = ReadStoredInt(tier, "minRank");
            made->maxRank = ReadStoredInt(tier, "maxRank");
            list.push_back(std::move(made));
        }
        read.tiersAndRewards =
            std::make_shared<const LeaderboardRewardResponseData::TierList>(std::move(list));
    }
    if (const Engine::Json* pairs = Engine::JsonMember(json, "fallbackRewards")) {
        LeaderboardRewardResponseData::ItemResponseMap map;
        for (const Engine::Json& pair :
             StoredArray(*pairs, kMaxFallbackRewards, "the cached fallback pairs")) {
            if (!pair.is_array() || pair.size() != 2)
                throw Engine::JsonException("a cached fallback pair is not two items");
            map.emplace_back(ReadStoredItem(pair[0], "a cached fallback"),
                             ReadStoredItem(pair[1], "a cached fallback"));
        }
        read.fallbackRewards =
            std::make_shared<const LeaderboardRewardResponseData::ItemResponseMap>(std::move(map));
    }
    if (const Engine::Json* featured = Engine::JsonMember(json, "featuredRewards"))
        read.featuredRewards = std::make_shared<const std::vector<ItemResponseData>>(
            ReadStoredItems(*featured, kMaxFeaturedRewards, "the cached featured items"));
    // Also resets the download time and the crate contents, so crates are empty until
    // BuildCrateContents runs, and ShouldRefresh returns true.
    data = std::move(read);
}
