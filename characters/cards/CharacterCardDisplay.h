#pragma once
// CharacterCardDisplay: the card of a character or repeater (and, through
// CostumeCardDisplay, of one of a character's costumes): its name, rarity
// backing, the character in its costume (a silhouette while locked), the
// level and card count toward the next upgrade, the costume count and the new
// and affordable badges. It keeps itself current while cards, liquor, cash,
// costumes and upgrades change, until it is cleaned up.
//
// The card source is the player's item for the data; a character the player
// does not own is shown through a display-only state (it never takes the
// economy's provider slot). A repeater the player does not own has no source:
// its card counts come from the player's cards.
//
// A press listener may destroy the card: the card holds what it passes and
// touches nothing of itself after the listener and the click event.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "characters/cards/CardWidgets.h"
#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/ports/ICardDisplay.h"
#include "data/records/ItemRarity.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

class AbstractCharacterData;
class CostumeData;
class IUpgradeable;
class IUpgradeCost;

class CharacterCardDisplay : public UpgradableCardDisplay, public ICardDisplay {
public:
    using PressListener = std::function<void(std::shared_ptr<IUpgradeable>)>;

    // --- set in the blueprint ---
    Engine::NodeReference _costumeCountSection;
    Engine::ComponentReference<Engine::RichText> _costumeCountText;
    Engine::NodeReference _characterImage;
    Engine::NodeReference _upgradeProgressSection;
    Engine::NodeReference _newBadge;
    Engine::NodeReference _affordableBadge;
    bool _shouldDisplayNewBadgeOnLocked = false;
    Engine::ComponentReference<CardWidgetController> cardWidgetController;
    // The tap area whose click is the card's press; may be absent (the owner presses).
    Engine::ComponentReference<Engine::Button> _pressButton;
    // When set, the card's node takes the name "<prefix><card type>" at setup,
    // so that scripted input can find a given character's card.
    std::string _nodeNamePrefix;

    using UpgradableCardDisplay::Setup;
    // Display mode NONE, the current content mode.
    void Setup(std::shared_ptr<IProgressData> data) override;
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void Cleanup() override;
    void Refresh() override;
    void OnScreenEnter() override;
    void SetAffordableNotificationState(bool state) override;
    void SetNewNotificationState(bool state) override;

    void ForceUnlockState(bool force) { _forceUnlockState = force; }
    bool forceUnlockState() const { return _forceUnlockState; }
    void SetCardPressedListener(PressListener listener) { _onCardPressed = std::move(listener); }
    // The open-menu sound, the listener with the card's item, then onClick.
    void HandleCardPressed() override;

    virtual void UpdateNewNotificationState();
    virtual void UpdateAffordableNotificationState();
    // The cards later items of the same reveal add; the count counts up.
    void DisplayCardCountOffset(int32_t offset) override;
    // Redraws the count and re-evaluates the affordable badge.
    void UpdateCardState();
    void UpdateCostumeCount();

    // What the card shows: the item (the player's or a display-only one), its data.
    const std::shared_ptr<IUpgradeable>& abstractCharacter() const { return _abstractCharacter; }
    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const {
        return _abstractCharacterData;
    }
    const std::shared_ptr<CostumeData>& costumeOverride() const { return _costumeOverride; }
    const std::shared_ptr<IUpgradeable>& cardSource() const { return _cardSource; }
    // Drawn as locked: the data is not unlocked and the look is not forced.
    bool showsLocked() const;
    // The rarity whose card backing the card shows (None: the locked backing).
    ItemRarity BackingRarity() const;
    bool shouldDisplayNewBadgeOnLocked() const { return _shouldDisplayNewBadgeOnLocked; }
    void SetShouldDisplayNewBadgeOnLocked(bool value) { _shouldDisplayNewBadgeOnLocked = value; }

    std::string GetNameText() const override;
    // The rarity's name for the content mode (the event's own word in an event).
    std::string GetRarityText(UserDataContent contentMode) const;

    static void RegisterType();
    static std::vector<Engine::FieldDescription> CharacterFields();

protected:
    void Awake() override;
    void OnDestroy() override;

    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) override;
    void UpdateCardCountWidget() override;
    float GetProgressValue() override;
    int32_t GetCardLevel() override;
    int32_t GetNumberOfOwnedCards() override;
    int32_t GetTotalRequiredCards() override;
    bool ShouldShowProgressBarCompleteLocalization() override;

    virtual std::shared_ptr<IUpgradeable> GetCardSource();
    virtual void SetEventHandlers();
    virtual void HandleCostumeEquipped();
    virtual void UpdateCharacterDisplay();
    virtual void SetupCardWidgetController(UpgradeableType upgradeableType);
    // The variants' differences.
    virtual bool TintsLockedSilhouette() const { return true; }
    virtual bool SwitchesAffordableBadge() const { return true; }
    virtual bool BacksLockedWithRarity() const { return false; }
    virtual bool IgnoresGraying() const { return _forceUnlockState; }
    virtual bool AnimatesCount() const { return true; }
    virtual ItemRarity ShownRarity() const;
    // Affordable by these counts and balances: cards (or shards), liquor, cash.
    bool CoversCost(const IUpgradeCost* cost, int32_t owned, bool liquorCounts) const;
    // The player's costume record of a costume data in the card's content, or null.
    std::shared_ptr<IUpgradeable> PlayerItemFor(UpgradeableType type, const IProgressData& data) const;

    std::shared_ptr<IUpgradeable> _abstractCharacter;
    std::shared_ptr<AbstractCharacterData> _abstractCharacterData;
    std::shared_ptr<CostumeData> _costumeOverride;
    std::shared_ptr<IUpgradeable> _cardSource;
    bool _forceUnlockState = false;
    bool _setUp = false;
    PressListener _onCardPressed;

private:
    void ReleaseHandlers();

    Engine::Subscription _costumeEquip;
    Engine::Subscription _upgraded;
    Engine::Subscription _liquors;
    Engine::Subscription _cash;
    Engine::Subscription _cards;
    Engine::Subscription _costumeAdded;
    Engine::Subscription _pressClick;
};

// Presses do nothing; the affordable badge is never switched; no silhouette;
// backed by the data's rarity even when locked; the widgets never grey.
class NonInteractableCharacterCardDisplay : public CharacterCardDisplay {
public:
    void HandleCardPressed() override {}
    static void RegisterType();

protected:
    bool TintsLockedSilhouette() const override { return false; }
    bool SwitchesAffordableBadge() const override { return false; }
    bool BacksLockedWithRarity() const override { return true; }
    bool IgnoresGraying() const override { return true; }
};

// The card of a character just revealed: no count, its count node hidden.
class NewCharacterCardDisplay : public NonInteractableCharacterCardDisplay {
public:
    Engine::NodeReference _cardCountContainer;
    using CharacterCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data) override;
    static void RegisterType();
};
