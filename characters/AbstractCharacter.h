#pragma once
// AbstractCharacter: the player's saved state of one owned character (its
// upgrade level and the costume it wears), bound at run time to its design
// data. It is an upgradeable item: the upgrade dialogs ask it for the price of
// the next level and call Upgrade. While bound it is the economy's formula
// value provider of its data (formulas read its "level").
//
// A state made only to show a card or panel is display-only: it binds to its
// data but never registers with the economy, so the player's own state keeps
// the provider slot of that character.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/IProgressData.h"
#include "data/records/UpgradePerkType.h"
#include "economy/ports/CharacterUpgrades.h"
#include "economy/records/CharacterData.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/Event.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectTypes.h"

class AbstractCharacter : public Moorfield::GenericStore::GSObject,
                          public IUpgradeable,
                          public IEconomyBindingProvider,
                          public CharacterUpgradeSubject {
    MOORFIELD_GSOBJECT(AbstractCharacter)
public:
    static constexpr const char* LEVEL_KEY = "level";
    static constexpr const char* CURRENT_COSTUME_NAME_KEY = "currentCostumeName";

    // Whether a bound state registers with the economy.
    enum class Binding { Player, DisplayOnly };

    AbstractCharacter();
    ~AbstractCharacter() override;

    // --- saved values ---
    // A state that never stored a level is at level 1 (and stores it). A
    // saved level below 1 reads as 1.
    int32_t level();
    // Stores the level when it differs (raising PropertyChanged "level") and
    // raises the player's highest character level to it.
    void SetLevel(int32_t value);
    std::string currentCostumeName() {
        return GetProperty<std::string>(std::string(), CURRENT_COSTUME_NAME_KEY);
    }
    void SetCurrentCostumeName(const std::string& name) { SetProperty(name, CURRENT_COSTUME_NAME_KEY); }
    // The data name the kind saves its data under.
    virtual std::string dataName() = 0;
    virtual void SetDataName(const std::string& name) = 0;

    // --- binding ---
    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const {
        return _abstractCharacterDataCache;
    }
    bool isDisplayOnly() const { return _binding == Binding::DisplayOnly; }
    // Binds a loaded state to the data its saved data name names.
    void Initialize() override;
    // Binds once: null is refused with a warning, a second different data with
    // a warning naming both; the first binding stays.
    void RegisterAbstractCharacterData(std::shared_ptr<AbstractCharacterData> data);
    // Leaves the economy, forgets the data and the saved data name.
    void UnregisterAbstractCharacterData();

    // --- the upgradeable item ---
    Engine::Subscribable<IUpgradeable&>* upgradedEvent() override { return &onUpgraded; }
    const IProgressData* GetDataAsset() const override { return _abstractCharacterDataCache.get(); }
    // The generic shards held for a generic-shard character, else the cards
    // of its card type in the current content.
    int32_t GetNumberOfOwnedCards() override;
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override { return GetUpgradeCost(); }
    // The cost row level - 1 of the rarity's table; null without a next perk.
    virtual std::shared_ptr<const IUpgradeCost> GetUpgradeCost();
    bool HasUpgradePerks() override;
    bool isFullyUpgraded();
    std::string GetDisplayName() override;
    std::string GetDescription() override;
    // The default costume's head sprite; null without data or costume.
    std::shared_ptr<Engine::Sprite> GetCardSprite() override;
    int32_t GetUpgradeLevel() override { return level(); }
    ItemRarity GetRarity() const override;
    void Upgrade(bool isFree) override;
    // The perks the data grants at that level (the current one when none),
    // in the order Payout, TimerReduction, Discount, TapPower, Reward.
    std::vector<UpgradePerkType> GetUpgradePerkTypes(std::optional<int32_t> atLevel = std::nullopt);

    // --- economy ---
    // The hash of the data asset's name.
    int32_t GetEconomyID() override;
    Engine::Subscribable<const std::string&>* economyPropertyChanged() override { return &PropertyChanged; }

    // --- events ---
    Engine::OwnedEvent<AbstractCharacter, IUpgradeable&> onUpgraded;
    Engine::OwnedEvent<AbstractCharacter, const std::string&> PropertyChanged;
    Engine::OwnedEvent<AbstractCharacter> OnLocked;
    void InvokeOnLocked() { OnLocked.Invoke(); }
    // Raised after any character's or repeater's upgrade.
    static Engine::Subscribable<>& onAbstractCharacterUpgraded();
    static void RaiseAbstractCharacterUpgraded();

    // The upgrade's view of the item.
    const AbstractCharacterData* upgradeData() const override { return _abstractCharacterDataCache.get(); }
    int32_t upgradeLevel() override { return level(); }
    void SetUpgradeLevel(int32_t value) override { SetLevel(value); }
    std::shared_ptr<const IUpgradeCost> NextUpgradeCost() override { return GetUpgradeCost(); }
    void RaiseUpgraded() override;
    std::shared_ptr<const void> KeepAlive() override { return weak_from_this().lock(); }

protected:
    explicit AbstractCharacter(Binding binding) : _binding(binding) {}
    // The data of that data name for the kind; null for an empty or unknown name.
    std::shared_ptr<AbstractCharacterData> LoadAbstractCharacterData(const std::string& dataName) const;
    // Unregisters from the economy (raising the data's onUnbound) and keeps
    // the binding and the saved name: what a released state does.
    void LeaveEconomy();

private:
    // The worn costume's asset name follows the data's equips.
    void HandleCostumeEquipped();

    Binding _binding = Binding::Player;
    bool _registered = false;
    std::shared_ptr<AbstractCharacterData> _abstractCharacterDataCache;
    Engine::Subscription _costumeEquipped;
};
