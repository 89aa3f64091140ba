/*
 * Shows shards as an upgradable card by answering the base card's questions about owned count,
 * required count and backing from a ShardData. Setup stores the shard data, lets the base fill the
 * card, then sets the icon and redraws the count. The reward type decides the rest: it selects the
 * cost in GetTotalRequiredCards and whether a press counts. The trade reward variant reuses that
 * set-up and writes a quantity label of its own.
 */
#include "characters/cards/ShardCardDisplay.h"

#include <algorithm>
#include <utility>

#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardText.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/ShardData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "player/ports/ContentMode.h"
#include "ui/CardsProgressBar.h"
#include "ui/ConfiguredSounds.h"

// The three-argument Setup of this class declares no default mode, so this two-argument call
// resolves to an overload that the header's using declaration brings in from the base.
void ShardCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    Setup(std::move(data), CardProgressDisplayMode::NONE);
}

void ShardCardDisplay::Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
                             UserDataContent contentMode) {
    // Set before the base Setup so that overrides called from there already see the new shards.
    // Data of another type leaves this null: no progress bar, no icon, and both counts are 0.
    _shardData = std::dynamic_pointer_cast<ShardData>(data);
    shouldDisplayProgressBar = _shardData != nullptr;
    UpgradableCardDisplay::Setup(data, displayMode, contentMode);
    if (Engine::Image* icon = _shardIcon.Get())
        icon->SetSprite(_shardData ? _shardData->GetDisplayIcon() : nullptr);
    UpdateCardCountWidget();
}

void ShardCardDisplay::DisplayCardCountOffset(int32_t offset) {
    UpgradableCardDisplay::DisplayCardCountOffset(offset);
    // Redrawn after the base has taken the offset, so the widget does not show the count from
    // before it.
    UpdateCardCountWidget();
    SetCardTimer();
}

// Releases the shard data but leaves _characterData as it is; that one is changed through
// SetCharacterData.
void ShardCardDisplay::Cleanup() {
    ResetCardCount();
    _shardData.reset();
}

void ShardCardDisplay::OnDestroy() {
    // The call is virtual, so on a TradeRewardShardCardDisplay it reaches that class's empty
    // override, and the shard data is released with the object.
    Cleanup();
    UpgradableCardDisplay::OnDestroy();
}

// Generic shards and a card without shard data ignore the press: no sound and no click.
void ShardCardDisplay::HandleCardPressed() {
    if (!_shardData || _shardData->rewardType() != ShardData::RewardType::Unlock)
        return;
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    RaiseClick();
}

std::shared_ptr<Engine::Sprite> ShardCardDisplay::GetBackingImage(UserDataContent) {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    return core != nullptr ? core->GetCardBackingForShards() : nullptr;
}

int32_t ShardCardDisplay::GetNumberOfOwnedCards() {
    // A negative amount counts as 0.
    return _shardData ? std::max(0, ShardUtilities::GetShardAmount(_shardData->shardType())) : 0;
}

// The cost the bar fills toward, where 0 means there is none to show. A generic card with no
// character gives 0, and so does an unlock card whose character is already owned. A cost of 50 is
// returned as 50, while INT32_MAX, zero or a negative cost becomes 0.
int32_t ShardCardDisplay::GetTotalRequiredCards() {
    if (!_shardData)
        return 0;
    int32_t required = 0;
    switch (_shardData->rewardType()) {
        case ShardData::RewardType::Generic:
            required =
                _characterData ? ShardUtilities::GetRequiredShards(*_shardData, _characterData.get()) : 0;
            break;
        case ShardData::RewardType::Unlock:
            // The character they unlock is owned: nothing is left to collect toward.
            if (ShouldShowProgressBarCompleteLocalization())
                return 0;
            required = ShardUtilities::GetRequiredShards(*_shardData, nullptr);
            break;
        default:
            return 0;
    }
    // A cost no holding reaches (no cost row) shows as no cost rather than a bar that never fills.
    return required > 0 && required < INT32_MAX ? required : 0;
}

// True for an unlock card whose character is owned. GetTotalRequiredCards relies on it too, so a
// change here also changes the cost shown. A shard without a target character counts as not
// complete.
bool ShardCardDisplay::ShouldShowProgressBarCompleteLocalization() {
    if (!_shardData || _shardData->rewardType() != ShardData::RewardType::Unlock)
        return false;
    const auto target = _shardData->unlockData().abstractCharacterData();
    return target != nullptr && target->IsUnlocked();
}

void ShardCardDisplay::RegisterType() {
    static const bool once = [] {
        CardDisplayBase::RegisterType();
        CardsProgressBar::RegisterFields();
        // The registered parent is CardDisplayBase, not UpgradableCardDisplay, so the latter's
        // fields have to be listed here before the card's own is added.
        auto fields = UpgradableCardDisplay::BaseFields();
        fields.push_back(Engine::Fields::Field("_shardIcon", &ShardCardDisplay::_shardIcon));
        Engine::Fields::Register<ShardCardDisplay, CardDisplayBase>("ShardCardDisplay", fields);
        return true;
    }();
    (void)once;
}

// --- the trade's reward ---

void TradeRewardShardCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    // Icon, name and backing; no count is drawn.
    ShardCardDisplay::Setup(std::move(data), CardProgressDisplayMode::NONE);
}

// Setup does not write this label, so the quantity appears once this is called.
void TradeRewardShardCardDisplay::SetQuantity(double quantity) {
    if (Engine::RichText* label = _quantityText.Get())
        label->SetText(CardText::WholeQuantity(quantity));
}

void TradeRewardShardCardDisplay::RegisterType() {
    static const bool once = [] {
        ShardCardDisplay::RegisterType();
        Engine::Fields::Register<TradeRewardShardCardDisplay, ShardCardDisplay>(
            "TradeRewardShardCardDisplay",
            {Engine::Fields::Field("_quantityText", &TradeRewardShardCardDisplay::_quantityText)});
        return true;
    }();
    (void)once;
}
