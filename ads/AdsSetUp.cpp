#include "ads/AdsSetUp.h"

#include "ads/ui/AdMediationDebugView.h"
#include "ads/ui/LiquorAdDialogs.h"
#include "ads/ui/VideoAdDialogs.h"
#include "engine/Wiring.h"

void SetUpAds() {
    Engine::Wiring::Program().SetUpOnce("ads", [] {
        // The ad bonus's dialogs.
        VideoAdDialogs::RegisterTypes();
        // Pemble's liquor-for-a-video dialogs.
        LiquorAdDialogs::RegisterTypes();
        // The developer panel of the mediation's debug failures (inert outside development builds).
        AdMediationDebugView::RegisterType();
    });
}
