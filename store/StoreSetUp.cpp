#include "store/StoreSetUp.h"

#include "engine/Wiring.h"
#include "store/screens/StoreScreen.h"
#include "store/subscriptions/InlineSpriteSet.h"
#include "store/subscriptions/StoreSubscriptionBanner.h"
#include "store/subscriptions/SubscriptionBannerController.h"
#include "store/subscriptions/dialogs/SubscriptionDialog.h"

void SetUpStore() {
    Engine::Wiring::Program().SetUpOnce("store", [] {
        RegisterStoreScreenTypes();
        // The subscription's banner section and its dialog ("SubscriptionDialog").
        using namespace Moorfield::Subscriptions::Scripts;
        Utilities::InlineSpriteSet::RegisterType();
        Screens::StoreSubscriptionBanner::RegisterType();
        Screens::StoreScreen::SubscriptionBannerController::RegisterType();
        Dialogs::SubscriptionDialog::RegisterType();
        Dialogs::SubscriptionRepeaterDialog::RegisterType();
    });
}
