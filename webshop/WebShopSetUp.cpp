#include "webshop/WebShopSetUp.h"

#include "engine/Wiring.h"
#include "webshop/ExternalPaymentBuyButton.h"

void SetUpWebShop() {
    Engine::Wiring::Program().SetUpOnce("webshop", [] {
        Moorfield::Services::ExternalPayment::ExternalPaymentBuyButtonView::RegisterType();
    });
}
