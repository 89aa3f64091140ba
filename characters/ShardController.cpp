/*
 * Offers to unlock a character once enough shards have been gathered. A shard gain that reaches
 * the required number queues a sequence; the sequence starts a task that waits for a suitable
 * moment, and the task then opens the dialog. Every path through the offer has to call
 * onSequenceEnd, which tells the sequence service that this entry is finished. The queued work
 * doesn't use the controller, so it can outlive it.
 */
#include "characters/ShardController.h"

#include <utility>

#include "app/SequenceService.h"
#include "characters/ShardUtilities.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "economy/records/ShardData.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

bool MayOfferNow() {
    const ShardUtilities::Services& services = ShardUtilities::services();
    return services.ContentMode() == UserDataContent::Permanent && services.SafeForInterruption();
}

}  // namespace

ShardController::ShardController(const std::shared_ptr<UserData>& user) {
    const std::shared_ptr<Shards> shards = user != nullptr ? user->shards() : nullptr;
    if (shards == nullptr) {
        Debug::LogWarning("[ShardController] no player record; no unlock offers");
        return;
    }
    _shards = shards;
    // The callback captures this, so the subscription is kept in a member and dropped by Reset.
    _added = shards->onShardAdded.Subscribe(
        [this](Shard& shard, int32_t added, bool isNew) { HandleShardAdded(shard, added, isNew); });
}

ShardController::~ShardController() = default;

void ShardController::Reset() {
    _added = {};
    _shards.reset();
}

void ShardController::HandleShardAdded(Shard& shard, int32_t added, bool) {
    const std::string shardType = shard.shardType();
    const std::shared_ptr<ShardData> data = ShardUtilities::GetShardData(shardType);
    // Shards with any other reward type never lead to an offer here.
    if (data == nullptr || data->rewardType() != ShardData::RewardType::Unlock)
        return;
    const int64_t cost = ShardUtilities::GetRequiredShards(*data, nullptr);
    const int64_t now = shard.amount();
    // The amount already includes the gain, so subtracting it gives the earlier total. The sum is
    // done in 64 bits to keep it from overflowing.
    const int64_t before = now - int64_t(added);
    // Holds only for the gain that crosses the cost. With a cost of 50, going from 40 to 60 makes
    // an offer, while a further 5 starts from 60 and makes none.
    if (!(before < cost && now >= cost))
        return;
    SequenceService* sequences = ShardUtilities::services().Sequences();
    if (sequences == nullptr) {
        Debug::LogWarning("[ShardController] no sequence service; the unlock offer of " + shardType +
                          " waits");
        return;
    }
    ++_offersQueued;
    // Captures the shard type by value and not this, since the sequence may run long after this
    // call has returned.
    sequences->QueueSequence(
        [shardType](std::function<void()> onSequenceEnd) {
            Moorfield::Core::TaskManager::CreateTask(OfferWhenSafe(shardType, std::move(onSequenceEnd)))
                ->Start();
        },
        kOfferTimeoutSeconds);
}

// Both parameters are taken by value: the coroutine keeps its own copies across each yield, where
// references to the caller's objects could dangle.
Engine::Routine ShardController::OfferWhenSafe(std::string shardType, std::function<void()> onSequenceEnd) {
    // Checked again on each resume. No yield lies between the passing check and Offer, so the
    // offer is made in the same step.
    while (!MayOfferNow())
        co_yield nullptr;
    Offer(shardType, std::move(onSequenceEnd));
}

void ShardController::Offer(const std::string& shardType, std::function<void()> onSequenceEnd) {
    // Data and eligibility are looked up afresh, because the shards or the unlock may have changed
    // while the offer was waiting.
    const std::shared_ptr<ShardData> data = ShardUtilities::GetShardData(shardType);
    ScreenManager* screens = ShardUtilities::services().Screens();
    if (screens == nullptr ||
        !ShardUtilities::CanAwardUnlock(data.get(), UserDataContent::Permanent, nullptr)) {
        onSequenceEnd();
        return;
    }
    // One end for the sequence, whichever way the offer goes.
    auto end = std::make_shared<std::function<void()>>(std::move(onSequenceEnd));
    // Copies of this callback share one holder. The function is moved out and the holder emptied
    // before the call, so a second or nested call does nothing.
    auto endOnce = [end] {
        if (!*end)
            return;
        const std::function<void()> call = std::move(*end);
        *end = nullptr;
        call();
    };
    screens->ShowDialogAsync(UnlockReadyDialog::DIALOG_NAME, true, false,
                             [shardType, data, endOnce](Engine::Component* component) {
                                 auto* dialog = dynamic_cast<UnlockReadyDialog*>(component);
                                 if (dialog == nullptr) {
                                     // The dialog didn't open as expected, so no listener will be
                                     // attached and the sequence has to be ended here.
                                     endOnce();
                                     return;
                                 }
                                 // Shared by the two listeners below, so the closing one can tell
                                 // an accepted offer from a dismissed one.
                                 auto unlocking = std::make_shared<bool>(false);
                                 dialog->Setup(ShardUtilities::GetShard(shardType), nullptr);
                                 (void)dialog->OnUnlock
                                     .Subscribe([dialog, data, unlocking, endOnce] {
                                         *unlocking = true;
                                         // The flag is set before closing, so the closed listener
                                         // leaves the sequence open and AwardUnlock gets to end
                                         // it.
                                         dialog->Close();
                                         ShardUtilities::AwardUnlock(data, UserDataContent::Permanent,
                                                                     nullptr, endOnce);
                                     })
                                     .Release();
                                 (void)dialog->onClosed
                                     .Subscribe([unlocking, endOnce](DialogBase*) {
                                         // Dismissed without unlocking: no award will follow, so
                                         // the sequence ends here.
                                         if (!*unlocking)
                                             endOnce();
                                     })
                                     .Release();
                             });
}
