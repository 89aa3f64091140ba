/*
 * Reads the player's shard holdings and costs from the live records and carries out unlocks paid
 * with them. Nothing is cached: queries go through UserData::current() or services() again, so
 * without a loaded player holdings read as empty, null or zero. ShowUnlockPopUp offers an unlock
 * and AwardUnlock performs it, both gated by CanAwardUnlock. AwardUnlock adds the item, then takes
 * the cost, then has ConvertRemainingShardsToCards spend what is left. That order matters: a
 * refused add must cost nothing, and the conversion needs the item to be owned already.
 */
#include "characters/ShardUtilities.h"

#include <limits>
#include <memory>
#include <utility>

#include "app/SequenceService.h"
#include "characters/Character.h"
#include "characters/ports/CharacterReveals.h"
#include "characters/ports/CollectorsUnlockTutorial.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"
#include "player/ports/RewardGrants.h"
#include "player/records/Cards.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

constexpr const char* kTag = "[ShardUtilities] ";
// A cost that no holding reaches: what a missing or unreadable cost counts as.
constexpr int32_t kUnreachableCost = std::numeric_limits<int32_t>::max();

std::shared_ptr<Shards> PlayerShards() {
    const std::shared_ptr<UserData> user = UserData::current();
    return user != nullptr ? user->shards() : nullptr;
}

// Turns a throwing lookup into null plus a warning, so callers need one null check and no try
// block of their own.
std::shared_ptr<UserProgressData> ProgressOf(UserDataContent content) {
    try {
        return UserData::GetUserProgressDataFromContent(content);
    } catch (const std::exception& error) {
        Debug::LogWarning(std::string(kTag) + "no progress record for the content: " + error.what());
        return nullptr;
    }
}

// CanAwardUnlock negates this result, so answering true after an exception refuses the unlock and
// leaves the shards alone.
bool IsOwned(UserProgressData& progress, const AbstractCharacterData& item) {
    try {
        return progress.HasUnlockedAbstractCharacter(item);
    } catch (const std::exception& error) {
        Debug::LogError(std::string(kTag) + item.name + ": " + error.what());
        return true;  // an item of no known kind is never unlocked from shards
    }
}

// Calls the completion once, after each of `reporters` reporters has reported once.
class CompletionAfterAll {
public:
    // The count must equal the number of reporters that will really report. With one too many the
    // completion never runs; with one too few it runs early.
    CompletionAfterAll(int reporters, std::function<void()> completion)
        : _state(std::make_shared<State>(State{reporters, std::move(completion)})) {}

    // Each call makes a reporter with a flag of its own, while copies of one reporter share that
    // flag. With two reporters, calling the first twice lowers the count from 2 to 1 only once;
    // the second brings it to 0 and runs the completion.
    std::function<void()> Reporter() const {
        auto reported = std::make_shared<bool>(false);
        return [state = _state, reported] {
            if (*reported)
                return;
            *reported = true;
            // The count goes down even when the completion is empty, so a caller may pass none.
            if (--state->waiting > 0 || !state->completion)
                return;
            // Held: the completion may drop whatever holds this reporter.
            const std::function<void()> completion = std::move(state->completion);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly
            // before the call. Code that re-enters through the completion then finds nothing left
            // to run.
            state->completion = nullptr;
            completion();
        };
    }

private:
    // Shared on the heap because the reporters may be called long after the CompletionAfterAll
    // that made them, a local in AwardUnlock, has gone out of scope.
    struct State {
        int waiting;
        std::function<void()> completion;
    };
    std::shared_ptr<State> _state;
};

}  // namespace

ShardUtilities::Services& ShardUtilities::services() {
    return Engine::Wired<Services>("characters");
}

std::vector<std::shared_ptr<Shard>> ShardUtilities::GetShardList() {
    const std::shared_ptr<Shards> shards = PlayerShards();
    return shards != nullptr ? shards->listShards() : std::vector<std::shared_ptr<Shard>>{};
}

std::shared_ptr<Shard> ShardUtilities::GetShard(const std::string& shardType) {
    const std::shared_ptr<Shards> shards = PlayerShards();
    return shards != nullptr ? shards->Find(shardType) : nullptr;
}

std::shared_ptr<Shard> ShardUtilities::GetShard(const ShardData& shardData) {
    return GetShard(shardData.shardType());
}

int32_t ShardUtilities::GetShardAmount(const std::string& shardType) {
    const std::shared_ptr<Shard> shard = GetShard(shardType);
    return shard != nullptr ? shard->amount() : 0;
}

std::shared_ptr<ShardData> ShardUtilities::GetShardData(const std::string& shardType) {
    const DataManager* data = services().Data();
    if (data == nullptr)
        return nullptr;
    for (const std::shared_ptr<ShardData>& shard : data->allShardDatas())
        if (shard != nullptr && shard->shardType() == shardType)
            return shard;
    return nullptr;
}

std::shared_ptr<ShardData> ShardUtilities::GetShardData(Shard& shard) {
    return GetShardData(shard.shardType());
}

// Counts kinds, not shards: holdings of 5, 0 and 2 give 2.
int32_t ShardUtilities::NonZeroDistinctCount() {
    int32_t count = 0;
    for (const std::shared_ptr<Shard>& shard : GetShardList())
        if (shard != nullptr && shard->amount() > 0)
            ++count;
    return count;
}

bool ShardUtilities::IsShardCharacter(AbstractCharacterData& item) {
    return item.ShardType() == ShardData::RewardType::Generic || item.shardData() != nullptr;
}

// The item is read only for Generic shards; for Unlock shards the target comes from the shard
// data, so callers may pass null. An unusable cost becomes kUnreachableCost rather than 0, because
// CanAfford tests held >= cost and a cost of 0 would give the item away.
int32_t ShardUtilities::GetRequiredShards(const ShardData& shardData, const AbstractCharacterData* item) {
    switch (shardData.rewardType()) {
        case ShardData::RewardType::Generic: {
            if (item == nullptr)
                throw Engine::NotImplementedException("ShardUtilities: a generic unlock cost needs its item");
            const int32_t cost = item->GenericShardUnlockCost().shards();
            if (cost < 0) {
                Debug::LogError(std::string(kTag) + item->name + ": a negative generic unlock cost");
                return kUnreachableCost;
            }
            return cost;
        }
        case ShardData::RewardType::Unlock: {
            const std::shared_ptr<AbstractCharacterData> target =
                shardData.unlockData().abstractCharacterData();
            const DataManager* data = services().Data();
            const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
            // A missing target, missing game data and a rarity without costs all end as null here
            // and share the error path below.
            const UnlockCosts* costs =
                target != nullptr && core != nullptr ? core->GetUnlockCostsByRarity(*target) : nullptr;
            if (costs == nullptr || costs->shards() < 0) {
                Debug::LogError(std::string(kTag) + shardData.name + ": no usable unlock cost for its item");
                return kUnreachableCost;
            }
            return costs->shards();
        }
        // These kinds are listed instead of using a default, so a compiler that warns about
        // unhandled enumerators can point at this switch when a kind is added.
        case ShardData::RewardType::None:
        case ShardData::RewardType::TrunkOpening:
            break;
    }
    throw Engine::NotImplementedException("ShardUtilities: shards of this kind have no unlock cost");
}

// Null data gives false, but a kind that is not spent on unlocks throws. Callers holding shard
// data of unknown kind must filter it first, as CanAwardUnlock does.
bool ShardUtilities::CanAfford(const ShardData* shardData, const AbstractCharacterData* item) {
    if (shardData == nullptr)
        return false;
    switch (shardData->rewardType()) {
        case ShardData::RewardType::Generic:
            // Generic shards are one pool shared by all items that accept them, so the holding is
            // looked up under the fixed generic type and only the cost depends on the item.
            return GetShardAmount(ShardData::GENERIC_SHARD_TYPE) >= GetRequiredShards(*shardData, item);
        case ShardData::RewardType::Unlock:
            return GetShardAmount(shardData->shardType()) >= GetRequiredShards(*shardData, nullptr);
        case ShardData::RewardType::None:
        case ShardData::RewardType::TrunkOpening:
            break;
    }
    throw Engine::NotImplementedException("ShardUtilities: shards of this kind are not spent on unlocks");
}

// Returns at most one entry. For Generic shards the item must not be null, since GetRequiredShards
// throws without it.
std::vector<ShardReward> ShardUtilities::GetShardRewards(const ShardData& shardData,
                                                         std::shared_ptr<AbstractCharacterData> item) {
    switch (shardData.rewardType()) {
        case ShardData::RewardType::Generic:
            return {ShardReward{item, ShardData::RewardType::Generic,
                                GetRequiredShards(shardData, item.get()),
                                GetShardAmount(ShardData::GENERIC_SHARD_TYPE)}};
        case ShardData::RewardType::Unlock: {
            // Without an assigned target the list is empty, and no cost is looked up.
            if (!shardData.unlockData().IsAssigned())
                return {};
            return {ShardReward{shardData.unlockData().abstractCharacterData(), ShardData::RewardType::Unlock,
                                GetRequiredShards(shardData, nullptr),
                                GetShardAmount(shardData.shardType())}};
        }
        case ShardData::RewardType::None:
        case ShardData::RewardType::TrunkOpening:
            break;
    }
    throw Engine::NotImplementedException("ShardUtilities: shards of this kind unlock nothing");
}

// Refuses by returning false for null data, other kinds, a missing item or a missing progress
// record. Ownership is checked in the progress of the given content, while the shards come from
// the player's single pool.
bool ShardUtilities::CanAwardUnlock(const ShardData* shardData, UserDataContent content,
                                    const std::shared_ptr<AbstractCharacterData>& repeater) {
    if (shardData == nullptr)
        return false;
    // Must come before CanAfford, which throws for the other kinds.
    const ShardData::RewardType kind = shardData->rewardType();
    if (kind != ShardData::RewardType::Generic && kind != ShardData::RewardType::Unlock)
        return false;
    // The repeater argument counts only for Generic shards and may also be a character, as the
    // switch in AwardUnlock shows. For Unlock shards it is ignored.
    const std::shared_ptr<AbstractCharacterData> item =
        kind == ShardData::RewardType::Generic ? repeater : shardData->unlockData().abstractCharacterData();
    if (item == nullptr)
        return false;
    const std::shared_ptr<UserProgressData> progress = ProgressOf(content);
    if (progress == nullptr)
        return false;
    return CanAfford(shardData, item.get()) && !IsOwned(*progress, *item);
}

// Checks everything again, because time may have passed since the offer was shown. When the unlock
// is refused the completion runs at once, inside this call; after a granted unlock it waits for
// both reporters.
void ShardUtilities::AwardUnlock(const std::shared_ptr<ShardData>& shardData, UserDataContent content,
                                 const std::shared_ptr<AbstractCharacterData>& repeater,
                                 Completion completion) {
    // Null shard data is given the kind None, so the pointer is not dereferenced before
    // CanAwardUnlock has turned it down.
    const ShardData::RewardType kind =
        shardData != nullptr ? shardData->rewardType() : ShardData::RewardType::None;
    if (!CanAwardUnlock(shardData.get(), content, repeater) ||
        (kind != ShardData::RewardType::Unlock && kind != ShardData::RewardType::Generic)) {
        if (completion)
            completion();
        return;
    }
    // Held for the whole step: the added events may drop the caller's references.
    const std::shared_ptr<ShardData> shards = shardData;
    const std::shared_ptr<AbstractCharacterData> item =
        kind == ShardData::RewardType::Generic ? repeater : shards->unlockData().abstractCharacterData();
    const std::shared_ptr<UserProgressData> progress = ProgressOf(content);
    const std::shared_ptr<Shards> pool = PlayerShards();
    const std::string shardType = kind == ShardData::RewardType::Generic
                                      ? std::string(ShardData::GENERIC_SHARD_TYPE)
                                      : shards->shardType();
    const int32_t cost = GetRequiredShards(*shards, repeater.get());
    // Tested before the item is added, so that no item is handed out without a pool to take its
    // cost from.
    if (progress == nullptr || pool == nullptr) {
        if (completion)
            completion();
        return;
    }

    const std::string source = "Collect Shards";
    bool added = false;
    // The item's own type decides which record is made, not the kind of shard that pays for it.
    switch (item->GetAssociatedUpgradeableType()) {
        case UpgradeableType::Repeater:
            added = progress->AddRepeater(std::make_shared<Repeater>(item), false, source, shardType);
            break;
        case UpgradeableType::Character:
            added = progress->AddCharacter(std::make_shared<Character>(item), false, source, shardType);
            break;
        default:
            // Thrown before anything is added or taken; the completion is not called on this path.
            throw Engine::NotImplementedException(
                "ShardUtilities: only characters and repeaters unlock from shards");
    }
    if (!added) {
        Debug::LogError(std::string(kTag) + item->name + ": the unlock was refused; no shards are taken");
        if (completion)
            completion();
        return;
    }
    // Only the cost is taken here. With 57 held and a cost of 50, 7 stay in the pool; for Unlock
    // shards the conversion below then turns them into cards.
    pool->RemoveShards(shardType, cost,
                       {.send = true,
                        .source = "Unlock",
                        .subSource = shardType,
                        .itemType = {},
                        .itemName = item->GetDataName(),
                        .itemAmount = 1});

    // The completion is moved away here, so nothing below may use the parameter; it is reached
    // through the two reporters only.
    const CompletionAfterAll after(2, std::move(completion));
    const std::function<void()> revealDone = after.Reporter();
    const std::function<void()> tutorialDone = after.Reporter();

    SequenceService* sequences = services().Sequences();
    // The earlier value is kept and put back after the reveal has been started, so a delay that a
    // caller had already set survives this call.
    const bool wasDelayed = sequences != nullptr && sequences->delaySequence;
    if (sequences != nullptr)
        sequences->delaySequence = true;
    std::optional<ConversionResult> conversion;
    // Generic leftovers stay in the pool because they can still pay for other items. The
    // conversion runs before the reveal, which is handed its result.
    if (kind == ShardData::RewardType::Unlock)
        conversion = ConvertRemainingShardsToCards(shards);
    if (CharacterReveals* reveals = services().reveals)
        reveals->StartAbstractCharacterRevealSequence(item, revealDone, conversion);
    else
        revealDone();
    // Asked for again instead of reusing the earlier pointer, since the calls in between run other
    // code that may have changed the queue.
    if (SequenceService* still = services().Sequences())
        still->delaySequence = wasDelayed;

    // Looked up after the shards were removed, so the flag is reset on the entry as it stands now,
    // if there still is one.
    if (const std::shared_ptr<Shard> entry = GetShard(shardType))
        if (services().resetNewShardFlag)
            services().resetNewShardFlag(*entry);

    // If the reveal has already reported, a tutorial step that reports at once runs the completion
    // before this method returns.
    if (CollectorsUnlockTutorial* tutorial = services().tutorial)
        tutorial->TryRunCollectorsUnlockFTUE(tutorialDone);
    else
        tutorialDone();
}

// Works on the permanent content only. When the unlock is not possible or there is no screen
// manager it returns without calling the completion, so a caller that waits on it has to check
// beforehand.
void ShardUtilities::ShowUnlockPopUp(const std::shared_ptr<Shard>& shard,
                                     const std::shared_ptr<ShardData>& shardData,
                                     const std::shared_ptr<AbstractCharacterData>& repeater,
                                     Completion completion) {
    if (!CanAwardUnlock(shardData.get(), UserDataContent::Permanent, repeater))
        return;
    ScreenManager* screens = services().Screens();
    if (screens == nullptr) {
        Debug::LogWarning(std::string(kTag) + "no screen manager; the unlock offer is not shown");
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
    // The callback captures its shared pointers and the completion by value, because the dialog
    // may arrive after this method has returned.
    screens->ShowDialogAsync(
        UnlockReadyDialog::DIALOG_NAME, true, false,
        [shard, shardData, repeater, completion = std::move(completion)](Engine::Component* component) {
            auto* dialog = dynamic_cast<UnlockReadyDialog*>(component);
            if (dialog == nullptr)
                return;
            dialog->Setup(shard, repeater);
            (void)dialog->OnUnlock
                .Subscribe([dialog, shardData, repeater, completion] {
                    // The dialog is closed first, so the reveal started by AwardUnlock does not
                    // begin beneath it.
                    dialog->Close();
                    AwardUnlock(shardData, UserDataContent::Permanent, repeater, completion);
                })
                .Release();
        });
}

int32_t ShardUtilities::CardsForShards(int32_t shards, int32_t shardsPerCard) {
    if (shards <= 0)
        return 0;
    // Adding per - 1 before dividing rounds up: 23 shards at 10 a card give 32 / 10 = 3, and 20
    // give 29 / 10 = 2. The sum is made in 64 bits because shards near the int32 limit would
    // overflow it.
    const int64_t per = shardsPerCard < 1 ? 1 : shardsPerCard;
    return int32_t((int64_t(shards) + per - 1) / per);
}

// An empty result means that nothing was converted and the shards are untouched.
std::optional<ConversionResult> ShardUtilities::ConvertRemainingShardsToCards(
    const std::shared_ptr<ShardData>& shardData) {
    if (shardData == nullptr || shardData->rewardType() != ShardData::RewardType::Unlock)
        return std::nullopt;
    const std::string shardType = shardData->shardType();
    const int32_t held = GetShardAmount(shardType);
    if (held <= 0)
        return std::nullopt;
    const std::shared_ptr<AbstractCharacterData> item = shardData->unlockData().abstractCharacterData();
    const std::shared_ptr<UserData> user = UserData::current();
    std::shared_ptr<IUpgradeable> owned;
    if (item != nullptr && user != nullptr) {
        // The new item has to be found among the player's upgradeables; a lookup that throws
        // counts as not owned.
        try {
            owned = user->GetUpgradeableFromData(item->GetAssociatedUpgradeableType(), item.get());
        } catch (const std::exception&) {
            owned = nullptr;
        }
    }
    // Past this check item and user are both non-null, since owned is only set when they are; the
    // code below relies on it.
    if (owned == nullptr || (owned->GetUpgradeableType() != UpgradeableType::Character &&
                             owned->GetUpgradeableType() != UpgradeableType::Repeater)) {
        Debug::LogError("Could not find AbstractCharacter for " +
                        (item != nullptr ? item->name : shardData->name));
        return std::nullopt;
    }
    const std::shared_ptr<UserProgressData> progress = user->currentUserDataProgress;
    const std::shared_ptr<Shards> pool = user->shards();
    if (progress == nullptr || pool == nullptr)
        return std::nullopt;

    const int32_t perCard = services().shardsPerCard ? services().shardsPerCard() : kDefaultShardsPerCard;
    const int32_t cards = CardsForShards(held, perCard);
    const std::string itemName = item->GetDataName();
    // Cards first: shards are only taken once the cards are given.
    RewardGrants* grants = services().grants.get();
    const int32_t granted = grants != nullptr ? grants->GrantCards(*item, cards,
                                                                   {.send = true,
                                                                    .source = "Unlock",
                                                                    .subSource = shardType,
                                                                    .itemType = {},
                                                                    .itemName = itemName,
                                                                    .itemAmount = 1})
                                              : 0;
    if (granted <= 0) {
        Debug::LogError(std::string(kTag) + item->name + ": the cards were refused; the shards stay");
        return std::nullopt;
    }
    // All held shards go, including those of a partly filled card: 23 shards at 10 a card buy 3
    // cards and leave 0.
    pool->RemoveShards(shardType, held,
                       {.send = true,
                        .source = "Convert to cards",
                        .subSource = shardType,
                        .itemType = {},
                        .itemName = itemName,
                        .itemAmount = 1});
    ConversionResult result;
    result.convertFromAmount = held;
    result.convertFromObject.conversionObject = std::shared_ptr<IProgressData>(shardData);
    // Reports the number the grant returned, which need not equal the number asked for.
    result.convertToAmount = granted;
    result.convertToObject.conversionObject = std::shared_ptr<IProgressData>(item);
    return result;
}

// Finds leftovers whose item is already unlocked. Generic shards are passed over, in line with
// ConvertRemainingShardsToCards, which accepts Unlock shards only.
std::vector<std::shared_ptr<ShardData>> ShardUtilities::GetShardsRequiringConversion() {
    std::vector<std::shared_ptr<ShardData>> list;
    for (const std::shared_ptr<Shard>& shard : GetShardList()) {
        if (shard == nullptr || shard->amount() <= 0)
            continue;
        const std::shared_ptr<ShardData> data = GetShardData(*shard);
        if (data == nullptr || data->rewardType() != ShardData::RewardType::Unlock)
            continue;
        const std::shared_ptr<AbstractCharacterData> item = data->unlockData().abstractCharacterData();
        if (item != nullptr && item->IsUnlocked())
            list.push_back(data);
    }
    return list;
}
