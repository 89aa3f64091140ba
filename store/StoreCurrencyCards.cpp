/*
 * Resolves a premium-currency pack to its store product, price and rewards, and carries out its
 * fallback grant. The replacement resource on a card takes precedence over the card's product name
 * in the lookups. RewardPlayer and OnPurchaseFulfilled form a pair that shares the offset group id
 * kept on the card: the first opens the offset, the second clears it. Amounts to grant go through
 * Grantable before the wallet is touched.
 */
#include "store/StoreCurrencyCards.h"

#include <cmath>

#include "core/Debug.h"
#include "economy/ports/Wallet.h"
#include "player/ports/CurrencyOffsets.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PlatformProduct.h"

namespace {
using Moorfield::Core::Debug;
}  // namespace

std::optional<double> PurchaseAmounts::Grantable(double amount, const std::string& what) {
    // The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would pass, and
    // infinity would be cut to kMaxGrant and granted.
    if (!std::isfinite(amount) || amount <= 0) {
        Debug::LogError("#StoreService# " + what + ": the amount " + std::to_string(amount) +
                        " is no finite number above 0; nothing is granted");
        return std::nullopt;
    }
    // An amount of 3000000000 is granted as 2147483647, while exactly 2147483647 passes without a
    // log.
    if (amount > kMaxGrant) {
        Debug::LogError("#StoreService# " + what + ": the amount " + std::to_string(amount) +
                        " is more than one purchase grants; it is held at " + std::to_string(kMaxGrant));
        return kMaxGrant;
    }
    return amount;
}

namespace StoreCurrencyCards {

std::shared_ptr<PlatformProduct> GetProduct(const StoreZoltCoinsCardData& card,
                                            const StorePurchasing& store) {
    // A replacement with an empty product id is treated like none. GetProductID uses the same
    // condition, and the two must change together or a pack's id and its product could differ.
    if (card.ZoltcoinStoreCardAbResource && !card.ZoltcoinStoreCardAbResource->ProductId.empty())
        return store.GetProductByID(card.ZoltcoinStoreCardAbResource->ProductId);
    return store.GetProductByName(card.storeProductName());
}

std::string GetProductID(const StoreZoltCoinsCardData& card, const StorePurchasing& store) {
    if (card.ZoltcoinStoreCardAbResource && !card.ZoltcoinStoreCardAbResource->ProductId.empty())
        return card.ZoltcoinStoreCardAbResource->ProductId;
    return store.GetProductID(card.storeProductName());
}

double PurchasePrice(const StoreZoltCoinsCardData& card, const StorePurchasing& store) {
    const std::shared_ptr<PlatformProduct> product = GetProduct(card, store);
    // A missing product gives 0 without a log; only a price that fails the check below is logged.
    if (product == nullptr)
        return 0;
    const double price = product->metadata().localizedPrice;
    if (std::isfinite(price) && price >= 0)
        return price;
    Debug::LogError("#StoreService# " + card.name + ": the store's price " + std::to_string(price) +
                    " is no finite number of 0 or more; the pack counts as priced 0");
    return 0;
}

double RewardQuantity(const IStoreCurrencyCardData& card, const std::string& zoltCoinsTestGroup) {
    // The amount by test group exists on the store pack's own type, so the cast picks it; other
    // cards answer through the interface.
    if (const auto* pack = dynamic_cast<const StoreZoltCoinsCardData*>(&card))
        return pack->rewardQuantity(zoltCoinsTestGroup);
    return card.rewardQuantity();
}

std::optional<std::vector<Features::Crates::Reward>> GetABResourceRewards(
    const StoreZoltCoinsCardData& card, const std::string& zoltCoinsTestGroup) {
    // Only the presence of a replacement counts here, not its product id, so a replacement with an
    // empty id still fixes the rewards.
    if (!card.ZoltcoinStoreCardAbResource)
        return std::nullopt;
    return std::vector<Features::Crates::Reward>{
        Features::Crates::Reward(RewardType::HardCurrency, CardType::None, UserDataContent::None, card.name,
                                 card.displayName().GetLocalized(), card.rewardQuantity(zoltCoinsTestGroup))};
}

bool RewardPlayer(StoreZoltCoinsCardData& card, const PlatformProduct* purchasedProduct,
                  const std::string& zoltCoinsTestGroup, Wallet& wallet, CurrencyOffsets& offsets) {
    // Checked before the wallet or the offsets change, so a refused amount leaves both untouched.
    const std::optional<double> quantity =
        PurchaseAmounts::Grantable(card.rewardQuantity(zoltCoinsTestGroup), card.name);
    if (!quantity)
        return false;
    CurrencyChangeOptions options;
    options.source = "In-App Purchase";
    options.subSource = purchasedProduct != nullptr ? purchasedProduct->transactionID() : std::string();
    options.itemType = "ZoltCoins Bundle";
    options.itemName = card.name;
    // The same checked quantity goes to both calls: a pack of 500 adds 500 to the wallet and an
    // offset of -500. If the two differed, the offset would not cancel the grant.
    wallet.AddCurrency(UserDataCurrency::ZoltCoins, *quantity, options);
    // The returned group id is kept on the card because OnPurchaseFulfilled has no other way to
    // find the offset.
    card._currencyOffsetGroupId =
        offsets.AddCurrencyOffset(UserDataCurrency::ZoltCoins, -*quantity, card._currencyOffsetGroupId);
    return true;
}

void OnPurchaseFulfilled(StoreZoltCoinsCardData& card, CurrencyOffsets& offsets) {
    offsets.ClearCurrencyOffset(card._currencyOffsetGroupId);
    // Reset after the clear, so that a later grant does not pass on the id of a group already
    // cleared.
    card._currencyOffsetGroupId = -1;
}

}  // namespace StoreCurrencyCards
