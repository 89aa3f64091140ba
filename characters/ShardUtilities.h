#pragma once
// ShardUtilities: the player's shards as the game asks about them: holdings
// per shard type, the unlock cost of a character or repeater, whether the
// unlock may be granted, the unlock itself (with the leftover shards of the
// kind turned into cards of the new item) and the unlock offer.
//
// The unlock hands its completion to two reporters, the reveal and the
// collectors-unlock tutorial step, and calls it once, after both reported.
//
// What it uses of the running game is handed in once at set-up (services());
// each one left empty means "none": no game data (no shard data, no costs),
// no sequence queue, no dialogs, the permanent game, a reveal and a tutorial
// that report at once, kDefaultShardsPerCard shards to a card, no grants.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/records/ConversionResult.h"
#include "data/records/UserDataContent.h"
#include "economy/records/ShardData.h"

class AbstractCharacterData;
class CharacterReveals;
class CollectorsUnlockTutorial;
class DataManager;
class RewardGrants;
class ScreenManager;
class SequenceService;
class Shard;

// One unlock as a card shows it: what it unlocks, with which shards, how many
// it takes and how many are held.
struct ShardReward {
    std::shared_ptr<AbstractCharacterData> dataObject;
    ShardData::RewardType rewardType = ShardData::RewardType::None;
    int32_t requiredAmount = 0;
    int32_t amount = 0;
};

class ShardUtilities {
public:
    static constexpr int32_t kDefaultShardsPerCard = 10;

    using Completion = std::function<void()>;

    // --- holdings ---
    static std::vector<std::shared_ptr<Shard>> GetShardList();
    static std::shared_ptr<Shard> GetShard(const std::string& shardType);
    static std::shared_ptr<Shard> GetShard(const ShardData& shardData);
    // 0 without an entry or a loaded player.
    static int32_t GetShardAmount(const std::string& shardType);
    // The first loaded shard data of that shard type; null when none.
    static std::shared_ptr<ShardData> GetShardData(const std::string& shardType);
    static std::shared_ptr<ShardData> GetShardData(Shard& shard);
    static int32_t NonZeroDistinctCount();

    // --- costs ---
    // Marked for generic shards, or unlocked by shard data of its own.
    static bool IsShardCharacter(AbstractCharacterData& item);
    // Generic: the item's generic cost (throws NotImplementedException
    // without an item); Unlock: the core configuration's cost of the unlock
    // item's rarity (0, logged, for a rarity without one); others throw.
    static int32_t GetRequiredShards(const ShardData& shardData, const AbstractCharacterData* item);
    static bool CanAfford(const ShardData* shardData, const AbstractCharacterData* item);
    static bool CanAfford(const ShardReward& reward) { return reward.amount >= reward.requiredAmount; }
    static std::vector<ShardReward> GetShardRewards(const ShardData& shardData,
                                                    std::shared_ptr<AbstractCharacterData> item);

    // --- the unlock ---
    static bool CanAwardUnlock(const ShardData* shardData, UserDataContent content,
                               const std::shared_ptr<AbstractCharacterData>& repeater);
    static void AwardUnlock(const std::shared_ptr<ShardData>& shardData, UserDataContent content,
                            const std::shared_ptr<AbstractCharacterData>& repeater, Completion completion);
    // Offers the unlock in "UnlockReadyDialog" when it may be granted.
    static void ShowUnlockPopUp(const std::shared_ptr<Shard>& shard,
                                const std::shared_ptr<ShardData>& shardData,
                                const std::shared_ptr<AbstractCharacterData>& repeater,
                                Completion completion);

    // --- leftovers ---
    static std::optional<ConversionResult> ConvertRemainingShardsToCards(
        const std::shared_ptr<ShardData>& shardData);
    static std::vector<std::shared_ptr<ShardData>> GetShardsRequiringConversion();
    // ceil(shards / per card); shardsPerCard below 1 counts as 1.
    static int32_t CardsForShards(int32_t shards, int32_t shardsPerCard);

    // --- what the set-up hands in ---
    struct Services {
        std::function<const DataManager*()> data;
        std::function<SequenceService*()> sequences;
        std::function<ScreenManager*()> screens;
        // The player's content mode; none: Permanent.
        std::function<UserDataContent()> contentMode;
        // Whether a pop-up may interrupt the screen now; none: it may.
        std::function<bool()> safeForInterruption;
        CharacterReveals* reveals = nullptr;
        CollectorsUnlockTutorial* tutorial = nullptr;
        // Shards that make one card (the crate fallback's equation).
        std::function<int32_t()> shardsPerCard;
        // Clears the new-shard badge of an entry.
        std::function<void(Shard&)> resetNewShardFlag;
        // The one way rewards are granted (the leftover shards' cards); none:
        // no cards are given and the shards stay.
        std::shared_ptr<RewardGrants> grants;

        const DataManager* Data() const { return data ? data() : nullptr; }
        SequenceService* Sequences() const { return sequences ? sequences() : nullptr; }
        ScreenManager* Screens() const { return screens ? screens() : nullptr; }
        UserDataContent ContentMode() const {
            return contentMode ? contentMode() : UserDataContent::Permanent;
        }
        bool SafeForInterruption() const { return !safeForInterruption || safeForInterruption(); }
    };
    static Services& services();
};
