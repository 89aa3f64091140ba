#pragma once
// Picks the upgrade-cost table of a kind and rarity among the twelve that a
// cost configuration holds under their design names: the core configuration
// and an event's cost configuration both do, and each names this its friend.
// Null for a pair without a table (businesses have no Legendary one); costumes
// share one table whatever their rarity.
//
// Threading: main thread.

#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/ItemRarity.h"
#include "data/records/UpgradeableType.h"

struct UpgradeCostTableChoice {
    template <class Holder>
    static const std::vector<UpgradeCosts>* Of(const Holder& holder, ItemRarity rarity,
                                               UpgradeableType type) {
        switch (type) {
            case UpgradeableType::Business:
                switch (rarity) {
                    case ItemRarity::Common:
                        return &holder._commonBusinessUpgradeCosts;
                    case ItemRarity::Rare:
                        return &holder._rareBusinessUpgradeCosts;
                    case ItemRarity::Epic:
                        return &holder._epicBusinessUpgradeCosts;
                    default:
                        return nullptr;
                }
            case UpgradeableType::Character:
                switch (rarity) {
                    case ItemRarity::Common:
                        return &holder._commonCharacterUpgradeCosts;
                    case ItemRarity::Rare:
                        return &holder._rareCharacterUpgradeCosts;
                    case ItemRarity::Epic:
                        return &holder._epicCharacterUpgradeCosts;
                    case ItemRarity::Legendary:
                        return &holder._legendaryCharacterUpgradeCosts;
                    default:
                        return nullptr;
                }
            case UpgradeableType::Repeater:
                switch (rarity) {
                    case ItemRarity::Common:
                        return &holder._commonRepeaterUpgradeCosts;
                    case ItemRarity::Rare:
                        return &holder._rareRepeaterUpgradeCosts;
                    case ItemRarity::Epic:
                        return &holder._epicRepeaterUpgradeCosts;
                    case ItemRarity::Legendary:
                        return &holder._legendaryRepeaterUpgradeCosts;
                    default:
                        return nullptr;
                }
            case UpgradeableType::Costume:
                return &holder._costumeUpgradeCosts;
            default:
                return nullptr;
        }
    }
};
