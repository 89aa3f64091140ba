#pragma once
// The crate items that unlock one character, repeater or costume: each adds a
// new owned record for its design data to the player's progress (a character
// to the progress of the content mode given, a repeater or a costume to the
// permanent one). An item may be given only while its design data is not yet
// unlocked there.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "characters/records/UnlockCrateItemKinds.h"
#include "rewards/crates/FixedCrateItems.h"

class GameCharacterCrateItem final : public QuantityCrateItem<CharacterCrateItemData> {
public:
    explicit GameCharacterCrateItem(std::shared_ptr<CharacterData> data = nullptr) : _data(std::move(data)) {}
    const CharacterData* characterData() const override { return _data.get(); }
    const std::shared_ptr<CharacterData>& character() const { return _data; }
    void SetCharacterData(std::shared_ptr<CharacterData> data) { _data = std::move(data); }

    bool CanReward(UserDataContent contentMode) const override;
    bool IsUnlock() const override { return true; }
    std::string GetRewardId() const { return _data ? "Unlock_" + _data->GetDataName() : std::string(); }
    std::string GetRewardName() const override { return _data ? _data->GetDisplayName() : std::string(); }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

private:
    std::shared_ptr<CharacterData> _data;
};

class GameRepeaterCrateItem final : public QuantityCrateItem<RepeaterCrateItemData> {
public:
    explicit GameRepeaterCrateItem(std::shared_ptr<RepeaterData> data = nullptr) : _data(std::move(data)) {}
    const RepeaterData* repeaterData() const override { return _data.get(); }
    const std::shared_ptr<RepeaterData>& repeater() const { return _data; }
    void SetRepeaterData(std::shared_ptr<RepeaterData> data) { _data = std::move(data); }

    // Asks the permanent progress whatever content mode is passed.
    bool CanReward(UserDataContent contentMode) const override;
    bool IsUnlock() const override { return true; }
    std::string GetRewardId() const { return _data ? "Repeater_" + _data->GetDataName() : std::string(); }
    std::string GetRewardName() const override { return _data ? _data->GetDisplayName() : std::string(); }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

private:
    std::shared_ptr<RepeaterData> _data;
};

class GameCostumeCrateItem final : public QuantityCrateItem<CostumeCrateItemData> {
public:
    explicit GameCostumeCrateItem(std::shared_ptr<CostumeData> data = nullptr) : _data(std::move(data)) {}
    const CostumeData* costumeData() const override { return _data.get(); }
    const std::shared_ptr<CostumeData>& costume() const { return _data; }
    void SetCostumeData(std::shared_ptr<CostumeData> data) { _data = std::move(data); }

    // False without costume data; asks the permanent progress.
    bool CanReward(UserDataContent contentMode) const override;
    bool IsUnlock() const override { return true; }
    std::string GetRewardId() const { return _data ? "Unlock_" + _data->GetDataName() : std::string(); }
    std::string GetRewardName() const override { return _data ? _data->GetDisplayName() : std::string(); }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

private:
    std::shared_ptr<CostumeData> _data;
};
