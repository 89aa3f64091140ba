/*
 * Both openers request the "BasicDialog" and fill it in a callback that receives the component, so
 * the caller gets no result telling whether the box appeared. ShowMessageDialog takes its texts
 * from the caller, while ShowNoAdsAvailableDialog looks them up in the localization settings.
 */
#include "ui/DialogUtility.h"

#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Log.h"
#include "ui/UiTexts.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

void DialogUtility::ShowMessageDialog(const std::string& title, const std::string& message,
                                      const std::string& ok) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Engine::Log(Engine::LogType::Warning, "DialogUtility: no screen manager to show \"" + title + "\"");
        return;
    }
    // The strings are captured by copy, since the callback may run after the caller's references
    // have gone.
    screens->ShowDialogAsync("BasicDialog", true, false, [title, message, ok](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        // The cast gives null for a null component as well as for one of another type, so this
        // check covers both.
        if (dialog == nullptr) {
            Engine::Log(Engine::LogType::Warning, "DialogUtility: \"" + title + "\" has no message dialog");
            return;
        }
        dialog->Initialize(title, message, ok, {}, {}, false, false, true);
    });
}

void DialogUtility::ShowNoAdsAvailableDialog() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    screens->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        const DataManager* data = DataManager::instance();
        // The texts are looked up when the dialog arrives, not when it is requested, so the
        // settings need to be available only by then.
        const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
        if (dialog == nullptr || texts == nullptr)
            return;
        dialog->Initialize(texts->Get(UiTexts::videoAdsNoAdsAvailableTitle).GetLocalized(),
                           texts->Get(UiTexts::videoAdsNoAdsAvailableContent).GetLocalized(),
                           texts->Get(DataTexts::okButton).GetLocalized(), {}, {}, false, false, true);
    });
}
