#pragma once
// Random unlocks: a new character, repeater or costume of one rarity, picked
// with equal chance among the design data of the current content mode that
// the player can still unlock. Resolved into a fixed unlock item when a crate
// is opened.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "rewards/crates/UnlockCrateItems.h"

template <class Data, class Fixed>
class RandomUnlockCrateItem : public QuantityCrateItem<CrateItemDataBase> {
public:
    ItemRarity _rarity = ItemRarity::None;

    ItemRarity GetRarity() const override { return _rarity; }
    bool IsRandomItem() const override { return true; }
    bool IsUnlock() const override { return true; }
    // Crates ask IsValidCrateContent instead.
    bool CanReward(UserDataContent) const override { return !GetAvailableUnlocks().empty(); }
    bool IsValidCrateContent(bool) const override { return !GetAvailableUnlocks().empty(); }
    std::string GetRewardName() const override {
        return _lastGeneratedReward ? _lastGeneratedReward->GetRewardName() : std::string();
    }

    // The design data of the rarity that can be unlocked, in the data's order.
    virtual std::vector<std::shared_ptr<Data>> GetAvailableUnlocks() const = 0;

    // A new fixed item of a candidate picked with equal chance, with this
    // item's quantity bounds; null without a candidate.
    std::shared_ptr<CrateItemDataBase> GenerateReward() override;
    // Forwards to the last generated item (with no content mode), then forgets
    // it; without one it logs and gives nothing.
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    const std::shared_ptr<Fixed>& lastGeneratedReward() const { return _lastGeneratedReward; }

protected:
    // Called when there is no candidate.
    virtual void NoCandidate() const {}

private:
    std::shared_ptr<Fixed> _lastGeneratedReward;
};

class GameRandomCharacterCrateItem final
    : public RandomUnlockCrateItem<CharacterData, GameCharacterCrateItem> {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Character; }
    UnlockSlot GetUnlockSlot() const override { return UnlockSlot::Character; }
    std::vector<std::shared_ptr<CharacterData>> GetAvailableUnlocks() const override;
    // The characters of the rarity the player has unlocked (the crate hints).
    std::vector<std::shared_ptr<CharacterData>> GetAvailableCards() const;
    // Every character of the rarity, unlocked or not (the crate hints).
    std::vector<std::shared_ptr<CharacterData>> GetCharactersOfRarity() const;
};

class GameRandomRepeaterCrateItem final : public RandomUnlockCrateItem<RepeaterData, GameRepeaterCrateItem> {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Repeater; }
    UnlockSlot GetUnlockSlot() const override { return UnlockSlot::Repeater; }
    std::vector<std::shared_ptr<RepeaterData>> GetAvailableUnlocks() const override;

protected:
    void NoCandidate() const override;
};

// Character and repeater costumes alike: the two crate forms differ only in
// which costume list a crate's validity test consults.
class GameRandomCostumeCrateItem final : public RandomUnlockCrateItem<CostumeData, GameCostumeCrateItem> {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Costume; }
    UnlockSlot GetUnlockSlot() const override { return UnlockSlot::Costume; }
    std::vector<std::shared_ptr<CostumeData>> GetAvailableUnlocks() const override;
};
