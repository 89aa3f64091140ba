#pragma once
// The bonus of a web-shop purchase arriving: currency sprites burst on screen
// and fly to the HUD counter, which catches up only as they land. The amount
// is already given; the presentation holds it back from the display (an
// offset group) until the last sprite has landed. Cash, premium currency and
// liquor only: any other currency throws std::logic_error before anything is
// shown.
//
// A value: equal when the currency and the amount are. The offsets and the
// burst are the caller's services; without a burst the offset clears at once.
//
// Threading: main thread.

#include <cstddef>
#include <functional>
#include <utility>

#include "data/records/UserDataCurrency.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/ports/LootExplosion.h"

namespace Moorfield::Services::ExternalPayment {

class ExternalPaymentBonusCurrencyPresentation {
public:
    ExternalPaymentBonusCurrencyPresentation(UserDataCurrency currency, double rewardQuantity)
        : Currency(currency), RewardQuantity(rewardQuantity) {}

    UserDataCurrency Currency;
    double RewardQuantity = 0;

    void Play(std::function<void()> onComplete, CurrencyOffsets& offsets, LootExplosion* loot) const;
    bool IsSafeToPlayAnywhere() const { return true; }

    bool operator==(const ExternalPaymentBonusCurrencyPresentation& other) const {
        return Currency == other.Currency && RewardQuantity == other.RewardQuantity;
    }
    std::size_t GetHashCode() const;
    std::pair<UserDataCurrency, double> Deconstruct() const { return {Currency, RewardQuantity}; }
};

}  // namespace Moorfield::Services::ExternalPayment
