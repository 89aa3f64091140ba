#pragma once
// The small records of the core configuration's cost and progression tables:
// upgrade and unlock costs, impulse-buy permissions, customer thresholds,
// random-card weightings, HUD button unlock rules and unlock card rewards.
// Each is plain design data with private fields and read-only properties; the
// asset that holds a record owns it and callers share it by reference.
//
// Threading: main thread.

#include <cstdint>
#include <vector>

#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "data/records/ScreenID.h"
#include "engine/Fields.h"

// The common result of the upgrade-cost queries of upgradeable items: a row of
// the core configuration's tables, or a shard-upgrade entry of a repeater.
class IUpgradeCost {
public:
    virtual ~IUpgradeCost() = default;
};

// The cost of one upgrade level: cards of the upgraded item, liquor and cash.
class UpgradeCosts : public Engine::Record, public IUpgradeCost {
#define MOORFIELD_UPGRADE_COSTS(F, H, P) \
    F(int32_t, _cards, cards, 0)         \
    F(double, _liquor, liquor, 0.0)      \
    F(double, _cash, cash, 0.0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_UPGRADE_COSTS)

public:
    UpgradeCosts() = default;
    UpgradeCosts(int32_t cards, double liquor, double cash) : _cards(cards), _liquor(liquor), _cash(cash) {}
    // A new record with the values of `other`.
    UpgradeCosts Copy(const UpgradeCosts& other) const {
        return UpgradeCosts(other);
    }
};

// Shards needed to unlock a character or repeater.
class UnlockCosts : public Engine::Record {
#define MOORFIELD_UNLOCK_COSTS(F, H, P) F(int32_t, _shards, shards, 0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_UNLOCK_COSTS)

public:
    UnlockCosts() = default;
    explicit UnlockCosts(int32_t shards) : _shards(shards) {}
};

class RarityUnlockCosts : public Engine::Record {
#define MOORFIELD_RARITY_UNLOCK_COSTS(F, H, P)              \
    F(UnlockCosts, _commonUnlockCosts, commonUnlockCosts, ) \
    F(UnlockCosts, _rareUnlockCosts, rareUnlockCosts, )     \
    F(UnlockCosts, _epicUnlockCosts, epicUnlockCosts, )     \
    F(UnlockCosts, _legendaryUnlockCosts, legendaryUnlockCosts, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RARITY_UNLOCK_COSTS)
};

// The cost of a shard upgrade of a repeater.
class ShardUpgradeCosts : public Engine::Record, public IUpgradeCost {
#define MOORFIELD_SHARD_UPGRADE_COSTS(F, H, P) \
    F(int32_t, _shards, shards, 0)             \
    F(int32_t, _liquor, liquor, 0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_SHARD_UPGRADE_COSTS)
};

// Whether missing cards, and missing liquor, may be bought with premium
// currency during an upgrade.
class ImpulseBuyUpgradeSettings : public Engine::Record {
#define MOORFIELD_IMPULSE_BUY_UPGRADE_SETTINGS(F, H, P) \
    F(bool, _cards, cards, false)                       \
    F(bool, _liquor, liquor, false)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_IMPULSE_BUY_UPGRADE_SETTINGS)

public:
    ImpulseBuyUpgradeSettings() = default;
    ImpulseBuyUpgradeSettings(bool cards, bool liquor) : _cards(cards), _liquor(liquor) {}
    ImpulseBuyUpgradeSettings Copy(const ImpulseBuyUpgradeSettings& other) const {
        return ImpulseBuyUpgradeSettings(other);
    }
};

class RarityImpulseBuyUpgradeSettings : public Engine::Record {
#define MOORFIELD_RARITY_IMPULSE_BUY_UPGRADE_SETTINGS(F, H, P)                                        \
    F(ImpulseBuyUpgradeSettings, _commonImpulseBuyUpgradeSettings, commonImpulseBuyUpgradeSettings, ) \
    F(ImpulseBuyUpgradeSettings, _rareImpulseBuyUpgradeSettings, rareImpulseBuyUpgradeSettings, )     \
    F(ImpulseBuyUpgradeSettings, _epicImpulseBuyUpgradeSettings, epicImpulseBuyUpgradeSettings, )     \
    F(ImpulseBuyUpgradeSettings, _legendaryImpulseBuyUpgradeSettings, legendaryImpulseBuyUpgradeSettings, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RARITY_IMPULSE_BUY_UPGRADE_SETTINGS)

public:
    // A new record whose four entries are copies of the entries of `other`.
    RarityImpulseBuyUpgradeSettings Copy(const RarityImpulseBuyUpgradeSettings& other) const;
};

// The business level from which one more customer is shown.
class CustomerThresholds : public Engine::Record {
#define MOORFIELD_CUSTOMER_THRESHOLDS(F, H, P) F(int32_t, _threshold, threshold, 0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CUSTOMER_THRESHOLDS)

public:
    CustomerThresholds() = default;
    explicit CustomerThresholds(int32_t threshold) : _threshold(threshold) {}
};

// The weighting parameters of one rarity for random cards; the random-card
// picker reads them.
class RandomCardWeighting : public Engine::Record {
#define MOORFIELD_RANDOM_CARD_WEIGHTING(F, H, P)  \
    F(float, _baseWeight, baseWeight, 0.0f)       \
    F(float, _aboveWeight, aboveWeight, 0.0f)     \
    F(float, _belowWeight, belowWeight, 0.0f)     \
    F(float, _aboveRampRate, aboveRampRate, 0.0f) \
    F(float, _belowRampRate, belowRampRate, 0.0f) \
    F(float, _curveDegree, curveDegree, 0.0f)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RANDOM_CARD_WEIGHTING)

public:
    RandomCardWeighting Copy(const RandomCardWeighting& other) const {
        return RandomCardWeighting(other);
    }
};

// The unlock rule of one HUD screen button.
class HudButtonSettings : public Engine::Record {
#define MOORFIELD_HUD_BUTTON_SETTINGS(F, H, P)                  \
    F(ScreenID, _screenId, screenId, ScreenID::BusinessUpgrade) \
    F(int32_t, _unlockSeason, unlockSeason, 0)                  \
    F(int32_t, _completedGoalsRequired, completedGoalsRequired, 0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_HUD_BUTTON_SETTINGS)
};

// The cards granted with a newly unlocked character of a rarity.
class CharacterUnlockCardReward : public Engine::Record {
#define MOORFIELD_CHARACTER_UNLOCK_CARD_REWARD(F, H, P) \
    F(ItemRarity, _rarity, rarity, ItemRarity::None)    \
    F(int32_t, _cardCount, cardCount, 0)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CHARACTER_UNLOCK_CARD_REWARD)
};

// Registers the records above with the field registry. Idempotent.
void RegisterCostRecordTypes();
