#pragma once
// DynamicTradeData: a rule of the design data that generates a family of
// trades from a season's businesses and characters: currency for currency,
// currency for cards, cards for currency or cards for cards, the card sides
// chosen by kind and rarity and, for cards for cards, by a filter (the same
// business, or ranges of automation levels). Every generated trade is a
// RuntimeTradeData named after the rule and its two sides, so the same rule,
// assets and quantities give the same name at every start of the game.
//
// The trade character reference lives in the link block, so that the game data
// can name the rule without the asset layer.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

class AbstractBusinessData;
class AbstractCharacterData;
class BusinessData;
class CharacterData;
class RuntimeTradeData;
class SeasonData;
class TradeData;

class DynamicTradeData : public Engine::Asset {
public:
    enum class FilterType : int32_t { None = 0, TargetSameBusiness = 1, TargetDifferentAutomationLevels = 2 };

    // One active-business entry of a season: the business, the character it
    // requires and the level that character needs.
    struct ActiveBusiness {
        std::shared_ptr<BusinessData> businessData;
        std::shared_ptr<CharacterData> requiredCharacter;
        int32_t requiredCharacterLevel = 0;
    };
    // What the generation reads of the season, the game data and the player.
    struct Sources {
        std::vector<ActiveBusiness> activeBusinesses;
        // Every business and every character of the current content mode.
        std::vector<std::shared_ptr<BusinessData>> allBusinesses;
        std::vector<std::shared_ptr<AbstractCharacterData>> allCharacters;
        // The characters associated with a business; null when it has no list.
        std::function<const std::vector<std::shared_ptr<CharacterData>>*(const AbstractBusinessData&)>
            associatedCharacters;
        // The player's season index.
        int32_t seasonIndex = 0;
    };

    struct Links;

    DynamicTradeData();
    ~DynamicTradeData() override;
    DynamicTradeData(const DynamicTradeData&) = delete;
    DynamicTradeData& operator=(const DynamicTradeData&) = delete;

    std::shared_ptr<Links> _links;  // the trade character reference
    bool _removeFromPoolWhenComplete = false;
    double _takesQuantity = 0;
    UserDataCurrency _takesCurrency = UserDataCurrency::None;
    double _givesQuantity = 0;
    UserDataCurrency _givesCurrency = UserDataCurrency::None;
    // 0 until set: no kind.
    UpgradeableType _takesUpgradeable = UpgradeableType(0);
    UpgradeableType _givesUpgradeable = UpgradeableType(0);
    ItemRarity _takesRarity = ItemRarity::Common;
    ItemRarity _givesRarity = ItemRarity::Common;
    bool _upgradeableForUpgradeableTargetSameBusiness = false;
    bool _upgradeableForUpgradeableBusinessAutomationLevelRange = false;
    // Inclusive bounds on an active-business entry's required character level.
    int32_t _minTakesUpgradeableBusinessAutomationLevel = 0;
    int32_t _maxTakesUpgradeableBusinessAutomationLevel = 0;
    int32_t _minGivesUpgradeableBusinessAutomationLevel = 0;
    int32_t _maxGivesUpgradeableBusinessAutomationLevel = 0;

    virtual std::shared_ptr<AbstractCharacterData> tradeCharacter() const;
    bool removeFromPoolWhenComplete() const { return _removeFromPoolWhenComplete; }
    double takesQuantity() const { return _takesQuantity; }
    double givesQuantity() const { return _givesQuantity; }
    UserDataCurrency takesCurrency() const { return _takesCurrency; }
    UserDataCurrency givesCurrency() const { return _givesCurrency; }
    UpgradeableType takesUpgradeable() const { return _takesUpgradeable; }
    UpgradeableType givesUpgradeable() const { return _givesUpgradeable; }
    ItemRarity takesRarity() const { return _takesRarity; }
    ItemRarity givesRarity() const { return _givesRarity; }
    // TargetSameBusiness when its flag is set (whatever the other says), else
    // TargetDifferentAutomationLevels when that flag is set, else None.
    FilterType filterType() const;
    bool TakesCurrency() const { return _takesCurrency != UserDataCurrency::None; }
    bool GivesCurrency() const { return _givesCurrency != UserDataCurrency::None; }
    bool TakesAsset() const { return !TakesCurrency(); }
    bool GivesAsset() const { return !GivesCurrency(); }

    // The trades the rule yields from the season's entries, the businesses and
    // characters of the current content mode and the player's season index.
    std::vector<std::shared_ptr<RuntimeTradeData>> GenerateTradeData(const Sources& sources) const;
    // "{takes description} -> {gives description} ({rule's asset name})".
    std::string GenerateTradeDataName(const TradeData& trade) const;

    // The rule's own name (the data asset's).
    std::string assetName() const;
};
MOORFIELD_ENUM_FIELD(DynamicTradeData::FilterType);

// A rule made in code: a copy of another rule with its own trade character.
class RuntimeDynamicTradeData : public DynamicTradeData {
public:
    std::shared_ptr<AbstractCharacterData> _tradeCharacter;

    std::shared_ptr<AbstractCharacterData> tradeCharacter() const override { return _tradeCharacter; }

    static std::shared_ptr<RuntimeDynamicTradeData> Create(std::shared_ptr<AbstractCharacterData> character,
                                                           const DynamicTradeData& source);
};

// Registers the rule with the field registry. Idempotent.
void RegisterDynamicTradeDataType();
