#pragma once
// The loot presentation queue: each reward item becomes one sequence, granted
// when it is made (a currency also opens a display offset of minus the
// amount, so the HUD shows the old balance until the presentation lands).
// Sequences queue per owner; an owner plays its sequences one after another
// in a frame-stepped task while different owners play side by side.
//
// A sequence stays in the current list from its start until its
// presentation reaches the HUD, so the count reaches 0 only when every queue
// is empty and everything has landed.
//
// Threading: main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "economy/ports/LootService.h"
#include "economy/records/BreakpointSequenceData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "rewards/loot/LootTypes.h"

class GameLootExplosion;
struct BreakpointRewardHud;
class GameLootService;
class ILootSequenceOwner;
namespace Engine {
class Node;
}

// How a sequence reaches its service; the service forgets itself here when it goes.
struct LootServiceLink {
    GameLootService* service = nullptr;
};

class LootSequence final : public BreakpointSequenceData, public std::enable_shared_from_this<LootSequence> {
public:
    // An item's sequence: the amount is the quantity drawn for it.
    static std::shared_ptr<LootSequence> ForItem(std::shared_ptr<LootServiceLink> link,
                                                 ILootSequenceOwner* owner, double modifier,
                                                 DrawnCrateItem drawn, int32_t itemCount,
                                                 RewardQueueType position);
    // A bare cash amount's sequence.
    static std::shared_ptr<LootSequence> ForCash(std::shared_ptr<LootServiceLink> link,
                                                 ILootSequenceOwner* owner, double modifier, double cash,
                                                 int32_t itemCount, RewardQueueType position);
    // The service that made it; null once that service is gone.
    GameLootService* service() const { return _link != nullptr ? _link->service : nullptr; }

    // Null once an owner that is a scene component is destroyed.
    ILootSequenceOwner* owner() const;
    const std::shared_ptr<CrateItemDataBase>& rewardItem() const { return _rewardItem; }
    // The amount granted (0 when the amount was refused).
    double rewardAmount() const { return _rewardAmount; }
    bool rewardIsCash() const;
    int32_t itemAmount() const { return _itemAmount; }
    int32_t currencyOffsetGroupId() const { return _currencyOffsetGroupId; }
    RewardQueueType rewardQueuePosition() const { return rewardQueueType; }

    // Stores the finished callback and asks the owner to present the sequence.
    void PlaySequence(std::function<void()> onFinished);
    // Cuts the presentation short: the presenter's and the burst's interrupt
    // hooks run, the nodes go, the offset clears. Safe to repeat; the reward stays.
    void InterruptSequence();
    void ClearAnyOffsets();
    void AddNode(Engine::Node* node);
    // What interrupting the presenter (or the burst) does.
    void AddReward(std::function<void()> interruptPresenter) {
        _interruptPresenter = std::move(interruptPresenter);
    }
    void TrackExplosion(std::function<void()> recycleNow) { _recycleExplosion = std::move(recycleNow); }
    // Callbacks for the burst: spreading over (leaves the current list), all landed (clears the offset).
    std::function<void()> GetExplosionCompleteListener();
    std::function<void()> GetAllLootCollectedAction();
    void OnExplosionComplete();
    void OnAllLootCollected();

private:
    // A sequence of the owner with what both kinds share set.
    static std::shared_ptr<LootSequence> Made(std::shared_ptr<LootServiceLink> link,
                                              ILootSequenceOwner* owner, double modifier, int32_t itemCount,
                                              RewardQueueType position);

    LootSequence() = default;
    void Grant();
    LootPorts Ports() const;

    std::shared_ptr<LootServiceLink> _link;
    ILootSequenceOwner* _owner = nullptr;
    Engine::Ref<Engine::Component> _ownerObject;
    bool _ownerIsObject = false;
    std::shared_ptr<CrateItemDataBase> _rewardItem;
    bool _rewardIsCash = false;
    int32_t _itemAmount = 1;
    double _rewardAmount = 0;
    bool _nodesDropped = false;
    std::vector<Engine::Ref<Engine::Node>> _nodes;
    std::function<void()> _interruptPresenter;
    std::function<void()> _recycleExplosion;
    int32_t _currencyOffsetGroupId = -1;
};

// Installed by the boot (LootService::SetInstance); it does not install itself.
class GameLootService final : public LootService {
public:
    GameLootService();
    ~GameLootService() override;
    GameLootService(const GameLootService&) = delete;
    GameLootService& operator=(const GameLootService&) = delete;

    void PlayLootSequence(ILootSequenceOwner* owner, DrawnCrateItems items) override;
    void PlayBreakpointSequence(ILootSequenceOwner* owner, DrawnCrateItems items, int32_t level,
                                double breakpointModifier) override;
    void GenerateLootSequences(ILootSequenceOwner* owner, const DrawnCrateItems& items, int32_t itemCount,
                               double modifier);
    void EnqueueBreakpointSequence(std::shared_ptr<LootSequence> sequence);
    void RemoveBreakpointSequenceData(const std::shared_ptr<LootSequence>& sequence);
    int32_t GetBreakpointSequenceCount() const override;
    void InterruptBreakpointSequences() override;
    void ClearExistingSequences() override;

    const std::vector<std::shared_ptr<LootSequence>>& currentSequences() const { return _current; }

    // Where the grants go; none by default.
    std::function<LootPorts()> ports;
    LootPorts Ports() const { return ports ? ports() : LootPorts{}; }
    // The burst the map's presentations use; none by default.
    GameLootExplosion* explosion = nullptr;
    // What the reward badges ask of the HUD; none by default (cards and shards
    // then leave the current list at once and liquor bursts like cash).
    std::shared_ptr<const BreakpointRewardHud> presenters;
    // Seconds between two sequences of one owner (the map configuration's); none by default.
    std::function<double()> sequenceDelay;
    // Whether the owner is a map repeater slot (its single item shows no multiplier).
    std::function<bool(ILootSequenceOwner*)> isRepeaterSlot;

private:
    using Queue = std::deque<std::shared_ptr<LootSequence>>;
    Engine::Routine StartBreakpointSequence(std::shared_ptr<Queue> queue);

    std::map<ILootSequenceOwner*, std::shared_ptr<Queue>> _queued;
    std::vector<std::shared_ptr<LootSequence>> _current;
    std::vector<std::shared_ptr<Moorfield::Core::TaskManager::TaskState>> _tasks;
    std::shared_ptr<LootServiceLink> _link = std::make_shared<LootServiceLink>();
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
