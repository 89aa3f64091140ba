#pragma once
// Character: the saved state of one owned character ("characterDataName"
// names its data). Its upgrades' perks act on one business, every business or
// tap power; after each upgrade the businesses it acts on recompute their
// multipliers. It is the owned character businesses and the map read
// (ICharacter).
//
// InstallCharacterServices installs, at start-up, what the lower layers ask of
// characters: the data's look-ups of the player, the upgrade the economy's
// repeaters share, the businesses' boosts from the owned characters, and the
// player service's maker of character records.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/AbstractCharacter.h"
#include "economy/ports/ICharacter.h"

class AbstractBusinessData;
class UpgradePerk;

class Character final : public AbstractCharacter, public ICharacter {
    MOORFIELD_GSOBJECT(Character)
public:
    static constexpr const char* CHARACTER_DATA_NAME_KEY = "characterDataName";
    static constexpr const char* REPEATER_STATE_KEY = "repeaterState";

    // Empty, for loading; Initialize binds it later.
    Character();
    // Bound at once to that data (or to the data of that data name).
    explicit Character(std::shared_ptr<AbstractCharacterData> data);
    explicit Character(const std::string& dataName);
    // A state that only shows the data (a card, a panel): bound, never the
    // economy's provider.
    static std::shared_ptr<Character> MakeDisplayOnly(std::shared_ptr<AbstractCharacterData> data);
    ~Character() override;

    std::string characterDataName() const override;
    void SetCharacterDataName(const std::string& name) { SetProperty(name, CHARACTER_DATA_NAME_KEY); }
    std::string dataName() override { return characterDataName(); }
    void SetDataName(const std::string& name) override { SetCharacterDataName(name); }

    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Character; }
    // The premium price of that many missing cards by the rarity's formula;
    // a rarity outside Common to Legendary logs and throws
    // Engine::ArgumentOutOfRangeException.
    double GetZoltcoinCost(int32_t requiredCards) override;
    void HandleUpgradeComplete() override;

    // --- ICharacter ---
    const CharacterData* characterData() const override;
    int32_t GetUpgradeLevel() const override;
    int32_t GetUpgradeLevel() override { return level(); }
    double GetPayoutMultiplier() const override;
    double GetPayoutMultiplier(int32_t upgradeLevel) const;
    double GetPreviousPayoutMultiplier() const override;
    double GetTimerReductionMultiplier() const override;
    double GetTimerReductionMultiplier(int32_t upgradeLevel) const;
    double GetPreviousTimerReductionMultiplier() const override;
    double GetDiscountMultiplier() const override;
    double GetDiscountMultiplier(int32_t upgradeLevel) const;
    double GetTapPowerMultiplier() const override;
    double GetTapPowerMultiplier(int32_t upgradeLevel) const;
    double GetPreviousTapPowerMultiplier() const override;
    std::vector<UpgradePerkType> GetUpgradePerkTypes() const override;
    using AbstractCharacter::GetUpgradePerkTypes;

    // --- costumes ---
    // The perks of the unlocked costumes that act on the business (null: tap power).
    std::vector<UpgradePerk> GetAllCostumesPerks(const AbstractBusinessData* business) const;
    float GetAllCostumesPayoutMultiplier(const AbstractBusinessData& business, bool startAt1x) const override;
    float GetAllCostumesTimerReductionMultiplier(const AbstractBusinessData& business,
                                                 bool startAt1x) const override;
    float GetAllCostumesTapPowerMultiplier(bool startAt1x) const;

private:
    explicit Character(Binding binding) : AbstractCharacter(binding) {}
    // The level for the const queries (a read that finds no level stores none).
    int32_t LevelForQueries() const;
};

// Installs the look-ups, the shared upgrade, the businesses' boosts and the
// record maker; Clear takes them away again (a test's end, the program's end).
void InstallCharacterServices();
void ClearCharacterServices();
