/*
 * Fills the EventController's hooks with functions that open the event's dialogs. The installer
 * stores two getters, for the screen manager and for the game data, and the hooks call them again
 * at every opening. Dialogs with a blueprint in the event UI settings go through OpenEventDialog,
 * which checks the component's class and reports whether it opened; the start, loading, waiting
 * and help dialogs call the screen manager themselves. Callbacks from the controller are passed on
 * to the dialog that opens.
 */
#include "events/ui/EventControllerScreens.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/EventUISettings.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "events/EventController.h"
#include "events/records/EventData.h"
#include "events/ui/EventDialogs.h"
#include "events/ui/EventUiSources.h"
#include "ui/GameScreenManager.h"
#include "ui/HelpDialog.h"
#include "ui/ports/BasicDialog.h"

using Moorfield::Core::Debug;

namespace {

using BlueprintPtr = std::shared_ptr<Engine::Blueprint>;

// The settings are fetched at each opening, and null covers both a missing source and a source
// without settings.
const EventUISettings* EventDialogSettings() {
    const auto& settings = EventUiSources::Installed().uiSettings;
    return settings ? settings() : nullptr;
}

// Opens the dialog of the blueprint and hands its component of that class to `ready`; false when
// nothing opened.
// The program's screens and data, as the installer was handed them.
struct ControllerDialogParts {
    // Getters rather than pointers: the manager and the data are looked up when a dialog opens, so
    // neither has to exist at install time.
    std::function<GameScreenManager*()> screens;
    std::function<const DataManager*()> data;
};

// One shared slot: InstallEventControllerScreens assigns through this reference, and DialogScreens
// and DialogData read from it.
ControllerDialogParts& InstalledDialogParts() {
    return Engine::Wired<ControllerDialogParts, struct EventControllerScreensTag>("events");
}

GameScreenManager* DialogScreens() {
    const auto& screens = InstalledDialogParts().screens;
    return screens ? screens() : nullptr;
}

const DataManager* DialogData() {
    const auto& data = InstalledDialogParts().data;
    return data ? data() : nullptr;
}

template <class D, class Ready>
bool OpenEventDialog(const BlueprintPtr& blueprint, const char* what, Ready ready) {
    // A missing screen manager fails quietly, while a missing blueprint is logged with the name in
    // `what`. Callers pass null for missing settings too, so that case is logged the same way.
    GameScreenManager* screens = DialogScreens();
    if (screens == nullptr)
        return false;
    if (blueprint == nullptr) {
        Debug::LogError(std::string("The event's ") + what + " has no blueprint: nothing opens.");
        return false;
    }
    bool opened = false;
    // The callback writes to the local `opened` by reference, so this depends on ShowDialogSync
    // running it before returning; the asynchronous opening could not be used here.
    screens->ShowDialogSync(blueprint, true, false,
                            [&opened, ready = std::move(ready)](Engine::Component* dialog) mutable {
                                // A null component or one of another class fails the cast, so the
                                // result stays false even if something was put on screen.
                                if (D* typed = dynamic_cast<D*>(dialog)) {
                                    // Set before `ready` runs: true means that the dialog came up
                                    // with the right class, not that filling it worked. The
                                    // complete dialog tracks that separately.
                                    opened = true;
                                    ready(*typed);
                                }
                            });
    return opened;
}

void OpenEventHelp() {
    // Opened asynchronously, so the callback captures nothing from this scope and checks the
    // dialog it gets for null.
    if (GameScreenManager* screens = DialogScreens())
        screens->ShowDialogAsync<HelpDialog>("HelpDialog", true, false, [](HelpDialog* dialog) {
            if (dialog != nullptr)
                dialog->SetGoBackToSettings(false);
        });
}

}  // namespace

void InstallEventControllerScreens(std::function<GameScreenManager*()> screens,
                                   std::function<const DataManager*()> data) {
    // A repeated install replaces both getters and sets the same hooks again. The hooks capture
    // neither getter, so they pick up the new pair.
    InstalledDialogParts() = {std::move(screens), std::move(data)};
    EventController::Hooks& hooks = EventController::hooks();
    hooks.openStartDialog = [](std::function<void()> onStart,
                               const EventController::CrateItems& leaderboardRewards) {
        GameScreenManager* screens = DialogScreens();
        if (screens == nullptr)
            return;
        // An empty list becomes nullopt, because EventStartDialog looks at whether a list was
        // given, not at its size: an empty list passed on would show the leaderboard group without
        // a card.
        std::optional<EventController::CrateItems> rewards;
        if (!leaderboardRewards.empty())
            rewards = leaderboardRewards;
        screens->ShowDialogSync<EventStartDialog>(
            EventStartDialog::DIALOG_NAME, true, false,
            [onStart = std::move(onStart), rewards = std::move(rewards)](EventStartDialog* dialog) {
                if (dialog != nullptr)
                    dialog->Initialize(onStart, rewards);
            });
    };
    hooks.openInfoDialog = [] {
        const EventUISettings* settings = EventDialogSettings();
        OpenEventDialog<EventInfoDialog>(settings ? settings->eventInfoDialog() : nullptr, "info dialog",
                                         [](EventInfoDialog& dialog) { dialog.Initialize(); });
    };
    hooks.openLeaveDialog = [](std::function<void()> onConfirm) {
        const EventUISettings* settings = EventDialogSettings();
        OpenEventDialog<EventLeaveDialog>(
            settings ? settings->eventLeaveDialog() : nullptr, "leave dialog",
            [onConfirm = std::move(onConfirm)](EventLeaveDialog& dialog) {
                // Initialize has to come before the subscription below, since it adds the handler
                // that closes the dialog, and the controller's action is meant to follow that one.
                dialog.Initialize();
                // After the dialog's own close: the confirm button's last handler.
                Engine::Node* confirm = dialog.GetConfirmButton();
                if (auto* button = confirm ? confirm->GetComponent<Engine::Button>() : nullptr)
                    (void)button->onClick.Subscribe(onConfirm).Release();
            });
    };
    hooks.openComingSoonDialog = [] {
        const EventUISettings* settings = EventDialogSettings();
        OpenEventDialog<EventComingSoonDialog>(settings ? settings->eventComingSoonDialog() : nullptr,
                                               "coming-soon dialog",
                                               [](EventComingSoonDialog& dialog) { dialog.Initialize(); });
    };
    hooks.openCompleteDialog = [](EventController::CompleteDialogKind kind,
                                  std::function<void(const EventController::WorldPoints&)> onCollect) {
        const EventUISettings* settings = EventDialogSettings();
        const bool current = kind == EventController::CompleteDialogKind::ScheduledEvent;
        const BlueprintPtr blueprint =
            settings == nullptr
                ? nullptr
                : (current ? settings->eventCompleteDialog() : settings->collectPreviousRewardsDialog());
        // Written by reference from the callback, which again needs the opening to be synchronous.
        // It turns true only after both the filling and the subscription have succeeded.
        bool filled = false;
        const bool opened = OpenEventDialog<AbstractEventCompleteDialog>(
            blueprint, current ? "complete dialog" : "previous event's complete dialog",
            [&filled, current, onCollect = std::move(onCollect)](AbstractEventCompleteDialog& dialog) {
                // An exception from filling stops here instead of passing through the screen
                // manager. The half-filled dialog is closed, `filled` stays false and the caller
                // gets false.
                try {
                    dialog.Initialize();
                    // Held by the dialog's event: it goes with the dialog.
                    (void)dialog.onCollect.Subscribe(onCollect).Release();
                    filled = true;
                } catch (const std::exception& error) {
                    Debug::LogError(
                        std::string(current ? "There was a problem displaying EventCompleteDialog \n"
                                            : "There was a problem displaying PreviousEventCompleteDialog "
                                              "\n") +
                        error.what());
                    dialog.Close();
                }
            });
        // Three outcomes give false: nothing opened, a component of the wrong class, and a dialog
        // that threw while being filled.
        return opened && filled;
    };
    hooks.openLoadingDialog = [](const std::string& textKey, std::function<void()> onDone) {
        const DataManager* data = DialogData();
        const BlueprintPtr blueprint = data != nullptr && data->eventCommonData != nullptr
                                           ? data->eventCommonData->eventLoadingDialog()
                                           : nullptr;
        const auto& texts = EventUiSources::Installed().texts;
        const EventCommonLocalizationSettings* common = texts ? texts() : nullptr;
        std::string message;
        if (common != nullptr)
            message = (textKey == "loadingEventPark" ? common->loadingEventPark() : common->loadingMainPark())
                          .value_or("");
        GameScreenManager* screens = DialogScreens();
        if (screens == nullptr)
            return;
        // Returns without calling onDone. The mode switch sits in the dialog's own routine, so
        // without the dialog it does not happen.
        if (blueprint == nullptr) {
            Debug::LogError("The event's loading dialog has no blueprint: the world is not switched.");
            return;
        }
        screens->ShowDialogSync(blueprint, false, false,
                                [message, onDone = std::move(onDone)](Engine::Component* dialog) {
                                    // If the component is of another class, Initialize is not
                                    // called, so its loading routine does not start and onDone is
                                    // not run.
                                    if (auto* loading = dynamic_cast<EventLoadingDialog*>(dialog))
                                        loading->Initialize(message, onDone);
                                });
    };
    hooks.openWaitingForLeaderboardDialog = [] {
        GameScreenManager* screens = DialogScreens();
        const DataManager* data = DialogData();
        if (screens == nullptr)
            return;
        const LeaderboardConfigurationData* leaderboards =
            data != nullptr ? data->leaderboardConfigurationData.get() : nullptr;
        const auto& uiTexts = EventUiSources::Installed().uiTexts;
        const UILocalizationSettings* texts = uiTexts ? uiTexts() : nullptr;
        // The texts are gathered before the opening and captured by value, because the dialog may
        // be ready only after this hook has returned. Without leaderboard data the title and the
        // content are empty; without UI texts the button says "OK".
        const std::string title = leaderboards ? leaderboards->waitingForLeaderboardResultsButtonTitle() : "";
        const std::string content = leaderboards ? leaderboards->waitingForLeaderboardResultsContent() : "";
        const std::string ok = texts ? texts->Get(DataTexts::okButton).GetLocalized() : "OK";
        screens->ShowDialogAsync<BasicDialog>(
            "BasicDialog", true, false, [title, content, ok](BasicDialog* dialog) {
                if (dialog != nullptr)
                    dialog->Initialize(title, content, ok, {}, {}, true, false, true);
            });
    };
    hooks.openHelpDialog = OpenEventHelp;
}
