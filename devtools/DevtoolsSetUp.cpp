/*
 * Registers the developer tools' component types with the engine, once however often it is called;
 * the Installer is made first and lives until the last registration is done.
 */
#include "devtools/DevtoolsSetUp.h"

#include "devtools/BusinessViewer.h"
#include "devtools/DebugScreenView.h"
#include "devtools/TimerServiceDebugDialog.h"
#include "engine/Wiring.h"

void SetUpDevtools() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("devtools");
        Moorfield::Utilities::DebugErrors::TimerServiceDebugDialog::RegisterType();
        Moorfield::Utilities::DebugErrors::DebugOptionsDialog::RegisterType();
        Moorfield::Utilities::DebugErrors::BusinessViewer::RegisterType();
        return true;
    }();
    (void)once;
}
