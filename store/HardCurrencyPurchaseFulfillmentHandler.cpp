/*
 * Turns a verified pack purchase into a wallet credit. TryFulfillPurchase picks the pack out of
 * the store configuration and hands it to FulfillPurchase, which settles the amount, credits the
 * wallet, adds a display offset of the same size and opposite sign, and opens a dialog whose
 * callback clears that offset. The checks that can refuse a purchase come before the credit; after
 * it the purchase counts as fulfilled even if no dialog can be shown. The caller's delegate runs
 * after FulfillPurchase has returned true.
 */
#include "store/HardCurrencyPurchaseFulfillmentHandler.h"

#include <cmath>

#include "core/Debug.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/ports/Wallet.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "store/StoreCurrencyCards.h"
#include "store/ports/StorePurchasing.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Moorfield::Core::Debug;

// The configured product a pack is sold as: the one named by its original product name.
const StorePurchaseData* HardCurrencyConfiguredProduct(const PurchaseConfigurationData& purchases,
                                                       const ZoltCoinsCardData& card) {
    // The cast gives null for a product of another type as well as for a null lookup result, so
    // one null check in the caller covers both.
    return dynamic_cast<const StorePurchaseData*>(
        purchases.GetStoreProductByReferenceName(card.originalProductName()));
}

// The premium currency the purchase's rewards name; 0 when they name none.
double HardCurrencyRewardSum(const IVerifiableProduct& product) {
    double quantity = 0;
    for (const Features::Crates::Reward& reward : product.rewards()) {
        if (reward.rewardType() != RewardType::HardCurrency)
            continue;
        // A NaN or infinite count would spoil the whole sum and a negative one would lower it.
        // Skipping drops just that reward: counts 100, NaN and 50 add up to 150.
        if (!std::isfinite(reward.count()) || reward.count() < 0) {
            Debug::LogError("#HardCurrencyPurchase# the reward " + reward.ToString() +
                            " has no usable count; it is skipped");
            continue;
        }
        quantity += reward.count();
    }
    return quantity;
}

}  // namespace

void HardCurrencyPurchaseFulfillmentHandler::Initialize() {
    // The tag is empty until this runs, so log lines written earlier would carry no handler name.
    _logTag = "HardCurrencyPurchaseFulfillmentHandler";
    _isInitialized = true;
}

bool HardCurrencyPurchaseFulfillmentHandler::DoesFulfillProductType(const IVerifiableProduct& product) {
    // Both tests are needed: a subscription whose game type is the premium-currency one is still
    // refused.
    return product.IAPProductType() != StoreProductKind::Subscription &&
           product.gameProductType() ==
               StorePurchaseData::PurchaseTypeName(StorePurchaseData::PurchaseType::ZoltCoins);
}

HardCurrencyPurchaseFulfillmentHandler::FulfillmentStatus
HardCurrencyPurchaseFulfillmentHandler::TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                                           VerifyReceiptResponseData receipt,
                                                           bool isPurchaseRecovery,
                                                           PurchaseFulfilledDelegate onPurchaseFulfilled) {
    // IncompatibleType says the product is not one for this handler, while Fail below means it was
    // but nothing was granted. The null test must stay first, since the type test dereferences the
    // product.
    if (product == nullptr || !DoesFulfillProductType(*product))
        return FulfillmentStatus::IncompatibleType;
    // An empty std::function throws when called, so a getter that was not set is treated like one
    // that returned null.
    const StoreConfigurationData* store =
        _dependencies.storeConfiguration ? _dependencies.storeConfiguration() : nullptr;
    const PurchaseConfigurationData* purchases =
        _dependencies.purchaseConfiguration ? _dependencies.purchaseConfiguration() : nullptr;
    if (store == nullptr || purchases == nullptr) {
        Debug::LogError("#" + _logTag + "# no store or purchase configuration: " + product->productId() +
                        " is not granted");
        return FulfillmentStatus::Fail;
    }

    // The local list holds shared pointers, so the matched card stays alive through the grant and,
    // by way of the decorator, in the dialog.
    const std::vector<std::shared_ptr<ZoltCoinsCardData>> cards = store->zoltCoinsCardList();
    const std::string productId = product->productId();
    const std::string referenceId = product->referenceId();
    std::shared_ptr<ZoltCoinsCardData> matched;
    for (const std::shared_ptr<ZoltCoinsCardData>& card : cards) {
        if (card->purchaseCurrency() != UserDataCurrency::USD)
            continue;
        const StorePurchaseData* configured = HardCurrencyConfiguredProduct(*purchases, *card);
        if (configured == nullptr)
            continue;
        // A purchase with a reference id is compared by that id alone in this pass. If its id is
        // "a" and a card's is "b", the card is passed over even when the product ids agree. The
        // first match in list order wins.
        if (referenceId.empty() ? configured->productId() == productId : referenceId == card->referenceId()) {
            matched = card;
            break;
        }
    }
    // This pass starts after every card has failed the first one, so a legacy id on an early card
    // cannot win over a current match on a later card. The reference id plays no part here.
    if (matched == nullptr) {
        for (const std::shared_ptr<ZoltCoinsCardData>& card : cards) {
            if (card->purchaseCurrency() != UserDataCurrency::USD)
                continue;
            const StorePurchaseData* configured = HardCurrencyConfiguredProduct(*purchases, *card);
            if (configured != nullptr && configured->legacyProductId() == productId) {
                matched = card;
                break;
            }
        }
    }
    if (matched == nullptr || !FulfillPurchase(matched, *product, receipt, isPurchaseRecovery))
        return FulfillmentStatus::Fail;
    if (onPurchaseFulfilled)
        onPurchaseFulfilled(product);
    return FulfillmentStatus::Success;
}

bool HardCurrencyPurchaseFulfillmentHandler::FulfillPurchase(const std::shared_ptr<ZoltCoinsCardData>& card,
                                                             const IVerifiableProduct& product,
                                                             const VerifyReceiptResponseData& receipt,
                                                             bool isPurchaseRecovery) {
    // Both services are checked before either is used, so the wallet is not credited without the
    // offset that goes with it.
    if (_dependencies.wallet == nullptr || _dependencies.offsets == nullptr) {
        Debug::LogError("#" + _logTag + "# no player wallet: " + card->dataName() + " is not granted");
        return false;
    }
    double quantity = HardCurrencyRewardSum(product);
    // The purchase's own rewards come before the pack's amount. Rewards of 500 and 50 give 550;
    // with no premium-currency reward the sum is 0 and the pack's amount for the player's test
    // group is used.
    if (quantity <= 0)
        quantity = StoreCurrencyCards::RewardQuantity(
            *card, _dependencies.zoltCoinsTestGroup ? _dependencies.zoltCoinsTestGroup() : std::string());
    const std::optional<double> granted = PurchaseAmounts::Grantable(quantity, card->dataName());
    if (!granted)
        return false;

    const UserDataCurrency currency = card->rewardCurrency();
    CurrencyChangeOptions options;
    options.source = "In-App Purchase";
    options.subSource = receipt.transactionID;
    options.itemType = CurrencyEnumName(currency) + " Bundle";
    options.itemName = card->dataName();
    _dependencies.wallet->AddCurrency(currency, *granted, options);
    // A credit of 500 is paired with an offset of -500, so the shown balance stays put until the
    // offset is cleared. The returned group is the handle needed to clear it.
    const int32_t group = _dependencies.offsets->AddCurrencyOffset(currency, -*granted, -1);

    // Held by value: the dialog may call back after this handler is gone.
    CurrencyOffsets* offsets = _dependencies.offsets;
    // A recovered purchase leaves this null, so collecting its loot clears the offset without
    // telling the store.
    StorePurchasing* store = isPurchaseRecovery ? nullptr : _dependencies.store;
    std::function<void()> collected = [offsets, store, group] {
        offsets->ClearCurrencyOffset(group);
        if (store != nullptr)
            store->OnPurchaseRewarded();
    };
    ScreenManager* screens = _dependencies.screens ? _dependencies.screens() : nullptr;
    if (screens == nullptr) {
        Debug::LogError("#" + _logTag + "# no screen manager: the purchase of " + card->dataName() +
                        " is shown to no one");
        // No dialog will call this later, so it runs now; otherwise the offset would go on hiding
        // the credited currency. The result is true because the wallet has already been changed.
        collected();
        return true;
    }
    auto shown = std::make_shared<StoreCurrencyRewardValueDecorator>(card, *granted);
    screens->ShowDialogAsync(
        PurchaseSuccessfulDialog::DIALOG_NAME, true, false,
        [shown, collected, tag = _logTag](Engine::Component* component) {
            // The cast also gives null when the component itself is null, so a dialog that did not
            // open and one of the wrong type both finish through the branch below.
            auto* dialog = dynamic_cast<PurchaseSuccessfulDialog*>(component);
            if (dialog == nullptr) {
                Debug::LogError("#" + tag +
                                "# the purchase-success dialog did not open; the purchase completes");
                collected();
                return;
            }
            // From here the dialog holds the callback, and the offset lasts until the dialog calls
            // it.
            dialog->Setup(shown, collected, true);
        },
        -1);
    return true;
}
