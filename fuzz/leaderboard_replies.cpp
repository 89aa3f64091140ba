// The leaderboards' outside input, from anywhere: the first byte picks the
// reader (a bucket reply, the friends' records reply, the cache registry's
// plain text), the rest is the text. Readers never crash; a bucket holds at
// most its row limit, every row's amounts are finite and not below zero and
// its times within the date range; a registry read back writes back to what
// reads the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/GlobalResultsLeaderboardService.h"

namespace {

using namespace Leaderboards;

void CheckBucket(const BucketData& bucket) {
    if (bucket.playerData().size() > GlobalLeaderboardServiceUtils::MAX_ROWS || bucket.MaxBucketSize < 0)
        std::abort();
    for (const BucketPlayerData& row : bucket.playerData()) {
        if (!std::isfinite(row.lifeTimeCashEarned()) || row.lifeTimeCashEarned() < 0 ||
            !std::isfinite(row.cashPerSecond()) || row.cashPerSecond() < 0)
            std::abort();
        if (row.updatedTicks() < Engine::DateTime::MinTicks ||
            row.updatedTicks() > Engine::DateTime::MaxTicks)
            std::abort();
        (void)row.updated();
        (void)row.adBonusEndTime();
    }
    (void)bucket.eventEndDate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size < 1)
        return 0;
    const auto text = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!text)
        return 0;
    switch (data[0] % 3) {
        case 0:
            if (const auto bucket = GlobalLeaderboardServiceUtils::GetBucketData(*text))
                CheckBucket(*bucket);
            (void)GlobalLeaderboardServiceUtils::GetGlobalUser(*text);
            break;
        case 1: {
            const auto records = FacebookLeaderboardUtils::GenerateGameUsers(*text);
            if (records.size() > FacebookLeaderboardUtils::MAX_FRIENDS)
                std::abort();
            for (const auto& record : records)
                if (record.HasEventData() != (record.eventSummaryState() != nullptr))
                    std::abort();
            break;
        }
        default:
            try {
                const auto registry = LeaderboardCacheRegistry::FromJson(*text);
                if (registry.size() > LeaderboardCacheRegistry::MAX_ENTRIES)
                    std::abort();
                for (const auto& cache : registry)
                    CheckBucket(cache.bucketData);
                const Engine::Json written = LeaderboardCacheRegistry::ToJson(registry);
                const Engine::Json again = LeaderboardCacheRegistry::ToJson(
                    LeaderboardCacheRegistry::FromJson(Engine::ParseJson(Engine::WriteJson(written))));
                if (again != written)
                    std::abort();
            } catch (const std::exception&) {
            }
            break;
    }
    return 0;
}
