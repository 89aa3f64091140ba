#pragma once
// What the game reads of collectible design data and of the player's
// upgradeable items (businesses, characters, repeaters and costumes): their
// kind, rarity, names, cards, next upgrade cost and the upgrade itself. The
// upgrade dialogs and card views work on any item through IUpgradeable.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/ItemRarity.h"
#include "data/records/UpgradeableType.h"
#include "engine/Event.h"

class IUpgradeCost;
namespace Engine {
class Sprite;
}

class IProgressData {
public:
    virtual ~IProgressData() = default;
    virtual UpgradeableType GetAssociatedUpgradeableType() const = 0;
    virtual ItemRarity GetRarity() const = 0;
    // The data name and the card type; each the asset's own name when none is
    // set (a collectible data asset overrides both).
    virtual std::string GetDataName() const { return {}; }
    virtual std::string GetLegacyCardType() const { return {}; }
    // Whether a card of it may be given now (false, for example, for the
    // unlock of what the player owns), and whether the player owns it.
    virtual bool CanAwardCard() const { return false; }
    virtual bool IsUnlocked() const { return false; }
    // Whether the player may unlock it now.
    virtual bool CanUnlock() const { return false; }
    // The name the player sees; the data name unless a kind says otherwise.
    virtual std::string GetDisplayName() const { return GetDataName(); }
    // The icon shown for it; null when it has none.
    virtual std::shared_ptr<Engine::Sprite> GetDisplayIcon() const { return nullptr; }
};

// A run-time upgradeable item (an owned character, repeater, costume or
// business). The answers without a body here are those every item has; the
// others answer "nothing to upgrade" until the kind gives its own.
class IUpgradeable {
public:
    virtual ~IUpgradeable() = default;

    // Raised with the item after each of its upgrades; null for an item
    // without the event.
    virtual Engine::Subscribable<IUpgradeable&>* upgradedEvent() { return nullptr; }
    // Binds a record read from a save to its design data.
    virtual void Initialize() {}
    // The item's design data; null when it has none.
    virtual const IProgressData* GetDataAsset() const = 0;
    // The cards (or, for a generic-shard item, the generic shards) the player
    // holds towards its next upgrade.
    virtual int32_t GetNumberOfOwnedCards() { return 0; }
    // The price of the next upgrade (an UpgradeCosts or a ShardUpgradeCosts);
    // null at the last level.
    virtual std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() { return nullptr; }
    // Whether the next level grants a perk.
    virtual bool HasUpgradePerks() { return false; }
    virtual std::string GetDisplayName() { return {}; }
    virtual std::string GetDescription() { return {}; }
    // Its upgrade level, 1 when first owned.
    virtual int32_t GetUpgradeLevel() { return 1; }
    virtual ItemRarity GetRarity() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetCardSprite() { return nullptr; }
    virtual UpgradeableType GetUpgradeableType() const = 0;
    // One level up, paid from the player's cards, shards and currencies
    // unless free. The caller has checked that the player can pay.
    virtual void Upgrade(bool isFree) { (void)isFree; }
    // The premium-currency price of that many missing cards.
    virtual double GetZoltcoinCost(int32_t requiredCards) {
        (void)requiredCards;
        return 0;
    }
};
