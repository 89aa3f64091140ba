/*
 * Looks up what an upgrade costs and whether its missing cards or liquor may be bought. Cost
 * requests go from type and rarity to a table, then to one row, which is checked before its
 * address is handed out; permission requests go from the item's type to its settings and then to
 * its rarity's row. Read methods answer a failed look-up with null or false, while the mutable
 * accessors throw. The type must be registered through the function at the end.
 */
#include "data/records/UpgradeCostsConfigurationData.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Debug.h"
#include "data/records/UpgradeCostTableChoice.h"

using Moorfield::Core::Debug;

namespace Data::Configuration {

// Takes the same list macro that declares the members in the header, so a table added to that list
// needs no second entry here.
MOORFIELD_RECORD_DESCRIBE(UpgradeCostsConfigurationData, MOORFIELD_UPGRADE_COSTS_CONFIGURATION_DATA)

bool IsUsableUpgradeCost(const UpgradeCosts& costs, const char* where) {
    // The finite test is needed beside the sign test because positive infinity would pass `>=
    // 0.0`. Zero is accepted for all three amounts.
    const bool usable = costs.cards() >= 0 && std::isfinite(costs.liquor()) && costs.liquor() >= 0.0 &&
                        std::isfinite(costs.cash()) && costs.cash() >= 0.0;
    if (!usable)
        Debug::LogError(std::string(where) + ": refused an upgrade cost of cards " +
                        std::to_string(costs.cards()) + ", liquor " + std::to_string(costs.liquor()) +
                        ", cash " + std::to_string(costs.cash()));
    return usable;
}

const UpgradeCostsConfigurationData::CostTable* UpgradeCostsConfigurationData::Table(
    ItemRarity rarity, UpgradeableType type) const {
    return UpgradeCostTableChoice::Of(*this, rarity, type);
}

const UpgradeCosts* UpgradeCostsConfigurationData::GetUpgradeCostsByRarity(
    ItemRarity rarity, int32_t upgradeLevel, UpgradeableType upgradeableType) const {
    const CostTable* table = Table(rarity, upgradeableType);
    // With three rows the valid indexes are 0 to 2, and 3 gives null. This is the ordinary end of
    // an item's levels, so nothing is logged. The sign is tested before the cast to an unsigned
    // size.
    if (table == nullptr || upgradeLevel < 0 || size_t(upgradeLevel) >= table->size())
        return nullptr;
    const UpgradeCosts& costs = (*table)[size_t(upgradeLevel)];
    // The pointer leads into the table's own vector, so adding or removing rows through
    // MutableTable can leave it dangling.
    return IsUsableUpgradeCost(costs, "[UpgradeCostsConfigurationData]") ? &costs : nullptr;
}

// Chooses in two steps, type and then rarity, and both permission methods go through it. A failure
// at either step falls through to the one error below, which names both values and the item.
const ImpulseBuyUpgradeSettings* UpgradeCostsConfigurationData::ImpulseBuyRow(
    const IProgressData& progressData) const {
    const RarityImpulseBuyUpgradeSettings* perType = nullptr;
    const UpgradeableType type = progressData.GetAssociatedUpgradeableType();
    switch (type) {
        case UpgradeableType::Business:
            perType = &_businessImpulseBuyUpgradeSettings;
            break;
        case UpgradeableType::Character:
            perType = &_characterImpulseBuyUpgradeSettings;
            break;
        case UpgradeableType::Costume:
            perType = &_costumeImpulseBuyUpgradeSettings;
            break;
        case UpgradeableType::Repeater:
            perType = &_repeaterImpulseBuyUpgradeSettings;
            break;
    }
    const ItemRarity rarity = progressData.GetRarity();
    if (perType != nullptr) {
        switch (rarity) {
            case ItemRarity::Common:
                return &perType->commonImpulseBuyUpgradeSettings();
            case ItemRarity::Rare:
                return &perType->rareImpulseBuyUpgradeSettings();
            case ItemRarity::Epic:
                return &perType->epicImpulseBuyUpgradeSettings();
            case ItemRarity::Legendary:
                return &perType->legendaryImpulseBuyUpgradeSettings();
            default:
                break;
        }
    }
    Debug::LogError("[UpgradeCostsConfigurationData] no impulse-buy settings for upgradeable type " +
                    std::to_string(int32_t(type)) + " of rarity " + std::to_string(int32_t(rarity)) + " (" +
                    progressData.GetDataName() + ")");
    return nullptr;
}

bool UpgradeCostsConfigurationData::CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const {
    const ImpulseBuyUpgradeSettings* row = ImpulseBuyRow(progressData);
    return row != nullptr && row->cards();
}

bool UpgradeCostsConfigurationData::CanImpulseBuySoftCurrencyForUpgrade(
    const IProgressData& progressData) const {
    const ImpulseBuyUpgradeSettings* row = ImpulseBuyRow(progressData);
    return row != nullptr && row->liquor();
}

UpgradeCostsConfigurationData::CostTable& UpgradeCostsConfigurationData::MutableTable(ItemRarity rarity,
                                                                                      UpgradeableType type) {
    // Reuses the const look-up so that reading and editing agree on which table a pair has. The
    // cast is valid because this method is itself non-const. Business with Legendary has no table
    // and throws.
    const CostTable* table = Table(rarity, type);
    if (table == nullptr)
        throw std::invalid_argument("no upgrade cost table for type " + std::to_string(int32_t(type)) +
                                    " and rarity " + std::to_string(int32_t(rarity)));
    return const_cast<CostTable&>(*table);
}

RarityImpulseBuyUpgradeSettings& UpgradeCostsConfigurationData::MutableImpulseBuySettings(
    UpgradeableType type) {
    switch (type) {
        case UpgradeableType::Business:
            return _businessImpulseBuyUpgradeSettings;
        case UpgradeableType::Character:
            return _characterImpulseBuyUpgradeSettings;
        case UpgradeableType::Costume:
            return _costumeImpulseBuyUpgradeSettings;
        case UpgradeableType::Repeater:
            return _repeaterImpulseBuyUpgradeSettings;
    }
    throw std::invalid_argument("no impulse-buy settings for type " + std::to_string(int32_t(type)));
}

}  // namespace Data::Configuration

void RegisterUpgradeCostsConfigurationType() {
    // The static initialiser runs its body on the first call alone. The cost records are
    // registered ahead of the asset whose fields use them.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        RegisterCostRecordTypes();
        Engine::Fields::Register<Data::Configuration::UpgradeCostsConfigurationData, Engine::Asset>(
            "UpgradeCostsConfigurationData",
            Data::Configuration::UpgradeCostsConfigurationData::SerialisedFields());
        return true;
    }();
    (void)once;
}
