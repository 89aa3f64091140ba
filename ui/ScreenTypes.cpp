#include "ui/ScreenTypes.h"

#include "backend/FacebookFriendsDialog.h"
#include "backend/FacebookLiquorBonus.h"
#include "backend/FacebookSocialButtons.h"
#include "backend/LinkDialogs.h"
#include "ui/ActivityIndicatorDialog.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/BanDialog.h"
#include "ui/BuildInfoDialog.h"
#include "ui/ConnectedDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/GrayScaleUI.h"
#include "ui/HelpDialog.h"
#include "ui/NewsDialog.h"
#include "ui/NotificationPermissionsDialog.h"
#include "ui/ScreenFitting.h"
#include "ui/ScrollCarousel.h"
#include "ui/SettingsDialog.h"
#include "ui/TempSettingsDialog.h"
#include "ui/Templates.h"
#include "ui/TextDynamicLayoutWidth.h"
#include "ui/YesNoDialog.h"

void RegisterScreenTypes() {
    static const bool once = [] {
        GameScreenManager::RegisterType();
        GameBasicDialog::RegisterType();
        YesNoDialog::RegisterType();
        ConnectedDialog::RegisterType();
        AppTrackingWarningDialog::RegisterType();
        ExitConfirmDialog::RegisterType();
        ActivityIndicatorDialog::RegisterType();
        FTUEDialog::RegisterType();
        BuildInfoDialog::RegisterType();
        BanDialog::RegisterType();
        RegisterLinkDialogTypes();
        RegisterFacebookButtonTypes();
        RegisterFacebookLiquorBonusTypes();
        RegisterFacebookFriendsDialogTypes();
        // The social network's yes/no questions are the stock yes/no dialog.
        FacebookFriendsDialogUtilities::yesNo() =
            [](const std::string& title, const std::string& content, const std::string& yes,
               const std::string& no, std::function<void()> onYes, std::function<void(DialogBase*)> ready) {
                ScreenManager* screens = ScreenManager::instance();
                if (screens == nullptr)
                    return;
                screens->ShowDialogAsync("YesNoDialog", true, false, [=](Engine::Component* component) {
                    auto* question = dynamic_cast<YesNoDialog*>(component);
                    if (question == nullptr)
                        return;
                    if (ready)
                        ready(question);
                    question->Initialize(title, content, yes, no, onYes, nullptr);
                });
            };
        SettingsDialog::RegisterType();
        GrayScaleUI::RegisterFields();
        HelpDialog::RegisterFields();
        NewsDialog::RegisterType();
        NotificationPermissionsDialog::RegisterType();
        TempSettingsUTCDialog::RegisterFields();
        TempSettingsDialog::RegisterFields();
        DialogScaler::RegisterType();
        ScaleToFitParent::RegisterType();
        UIScaler::RegisterType();
        TemplateSlot::RegisterType();
        Template::RegisterType();
        TemplateGroup::RegisterType();
        TextDynamicLayoutWidth::RegisterType();
        ScrollCarousel::RegisterType();
        return true;
    }();
    (void)once;
}
