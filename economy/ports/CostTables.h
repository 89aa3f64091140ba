#pragma once
// The renovation cost tables of the player's content: what an upgradeable item
// costs at its next level, and whether what is missing for it may be bought
// with the premium currency.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>
#include <optional>

#include "data/records/CostRecords.h"
#include "data/records/ItemRarity.h"
#include "data/records/UpgradeableType.h"

class IProgressData;

class CostTables {
public:
    virtual ~CostTables() = default;

    // The running service; null when none is installed.
    static CostTables* instance();
    static void SetInstance(CostTables* service);

    // The renovation cost row of the content's cost tables; nothing when the
    // tables have no such row.
    virtual std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                        UpgradeableType type) const = 0;
    // Whether the missing cards, and the missing liquor, of the item's next
    // upgrade may be bought with the premium currency (false when the item's
    // type or rarity has no such settings).
    virtual bool CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const = 0;
    virtual bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const = 0;
};
