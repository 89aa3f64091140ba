#pragma once
// The fulfilment of promo pack purchases: the first link of the store's
// fulfilment chain. The backend's verification reply carries the pack's
// contents; they become crate items that are given and then revealed in the
// crate dialog ("CrateDialog"), and the promo is marked bought on the
// controller that owns it (through store/ports/PromoPurchaseMarks.h; without
// it the pack is still given and the missing mark logged).
//
// A pack belongs to one content mode (the reply's game type: exactly "main" is
// the permanent game). It is given once that mode is the current one; a
// purchase made in the other mode is held in memory (never saved) until the
// switch, and one restored after a restart also waits until the map may show
// a dialog of that mode. A held or waiting purchase that the game quits on
// stays unconfirmed at the store and comes back at the next start.
//
// Only a development build running inside the editor may give a pack from the
// client's own promo data when the reply carries no contents; a release build
// answers Fail.
//
// Threading: main thread; the restored purchase's wait resumes there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IResettable.h"
#include "core/ServiceBase.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/UserDataContent.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/records/CrateContent.h"
#include "store/ports/IPurchaseFulfillmentHandler.h"
#include "store/ports/PromoPurchaseMarks.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/StoreDevelopmentShortcuts.h"

class ContentMode;
class ScreenManager;

namespace Services {

class PromoPurchaseFulfillmentService final : public IServiceBase,
                                              public Features::Store::IPurchaseFulfillmentHandler,
                                              public IResettable {
public:
    using PromoType = PromoPurchaseMarks::PromoType;
    using TelvarData = Features::Crates::Dialog::CrateDialog::CrateDialogTelvarData;

    // What the service reaches, handed in by its maker; each asked when used.
    struct Sources {
        std::function<ContentMode*()> contentMode;
        // Opens the reveal when no fulfilment screens are installed.
        std::function<ScreenManager*()> screens;
        // Whether the editor shortcut exists in this build; tests of a release
        // build's rule set it false.
        bool developmentBuild = StoreDevelopmentShortcuts::kEnabled;
    };

    // A purchase held until its content mode is the current one.
    struct PendingFulfillment {
        std::string promoId;
        std::shared_ptr<IVerifiableProduct> product;
        std::shared_ptr<Features::Crates::ICrateContent> crateContent;
        TelvarData telvarData;
        UserDataContent contentMode = UserDataContent::None;
        PromoType promoType = PromoType::Global;
        PurchaseFulfilledDelegate onPurchaseFulfilled;
    };

    explicit PromoPurchaseFulfillmentService(StorePurchasing& store);
    PromoPurchaseFulfillmentService(StorePurchasing& store, Sources sources);
    ~PromoPurchaseFulfillmentService() override;
    PromoPurchaseFulfillmentService(const PromoPurchaseFulfillmentService&) = delete;
    PromoPurchaseFulfillmentService& operator=(const PromoPurchaseFulfillmentService&) = delete;

    // Once: starts watching the content switches.
    void Initialize() override;
    bool isInitialized() const override { return _isInitialized; }
    // Stops watching the content switches.
    void Reset() override;

    FulfillmentStatus TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                         VerifyReceiptResponseData receipt, bool isPurchaseRecovery,
                                         PurchaseFulfilledDelegate onPurchaseFulfilled) override;
    // "EventPromo" or "Promo", never a subscription.
    static bool DoesFulfillProductType(const IVerifiableProduct* product);
    // The mode is the current one and the map may show a dialog of it.
    bool CanShowPrompt(UserDataContent contentMode) const;

    // Grants every held purchase of the current content mode.
    void TryFulfillPending();
    const std::vector<PendingFulfillment>& pendingFulfillments() const { return _pendingFulfillments; }

    static constexpr const char* kLogTag = "PromoPurchaseFulfillmentService";

private:
    void GrantPath(const std::string& promoId, const std::vector<ItemResponseData>& items,
                   const std::shared_ptr<IVerifiableProduct>& product, int32_t mainItemCount,
                   UserDataContent contentMode, PromoType promoType,
                   const PurchaseFulfilledDelegate& onFulfilled);
    void Grant(PendingFulfillment entry);
    static Engine::Async<void> RecoveryWait(PromoPurchaseFulfillmentService* self, std::string promoId,
                                            std::vector<ItemResponseData> items,
                                            std::shared_ptr<IVerifiableProduct> product,
                                            int32_t mainItemCount, UserDataContent contentMode,
                                            PromoType promoType, PurchaseFulfilledDelegate onFulfilled,
                                            Engine::CancellationToken token);
    UserDataContent CurrentContent() const;

    StorePurchasing& _store;
    Sources _sources;
    bool _isInitialized = false;
    std::vector<PendingFulfillment> _pendingFulfillments;
    Engine::Subscription _contentChanged;
    // Cancelled when the application exits or the service goes.
    std::unique_ptr<Engine::CancellationTokenSource> _onDisposeCancellationToken;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Services
