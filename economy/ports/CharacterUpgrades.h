#pragma once
// The one upgrade of an owned character or repeater: the level goes up, the
// cost of the step is paid (cards, liquor and cash, or generic shards and
// liquor), the goals count it, listeners hear of it and a remote save is
// asked for. The economy's repeater record reaches it here, in the economy's
// own ports; the characters subsystem, which builds on the economy, implements
// and installs it.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

class AbstractCharacterData;
class IUpgradeCost;

// What the upgrade reads and changes of the upgraded item.
class CharacterUpgradeSubject {
public:
    virtual ~CharacterUpgradeSubject() = default;

    // The bound design data; null while unbound (then nothing is upgraded).
    virtual const AbstractCharacterData* upgradeData() const = 0;
    virtual int32_t upgradeLevel() = 0;
    virtual void SetUpgradeLevel(int32_t level) = 0;
    // The price of the step from the current level; null at the last level.
    virtual std::shared_ptr<const IUpgradeCost> NextUpgradeCost() = 0;
    // Raises the item's own upgraded event.
    virtual void RaiseUpgraded() = 0;
    // What the kind updates once the step is paid (business multipliers).
    virtual void HandleUpgradeComplete() = 0;
    // A hold on the item for the length of one upgrade: a listener of its
    // level or of the upgrade may drop the item's last owner, and the upgrade
    // still has to finish on it. Null when no shared owner holds the item.
    virtual std::shared_ptr<const void> KeepAlive() { return nullptr; }
};

class CharacterUpgrades {
public:
    virtual ~CharacterUpgrades() = default;

    // The installed upgrade; null when none is installed.
    static CharacterUpgrades* instance();
    static void SetInstance(CharacterUpgrades* upgrades);

    // One level up, paid unless free. The caller has checked that the player
    // can pay; a price that is no usable amount refuses the step (logged).
    virtual void Upgrade(CharacterUpgradeSubject& item, bool isFree) = 0;
};
