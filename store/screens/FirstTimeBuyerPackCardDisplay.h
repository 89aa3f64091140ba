#pragma once
// The first-time-buyer pack's card on the store screen: a one-time,
// real-money pack of liquor. The card waits until the pack's product is in the
// app store's catalogue, then shows its localized price ("N/A" while no
// product id is known) and its liquor ("{amount}\n{currency}!"); a tap starts
// the purchase through the store. When no fulfilment handler took the
// purchase, the card grants it itself: the pack's liquor in the content of its
// product definition, held back from the HUD until the loot of the
// purchase-success dialog has landed, the pack marked bought and its card
// removed.
//
// The web-shop's buy button is not part of this game yet: the card always
// shows the in-store button alone.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "rewards/records/Reward.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "store/records/PurchaseArgs.h"

class FirstTimeBuyerPackCardData;
class PlatformProduct;

class FirstTimeBuyerPackCardDisplay : public Engine::SerializableComponent {
public:
    static constexpr const char* kNoPrice = "N/A";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _bestDealText, _liquorCountText, _buttonText;
    Engine::ComponentReference<Engine::Image> _liquorImage;
    std::vector<Engine::ComponentReference<Engine::Button>> _buyButtons;
    Engine::NodeReference _middleText;
    Engine::ComponentReference<Engine::RichText> _buyButtonStoreName;
    Engine::ComponentReference<Engine::HorizontalLayoutGroup> _buttonContainer;
    int32_t _topPadding = 75;
    // The web-shop buy button beside the app-store one (optional).
    Engine::ComponentReference<Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton>
        _externalPaymentBuyButton;

    // Keeps the pack and the callback run once the pack was granted by the
    // card (the store screen removes the card), then waits for the product.
    void Setup(std::shared_ptr<FirstTimeBuyerPackCardData> pack, std::function<void()> onFulfilled);
    void OnScreenEnter();
    void UpdateTextFields();
    void OnCardPressed();
    // The pack's liquor as one reward; none when the pack is missing or grants nothing.
    std::vector<Features::Crates::Reward> GetRewards() const;
    PurchaseArgs GetPurchaseArgs(int32_t amount);
    void OnPurchaseComplete(const std::string& referenceId, const std::shared_ptr<PlatformProduct>& product,
                            bool usedFulfillmentHandler);
    void OnPurchaseFailed();

    const std::string& productID() const { return _productID; }
    bool buying() const { return _buying; }
    const std::shared_ptr<FirstTimeBuyerPackCardData>& cardData() const { return _cardData; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine SetupAsync();
    void SetupExternalBuyButton();
    void SetButtonsInteractable(bool interactable);
    std::string PriceText() const;

    std::shared_ptr<FirstTimeBuyerPackCardData> _cardData;
    std::function<void()> _onFulfilled;
    std::string _productID;
    bool _buying = false;
    Engine::RoutineHandle _setup;
    std::vector<Engine::Subscription> _clicks;
};
