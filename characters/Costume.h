#pragma once
// Costume: the persisted record of a costume the player owns, kept in its
// content mode's progress record ("costumes"). It names its design data by
// data name, keeps its upgrade level, and binds to its CostumeData while it
// lives. It is an upgradeable item like characters and businesses: the upgrade
// dialogs ask it for the next cost and call Upgrade, which pays with the
// costume's cards, liquor and cash, counts the upgrade for the goals and has
// every business recompute its multipliers.
//
// It reads and pays through the player-state ports (player/ports/); without a
// player service it has nothing to pay and refuses to upgrade.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "economy/records/CostumeData.h"
#include "engine/Event.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectTypes.h"

class Costume : public Moorfield::GenericStore::GSObject, public IUpgradeable {
    MOORFIELD_GSOBJECT(Costume)
public:
    static constexpr const char* COSTUME_DATA_NAME_KEY = "costumeDataName";
    static constexpr const char* LEVEL_KEY = "level";

    // Empty, for loading; Initialize binds it later.
    Costume();
    // Bound at once to that data.
    explicit Costume(std::shared_ptr<CostumeData> data);
    ~Costume() override;

    // The bound data's data name, as saved.
    std::string costumeDataName() { return GetProperty<std::string>(std::string(), COSTUME_DATA_NAME_KEY); }

    // The upgrade level; a record that never stored one is at level 1 (and
    // stores it), a saved level below 1 reads as 1. A write that changes it
    // raises PropertyChanged with "level"; every write raises the player's
    // highest costume level to it when higher and marks the costume as
    // upgraded for the next display.
    int32_t level() { return GetProperty<int32_t, int32_t>(1, LEVEL_KEY, 1, std::nullopt); }
    void SetLevel(int32_t value);
    bool IsUpgradedWhenShowUp() const { return _isUpgradedWhenShowUp; }

    // Binds a loaded record to the data its saved name names.
    void Initialize() override;
    // Binds once: null or an already bound record does nothing.
    void RegisterCostumeData(std::shared_ptr<CostumeData> data);
    // Forgets the data and the saved name.
    void UnregisterCostumeData();
    // The costume data saved under that name: by data name first, then (older
    // saves) by card type; null for an empty name or an unknown one.
    static std::shared_ptr<CostumeData> LoadCostumeDataFromAssetManager(const std::string& name);

    const std::shared_ptr<CostumeData>& costumeData() const { return _costumeDataCache; }

    // --- IUpgradeable ---
    Engine::Subscribable<IUpgradeable&>* upgradedEvent() override { return &onUpgraded; }
    const IProgressData* GetDataAsset() const override { return _costumeDataCache.get(); }
    // The cards under the data's card type in the current content.
    int32_t GetNumberOfOwnedCards() override;
    // The card-cost row of level - 1; null when no bonus has a perk for the next level.
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override;
    // Some bonus has a perk for level + 1 (none past the 32-bit limit).
    bool HasUpgradePerks() override;
    // The skin's texts and the head sprite of its display.
    std::string GetDisplayName() override;
    std::string GetDescription() override;
    std::shared_ptr<Engine::Sprite> GetCardSprite() override;
    int32_t GetUpgradeLevel() override { return level(); }
    ItemRarity GetRarity() const override;
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Costume; }
    // One level up, paid unless free: see Costume.cpp. A cost row that is no
    // usable amount changes nothing. A listener of the level or of the upgrade
    // may drop the record's last owner: the record is held until the upgrade
    // is done.
    void Upgrade(bool isFree) override;
    // The core configuration's price of that many missing costume cards.
    double GetZoltcoinCost(int32_t requiredCards) override;

    Engine::OwnedEvent<Costume, IUpgradeable&> onUpgraded;
    Engine::OwnedEvent<Costume, const std::string&> PropertyChanged;

private:
    std::shared_ptr<CostumeData> _costumeDataCache;
    bool _isUpgradedWhenShowUp = false;
};
