#pragma once
// The design data of characters, repeaters, costumes and costume bonuses, as
// far as the configuration assets hold and read it; the characters subsystem
// fills in the rest.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/BusinessInfluence.h"
#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/Skins.h"
#include "data/records/UpgradePerkType.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/IEconomyBindingProviderContainer.h"
#include "economy/records/ShardData.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

class AbstractCharacterData;
class CostumeData;
class IEconomyBindingProvider;
class UpgradeCharacterSequenceData;
namespace Moorfield::Services::AssetManagement {
class AssetReferencePlotPointSequenceData;
}  // namespace Moorfield::Services::AssetManagement

// The characters other features single out.
enum class SpecialCharacter : int32_t { None = 0, Aldous = 1, Brassel = 2, Oswin = 3 };
MOORFIELD_ENUM_FIELD(SpecialCharacter);

// What the character data needs of the running game and cannot ask a service
// for itself (records call no service): the player's instance of a data, its
// level, the season, the loaded content, the event skin and the unlock shard.
// The characters service installs them at start-up; each one left empty
// answers "none" (not owned, level 0, no season, not in the content, no skin,
// no shard, no provider).
struct CharacterDataSources {
    std::function<bool(const AbstractCharacterData&)> isUnlocked;
    // The upgrade level of the player's instance in the current content; 0 without one.
    std::function<int32_t(const AbstractCharacterData&)> level;
    // The player's season index (0-based); none without a player record.
    std::function<std::optional<int32_t>()> seasonIndex;
    // Whether the asset is one of the loaded content's characters.
    std::function<bool(const AbstractCharacterData&)> isContentCharacter;
    // The event skin registered for the data while the game plays an event;
    // null outside an event or when none is registered.
    std::function<std::shared_ptr<ICharacterSkin>(const AbstractCharacterData&)> eventSkin;
    // The shard data that unlocks the character; null when none does.
    std::function<std::shared_ptr<ShardData>(const AbstractCharacterData&)> unlockShard;
    // The player's instance as a formula value provider; null without one.
    std::function<IEconomyBindingProvider*(const AbstractCharacterData&)> economyProvider;

    static const CharacterDataSources& Get();
    // Replaces every source at once; a default-constructed value clears them.
    static void Install(CharacterDataSources sources);
    // The installed sources, to set or clear one without touching the others.
    static CharacterDataSources& Edit();
};

// Characters and repeaters: the static half shared by both kinds. The
// reference fields live in the link block, so that this header needs nothing
// of the asset layer. A character is its own default skin; an event may dress
// it in a skin of its own, whose names then win.
class AbstractCharacterData : public Engine::Asset,
                              public IProgressData,
                              public ICharacterSkin,
                              public IEconomyBindingProviderContainer {
public:
    struct Links;
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;

    AbstractCharacterData();
    ~AbstractCharacterData() override;
    AbstractCharacterData(const AbstractCharacterData&) = delete;
    AbstractCharacterData& operator=(const AbstractCharacterData&) = delete;

    // Empty card type and data name stand for the asset's own name.
    std::string _cardType;
    std::string _dataName;
    bool _ownedByDefault = false;
    bool _isSubscriptionProduct = false;
    SpecialCharacter _specialCharacter = SpecialCharacter::None;
    ItemRarity _rarity = ItemRarity::Epic;
    // The first season (1-based) in which the character can be unlocked.
    int32_t _unlockSeason = 0;
    LocalizableString _displayName;
    LocalizableString _shortDisplayName;
    LocalizableString _description;
    // The costume references, the unlock story and the per-level stories.
    std::shared_ptr<Links> _links;
    ShardUpgradeCosts _genericShardUnlockCost;
    ShardData::RewardType _shardType = ShardData::RewardType::None;
    // Generic-shard upgrade prices, entry level - 1 for the upgrade from that level.
    std::vector<ShardUpgradeCosts> _shardUpgradeCosts;

    // --- identity and keys ---
    std::string GetLegacyCardType() const override { return _cardType.empty() ? OwnName() : _cardType; }
    std::string GetDataName() const override { return _dataName.empty() ? OwnName() : _dataName; }
    ItemRarity GetRarity() const override { return _rarity; }
    ItemRarity rarity() const { return _rarity; }
    bool ownedByDefault() const { return _ownedByDefault; }
    bool IsSubscriptionProduct() const { return _isSubscriptionProduct; }
    SpecialCharacter specialCharacter() const { return _specialCharacter; }
    int32_t unlockSeason() const { return _unlockSeason; }
    int32_t unlockSeasonIndex() const { return _unlockSeason - 1; }
    ShardData::RewardType ShardType() const { return _shardType; }
    const ShardUpgradeCosts& GenericShardUnlockCost() const { return _genericShardUnlockCost; }
    const std::vector<ShardUpgradeCosts>& ShardUpgradeCostList() const { return _shardUpgradeCosts; }
    // The shard data that unlocks this character, looked up once and kept
    // while the content holds it; a failed look-up is asked again next time.
    std::shared_ptr<ShardData> shardData();

    // --- the player's side (through the installed sources) ---
    // The level of the player's instance in the current content; 0 without one.
    int32_t level() const;
    // Both: the player's current progress holds an instance of this data.
    bool IsUnlocked() const override;
    bool CanAwardCard() const override { return IsUnlocked(); }
    // Not before its season, not when owned, and only when it is one of the
    // loaded content's characters.
    bool CanUnlock() const override;
    IEconomyBindingProvider* GetEconomyBindingProvider() override;
    // Kept for the doubles that install only the ownership look-up.
    using UnlockedLookup = std::function<bool(const AbstractCharacterData&)>;
    static void SetUnlockedLookup(UnlockedLookup lookup);

    // --- texts (an event skin's names win; the description is always the data's) ---
    // The event skin, looked up while an event plays and kept once found.
    std::shared_ptr<ICharacterSkin> SkinData();
    // The display text; the data name when there is none.
    std::string displayName();
    const LocalizableString& localizableDisplayName();
    const LocalizableString& displayNameLocalizableString() { return localizableDisplayName(); }
    // The short name; the display name when it is empty.
    std::string shortDisplayName();
    const LocalizableString& localizableShortDisplayName();
    std::string description() const { return _description.GetLocalized(); }
    const LocalizableString& localizableDescription() const { return _description; }
    std::string GetDisplayName() const override;

    // --- story ---
    // The stories are references the story subsystem resolves (it owns the
    // sequence data); the character's data only names them.
    using PlotPointReference = Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData;
    const PlotPointReference& unlockCharacterPlotPoint() const;
    const std::vector<UpgradeCharacterSequenceData>& upgradeCharacterSequenceDatas() const;
    // The story reference of the first entry of that level; null when none has it.
    const PlotPointReference* GetPlotPointSequenceReferenceForLevel(int32_t level) const;

    // --- perks (one per level: entry i is what reaching level i + 1 grants) ---
    virtual size_t GetUpgradeBonusCount() const { return 0; }
    // Entry `index`; null past the end.
    virtual const IUpgradePerk* GetUpgradeBonus(size_t index) const {
        (void)index;
        return nullptr;
    }
    // The bonus of that level (1-based) grants the perk; false past the list.
    bool HasUpgradePerkAtLevel(UpgradePerkType type, int32_t level) const;
    // One of the bonuses of levels 1 to the player's level grants the perk.
    bool HasUpgradePerkAtPreviousLevels(UpgradePerkType type) const;
    // The product of the first min(upgradeLevel, count) bonuses' multipliers; 1 for 0 or less.
    double GetUpgradePerkMultiplier(UpgradePerkType type, int32_t upgradeLevel) const;

    virtual BusinessInfluence GetAssociatedBusinessInfluence() const { return BusinessInfluence::None; }
    virtual const BusinessData* GetAssociatedBusinessData() const { return nullptr; }
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }

    // --- loading ---
    // Loads each costume asset that a costume reference names, one after the
    // other, waiting for each.
    Engine::Routine LoadCostumeAssetsRoutine();
    // The costumes, converted from the costume references on first read and
    // kept; an entry whose asset cannot be found stays empty.
    const std::vector<std::shared_ptr<CostumeData>>& allCostumeData();

protected:
    std::string OwnName() const;

    // ---- Costumes -------------------------------------------------------------
    // The character's costumes and the one it wears (bodies in
    // economy/records/CharacterCostumes.cpp). The first costume is the
    // default one; the worn one is run-time state, which each bound character
    // record saves when onCostumeEquip is raised.
public:
    // Raised after EquipCostume changed the worn costume.
    Engine::OwnedEvent<AbstractCharacterData> onCostumeEquip;
    // The first costume; null (logged as an error) without one.
    std::shared_ptr<CostumeData> defaultCostume();
    // The worn costume, else the default one.
    std::shared_ptr<CostumeData> currentCostumeData();
    // The skin that stands for the worn costume, else the default costume's.
    std::shared_ptr<ICostumeSkin> currentCostume();
    // The head sprite of the default costume, and of the worn costume (after
    // ReportCostumeIfNull); null without one.
    std::shared_ptr<Engine::Sprite> defaultHeadSprite();
    std::shared_ptr<Engine::Sprite> GetDisplayIcon() const override;
    // Warns when no costume stands for the character.
    void ReportCostumeIfNull();
    // Wears the first costume whose legacy card type or asset name is the
    // name; no match does nothing.
    void EquipCostume(const std::string& costumeDataName);
    // Wears the costume; nothing for null or the one already worn. Raises
    // onCostumeEquip, then unloads the display of the one worn before.
    void EquipCostume(const std::shared_ptr<CostumeData>& newCostumeData);
    // Every costume but the worn one unloads its display.
    void UnloadUnequippedCostumes();
    bool SupportsCostume(const CostumeData& costume);
    // The unlocked costumes other than the default one, in list order.
    std::vector<std::shared_ptr<CostumeData>> GetAllUnlockedNonDefaultCostumeData();
    // Sets the resolved costume list (content built in code, tools).
    void SetAllCostumeData(std::vector<std::shared_ptr<CostumeData>> costumes);

private:
    std::shared_ptr<CostumeData> _currentCostumeData;
    std::shared_ptr<ICostumeSkin> _currentCostumeSkin;

public:
    // ---- end of costumes --------------------------------------------------------

private:
    bool _costumesRead = false;
    std::vector<std::shared_ptr<CostumeData>> _allCostumeData;
    std::shared_ptr<ICharacterSkin> _characterSkinData;
    // Weak: the shard's unlock link holds this character, so a strong hold
    // here would keep both alive for ever.
    std::weak_ptr<ShardData> _cachedShardData;
};

// A character: its perks act on one business, on every business or on tap power.
class CharacterData : public AbstractCharacterData {
public:
    BusinessInfluence businessInfluence = BusinessInfluence::One;
    std::vector<UpgradePerk> _upgradeBonuses;

    // The business the character's perks act on (the referenced asset); null when none.
    virtual const BusinessData* upgradeBusinessData() const;
    // Whether its perks act on every business.
    virtual bool affectAllBusinesses() const { return businessInfluence == BusinessInfluence::All; }

    size_t GetUpgradeBonusCount() const override { return _upgradeBonuses.size(); }
    const IUpgradePerk* GetUpgradeBonus(size_t index) const override {
        return index < _upgradeBonuses.size() ? &_upgradeBonuses[index] : nullptr;
    }
    BusinessInfluence GetAssociatedBusinessInfluence() const override { return businessInfluence; }
    const BusinessData* GetAssociatedBusinessData() const override { return upgradeBusinessData(); }

    double GetPayoutMultiplier(int32_t upgradeLevel) const {
        return GetUpgradePerkMultiplier(UpgradePerkType::Payout, upgradeLevel);
    }
    double GetTimerReductionMultiplier(int32_t upgradeLevel) const {
        return GetUpgradePerkMultiplier(UpgradePerkType::TimerReduction, upgradeLevel);
    }
    double GetDiscountMultiplier(int32_t upgradeLevel) const {
        return GetUpgradePerkMultiplier(UpgradePerkType::Discount, upgradeLevel);
    }
    double GetTapPowerMultiplier(int32_t upgradeLevel) const {
        return GetUpgradePerkMultiplier(UpgradePerkType::TapPower, upgradeLevel);
    }

    // Waits for each costume asset, then for the business asset, then one
    // more frame, and calls onPreloadDone with this data.
    Engine::Routine PreloadRoutine(std::function<void(CharacterData&)> onPreloadDone);
    // Starts PreloadRoutine as a frame-stepped task.
    Engine::RoutineHandle Preload(std::function<void(CharacterData&)> onPreloadDone);
};

// Registers the records above, the references to characters, repeaters, shards
// and costume bonuses, and the character, costume and shard data lists
// (data/records/DataLists.h) with the field registry. Idempotent.
void RegisterCharacterRecordTypes();
