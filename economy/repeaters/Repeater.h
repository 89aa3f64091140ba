#pragma once
// Repeater: the persisted record of an owned repeater, kept in its content
// mode's progress record ("repeaters"). It names its design data by data name,
// keeps its upgrade level and the start of its current timer, and binds to its
// RepeaterData while it lives (the timer arithmetic is RepeaterUtilities').
//
// The record does what the character feature's shared base does for
// characters: it binds itself to its data, by the data or by the data's name,
// registers with the economy as the formula provider of its data (its level,
// "level"), and unregisters when it is unbound or released.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "data/records/UpgradeableType.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectTypes.h"

class AbstractCharacterData;
class RepeaterData;

class Repeater : public Moorfield::GenericStore::GSObject,
                 public IUpgradeable,
                 public IEconomyBindingProvider {
    MOORFIELD_GSOBJECT(Repeater)
public:
    static constexpr const char* LEVEL_KEY = "level";
    static constexpr const char* REPEATER_DATA_NAME_KEY = "repeaterDataName";
    static constexpr const char* START_TIME_UTC_KEY = "startTimeUtc";

    // Empty, for loading; Initialize binds it later.
    Repeater();
    // Bound at once to that data.
    explicit Repeater(std::shared_ptr<AbstractCharacterData> data);
    // Bound at once to the data of that data name, when the game data has it.
    explicit Repeater(const std::string& dataName);
    ~Repeater() override;

    // The data name of its RepeaterData; dataName reads and writes the same key.
    std::string repeaterDataName() { return GetProperty<std::string>(std::string(), REPEATER_DATA_NAME_KEY); }
    void SetRepeaterDataName(const std::string& name) { SetProperty(name, REPEATER_DATA_NAME_KEY); }
    std::string dataName() { return repeaterDataName(); }
    void SetDataName(const std::string& name) { SetRepeaterDataName(name); }

    // The start of the current timer (UTC); the minimum date: never started.
    // The map's repeater slot and timer read this and the level every frame:
    // each key's string is made once, and the record keeps where its bag holds it.
    Engine::DateTime startTimeUtc() {
        static const std::string key(START_TIME_UTC_KEY);
        return GetProperty<Engine::DateTime>(Engine::DateTime::MinValue(), key, _startTimeUtcPlace);
    }
    void SetStartTimeUtc(Engine::DateTime time) { SetProperty(time, START_TIME_UTC_KEY); }

    // The upgrade level; a record that never stored one is at level 1. A
    // change raises PropertyChanged with "level".
    int32_t level() {
        static const std::string key(LEVEL_KEY);
        return GetProperty<int32_t>(1, key, _levelPlace);
    }
    void SetLevel(int32_t value) {
        if (SetProperty(value, LEVEL_KEY))
            PropertyChanged.Invoke(LEVEL_KEY);
    }
    int32_t GetUpgradeLevel() override { return level(); }

    // Raised with the repeater when a store subscription changed its data's
    // base time or reward quantities.
    Engine::OwnedEvent<Repeater, IUpgradeable*> onBaseTimeOrRewardDataUpdated;
    void InvokeOnBaseTimeOrRewardDataUpdated();
    // Raised when the repeater was taken from the player again (a store
    // subscription that ended).
    Engine::OwnedEvent<Repeater> OnLocked;
    void InvokeOnLocked() { OnLocked.Invoke(); }

    // The bound data; null while unbound.
    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const { return _data; }
    // The bound data as repeater data; null when unbound or bound to other data.
    std::shared_ptr<RepeaterData> repeaterData() const;

    // Binds a loaded record to the data its saved data name names.
    void Initialize() override;
    // Binds the record to that data once: null is refused with a warning, a
    // second different data with a warning naming both; the first binding stays.
    void RegisterAbstractCharacterData(std::shared_ptr<AbstractCharacterData> data);
    // Forgets the bound data and the saved data name.
    void UnregisterAbstractCharacterData();
    // The repeater data of that data name in the game data; null for an empty
    // name or one no loaded data carries.
    static std::shared_ptr<AbstractCharacterData> LoadAbstractCharacterDataFromAssetManager(
        const std::string& dataName);

    // The data's timer-reduction multiplier at that level (the own level when
    // none is given), and at the own level minus 1. 1 while unbound.
    double GetTimerReductionMultiplier(std::optional<int32_t> atLevel = std::nullopt);
    double GetPreviousTimerReductionMultiplier();

    // Whether the next level grants a perk.
    bool HasUpgradePerks() override;
    // The cost of the next upgrade: a generic-shard repeater pays the shard
    // entry level - 1 of its data (while a next perk exists); any other pays
    // the card-cost row of its rarity. A copy; null when there is none (or no data).
    std::shared_ptr<const IUpgradeCost> GetUpgradeCost();
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override { return GetUpgradeCost(); }
    // The premium-currency price of `requiredCards` missing cards by the
    // repeater's rarity. A rarity outside Common to Legendary logs and throws
    // Engine::ArgumentOutOfRangeException.
    double GetZoltcoinCost(int32_t requiredCards) override;

    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Repeater; }
    void HandleUpgradeComplete() {}
    // One level up through the upgrade characters and repeaters share (the
    // characters subsystem installs it); without one nothing changes (logged).
    void Upgrade(bool isFree) override;
    // Raised with the repeater after each of its upgrades.
    Engine::OwnedEvent<Repeater, IUpgradeable&> onUpgraded;
    Engine::Subscribable<IUpgradeable&>* upgradedEvent() override { return &onUpgraded; }

    ItemRarity GetRarity() const override;
    const IProgressData* GetDataAsset() const override;

    // The hash of its data asset's name.
    int32_t GetEconomyID() override;
    Engine::Subscribable<const std::string&>* economyPropertyChanged() override { return &PropertyChanged; }
    Engine::OwnedEvent<Repeater, const std::string&> PropertyChanged;

private:
    std::shared_ptr<AbstractCharacterData> _data;
    KeyPlace _startTimeUtcPlace;
    KeyPlace _levelPlace;
};
