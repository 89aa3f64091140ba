/*
 * Registers the backend's screen types and link dialog types on the first call only; later calls
 * do nothing.
 */
#include "backend/BackendSetUp.h"

#include "backend/BackendScreenTypes.h"
#include "backend/LinkDialogs.h"
#include "engine/Wiring.h"

void SetUpBackend() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("backend");
        RegisterBackendScreenTypes();
        RegisterLinkDialogTypes();
        return true;
    }();
    (void)once;
}
