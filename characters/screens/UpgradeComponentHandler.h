#pragma once
// UpgradeComponentHandler: the upgrade card dialog's logic behind its upgrade
// section. On every refresh (at creation and after each upgrade that leaves
// the dialog open) it reads the item's next cost against what the player
// holds and decides what the button's press does: upgrade at once, offer the
// missing cards and liquor for the premium currency, or say what is missing.
// A cost in cash that the player cannot cover always says so first: the
// upgrade takes the cash without reading the balance, and nothing here buys
// cash.
//
// The press actions hold the handler through a weak guard, so a dialog that
// is closed or destroyed while a secondary dialog opens is never touched.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "characters/screens/UpgradeComponent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Event.h"

class IProgressData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class UpgradeComponentHandler {
public:
    enum class PressAction { None, Upgrade, PremiumPurchase, NotEnoughCards, NotEnoughLiquor, NotEnoughCash };

    // What decides the press, in the order it is tested.
    struct PressState {
        bool freeUpgrade = false;
        bool cashShort = false;
        bool enoughCards = false;
        bool enoughLiquors = false;
        bool canBuyCards = false;
        bool canBuyLiquor = false;
    };
    static PressAction DecidePressAction(const PressState& state);

    UpgradeComponentHandler(UpgradeComponent* component, std::shared_ptr<IUpgradeable> upgradeable,
                            std::function<void()> onClose);
    ~UpgradeComponentHandler();
    UpgradeComponentHandler(const UpgradeComponentHandler&) = delete;
    UpgradeComponentHandler& operator=(const UpgradeComponentHandler&) = delete;

    void RefreshUpgradeState();
    void EnableFreeUpgrade();
    void Dispose();

    UpgradeComponent* GetUpgradeComponent() const { return _component.Get(); }
    const UpgradeInfo& upgradeInfo() const { return _upgradeInfo; }
    PressAction pressAction() const { return _pressAction; }
    bool isFreeUpgradeAvailable() const { return _isFreeUpgradeAvailable; }

private:
    std::function<void()> ActionFor(PressAction action);
    void UpgradeNow();
    void OpenPremiumPurchase();
    void OpenNotEnoughCards();
    void OpenNotEnoughCurrency(UserDataCurrency currency);
    // Whether the player still holds what the next cost asks (the press may
    // come long after the refresh).
    bool CanPayNow() const;

    Engine::Ref<UpgradeComponent> _component;
    std::shared_ptr<IUpgradeable> _upgradeable;
    const IProgressData* _dataAsset = nullptr;
    UpgradeInfo _upgradeInfo;
    bool _isFreeUpgradeAvailable = false;
    PressAction _pressAction = PressAction::None;
    std::function<void()> _onUpgradeFlowStart;
    Engine::Subscription _cardUpgraded;
    // Read by the actions handed out: false once the handler is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
