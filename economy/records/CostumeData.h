#pragma once
// The design data of costumes and of their bonuses.
//
// CostumeData is one costume of a character or repeater: its rarity, texts,
// unlock season, display blueprint and the bonuses it carries. The first
// costume of a character is its default costume. CostumeBonusData is one
// bonus: what it acts on (one business, all businesses or tap power) and the
// perk it adds at each costume level.
//
// A record calls no service: what the data asks of the running game (the
// player's unlocks and season, the event skin, the UI's default name, the
// head sprite of a display) goes through CostumeSources, which the costume
// services install (characters/CostumeSourcesInstall.h). Each source left
// empty answers "none": nothing unlocked, season 0, no skin (the data is its
// own skin), no default name, no sprite.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/text/LocalizableString.h"
#include "core/ui/Paginator.h"
#include "data/records/BusinessInfluence.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/Skins.h"
#include "data/records/UpgradePerkType.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Bundles.h"

class AbstractBusinessData;
class BusinessData;
class CostumeData;

// What costume data asks of the running game; see the top of the file.
struct CostumeSources {
    // The skin that stands for the costume now (an event skin, or the data).
    std::function<std::shared_ptr<ICostumeSkin>(const std::shared_ptr<CostumeData>&)> skin;
    // The player's current progress owns a Costume of the data.
    std::function<bool(const CostumeData&)> isUnlocked;
    // Some character of the loaded content has it as its default costume.
    std::function<bool(const CostumeData&)> isDefault;
    // Some character or repeater of the current progress wears it.
    std::function<bool(const CostumeData&)> isEquipped;
    // The player's season index (0-based).
    std::function<int32_t()> seasonIndex;
    // The UI texts' name for a costume without one.
    std::function<std::string()> defaultCostumeDisplayName;
    // The head sprite of the display of a skin.
    std::function<std::shared_ptr<Engine::Sprite>(const ICostumeSkin&)> headSprite;

    static const CostumeSources& Get();
    // Replaces every source at once; a default-constructed value clears them.
    static void Install(CostumeSources sources);
};

class CostumeBonusData : public Engine::Asset {
public:
    struct Links;

    CostumeBonusData();
    ~CostumeBonusData() override;
    CostumeBonusData(const CostumeBonusData&) = delete;
    CostumeBonusData& operator=(const CostumeBonusData&) = delete;

    // What the bonus acts on; None is not a bonus the design data may give.
    BusinessInfluence businessInfluence = BusinessInfluence::One;
    // Entry i is the perk added on reaching costume level i + 1.
    std::vector<UpgradePerk> _perksPerLevel;
    // The business of influence One (a link: this header cannot name the reference).
    std::shared_ptr<Links> _links;

    // The business for influence One; null when unset or not loaded.
    virtual const BusinessData* upgradeBusinessData() const;
    // Sets the business reference to a loaded asset (content built in code).
    void SetUpgradeBusinessData(std::shared_ptr<BusinessData> business);

    // The perks as the interface list, built on first use.
    const std::vector<const IUpgradePerk*>& perksPerLevel() const;
    // The perks of levels 1 to `level` (fewer when the list is shorter, none for level < 1).
    std::vector<UpgradePerk> GetPerksUpToUpgradeLevel(int32_t level) const;
    // Whether the list holds a perk for that level.
    bool HasPerksForLevel(int32_t level) const;
    // All: always; One: a business is given and it is the bonus's business;
    // TapPower: exactly when no business is given (tap power). None throws
    // Engine::NotImplementedException.
    bool CanInfluence(const AbstractBusinessData* business) const;
    // The perk rows a pair of current and next perks shows: for One and All,
    // Payout when either payout exceeds 1, then TimerReduction when either
    // speed exceeds 1; for TapPower the one TapPower row; else none.
    std::vector<UpgradePerkType> GetUpgradePerkType(const UpgradePerk& currentPerk,
                                                    const UpgradePerk& nextPerk) const;

private:
    mutable bool _perksCached = false;
    mutable std::vector<const IUpgradePerk*> _perksPerLevelCache;
};

class CostumeData : public Engine::Asset, public IProgressData, public ICostumeSkin, public IPageable {
public:
    struct Links;
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    using BlueprintReference = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

    CostumeData();
    ~CostumeData() override;
    CostumeData(const CostumeData&) = delete;
    CostumeData& operator=(const CostumeData&) = delete;

    ItemRarity _rarity = ItemRarity::Costume;
    // The display blueprint: a node carrying the costume's CostumeDisplay.
    BlueprintReference _display;
    // The head picture shown where the display gives none (cards, the map's panels).
    Moorfield::Services::AssetManagement::AssetReferenceSprite _iconSprite;
    LocalizableString _displayName;
    LocalizableString _description;
    // The first season (1-based) in which the costume can be unlocked.
    int32_t _unlockSeason = 0;
    // While set, the display blueprint stays loaded (not saved).
    bool preventUnloading = false;
    std::string _cardType;
    std::string _dataName;
    // The bonus references (a link: this header cannot name the reference).
    std::shared_ptr<Links> _links;

    // The file name of the asset, which the names fall back to.
    std::string assetName() const;
    std::string GetLegacyCardType() const override { return _cardType.empty() ? assetName() : _cardType; }
    std::string GetDataName() const override { return _dataName.empty() ? assetName() : _dataName; }
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Costume; }
    ItemRarity GetRarity() const override { return _rarity; }
    ItemRarity rarity() const { return _rarity; }
    int32_t unlockSeason() const { return _unlockSeason; }

    // The own texts; a costume without a name shows the UI's default name.
    std::string displayName() const override;
    std::string description() const override { return _description.GetLocalized(); }
    const LocalizableString& localizableDisplayName() const { return _displayName; }
    const LocalizableString& localizableDescription() const { return _description; }
    // The name and icon of the skin that stands for it now.
    std::string GetDisplayName() const override;
    std::shared_ptr<Engine::Sprite> GetDisplayIcon() const override;
    // The skin that stands for it now: the installed skin source's answer,
    // else the data itself.
    std::shared_ptr<ICostumeSkin> Skin() const;

    BlueprintReference& displayReference() { return _display; }
    // Unloads the display blueprint unless preventUnloading is set.
    void UnloadDisplay();

    // The bonus assets, resolved on each call, in order (an unresolved
    // reference is left out); the number of references; at least one.
    std::vector<std::shared_ptr<CostumeBonusData>> bonuses() const;
    size_t bonusesCount() const;
    bool HasBonuses() const { return bonusesCount() > 0; }
    // Sets the bonus references to loaded assets (content built in code).
    void SetBonuses(const std::vector<std::shared_ptr<CostumeBonusData>>& bonuses);

    // Both: the player's current progress owns a Costume of this data.
    bool IsUnlocked() const override;
    bool CanAwardCard() const override { return IsUnlocked(); }
    bool IsDefault() const;
    bool IsEquipped() const;
    // False before the unlock season or once unlocked; else true unless it is
    // a default costume (those come with their character).
    bool CanUnlock() const override;
};

// Registers the costume records with the field registry. Idempotent.
void RegisterCostumeRecordTypes();
