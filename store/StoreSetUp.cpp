#include "store/StoreSetUp.h"

#include "engine/Wiring.h"
#include "store/screens/StoreScreen.h"

void SetUpStore() {
    Engine::Wiring::Program().SetUpOnce("store", [] { RegisterStoreScreenTypes(); });
}
