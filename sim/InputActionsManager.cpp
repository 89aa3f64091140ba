/*
 * Turns game-model changes into deferred offers of actions to the simulated player. Build files a
 * season's actions; a change handler refreshes those it concerns and, if one can be taken, arms
 * that kind's trigger through Arm. The trigger's callback reads the shared lists and members
 * again, so it judges the state at firing time, not at arming. HandleCashActions runs from its own
 * repeating trigger instead of a model event. Start comes first, since the handlers work on what
 * Build has filed.
 */
#include "sim/InputActionsManager.h"

namespace Moorfield::Simulator {

InputActionsManager::InputActionsManager(TimerService& clock, ActionSource& source, PlayerPace pace)
    : _clock(&clock), _source(source), _pace(std::move(pace)) {}

InputActionsManager::~InputActionsManager() {
    // Dropped first, so that no model event can arm a trigger while the triggers are being
    // deleted.
    _modelSubscriptions.clear();
    // The triggers call back into the manager: none may outlive it.
    if (TimerService* clock = _clock.Get())
        for (const auto* trigger :
             {&_cashBuyTimer, &_scheduledCashNotifyReq, &_scheduledCardNotifyReq,
              &_scheduledZoltcoinNotifyReq, &_scheduledLiquorNotifyReq, &_scheduledCharacterNotifyReq,
              &_scheduledClaimGoalNotifyReq, &_scheduledFreeTrunkNotifyReq, &_scheduledVideoAdNotifyReq})
            if (*trigger)
                clock->DeleteEventRequest(*trigger);
}

Engine::DateTime InputActionsManager::Now() const {
    const TimerService* clock = _clock.Get();
    return clock ? clock->now() : Engine::DateTime();
}

void InputActionsManager::Start() {
    Build();
    _modelSubscriptions = _source.SubscribeModel(*this);
    _isActive = true;
}

void InputActionsManager::Stop() {
    _isActive = false;
    _modelSubscriptions.clear();
}

void InputActionsManager::Track(const ActionPtr& action) {
    if (!action)
        return;
    // The flags are tested independently: type 9 (CashCost 1 + CardCost 8) goes into both the cash
    // and the card list. An action with ExternalConstraint (32) alone enters none.
    const uint32_t type = action->type();
    if (type & BaseInputAction::CashCost)
        _allCash.push_back(action);
    if (type & BaseInputAction::CardCost)
        _allCards.push_back(action);
    if (type & BaseInputAction::ZoltCoinCost)
        _allZolt.push_back(action);
    if (type & BaseInputAction::LiquorCost)
        _allLiquor.push_back(action);
    if (type & BaseInputAction::CharacterRequirement)
        _allCharacterReq.push_back(action);
}

void InputActionsManager::Build() {
    // Clearing the available lists too silences a trigger still armed from the last season: its
    // callback finds the list empty unless a handler has refilled it.
    for (ActionList* list :
         {&_allCash, &_allCards, &_allZolt, &_allLiquor, &_allCharacterReq, &_availableCash, &_availableCards,
          &_availableZolt, &_availableLiquor, &_availableCharacterReq})
        list->clear();
    SeasonActions actions = _source.BuildActions();
    _claimGoal = std::move(actions.claimGoal);
    _freeTrunk = std::move(actions.freeTrunk);
    _videoAd = std::move(actions.videoAd);
    for (const ActionPtr& action : actions.tracked)
        Track(action);
    HandleFreeCrateCollected();
    TimerService* clock = _clock.Get();
    if (!clock)
        return;
    // The handle is overwritten below; without this deletion the old poll would go on firing
    // beside the new one.
    if (_cashBuyTimer)
        clock->DeleteEventRequest(_cashBuyTimer);
    const Engine::DateTime now = clock->now();
    _cashBuyTimer =
        clock->CreateTrigger(now, now.AddSeconds(_pace.cashBuyWaitSeconds), [this] { HandleCashActions(); });
    _cashBuyTimer->id = "CASH BUY TIMER";
    HandleZoltcoinsChanged();
    HandleGlobalBonusChanged();
}

void InputActionsManager::Recompute(const ActionList& all, ActionList& available) {
    available.clear();
    // A refresh may change the model's lists (it should not): walk a copy.
    const ActionList copy = all;
    for (const ActionPtr& action : copy) {
        // The returned change flag is not needed: the list is rebuilt whole, so actions that stay
        // available must be added again too.
        action->Refresh();
        if (action->available())
            available.push_back(action);
    }
}

void InputActionsManager::Arm(TimerService::TimerEventRequestPtr& trigger, const std::string& id,
                              Engine::DateTime due, TimerService::Callback notify) {
    TimerService* clock = _clock.Get();
    if (!clock)
        return;
    const Engine::DateTime now = clock->now();
    if (!trigger) {
        trigger = clock->CreateTrigger(now, due, std::move(notify));
        trigger->id = id;
    } else {
        // The handle and its id stay; the due time and callback are replaced. A second change
        // before firing thus moves the one trigger instead of adding another.
        clock->AmendTrigger(trigger, now, due, std::move(notify), false, true);
    }
}

namespace {

// Raises the event when someone listens and the list still holds an action.
void Announce(const Engine::OwnedEvent<InputActionsManager>& event, const ActionList& list,
              const std::function<void()>& raise) {
    // Actions may have been used up between arming and firing, hence this second look at the list.
    if (!event.empty() && !list.empty())
        raise();
}

}  // namespace

void InputActionsManager::HandleNewSeasonStarted() {
    Build();
    // The new season's characters and businesses bring their own change events.
    _modelSubscriptions = _source.SubscribeModel(*this);
}

void InputActionsManager::HandleCardsChanged() {
    Recompute(_allCards, _availableCards);
    if (!_availableCards.empty())
        Arm(_scheduledCardNotifyReq, "CARDS", Now(), [this] {
            Announce(onCardActionsAvailable, _availableCards, [this] { onCardActionsAvailable.Invoke(); });
        });
}

void InputActionsManager::HandleZoltcoinsChanged() {
    Recompute(_allZolt, _availableZolt);
    if (!_availableZolt.empty())
        Arm(_scheduledZoltcoinNotifyReq, "ZOLTCOINS", Now(), [this] {
            Announce(onZoltcoinActionsAvailable, _availableZolt,
                     [this] { onZoltcoinActionsAvailable.Invoke(); });
        });
}

void InputActionsManager::HandleLiquorChanged() {
    Recompute(_allLiquor, _availableLiquor);
    if (!_availableLiquor.empty())
        Arm(_scheduledLiquorNotifyReq, "LIQUOR", Now(), [this] {
            Announce(onLiquorActionsAvailable, _availableLiquor,
                     [this] { onLiquorActionsAvailable.Invoke(); });
        });
}

void InputActionsManager::HandleCharacterChanged(const std::string& characterName) {
    // The name serves only the trigger's id: all tracked character actions are refreshed,
    // whichever character changed.
    Recompute(_allCharacterReq, _availableCharacterReq);
    if (_availableCharacterReq.empty())
        return;
    // The trigger keeps the id of the character that first armed it.
    Arm(_scheduledCharacterNotifyReq, "CHARACTER CHANGED: " + characterName, Now(), [this] {
        Announce(onCharacterReqActionsAvailable, _availableCharacterReq,
                 [this] { onCharacterReqActionsAvailable.Invoke(); });
    });
}

void InputActionsManager::HandleGoalReady() {
    if (!_claimGoal)
        return;
    _claimGoal->Refresh();
    if (!_claimGoal->available())
        return;
    Arm(_scheduledClaimGoalNotifyReq, "GOAL", Now(), [this] {
        // Reads the member, not a captured pointer, so after a rebuild the new season's action is
        // judged.
        if (!onClaimGoalActionAvailable.empty() && _claimGoal && _claimGoal->available())
            onClaimGoalActionAvailable.Invoke();
    });
}

void InputActionsManager::HandleGlobalBonusChanged() {
    if (!_videoAd)
        return;
    _videoAd->Refresh();
    if (!_videoAd->available())
        return;
    // If the player is idle from 10:00 to 10:05, a change at 10:00 is announced at 10:05;
    // otherwise it is due now. The callback does not ask about idleness again.
    Arm(_scheduledVideoAdNotifyReq, "VIDEO", Idle() ? IdleEnd() : Now(), [this] {
        if (!onVideoAdAvailable.empty() && _videoAd && _videoAd->available())
            onVideoAdAvailable.Invoke();
    });
}

void InputActionsManager::HandleFreeCrateCollected() {
    // Armed without checking availability, which comes with time and is refreshed on firing: 90
    // seconds left is due in 90 seconds, while -30 is clamped to 0 and due now.
    Arm(_scheduledFreeTrunkNotifyReq, "TRUNK",
        Now().AddSeconds(std::max(0.0, _source.secondsUntilFreeCrate())), [this] {
            if (!_freeTrunk)
                return;
            _freeTrunk->Refresh();
            if (Idle()) {
                // Moves this same trigger to the idle end with its own callback, so the refresh
                // and the idle check are repeated then.
                if (TimerService* clock = _clock.Get())
                    clock->AmendTrigger(_scheduledFreeTrunkNotifyReq, clock->now(), IdleEnd(),
                                        _scheduledFreeTrunkNotifyReq->callback(), false, true);
                return;
            }
            if (!onFreeTrunkActionAvailable.empty() && _freeTrunk->available())
                onFreeTrunkActionAvailable.Invoke();
        });
}

void InputActionsManager::HandleCashActions() {
    TimerService* clock = _clock.Get();
    if (!clock)
        return;
    // While idle the cash actions are not refreshed, so availableCashActions keeps the last poll's
    // result.
    if (Idle()) {
        if (_cashBuyTimer)
            clock->AmendTrigger(
                _cashBuyTimer, clock->now(), IdleEnd(), [this] { HandleCashActions(); }, false, true);
        return;
    }
    Recompute(_allCash, _availableCash);
    if (!_availableCash.empty())
        Arm(_scheduledCashNotifyReq, "CASH", Now(), [this] {
            Announce(onCashActionsAvailable, _availableCash, [this] { onCashActionsAvailable.Invoke(); });
        });
    // Sets the next poll, counted from now, whether or not an action was available: with the
    // default 2 seconds, a run at second 10 is followed by one due at second 12.
    if (_cashBuyTimer)
        clock->AmendTrigger(
            _cashBuyTimer, clock->now(), clock->now().AddSeconds(_pace.cashBuyWaitSeconds),
            [this] { HandleCashActions(); }, false, true);
}

}  // namespace Moorfield::Simulator
