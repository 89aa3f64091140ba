/*
 * Registers the crate section's seven component types, each through its own RegisterType, from one
 * call.
 */
#include "store/screens/StoreCrateTypes.h"

#include "store/screens/CrateCardDisplay.h"
#include "store/screens/StoreCratePurchases.h"
#include "store/screens/StoreTrunkList.h"
#include "store/screens/TimerTrunkCard.h"
#include "store/screens/TrunkCards.h"

void RegisterStoreCrateTypes() {
    // The static's initialiser runs on the first call only, so later calls register nothing.
    static const bool once = [] {
        StoreTrunkList::RegisterType();
        TrunkCard::RegisterType();
        EpicTrunkCard::RegisterType();
        TimerTrunkCard::RegisterType();
        TrunkCardDialog::RegisterType();
        StoreDialogCrate::RegisterType();
        CrateCardDisplay::RegisterType();
        return true;
    }();
    (void)once;
}
