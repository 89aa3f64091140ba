#include "boot/DeveloperScreens.h"

#include "characters/screens/ScreenServices.h"
#include "devtools/TimerServiceDebugDialog.h"
#include "ui/ports/ScreenManager.h"

namespace BootDeveloper {

std::string OpenTimerList(const std::function<TimerService*()>& clock) {
    using Moorfield::Utilities::DebugErrors::TimerServiceDebugDialog;
    ScreenManager* screens = ScreenServices::Current().screens;
    TimerService* timers = clock ? clock() : nullptr;
    if (screens == nullptr || timers == nullptr)
        return "no screens or no game clock to list";
    screens->ShowDialogAsync(TimerServiceDebugDialog::kDialogKey, true, false,
                             [timers](Engine::Component* component) {
                                 if (auto* dialog = dynamic_cast<TimerServiceDebugDialog*>(component)) {
                                     dialog->SetClock(timers);
                                     dialog->Initialize();
                                 }
                             });
    return "the trigger list opens";
}

}  // namespace BootDeveloper
