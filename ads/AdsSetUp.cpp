#include "ads/AdsSetUp.h"

#include "ads/ui/VideoAdDialogs.h"
#include "engine/Wiring.h"

void SetUpAds() {
    Engine::Wiring::Program().SetUpOnce("ads", [] {
        // The ad bonus's dialogs.
        VideoAdDialogs::RegisterTypes();
    });
}
