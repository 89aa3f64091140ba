#pragma once
// The store's two currency sections and their cards:
//   - StoreZoltCoinsList: one card per premium-currency pack of the store
//     configuration. A pack whose replacement hides it, or whose app-store
//     product exists but cannot be sold now, is left out; a pack without any
//     product shows "N/A" and its tap does nothing. A pack whose product is
//     still being added to the store waits in place (the packs behind it
//     appear after it). PurchasableZoltCoinDisplay shows the store's price and
//     starts the real-money purchase through the store service with the store
//     screen's purchase arguments; OfferwallZoltCoinDisplay is the free card
//     that leads to the free offers or the offer wall.
//   - StoreLiquorList: one card per liquor pack the A/B values show
//     (StoreLiquorCardDisplay); a tap opens the small card dialog.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/StoreCurrencyCards.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "rewards/records/Reward.h"
#include "store/ports/ExternalPaymentBuyButton.h"

struct StoreSectionServices;

// The text of a real-money price the store could not name.
inline constexpr const char* kStoreMissingPriceText = "N/A";

class StoreZoltCoinDisplay : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::Color _nameTextColor{0, 0, 0, 1};
    Engine::ComponentReference<Engine::Image> _iconImage;
    Engine::ComponentReference<Engine::RichText> _priceText;
    Engine::ComponentReference<Engine::Image> _buyButtonImage;
    // The card's button: its press runs OnCardPressed.
    Engine::ComponentReference<Engine::Button> _cardButton;

    void Setup(std::shared_ptr<ZoltCoinsCardData> cardData);
    virtual void OnSetup(const ZoltCoinsCardData& cardData) = 0;
    virtual void OnScreenEnter() = 0;
    virtual void OnCardPressed() = 0;

    const std::shared_ptr<ZoltCoinsCardData>& cardData() const { return _cardData; }

protected:
    void Awake() override;
    void SetBuyButtonIcon(bool enabled);

    std::shared_ptr<ZoltCoinsCardData> _cardData;

private:
    Engine::Subscription _pressed;
};

class PurchasableZoltCoinDisplay : public StoreZoltCoinDisplay {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _quantityText;
    Engine::NodeReference _offBadgeArea;
    Engine::ComponentReference<Engine::RichText> _offBadgeText;
    Engine::NodeReference _offRibbonArea;
    Engine::ComponentReference<Engine::RichText> _offRibbonText;
    // The web-shop buy button beside the app-store price (optional).
    Engine::ComponentReference<Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton>
        _externalPaymentBuyButton;
    // Shown only while the web-shop button is shown.
    Engine::ComponentReference<Engine::RichText> _storeNameText;

    void OnSetup(const ZoltCoinsCardData& cardData) override;
    void OnScreenEnter() override;
    // Starts the real-money purchase; nothing without a product id or a price.
    void OnCardPressed() override;

    // The store's price on the card: "N/A" and the disabled buy icon without one.
    void UpdateCardPrice();
    void InitializeBadgeAndRibbon();
    void ToggleBadgeAndRibbon(bool badge, bool ribbon);
    // The product id the card is sold under: the pack's (its replacement's
    // first), else the store's id of the card's store product name.
    std::string ProductId(const StoreSectionServices& services) const;
    // What a purchase grants, as one premium-currency reward; none without card data.
    std::vector<Features::Crates::Reward> GetRewards() const;

    // Shows the web-shop button for the product when the web shop sells it; else hides it.
    void SetupExternalBuyButton(const std::string& productId);
    bool IsDisplayingExternalButton() const { return _isDisplayingExternalButton; }

    static void RegisterType();

private:
    void ShowQuantity();

    bool _isDisplayingExternalButton = false;
};

class OfferwallZoltCoinDisplay : public StoreZoltCoinDisplay {
public:
    void OnSetup(const ZoltCoinsCardData& cardData) override;
    void OnScreenEnter() override;
    void OnCardPressed() override;
    // The enabled buy icon while a free-offer credit is to be had or the
    // older offers service has offers; else the disabled one.
    void UpdateBuyButton();
    static void RegisterType();
};

class StoreZoltCoinsList : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference _zoltCoinsCardContainer;
    float _gridExtraHeight = 90;
    Engine::ComponentReference<Engine::GridLayoutGroup> _gridLayoutGroup;

    // Builds the cards in list order; a pack whose product is still being
    // added waits, and the packs behind it appear once it is added.
    void Setup();
    // Adds the card's display under the container; false (warned) without a blueprint for its type.
    bool TryAddCurrencyCardToStoreList(const std::shared_ptr<ZoltCoinsCardData>& card);
    // Makes the grid's cells taller by _gridExtraHeight while any card shows a
    // web-shop button, and gives them back their height once none does.
    void ExpandForExternalPayment(bool anyButtonShown);
    void OnScreenEnter();
    void Clear();

    const std::vector<Engine::Ref<StoreZoltCoinDisplay>>& cards() const { return _cards; }
    // Packs still waiting for their product.
    size_t waiting() const { return _pending.size(); }

    static void RegisterType();

protected:
    void Update() override;

private:
    void ContinueSetup();

    std::vector<std::shared_ptr<ZoltCoinsCardData>> _pending;
    std::vector<Engine::Ref<StoreZoltCoinDisplay>> _cards;
    // Whether a card of this build shows a web-shop button.
    bool _anyExternalButton = false;
    std::optional<Engine::Vector2> _originalCellSize;
    std::optional<float> _originalSectionHeight;
    bool _hasCellExpanded = false;
};

class StoreLiquorCardDisplay : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _cardBackingImage;
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::Color _nameTextColor{0, 0, 0, 1};
    Engine::ComponentReference<Engine::Image> _iconImage;
    Engine::ComponentReference<Engine::RichText> _quantityText, _priceText;
    Engine::ComponentReference<Engine::Button> _cardButton;

    void Setup(std::shared_ptr<StoreLiquorCardData> cardData);
    // Opens the small card dialog with the pack.
    void OnCardPressed();

    const std::shared_ptr<StoreLiquorCardData>& cardData() const { return _cardData; }
    static void RegisterType();

protected:
    void Awake() override;

private:
    std::shared_ptr<StoreLiquorCardData> _cardData;
    Engine::Subscription _pressed;
};

class StoreLiquorList : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _smallCardBlueprint;
    Engine::NodeReference _liquorCardContainer;

    void Setup();
    void Clear();
    void OnScreenEnter() {}

    const std::vector<Engine::Ref<StoreLiquorCardDisplay>>& cards() const { return _cards; }
    static void RegisterType();

private:
    std::vector<Engine::Ref<StoreLiquorCardDisplay>> _cards;
};

// The A/B values of a liquor pack (shown, amount, price), read afresh from
// the resource named after the asset and kept on the pack.
SoftCurrencyPackABResource GetSoftCurrencyResource(StoreLiquorCardData& pack);
