#pragma once
// The upgrade cost tables and impulse-buy permissions an event's balance can
// carry in place of the core configuration's: one table of level costs per
// upgradeable type and rarity (no legendary business table, one costume table
// for every rarity) and, per type, which missing resources may be bought with
// premium currency. Entry i of a table is the cost of the upgrade from level
// i + 1 to level i + 2.
//
// The tables are design data: a row with negative cards or a negative or
// non-finite liquor or cash amount is refused with a logged error (the item
// then has no next upgrade) rather than handed to the upgrade flow.
//
// Threading: main thread.

#include <cstdint>
#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "data/records/UpgradeableType.h"
#include "engine/Bundles.h"

struct UpgradeCostTableChoice;

namespace Data::Configuration {

class UpgradeCostsConfigurationData : public Engine::Asset {
    using CostTable = std::vector<UpgradeCosts>;
    // clang-format off
#define MOORFIELD_UPGRADE_COSTS_CONFIGURATION_DATA(F, H, P)                \
    H(CostTable, _commonBusinessUpgradeCosts, )                            \
    H(CostTable, _rareBusinessUpgradeCosts, )                              \
    H(CostTable, _epicBusinessUpgradeCosts, )                              \
    H(CostTable, _commonCharacterUpgradeCosts, )                           \
    H(CostTable, _rareCharacterUpgradeCosts, )                             \
    H(CostTable, _epicCharacterUpgradeCosts, )                             \
    H(CostTable, _legendaryCharacterUpgradeCosts, )                        \
    H(CostTable, _commonRepeaterUpgradeCosts, )                            \
    H(CostTable, _rareRepeaterUpgradeCosts, )                              \
    H(CostTable, _epicRepeaterUpgradeCosts, )                              \
    H(CostTable, _legendaryRepeaterUpgradeCosts, )                         \
    H(CostTable, _costumeUpgradeCosts, )                                   \
    H(RarityImpulseBuyUpgradeSettings, _characterImpulseBuyUpgradeSettings, ) \
    H(RarityImpulseBuyUpgradeSettings, _repeaterImpulseBuyUpgradeSettings, )  \
    H(RarityImpulseBuyUpgradeSettings, _costumeImpulseBuyUpgradeSettings, )   \
    H(RarityImpulseBuyUpgradeSettings, _businessImpulseBuyUpgradeSettings, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_UPGRADE_COSTS_CONFIGURATION_DATA)
    friend struct ::UpgradeCostTableChoice;

public:
    // The cost of level index `upgradeLevel` (a character, repeater or costume
    // passes its level - 1, a business its card-upgrade level - 1) in the table
    // of that type and rarity; null when there is no such table, the index is
    // outside it (the item is at its last level) or the row is refused.
    const UpgradeCosts* GetUpgradeCostsByRarity(ItemRarity rarity, int32_t upgradeLevel,
                                                UpgradeableType upgradeableType) const;

    // Whether missing cards (liquor) may be bought during the upgrade of the
    // item: the flag of its type's settings in the row of its rarity. A type or
    // rarity without settings (a costume of rarity Costume, None) answers false
    // with a logged error.
    bool CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const;
    bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const;

    // Test and tooling access to the tables and settings.
    CostTable& MutableTable(ItemRarity rarity, UpgradeableType type);
    RarityImpulseBuyUpgradeSettings& MutableImpulseBuySettings(UpgradeableType type);

private:
    const CostTable* Table(ItemRarity rarity, UpgradeableType type) const;
    const ImpulseBuyUpgradeSettings* ImpulseBuyRow(const IProgressData& progressData) const;
};

// Whether a cost row may be handed to the upgrade flow: cards not negative,
// liquor and cash finite and not negative. A refused row is logged with
// `where`.
bool IsUsableUpgradeCost(const UpgradeCosts& costs, const char* where);

}  // namespace Data::Configuration

// Registers the asset and its records with the field registry. Idempotent.
void RegisterUpgradeCostsConfigurationType();
