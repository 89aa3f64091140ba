#pragma once
// The two confirmation dialogs of a business renovation.
//
// UpgradeBusinessDialog (lookup key "UpgradeBusinessDialog") compares the
// business's payout multiplier and cycle time now and at the next renovation
// level, and its upgrade button hands the business to the callback it was set
// up with (the renovation screen, which renovates it).
//
// BuyUpgradeBusinessDialog (lookup key "BuyUpgradeBusinessDialog") shows the
// same comparison with the business cards and liquor still missing, priced in
// ZoltCoins. Its price is one whole number: the one shown is the one tested
// against the balance and the one charged. Buying grants the missing cards and
// liquor, then hands the business to the callback, whose renovation takes the
// full cost. The press works the offer out again: when cards, liquor or cash
// moved since the dialog opened, nothing is bought (a changed offer is shown
// anew; cash short opens the not-enough dialog for cash).
//
// Both hold the business they were set up with until they close; the callback
// is copied before it runs, since it may close or destroy the dialog.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class Business;

namespace Features::Screens::CharacterScreen {

// What a renovation callback is handed: the business to renovate.
using RenovationCallback = std::function<void(const std::shared_ptr<Business>&)>;

namespace RenovationTexts {
// A cycle time as the renovation dialogs write it: 60 seconds and more as
// hours, minutes and seconds without the parts that are zero ("1h2m5s",
// "1h"); under 60 the seconds with up to two decimals ("45.5s").
std::string FormattedTimeFromSeconds(double seconds);
// "x{0}" of the formatted multiplier.
std::string MultiplierText(double multiplier);
}  // namespace RenovationTexts

// The renovation dialogs' shared frame: the business, the callback, the
// opening animation that holds the back key, and the comparison both show
// (level now and next, payout multiplier and cycle time now, and the next
// values only where they change).
class RenovationDialogBase : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> currentLevel, nextLevel;
    Engine::ComponentReference<Engine::Image> smallBusinessIcon;
    Engine::NodeReference cashRightSide, timeRightSide;
    Engine::ComponentReference<Engine::RichText> cashCurrentMultiplier, cashNextMultiplier;
    Engine::ComponentReference<Engine::RichText> timeCurrentMultiplier, timeNextMultiplier;

    const std::shared_ptr<Business>& business() const { return _business; }
    // The opening animation has finished (true without an animator).
    bool IsReadyToDuplicate() const;
    void HandleBackButtonPressed() override;

protected:
    void OnClosed() override;
    void FillComparison(Business& business) const;
    // Runs the callback with the business, then closes the dialog unless the
    // callback already did.
    void FinishWithCallback();

    std::shared_ptr<Business> _business;
    RenovationCallback _onUpgradePurchased;
};

class UpgradeBusinessDialog : public RenovationDialogBase {
public:
    static constexpr const char* kLookupKey = "UpgradeBusinessDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> upgradeButton, noButton;
    Engine::ComponentReference<Engine::RichText> yesButtonText, noButtonText;
    Engine::ComponentReference<Engine::Image> cashIcon;

    void Setup(std::shared_ptr<Business> business, RenovationCallback onUpgradePurchased);
    void HandleUpgradePressed();

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Subscription _upgradeClick, _noClick;
};

class BuyUpgradeBusinessDialog : public RenovationDialogBase {
public:
    static constexpr const char* kLookupKey = "BuyUpgradeBusinessDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> purchaseButton, noButton;
    Engine::ComponentReference<Engine::RichText> priceText, noButtonText, missingText;
    Engine::ComponentReference<Engine::RichText> cardsRequiredText, liquorRequiredText;
    Engine::ComponentReference<Engine::Image> cashImage, liquorImage;
    Engine::NodeReference cardsContainer, liquorContainer, requirementsLayout;

    void Setup(std::shared_ptr<Business> business, RenovationCallback onUpgradePurchased);
    void OnPurchaseButtonPressed();
    void HandleCloseButtonPress() override;

    int32_t requiredCards() const { return _requiredCards; }
    double requiredLiquor() const { return _requiredLiquor; }
    // The whole price shown, tested and charged; meaningful while hasPrice().
    int32_t zoltcoinPrice() const { return _zoltcoinPrice; }
    bool hasPrice() const { return _hasPrice; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    void ComputeOffer();
    void FillOffer();

    int32_t _requiredCards = 0;
    double _requiredLiquor = 0;
    int32_t _zoltcoinPrice = 0;
    bool _hasPrice = false;
    bool _movedLeft = false;
    Engine::Subscription _purchaseClick, _noClick;
};

}  // namespace Features::Screens::CharacterScreen
