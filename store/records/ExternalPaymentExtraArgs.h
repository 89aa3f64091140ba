#pragma once
// The small inputs an offer hands its web-shop buy button: the extra input of
// the feature's bonus calculator (a premium-currency card's amount) and the
// extra fields of the pending web-shop record (a first-time-buyer card's name,
// a promo's unique id and main item count). Plain values, not saved.
//
// Threading: value types; any thread.

#include <cstdint>
#include <string>

namespace Moorfield::Services::ExternalPayment {

// The marker of a bonus calculator's extra input.
class IBonusCurrencyCalculatorExtraArgs {
public:
    virtual ~IBonusCurrencyCalculatorExtraArgs() = default;
};

// A store premium-currency card's amount: its bonus is a share of it.
class StoreHcBonusCurrencyCalculatorExtraArgs final : public IBonusCurrencyCalculatorExtraArgs {
public:
    explicit StoreHcBonusCurrencyCalculatorExtraArgs(double hardCurrencyCardAmount)
        : HardCurrencyCardAmount(hardCurrencyCardAmount) {}
    double HardCurrencyCardAmount = 0;
};

// The marker of a pending record's extra fields.
class IPendingExtraArgs {
public:
    virtual ~IPendingExtraArgs() = default;
};

class FtbExternalPendingPurchaseExtraArgs final : public IPendingExtraArgs {
public:
    explicit FtbExternalPendingPurchaseExtraArgs(std::string cardName) : CardName(std::move(cardName)) {}
    std::string CardName;
};

class PromoExternalPendingPurchaseExtraArgs final : public IPendingExtraArgs {
public:
    PromoExternalPendingPurchaseExtraArgs(int32_t promoUniqueId, int32_t mainItemCount)
        : PromoUniqueId(promoUniqueId), MainItemCount(mainItemCount) {}
    int32_t PromoUniqueId = 0;
    int32_t MainItemCount = 0;
};

}  // namespace Moorfield::Services::ExternalPayment
