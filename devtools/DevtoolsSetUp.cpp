#include "devtools/DevtoolsSetUp.h"

#include "devtools/BusinessViewer.h"
#include "devtools/DebugScreenView.h"
#include "devtools/TimerServiceDebugDialog.h"
#include "engine/Wiring.h"

void SetUpDevtools() {
    Engine::Wiring::Program().SetUpOnce("devtools", [] {
        Moorfield::Utilities::DebugErrors::TimerServiceDebugDialog::RegisterType();
        Moorfield::Utilities::DebugErrors::DebugOptionsDialog::RegisterType();
        Moorfield::Utilities::DebugErrors::BusinessViewer::RegisterType();
    });
}
