#pragma once
// InputActionsManager: the simulated player's candidate actions for the
// current season, filed into one list per currency (and one for the actions
// a character's level allows), with the claim-goal, free-trunk and video-ad
// actions apart. The game model's change events (handed in by the source at
// Start) make it recompute which actions are available; it announces them
// through one event per kind, always deferred: a change only arms (or
// amends) the kind's one trigger due now on the game clock, and the trigger
// raises the event. Several changes in one clock pass so merge into one
// announcement, and the actions are taken from the clock's trigger pass,
// never from inside the callback that revealed them. Cash has no change
// event: the "CASH BUY TIMER" polls the cash actions every few game seconds.
//
// While the simulated player is idle the cash poll and the free-trunk
// announcement wait for the idle end, and the video-ad announcement is due then.
//
// The actions are shared: whoever iterates a list holds them, so a season's
// rebuild during an action's Perform leaves the performing action alive.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "sim/InputAction.h"

namespace Moorfield::Simulator {

using ActionPtr = std::shared_ptr<BaseInputAction>;
using ActionList = std::vector<ActionPtr>;

class InputActionsManager;

// The actions of one season, in the order they are tracked, and the three
// single actions (tracked too, among `tracked`, where the source puts them).
struct SeasonActions {
    ActionList tracked;
    ActionPtr claimGoal;
    ActionPtr freeTrunk;
    ActionPtr videoAd;
};

// What the manager asks of the game.
class ActionSource {
public:
    virtual ~ActionSource() = default;
    // The current season's actions, built anew.
    virtual SeasonActions BuildActions() = 0;
    // Subscribes the manager's handlers to the game model's change events;
    // dropping the subscriptions unsubscribes them.
    virtual std::vector<Engine::Subscription> SubscribeModel(InputActionsManager& manager) = 0;
    // Game seconds until the free trunk may be collected (0 or less: now).
    virtual double secondsUntilFreeCrate() const = 0;
};

// What the manager asks of the simulated player.
struct PlayerPace {
    std::function<bool()> isIdle;
    std::function<Engine::DateTime()> idleEndTime;
    double cashBuyWaitSeconds = 2;
};

class InputActionsManager {
public:
    InputActionsManager(TimerService& clock, ActionSource& source, PlayerPace pace);
    ~InputActionsManager();
    InputActionsManager(const InputActionsManager&) = delete;
    InputActionsManager& operator=(const InputActionsManager&) = delete;

    // Builds the actions, subscribes to the model, arms the cash poll.
    void Start();
    // Unsubscribes from the model; the triggers stay with their handles.
    void Stop();
    bool IsActive() const { return _isActive; }

    // Files the action by its type flags (an action may be in several lists).
    void Track(const ActionPtr& action);

    // The model's change handlers.
    void HandleNewSeasonStarted();
    void HandleCardsChanged();
    void HandleZoltcoinsChanged();
    void HandleLiquorChanged();
    void HandleCharacterChanged(const std::string& characterName);
    void HandleGlobalBonusChanged();
    void HandleFreeCrateCollected();
    void HandleGoalReady();
    // The cash poll's callback.
    void HandleCashActions();

    const ActionList& availableCashActions() const { return _availableCash; }
    const ActionList& availableCardActions() const { return _availableCards; }
    const ActionList& availableZoltcoinsActions() const { return _availableZolt; }
    const ActionList& availableLiquorActions() const { return _availableLiquor; }
    const ActionList& availableCharacterReqActions() const { return _availableCharacterReq; }
    const ActionList& allCashActions() const { return _allCash; }
    const ActionList& allCardActions() const { return _allCards; }
    const ActionList& allZoltActions() const { return _allZolt; }
    const ActionList& allLiquorActions() const { return _allLiquor; }
    const ActionList& allCharacterReqActions() const { return _allCharacterReq; }
    const ActionPtr& claimGoalAction() const { return _claimGoal; }
    const ActionPtr& freeTrunkAction() const { return _freeTrunk; }
    const ActionPtr& videoAdAction() const { return _videoAd; }
    const TimerService::TimerEventRequestPtr& cashBuyTimer() const { return _cashBuyTimer; }

    Engine::OwnedEvent<InputActionsManager> onCashActionsAvailable;
    Engine::OwnedEvent<InputActionsManager> onCardActionsAvailable;
    Engine::OwnedEvent<InputActionsManager> onZoltcoinActionsAvailable;
    Engine::OwnedEvent<InputActionsManager> onLiquorActionsAvailable;
    Engine::OwnedEvent<InputActionsManager> onCharacterReqActionsAvailable;
    Engine::OwnedEvent<InputActionsManager> onClaimGoalActionAvailable;
    Engine::OwnedEvent<InputActionsManager> onFreeTrunkActionAvailable;
    Engine::OwnedEvent<InputActionsManager> onVideoAdAvailable;

private:
    void Build();
    // Refreshes every action of `all` and keeps the available ones, in order.
    static void Recompute(const ActionList& all, ActionList& available);
    // Creates the kind's trigger due at `due`, or moves it there (re-inserted
    // if it fired already).
    void Arm(TimerService::TimerEventRequestPtr& trigger, const std::string& id, Engine::DateTime due,
             TimerService::Callback notify);
    bool Idle() const { return _pace.isIdle && _pace.isIdle(); }
    Engine::DateTime IdleEnd() const { return _pace.idleEndTime ? _pace.idleEndTime() : Now(); }
    Engine::DateTime Now() const;

    // The triggers' clock; the manager does nothing with a clock that is gone.
    Engine::Ref<TimerService> _clock;
    ActionSource& _source;
    PlayerPace _pace;
    bool _isActive = false;
    std::vector<Engine::Subscription> _modelSubscriptions;

    ActionList _allCash, _allCards, _allZolt, _allLiquor, _allCharacterReq;
    ActionList _availableCash, _availableCards, _availableZolt, _availableLiquor, _availableCharacterReq;
    ActionPtr _claimGoal, _freeTrunk, _videoAd;

    TimerService::TimerEventRequestPtr _cashBuyTimer;
    TimerService::TimerEventRequestPtr _scheduledCashNotifyReq, _scheduledCardNotifyReq,
        _scheduledZoltcoinNotifyReq, _scheduledLiquorNotifyReq, _scheduledCharacterNotifyReq,
        _scheduledClaimGoalNotifyReq, _scheduledFreeTrunkNotifyReq, _scheduledVideoAdNotifyReq;
};

}  // namespace Moorfield::Simulator
