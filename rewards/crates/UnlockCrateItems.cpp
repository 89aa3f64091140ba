/*
 * Checks and grants the unlock of one character, repeater or costume against the player's
 * progress. CanReward and RewardPlayer of an item look up the same progress through ProgressOf, so
 * the record that is asked is the record that is changed. RewardPlayer does not call CanReward
 * itself: it hands a newly made record to GameRewardGrants and logs when that refuses. Missing
 * design data or missing progress makes CanReward false and RewardPlayer a silent no-op.
 */
#include "rewards/crates/UnlockCrateItems.h"

#include "characters/Character.h"
#include "characters/Costume.h"
#include "core/Debug.h"
#include "economy/repeaters/Repeater.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"

namespace {

// Folds the content modes into two: TimeLimitedEvent keeps its own progress and any other value
// reads the permanent one. The result may be null, which the callers test.
std::shared_ptr<UserProgressData> ProgressOf(UserDataContent mode) {
    return UserData::GetUserProgressDataFromContent(mode == UserDataContent::TimeLimitedEvent
                                                        ? UserDataContent::TimeLimitedEvent
                                                        : UserDataContent::Permanent);
}

}  // namespace

bool GameCharacterCrateItem::CanReward(UserDataContent contentMode) const {
    const std::shared_ptr<UserProgressData> progress = ProgressOf(contentMode);
    return _data != nullptr && progress != nullptr && !progress->HasUnlockedCharacter(*_data);
}

// The quantity and the item amount are ignored, so a call with quantity 5 still makes a single
// Character.
void GameCharacterCrateItem::RewardPlayer(double, const std::string& source, const std::string& subSource,
                                          const std::string&, const std::string&, int32_t,
                                          UserDataContent contentMode) {
    const std::shared_ptr<UserProgressData> progress = ProgressOf(contentMode);
    if (_data == nullptr || progress == nullptr)
        return;
    // The method returns nothing, so a refused grant reaches the log but not the caller.
    if (!GameRewardGrants().GrantUnlock(*progress, UpgradeableType::Character,
                                        std::make_shared<Character>(_data), source, subSource))
        Moorfield::Core::Debug::LogError("[GameCharacterCrateItem] " + _data->name +
                                         ": the unlock was refused");
}

bool GameRepeaterCrateItem::CanReward(UserDataContent) const {
    const std::shared_ptr<UserProgressData> progress = ProgressOf(UserDataContent::Permanent);
    return _data != nullptr && progress != nullptr && !progress->HasUnlockedRepeater(*_data);
}

// The content mode is unnamed because it has no effect: a call made during a timed event still
// writes to the permanent progress, in step with CanReward.
void GameRepeaterCrateItem::RewardPlayer(double, const std::string& source, const std::string& subSource,
                                         const std::string&, const std::string&, int32_t, UserDataContent) {
    const std::shared_ptr<UserProgressData> progress = ProgressOf(UserDataContent::Permanent);
    if (_data == nullptr || progress == nullptr)
        return;
    if (!GameRewardGrants().GrantUnlock(*progress, UpgradeableType::Repeater,
                                        std::make_shared<Repeater>(_data), source, subSource))
        Moorfield::Core::Debug::LogError("[GameRepeaterCrateItem] " + _data->name +
                                         ": the unlock was refused");
}

bool GameCostumeCrateItem::CanReward(UserDataContent) const {
    const std::shared_ptr<UserProgressData> progress = ProgressOf(UserDataContent::Permanent);
    return _data != nullptr && progress != nullptr && !progress->HasUnlockedCostume(*_data);
}

// Uses the permanent progress as CanReward does; changing the lookup in one of the two would let
// the check and the grant disagree.
void GameCostumeCrateItem::RewardPlayer(double, const std::string& source, const std::string& subSource,
                                        const std::string&, const std::string&, int32_t, UserDataContent) {
    const std::shared_ptr<UserProgressData> progress = ProgressOf(UserDataContent::Permanent);
    if (_data == nullptr || progress == nullptr)
        return;
    if (!GameRewardGrants().GrantUnlock(*progress, UpgradeableType::Costume, std::make_shared<Costume>(_data),
                                        source, subSource))
        Moorfield::Core::Debug::LogError("[GameCostumeCrateItem] " + _data->name +
                                         ": the unlock was refused");
}
