/*
 * Drawn items become sequences that grant their reward at once, wait in a queue per owner and are
 * played by a coroutine task for that queue. The task asks the owner to present the head and waits
 * for the finished callback; separately, the burst's listeners take the sequence off the current
 * list and clear its offset. Sequences reach the service through a shared link that the destructor
 * empties, and code that may go on after the destructor checks a copied alive flag before it
 * touches members. Interrupting ends presentations but takes no reward back.
 */
#include "rewards/loot/GameLootService.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "economy/ports/Wallet.h"
#include "engine/Node.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/GameRewardGrants.h"

namespace {

using Moorfield::Core::Debug;
using Queue = std::deque<std::shared_ptr<LootSequence>>;

}  // namespace

// --- LootSequence -----------------------------------------------------------

std::shared_ptr<LootSequence> LootSequence::Made(std::shared_ptr<LootServiceLink> link,
                                                 ILootSequenceOwner* owner, double modifier,
                                                 int32_t itemCount, RewardQueueType position) {
    // The constructor is private, so make_shared cannot reach it; shared ownership is needed
    // because the sequence uses shared_from_this().
    std::shared_ptr<LootSequence> made(new LootSequence());
    made->_link = std::move(link);
    made->_owner = owner;
    // An owner that is a component is also held by a reference that goes null on its destruction;
    // any other owner is kept as a bare pointer and has to outlive its sequences.
    if (auto* object = dynamic_cast<Engine::Component*>(owner)) {
        made->_ownerObject = object;
        made->_ownerIsObject = true;
    }
    made->modifier = modifier;
    made->_itemAmount = itemCount;
    made->rewardQueueType = position;
    return made;
}

std::shared_ptr<LootSequence> LootSequence::ForItem(std::shared_ptr<LootServiceLink> link,
                                                    ILootSequenceOwner* owner, double modifier,
                                                    DrawnCrateItem drawn, int32_t itemCount,
                                                    RewardQueueType position) {
    std::shared_ptr<LootSequence> made = Made(std::move(link), owner, modifier, itemCount, position);
    made->_rewardItem = std::move(drawn.item);
    made->_rewardAmount = made->_rewardItem ? drawn.quantity : 0;
    made->Grant();
    return made;
}

std::shared_ptr<LootSequence> LootSequence::ForCash(std::shared_ptr<LootServiceLink> link,
                                                    ILootSequenceOwner* owner, double modifier, double cash,
                                                    int32_t itemCount, RewardQueueType position) {
    std::shared_ptr<LootSequence> made = Made(std::move(link), owner, modifier, itemCount, position);
    made->_rewardIsCash = true;
    made->_rewardAmount = cash;
    made->Grant();
    return made;
}

ILootSequenceOwner* LootSequence::owner() const {
    // The flag tells a destroyed component from an owner that never was one, whose reference is
    // empty from the start.
    if (_ownerIsObject && _ownerObject.Get() == nullptr)
        return nullptr;
    return _owner;
}

bool LootSequence::rewardIsCash() const {
    if (_rewardItem != nullptr)
        return _rewardItem->GetCrateContentType() == CrateContentType::Cash;
    return _rewardIsCash;
}

LootPorts LootSequence::Ports() const {
    const GameLootService* owning = service();
    // With the service gone the ports are empty, so wallet and offset work is skipped.
    return owning != nullptr ? owning->Ports() : LootPorts{};
}

// Currencies go through the wallet and open an offset, cards are rewarded under their display
// name, and the other kinds that are presented as loot reward themselves. A missing owner only
// leaves the labels empty; the reward is still granted.
void LootSequence::Grant() {
    ILootSequenceOwner* from = owner();
    const auto label = [from](std::string (ILootSequenceOwner::*text)()) {
        return from != nullptr ? (from->*text)() : std::string();
    };
    const CrateContentType type = _rewardItem ? _rewardItem->GetCrateContentType() : CrateContentType::Cash;
    if (!_rewardIsCash && _rewardItem == nullptr)
        return;
    UserDataCurrency currency = UserDataCurrency::None;
    if (_rewardIsCash || type == CrateContentType::Cash)
        currency = UserDataCurrency::Cash;
    else if (type == CrateContentType::Liquors)
        currency = UserDataCurrency::Liquor;
    else if (type == CrateContentType::ZoltCoins)
        currency = UserDataCurrency::ZoltCoins;

    if (currency != UserDataCurrency::None) {
        const double amount = _rewardAmount;
        // NaN fails every ordered comparison, so "amount < 0" alone would let it through. The
        // stored amount is zeroed so that rewardAmount() reports nothing granted.
        if (!std::isfinite(amount) || amount < 0) {
            Debug::LogError("[LootService] a reward that is no finite, non-negative amount is refused");
            _rewardAmount = 0;
            return;
        }
        const LootPorts ports = Ports();
        if (ports.wallet == nullptr || amount == 0)
            return;
        CurrencyChangeOptions options;
        options.sendTelvarEvent = true;
        options.source = label(&ILootSequenceOwner::GetSourceForTelvarEvent);
        options.itemType = label(&ILootSequenceOwner::GetItemTypeForTelvarEvent);
        options.itemName = label(&ILootSequenceOwner::GetItemNameForTelvarCurrencyEvent);
        options.itemCountPerPurchase = _itemAmount;
        // The coins in flight hold back what was granted, until they land.
        const double granted = GameRewardGrants::Over(ports.wallet, ports.cards)
                                   .GrantCurrency(currency, amount, options, UserDataContent::None);
        // The offset mirrors what the grant returned, not what was asked: if 100 is asked and 80
        // granted, the offset is -80. When nothing is granted, no group is opened and the id stays
        // -1.
        if (ports.offsets != nullptr && granted > 0)
            _currencyOffsetGroupId = ports.offsets->AddCurrencyOffset(currency, -granted, -1);
        return;
    }
    if (type == CrateContentType::Character || type == CrateContentType::Costume) {
        // Unlocks are presented by their own reveal, never as loot.
        Debug::LogError("[LootService] a character or costume item is not presented as loot; not granted");
        return;
    }
    if (type == CrateContentType::Card) {
        const IProgressData* progress = _rewardItem->GetProgressData();
        if (progress == nullptr) {
            Debug::LogError("[LootService] a card item without its card's data is not granted");
            return;
        }
        _rewardItem->RewardPlayer(
            _rewardAmount, label(&ILootSequenceOwner::GetSourceForTelvarEvent), progress->GetDisplayName(),
            label(&ILootSequenceOwner::GetItemTypeForTelvarEvent),
            label(&ILootSequenceOwner::GetItemNameForTelvarCardEvent), _itemAmount, UserDataContent::None);
        return;
    }
    _rewardItem->RewardPlayer(_rewardAmount, label(&ILootSequenceOwner::GetSourceForTelvarEvent),
                              label(&ILootSequenceOwner::GetSubSourceForTelvarEvent), "", "", _itemAmount,
                              UserDataContent::None);
}

void LootSequence::PlaySequence(std::function<void()> finished) {
    onFinished = std::move(finished);
    ILootSequenceOwner* presenter = owner();
    if (presenter == nullptr) {
        // The owner is gone: nothing presents it, so it ends at once.
        ClearAnyOffsets();
        InvokeOnFinished();
        return;
    }
    presenter->PlayLootSequence(shared_from_this());
}

void LootSequence::InterruptSequence() {
    // The hooks below may release the last outside reference to this sequence, so it holds itself
    // until the end.
    const std::shared_ptr<LootSequence> hold = shared_from_this();
    // Each hook is moved out and cleared before it runs, so a repeated or nested interrupt finds
    // it empty and does not run it twice.
    if (std::function<void()> presenter = std::move(_interruptPresenter)) {
        _interruptPresenter = nullptr;
        presenter();
    }
    if (!_nodesDropped) {
        _nodesDropped = true;
        std::vector<Engine::Ref<Engine::Node>> nodes = std::move(_nodes);
        _nodes.clear();
        for (const Engine::Ref<Engine::Node>& node : nodes)
            if (Engine::Node* alive = node.Get())
                Engine::Node::Destroy(alive);
    }
    if (std::function<void()> recycle = std::move(_recycleExplosion)) {
        _recycleExplosion = nullptr;
        recycle();
    }
    ClearAnyOffsets();
}

void LootSequence::ClearAnyOffsets() {
    if (_currencyOffsetGroupId == -1)
        return;
    const int32_t group = _currencyOffsetGroupId;
    // The id is forgotten before the call, so a group is cleared at most once, whichever of
    // landing, interrupt or missing owner comes first.
    _currencyOffsetGroupId = -1;
    if (CurrencyOffsets* offsets = Ports().offsets)
        offsets->ClearCurrencyOffset(group);
}

void LootSequence::AddNode(Engine::Node* node) {
    // After an interrupt no node is taken, as the list is destroyed only once and a late node
    // would stay in it.
    if (node == nullptr || _nodesDropped)
        return;
    for (const Engine::Ref<Engine::Node>& held : _nodes)
        if (held.Get() == node)
            return;
    _nodes.emplace_back(node);
}

std::function<void()> LootSequence::GetExplosionCompleteListener() {
    // The weak reference keeps a burst from prolonging the sequence's life; a callback that comes
    // after its end does nothing.
    return [weak = weak_from_this()] {
        if (const std::shared_ptr<LootSequence> sequence = weak.lock())
            sequence->OnExplosionComplete();
    };
}

std::function<void()> LootSequence::GetAllLootCollectedAction() {
    return [weak = weak_from_this()] {
        if (const std::shared_ptr<LootSequence> sequence = weak.lock())
            sequence->OnAllLootCollected();
    };
}

void LootSequence::OnExplosionComplete() {
    // The current list may hold the last reference, and the removal would then destroy the
    // sequence inside its own method.
    const std::shared_ptr<LootSequence> hold = shared_from_this();
    if (GameLootService* owning = service())
        owning->RemoveBreakpointSequenceData(hold);
}

void LootSequence::OnAllLootCollected() {
    ClearAnyOffsets();
}

// --- GameLootService --------------------------------------------------------

GameLootService::GameLootService() {
    _link->service = this;
}

// The flag falls first, so that code further up the call stack can tell the service is gone; then
// the tasks are stopped, and the link is emptied for sequences that live on.
GameLootService::~GameLootService() {
    *_alive = false;
    for (const auto& task : _tasks)
        if (task != nullptr && task->Running())
            task->Stop();
    _link->service = nullptr;
}

void GameLootService::PlayLootSequence(ILootSequenceOwner* owner, DrawnCrateItems items) {
    GenerateLootSequences(owner, items, 1, 1.0);
}

void GameLootService::PlayBreakpointSequence(ILootSequenceOwner* owner, DrawnCrateItems items, int32_t level,
                                             double breakpointModifier) {
    // The level travels as the item count and ends up in the itemCountPerPurchase of a currency
    // grant.
    GenerateLootSequences(owner, items, level, breakpointModifier);
}

void GameLootService::GenerateLootSequences(ILootSequenceOwner* owner, const DrawnCrateItems& items,
                                            int32_t itemCount, double modifier) {
    using Position = BreakpointSequenceData::RewardQueueType;
    const size_t n = items.size();
    size_t placed = 0;
    const std::shared_ptr<bool> alive = _alive;
    for (const DrawnCrateItem& drawn : items) {
        const std::shared_ptr<CrateItemDataBase>& item = drawn.item;
        if (item == nullptr)
            continue;
        const CrateContentType type = item->GetCrateContentType();
        if (type == CrateContentType::Character || type == CrateContentType::Costume) {
            // Unlocks are presented by their own reveal, never as loot.
            Debug::LogError("[LootService] a character or costume item is not presented as loot; left out");
            continue;
        }
        // With three items and none left out, the positions are Start at placed 0, Middle at 1 and
        // End at 2, because 2 + 1 == 3.
        Position position = Position::Middle;
        if (n == 1)
            position =
                isRepeaterSlot && isRepeaterSlot(owner) ? Position::NoMultiplierSingle : Position::Single;
        else if (placed == 0)
            position = Position::Start;
        else if (placed + 1 == n)
            position = Position::End;
        EnqueueBreakpointSequence(LootSequence::ForItem(_link, owner, modifier, drawn, itemCount, position));
        // An owner's first presentation runs inside the enqueue and may take the service down.
        if (!*alive)
            return;
        ++placed;
    }
}

void GameLootService::EnqueueBreakpointSequence(std::shared_ptr<LootSequence> sequence) {
    if (sequence == nullptr)
        return;
    ILootSequenceOwner* owner = sequence->owner();
    std::shared_ptr<Queue>& slot = _queued[owner];
    if (slot == nullptr)
        slot = std::make_shared<Queue>();
    const std::shared_ptr<Queue> queue = slot;
    queue->push_back(std::move(sequence));
    // The head stays queued while it plays, so a size above 1 means that a task already works on
    // this queue and will reach the new sequence; only the push that makes the size 1 starts a
    // task.
    if (queue->size() != 1)
        return;
    // Tasks that ended by themselves leave the list here.
    _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(),
                                [](const auto& task) { return task == nullptr || !task->Running(); }),
                 _tasks.end());
    auto task = Moorfield::Core::TaskManager::CreateTask(StartBreakpointSequence(queue));
    // Listed before Start(), because the first presentation can run inside that call and an
    // interrupt raised from it must find the task to stop.
    _tasks.push_back(task);
    task->Start();
}

Engine::Routine GameLootService::StartBreakpointSequence(std::shared_ptr<Queue> queue) {
    const std::shared_ptr<bool> alive = _alive;
    while (queue != nullptr && !queue->empty()) {
        const std::shared_ptr<LootSequence> head = queue->front();
        _current.push_back(head);
        // The flag is shared because the callback may be called after this coroutine's frame is
        // gone.
        const auto finished = std::make_shared<bool>(false);
        head->PlaySequence([finished] { *finished = true; });
        // An owner destroyed mid-presentation never ends it: its sequence ends
        // here and leaves the current list, so the count can still reach 0.
        while (!*finished && head->owner() != nullptr)
            co_yield nullptr;
        if (!*alive)
            co_return;
        if (head->owner() == nullptr) {
            head->InterruptSequence();
            RemoveBreakpointSequenceData(head);
        }
        // A NaN, infinite, zero or negative delay means no pause. The head stays queued through
        // the pause, so a sequence enqueued meanwhile joins this task and starts no second one.
        const double delay = sequenceDelay ? sequenceDelay() : 0;
        if (std::isfinite(delay) && delay > 0)
            co_yield Engine::WaitForSeconds{delay};
        if (!*alive)
            co_return;
        // The queue may have been emptied during the waits, and popping an empty deque is
        // undefined.
        if (!queue->empty() && queue->front() == head)
            queue->pop_front();
    }
}

void GameLootService::RemoveBreakpointSequenceData(const std::shared_ptr<LootSequence>& sequence) {
    if (sequence == nullptr)
        return;
    // Finding nothing is normal, since both the burst's listener and the routine may remove the
    // same sequence.
    const auto found = std::find(_current.begin(), _current.end(), sequence);
    if (found != _current.end())
        _current.erase(found);
}

int32_t GameLootService::GetBreakpointSequenceCount() const {
    // A playing sequence stands both in its queue and in the current list, so one playing alone
    // can give 2; the number tells busy from idle and is no count of rewards.
    size_t count = _current.size();
    for (const auto& [owner, queue] : _queued)
        if (queue != nullptr)
            count += queue->size();
    return int32_t(std::min<size_t>(count, size_t(INT32_MAX)));
}

void GameLootService::InterruptBreakpointSequences() {
    if (GetBreakpointSequenceCount() <= 0)
        return;
    const std::shared_ptr<bool> alive = _alive;
    // The tasks are stopped before anyone is told, so that no routine moves on to a next head
    // meanwhile.
    std::vector<std::shared_ptr<Moorfield::Core::TaskManager::TaskState>> tasks = std::move(_tasks);
    _tasks.clear();
    for (const auto& task : tasks)
        if (task != nullptr && task->Running())
            task->Stop();
    // Owners and sequences are told from copies: any of them may queue anew,
    // or drop the last hold on what raised it, while it is told.
    std::map<ILootSequenceOwner*, std::shared_ptr<Queue>> queued = std::move(_queued);
    _queued.clear();
    for (const auto& entry : queued) {
        const std::shared_ptr<Queue>& queue = entry.second;
        if (queue == nullptr)
            continue;
        const Queue sequences = *queue;
        queue->clear();
        // An idle queue's owner may be gone; a sequence knows whether its owner lives.
        ILootSequenceOwner* live = sequences.empty() ? nullptr : sequences.front()->owner();
        if (live != nullptr)
            live->InterruptBreakpointSequence();
        // Sequences that have not played yet are included, because a currency's offset has been
        // open since its grant.
        for (const std::shared_ptr<LootSequence>& sequence : sequences)
            sequence->InterruptSequence();
        if (!*alive)
            return;
    }
    std::vector<std::shared_ptr<LootSequence>> current = std::move(_current);
    _current.clear();
    // A head already interrupted in the loop above can come up again here, with its hooks, nodes
    // and offset already taken. Others stand only in this list, their queue having moved on before
    // their burst was over.
    for (const std::shared_ptr<LootSequence>& sequence : current)
        sequence->InterruptSequence();
}

void GameLootService::ClearExistingSequences() {
    _tasks.clear();
    // The queues are emptied as well as dropped from the map, because a routine keeps its own hold
    // on its queue and could go on playing it. No owner or sequence is told here.
    for (auto& [owner, queue] : _queued)
        if (queue != nullptr)
            queue->clear();
    _queued.clear();
    _current.clear();
}
