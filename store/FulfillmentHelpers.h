#pragma once
// Small pieces the store's fulfilment handlers share: the product type test,
// the amount a purchase's reward list gives, and a currency card that shows
// the amount actually granted.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/StorePurchaseData.h"
#include "rewards/records/Reward.h"
#include "store/records/VerifiableProduct.h"

namespace StoreFulfillment {

// What a getter handed in answers; null for an empty one.
template <class T>
T* From(const std::function<T*()>& get) {
    return get ? get() : nullptr;
}

// The most one purchase grants of a currency; a larger amount is held here.
inline constexpr double kMaxPurchaseAmount = 2147483647.0;

// The product is not a subscription and its game product type is exactly one
// of the names.
bool IsProductOfTypes(const IVerifiableProduct* product, const std::vector<std::string>& typeNames);

// The sum of the counts of the rewards of that type. An entry whose count is
// not a finite number or is negative is logged with the tag and left out; a sum
// past kMaxPurchaseAmount is held there (logged).
double SumOfRewards(const std::vector<Features::Crates::Reward>& rewards, RewardType type,
                    const std::string& logTag);

// A purchase's amount: the rewards' sum when above 0, else the configured
// amount. None (logged) when that is not a finite number above 0; held at
// kMaxPurchaseAmount (logged).
std::optional<double> PurchaseAmount(double fromRewards, double configured, const std::string& logTag,
                                     const std::string& what);

// A currency card showing another reward amount (the one granted).
class GrantedAmountCard final : public IStoreCurrencyCardData {
public:
    GrantedAmountCard(std::shared_ptr<const IStoreCurrencyCardData> card, double quantity)
        : _card(std::move(card)), _quantity(quantity) {}

    Moorfield::Services::Localization::LocalizableString displayName() const override {
        return _card->displayName();
    }
    UserDataCurrency purchaseCurrency() const override { return _card->purchaseCurrency(); }
    UserDataCurrency rewardCurrency() const override { return _card->rewardCurrency(); }
    double purchasePrice() const override { return _card->purchasePrice(); }
    double rewardQuantity() const override { return _quantity; }
    std::shared_ptr<const Engine::Sprite> displaySprite() const override { return _card->displaySprite(); }
    std::string storeProductName() const override { return _card->storeProductName(); }
    std::string originalProductName() const override { return _card->originalProductName(); }
    std::string referenceId() const override { return _card->referenceId(); }
    std::string dataName() const override { return _card->dataName(); }

private:
    std::shared_ptr<const IStoreCurrencyCardData> _card;
    double _quantity;
};

}  // namespace StoreFulfillment
