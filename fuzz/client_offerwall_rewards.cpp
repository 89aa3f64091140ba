// The backend's "tapJoyRewards" value as the game reads it, and as the offer
// wall's service queues it against the player's paid rewards. Any JSON must be
// read without a throw; what is taken is within its bounds (no more entries
// than the cap, usable ids, amounts from 1 to the cap); the queue holds each id
// once, and a claim pays exactly the sum of what was queued.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "ads/offerwall/OfferwallRewardsReply.h"
#include "ads/offerwall/OfferwallTapjoy.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "fuzz/FuzzInput.h"
#include "player/records/UserData.h"

namespace {

struct Setup {
    Setup() {
        FuzzInput::QuietLog();
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        UserData::SetCurrentSource([this] { return player; });
        OfferwallTapjoy::sources().grantZoltCoins = [this](int32_t amount) { paid += amount; };
    }
    Engine::Testing::FrameDriver driver;
    std::shared_ptr<UserData> player;
    int64_t paid = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const auto value = Engine::TryParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    const auto entries = OfferwallRewardsReply::Read(*value);
    if (entries.size() > OfferwallRewardsReply::kMaxEntries)
        std::abort();
    for (const auto& entry : entries)
        if (!OfferwallRewardsReply::IsUsableId(entry.id) || entry.amount < 1 ||
            entry.amount > OfferwallRewardsReply::kMaxAmount)
            std::abort();

    setup.player = std::make_shared<UserData>();
    setup.paid = 0;
    Engine::Node* node = Engine::Node::Create("ServiceManager");
    OfferwallTapjoy* service = node->AddComponent<OfferwallTapjoy>();
    service->HandleOfferwallResponse(*value);
    std::set<std::string> ids;
    int64_t queued = 0;
    for (const auto& reward : service->offerwallRewardsInQueue) {
        if (!ids.insert(reward->id()).second)
            std::abort();
        queued += reward->amount();
    }
    service->MoveRewardsFromQueueToProcess();
    service->ClaimRewardsInProcess();
    if (setup.paid != queued)
        std::abort();
    Engine::Node::Destroy(node);
    setup.driver.Step();
    return 0;
}
