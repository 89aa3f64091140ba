#pragma once
// What the store screen's sections and cards need of the store screen: the
// purchase arguments of a real-money currency purchase started from the store,
// the end of a currency purchase once its loot has landed, and the removal of
// the first-time-buyer pack's card. The store screen installs itself while it
// exists; until then Installed() is null and a card that needs it logs and
// does nothing.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Wiring.h"
#include "store/records/PurchaseArgs.h"

class StoreScreenHost {
public:
    virtual ~StoreScreenHost() = default;

    static StoreScreenHost* Installed() { return Slot(); }
    static void Install(StoreScreenHost* host) { Slot() = host; }

    // The arguments a store card's real-money purchase is started with: the
    // quantity as the purchase amount, the player's season as the user level,
    // the store screen's completion.
    virtual PurchaseArgs GetPurchaseArgs(int32_t quantity) = 0;
    // The loot of a bought currency has landed: clears the offset group and
    // tells the store service the purchase's rewards were shown.
    virtual void OnAllPurchasedItemsCollected(int32_t currencyOffsetGroupId) = 0;
    // Destroys the first-time-buyer pack's card, when there is one.
    virtual void RemoveFirstTimeBuyerPackDisplay() = 0;

private:
    static StoreScreenHost*& Slot() { return Engine::Wired<StoreScreenHost*>("store"); }
};
