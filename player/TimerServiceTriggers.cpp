/*
 * Adapts the game clock to the trigger interface the records use by wrapping the clock's own
 * request in a ClockTrigger. CreateTrigger hands that wrapper out; AmendTrigger and CancelTrigger
 * later unwrap it and pass the request back to the clock.
 */
#include "player/TimerServiceTriggers.h"

#include <utility>

namespace {

class ClockTrigger : public GameClockTriggers::Trigger {
public:
    explicit ClockTrigger(TimerService::TimerEventRequestPtr request) : request(std::move(request)) {}
    std::string id() const override { return request->id; }
    Engine::DateTime initialTime() const override { return request->initialTime(); }
    Engine::DateTime scheduledTime() const override { return request->scheduledTime(); }
    Engine::TimeSpan initialTimeToEvent() const override { return request->initialTimeToEvent(); }
    Engine::TimeSpan remainingTime() const override { return request->remainingTime(); }

    TimerService::TimerEventRequestPtr request;
};

TimerService::TimerEventRequestPtr RequestOf(const GameClockTriggers::TriggerPtr& trigger) {
    // The cast fails for a null trigger or one of another implementation; both give null, and the
    // callers then leave the clock alone.
    const auto* own = dynamic_cast<const ClockTrigger*>(trigger.get());
    return own ? own->request : nullptr;
}

}  // namespace

GameClockTriggers::TriggerPtr TimerServiceTriggers::CreateTrigger(Engine::DateTime start,
                                                                  Engine::DateTime finish, Callback callback,
                                                                  const std::string& id) {
    auto request = _clock.CreateTrigger(start, finish, std::move(callback), false);
    // The id is set on the request after the clock has made it, and ClockTrigger::id reads it from
    // there.
    request->id = id;
    return std::make_shared<ClockTrigger>(std::move(request));
}

void TimerServiceTriggers::AmendTrigger(const TriggerPtr& trigger, Engine::DateTime start,
                                        Engine::DateTime finish, Callback callback) {
    // Checked before _clock is used, since that reference dangles once the clock is gone.
    if (_live.Get() == nullptr)
        return;
    if (auto request = RequestOf(trigger))
        _clock.AmendTrigger(request, start, finish, std::move(callback), false, true, false);
}

void TimerServiceTriggers::CancelTrigger(const TriggerPtr& trigger) {
    if (_live.Get() == nullptr)
        return;
    if (auto request = RequestOf(trigger))
        _clock.CancelTrigger(request);
}
