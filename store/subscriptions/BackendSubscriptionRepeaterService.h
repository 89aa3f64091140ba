#pragma once
// BackendSubscriptionRepeaterService: asks our backend, on a fixed period, for
// the subscription repeater's cooldown and reward, and hands each answer,
// parsed into RepeaterConfigurations, to the repeater product that asked. An
// answer that the feature is killed switches the subscription off.
//
// RepeaterConfigurations reads the reply
//   {"repeaterConfigurations": {"hardCurrencyRepeater": {"rewardsPerCycle":
//     [{"repeaterLevel": 1, "cooldownSeconds": 14400, "rewards": {"hardCurrency": 20}}]}}}
// (a number or a string of digits for each integer). A reply without
// "repeaterConfigurations" is a failure; one whose inner structure is broken
// reads as level 0, cooldown 60 s, reward 0, reported as success.
//
// Threading: main thread; the polling waits are frame-stepped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "core/ServiceBase.h"
#include "core/tasks/TaskManager.h"
#include "engine/Json.h"
#include "engine/Routine.h"

namespace Moorfield::Subscriptions::Scripts::Services {

struct RepeaterConfigurations {
    int32_t repeaterLevel = 0;
    int32_t collectTime = 0;
    int32_t rewardAmount = 0;

    RepeaterConfigurations() = default;
    RepeaterConfigurations(int32_t level, int32_t collect, int32_t reward)
        : repeaterLevel(level), collectTime(collect), rewardAmount(reward) {}
    // From the reply; see the header's note for a broken structure.
    explicit RepeaterConfigurations(const Engine::Json& reply);

    bool operator==(const RepeaterConfigurations&) const = default;
};

class BackendSubscriptionRepeaterService final : public ServiceBase {
public:
    using Callback = std::function<void(const RepeaterConfigurations&, bool success)>;
    // Sends the player's repeater-details request (the backend client adds the player's identity).
    using Request = std::function<void(std::function<void(const Engine::Json&)> onReply,
                                       std::function<void(const BackendError&)> onError)>;

    static constexpr int32_t kDefaultUpdateSeconds = 900;
    static constexpr double kFirstRequestDelaySeconds = 2.0;

    BackendSubscriptionRepeaterService();
    ~BackendSubscriptionRepeaterService() override;

    // Who sends the request, and who hears of a kill; the boot sets both.
    void SetRequest(Request request) { _request = std::move(request); }
    void SetKillFeature(std::function<void()> killFeature) { _killFeature = std::move(killFeature); }

    void Initialize() override;
    void OnDestroy() override;

    // Polls for one product: the first request 2 s of game time later, then one every `intervalSeconds`.
    void RunBackendUpdaterForRepeaterSubscriptionProduct(int32_t intervalSeconds, Callback callback);
    // One request; its answer goes to `callback` (the one of the latest request).
    void GetUserRepeaterDetails(Callback callback);
    void OnResponseReceived(const Engine::Json& reply);
    void OnError(const BackendError& error);
    static bool IsValidResponse(const Engine::Json& reply);
    void KillFeature();

    int32_t updateSeconds() const { return _updateSeconds; }

private:
    Engine::Routine BackendUpdate(Callback callback);

    Callback _OnComplete;
    int32_t _updateSeconds = kDefaultUpdateSeconds;
    Request _request;
    std::function<void()> _killFeature;
    std::vector<std::shared_ptr<Moorfield::Core::TaskManager::TaskState>> _tasks;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Moorfield::Subscriptions::Scripts::Services
