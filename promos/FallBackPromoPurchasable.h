#pragma once
// The store's fallback for a promo product: when the store completes a
// verified purchase of a promo without the promo's own dialog (a purchase
// recovered at start-up), this shows the promo's rewards in "CrateDialog",
// grants them and marks the promo bought on its controller.
//
// The store's completion (which removes and confirms the pending purchase)
// runs only after the dialog's ready step has granted every item and marked
// the promo bought; a dialog that never becomes ready, or a grant that fails,
// leaves the purchase for the next start. A promo that is already PURCHASED is
// confirmed at once and grants nothing. It grants at most once.
//
// What it shows and grants with comes through FallbackPurchaseHooks (the boot
// fills them from the screens and the crate grant).
//
// Threading: main thread; the wait for the map runs on the frame loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/StorePurchaseData.h"
#include "data/records/UserDataContent.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Wiring.h"
#include "promos/Promo.h"
#include "rewards/records/ItemResponseData.h"

namespace Features::Promos {

class PromoController;

// One crate to grant: the promo's items and the analytics of its dialog.
struct FallbackPromoGrant {
    std::vector<ItemResponseData> items;
    std::map<int32_t, std::vector<int32_t>> fallbackAssociations;
    int32_t mainItemCount = 0;
    std::string source = "In-App Purchase";
    std::string subSource;
    std::string itemType = "Seasonal Pack";
    std::string itemName;
    UserDataContent contentMode = UserDataContent::Permanent;
    // "CrateDialog" for a backend promo, "StarterPackCrateDialog" for promo data.
    std::string dialogName;
};

struct FallbackPurchaseHooks {
    // ScreenManager::CanShowPermanentDialogOnMapScreen / CanShowEventDialogOnMapScreen.
    std::function<bool(UserDataContent contentMode)> canShowDialogOnMap;
    // Opens the grant's dialog at once (no overlay, not full screen, default
    // layer) and calls onReady when it is ready, or never.
    std::function<void(const std::string& dialogName, std::function<void()> onReady)> openDialog;
    // Rolls and grants every item (forced to the grant's content mode) and shows
    // them in the open dialog, marked as an in-app purchase; false when nothing
    // was granted.
    std::function<bool(const FallbackPromoGrant& grant)> grantAndShow;

    static FallbackPurchaseHooks& Get() { return Engine::Wired<FallbackPurchaseHooks>("promos"); }
};

class FallBackPromoPurchasable final : public IFallbackPurchasable {
public:
    using Completion = std::function<void()>;

    // `owner` is the controller to mark the promo bought on; null: the game's
    // controller of the promo's kind.
    FallBackPromoPurchasable(std::shared_ptr<Promo> promo, UserDataContent contentMode,
                             PromoController* owner = nullptr);
    ~FallBackPromoPurchasable() override;

    bool purchaseIsFulfilledInDialog() const { return true; }
    int32_t purchaseAmount() const { return 1; }
    void RewardPlayer() {}
    void OnPurchaseFulfilled() {}
    // Shows, grants and marks the purchase of that store transaction; calls
    // `completion` once that is done. Replaces a presentation still waiting.
    void ShowDialog(const std::string& transactionId, Completion completion);

    const std::shared_ptr<Promo>& promo() const { return _promo; }

private:
    Engine::Async<void> ShowDialogRoutine(std::string transactionId, Completion completion,
                                          Engine::CancellationToken token);
    void OnDialogReady(const std::string& transactionId, const Completion& completion);

    std::shared_ptr<Promo> _promo;
    UserDataContent _contentMode;
    PromoController* _owner;
    std::unique_ptr<Engine::CancellationTokenSource> _task;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _granted = false;
};

}  // namespace Features::Promos
