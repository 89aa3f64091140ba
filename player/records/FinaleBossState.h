#pragma once
// FinaleBossState: the season finale's boss fight of one content mode (the
// "finaleBossState" sub-record of a progress record): seconds left, the reward
// bar reached, the damage dealt and the time purchases, so that a fight
// survives a restart. While the fight runs it holds a game-clock trigger that
// ends it and a task that counts the seconds down.
//
// The record asks no service: the season's fight length, the boss
// configuration, the payment and the game clock come from the caller.
//
// Each setter raises PropertyChanged with the key when the stored value
// changed. Seconds and damage refuse NaN, infinite and negative values
// (logged); the purchase count saturates.
//
// The record is held by a shared_ptr (as every saved record is): its trigger
// and task touch it only while it is alive.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/Event.h"
#include "player/records/GameClockTriggers.h"
#include "save/records/GSObject.h"

class FinaleBossState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(FinaleBossState)
public:
    static constexpr const char* BOSS_FIGHT_TRIGGER_ID = "BOSS FIGHT";

    FinaleBossState();
    ~FinaleBossState() override;

    float secondsRemaining();
    void SetSecondsRemaining(float seconds);
    int32_t barIndex();
    void SetBarIndex(int32_t index);
    double damageInflicted();
    void SetDamageInflicted(double damage);
    int32_t addTimeCount();
    void SetAddTimeCount(int32_t count);
    const GameClockTriggers::TriggerPtr& bossFightTimer() const { return _bossFightTimer; }

    // A new fight of the season's finale boss duration (seconds).
    void InitializeBossFight(float duration);
    // Starts the trigger (now to now + the seconds left) and the countdown.
    void StartBossTimer(GameClockTriggers& clock, GameClockTriggers::Callback callback);
    // Cancels the trigger (its handle stays) and pauses the countdown.
    void PauseBossTimer();
    // Re-arms the trigger to finish the seconds left from now (its start the
    // first span before that) and resumes the countdown; without a held
    // trigger (a fight resumed after a restart) it starts them.
    void ResumeBossTimer(GameClockTriggers& clock, GameClockTriggers::Callback callback);
    // Buys one time extension with the boss configuration's
    // increaseBossFightTimeCosts and increaseBossFightSeconds: pays entry
    // addTimeCount of the costs through `pay` (which removes that much premium
    // currency and says whether it was paid), then adds the seconds. False, with
    // nothing paid or added, once every listed purchase was made, for a cost
    // or extension that is not a finite amount of at least 0, or when the
    // payment fails.
    bool AddTime(const std::vector<double>& increaseBossFightTimeCosts, float increaseBossFightSeconds,
                 const std::function<bool(double cost)>& pay);
    bool IsSecondsRemaining() { return secondsRemaining() > 0; }
    // Everything 0; the trigger cancelled and the countdown stopped, both forgotten.
    void Reset();

    Engine::OwnedEvent<FinaleBossState, const std::string&> PropertyChanged;

private:
    void Notify(bool changed, const char* key);
    void StartCountdown();
    void StopCountdown();

    GameClockTriggers* _clock = nullptr;
    GameClockTriggers::TriggerPtr _bossFightTimer;
    std::unique_ptr<Moorfield::Core::Task> _countdown;
};
