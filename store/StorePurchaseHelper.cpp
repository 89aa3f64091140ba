/*
 * Starts the purchase of a premium-currency card, either for real money through the store or for
 * in-game currency through the wallet. The real-money path resolves the card to a configured
 * product, copies that into a request and hands it to the store, so the outcome arrives through
 * the caller's purchase arguments. The other path finishes within the call: it checks currency,
 * price, reward and balance, and changes the wallet only after all of them hold. Both paths log a
 * refusal caused by missing or unusable data.
 */
#include "store/StorePurchaseHelper.h"

#include <cmath>
#include <memory>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "data/records/PurchaseConfigurationData.h"
#include "economy/ports/Wallet.h"
#include "store/ABProductDecorator.h"
#include "store/StoreCurrencyCards.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PurchaseRequest.h"

namespace {

using Moorfield::Core::Debug;

// A configured product as the request carries it: its kind and ids as they
// were when the purchase started.
class HelperConfiguredProduct final : public IProduct {
public:
    // The values are copied, so the request does not depend on the definition staying alive. A
    // definition that is not an IProduct has no kind to ask for and keeps the default, Consumable.
    explicit HelperConfiguredProduct(const StorePurchaseData& definition) {
        if (const auto* product = dynamic_cast<const IProduct*>(&definition)) {
            _kind = product->IAPProductType();
            _productId = product->productId();
            _legacyProductId = product->legacyProductId();
        } else {
            _productId = definition.productId();
            _legacyProductId = definition.legacyProductId();
        }
    }
    StoreProductKind IAPProductType() const override { return _kind; }
    std::string productId() const override { return _productId; }
    std::string legacyProductId() const override { return _legacyProductId; }

private:
    StoreProductKind _kind = StoreProductKind::Consumable;
    std::string _productId, _legacyProductId;
};

// Logs the reason and reports the failure with a null product, since none was resolved; a handler
// of onPurchaseFailed has to accept that.
void HelperRefuse(const PurchaseArgs& args, const std::string& why) {
    Debug::LogError(std::string(Features::Screens::StorePurchaseHelper::kClassName) + " - " + why);
    if (args.onPurchaseFailed)
        args.onPurchaseFailed(nullptr, PurchaseError(PurchaseError::Type::ProductUnavailable,
                                                     PurchaseError::INVALID_PRODUCT_ID_ERROR));
}

}  // namespace

namespace Features::Screens {

void StorePurchaseHelper::PurchaseZoltCoinsUSD(
    const ZoltCoinsCardData* card, const PurchaseArgs& args, StorePurchasing* store,
    const PurchaseConfigurationData* purchases, const std::string& zoltCoinsTestGroup,
    const std::function<void(const Moorfield::Services::Telvar::GameActionEvent&)>& onPurchaseStart) {
    // A missing store or card is only logged and does not run onPurchaseFailed; the refusals
    // further down go through HelperRefuse, which does.
    if (store == nullptr) {
        Debug::LogError(std::string("<b><size=12><color=red>") + kClassName +
                        " - Attempted to purchase zolt coins when store service has not been "
                        "initialized</color></size></b>");
        return;
    }
    if (card == nullptr) {
        Debug::LogError(std::string(kClassName) +
                        " - Attempted to purchase zolt coins with no zolt coins card data");
        return;
    }
    if (purchases == nullptr) {
        HelperRefuse(args, "no purchase configuration to buy " + card->dataName() + " from");
        return;
    }

    std::shared_ptr<const IProduct> product;
    std::optional<std::vector<Features::Crates::Reward>> rewards;
    // A store pack is looked up by product id, because a replacement can change which product is
    // sold; other cards are looked up by their reference name.
    if (const auto* pack = dynamic_cast<const StoreZoltCoinsCardData*>(card)) {
        const std::string productId = StoreCurrencyCards::GetProductID(*pack, *store);
        // An empty id skips the lookup and ends in the same refusal as an id that is not
        // configured.
        const IStoreProduct* found =
            productId.empty() ? nullptr : purchases->GetStoreProductByProductID(productId);
        // The cast gives null both for a product that was not found and for one that is not a
        // StorePurchaseData, so one test covers the two.
        const auto* definition = dynamic_cast<const StorePurchaseData*>(found);
        if (definition == nullptr) {
            HelperRefuse(args,
                         "no configured product is sold as \"" + productId + "\" for " + card->dataName());
            return;
        }
        // The decorator is handed the id resolved above together with the configured product's
        // copied kind and ids.
        product = std::make_shared<Features::Store::ABProductDecorator>(
            std::make_shared<HelperConfiguredProduct>(*definition), productId);
        rewards = StoreCurrencyCards::GetABResourceRewards(*pack, zoltCoinsTestGroup);
    } else {
        const auto* definition = dynamic_cast<const StorePurchaseData*>(
            purchases->GetStoreProductByReferenceName(card->storeProductName()));
        if (definition == nullptr) {
            HelperRefuse(args, "no configured product is named \"" + card->storeProductName() + "\" for " +
                                   card->dataName());
            return;
        }
        product = std::make_shared<HelperConfiguredProduct>(*definition);
    }

    PurchaseRequest request(product, card->referenceId(), card->storeProductName(), card->referenceId(),
                            StorePurchaseData::PurchaseType::ZoltCoins);
    // Stays empty for a card that is no store pack and for a pack without a replacement.
    request.ExplicitRewards = std::move(rewards);
    store->PurchaseProduct(request, args, std::string());
    // Reached only when a request was handed to the store, so refused attempts are not reported as
    // started. The event marks the start and says nothing about the outcome.
    if (onPurchaseStart)
        onPurchaseStart(
            Moorfield::Services::Telvar::GameActionEvent("Initialize Purchase", card->dataName()));
}

void StorePurchaseHelper::PurchaseZoltCoinsNonUSD(const ZoltCoinsCardData* card, Wallet* wallet,
                                                  const std::string& zoltCoinsTestGroup,
                                                  const std::function<void()>& onFailure) {
    if (wallet == nullptr) {
        Debug::LogError(std::string("<b><size=12><color=red>") + kClassName +
                        " - Attempted to purchase zolt coins when user data service has not been "
                        "initialized</color></size></b>");
        return;
    }
    if (card == nullptr) {
        Debug::LogError(std::string(kClassName) +
                        " - Attempted to purchase zolt coins with no zolt coins card data");
        return;
    }
    const UserDataCurrency currency = card->purchaseCurrency();
    const double price = card->purchasePrice();
    // Only these three currencies are paid from here; the test stands before any wallet call, so
    // another currency changes no balance.
    if (currency != UserDataCurrency::Cash && currency != UserDataCurrency::ZoltCoins &&
        currency != UserDataCurrency::Liquor) {
        Debug::LogError(std::string(kClassName) + " - " + card->dataName() + " is priced in " +
                        CurrencyEnumName(currency) + ", which is not paid here; nothing is bought");
        return;
    }
    // A negative price would pass the balance test below and reach RemoveCurrency as a negative
    // amount.
    if (!std::isfinite(price) || price < 0) {
        Debug::LogError(std::string(kClassName) + " - " + card->dataName() + " has the price " +
                        std::to_string(price) +
                        ", which is no finite number of 0 or more; nothing is bought");
        return;
    }
    // Worked out before the price is taken, so a card whose reward cannot be granted costs the
    // player nothing.
    const std::optional<double> reward = PurchaseAmounts::Grantable(
        StoreCurrencyCards::RewardQuantity(*card, zoltCoinsTestGroup), card->dataName());
    // Grantable has already logged the reason. onFailure is not run here; it is kept for a balance
    // that is too small.
    if (!reward)
        return;
    // The exact price that is removed, against the stored balance.
    if (!(price <= wallet->GetCurrencyQuantity(currency))) {
        // With a price of 100, a balance of 100 buys and 99 ends here. The negated comparison also
        // sends a NaN balance this way, since comparing with NaN is false.
        if (onFailure)
            onFailure();
        return;
    }
    CurrencyChangeOptions options;
    options.source = "Store";
    options.subSource = card->dataName();
    // Both changes carry the same source and card name. A card that is itself priced in ZoltCoins,
    // at 10 for a reward of 25, leaves the balance 15 higher.
    wallet->RemoveCurrency(currency, price, options);
    wallet->AddCurrency(UserDataCurrency::ZoltCoins, *reward, options);
}

}  // namespace Features::Screens
