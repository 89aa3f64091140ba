#pragma once
// SubscriptionDialogController: opens and fills the subscription dialog. It
// listens to the subscription events: the controller's info and purchase
// requests (from the map slot and the store banner) and the unlock after a
// purchase. Each request prepares the numbers shown (reward, cooldown, price)
// and opens a fresh dialog, filled once it is loaded:
//   - the purchase form: the free-trial offer for a player with no
//     first-unlock date saved for the product, else the renewal offer; its
//     main button buys (from "Map" or "Store") and its link restores;
//   - the info form: reward, cooldown, timer, member since, next payment;
//   - the post-purchase form, after an unlock: the last requested repeater,
//     or, when nothing was requested in this run (a purchase handed over at
//     start-up), the only configured subscription's; with none, nothing opens
//     (logged).
//
// What it needs of the subscription controller, the screens, the player and
// analytics comes through Sources, which the boot fills.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "store/ports/SubscriptionEvents.h"

class RepeaterData;
class SubscriptionSavedData;
class UILocalizationSettings;
namespace Engine {
class Component;
}

namespace Moorfield::Subscriptions::Scripts {

namespace Dialogs {
class SubscriptionDialog;
}
class IUnlockableProduct;

class SubscriptionDialogController {
public:
    using RepeaterPtr = std::shared_ptr<RepeaterData>;
    using ProductPtr = std::shared_ptr<IUnlockableProduct>;

    struct Sources {
        // Opens the dialog of the lookup key with the overlay, not full
        // screen, on the default layer (ScreenManager::ShowDialogAsync); the
        // callback gets the loaded dialog (null when it did not load).
        std::function<void(const std::string& key, std::function<void(Engine::Component*)> onLoaded)>
            showDialog;
        // The loaded UI texts (UILocalizationSettings::main); null before the data is loaded.
        std::function<const UILocalizationSettings*()> texts;
        // The player's subscription record; null without a loaded player.
        std::function<std::shared_ptr<SubscriptionSavedData>()> savedData;
        // The subscription controller's product of that store-specific id
        // (SubscriptionController::GetUnlockableProductByID); null without one.
        std::function<ProductPtr(const std::string& productId)> productById;
        // The repeater and product of the only configured subscription; nulls
        // when none is configured (or more than one).
        std::function<std::pair<RepeaterPtr, ProductPtr>()> onlyConfiguredSubscription;
        // Whether the current screen is the map (ScreenID Map).
        std::function<bool()> currentScreenIsMap;
        // Sends the analytics action event (GameActionEvent through Telvar::SendEvent).
        std::function<void(const std::string& action, const std::string& source, const std::string& subSource,
                           const std::string& details)>
            sendActionEvent;
        // Now, UTC; empty: the system clock.
        std::function<Engine::DateTime()> utcNow;
    };
    static Sources& sources();

    // The details field of the purchase form's analytics event.
    static constexpr const char* SUBCRIPTION_PROMO_NAME = "Kx Sub 4.99";
    static constexpr const char* kLogTag = "#SubscriptionDialogController# ";

    // The game's controller, made on first use; it lives for the run.
    static SubscriptionDialogController& Instance();

    SubscriptionDialogController() = default;
    SubscriptionDialogController(const SubscriptionDialogController&) = delete;
    SubscriptionDialogController& operator=(const SubscriptionDialogController&) = delete;

    // Takes the texts and starts listening to the subscription events; once
    // (SubscriptionController::Initialize calls it).
    void Initialize();

    void OnMapRepeaterActiveInfoDialogRequest(const RepeaterPtr& repeaterData, const ProductPtr& product);
    void OnStoreRepeaterPurchaseDialogRequest(const RepeaterPtr& repeaterData, const ProductPtr& product);
    void OnOnRepeaterUnlocked();
    void OnRestorePurchasesClicked();

    // The forms, on a loaded dialog (the callbacks of ShowDialog).
    void SetupPurchaseDialog(Dialogs::SubscriptionDialog& dialog);
    void SetupActiveDialog(Dialogs::SubscriptionDialog& dialog);
    void SetupFirstTimePurchaseDialog(Dialogs::SubscriptionDialog& dialog);
    // The third description, without trial; the purchase form never chooses it.
    void SetupDialogWithDescriptionForFirstTimePurchase(Dialogs::SubscriptionDialog& dialog);

    void PrepareDialogData(const RepeaterPtr& repeaterData, const ProductPtr& product);
    std::string GetSubscribedSinceDate() const;
    std::string GetNextSubscriptionPaymentDate() const;
    std::string GetPaymentInformation(bool freeTrial) const;

    const RepeaterPtr& repeaterData() const { return _repeaterData; }
    const ProductPtr& unlockableProduct() const { return _unlockableProduct; }
    const std::string& rewardAmount() const { return _rewardAmount; }
    const std::string& collectTimeInHours() const { return _collectTimeInHours; }
    const std::string& formattedCollectTimeFull() const { return _formattedCollectTimeFull; }
    const std::string& price() const { return _price; }

private:
    void ShowDialog(void (SubscriptionDialogController::*fill)(Dialogs::SubscriptionDialog&));
    void SetupDialogWithDescriptionForLapsedVersion(Dialogs::SubscriptionDialog& dialog);
    void SetupDialogWithDescriptionForFirstTimePurchaseFreeTrial(Dialogs::SubscriptionDialog& dialog);
    const UILocalizationSettings* Texts() const;
    bool HasFirstUnlockDate() const;
    std::string CurrencyIcon(const Dialogs::SubscriptionDialog& dialog) const;
    std::string AmountText(const Dialogs::SubscriptionDialog& dialog) const;
    std::string IntervalText() const;

    static inline std::unique_ptr<SubscriptionDialogController> _instance;

    const UILocalizationSettings* _localizationSettings = nullptr;
    RepeaterPtr _repeaterData;
    ProductPtr _unlockableProduct;
    std::string _rewardAmount;
    std::string _collectTimeInHours;
    std::string _formattedCollectTimeFull;
    std::string _price;
    std::function<void()> _onMainButtonPressed;
    std::vector<Engine::Subscription> _events;
    // Tells the dialog callbacks whether this controller still exists.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Moorfield::Subscriptions::Scripts
