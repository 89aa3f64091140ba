#pragma once
// StoreSubscriptionBanner: the store's banner of the subscription repeater:
// its name, what it yields and how often, and a button that reads the store
// price (or that the player owns it). While the subscription cannot be bought
// (no store product, the store says it is not purchasable, or no connection)
// the banner is grey and its button opens the connection-error dialog; else
// the button asks for the subscription dialog (the purchase form, or the info
// form once owned) through SubscriptionEvents::onMapSubscriptionClicked, one
// request per half second of game time. A first-time buyer (no first-unlock
// date saved for the product) sees the free-trial ribbon.
//
// What it reads of the game comes through Sources (the boot fills them);
// an empty source reads as nothing there (no texts, offline, no player).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

class GrayScaleUI;
class PlatformProduct;
class PurchaseError;
class RepeaterData;
class SubscriptionSavedData;
class UILocalizationSettings;

namespace Moorfield::Subscriptions::Scripts::Utilities {
class InlineSpriteSet;
}

namespace Moorfield::Subscriptions::Scripts::Screens {

class StoreSubscriptionBanner : public Engine::SerializableComponent {
public:
    struct Sources {
        // The loaded UI texts; null before the design data is loaded.
        std::function<const UILocalizationSettings*()> texts;
        // Whether the device reaches our servers (ConnectionTester::isConnected).
        std::function<bool()> isConnected;
        // The player's subscription record (UserData::current's
        // subscriptionSavedData); null without a loaded player.
        std::function<std::shared_ptr<SubscriptionSavedData>()> savedData;
        // Opens the basic purchase-error dialog for the error
        // (ScreenManager::ShowBasicPurchaseErrorDialog).
        std::function<void(const PurchaseError&)> showPurchaseError;
        // The short name of what the repeater yields in the main game;
        // empty: RepeaterUtilities::GetRepeaterTypeShortName.
        std::function<std::string(const RepeaterData&)> repeaterTypeShortName;
    };
    static Sources& sources();

    static constexpr const char* kLogTag = "#StoreSubscriptionBanner# ";
    static constexpr double kTapDebounceSeconds = 0.5;
    static constexpr const char* kConnectionErrorMessage =
        "Could not connect to our servers.\nPlease try again later.";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> subscriptionTitle, subscriptionSubtitle,
        subscriptionDescription, buttonText;
    Engine::ComponentReference<Engine::Button> subscriptionButton;
    Engine::NodeReference freeTrialBanner;
    Engine::Color grayColorForTitles{0.55f, 0.55f, 0.55f, 1};

    // Shows the repeater with the store product (null: none delivered).
    void UpdateBannerAppearance(bool subscriptionUnlocked, std::shared_ptr<RepeaterData> repeaterData,
                                std::shared_ptr<PlatformProduct> storeProduct);
    void UpdateFreeTrialBanner(bool show);
    // The two actions of the button.
    void ReadyToPurchase();
    void ConnectionError();

    bool shouldGrayOut() const { return _shouldGrayOut; }
    bool isSubscriptionUnlocked() const { return _isSubscriptionUnlocked; }
    bool tapsHeldBack() const { return _subscriptionStoreButtonDisabledTemp; }
    const std::vector<GrayScaleUI*>& grayScaleObjects() const { return _grayScaleObjects; }
    Engine::Color defaultTitleColor() const { return _defaultTitleColor; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void CheckDataForNull();
    void SetColors(bool available);
    void SetButtonAction(bool available);
    Engine::Routine ReleaseTapsAfterDebounce();

    Engine::Color _defaultTitleColor{1, 1, 1, 1};
    std::vector<GrayScaleUI*> _grayScaleObjects;
    bool _shouldGrayOut = false;
    Utilities::InlineSpriteSet* _spriteAsset = nullptr;
    std::shared_ptr<RepeaterData> _repeaterData;
    bool _isSubscriptionUnlocked = false;
    bool _subscriptionStoreButtonDisabledTemp = false;
    bool _gathered = false;
    Engine::Subscription _buttonClick;
    Engine::RoutineHandle _debounceRoutine;
};

}  // namespace Moorfield::Subscriptions::Scripts::Screens
