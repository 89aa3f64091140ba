#pragma once
// The design data of characters, repeaters, costumes and costume bonuses, as
// far as the configuration assets hold and read it; the characters subsystem
// fills in the rest.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/records/BusinessInfluence.h"
#include "characters/records/CostumeData.h"
#include "characters/records/IProgressData.h"
#include "characters/records/ItemRarity.h"
#include "data/records/CostRecords.h"
#include "economy/records/BusinessData.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"
#include "events/records/Skins.h"

// The characters other features single out.
enum class SpecialCharacter : int32_t { None = 0, Aldous = 1, Brassel = 2, Oswin = 3 };
MOORFIELD_ENUM_FIELD(SpecialCharacter);

// A shard's static data: its type text is its id.
class ShardData : public Engine::Asset {
public:
    // What shards of a character stand for.
    enum class RewardType : int32_t { None = 0, Unlock = 1, TrunkOpening = 2, Generic = 3 };

    std::string _shardType;

    std::string GetLegacyCardType() const { return _shardType; }
};
MOORFIELD_ENUM_FIELD(ShardData::RewardType);

// Characters and repeaters. The stored fields are the rarity, the card type,
// the data name, the costume references (in the link block, so that this
// header needs nothing of the asset layer) and the influence; the kind comes
// from the class. A character is its own default skin.
class AbstractCharacterData : public Engine::Asset, public IProgressData, public ICharacterSkin {
public:
    struct Links;

    AbstractCharacterData();
    ~AbstractCharacterData() override;
    AbstractCharacterData(const AbstractCharacterData&) = delete;
    AbstractCharacterData& operator=(const AbstractCharacterData&) = delete;

    ItemRarity _rarity = ItemRarity::None;
    std::string _cardType;
    std::string _dataName;
    std::shared_ptr<Links> _links;
    SpecialCharacter _specialCharacter = SpecialCharacter::None;
    // The first season (1-based) in which the character can be unlocked.
    int32_t _unlockSeason = 0;
    ShardData::RewardType _shardType = ShardData::RewardType::None;
    // Generic-shard upgrade prices, entry level - 1 for the upgrade from that level.
    std::vector<ShardUpgradeCosts> _shardUpgradeCosts;

    SpecialCharacter specialCharacter() const { return _specialCharacter; }
    int32_t unlockSeason() const { return _unlockSeason; }

    std::string GetLegacyCardType() const override { return _cardType.empty() ? OwnName() : _cardType; }
    std::string GetDataName() const override { return _dataName.empty() ? OwnName() : _dataName; }
    // Loads each costume asset that a costume reference names, one after the
    // other, waiting for each.
    Engine::Routine LoadCostumeAssetsRoutine();
    // The costumes, converted from the costume references on first read and
    // kept; an entry whose asset cannot be found stays empty.
    const std::vector<std::shared_ptr<CostumeData>>& allCostumeData();

    // The upgrade level of the player's instance (0 when not owned).
    int32_t level = 0;

    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return _rarity; }
    // Both: the player's current progress holds an item of this data.
    bool IsUnlocked() const override;
    // Whether the player holds a character is the player state's answer: the
    // player service installs the look-up (none: nobody holds it).
    using UnlockedLookup = std::function<bool(const AbstractCharacterData&)>;
    static void SetUnlockedLookup(UnlockedLookup lookup);
    bool CanAwardCard() const override { return IsUnlocked(); }

    // ---- Costumes -------------------------------------------------------------
    // The character's costumes and the one it wears (bodies in
    // characters/records/CharacterCostumes.cpp). The first costume is the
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
    std::string OwnName() const;
    bool _costumesRead = false;
    std::vector<std::shared_ptr<CostumeData>> _allCostumeData;
};

class CharacterData : public AbstractCharacterData {
public:
    BusinessInfluence businessInfluence = BusinessInfluence::None;
    // The business the character's perks act on; null when none.
    virtual const BusinessData* upgradeBusinessData() const { return nullptr; }
    // Whether its perks act on every business.
    virtual bool affectAllBusinesses() const { return businessInfluence == BusinessInfluence::All; }
};

// Registers the records above with the field registry. Idempotent.
void RegisterCharacterRecordTypes();
