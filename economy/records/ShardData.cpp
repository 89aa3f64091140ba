/*
 * Resolves what a shard kind stands for and derives its name, icon, rarity and awardability from
 * that. The reward type picks the branch in most answers; for Unlock kinds the answer comes from
 * the target character, looked up through UnlockData. A target held in memory takes precedence
 * over the stored asset reference. The label source is shared by all shard kinds, while icons and
 * the stored target belong to each kind's link block.
 */
#include "economy/records/ShardData.h"

#include <utility>

#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "economy/records/CharacterData.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"

using Moorfield::Services::AssetManagement::AssetReferenceSprite;

namespace {

// The unlock target as stored: {"unlockDataReference": {"_path": ...}}.
struct StoredUnlockData : Engine::Record {
    AssetReferenceAbstractCharacterData unlockDataReference;
};

// Returns a reference to the shared slot, so the setter and ShardsLabel work on the same function.
std::function<std::string()>& LabelSource() {
    return Engine::Wired<std::function<std::string()>, struct LabelSourceTable>("economy");
}

}  // namespace

struct ShardData::Links {
    AssetReferenceSprite shardIcon, shardIconSmall;
    StoredUnlockData unlockData;
};

// The block is created here because the icon and target lookups dereference _links without a null
// check.
ShardData::ShardData() : _links(std::make_shared<Links>()) {}
ShardData::~ShardData() = default;

std::string ShardData::OwnName() const {
    return std::string(DataListDetail::FileStem(name));
}

std::shared_ptr<AbstractCharacterData> ShardData::UnlockData::abstractCharacterData() const {
    if (_owner._heldTarget != nullptr)
        return _owner._heldTarget;
    AssetReferenceAbstractCharacterData& reference = _owner._links->unlockData.unlockDataReference;
    // Without a path the reference is not asked for an asset, and the caller gets null.
    return reference.IsAssetPathAssigned() ? reference.asset() : nullptr;
}

// Tells only that a target is held or a path is set, without loading anything. The lookup can
// still return null, so callers check its result as well.
bool ShardData::UnlockData::IsAssigned() const {
    return _owner._heldTarget != nullptr ||
           _owner._links->unlockData.unlockDataReference.IsAssetPathAssigned();
}

// Passing null removes the held target, and lookups go back to the stored reference.
void ShardData::SetUnlockTarget(std::shared_ptr<AbstractCharacterData> item) {
    _heldTarget = std::move(item);
}

void ShardData::SetShardsLabelSource(std::function<std::string()> source) {
    LabelSource() = std::move(source);
}

std::string ShardData::ShardsLabel() {
    const auto& source = LabelSource();
    // A missing source and one that returns empty text both end in the default label.
    std::string label = source ? source() : std::string();
    return label.empty() ? std::string("Shards") : label;
}

bool ShardData::CanAwardCard() const {
    if (_rewardType != RewardType::Unlock)
        return true;
    const std::shared_ptr<AbstractCharacterData> item = unlockData().abstractCharacterData();
    // An Unlock kind whose target can't be resolved is not awarded, since there would be nothing
    // for its shards to unlock.
    return item != nullptr && !item->IsUnlocked();
}

// Code that handles items through IProgressData must not ask a shard this, nor IsUnlocked or the
// upgradeable type; CanAwardCard is the question a shard answers.
bool ShardData::CanUnlock() const {
    throw Engine::NotImplementedException("ShardData: shards are not unlocked themselves");
}

bool ShardData::IsUnlocked() const {
    throw Engine::NotImplementedException("ShardData: shards are not unlocked themselves");
}

UpgradeableType ShardData::GetAssociatedUpgradeableType() const {
    throw Engine::NotImplementedException("ShardData: shards are no upgradeable kind");
}

std::string ShardData::GetItemDisplayName() const {
    switch (_rewardType) {
        case RewardType::Generic:
            return GetDataName();
        case RewardType::TrunkOpening:
            return "TrunkOpening";
        case RewardType::Unlock: {
            const std::shared_ptr<AbstractCharacterData> item = unlockData().abstractCharacterData();
            return item != nullptr ? item->displayName() : std::string();
        }
        // None leaves the switch for the empty name below, as does a stored number outside the
        // enum.
        case RewardType::None:
            break;
    }
    return {};
}

std::string ShardData::GetDisplayName() const {
    if (_rewardType == RewardType::Generic)
        return ShardsLabel();
    // A target named "Ada" gives "Ada Shards" with the default label, and a trunk kind gives
    // "TrunkOpening Shards".
    return GetItemDisplayName() + " " + ShardsLabel();
}

std::shared_ptr<Engine::Sprite> ShardData::GetDisplayIcon() const {
    return _links->shardIcon.IsAssetPathAssigned() ? _links->shardIcon.asset() : nullptr;
}

std::shared_ptr<Engine::Sprite> ShardData::GetSmallDisplayIcon() const {
    return _links->shardIconSmall.IsAssetPathAssigned() ? _links->shardIconSmall.asset() : nullptr;
}

ItemRarity ShardData::GetRarity() const {
    if (_rewardType == RewardType::Generic)
        return ItemRarity::Epic;
    if (_rewardType == RewardType::Unlock)
        if (const std::shared_ptr<AbstractCharacterData> item = unlockData().abstractCharacterData())
            return item->GetRarity();
    return ItemRarity::Common;
}

// Compares addresses, not names: a second object describing the same character does not match.
bool ShardData::IsShardForUnlock(const AbstractCharacterData& item) const {
    return _rewardType == RewardType::Unlock && unlockData().abstractCharacterData().get() == &item;
}

void RegisterShardDataType() {
    // The static initialiser runs on the first call only, so repeated calls register nothing
    // twice.
    static const bool once = [] {
        using Engine::Fields;
        // The nested record is described first because the _unlockData field below holds one.
        Fields::Register<StoredUnlockData>(
            "ShardData.UnlockData",
            {Fields::Field("unlockDataReference", &StoredUnlockData::unlockDataReference)});
        Fields::Register<ShardData, Engine::Asset>(
            "ShardData",
            {Fields::Field("_shardType", &ShardData::_shardType),
             Fields::Field("_dataName", &ShardData::_dataName),
             Fields::Field("_rewardType", &ShardData::_rewardType, ShardData::RewardType::Unlock),
             LinkedField("_shardIcon", &ShardData::_links, &ShardData::Links::shardIcon),
             LinkedField("_shardIconSmall", &ShardData::_links, &ShardData::Links::shardIconSmall),
             LinkedField("_unlockData", &ShardData::_links, &ShardData::Links::unlockData)});
        return true;
    }();
    (void)once;
}
