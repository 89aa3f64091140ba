#pragma once
// SubscriptionBannerController: the store screen's section of the
// subscription banner. At set-up it finds the subscription's product (the
// store's product record is taken then, once) and its repeater; while the
// store is shown it refreshes the banner every periodOfBannerUpdateInSeconds
// of real time, and at once when a purchase unlocks the repeater with the
// store shown. The section is hidden before set-up succeeded, when the
// feature was killed, before the repeater's unlock season and outside the
// main game.
//
// What it needs of the subscription controller, the store service, the
// player and the screens comes through Sources, which the boot fills; until
// it does the section stays hidden and silent (the shipped store sells no
// subscription yet). With the sources filled and no subscription configured
// the set-up logs an exception and the section stays hidden.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ConfigurationReferences.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class PlatformProduct;
class RepeaterData;
class SubscriptionData;

namespace Moorfield::Subscriptions::Scripts {
class IUnlockableProduct;
}
namespace Moorfield::Subscriptions::Scripts::Screens {
class StoreSubscriptionBanner;
}

namespace Moorfield::Subscriptions::Scripts::Screens::StoreScreen {

class SubscriptionBannerController : public Engine::SerializableComponent {
public:
    struct Sources {
        // Whether the store service is initialized and the design data all
        // loaded; while false the set-up waits for a later call.
        std::function<bool()> ready;
        // The store configuration's subscriptions (StoreConfigurationData::SubscriptionData).
        std::function<std::vector<std::shared_ptr<::SubscriptionData>>()> configuredSubscriptions;
        // The subscription controller's product of that store-specific id
        // (SubscriptionController::GetUnlockableProductByID); null without one.
        std::function<std::shared_ptr<IUnlockableProduct>(const std::string& productId)> productById;
        // Whether the subscription controller killed the feature; empty: not killed.
        std::function<bool()> featureKilled;
        // The main game's season index (UserData::seasonIndex).
        std::function<int32_t()> seasonIndex;
        // The content mode the game shows; empty: the main game.
        std::function<UserDataContent()> contentMode;
        // Whether the main game's progress owns the repeater (UserProgressData::HasUnlockedRepeater).
        std::function<bool(const RepeaterData&)> ownsRepeater;
        // Whether the store is the current screen (ScreenID Store).
        std::function<bool()> storeIsCurrent;
    };
    static Sources& sources();

    static constexpr const char* kLogTag = "#SubscriptionBannerController# ";

    // --- set in the blueprint ---
    // The subscription's product definition; empty: the configured
    // subscription's own (the first of the list).
    Moorfield::Services::AssetManagement::AssetReferenceStorePurchaseData productStorePurchaseData;
    Engine::NodeReference subscriptionPanel;
    Engine::NodeReference subscriptionBannerContainer;
    Engine::ComponentReference<StoreSubscriptionBanner> subscriptionStoreBanner;
    int32_t periodOfBannerUpdateInSeconds = 20;
    float delayBeforeScrollToBanner = 0.1f;

    Engine::Node* SubscriptionBannerContainer() const { return subscriptionBannerContainer.Get(); }

    void Initialize();
    void Setup();
    void OnScreenEnter();
    void OnScreenExit();
    void ForceBannerUpdate();
    void ShowPanel(bool show);
    bool IsSubscriptionUnlocked() const;

    bool isInitialized() const { return _isInitialized; }
    bool refreshRunning() const {
        return bool(_activeBannerUpdateRoutine) && !_activeBannerUpdateRoutine.IsDone();
    }
    const std::shared_ptr<RepeaterData>& repeaterData() const { return _repeaterData; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CheckDataForNull();
    // One pass of the refresh: whether the section shows, and the banner.
    void RefreshOnce();
    Engine::Routine UpdateBanners();

    std::shared_ptr<RepeaterData> _repeaterData;
    std::shared_ptr<PlatformProduct> _appStoreProduct;
    bool _isInitialized = false;
    Engine::RoutineHandle _activeBannerUpdateRoutine;
    Engine::Subscription _repeaterUnlocked;
};

}  // namespace Moorfield::Subscriptions::Scripts::Screens::StoreScreen
