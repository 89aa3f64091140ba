#include "boot/EventsStartUp.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "analytics/ports/Telvar.h"
#include "app/ports/BackendServiceCallManager.h"
#include "backend/BackendClient.h"
#include "boot/BaseGameController.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Wiring.h"
#include "events/EventService.h"
#include "events/ports/EventBackend.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/records/EventData.h"
#include "events/records/EventMilestoneSettings.h"
#include "events/records/EventRewardChoice.h"
#include "goals/ports/SeasonService.h"
#include "goals/season/GameSeasonService.h"
#include "map/GoalDisplay.h"
#include "platform/ports/NotificationService.h"
#include "player/UserDataService.h"
#include "player/ports/EventLookups.h"
#include "rewards/RewardParserUtility.h"
#include "rewards/crates/CrateItemFallbacks.h"
#include "rewards/records/CrateItemGenerator.h"

using Moorfield::Core::Debug;

namespace {

// The event routes of the installed backend client; a request without one fails at once.
class BackendEventRoutes final : public EventBackend {
public:
    void GetEventData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* client = Client(onError))
            client->GetEventData(playerId, std::move(onReply), std::move(onError));
    }
    void GetEventTeaserData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* client = Client(onError))
            client->GetEventTeaserData(playerId, std::move(onReply), std::move(onError));
    }
    void GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply,
                               ErrorAction onError) override {
        if (BackendClient* client = Client(onError))
            client->GetEventMilestoneList(eventId, std::move(onReply), std::move(onError));
    }

private:
    static BackendClient* Client(const ErrorAction& onError) {
        auto* client = dynamic_cast<BackendClient*>(BackendServiceCallManager::instance());
        if (client == nullptr && onError)
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend client"));
        return client;
    }
};

BackendEventRoutes backendEventRoutes;

std::shared_ptr<IEventMilestoneList> MilestonesInForce() {
    const TimeLimitedEvents* events = TimeLimitedEvents::instance();
    return events ? events->milestoneList() : nullptr;
}

}  // namespace

namespace EventsStartUp {

void Install(UserDataService& player) {
    Engine::Wiring::Installer installing("boot: EventsStartUp::Install (EventsStartUp)");
    EventBackend::SetInstance(&backendEventRoutes);

    EventMilestoneSources& milestones = EventMilestoneSources::Installed();
    milestones.itemFromResponse = [](const ItemResponseData& entry) {
        return CrateItemGenerator::Create()->GenerateItem(RewardParserUtility::ParseReward(entry));
    };
    milestones.fallback =
        [](const std::shared_ptr<CrateItemDataBase>& primary) -> std::shared_ptr<CrateItemDataBase> {
        const DataManager* data = DataManager::instance();
        const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
        if (core == nullptr)
            return nullptr;
        return CrateItemFallbacks::GenerateFallback(core->eventRewardsCrateItemFallbackGenerator(), primary);
    };
    // The design data names no backup item yet: a reward neither form of which can be given gives nothing.
    milestones.backup = nullptr;
    UserDataService* players = &player;
    milestones.refreshMilestoneProgress = [players] { players->RefreshMilestoneProgress(); };

    EventServiceHooks& hooks = EventService::hooks();
    hooks.subscribeGameInitialized = [](std::function<void()> handler) -> Engine::Subscription {
        BaseGameController* controller = BaseGameController::instance();
        if (controller == nullptr)
            return {};
        if (controller->isInitialized) {
            handler();
            return {};
        }
        return controller->onInitialized.Subscribe(std::move(handler));
    };
    hooks.subscribeResetAfterAscension = [](std::function<void()> handler) -> Engine::Subscription {
        auto* season = dynamic_cast<GameSeasonService*>(SeasonService::instance());
        return season ? season->OnResetAfterAscension.Subscribe(std::move(handler)) : Engine::Subscription();
    };

    GoalDisplay::rules().milestoneList = []() -> IEventMilestoneList* { return MilestonesInForce().get(); };

    EventLookups& lookups = EventLookups::Installed();
    lookups.delayedEvaluateState = [] {
        if (TimeLimitedEvents* events = TimeLimitedEvents::instance())
            events->DelayedEvalulateState();
    };
    lookups.timeRemaining = []() -> std::optional<Engine::TimeSpan> {
        const TimeLimitedEvents* events = TimeLimitedEvents::instance();
        if (events == nullptr || events->activeEventManifest() == nullptr)
            return std::nullopt;
        return events->GetTimeRemaining(false);
    };
    lookups.hasRewardsToCollect = [] {
        TimeLimitedEvents* events = TimeLimitedEvents::instance();
        return events != nullptr && events->hasRewardsToCollect();
    };
    lookups.scheduledEventId = []() -> std::optional<std::string> {
        const DataManager* data = DataManager::instance();
        if (data == nullptr || data->scheduledEventData == nullptr)
            return std::nullopt;
        return data->scheduledEventData->eventID();
    };
    lookups.currentMilestoneIndex = []() -> std::optional<int32_t> {
        const std::shared_ptr<IEventMilestoneList> list = MilestonesInForce();
        if (list == nullptr)
            return std::nullopt;
        // The sorted thresholds the goal value has reached.
        const double value = list->goalVariable();
        const std::vector<double> amounts = list->requiredAmounts();
        return int32_t(
            std::count_if(amounts.begin(), amounts.end(), [value](double a) { return a <= value; }));
    };
    lookups.scheduleNotification = [](const std::string& name, int64_t secondsAhead) {
        if (NotificationService* notifications = NotificationService::instance())
            notifications->ScheduleNotification(name, secondsAhead);
    };
    lookups.setUserProperty = [](const std::string& name, const std::string& value) {
        Moorfield::Services::Telvar::Telvar::Instance().SetUserProperty(name, value);
    };
}

}  // namespace EventsStartUp
