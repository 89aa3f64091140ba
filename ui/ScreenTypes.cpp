/*
 * Gathers the field registration of the screen manager, the stock dialogs and the UI helper
 * components into one call. Each class describes its own fields in a static RegisterType or
 * RegisterFields, and the function here runs them one after another, once per process. A component
 * added to this subsystem needs its own call in the list, since nothing here discovers classes by
 * itself.
 */
#include "ui/ScreenTypes.h"

#include "ui/ActivityIndicatorDialog.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/BanDialog.h"
#include "ui/BuildInfoDialog.h"
#include "ui/ConnectedDialog.h"
#include "ui/DeleteAccDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/GameCreditsDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/GrayScaleUI.h"
#include "ui/HelpDialog.h"
#include "ui/NewsDialog.h"
#include "ui/NotificationPermissionsDialog.h"
#include "ui/RateGameDialog.h"
#include "ui/RateLaterDialog.h"
#include "ui/ScreenFitting.h"
#include "ui/ScrollCarousel.h"
#include "ui/SettingsDialog.h"
#include "ui/TempSettingsDialog.h"
#include "ui/Templates.h"
#include "ui/TextDynamicLayoutWidth.h"
#include "ui/UiOverlap.h"
#include "ui/YesNoDialog.h"
#include "ui/ZoltcoinUpsellDialog.h"

void RegisterScreenTypes() {
    // A function-local static is initialised the first time control reaches it, so the lambda runs
    // on the first call; later calls find the flag set and register nothing again.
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
        // Besides its fields, this call installs the hook that fills a settings dialog opened
        // again from help or credits.
        SettingsDialog::RegisterType();
        GrayScaleUI::RegisterFields();
        HelpDialog::RegisterFields();
        GameCreditsDialog::RegisterFields();
        RateGameDialog::RegisterFields();
        RateLaterDialog::RegisterFields();
        Features::Dialogs::DeleteAcc::DeleteAccDialog::RegisterFields();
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
        UiOverlap::RegisterType();
        ZoltcoinUpsellDialog::RegisterType();
        return true;
    }();
    (void)once;
}
