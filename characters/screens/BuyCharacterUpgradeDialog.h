#pragma once
// BuyCharacterUpgradeDialog (lookup key "BuyCharacterUpgradeDialog"): offers
// what the next upgrade of a character, repeater or costume still needs, the
// missing cards (or generic shards) and liquor, for one whole premium-currency
// price; buying grants them, takes the price and upgrades the item.
//
// The price is one whole number: the one shown is the one tested against the
// balance and the one charged. For a next cost in generic shards the missing
// shards are counted from the generic shards held and granted as generic
// shards, so the shard upgrade that follows takes exactly what it needs.
// A price that design data makes unreadable (not finite, negative, beyond an
// int) is logged and nothing can be bought. The press works out the offer
// again: when cards, shards or liquor were spent meanwhile, the new offer is
// shown and nothing is bought until the next press.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class IProgressData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen {

class BuyCharacterUpgradeDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "BuyCharacterUpgradeDialog";
    // The shard type of the generic shards a repeater may be upgraded with.
    static constexpr const char* kGenericShardType = "Generic";

    BuyCharacterUpgradeDialog();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> titleText;
    Engine::NodeReference characterInfoContainer, costumeInfoContainer;
    Engine::ComponentReference<Engine::RichText> currentLevel, nextLevel;
    Engine::ComponentReference<Engine::RichText> missingText;
    Engine::NodeReference cardsContainer, liquorContainer;
    Engine::ComponentReference<Engine::RichText> cardsRequiredText, liquorRequiredText;
    Engine::ComponentReference<Engine::Image> liquorImage;
    Engine::ComponentReference<Engine::RichText> noButtonText, priceText;
    Engine::ComponentReference<Engine::Button> purchaseButton, noButton;

    // Fills the dialog for the item; flow runs after a purchase that ends the
    // upgrade flow (it closes the upgrade dialog).
    void Setup(std::shared_ptr<IUpgradeable> upgradeable, std::function<void()> flow);
    void HandlePurchaseButtonPressed();

    int32_t requiredCards() const { return _requiredCards; }
    double requiredLiquor() const { return _requiredLiquor; }
    // The whole price; meaningful while hasPrice().
    int32_t totalZoltcoinPrice() const { return _totalZoltcoinPrice; }
    bool hasPrice() const { return _hasPrice; }
    bool grantsGenericShards() const { return _grantsGenericShards; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    void ComputeMissing();
    void ComputePrice();
    void FillTexts();
    // At the press: works out again what is missing; false (the new offer
    // shown, logged) when it differs from what the dialog offered.
    bool OfferStillHolds();

    std::shared_ptr<IUpgradeable> _upgradeable;
    const IProgressData* _iProgressData = nullptr;
    int32_t _requiredCards = 0;
    double _requiredLiquor = 0;
    int32_t _totalZoltcoinPrice = 0;
    bool _hasPrice = false;
    bool _grantsGenericShards = false;
    std::function<void()> _onBuyHardCurrency;
    Engine::Subscription _purchaseClick, _noClick;
};

}  // namespace Features::Screens::CharacterScreen
