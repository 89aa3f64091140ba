#include "boot/DeveloperScreens.h"

#include "app/ServiceLocator.h"
#include "characters/screens/ScreenServices.h"
#include "devtools/DebugScreenView.h"
#include "devtools/DebugTools.h"
#include "devtools/TimerServiceDebugDialog.h"
#include "economy/business/Business.h"
#include "player/records/UserData.h"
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

std::string OpenDebugOptions(ServiceLocator& locator) {
    using namespace Moorfield::Utilities::DebugErrors;
    ScreenManager* screens = ScreenServices::Current().screens;
    if (screens == nullptr)
        return "no screens to open it on";
    // The businesses of the active content, read afresh at each opening.
    static BusinessDebugService businesses([] {
        std::vector<std::shared_ptr<Business>> all;
        if (const std::shared_ptr<UserData> user = UserData::current())
            for (const auto& item : user->businesses())
                if (auto business = std::dynamic_pointer_cast<Business>(item))
                    all.push_back(std::move(business));
        return all;
    });
    if (locator.GetService<BusinessDebugService>() == nullptr)
        locator.SetService(&businesses);
    std::vector<DebugGroup> groups = GatherDebugGroups(locator.services());
    const size_t count = groups.size();
    screens->ShowDialogAsync(DebugOptionsDialog::kDialogKey, true, false,
                             [groups = std::move(groups)](Engine::Component* component) mutable {
                                 if (auto* dialog = dynamic_cast<DebugOptionsDialog*>(component))
                                     dialog->Show(std::move(groups));
                             });
    return "the debug options open with " + std::to_string(count) + " groups";
}

}  // namespace BootDeveloper
