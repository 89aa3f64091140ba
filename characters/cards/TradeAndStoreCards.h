#pragma once
// The cards other screens borrow:
// - the store's cards of a business or a character, whose press reports the
//   item behind the card (no sound, no click event);
// - the trade's cards of a business or a character: tradable ones (what the
//   trade takes, with the "you have" label) and trade-reward ones (what it
//   gives; they follow nothing). Each shows a whole quantity ("x10").
// The currency cards of trades are in TradeCurrencyCards.h.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "characters/cards/BusinessCardDisplay.h"
#include "characters/cards/CharacterCardDisplay.h"

class StoreBusinessCardDisplay : public BusinessCardDisplay {
public:
    using UpgradeablePressed = std::function<void(std::shared_ptr<IUpgradeable>)>;
    using BusinessCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void HandleCardPressed() override;
    void SetUpgradeablePressedListener(UpgradeablePressed listener) {
        _onUpgradeableCardPressed = std::move(listener);
    }
    const std::shared_ptr<IUpgradeable>& upgradeable() const { return _upgradeable; }
    static void RegisterType();

private:
    std::shared_ptr<IUpgradeable> _upgradeable;
    UpgradeablePressed _onUpgradeableCardPressed;
};

class StoreCharacterCardDisplay : public CharacterCardDisplay {
public:
    using UpgradeablePressed = std::function<void(std::shared_ptr<IUpgradeable>)>;
    using CharacterCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void HandleCardPressed() override;
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}
    void SetUpgradeablePressedListener(UpgradeablePressed listener) {
        _onUpgradeableCardPressed = std::move(listener);
    }
    const std::shared_ptr<IUpgradeable>& upgradeable() const { return _upgradeable; }
    static void RegisterType();

private:
    std::shared_ptr<IUpgradeable> _upgradeable;
    UpgradeablePressed _onUpgradeableCardPressed;
};

class TradableBusinessCardDisplay : public NonInteractableBusinessCardDisplay, public IRewardableCardDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;
    Engine::ComponentReference<Engine::RichText> _youHaveText;
    using BusinessCardDisplay::Setup;
    // The business of the data's card type, as a business card with its bar.
    void Setup(std::shared_ptr<IProgressData> data) override;
    void SetQuantity(double quantity) override;
    static void RegisterType();
};

class TradableCharacterCardDisplay : public NonInteractableCharacterCardDisplay,
                                     public IRewardableCardDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;
    Engine::ComponentReference<Engine::RichText> _youHaveText;
    using CharacterCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data) override;
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void SetQuantity(double quantity) override;
    static void RegisterType();
};

class TradeRewardBusinessCardDisplay : public NonInteractableBusinessCardDisplay,
                                       public IRewardableCardDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;
    using BusinessCardDisplay::Setup;
    // Icon and name only: no count, nothing followed.
    void Setup(std::shared_ptr<IProgressData> data) override;
    void SetQuantity(double quantity) override;
    static void RegisterType();
};

class TradeRewardCharacterCardDisplay : public NonInteractableCharacterCardDisplay,
                                        public IRewardableCardDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;
    using CharacterCardDisplay::Setup;
    void SetQuantity(double quantity) override;
    static void RegisterType();

protected:
    // It follows nothing and draws no count; its clean-up (on destruction
    // too) releases what the character card's setup subscribed.
    void SetEventHandlers() override {}
    void UpdateCardCountWidget() override {}
};
