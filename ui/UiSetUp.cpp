/*
 * Registers the ui types from one static initialiser, so a second call does nothing.
 */
#include "ui/UiSetUp.h"

#include "engine/Wiring.h"
#include "ui/BanDialog.h"
#include "ui/ImageLoadingBar.h"
#include "ui/ScreenTypes.h"
#include "ui/TOSDialog.h"

void SetUpUi() {
    static const bool once = [] {
        // Lives until the lambda returns, so it spans all four registrations below.
        Engine::Wiring::Installer installing("ui");
        RegisterScreenTypes();
        BanDialog::RegisterType();
        TOSDialog::RegisterFields();
        ImageLoadingBar::RegisterFields();
        return true;
    }();
    (void)once;
}
