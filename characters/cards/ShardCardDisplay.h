#pragma once
// ShardCardDisplay: the card of a kind of shards: its icon, the shard backing
// and the shards held, as a bar toward the unlock they count for (the
// unlock's cost for shards of one character; for the generic pool, the cost
// of the character the card is shown for, else none), a stack label or
// nothing. Only a card of one character's shards reacts to a press.
//
// TradeRewardShardCardDisplay: the same card as a trade's reward: icon and
// name with "x{0}" of the quantity; presses and counts do nothing.
//
// Threading: main thread.

#include <memory>

#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/ports/ICardDisplay.h"
#include "engine/Image.h"
#include "engine/RichText.h"

class AbstractCharacterData;
class ShardData;

class ShardCardDisplay : public UpgradableCardDisplay, public ICardDisplay {
public:
    Engine::ComponentReference<Engine::Image> _shardIcon;

    const std::shared_ptr<ShardData>& shardData() const { return _shardData; }
    // The character a generic card counts toward (its unlock cost); none: no cost.
    void SetCharacterData(std::shared_ptr<AbstractCharacterData> character) {
        _characterData = std::move(character);
    }

    using UpgradableCardDisplay::Setup;
    // Display mode NONE.
    void Setup(std::shared_ptr<IProgressData> data) override;
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void Cleanup() override;
    void Refresh() override { UpdateCardCountWidget(); }
    void OnScreenEnter() override { UpdateCardCountWidget(); }
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}
    bool IsReadyToDuplicate() const { return true; }
    // The open-menu sound and onClick for a card of one character's shards.
    void HandleCardPressed() override;
    void DisplayCardCountOffset(int32_t offset) override;

    static void RegisterType();

protected:
    void OnDestroy() override;
    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) override;
    int32_t GetCardLevel() override { return 0; }
    int32_t GetNumberOfOwnedCards() override;
    int32_t GetTotalRequiredCards() override;
    bool ShouldShowProgressBarCompleteLocalization() override;

    std::shared_ptr<ShardData> _shardData;
    std::shared_ptr<AbstractCharacterData> _characterData;
};

class TradeRewardShardCardDisplay : public ShardCardDisplay, public IRewardableCardDisplay {
public:
    Engine::ComponentReference<Engine::RichText> _quantityText;

    using ShardCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> data) override;
    void HandleCardPressed() override {}
    void SetAffordableNotificationState(bool) override {}
    void Refresh() override {}
    void OnScreenEnter() override {}
    void Cleanup() override {}
    void DisplayCardCountOffset(int32_t) override {}
    // "x{0}" with the quantity as a whole number.
    void SetQuantity(double quantity) override;

    static void RegisterType();
};
