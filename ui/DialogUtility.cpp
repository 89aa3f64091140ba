#include "ui/DialogUtility.h"

#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

void DialogUtility::ShowNoAdsAvailableDialog() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    screens->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        const DataManager* data = DataManager::instance();
        const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
        if (dialog == nullptr || texts == nullptr)
            return;
        dialog->Initialize(texts->videoAdsNoAdsAvailableTitle().GetLocalized(),
                           texts->videoAdsNoAdsAvailableContent().GetLocalized(),
                           texts->okButton().GetLocalized(), {}, {}, false, false, true);
    });
}
