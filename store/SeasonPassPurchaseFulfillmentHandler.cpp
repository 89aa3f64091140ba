/*
 * Decides whether a purchase is the season pass and, if so, claims the premium track. The pass's
 * settings are cached by Initialize, or by the first purchase that finds a pass installed.
 * TryFulfillPurchase then works as a row of gates: product type, known product id, match,
 * installed pass. Only behind the last one come the dialog, the claim and the caller's callback,
 * in that order.
 */
#include "store/SeasonPassPurchaseFulfillmentHandler.h"

#include <string>
#include <utility>

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "store/FulfillmentHelpers.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

SeasonPassPurchaseFulfillmentHandler::SeasonPassPurchaseFulfillmentHandler(StorePurchasing& store)
    : SeasonPassPurchaseFulfillmentHandler(store, Sources()) {}

SeasonPassPurchaseFulfillmentHandler::SeasonPassPurchaseFulfillmentHandler(StorePurchasing& store,
                                                                           Sources sources)
    : _store(store), _sources(std::move(sources)) {}

void SeasonPassPurchaseFulfillmentHandler::Initialize() {
    if (_isInitialized)
        return;
    if (SeasonPassPurchases* pass = SeasonPassPurchases::Installed())
        _seasonPassSettings = pass->GetSettings();
    _isInitialized = true;
}

bool SeasonPassPurchaseFulfillmentHandler::DoesFulfillProductType(const IVerifiableProduct* product) {
    return StoreFulfillment::IsProductOfTypes(
        product, {StorePurchaseData::PurchaseTypeName(StorePurchaseData::PurchaseType::SeasonPass)});
}

Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus
SeasonPassPurchaseFulfillmentHandler::TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                                         VerifyReceiptResponseData receipt,
                                                         bool isPurchaseRecovery,
                                                         PurchaseFulfilledDelegate onPurchaseFulfilled) {
    (void)receipt;
    SeasonPassPurchases* pass = SeasonPassPurchases::Installed();
    // Covers a pass that was installed after Initialize had run; without this the cached settings
    // would stay empty.
    if (!_seasonPassSettings && pass != nullptr)
        _seasonPassSettings = pass->GetSettings();
    // Tested before the pass's own data, so a product of another type answers IncompatibleType,
    // not Fail, and logs no error even when no pass is configured.
    if (!DoesFulfillProductType(product.get()))
        return FulfillmentStatus::IncompatibleType;

    std::string productId;
    std::string promoName;
    if (_seasonPassSettings && _seasonPassSettings->PurchaseScreenData) {
        productId = _seasonPassSettings->PurchaseScreenData->ProductId;
        promoName = _seasonPassSettings->PurchaseScreenData->PromoName;
    }
    // The premium id replaces only the configured product id; the promo name from the settings
    // still counts for the match.
    if (pass != nullptr) {
        if (std::optional<std::string> premium = pass->GetPremiumAbResourceProductId())
            productId = std::move(*premium);
    }
    // An unknown id ends here even if the promo name would match or the editor shortcut would
    // apply.
    if (productId.empty()) {
        Debug::LogErrorFormat("#{0}# no season pass product: {1} is not granted", kLogTag,
                              product->productId());
        return FulfillmentStatus::Fail;
    }

    // An empty promo name must not count, or a product without one would match settings without
    // one. With the id "pass_b" and the promo "spring", a product "pass_a" still matches when its
    // own promo is "spring".
    const std::string internalPromoName = product->internalPromoName();
    const bool matches =
        productId == product->productId() || (!internalPromoName.empty() && internalPromoName == promoName);
    const bool editorShortcut = _sources.developmentBuild && PlatformUtility::isEditor();
    if (!matches && !editorShortcut) {
        Debug::LogErrorFormat("#{0}# {1} is not the season pass's product", kLogTag, product->productId());
        return FulfillmentStatus::Fail;
    }
    // Settings cached earlier can let a purchase match although no pass is installed now, so the
    // pointer needs its own test before the claim.
    if (pass == nullptr) {
        Debug::LogErrorFormat("#{0}# no season pass to claim the premium track on", kLogTag);
        return FulfillmentStatus::Fail;
    }

    if (isPurchaseRecovery) {
        // Without a screen manager only the dialog is dropped; the claim below still runs.
        if (ScreenManager* screens = StoreFulfillment::From(_sources.screens)) {
            screens->ShowDialogAsync(
                SeasonPassPurchases::kPurchaseDialogKey, false, false,
                [](Engine::Component* dialog) {
                    // The pass is looked up again instead of capturing the pointer, as the
                    // callback may run after this method has returned.
                    if (SeasonPassPurchases* shown = SeasonPassPurchases::Installed())
                        shown->ShowPurchaseComplete(dialog);
                },
                -1);
        }
    }
    pass->ClaimPremiumPass();
    if (onPurchaseFulfilled)
        onPurchaseFulfilled(product);
    return FulfillmentStatus::Success;
}
