#pragma once
// Features::Widgets::TimerWidget: a countdown shown in a text, ticking once a
// second, that shows the finished text at zero and calls back. It follows a
// switch of the server clock to UTC by counting to the next daily-goal reset
// (the season-pass timers count to it).
//
// The countdown runs on real time: Setup fixes the end as the engine's real
// time since start-up plus the span, and each tick shows the end minus the
// real time now, rounded up to whole seconds. So a paused game or a disabled
// widget shows the right time once it counts again.
//
// What the widget needs of later subsystems (the finished text of the UI text
// settings, the server clock and the season pass's reset time) comes through
// process-wide hooks that the boot installs; without them the finished text is
// empty and the clock never switches.
//
// Threading: main thread only.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"

namespace Features::Widgets {

class TimerWidget : public Engine::Component {
public:
    struct Hooks {
        // The UI text settings' finished text.
        std::function<std::string()> finishedText;
        // Whether the server clock already uses the server's UTC time.
        std::function<bool()> isUsingUtc;
        // Subscribes to the server clock's switch (the new using-UTC flag).
        std::function<Engine::Subscription(std::function<void(bool)>)> subscribeClockSwitch;
        // The permanent season pass's daily-goal reset time minus the UTC now.
        std::function<Engine::TimeSpan()> timeToDailyGoalsReset;
    };
    static Hooks& hooks();

    Engine::Ref<Engine::RichText> _timerText;

    bool isInitialized() const { return isInitialized_; }

    // Ignored when already set up, unless forceInitialization.
    void Setup(Engine::TimeSpan timeSpan, std::function<void()> onExpired, bool forceInitialization = false);
    void CleanUp();

    // The time left now (real time), never below zero.
    Engine::TimeSpan timeLeft() const;
    bool isCounting() const { return _updateTimerRoutine && !_updateTimerRoutine.IsDone(); }

    void OnTimeServiceChanged(bool usingUtc);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartCountdown();
    void StopCountdown();
    Engine::Routine UpdateTimer();
    double SecondsLeft() const;

    bool isInitialized_ = false;
    Engine::RoutineHandle _updateTimerRoutine;
    double endRealtime_ = 0;
    std::function<void()> _onExpired;
    Engine::Subscription clockSwitch_;
};

}  // namespace Features::Widgets
