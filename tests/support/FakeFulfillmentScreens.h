#pragma once
// The double of the port FulfillmentScreens: installs itself while it lives,
// keeps every synchronous dialog request pending until the test opens it,
// answers the map's gates from fields, and records the purchase-success
// dialogs set up and the store screen's calls.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "store/ports/FulfillmentScreens.h"

namespace Testing {

class FakeFulfillmentScreens final : public FulfillmentScreens {
public:
    struct SyncRequest {
        std::string lookupKey;
        bool showOverlay;
        bool fullScreen;
        int layer;
        DialogReady onReady;
    };
    struct SuccessDialog {
        std::shared_ptr<const IStoreCurrencyCardData> card;
        std::function<void()> onCollected;
        bool showExplosion;
    };

    FakeFulfillmentScreens() { Install(this); }
    ~FakeFulfillmentScreens() override { Install(nullptr); }
    FakeFulfillmentScreens(const FakeFulfillmentScreens&) = delete;
    FakeFulfillmentScreens& operator=(const FakeFulfillmentScreens&) = delete;

    void ShowDialogSync(const std::string& lookupKey, bool showOverlay, bool fullScreen, DialogReady onReady,
                        int layer) override {
        syncRequests.push_back({lookupKey, showOverlay, fullScreen, layer, std::move(onReady)});
    }
    // Opens every pending synchronous request with the given component.
    void OpenPending(Engine::Component* dialog) {
        std::vector<SyncRequest> opening = std::move(syncRequests);
        syncRequests.clear();
        for (SyncRequest& request : opening)
            if (request.onReady)
                request.onReady(dialog);
    }

    bool CanShowPermanentDialogOnMapScreen() const override { return permanentGate; }
    bool CanShowEventDialogOnMapScreen() const override { return eventGate; }

    bool SetUpPurchaseSuccessfulDialog(Engine::Component* dialog,
                                       std::shared_ptr<const IStoreCurrencyCardData> card,
                                       std::function<void()> onCollected, bool showExplosion) override {
        (void)dialog;
        if (refuseSuccessDialog)
            return false;
        successDialogs.push_back({std::move(card), std::move(onCollected), showExplosion});
        return true;
    }

    bool HasStoreScreen() const override { return storeScreen; }
    void RemoveFirstTimeBuyerPackDisplay() override { ++packDisplaysRemoved; }
    void OnAllPurchasedItemsCollected(int32_t currencyOffsetGroupId) override {
        collectedGroups.push_back(currencyOffsetGroupId);
    }

    std::vector<SyncRequest> syncRequests;
    bool permanentGate = false;
    bool eventGate = false;
    bool refuseSuccessDialog = false;
    std::vector<SuccessDialog> successDialogs;
    bool storeScreen = false;
    int packDisplaysRemoved = 0;
    std::vector<int32_t> collectedGroups;
};

}  // namespace Testing
