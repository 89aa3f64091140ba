#pragma once
// The four features' grants of a verified web-shop purchase:
//
//   SeasonPassExternalPurchaseFulfillment  the premium track, while a pass runs and the player lacks it
//   PromoExternalPurchaseFulfillment       the promo's crate ("StarterPackCrateDialog"), in the record's
//                                          content mode, once both promo controllers have fetched
//   StoreHcExternalPurchaseFulfillment     the premium-currency card's amount, held back from the HUD
//                                          until its success dialog has played
//   FtbExternalPurchaseFulfillment         the first-time-buyer pack's rewards, and the pack marked bought
//
// What they need of subsystems built elsewhere (the season pass, the promos,
// the store's cards, the reward grant) comes through ExternalFulfillmentHooks,
// which the boot fills; a hook that is missing makes the fulfilment fail (a
// logged failure that keeps the record and the product for a later recovery).
// Every grant reports the analytics source "xsolla" with the order id as
// sub-source.
//
// The promo fulfilment answers Deferred when it cannot grant now (the
// controllers have not fetched, or the record is of the other content mode):
// it grants on the fetch or on the switch to that mode and then calls the
// manager's GrantedLater; a game that ends first grants it at the next start.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "rewards/records/ItemResponseData.h"
#include "store/ports/PromoPurchaseMarks.h"
#include "webshop/IExternalPurchaseFulfillment.h"
#include "webshop/XsollaPurchaseManager.h"

namespace Moorfield::Services::ExternalPayment {

inline constexpr const char* XSOLLA_CREDIT_SOURCE = "xsolla";

// The analytics of a promo's crate (CrateDialog::CrateDialogTelvarData).
struct PromoCrateTelvarData {
    std::string source;
    std::string subSource;
    std::string itemType;
    std::string itemName;
};

// A promo crate to grant: from the promo's current contents or the record's stored rewards.
struct PromoCrate {
    std::vector<ItemResponseData> items;
    std::vector<Reward> rewards;
    bool fromRewards = false;
    UserDataContent contentMode = UserDataContent::Permanent;
    int32_t mainItemCount = 0;
    PromoCrateTelvarData telvar;
};

struct ExternalFulfillmentHooks {
    // The season pass.
    std::function<bool()> isSeasonPassActive;
    std::function<bool()> hasPremiumPass;
    std::function<void()> claimPremiumPass;

    // The promos: both controllers fetched once; the promo of an app-store
    // product id (a season promo wins over a global one).
    struct Promo {
        PromoPurchaseMarks::PromoType type = PromoPurchaseMarks::PromoType::Season;
        std::string referenceId;
        std::vector<ItemResponseData> contents;
        int32_t mainItemCount = 0;
    };
    std::function<bool()> promosFetched;
    std::function<std::optional<Promo>(const std::string& productId)> findPromo;
    std::function<void(PromoPurchaseMarks::PromoType, const std::string& referenceId)> markPromoPurchased;
    // Opens "StarterPackCrateDialog", grants each crate item in the current mode and shows them.
    std::function<void(const PromoCrate&)> grantPromoCrate;

    // The player's content mode and its switches.
    std::function<UserDataContent()> contentMode;
    Engine::Subscribable<UserDataContent, UserDataContent>* contentChanged = nullptr;

    // The premium-currency cards: the card of a reference id; its grant
    // (UserDataService::AddCurrency with item type "{currency} Bundle", the
    // offset held until "PurchaseSuccessfulDialog" has played).
    struct HardCurrencyCard {
        std::string referenceId;
        UserDataCurrency rewardCurrency = UserDataCurrency::ZoltCoins;
        double rewardQuantity = 0;
        std::string dataName;
    };
    std::function<std::optional<HardCurrencyCard>(const std::string& referenceId)> findHardCurrencyCard;
    std::function<void(const HardCurrencyCard&, const std::string& transactionId)> grantHardCurrencyCard;

    // One reward of a first-time-buyer pack (item type "Liquor Bundle", the
    // card's name as item name); false when it gives no crate item.
    std::function<bool(const Reward&, const std::string& transactionId, const std::string& cardName)>
        grantReward;
    // The pack marked bought in a content mode's progress.
    std::function<void(UserDataContent)> markFirstTimeBuyerPackPurchased;
};

class SeasonPassExternalPurchaseFulfillment final : public IExternalPurchaseFulfillment {
public:
    explicit SeasonPassExternalPurchaseFulfillment(std::shared_ptr<const ExternalFulfillmentHooks> hooks)
        : _hooks(std::move(hooks)) {}
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::SeasonPass;
    }
    Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>& record,
                               const Sdk::WebShop::PurchasedProduct& product,
                               GrantedLater grantedLater) override;

private:
    std::shared_ptr<const ExternalFulfillmentHooks> _hooks;
};

class StoreHcExternalPurchaseFulfillment final : public IExternalPurchaseFulfillment {
public:
    explicit StoreHcExternalPurchaseFulfillment(std::shared_ptr<const ExternalFulfillmentHooks> hooks)
        : _hooks(std::move(hooks)) {}
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::StoreHardCurrency;
    }
    Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>& record,
                               const Sdk::WebShop::PurchasedProduct& product,
                               GrantedLater grantedLater) override;

private:
    std::shared_ptr<const ExternalFulfillmentHooks> _hooks;
};

class FtbExternalPurchaseFulfillment final : public IExternalPurchaseFulfillment {
public:
    explicit FtbExternalPurchaseFulfillment(std::shared_ptr<const ExternalFulfillmentHooks> hooks)
        : _hooks(std::move(hooks)) {}
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::FirstTimeBuyer;
    }
    Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>& record,
                               const Sdk::WebShop::PurchasedProduct& product,
                               GrantedLater grantedLater) override;

private:
    std::shared_ptr<const ExternalFulfillmentHooks> _hooks;
};

class PromoExternalPurchaseFulfillment final : public IExternalPurchaseFulfillment {
public:
    explicit PromoExternalPurchaseFulfillment(std::shared_ptr<const ExternalFulfillmentHooks> hooks);
    ~PromoExternalPurchaseFulfillment() override;
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::Promo;
    }
    Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>& record,
                               const Sdk::WebShop::PurchasedProduct& product,
                               GrantedLater grantedLater) override;
    void Dispose() override;

    // A grant held until its content mode is the active one.
    struct PendingFulfillment {
        Sdk::WebShop::PurchasedProduct product;
        PromoCrate crate;
        UserDataContent contentMode = UserDataContent::Permanent;
        GrantedLater grantedLater;
    };
    size_t PendingCount() const { return _pendingFulfillments.size(); }

private:
    void FulfillExternalPurchase(const Sdk::WebShop::PurchasedProduct& product,
                                 const std::shared_ptr<PromoExternalPendingPurchase>& record,
                                 GrantedLater grantedLater, bool deferred);
    void TryFulfillPending();
    static Engine::Async<void> WaitForPromos(std::shared_ptr<const ExternalFulfillmentHooks> hooks,
                                             Engine::CancellationToken token, std::function<void()> then);

    std::shared_ptr<const ExternalFulfillmentHooks> _hooks;
    std::vector<PendingFulfillment> _pendingFulfillments;
    std::unique_ptr<Engine::CancellationTokenSource> _onDisposeCancellationToken;
    Engine::Subscription _contentChanged;
};

// The fulfilment of each feature, over the hooks.
XsollaPurchaseManager::FulfillmentMap GetAllPurchaseFulfillment(
    std::shared_ptr<const ExternalFulfillmentHooks> hooks);

}  // namespace Moorfield::Services::ExternalPayment
