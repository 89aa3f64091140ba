/*
 * Routes each request to the global or the season promo controller. Marking a purchase is
 * forwarded unchanged to the controller picked by For, and GetPromoContents uses the same pick
 * before checking what it got back. FindPromoForProduct instead walks the promos that a
 * controller's provider lists as available. A lookup that finds nothing comes back as an empty
 * optional.
 */
#include "promos/PromoStoreLinks.h"

namespace Features::Promos {

// Anything but Global lands on the season controller, a PromoType value added later included.
PromoController& ControllerPromoPurchaseMarks::For(PromoType type) {
    if (type == PromoType::Global)
        return _global;
    return _season;
}

void ControllerPromoPurchaseMarks::TrySetAsPurchasedAsync(PromoType type, const std::string& promoId,
                                                          UserDataContent contentMode) {
    For(type).TrySetAsPurchasedAsync(promoId, contentMode);
}

void ControllerPromoPurchaseMarks::TrySetAsPurchased(PromoType type, const std::string& promoId) {
    For(type).TrySetAsPurchased(promoId);
}

std::optional<std::vector<ItemResponseData>> ControllerPromoPurchaseMarks::GetPromoContents(
    PromoType type, const std::string& promoId) {
    const PromoPtr promo = For(type).GetPromo(promoId);
    if (!promo)
        return std::nullopt;
    // The class of the promo found must agree with the requested type: a GlobalPromo under a
    // Season request gives none, and so does another class under a Global one.
    const bool global = dynamic_cast<const GlobalPromo*>(promo.get()) != nullptr;
    if (global != (type == PromoType::Global))
        return std::nullopt;
    return promo->GetContentsList();
}

bool PromosFetched(const GlobalPromoController& global, const SeasonPromoController& season) {
    return global.HasFetchedOnce() && season.HasFetchedOnce();
}

namespace {

std::optional<PromoForProduct> FindIn(const PromoController& controller, PromoPurchaseMarks::PromoType type,
                                      const std::string& productId) {
    // Without the check on the id, an empty one would match the first promo whose own productId is
    // empty.
    if (!controller.provider() || productId.empty())
        return std::nullopt;
    for (const auto& promo : controller.provider()->AvailablePromos())
        if (promo->productId() == productId)
            return PromoForProduct{type, promo->GetReferenceName(), promo->GetContentsList(),
                                   promo->MainItemCount()};
    return std::nullopt;
}

}  // namespace

std::optional<PromoForProduct> FindPromoForProduct(const GlobalPromoController& global,
                                                   const SeasonPromoController& season,
                                                   const std::string& productId) {
    if (auto found = FindIn(season, PromoPurchaseMarks::PromoType::Season, productId))
        return found;
    return FindIn(global, PromoPurchaseMarks::PromoType::Global, productId);
}

}  // namespace Features::Promos
