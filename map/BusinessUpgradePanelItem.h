#pragma once
// One business on the renovation screen: its picture (black while it is not
// bought), name, renovation level, payout, cycle time and payout per second,
// the characters that work there, and the renovate button with the cards and
// liquor of the next renovation.
//
// RenovateButton decides what a tap does. Affordable: it hands the business to
// the screen's callback (which opens the confirmation). Otherwise, from the
// season set by the core configuration's upsell season on: cash short opens
// the not-enough dialog for cash; cards short and not buyable the not-enough
// dialog for the business's cards; liquor short and not buyable the one for
// liquor; else the dialog that buys the missing cards and liquor. Before that
// season an unaffordable button is grey and a tap does nothing.
//
// The panel follows the business's renovation, the player's cards and liquor
// and cash through subscriptions it drops when it goes.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CostRecords.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class Business;
class CharacterData;

using BusinessCallback = std::function<void(const std::shared_ptr<Business>&)>;

class RenovateButton : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> renovateButton;
    Engine::ComponentReference<Engine::Image> buttonImage, cardsImage, liquorImage;
    Engine::ComponentReference<Engine::RichText> liquorText, cardsOwnedText, cardsRequiredText, renovateText;
    Engine::Color greenButton{0.2f, 0.62f, 0.24f, 1}, greyButton{0.45f, 0.45f, 0.45f, 1};
    Engine::Color regularFont{1, 1, 1, 1}, redFont{1, 0.3f, 0.25f, 1};

    // The player can pay the next renovation now.
    bool canRenovate = false;

    void Setup(std::shared_ptr<Business> business, BusinessCallback onUpgradePressed);
    void Refresh();
    void HandleUpgradeButtonPressed();
    void ShowNeedCardsDialog();
    void ShowNeedSoftCurrencyDialog();
    void ShowNeedCashDialog();

    // The renovation the player can pay: cards, liquor and cash each at least
    // the cost's positive part.
    static bool CanAffordRenovation(const UpgradeCosts& costs, int32_t ownedCards);
    // The business's cards the player holds in the current content.
    static int32_t OwnedCards(const Business& business);

    static void RegisterType();

protected:
    void Awake() override;

private:
    void FillCostTexts(const UpgradeCosts& costs);

    std::shared_ptr<Business> _business;
    BusinessCallback _upgradePurchaseCallback;
    Engine::Subscription _click;
};

// One character of the business's panel: its picture while the player owns
// it, a question mark while not.
class AssociatedCharacterItem : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> icon;
    Engine::ComponentReference<Engine::RichText> nameText;
    Engine::NodeReference questionMark;

    void Setup(std::shared_ptr<CharacterData> characterData);
    void OnScreenEnter();
    const std::shared_ptr<CharacterData>& characterData() const { return _characterData; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<CharacterData> _characterData;
};

class BusinessUpgradePanelItem : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> businessIcon, smallBusinessIcon;
    Engine::ComponentReference<Engine::RichText> titleText, businessUpgradeLevel, allUpgradesCompleteText;
    Engine::ComponentReference<Engine::RichText> payoutPerSecText, payoutText, durationText;
    Engine::ComponentReference<Engine::Button> viewAllStatsButton;
    Engine::NodeReference notification, cardContainer, cardItemBlueprint;
    Engine::ComponentReference<RenovateButton> renovateButtons;
    Engine::NodeReference unavailableButton;
    Engine::ComponentReference<Engine::RichText> unavailableText;

    const std::shared_ptr<Business>& business() const { return _business; }
    const std::vector<Engine::Ref<AssociatedCharacterItem>>& characters() const { return _characters; }

    void Setup(std::shared_ptr<Business> business, BusinessCallback onUpgradePressed);
    void OnScreenEnter();
    void UpdateText();
    void Refresh();
    void HandleAllStatsPressed();
    void HideAllStatsButton();
    bool IsReadyToDuplicate() const { return true; }

    // What the stats button does: the dialog listing the business's bonuses
    // ("BonusListingDialog") installs it; while none is installed the button
    // is hidden.
    using StatsListing = std::function<void(const std::shared_ptr<Business>&)>;
    static StatsListing& statsListing();

    // The cycle time as the panel writes it: 60 seconds and more as the
    // friendly time ("1m30s"), less with two decimals ("59.50s").
    static std::string DurationText(double seconds);

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    std::shared_ptr<Business> _business;
    BusinessCallback _upgradePurchaseCallback;
    std::vector<Engine::Ref<AssociatedCharacterItem>> _characters;
    std::vector<Engine::Subscription> _subscriptions;
    Engine::Subscription _statsClick;
    bool _statsHiddenByStory = false;
};
