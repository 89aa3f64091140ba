#pragma once
// What the store does with a premium-currency pack beyond its design data:
// find its app-store product and price, the rewards a purchase of it fixes,
// and the fallback grant of a pack bought while the game was not listening
// (granted, then held back from the HUD until the loot has landed). These
// take the store and the player's services they use; the pack records
// (data/records/StoreCurrencyCards.h) stay plain data.
//
// Amounts: a pack's amount or a store price that is NaN, infinite or
// negative never reaches a balance or a price (logged; see PurchaseAmounts).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/StoreCurrencyCards.h"
#include "rewards/records/Reward.h"

class CurrencyOffsets;
class PlatformProduct;
class StorePurchasing;
class Wallet;

// The checks every grant of a purchase makes on its amount.
namespace PurchaseAmounts {
// The most one purchase grants of a currency.
inline constexpr double kMaxGrant = 2147483647.0;
// The amount to grant: none (logged with `what`) for NaN, an infinity, 0 or
// less; an amount above kMaxGrant is held at it (logged).
std::optional<double> Grantable(double amount, const std::string& what);
}  // namespace PurchaseAmounts

namespace StoreCurrencyCards {

// The pack's app-store product: by the replacement's product id when it has
// one, else by the pack's store product name; null while the store is down
// or sells none.
std::shared_ptr<PlatformProduct> GetProduct(const StoreZoltCoinsCardData& card, const StorePurchasing& store);
// The replacement's product id when it has one, else the store-specific id
// of the pack's store product name; empty for none.
std::string GetProductID(const StoreZoltCoinsCardData& card, const StorePurchasing& store);
// The product's localized price as a number; 0 without a product, or for a
// price that is no finite number of 0 or more (logged).
double PurchasePrice(const StoreZoltCoinsCardData& card, const StorePurchasing& store);

// What a premium-currency card gives a player of that test group: a store
// pack's amount for the group, any other card's own amount.
double RewardQuantity(const IStoreCurrencyCardData& card, const std::string& zoltCoinsTestGroup);

// The rewards a purchase of the pack fixes: none without a replacement; else
// one premium-currency reward of the pack's amount, named by the asset.
std::optional<std::vector<Features::Crates::Reward>> GetABResourceRewards(
    const StoreZoltCoinsCardData& card, const std::string& zoltCoinsTestGroup);

// The fallback grant of a bought pack: adds its amount for the group as an
// in-app purchase of the product's transaction and holds it back from the
// HUD in the pack's offset group until OnPurchaseFulfilled. False (nothing
// granted, logged) when the amount cannot be granted.
bool RewardPlayer(StoreZoltCoinsCardData& card, const PlatformProduct* purchasedProduct,
                  const std::string& zoltCoinsTestGroup, Wallet& wallet, CurrencyOffsets& offsets);
// The fallback grant's loot has landed: clears the pack's offset group.
void OnPurchaseFulfilled(StoreZoltCoinsCardData& card, CurrencyOffsets& offsets);

}  // namespace StoreCurrencyCards
