#include "webshop/WebShopSetUp.h"

#include "engine/Wiring.h"
#include "webshop/ExternalPaymentBuyButton.h"
#include "webshop/FreeRewardDialog.h"

void SetUpWebShop() {
    Engine::Wiring::Program().SetUpOnce("webshop", [] {
        Moorfield::Services::ExternalPayment::ExternalPaymentBuyButtonView::RegisterType();
        Moorfield::Services::ExternalPayment::FreeRewardDialog::RegisterType();
    });
}
