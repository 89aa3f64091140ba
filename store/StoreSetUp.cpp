#include "store/StoreSetUp.h"

#include "engine/Wiring.h"
#include "store/screens/StoreScreen.h"
#include "store/subscriptions/dialogs/SubscriptionDialog.h"

void SetUpStore() {
    Engine::Wiring::Program().SetUpOnce("store", [] {
        RegisterStoreScreenTypes();
        // The subscription's dialog ("SubscriptionDialog"); its banner is the store screen's.
        using namespace Moorfield::Subscriptions::Scripts;
        Dialogs::SubscriptionDialog::RegisterType();
        Dialogs::SubscriptionRepeaterDialog::RegisterType();
    });
}
