#include "ui/ScreenTypes.h"

#include "ui/ActivityIndicatorDialog.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/ConnectedDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/YesNoDialog.h"

void RegisterScreenTypes() {
    GameScreenManager::RegisterType();
    GameBasicDialog::RegisterType();
    YesNoDialog::RegisterType();
    ConnectedDialog::RegisterType();
    AppTrackingWarningDialog::RegisterType();
    ExitConfirmDialog::RegisterType();
    ActivityIndicatorDialog::RegisterType();
    FTUEDialog::RegisterType();
}
