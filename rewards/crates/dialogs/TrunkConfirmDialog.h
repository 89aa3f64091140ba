#pragma once
// TrunkConfirmDialog (lookup key "TrunkConfirmDialog"): the purchase
// confirmation of a store crate (a "trunk" in the game's texts): the most it
// can give (liquor, cash, cards of its hint character or business), the
// price on the buy button, an info button that opens the crate's odds, and
// the cancel button.
//
// The buy button pays and opens the crate (CrateOpening), in that order,
// only when everything holds: the price is not in real money (that is the
// store's purchase flow), the player holds at least the price (compared
// exactly), and the crate can give its rewards now, the guaranteed rarity
// included. Short of the price, the ZoltCoins upsell opens instead; any
// other refusal closes with a logged error. Nothing is charged without an
// opening.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class CrateData;
class IProgressData;

namespace Features::Crates::Dialog {

// A crate on sale: the crate, its price and currency, and the character or
// business its card hints at (none: the card area keeps its blueprint state).
struct StoreCrateOffer {
    std::shared_ptr<CrateData> crateData;
    double purchasePrice = 0;
    UserDataCurrency purchaseCurrency = UserDataCurrency::ZoltCoins;
    std::shared_ptr<const IProgressData> hint;
};

class TrunkConfirmDialog : public DialogBase {
public:
    static constexpr const char* kDialogKey = "TrunkConfirmDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _messageText, _buyButtonText, _cancelButtonText,
        _liquorNameText, _liquorAmountText, _cardNameText, _rarityText, _cardAmountText, _cashNameText,
        _cashAmountText, _infoButtonText;
    Engine::ComponentReference<Engine::Image> _trunkImage, _liquorBacking, _liquorImage, _rarityBacking,
        _cardBacking, _cardImage, _newBadge, _cashBacking, _cashImage;
    Engine::ComponentReference<Engine::Button> _buyButton, _cancelButton, _infoButton;

    // What the purchase reaches of the game; empty members use the program's own.
    struct Services {
        std::function<double(UserDataCurrency)> owned;
        std::function<void(UserDataCurrency, double)> pay;
        std::function<void(const std::shared_ptr<CrateData>&)> openCrate;
        std::function<void()> openUpsell;
    };
    static Services& services();

    void Setup(StoreCrateOffer offer, std::function<void(const CrateData&)> callback = nullptr);
    void OnBuyButtonPressed();
    void HandleCancelButtonPressed();
    void HandleInfoButtonPressed();

    const StoreCrateOffer& data() const { return _offer; }
    bool CompareData(const StoreCrateOffer* other) const { return other == &_offer; }

    // Why a purchase of the offer cannot go ahead now; empty when it can.
    static std::string RefusalOf(const StoreCrateOffer& offer);

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    StoreCrateOffer _offer;
    std::function<void(const CrateData&)> _callback;
    Engine::Subscription _buyClick, _cancelClick, _infoClick;
};

}  // namespace Features::Crates::Dialog
