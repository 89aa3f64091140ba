#pragma once
// LockedCharacterUnlockedShardsCardDisplay: the character screen's card of a
// character unlocked with shards: its picture card, plus the shards held
// against the unlock's cost ("{0}/{1}" and a bar that pulses once enough are
// held), the shard kind's icon, and badges for new shards and an affordable
// unlock.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "characters/cards/CharacterListCards.h"
#include "engine/ui/Slider.h"

class PulseUI;
class Shard;
class ShardData;

class LockedCharacterUnlockedShardsCardDisplay : public UnlockedCostumeCardDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _cardCountText;
    Engine::ComponentReference<Engine::Slider> _cardCountProgressBar;
    Engine::ComponentReference<PulseUI> _cardCountPulseUI;
    Engine::NodeReference _newShardBadge;
    Engine::NodeReference _affordableBadge;
    Engine::ComponentReference<Engine::Image> _background;
    Engine::ComponentReference<Engine::Image> _shardIcon;

    using UnlockedCostumeCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data, Config config) override;
    // The shards held against the cost, the bar and its pulse, then the badges.
    void Refresh() override;
    void Cleanup() override;
    void SetNewNotificationState(bool state) override { SetNewShardNotificationState(state); }
    void SetAffordableNotificationState(bool state) override;
    void SetNewShardNotificationState(bool state);
    void UpdateNewNotificationState() override;
    void UpdateAffordableNotificationState();
    void UpdateProgressBarPulse();

    const std::shared_ptr<ShardData>& shardData() const { return _cachedShardData; }
    int32_t shardAmount() const { return _cachedShardAmount; }
    int32_t requiredShardAmount() const { return _cachedRequiredShardAmount; }

    // Whether the player's shards of a kind count as new; none installed: never.
    using NewShardQuery = std::function<bool(const Shard&)>;
    static NewShardQuery& isNewShard();

    static void RegisterType();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<ShardData> FindShardData() const;

    std::shared_ptr<ShardData> _cachedShardData;
    int32_t _cachedShardAmount = 0;
    int32_t _cachedRequiredShardAmount = 0;
};
