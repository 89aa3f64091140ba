// The backend's leaderboard rewards reply and the rewards cache file's
// record, from anywhere: the first byte picks the reader (the reply through
// the reward service, or the cache file's record), the next two the bucket
// size, the rest is the text. The service reports exactly once and never
// lets an exception out; whatever it reads holds at most the limits' tiers
// and items with whole-percentage thresholds and finite, non-negative counts,
// its rank ranges follow on without a gap, and it writes back to what reads
// the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "leaderboards/LTERewardsService.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"

namespace {

// Crate items are the crate module's to fuzz: here every item list is empty.
LeaderboardRewardCrateParser NoCrates() {
    LeaderboardRewardCrateParser parser;
    parser.parseFallbackData = [](const LeaderboardRewardCrateParser::ItemResponseMap&) {
        return Features::Crates::RewardMap();
    };
    parser.parseCrateData = [](const std::vector<ItemResponseData>&, const Features::Crates::RewardMap&) {
        return LeaderboardRewardCrateParser::CrateItems();
    };
    return parser;
}

// Keeps the request's actions for the input to answer.
struct HeldBackend final : LTERewardsBackend {
    void GetLTERewards(const std::string&, ReplyAction reply, ErrorAction) override {
        onReply = std::move(reply);
    }
    ReplyAction onReply;
};

void CheckItems(const std::vector<ItemResponseData>& items, size_t limit) {
    if (items.size() > limit)
        std::abort();
    for (const ItemResponseData& item : items)
        if (!std::isfinite(item.count) || item.count < 0)
            std::abort();
}

void CheckReply(const LeaderboardRewardResponseData& reply, int32_t bucket) {
    using namespace LeaderboardRewardLimits;
    if (reply.tiersAndRewards != nullptr) {
        if (reply.tiersAndRewards->size() > kMaxTiers)
            std::abort();
        for (const auto& tier : *reply.tiersAndRewards) {
            if (tier->threshold < kMinThreshold || tier->threshold > kMaxThreshold)
                std::abort();
            CheckItems(tier->rewards, kMaxItemsPerTier);
        }
        int32_t previousBottom = 0;
        for (const ActiveRewardTier& tier : reply.GetActiveRewardTiers(bucket)) {
            const GroupPlacement& range = tier.groupPlacement();
            if (range.top() < 1 || range.bottom() < range.top())
                std::abort();
            // Each tier starts right after the one before, or is another rank-1 tier.
            if (range.top() != 1 && range.top() != previousBottom + 1)
                std::abort();
            previousBottom = range.bottom();
        }
    }
    if (reply.fallbackRewards != nullptr && reply.fallbackRewards->size() > kMaxFallbackRewards)
        std::abort();
    if (reply.featuredRewards != nullptr)
        CheckItems(*reply.featuredRewards, kMaxFeaturedRewards);

    Engine::Json written;
    to_json(written, reply);
    LeaderboardRewardResponseData again;
    from_json(Engine::ParseJson(Engine::WriteJson(written)), again);
    Engine::Json rewritten;
    to_json(rewritten, again);
    if (rewritten != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size < 3)
        return 0;
    const int32_t bucket = int32_t(int16_t(uint16_t(data[1]) << 8 | data[2]));
    const auto text = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
    if (!text)
        return 0;
    if (data[0] % 2 == 0) {
        HeldBackend backend;
        LTERewardsSources sources;
        sources.backend = &backend;
        sources.isConnected = [] { return true; };
        sources.crateParser = NoCrates();
        LTERewardsService service(sources);
        int reports = 0;
        service.FetchLTERewards("fuzz", [&](const LeaderboardRewardResponseData&, bool, bool) { ++reports; });
        backend.onReply(*text);
        if (reports != 1)
            std::abort();
        (void)LTERewardsService::GetFallbackReward(*text, ItemResponseData());
        std::optional<LeaderboardRewardResponseData> read;
        try {
            if (const Engine::Json* rewards = Engine::JsonMember(*text, "leaderboardRewards"))
                read = LTERewardsService::ReadLeaderboardRewards(*rewards, "fuzz", NoCrates());
        } catch (const std::exception&) {
        }
        if (read)
            CheckReply(*read, bucket);
        return 0;
    }
    std::optional<LeaderboardRewardResponseData> cached;
    try {
        LeaderboardRewardResponseData record;
        from_json(*text, record);
        cached = std::move(record);
    } catch (const std::exception&) {
    }
    if (cached)
        CheckReply(*cached, bucket);
    return 0;
}
