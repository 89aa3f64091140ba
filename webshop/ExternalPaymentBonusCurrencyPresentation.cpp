/*
 * Plays a bonus in two steps: Play lowers the displayed currency by an offset group, then hands
 * the burst a callback that clears the group and reports completion. GetHashCode covers the same
 * two fields as operator==, so equal values hash alike.
 */
#include "webshop/ExternalPaymentBonusCurrencyPresentation.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace Moorfield::Services::ExternalPayment {

void ExternalPaymentBonusCurrencyPresentation::Play(std::function<void()> onComplete,
                                                    CurrencyOffsets& offsets, LootExplosion* loot) const {
    // The loot type is chosen before the offset is added, so an unsupported currency throws
    // without leaving an offset behind.
    LootExplosion::LootType type;
    switch (Currency) {
        case UserDataCurrency::Cash:
            type = LootExplosion::LootType::cash;
            break;
        case UserDataCurrency::ZoltCoins:
            type = LootExplosion::LootType::zoltcoins;
            break;
        case UserDataCurrency::Liquor:
            type = LootExplosion::LootType::liquor;
            break;
        default:
            throw std::logic_error("The web-shop bonus has no presentation for the currency " +
                                   std::to_string(static_cast<int>(Currency)));
    }
    // With 100 already granted, the -100 offset keeps the display at the old balance until the
    // group is cleared.
    const int32_t group = offsets.AddCurrencyOffset(Currency, -RewardQuantity, -1);
    // The offsets outlive the burst (a service of the session); the burst may
    // finish after this value is gone, so the callback keeps copies.
    CurrencyOffsets* held = &offsets;
    auto collected = [held, group, onComplete = std::move(onComplete)] {
        held->ClearCurrencyOffset(group);
        // Runs after the clear, so the caller's code sees the offset already gone.
        if (onComplete)
            onComplete();
    };
    if (!loot) {
        collected();
        return;
    }
    loot->Explode(type, RewardQuantity, Engine::Vector3{}, "Products", group, std::move(collected));
}

std::size_t ExternalPaymentBonusCurrencyPresentation::GetHashCode() const {
    std::size_t hash = std::hash<std::string>()("ExternalPaymentBonusCurrencyPresentation");
    hash = hash * 31 + std::hash<int>()(static_cast<int>(Currency));
    hash = hash * 31 + std::hash<double>()(RewardQuantity);
    return hash;
}

}  // namespace Moorfield::Services::ExternalPayment
