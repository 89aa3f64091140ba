#include "store/subscriptions/BackendSubscriptionRepeaterService.h"

#include <charconv>
#include <limits>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"

namespace Moorfield::Subscriptions::Scripts::Services {

namespace {

// A JSON integer, or a string of digits, as a 32-bit signed value; none for anything else.
std::optional<int32_t> ReadInt32(const Engine::Json* value) {
    if (const std::optional<int64_t> natural = Engine::JsonNatural(value)) {
        if (*natural < std::numeric_limits<int32_t>::min() || *natural > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(*natural);
    }
    const std::optional<std::string> text = Engine::JsonString(value);
    if (!text || text->empty() || text->size() > 12)
        return std::nullopt;
    int32_t parsed = 0;
    const char* end = text->data() + text->size();
    const auto [last, error] = std::from_chars(text->data(), end, parsed);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return parsed;
}

}  // namespace

RepeaterConfigurations::RepeaterConfigurations(const Engine::Json& reply) {
    const Engine::Json* configurations = Engine::JsonObject(reply, "repeaterConfigurations");
    const Engine::Json* repeater =
        configurations ? Engine::JsonObject(*configurations, "hardCurrencyRepeater") : nullptr;
    const Engine::Json* cycles = repeater ? Engine::JsonArray(*repeater, "rewardsPerCycle") : nullptr;
    const Engine::Json* first = Engine::JsonObject(Engine::JsonElement(cycles, 0));
    const Engine::Json* rewards = first ? Engine::JsonObject(*first, "rewards") : nullptr;
    const std::optional<int32_t> level =
        first ? ReadInt32(Engine::JsonMember(*first, "repeaterLevel")) : std::nullopt;
    const std::optional<int32_t> cooldown =
        first ? ReadInt32(Engine::JsonMember(*first, "cooldownSeconds")) : std::nullopt;
    const std::optional<int32_t> reward =
        rewards ? ReadInt32(Engine::JsonMember(*rewards, "hardCurrency")) : std::nullopt;
    if (!level || !cooldown || !reward) {
        *this = RepeaterConfigurations(0, 60, 0);
        return;
    }
    *this = RepeaterConfigurations(*level, *cooldown, *reward);
}

BackendSubscriptionRepeaterService::BackendSubscriptionRepeaterService() = default;

BackendSubscriptionRepeaterService::~BackendSubscriptionRepeaterService() {
    *_alive = false;
}

void BackendSubscriptionRepeaterService::Initialize() {
    InitLogBreadCrumb("BackendSubscriptionRepeaterService");
    ServiceBase::Initialize();
}

void BackendSubscriptionRepeaterService::OnDestroy() {
    *_alive = false;
    for (const auto& task : _tasks)
        if (task && task->DoesOwnerExist() && task->Running())
            task->Stop();
    _tasks.clear();
    _OnComplete = nullptr;
}

void BackendSubscriptionRepeaterService::RunBackendUpdaterForRepeaterSubscriptionProduct(
    int32_t intervalSeconds, Callback callback) {
    // A period of nothing would ask every frame: the default takes its place.
    _updateSeconds = intervalSeconds >= 1 ? intervalSeconds : kDefaultUpdateSeconds;
    auto task = Moorfield::Core::TaskManager::CreateTask(BackendUpdate(std::move(callback)));
    _tasks.push_back(task);
    task->Start();
}

Engine::Routine BackendSubscriptionRepeaterService::BackendUpdate(Callback callback) {
    const std::weak_ptr<bool> alive = _alive;
    co_yield Engine::WaitForSeconds{static_cast<float>(kFirstRequestDelaySeconds)};
    while (!alive.expired() && *alive.lock()) {
        GetUserRepeaterDetails(callback);
        co_yield Engine::WaitForSeconds{static_cast<float>(_updateSeconds)};
    }
}

void BackendSubscriptionRepeaterService::GetUserRepeaterDetails(Callback callback) {
    _OnComplete = std::move(callback);
    if (!_request) {
        Moorfield::Core::Debug::LogWarning(
            "#BackendSubscriptionRepeaterService# no backend to ask for the repeater's details");
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    _request(
        [this, alive](const Engine::Json& reply) {
            if (!alive.expired() && *alive.lock())
                OnResponseReceived(reply);
        },
        [this, alive](const BackendError& error) {
            if (!alive.expired() && *alive.lock())
                OnError(error);
        });
}

bool BackendSubscriptionRepeaterService::IsValidResponse(const Engine::Json& reply) {
    return Engine::JsonIsPresent(Engine::JsonMember(reply, "repeaterConfigurations"));
}

void BackendSubscriptionRepeaterService::OnResponseReceived(const Engine::Json& reply) {
    if (!_OnComplete)
        return;
    // The callback may start the next request, which replaces _OnComplete: call a copy.
    const Callback complete = _OnComplete;
    if (IsValidResponse(reply))
        complete(RepeaterConfigurations(reply), true);
    else
        complete(RepeaterConfigurations(), false);
}

void BackendSubscriptionRepeaterService::OnError(const BackendError& error) {
    const std::weak_ptr<bool> alive = _alive;
    if (_OnComplete) {
        const Callback complete = _OnComplete;
        complete(RepeaterConfigurations(), false);
    }
    if (alive.expired() || !*alive.lock())
        return;
    if (error.errorType == BackendError::BackendErrorTypeKey::FEATURE_KILLED)
        KillFeature();
}

void BackendSubscriptionRepeaterService::KillFeature() {
    if (_killFeature)
        _killFeature();
}

}  // namespace Moorfield::Subscriptions::Scripts::Services
