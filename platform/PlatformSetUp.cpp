/*
 * Registers the deep-link data kinds under the "platform" installer on the first call; later calls
 * do nothing.
 */
#include "platform/PlatformSetUp.h"

#include "engine/Wiring.h"
#include "platform/DeeplinkData.h"

void SetUpPlatform() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("platform");
        Features::Deeplink::RegisterDeeplinkDataKinds();
        return true;
    }();
    (void)once;
}
