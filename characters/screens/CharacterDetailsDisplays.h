#pragma once
// The details panels beside a character's or costume's artwork:
// - a locked one shows how far the player is from unlocking it with shards
//   ("{0}/{1}" and a bar) and why it is locked;
// - an unlocked one shows its level and cards toward the next upgrade, what
//   its perks act on and its perk rows; a character's panel opens the costume
//   bonuses dialog, a costume's lists the rows of each of its bonuses.
//
// Rows are copies of template nodes of the panel's blueprint (an
// UpgradePerkItem for a character, a CostumePerkItem for a costume).
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

class AbstractCharacter;
class AbstractCharacterData;
class CardsProgressBar;
class Costume;
class CostumeData;
class IUpgradeable;
class ShardData;

namespace Features::Screens::CharacterScreen {

class CostumePerkItem;

class AbstractCharacterDetailsDisplay : public Engine::SerializableComponent {
public:
    virtual void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
                       UserDataContent contentMode);
    virtual void Refresh() = 0;

    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const {
        return _abstractCharacterData;
    }

protected:
    std::shared_ptr<AbstractCharacterData> _abstractCharacterData;
    UserDataContent _forcedContentMode = UserDataContent::Permanent;
};

class LockedDetailsDisplay : public AbstractCharacterDetailsDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _shardDetailsText;
    Engine::ComponentReference<Engine::Image> _shardIcon;
    Engine::ComponentReference<Engine::Slider> _shardProgressBar;
    Engine::ComponentReference<Engine::RichText> _shardProgressBarText;
    Engine::ComponentReference<Engine::RichText> _shardConversionDescription;

    // The shard part is shown only for characters unlocked with shards.
    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
               UserDataContent contentMode) override;
    // Shards held against the shards the unlock needs: "{0}/{1}" and the bar.
    void Refresh() override;

protected:
    static void RegisterBaseFields(std::vector<Engine::FieldDescription>& fields);
    // The generic pool, the data's own shard kind, or the kind whose unlock target it is.
    std::shared_ptr<ShardData> ShownShardData() const;
    bool IsShardUnlocked() const;
};

class LockedCharacterDetailsDisplay : public LockedDetailsDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _lockedCharacterDescription;
    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
               UserDataContent contentMode) override;
    static void RegisterType();
};

class LockedCostumeDetailsDisplay : public LockedDetailsDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _lockedCharacterDescription;
    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
               UserDataContent contentMode) override;
    static void RegisterType();
};

class UnlockedDetailsDisplay : public AbstractCharacterDetailsDisplay {
public:
    static constexpr const char* kNoUpgradeableMessage =
        "No Abstract Character class found for required Character";

    Engine::ComponentReference<CardsProgressBar> _progressBar;
    Engine::NodeReference _upgradePerkItemBlueprint;
    // The item shown; null when the player has none for the data.
    std::shared_ptr<IUpgradeable> UpgradingItem;

    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
               UserDataContent contentMode) override;
    void InitializeProgressBar();
    // The level and the cards toward the next upgrade (complete at the last).
    void Refresh() override;

protected:
    void Awake() override;
    static void RegisterBaseFields(std::vector<Engine::FieldDescription>& fields);
};

class UnlockedCharacterDetailsDisplay : public UnlockedDetailsDisplay {
public:
    static constexpr const char* kCostumeBonusesDialog = "CostumeBonusesDialog";
    static constexpr double kButtonBlockSeconds = 1.0;

    Engine::NodeReference upgradePerkItemContainer;
    Engine::ComponentReference<Engine::Image> characterInfluenceIcon;
    Engine::ComponentReference<Engine::RichText> bonusAppliesToText;
    Engine::ComponentReference<Engine::Button> costumeBonusesButton;
    Engine::ComponentReference<Engine::RichText> viewCostumeBonusesText;

    // The player's character for the data (none: the card bar hides).
    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData,
               UserDataContent contentMode) override;
    // This character (an owned one or one made for display).
    void Setup(std::shared_ptr<AbstractCharacter> character, UserDataContent contentMode);
    void Initialize();
    void SetupCharacterBonusDescription();
    // Shown for an unlocked character of two costumes or more once costumes
    // are on (the season and the configuration's switch); hidden otherwise.
    void SetupCostumeBonusesButton();
    // Opens the costume bonuses dialog; a second tap within a second does nothing.
    void HandleCostumeBonusesButton();
    // The card bar and one row per perk type the character has.
    void Refresh() override;
    void Deinitialize();

    bool tempDisabled() const { return _tempDisabled; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Unblock();

    bool _tempDisabled = false;
    Engine::Subscription _buttonClick;
};

class UnlockedCostumeDetailsDisplay : public UnlockedDetailsDisplay {
public:
    Engine::NodeReference infoMainContainer;
    Engine::NodeReference bonusesContainer;
    Engine::NodeReference bonusBlueprint;  // a template node with a CostumePerkItem
    Engine::ComponentReference<Engine::RichText> noBonusesText;
    Engine::ComponentReference<Engine::Image> characterInfluenceIcon;
    Engine::ComponentReference<Engine::RichText> bonusAppliesToText;

    using UnlockedDetailsDisplay::Setup;
    // The costume's panel; its upgrades refresh it.
    void Setup(std::shared_ptr<CostumeData> costumeData, std::shared_ptr<Costume> costume);
    // The card bar, then one row per bonus and perk kind it improves,
    // reusing the rows of an earlier refresh.
    void Refresh() override;

    const std::vector<CostumePerkItem*>& perkItems() const { return _perkItems; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CostumePerkItem* RowAt(size_t index);

    std::shared_ptr<Costume> _costume;
    std::shared_ptr<CostumeData> _costumeData;
    std::vector<CostumePerkItem*> _perkItems;
    int32_t _perkIndex = 0;
    Engine::Subscription _upgraded;
};

}  // namespace Features::Screens::CharacterScreen
