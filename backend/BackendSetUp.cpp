#include "backend/BackendSetUp.h"

#include "backend/BackendScreenTypes.h"
#include "backend/LinkDialogs.h"
#include "engine/Wiring.h"

void SetUpBackend() {
    Engine::Wiring::Program().SetUpOnce("backend", [] {
        RegisterBackendScreenTypes();
        RegisterLinkDialogTypes();
    });
}
