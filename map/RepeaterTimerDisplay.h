#pragma once
// RepeaterTimerDisplay: the countdown text of a repeater: its total time, the
// time left in its current cycle, or the time left of a subscription
// repeater, with the ready message once it has run out.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/RecordFields.h"
#include "engine/Event.h"
#include "ui/ports/TimerDisplay.h"

class RepeaterData;

class RepeaterTimerDisplay : public TimerDisplay {
public:
    enum class DisplayType : int32_t {
        TotalTime = 0,
        RemainingTime = 1,
        RemainingTimeForSubscriptionRepeater = 2
    };

    // Set in the scene.
    DisplayType _displayType = DisplayType::TotalTime;
    // The repeater shown.
    std::shared_ptr<RepeaterData> _repeaterData;

    // Shows the repeater; onComplete is called once, at the first refresh
    // that finds the countdown ended, unless somebody already listens to it.
    void Setup(std::shared_ptr<RepeaterData> data, std::function<void()> onComplete);
    // Refreshes only while a repeater is set.
    void UpdateTimerText() override;

    // Registers the component with the field registry. Idempotent.
    static void RegisterType();

protected:
    Engine::TimeSpan GetRemainingTime() override;
    std::string GetRemainingTimeFormatted(Engine::TimeSpan remaining) override;
    std::string GetCompletedMessage() override;

private:
    Engine::Subscription _completion;
};
MOORFIELD_ENUM_FIELD(RepeaterTimerDisplay::DisplayType);
