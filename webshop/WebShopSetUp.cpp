/*
 * Registers the web shop's button view, dialog and asset types through the engine's wiring under
 * the key "webshop", so that running the set-up again registers nothing twice.
 */
#include "webshop/WebShopSetUp.h"

#include "engine/Wiring.h"
#include "webshop/ExternalPaymentBuyButton.h"
#include "webshop/FreeRewardDialog.h"
#include "webshop/records/XsollaAssets.h"

void SetUpWebShop() {
    Engine::Wiring::Program().SetUpOnce("webshop", [] {
        Moorfield::Services::ExternalPayment::ExternalPaymentBuyButtonView::RegisterType();
        Moorfield::Services::ExternalPayment::FreeRewardDialog::RegisterType();
        // The credentials and configuration of the bundle "externalpayment".
        Moorfield::Services::ExternalPayment::RegisterXsollaAssetTypes();
    });
}
