/*
 * Runs the registrations in one fixed sequence, the engine's document types and the store's
 * records ahead of the dialogs, cards and lists.
 */
#include "store/screens/StoreSectionTypes.h"

#include "data/records/StorePurchaseData.h"
#include "store/screens/OfferwallBanner.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreCardList.h"
#include "store/screens/StoreCurrencyLists.h"
#include "store/screens/TimeSkipList.h"

void RegisterStoreCurrencySectionTypes() {
    Engine::RegisterDocumentTypes();
    RegisterStoreRecordTypes();
    SmallCardDialog::RegisterType();
    PurchasableZoltCoinDisplay::RegisterType();
    OfferwallZoltCoinDisplay::RegisterType();
    StoreZoltCoinsList::RegisterType();
    StoreLiquorCardDisplay::RegisterType();
    StoreLiquorList::RegisterType();
    // TimeSkipDisplay and TimeSkipList guard their registration with a function-local static, so a
    // repeated call does nothing for them.
    TimeSkipDisplay::RegisterType();
    TimeSkipList::RegisterType();
    StoreCardDialog::RegisterType();
    StoreCardList::RegisterType();
    OfferwallBanner::RegisterType();
}
