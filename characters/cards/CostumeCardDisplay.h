#pragma once
// CostumeCardDisplay: the card of one of a character's costumes: the
// character card's frame set up with the costume's data (the character who
// wears it is looked up), the costume's rarity backing and name, its own
// card count (none for the default costume, whose progress section is
// hidden) and its locked and equipped covers. While locked it ignores
// presses; otherwise a press acts as the character card's and then tells
// onCostumePressed.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "characters/cards/CharacterCardDisplay.h"

class CostumeCardDisplay : public CharacterCardDisplay {
public:
    using CostumePressed = std::function<void(CostumeCardDisplay&, std::shared_ptr<CostumeData>)>;

    // --- set in the blueprint ---
    Engine::NodeReference _equippedCover;
    Engine::NodeReference _lockedCover;
    Engine::ComponentReference<Engine::Button> _cardButton;
    Engine::ComponentReference<Engine::Button> _detailsButton;
    Engine::ComponentReference<Engine::RichText> _detailsButtonText;

    CostumePressed onCostumePressed;

    using CharacterCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void Cleanup() override;
    void HandleCardPressed() override;
    void UpdateAffordableNotificationState() override;
    void UpdateNewNotificationState() override {}

    void LockCard();
    void UnlockCard();
    bool isLocked() const;
    bool isDefaultCostume() const { return _isDefaultCostume; }
    const std::shared_ptr<CostumeData>& costumeData() const { return _costumeOverride; }
    const std::shared_ptr<IUpgradeable>& unlockedCostume() const { return _unlockedCostume; }
    bool showAffordableBadge() const { return _showAffordableBadge; }
    void SetShowAffordableBadge(bool show);
    bool showEquippedBadge() const { return _showEquippedBadge; }
    void SetShowEquippedBadge(bool show);

    std::string GetNameText() const override;

    static void RegisterType();

protected:
    std::shared_ptr<IUpgradeable> GetCardSource() override;
    void HandleCostumeEquipped() override {}
    void SetupCardWidgetController(UpgradeableType upgradeableType) override;
    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) override;
    ItemRarity ShownRarity() const override;
    int32_t GetNumberOfOwnedCards() override;

    std::shared_ptr<IUpgradeable> _unlockedCostume;
    bool _isDefaultCostume = false;
    bool _showAffordableBadge = true;
    bool _showEquippedBadge = true;

private:
    Engine::Subscription _costumeUpgraded;
};

// Presses do nothing; the affordable badge is never switched; no count-up; no silhouette.
class NonInteractableCostumeCardDisplay : public CostumeCardDisplay {
public:
    void HandleCardPressed() override {}
    static void RegisterType();

protected:
    bool TintsLockedSilhouette() const override { return false; }
    bool SwitchesAffordableBadge() const override { return false; }
    bool AnimatesCount() const override { return false; }
};

// The card of a costume just revealed: no count, its count node hidden.
class NewCostumeCardDisplay : public CostumeCardDisplay {
public:
    Engine::NodeReference _cardCountContainer;
    using CostumeCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data) override;
    static void RegisterType();
};
