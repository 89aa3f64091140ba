/*
 * Connects the account-link flow to the screen by filling two hooks of PlatformSyncService: one
 * shows a note, the other asks which save to keep. Each hook asks the screen manager for a dialog
 * by key and fills it in a callback that receives the created component. The callers pass setting
 * names or plain text, which Localized turns into what the player reads. Handlers are attached to
 * the dialog's own events, so the outcome returns to the flow through them.
 */
#include "backend/PlatformSyncDialogs.h"

#include <utility>

#include "backend/BackendTexts.h"
#include "backend/LinkDialogs.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Object.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace PlatformSyncDialogs {

namespace {

using Property = UiTextKey;

// The UI text settings the account linking names.
const std::pair<const char*, Property> kTexts[] = {
    {"linkDeviceDialogTitle", BackendTexts::linkDeviceDialogTitle},
    {"linkAlreadyExistForThisDevice", BackendTexts::linkAlreadyExistForThisDevice},
    {"cannotContactServer", DataTexts::cannotContactServer},
    {"linkCodeRejectedByServer", BackendTexts::linkCodeRejectedByServer},
    {"linkDeviceSuccessfulContent", BackendTexts::linkDeviceSuccessfulContent},
    {"gameServicesMismatchTitle", BackendTexts::gameServicesMismatchTitle},
    {"gameServicesMismatchContent", BackendTexts::gameServicesMismatchContent},
    {"okButton", DataTexts::okButton},
};

// Null while there is no data manager or its text settings are not there yet; callers must test
// for it.
const UILocalizationSettings* Texts() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

// Subscribes `onClosed` to the dialog's closing (it goes with the dialog).
void WhenClosed(DialogBase* dialog, std::function<void()> onClosed) {
    // A null dialog, as a failed cast gives, or an empty handler is skipped; calling an empty
    // std::function would throw.
    if (dialog == nullptr || !onClosed)
        return;
    (void)dialog->onClosed.Subscribe([onClosed = std::move(onClosed)](DialogBase*) { onClosed(); }).Release();
}

// The key serves only the log message; the caller handles the null result.
ScreenManager* Screens(const std::string& key) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        Moorfield::Core::Debug::LogError("PlatformSyncService: no screen manager to open " + key + ".");
    return screens;
}

}  // namespace

// A name from the table gives its localized text, and any other string comes back unchanged:
// "okButton" is looked up, while "Sign out" is shown as it is. A known name gives an empty string
// while the settings are not loaded, so a caller that needs visible text must supply its own.
std::string Localized(const std::string& textOrName) {
    for (const auto& [name, property] : kTexts)
        if (textOrName == name) {
            const UILocalizationSettings* texts = Texts();
            return texts != nullptr ? texts->Get(property).GetLocalized() : std::string();
        }
    return textOrName;
}

void UseScreenDialogs(PlatformSyncService::Hooks& hooks) {
    hooks.showDialog = [](const std::string& key, const std::string& title, const std::string& content,
                          std::function<void()> onClosed) {
        ScreenManager* screens = Screens(key);
        if (screens == nullptr)
            return;
        // The callback holds copies of the strings and the handler, because it may run after this
        // hook has returned and its reference parameters are gone.
        screens->ShowDialogAsync(
            key, true, false,
            [key, title, content, onClosed](Engine::Component* component) {
                auto* dialog = dynamic_cast<DialogBase*>(component);
                if (auto* basic = dynamic_cast<BasicDialog*>(component)) {
                    // The mismatch note keeps its cancel; the fixed notes carry their own OK text.
                    const bool mismatch = title == "gameServicesMismatchTitle";
                    // The title is compared as passed in, before localization. "Sign out" gives
                    // "Ok", "Error" gives "OK", and a title such as "linkDeviceDialogTitle" gives
                    // the localized okButton text.
                    std::string ok = title == "Sign out" ? "Ok"
                                     : title == "Error"  ? "OK"
                                                         : Localized("okButton");
                    // Reached when the text settings are not loaded or hold an empty text, so the
                    // button is never blank.
                    if (ok.empty())
                        ok = "OK";
                    basic->Initialize(Localized(title), Localized(content), ok, {}, {}, !mismatch, false,
                                      true);
                } else if (auto* general = dynamic_cast<LinkDeviceGeneralDialog*>(component)) {
                    // Only the content is handed over; the title argument has no effect on this
                    // kind of dialog.
                    general->SetContent(Localized(content));
                }
                // Runs for other dialog types too: they get no text from here, but their closing
                // is still reported.
                WhenClosed(dialog, onClosed);
            },
            DialogBase::UNDEFINED_DIALOG_LAYER);
    };
    hooks.confirmationDialog = [](const SaveSummary& remote, const SaveSummary& device,
                                  std::function<void()> onRemote, std::function<void()> onLocal,
                                  std::function<void()> onCancel, std::function<void()> onClosed) {
        const std::string key = "LinkDeviceSamePlatformConfirmationDialog";
        ScreenManager* screens = Screens(key);
        if (screens == nullptr) {
            // With no dialog to close, onClosed is called at once, so the caller hears an end here
            // too, without any choice having been made.
            if (onClosed)
                onClosed();
            return;
        }
        screens->ShowDialogAsync(
            key, true, false,
            [remote, device, onRemote, onLocal, onCancel, onClosed](Engine::Component* component) {
                auto* dialog = dynamic_cast<LinkDeviceSamePlatformConfirmationDialog*>(component);
                // A component of another type cannot offer the choice, so this also counts as
                // closed.
                if (dialog == nullptr) {
                    if (onClosed)
                        onClosed();
                    return;
                }
                // The subscriptions go with the dialog.
                auto on = [](Engine::Event<>& event, std::function<void()> handler) {
                    // An empty handler is not subscribed, so raising the event never calls an
                    // empty function.
                    if (handler)
                        (void)event.Subscribe(std::move(handler)).Release();
                };
                // The handlers are attached before the sides are filled, because filling a side
                // makes its button pressable: by the time a choice is possible, someone is
                // listening.
                on(dialog->onRemoteSelected, onRemote);
                on(dialog->onLocalSelected, onLocal);
                on(dialog->onCanceled, onCancel);
                // The dialog closes after any of its buttons, so onClosed also follows a choice
                // and does not by itself mean a cancel.
                WhenClosed(dialog, onClosed);
                dialog->SetRemoteContentDetails(remote.seasonLabel, remote.lastSaveLabel, remote.zoltCoins,
                                                remote.liquor);
                // The device's summary goes to the side the dialog calls local, the one whose
                // button raises onLocalSelected.
                dialog->SetLocalContentDetails(device.seasonLabel, device.lastSaveLabel, device.zoltCoins,
                                               device.liquor);
            },
            DialogBase::UNDEFINED_DIALOG_LAYER);
    };
}

}  // namespace PlatformSyncDialogs
