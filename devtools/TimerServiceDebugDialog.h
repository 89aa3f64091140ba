#pragma once
// TimerServiceDebugDialog (lookup key "TimerServiceDebugDialog"): the
// developer's list of every trigger on the game clock, each row its id, when
// it was armed and when it is due, earlier starts first. Its buttons refresh
// the list, take the device's time (the clock sync), refresh it once a
// second on a trigger of its own (shown in the list too), and close.
//
// Development builds open it from the console; nothing else does.
//
// Threading: main thread.

#include <vector>

#include "app/TimerService.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

namespace Moorfield::Utilities::DebugErrors {

// One row of the list.
class TimerEventRequestDisplay final : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _idText, _startTimeText, _endTimeText;

    void Setup(const TimerService::TimerEventRequest& trigger);
    const std::string& id() const { return _id; }
    Engine::DateTime startTime() const { return _startTime; }

    static void RegisterType();

private:
    std::string _id;
    Engine::DateTime _startTime;
};

class TimerServiceDebugDialog final : public DialogBase {
public:
    static constexpr const char* kDialogKey = "TimerServiceDebugDialog";
    static constexpr const char* kRefreshTriggerId = "DEBUG DIALOG TIMER REFRESH";

    Engine::ComponentReference<Engine::RichText> _timerServiceNowText, _systemNowText;
    // The row template (kept inactive) and the list's parent.
    Engine::NodeReference _requestItemTemplate;
    Engine::NodeReference _requestItemContainer;
    Engine::ComponentReference<Engine::Button> _refreshButton, _syncButton, _autoRefreshButton, _closeButton;

    // The clock the dialog lists; before Initialize. Held weakly: a clock
    // gone with its scene leaves an empty list.
    void SetClock(TimerService* clock) { _clock = Engine::Ref<TimerService>(clock); }
    void Initialize();
    // Adds a row for every trigger (earlier ones stay until Clear).
    void Refresh();
    void Clear();
    void ForceSyncTimer();
    void CreateTimerTrigger();
    size_t rowCount() const { return _requestDisplays.size(); }

    static void RegisterType();

protected:
    void OnClosed() override;

private:
    void OnTriggerComplete();

    Engine::Ref<TimerService> _clock;
    std::vector<TimerEventRequestDisplay*> _requestDisplays;
    TimerService::TimerEventRequestPtr _timerTrigger;
    std::vector<Engine::Subscription> _clicks;
};

}  // namespace Moorfield::Utilities::DebugErrors
