#pragma once
// PurchaseSuccessfulDialog ("PurchaseSuccessfulDialog"): tells the player a
// purchase went through, with the currency card's picture, and on closing
// lets the bought currency fly from the dialog to the HUD. Its opener (the
// store's fulfilment, the fallback purchase) fills it with Setup and hands
// in the callback that runs once the currency has landed (at once without the
// flight, for a currency that does not fly, or without the loot explosion
// the boot hands its hooks). The callback runs at most once.
//
// The currency was already credited by the opener and is held back from the
// HUD by its display offset; the flight itself lifts nothing (no group), so
// the callback is where the opener clears its offset.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class IFallbackPurchasable;
class IStoreCurrencyCardData;
class LootExplosion;

class PurchaseSuccessfulDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "PurchaseSuccessfulDialog";
    using Card = std::shared_ptr<const IStoreCurrencyCardData>;

    struct Hooks {
        // What lets the currency fly to the HUD; null: nothing flies.
        LootExplosion* explosion = nullptr;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _messageText, _okButtonText;
    Engine::ComponentReference<Engine::Image> _rewardImage;
    Engine::ComponentReference<Engine::Button> _okButton;

    void Setup(Card cardData, const std::string& message, std::function<void()> onPurchaseFulfilled,
               bool showExplosion, bool playVo);
    // The message names the card's reward currency.
    void Setup(Card cardData, std::function<void()> onPurchaseFulfilled, bool showExplosion);
    // A fallback purchase that is a currency card; any other shows no card
    // (logged) and its callback runs when the dialog closes.
    void Setup(const std::shared_ptr<const IFallbackPurchasable>& purchasable,
               std::function<void()> onPurchaseFulfilled, bool showExplosion);

    void HandleCloseButtonPress() override;

    const Card& cardData() const { return _cardData; }
    bool showExplosion() const { return _showExplosion; }
    bool playVo() const { return _playVo; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    void RunFulfilled();

    Card _cardData;
    std::function<void()> _onPurchaseFulfilled;
    bool _showExplosion = false;
    bool _playVo = false;
    Engine::Subscription _okClick;
};
