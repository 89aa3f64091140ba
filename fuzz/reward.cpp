// Reward entries from backend replies and design data: reading an entry and
// parsing it into a reward must fail cleanly (never crash, hang or leak).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "rewards/RewardParserUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const auto document = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    try {
        const ItemResponseData item(*document);
        (void)RewardParserUtility::ParseReward(item);
    } catch (const std::exception&) {
    }
    try {
        const auto reward = Features::Crates::Reward::FromJson(*document);
        (void)Features::Crates::Reward::FromJson(Engine::ParseJson(Engine::WriteJson(reward.ToJson())));
    } catch (const std::exception&) {
    }
    return 0;
}
