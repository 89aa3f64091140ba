/*
 * Opens developer tools over the running game and answers every request with a sentence saying
 * what happened, refusals included. The two dialogs go through the current screen manager and get
 * their content in a callback that receives the dialog's component. The business viewer is a scene
 * of its own: the request leaves the business name in a wired slot and the traveller source on the
 * viewer class, then loads the scene, whose builder picks the name up from that slot.
 */
#include "boot/DeveloperScreens.h"

#include <cctype>

#include "app/ServiceLocator.h"
#include "assets/records/AssetReferences.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "devtools/BusinessViewer.h"
#include "devtools/DebugScreenView.h"
#include "devtools/DebugTools.h"
#include "devtools/TimerServiceDebugDialog.h"
#include "economy/business/Business.h"
#include "engine/SceneManager.h"
#include "engine/Wiring.h"
#include "player/records/UserData.h"
#include "ui/ports/ScreenManager.h"

namespace BootDeveloper {

std::string OpenTimerList(const std::function<TimerService*()>& clock) {
    using Moorfield::Utilities::DebugErrors::TimerServiceDebugDialog;
    ScreenManager* screens = ScreenServices::Current().screens;
    TimerService* timers = clock ? clock() : nullptr;
    if (screens == nullptr || timers == nullptr)
        return "no screens or no game clock to list";
    // The callback keeps the raw clock pointer, so the clock must still exist when the dialog
    // component arrives.
    screens->ShowDialogAsync(TimerServiceDebugDialog::kDialogKey, true, false,
                             [timers](Engine::Component* component) {
                                 if (auto* dialog = dynamic_cast<TimerServiceDebugDialog*>(component)) {
                                     // The clock goes in before Initialize, so the dialog already
                                     // has it while it initializes.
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
        // Without a current user the list is simply empty; entries that are not a Business are
        // dropped by the cast.
        if (const std::shared_ptr<UserData> user = UserData::current())
            for (const auto& item : user->businesses())
                if (auto business = std::dynamic_pointer_cast<Business>(item))
                    all.push_back(std::move(business));
        return all;
    });
    // Registered once: a later opening finds the service and keeps it. The locator gets a pointer
    // to a function static, which lives until the program ends. This must come before the groups
    // are gathered, since they are built from the locator's services.
    if (locator.GetService<BusinessDebugService>() == nullptr)
        locator.SetService(&businesses);
    std::vector<DebugGroup> groups = GatherDebugGroups(locator.services());
    // Counted before the groups move into the callback; the reply below still needs the number.
    const size_t count = groups.size();
    screens->ShowDialogAsync(DebugOptionsDialog::kDialogKey, true, false,
                             [groups = std::move(groups)](Engine::Component* component) mutable {
                                 if (auto* dialog = dynamic_cast<DebugOptionsDialog*>(component))
                                     dialog->Show(std::move(groups));
                             });
    return "the debug options open with " + std::to_string(count) + " groups";
}

std::string OpenBusinessViewer(const std::string& business,
                               std::function<AutomatedBusinessTraveller*()> traveller, bool production) {
    using Moorfield::Utilities::DebugErrors::BusinessViewer;
    if (production)
        return "the business viewer is not in production builds";
    // An empty name passes the loop and means the preview's own workshop. "mill_2" passes,
    // "mill/2" is refused at the slash. The cast is needed because isalnum is undefined for
    // negative char values.
    for (const char c : business)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return "a business is named by its data name (letters, digits, '_' and '-')";
    // The business the next load previews; the scene's builder reads it.
    Engine::Wired<std::string, struct RequestedBusiness>("boot") = business;
    BusinessViewer::sources().traveller = std::move(traveller);
    // The builder is registered at the first opening and reused afterwards. It therefore reads the
    // wanted name from the wired slot at load time; a captured name would stay that of the first
    // request.
    if (!Engine::SceneManager::IsRegistered(BusinessViewer::kSceneName))
        Engine::SceneManager::Register(BusinessViewer::kSceneName, [] {
            BusinessViewer::RegisterType();
            Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference{
                "Prefabs/BusinessViewer/BusinessViewerScene.asset", "prefabs"};
            const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
            std::string error;
            Engine::Node* root =
                blueprint ? Engine::Documents::Instantiate(*blueprint, nullptr, &error) : nullptr;
            auto* viewer = root ? root->GetComponentInChildren<BusinessViewer>() : nullptr;
            if (viewer == nullptr) {
                Moorfield::Core::Debug::LogError("[BusinessViewer] the preview scene cannot be built" +
                                                 (error.empty() ? std::string() : ": " + error));
                return;
            }
            // With an empty request the viewer keeps the business name its prefab carries.
            const std::string& requested = Engine::Wired<std::string, struct RequestedBusiness>("boot");
            if (!requested.empty())
                viewer->_businessName = requested;
        });
    Engine::SceneManager::LoadScene(BusinessViewer::kSceneName);
    return "the business viewer opens on " +
           (business.empty() ? std::string("the preview workshop") : business);
}

}  // namespace BootDeveloper
