#pragma once
// A shard kind's static data (design data asset "ShardData"). The player's
// holdings are counted per shard type (Shards in the player's records); the
// kind's reward type says what the shards do: unlock one character or
// repeater, feed the shared generic pool, or count towards trunk openings.
//
// The unlock target and the icons live in the link block, so that this
// header needs nothing of the asset layer. What the data needs of the
// running game (the shards label of the UI texts) comes through an installed
// source; without it the label is "Shards".
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/IProgressData.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"

class AbstractCharacterData;

class ShardData : public Engine::Asset, public IProgressData {
public:
    struct Links;

    // What shards of a kind stand for.
    enum class RewardType : int32_t { None = 0, Unlock = 1, TrunkOpening = 2, Generic = 3 };
    // The shard type of the shared pool.
    static constexpr const char* GENERIC_SHARD_TYPE = "Generic";

    // The character or repeater the shards unlock, read on first use.
    class UnlockData {
    public:
        explicit UnlockData(ShardData& owner) : _owner(owner) {}
        std::shared_ptr<AbstractCharacterData> abstractCharacterData() const;
        bool IsAssigned() const;

    private:
        ShardData& _owner;
    };

    ShardData();
    ~ShardData() override;
    ShardData(const ShardData&) = delete;
    ShardData& operator=(const ShardData&) = delete;

    // Empty shard type and data name stand for the asset's own name.
    std::string _shardType;
    std::string _dataName;
    RewardType _rewardType = RewardType::Unlock;
    std::shared_ptr<Links> _links;

    RewardType rewardType() const { return _rewardType; }
    UnlockData unlockData() const { return UnlockData(const_cast<ShardData&>(*this)); }
    // The key holdings are counted under.
    std::string shardType() const { return _shardType.empty() ? OwnName() : _shardType; }

    // --- IProgressData ---
    // Every kind but Unlock; Unlock only while the player does not own its item.
    bool CanAwardCard() const override;
    // Shards are not unlocked themselves: both throw NotImplementedException.
    bool CanUnlock() const override;
    bool IsUnlocked() const override;
    // Generic: the shards label alone; else "{item} {label}".
    std::string GetDisplayName() const override;
    std::shared_ptr<Engine::Sprite> GetDisplayIcon() const override;
    std::shared_ptr<Engine::Sprite> GetSmallDisplayIcon() const;
    // Shards are counted by shard type.
    std::string GetLegacyCardType() const override { return shardType(); }
    std::string GetDataName() const override { return _dataName.empty() ? OwnName() : _dataName; }
    // Unlock: the item's rarity (Common without one); Generic: Epic; else Common.
    ItemRarity GetRarity() const override;
    // Throws NotImplementedException.
    UpgradeableType GetAssociatedUpgradeableType() const override;

    // Generic: the data name; TrunkOpening: "TrunkOpening"; Unlock: the
    // item's display name; None: empty.
    std::string GetItemDisplayName() const;
    bool IsShardForUnlock(const AbstractCharacterData& item) const;

    // Holds the unlock target (content built in code, tests).
    void SetUnlockTarget(std::shared_ptr<AbstractCharacterData> item);

    // The UI's shards label; none: "Shards".
    static void SetShardsLabelSource(std::function<std::string()> source);
    static std::string ShardsLabel();

private:
    std::string OwnName() const;
    std::shared_ptr<AbstractCharacterData> _heldTarget;
};
MOORFIELD_ENUM_FIELD(ShardData::RewardType);

// Registers "ShardData" (called by RegisterCharacterRecordTypes).
void RegisterShardDataType();
