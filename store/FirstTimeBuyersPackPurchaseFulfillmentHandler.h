#pragma once
// The fulfilment of first-time-buyer pack purchases (the permanent game's pack
// and the event's): a link of the store's fulfilment chain.
//
// A purchase matches a pack by its internal promo name or by one of the
// pack's product ids. When both packs match one product, only one is granted:
// the pack of the product definition's content mode (the current content's
// when the definition tells none), so one payment never grants two packs, and
// the fulfilled callback runs once.
//
// A pack whose content mode is the current one is granted at once: liquor into
// that content, a display offset hiding it until the player collects in the
// purchase-success dialog, the pack marked bought, its store card removed, the
// fulfilled callback. A pack of the other content mode is held in memory (never
// saved) and granted on the next switch into that mode; when the game quits
// first, the unconfirmed purchase comes back at the next start.
//
// Collecting ends the purchase in the store service (OnPurchaseRewarded), but
// only for a purchase with a caller: a restored one must not end the purchase
// the player may have under way.
//
// Amounts: the reward list's liquor, else the pack's amount; an amount that is
// no finite number above 0 grants nothing (Fail, logged), a huge one is held at
// the largest purchase amount.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "core/ServiceBase.h"
#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "store/ports/IPurchaseFulfillmentHandler.h"
#include "store/ports/StorePurchasing.h"

class ContentMode;
class CurrencyOffsets;
class PurchaseConfigurationData;
class RewardGrants;
class ScreenManager;

class FirstTimeBuyersPackPurchaseFulfillmentHandler final
    : public Services::IServiceBase,
      public Features::Store::IPurchaseFulfillmentHandler,
      public IResettable {
public:
    using Pack = std::shared_ptr<FirstTimeBuyerPackCardData>;

    // What the handler reads and books through, handed in by its maker; each
    // asked when used, so the services may come and go. An empty member, or
    // one answering null, means none.
    struct Sources {
        std::function<Pack()> permanentPack;
        std::function<Pack()> eventPack;
        std::function<const PurchaseConfigurationData*()> purchases;
        // The content mode a product definition belongs to; None when unknown.
        // Empty: unknown for every definition.
        std::function<UserDataContent(const StorePurchaseData&)> definitionContentMode;
        // Chooses a pack's replacement the first time it is needed; empty: none.
        FirstTimeBuyerPackCardData::ReplacementChooser chooseReplacement;
        std::function<ContentMode*()> contentMode;
        std::function<RewardGrants*()> grants;
        std::function<CurrencyOffsets*()> offsets;
        std::function<ScreenManager*()> screens;
        // Marks the pack of that content bought (the player's record).
        std::function<void(UserDataContent)> markPackBought;
    };

    // A purchase held until its content mode is the current one.
    struct PendingFulfillment {
        std::shared_ptr<IVerifiableProduct> product;
        Pack firstTimeBuyerPackCardData;
        std::string transactionId;
        UserDataContent contentMode = UserDataContent::None;
        PurchaseFulfilledDelegate onPurchaseFulfilled;
        VerifyReceiptResponseData receipt;
        bool isPurchaseRecovery = false;
    };

    explicit FirstTimeBuyersPackPurchaseFulfillmentHandler(StorePurchasing& store, Sources sources = {});
    ~FirstTimeBuyersPackPurchaseFulfillmentHandler() override;
    FirstTimeBuyersPackPurchaseFulfillmentHandler(const FirstTimeBuyersPackPurchaseFulfillmentHandler&) =
        delete;
    FirstTimeBuyersPackPurchaseFulfillmentHandler& operator=(
        const FirstTimeBuyersPackPurchaseFulfillmentHandler&) = delete;

    // Once: starts watching the content switches.
    void Initialize() override;
    bool isInitialized() const override { return _isInitialized; }
    // Stops watching the content switches; held purchases stay.
    void Reset() override;

    FulfillmentStatus TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                         VerifyReceiptResponseData receipt, bool isPurchaseRecovery,
                                         PurchaseFulfilledDelegate onPurchaseFulfilled) override;
    // "FirstTimeBuyerPack" or "EventFirstTimeBuyerPack", never a subscription.
    static bool DoesFulfillProductType(const IVerifiableProduct* product);

    // Grants every held purchase of the current content mode.
    void TryFulfillPending();
    const std::vector<PendingFulfillment>& pendingFulfillments() const { return _pendingFulfillments; }

    static constexpr const char* kLogTag = "FirstTimeBuyersPackPurchaseFulfillmentHandler";

private:
    bool Matches(const IVerifiableProduct& product, const FirstTimeBuyerPackCardData& pack,
                 const StorePurchaseData& definition) const;
    bool HoldOrGrant(const Pack& pack, UserDataContent contentMode,
                     const std::shared_ptr<IVerifiableProduct>& product,
                     const VerifyReceiptResponseData& receipt, bool isPurchaseRecovery,
                     const PurchaseFulfilledDelegate& onPurchaseFulfilled);
    std::optional<double> Quantity(const PendingFulfillment& entry) const;
    bool FulfillPurchase(const PendingFulfillment& entry);
    UserDataContent CurrentContent() const;

    StorePurchasing& _store;
    Sources _sources;
    bool _isInitialized = false;
    std::vector<PendingFulfillment> _pendingFulfillments;
    Engine::Subscription _contentChanged;
    // Watched by the callbacks that may outlive the handler (a dialog's).
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
