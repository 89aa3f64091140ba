#pragma once
// What the store's fulfilment handlers need of the screens beyond the screen
// manager's dialog opening (ui/ports/ScreenManager.h): the synchronous opening
// of the promo reveal, the map's gates for a pop-up, the set-up of the
// purchase-success dialog, and the store screen's part in a purchase. The boot
// installs it over the game's screen manager, the purchase-success dialog and
// the store screen.
//
// Without it: a promo reveal opens through the screen manager's asynchronous
// opening, a restored promo waits, the purchase-success dialog is not filled
// (the purchase ends at once, its currency already given) and the store
// screen's part is skipped.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/StorePurchaseData.h"
#include "engine/Wiring.h"

namespace Engine {
class Component;
}

class FulfillmentScreens {
public:
    using DialogReady = std::function<void(Engine::Component* dialog)>;

    static constexpr const char* kPurchaseSuccessfulDialogKey = "PurchaseSuccessfulDialog";

    virtual ~FulfillmentScreens() = default;

    // The installed implementation; null when none is.
    static FulfillmentScreens* Installed() { return Slot(); }
    static void Install(FulfillmentScreens* screens) { Slot() = screens; }

    // Opens the dialog of the key at once unless its layer is in use (then
    // the screen manager refuses it with its error log and onReady never runs).
    virtual void ShowDialogSync(const std::string& lookupKey, bool showOverlay, bool fullScreen,
                                DialogReady onReady, int layer) = 0;
    // The map is shown, nothing blocks a pop-up and the permanent game (or
    // the event) is the current content.
    virtual bool CanShowPermanentDialogOnMapScreen() const = 0;
    virtual bool CanShowEventDialogOnMapScreen() const = 0;

    // Fills the opened purchase-success dialog: the card shown, what runs once
    // the player has collected (after the loot burst when showExplosion).
    // False when the component is no purchase-success dialog.
    virtual bool SetUpPurchaseSuccessfulDialog(Engine::Component* dialog,
                                               std::shared_ptr<const IStoreCurrencyCardData> card,
                                               std::function<void()> onCollected, bool showExplosion) = 0;

    // Whether a store screen takes part; when false the two calls below are
    // not made and the handlers end the purchase themselves.
    virtual bool HasStoreScreen() const = 0;
    // Removes the first-time-buyer pack's card from the store screen.
    virtual void RemoveFirstTimeBuyerPackDisplay() = 0;
    // The loot of a bought currency has landed: clears the offset group and
    // tells the store service the purchase's rewards were shown.
    virtual void OnAllPurchasedItemsCollected(int32_t currencyOffsetGroupId) = 0;

private:
    static FulfillmentScreens*& Slot() { return Engine::Wired<FulfillmentScreens*>("store"); }
};
