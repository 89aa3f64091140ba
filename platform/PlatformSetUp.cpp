#include "platform/PlatformSetUp.h"

#include "engine/Wiring.h"
#include "platform/DeeplinkData.h"

void SetUpPlatform() {
    Engine::Wiring::Program().SetUpOnce("platform", [] { Features::Deeplink::RegisterDeeplinkDataKinds(); });
}
