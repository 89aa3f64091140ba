// Lists of reward entries from backend replies (a purchase's, a milestone's, a
// tier's items, and the fallback pairs of owned unlocks): {"items": [...],
// "fallbacks": [[key, value], ...], "count": N}, or anything else. Reading the
// entries and the lists must fail cleanly (an exception at most, never a
// crash, a hang or a leak); a list keeps one reward per entry in order, and a
// map read from pairs keeps each key once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "rewards/RewardParserUtility.h"

namespace {

template <class F>
void Guarded(F&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

// The entries that read, in order.
std::vector<ItemResponseData> Items(const Engine::Json* list) {
    std::vector<ItemResponseData> items;
    if (list == nullptr || !list->is_array())
        return items;
    for (const Engine::Json& entry : *list)
        Guarded([&] { items.emplace_back(entry); });
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const auto reply = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!reply)
        return 0;
    const std::vector<ItemResponseData> items = Items(Engine::JsonMember(*reply, "items"));
    Guarded([&] {
        const auto rewards = RewardParserUtility::ParseRewardList(items);
        if (rewards.size() != items.size())
            std::abort();
        for (const auto& reward : rewards)
            (void)reward.ToString();
    });

    RewardParserUtility::ItemResponseMap pairs;
    if (const Engine::Json* fallbacks = Engine::JsonMember(*reply, "fallbacks");
        fallbacks && fallbacks->is_array())
        for (const Engine::Json& pair : *fallbacks)
            Guarded([&] {
                if (pair.is_array() && pair.size() == 2)
                    pairs.emplace_back(ItemResponseData(pair[0]), ItemResponseData(pair[1]));
            });
    int32_t count = 0;
    if (const Engine::Json* given = Engine::JsonMember(*reply, "count"); given && given->is_number_integer())
        count = int32_t(given->get<int64_t>() % 64);
    Guarded([&] {
        const auto map = RewardParserUtility::ParseFallbackData(pairs, count);
        for (const auto& [key, value] : pairs) {
            const auto* found = map.Find(RewardParserUtility::ParseReward(key));
            if (found == nullptr)
                std::abort();  // a pair that read is missing from its map
        }
    });
    return 0;
}
