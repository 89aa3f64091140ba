#pragma once
// The game clock (TimerService) as the player's records see it.
//
// Threading: main thread.

#include "app/TimerService.h"
#include "player/records/GameClockTriggers.h"

class TimerServiceTriggers : public GameClockTriggers {
public:
    // Triggers made through the adapter belong to the clock: once the clock
    // is destroyed (the scene goes before what still holds them), amending or
    // cancelling one does nothing.
    explicit TimerServiceTriggers(TimerService& clock) : _clock(clock), _live(&clock) {}

    Engine::DateTime now() const override { return _clock.now(); }
    TriggerPtr CreateTrigger(Engine::DateTime start, Engine::DateTime finish, Callback callback,
                             const std::string& id) override;
    void AmendTrigger(const TriggerPtr& trigger, Engine::DateTime start, Engine::DateTime finish,
                      Callback callback) override;
    void CancelTrigger(const TriggerPtr& trigger) override;

private:
    TimerService& _clock;
    Engine::Ref<TimerService> _live;
};
