/*
 * Answers the store's questions about the season pass by forwarding each one to a hook, asked anew
 * on every call, so a pass that starts or ends between two calls is seen at once; an empty hook
 * gives no value or does nothing.
 */
#include "seasonpass/SeasonPassStorePurchases.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

std::optional<SeasonPassPurchases::Settings> SeasonPassStorePurchases::GetSettings() {
    const auto settings = _hooks.settings ? _hooks.settings() : nullptr;
    if (!settings)
        return std::nullopt;
    Settings read;
    // Settings without a purchase screen still give a value, with PurchaseScreenData left at its
    // default; a missing product id or promo name becomes empty text.
    if (const auto& screen = settings->PurchaseScreenData())
        read.PurchaseScreenData =
            PurchaseScreen{screen->ProductId().value_or(""), screen->PromoName().value_or("")};
    return read;
}

std::optional<std::string> SeasonPassStorePurchases::GetPremiumAbResourceProductId() {
    const auto settings = _hooks.settings ? _hooks.settings() : nullptr;
    SeasonPassPremiumProducts* products = _hooks.products ? _hooks.products() : nullptr;
    if (!settings || !products)
        return std::nullopt;
    const PremiumSettingPtr source = products->GetPremiumAbResource(settings.get());
    if (!source)
        return std::nullopt;
    return source->ProductId();
}

void SeasonPassStorePurchases::ClaimPremiumPass() {
    if (_hooks.claimPremiumPass)
        _hooks.claimPremiumPass();
}

void SeasonPassStorePurchases::ShowPurchaseComplete(Engine::Component* dialog) {
    if (_hooks.showPurchaseComplete)
        _hooks.showPurchaseComplete(dialog);
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
