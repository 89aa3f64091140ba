#pragma once
// The game clock (TimerService) as the player's records see it.
//
// Threading: main thread.

#include "app/TimerService.h"
#include "player/records/GameClockTriggers.h"

class TimerServiceTriggers : public GameClockTriggers {
public:
    // The clock must outlive this adapter and every trigger made through it.
    explicit TimerServiceTriggers(TimerService& clock) : _clock(clock) {}

    Engine::DateTime now() const override { return _clock.now(); }
    TriggerPtr CreateTrigger(Engine::DateTime start, Engine::DateTime finish, Callback callback,
                             const std::string& id) override;
    void AmendTrigger(const TriggerPtr& trigger, Engine::DateTime start, Engine::DateTime finish,
                      Callback callback) override;
    void CancelTrigger(const TriggerPtr& trigger) override;

private:
    TimerService& _clock;
};
