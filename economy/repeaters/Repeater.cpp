/*
 * Binds a saved repeater record to its design data and answers, from that data and the stored
 * level, what the next upgrade grants and costs. The constructors and Initialize lead into
 * RegisterAbstractCharacterData, which fixes the data, writes its name into the record and enters
 * the record in the economy; unbinding and destruction take it out again. While unbound, the perk,
 * upgrade cost and multiplier queries answer false, null and 1. Upgrade changes no level itself:
 * it hands a small adapter over this record to the shared CharacterUpgrades service.
 */
#include "economy/repeaters/Repeater.h"

#include <utility>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataLists.h"
#include "economy/model/EconomyService.h"
#include "economy/ports/CharacterUpgrades.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/ItemActivity.h"
#include "economy/records/EconomyProviderType.h"
#include "economy/records/RepeaterData.h"
#include "engine/Format.h"
#include "engine/SystemExceptions.h"

using Moorfield::Core::Debug;

MOORFIELD_GSOBJECT_TYPE(Repeater, Moorfield::GenericStore::GSObject, "Repeater");

namespace {

// Formulas read a repeater's level.
const bool kProviderTypeRegistered = [] {
    // Runs once, during static initialization; the bool just gives the call a place to run. The
    // subscription name equals LEVEL_KEY, which SetLevel passes to PropertyChanged, so the two
    // strings must be changed together.
    EconomyProviderType::Register<Repeater>(
        "Repeater", {EconomyProperty::Of<Repeater>("level", EconomySubscriptionAttribute("level"),
                                                   &Repeater::level, &Repeater::SetLevel)});
    return true;
}();

}  // namespace

Repeater::Repeater() = default;

Repeater::Repeater(std::shared_ptr<AbstractCharacterData> data) {
    RegisterAbstractCharacterData(std::move(data));
}

// An empty or unknown name loads null; the record then logs a warning and stays unbound.
Repeater::Repeater(const std::string& dataName) {
    RegisterAbstractCharacterData(LoadAbstractCharacterDataFromAssetManager(dataName));
}

// Does not go through UnregisterAbstractCharacterData, which would also erase the saved data name.
Repeater::~Repeater() {
    // A released record leaves the economy; its bag goes with it.
    if (_data != nullptr && EconomyService::IsRegistered(*this))
        EconomyService::UnregisterEconomyProvider(*this);
}

void Repeater::InvokeOnBaseTimeOrRewardDataUpdated() {
    onBaseTimeOrRewardDataUpdated.Invoke(this);
}

std::shared_ptr<RepeaterData> Repeater::repeaterData() const {
    return std::dynamic_pointer_cast<RepeaterData>(_data);
}

void Repeater::Initialize() {
    RegisterAbstractCharacterData(LoadAbstractCharacterDataFromAssetManager(dataName()));
}

void Repeater::RegisterAbstractCharacterData(std::shared_ptr<AbstractCharacterData> data) {
    if (data == nullptr) {
        DEBUG_LOG_WARNING("Data to register is null");
        return;
    }
    // Binding again to data of the same name does nothing and logs nothing, so Initialize may run
    // on a record that is already bound.
    if (_data != nullptr) {
        if (_data->GetDataName() != data->GetDataName())
            DEBUG_LOG_WARNING(Engine::Format("Trying to register {0} instead of current {1}",
                                             data->GetDataName(), _data->GetDataName()));
        return;
    }
    // Set before the registration below, because GetEconomyID hashes the name of _data.
    _data = std::move(data);
    SetDataName(_data->GetDataName());
    if (!EconomyService::IsRegistered(*this))
        EconomyService::RegisterEconomyProvider(*this);
}

void Repeater::UnregisterAbstractCharacterData() {
    if (_data == nullptr)
        return;
    // The record leaves the economy first, while GetEconomyID still answers for the bound data.
    if (EconomyService::IsRegistered(*this))
        EconomyService::UnregisterEconomyProvider(*this);
    _data = nullptr;
    SetDataName(std::string());
}

int32_t Repeater::GetEconomyID() {
    return GetEconomyStringHash(_data != nullptr ? DataListDetail::FileStem(_data->name)
                                                 : std::string_view());
}

std::shared_ptr<AbstractCharacterData> Repeater::LoadAbstractCharacterDataFromAssetManager(
    const std::string& dataName) {
    if (dataName.empty())
        return nullptr;
    DataManager* data = DataManager::instance();
    if (data == nullptr)
        return nullptr;
    return data->GetDataFromDataName<AbstractCharacterData>(UpgradeableType::Repeater, dataName);
}

double Repeater::GetTimerReductionMultiplier(std::optional<int32_t> atLevel) {
    const std::shared_ptr<RepeaterData> data = repeaterData();
    if (data == nullptr)
        return 1;
    return data->GetTimerReductionMultiplier(atLevel.value_or(level()));
}

double Repeater::GetPreviousTimerReductionMultiplier() {
    return GetTimerReductionMultiplier(level() - 1);
}

bool Repeater::HasUpgradePerks() {
    const std::shared_ptr<RepeaterData> data = repeaterData();
    if (data == nullptr)
        return false;
    // The perk of level L + 1 is entry L of the list.
    const auto& perks = data->upgradeBonuses();
    const int32_t next = level() + 1;
    // At level 3 the next level is 4, read from index 3, so the list needs at least four entries.
    // At the last level the answer is false.
    if (next < 1 || size_t(next) > perks.size())
        return false;
    const RepeaterUpgradePerk& perk = *perks[size_t(next - 1)];
    // An entry that exists but carries none of these five kinds counts as no perk, and
    // GetUpgradeCost then returns null.
    for (UpgradePerkType type :
         {UpgradePerkType::Payout, UpgradePerkType::TimerReduction, UpgradePerkType::Discount,
          UpgradePerkType::TapPower, UpgradePerkType::Reward})
        if (perk.HasUpgradePerk(type))
            return true;
    return false;
}

std::shared_ptr<const IUpgradeCost> Repeater::GetUpgradeCost() {
    if (_data == nullptr)
        return nullptr;
    if (_data->_shardType == ShardData::RewardType::Generic) {
        // The cost index runs one behind the perk index: a level 3 repeater pays entry 2, while
        // the perk it buys is at index 3. If either is missing there is no cost.
        const int32_t index = level() - 1;
        if (!HasUpgradePerks() || index < 0 || size_t(index) >= _data->_shardUpgradeCosts.size())
            return nullptr;
        return std::make_shared<ShardUpgradeCosts>(_data->_shardUpgradeCosts[size_t(index)]);
    }
    if (!HasUpgradePerks())
        return nullptr;
    const CostTables* tables = CostTables::instance();
    if (tables == nullptr)
        return nullptr;
    std::optional<UpgradeCosts> costs =
        tables->GetUpgradeCosts(_data->GetRarity(), level() - 1, GetUpgradeableType());
    return costs ? std::make_shared<UpgradeCosts>(std::move(*costs)) : nullptr;
}

double Repeater::GetZoltcoinCost(int32_t requiredCards) {
    const ItemRarity rarity = GetRarity();
    if (rarity == ItemRarity::Common || rarity == ItemRarity::Rare || rarity == ItemRarity::Epic ||
        rarity == ItemRarity::Legendary) {
        const CoreConfigurationData* configuration =
            DataManager::instance() != nullptr ? DataManager::instance()->coreConfigurationData() : nullptr;
        if (configuration == nullptr)
            return 0;
        switch (rarity) {
            case ItemRarity::Common:
                return configuration->GetMissingCommonRepeaterCardZoltcoinCost(requiredCards);
            case ItemRarity::Rare:
                return configuration->GetMissingRareRepeaterCardZoltcoinCost(requiredCards);
            case ItemRarity::Epic:
                return configuration->GetMissingEpicRepeaterCardZoltcoinCost(requiredCards);
            // Legendary is what arrives here: the check above admits four rarities, and the other
            // three have their own case.
            default:
                return configuration->GetMissingLegendaryRepeaterCardZoltcoinCost(requiredCards);
        }
    }
    // An unbound repeater ends here too, since GetRarity reports None for it.
    const Engine::ArgumentOutOfRangeException error("ItemRarity is none for " + dataName() +
                                                    " repeater object.");
    Debug::LogException(error);
    throw error;
}

ItemRarity Repeater::GetRarity() const {
    return _data != nullptr ? _data->GetRarity() : ItemRarity::None;
}

const IProgressData* Repeater::GetDataAsset() const {
    return _data.get();
}

void Repeater::Upgrade(bool isFree) {
    // The shared upgrade's view of this repeater.
    class Subject final : public CharacterUpgradeSubject {
    public:
        // The adapter lives on the stack of this Upgrade call and refers to the repeater, so it
        // must not be kept after the call returns.
        explicit Subject(Repeater& repeater) : repeater_(repeater) {}
        const AbstractCharacterData* upgradeData() const override { return repeater_._data.get(); }
        int32_t upgradeLevel() override { return repeater_.level(); }
        void SetUpgradeLevel(int32_t level) override { repeater_.SetLevel(level); }
        // Worked out from the level at the moment of the call, so after SetUpgradeLevel it gives
        // the cost of the following upgrade.
        std::shared_ptr<const IUpgradeCost> NextUpgradeCost() override { return repeater_.GetUpgradeCost(); }
        void RaiseUpgraded() override {
            // The event shared by all items is raised first, then the repeater's own.
            ItemActivity::Get().upgraded.Invoke(repeater_);
            repeater_.onUpgraded.Invoke(repeater_);
        }
        void HandleUpgradeComplete() override { repeater_.HandleUpgradeComplete(); }
        // The progress record's list owns the repeater; a listener of its level
        // or of the upgrade may drop that list (a rebuild, a reset).
        std::shared_ptr<const void> KeepAlive() override { return repeater_.weak_from_this().lock(); }

    private:
        Repeater& repeater_;
    } subject(*this);
    CharacterUpgrades* upgrades = CharacterUpgrades::instance();
    if (upgrades == nullptr) {
        Debug::LogError("[Repeater] No character upgrade is installed; the upgrade is not done");
        return;
    }
    upgrades->Upgrade(subject, isFree);
}
