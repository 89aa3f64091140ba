#pragma once
// What the store and the web shop read of the promotions, answered by the two
// controllers:
//
//   ControllerPromoPurchaseMarks  the store's port PromoPurchaseMarks (marking a
//                                 bought promo on the controller that owns it)
//   PromosFetched                 both controllers have had a fetch answered
//   FindPromoForProduct           the promo sold under an app-store product id,
//                                 a season promo before a global one
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "promos/PromoController.h"
#include "rewards/records/ItemResponseData.h"
#include "store/ports/PromoPurchaseMarks.h"

namespace Features::Promos {

class ControllerPromoPurchaseMarks final : public PromoPurchaseMarks {
public:
    ControllerPromoPurchaseMarks(GlobalPromoController& global, SeasonPromoController& season)
        : _global(global), _season(season) {}

    void TrySetAsPurchasedAsync(PromoType type, const std::string& promoId,
                                UserDataContent contentMode) override;
    void TrySetAsPurchased(PromoType type, const std::string& promoId) override;
    std::optional<std::vector<ItemResponseData>> GetPromoContents(PromoType type,
                                                                  const std::string& promoId) override;

private:
    PromoController& For(PromoType type);

    GlobalPromoController& _global;
    SeasonPromoController& _season;
};

struct PromoForProduct {
    PromoPurchaseMarks::PromoType type = PromoPurchaseMarks::PromoType::Season;
    // The reference name the controller knows it by.
    std::string referenceId;
    std::vector<ItemResponseData> contents;
    int32_t mainItemCount = 0;
};

bool PromosFetched(const GlobalPromoController& global, const SeasonPromoController& season);
std::optional<PromoForProduct> FindPromoForProduct(const GlobalPromoController& global,
                                                   const SeasonPromoController& season,
                                                   const std::string& productId);

}  // namespace Features::Promos
