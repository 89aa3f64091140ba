#pragma once
// SubscriptionEvents: the hub the store subscription's pieces talk through.
// The map slot and the store banner ask for a dialog; the controller routes
// the request to the dialog controller (info or purchase form); a product
// asks for its purchase; the dialog asks for a restore; an unlock after a
// purchase tells the dialogs and the store banner.
//
// The events live for the process. Init marks the hub in use; CleanUp drops
// every listener and keeps the events, so a later Init finds them.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "engine/Event.h"

class RepeaterData;

namespace Moorfield::Subscriptions::Scripts {

// Which form of the subscription dialog a tap asks for.
enum class SubscriptionDialogStructure : int32_t {
    // The dialog that sells the subscription.
    Purchase = 0,
    // The dialog of the running subscription repeater.
    Info = 1,
};

class IUnlockableProduct;

namespace Services::Event {

using RepeaterPtr = std::shared_ptr<RepeaterData>;
using ProductPtr = std::shared_ptr<IUnlockableProduct>;

using OnMapSubscriptionClicked = Engine::Event<const RepeaterPtr&, SubscriptionDialogStructure>;
using OnMapRepeaterActiveInfoDialogRequest = Engine::Event<const RepeaterPtr&, const ProductPtr&>;
using OnStoreRepeaterPurchaseDialogRequest = Engine::Event<const RepeaterPtr&, const ProductPtr&>;
using OnUpdateUnlockableProductsRequest = Engine::Event<>;
// The app-store product id, and the place purchased from ("Map", "Store").
using OnPurchaseUnlockableProductsRequest = Engine::Event<const std::string&, const std::string&>;
using OnRestorePurchasesRequest = Engine::Event<>;
using OnRepeaterUnlocked = Engine::Event<>;

class SubscriptionEvents {
public:
    // Map slot and store banner -> the controller's dialog routing.
    static inline OnMapSubscriptionClicked onMapSubscriptionClicked;
    // The controller -> the dialog controller's info form.
    static inline OnMapRepeaterActiveInfoDialogRequest mapRepeaterActiveInfoDialogRequest;
    // The controller -> the dialog controller's purchase form.
    static inline OnStoreRepeaterPurchaseDialogRequest storeRepeaterPurchaseDialogRequest;
    // A successful store refresh -> the purchase manager re-reads the store's products.
    static inline OnUpdateUnlockableProductsRequest updateUnlockableProductsRequest;
    // A product's Buy -> the purchase manager starts the purchase.
    static inline OnPurchaseUnlockableProductsRequest purchaseUnlockableProductsRequest;
    // The dialog's restore link -> the purchase manager's restore.
    static inline OnRestorePurchasesRequest restorePurchasesRequested;
    // An unlock after a purchase -> the post-purchase dialog and the banner's refresh.
    static inline OnRepeaterUnlocked onRepeaterUnlocked;

    static inline bool isInitialized = false;

    static void Init() { isInitialized = true; }
    static void CleanUp() {
        onMapSubscriptionClicked.Clear();
        mapRepeaterActiveInfoDialogRequest.Clear();
        storeRepeaterPurchaseDialogRequest.Clear();
        updateUnlockableProductsRequest.Clear();
        purchaseUnlockableProductsRequest.Clear();
        restorePurchasesRequested.Clear();
        onRepeaterUnlocked.Clear();
    }
};

}  // namespace Services::Event
}  // namespace Moorfield::Subscriptions::Scripts
