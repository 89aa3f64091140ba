#pragma once
// The renovation cost tables of the player's content: what an upgradeable item
// costs at its next level.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>
#include <optional>

#include "characters/records/ItemRarity.h"
#include "data/records/CostRecords.h"
#include "data/records/UpgradeableType.h"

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
};
