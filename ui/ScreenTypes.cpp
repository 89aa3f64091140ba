#include "ui/ScreenTypes.h"

#include "ui/ActivityIndicatorDialog.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/BanDialog.h"
#include "ui/BuildInfoDialog.h"
#include "ui/ConnectedDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/ScreenFitting.h"
#include "ui/ScrollCarousel.h"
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
