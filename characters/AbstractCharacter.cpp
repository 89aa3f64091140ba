/*
 * Ties a saved character record to its design data and answers the upgrade dialogs and the economy
 * from the two together. Binding stores the data, its name and the costume subscription first, and
 * only then takes the economy's provider slot; leaving undoes this in reverse need, as the unbound
 * event still uses the data. An upgrade is passed to the installed CharacterUpgrades, which comes
 * back through SetLevel and RaiseUpgraded. While no data is bound, the queries give neutral
 * answers such as null, 0 or an empty text.
 */
#include "characters/AbstractCharacter.h"

#include <limits>
#include <utility>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataLists.h"
#include "economy/model/EconomyService.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/ItemActivity.h"
#include "economy/ports/PlayerCards.h"
#include "economy/records/CostumeData.h"
#include "engine/Format.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"
#include "player/ports/ContentMode.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"

using Moorfield::Core::Debug;

MOORFIELD_GSOBJECT_TYPE(AbstractCharacter, Moorfield::GenericStore::GSObject, "AbstractCharacter");

namespace {

// The shard data whose shards stand in for a generic-shard character's cards.
constexpr const char* kGenericShardType = "Generic";

// One event shared by all states. It carries no argument, so a listener that must know which item
// changed uses onUpgraded instead.
Engine::OwnedEvent<AbstractCharacter>& AnyCharacterUpgraded() {
    return Engine::Wired<Engine::OwnedEvent<AbstractCharacter>, struct AnyCharacterUpgradedTable>(
        "characters");
}

}  // namespace

AbstractCharacter::AbstractCharacter() = default;

// Gives up the slot without raising the data's unbound event, which LeaveEconomy does. After
// LeaveEconomy has run, _registered is false and nothing happens here.
AbstractCharacter::~AbstractCharacter() {
    // A released state leaves the economy; the kind's destructor unbinds
    // first, this catches a state whose kind did not.
    if (_registered && EconomyService::IsRegistered(*this))
        EconomyService::UnregisterEconomyProvider(*this);
}

Engine::Subscribable<>& AbstractCharacter::onAbstractCharacterUpgraded() {
    return AnyCharacterUpgraded();
}

void AbstractCharacter::RaiseAbstractCharacterUpgraded() {
    AnyCharacterUpgraded().Invoke();
}

int32_t AbstractCharacter::level() {
    return GetProperty<int32_t, int32_t>(1, LEVEL_KEY, 1, std::nullopt);
}

void AbstractCharacter::SetLevel(int32_t value) {
    // Writing the level it already has tells no listener, so formulas are not asked to recompute
    // for nothing.
    if (SetProperty(value, LEVEL_KEY))
        PropertyChanged.Invoke(LEVEL_KEY);
    // The record only rises: with a highest level of 7, setting 5 leaves 7 and setting 8 stores 8.
    // This runs even when the level itself did not differ.
    if (const std::shared_ptr<UserData> user = UserData::current())
        if (value > user->highestCharacterLevel())
            user->SetHighestCharacterLevel(value);
}

// --- binding -------------------------------------------------------------------

std::shared_ptr<AbstractCharacterData> AbstractCharacter::LoadAbstractCharacterData(
    const std::string& dataName) const {
    if (dataName.empty())
        return nullptr;
    const DataManager* data = DataManager::instance();
    if (data == nullptr)
        return nullptr;
    return data->GetDataFromDataName<AbstractCharacterData>(GetUpgradeableType(), dataName);
}

// A saved name that finds no data ends as the null warning below, and the state stays unbound.
void AbstractCharacter::Initialize() {
    RegisterAbstractCharacterData(LoadAbstractCharacterData(dataName()));
}

void AbstractCharacter::RegisterAbstractCharacterData(std::shared_ptr<AbstractCharacterData> data) {
    if (data == nullptr) {
        DEBUG_LOG_WARNING("Data to register is null");
        return;
    }
    // The comparison is by data name, so binding the same character again is silent, even through
    // another pointer.
    if (_abstractCharacterDataCache != nullptr) {
        if (_abstractCharacterDataCache->GetDataName() != data->GetDataName())
            DEBUG_LOG_WARNING(Engine::Format("Trying to register {0} instead of current {1}",
                                             data->GetDataName(),
                                             _abstractCharacterDataCache->GetDataName()));
        return;
    }
    _abstractCharacterDataCache = std::move(data);
    SetDataName(_abstractCharacterDataCache->GetDataName());
    // The saved costume goes on before the subscription is made, so this state's own handler does
    // not hear it and write the name back.
    if (!currentCostumeName().empty())
        _abstractCharacterDataCache->EquipCostume(currentCostumeName());
    _costumeEquipped =
        _abstractCharacterDataCache->onCostumeEquip.Subscribe([this] { HandleCostumeEquipped(); });
    // Stopping here leaves _registered false and raises no bound event, so a later LeaveEconomy
    // raises no unbound event either.
    if (_binding == Binding::DisplayOnly || EconomyService::IsRegistered(*this))
        return;
    try {
        EconomyService::RegisterEconomyProvider(*this);
    } catch (const Engine::ArgumentException&) {
        // Another state of the same character holds the economy's slot: this
        // one stays bound but reads no formulas' attention.
        DEBUG_LOG_WARNING(Engine::Format("{0} is already the economy's provider of another state",
                                         _abstractCharacterDataCache->GetDataName()));
        return;
    }
    // Set only after registration succeeded. A state refused the slot keeps false and so never
    // removes the provider that holds it.
    _registered = true;
    _abstractCharacterDataCache->InvokeOnBound();
}

void AbstractCharacter::LeaveEconomy() {
    if (!_registered || _abstractCharacterDataCache == nullptr)
        return;
    // Cleared before the calls below, so a second call, from a listener or a later destructor,
    // returns at once.
    _registered = false;
    if (EconomyService::IsRegistered(*this))
        EconomyService::UnregisterEconomyProvider(*this);
    _abstractCharacterDataCache->InvokeOnUnbound();
}

void AbstractCharacter::HandleCostumeEquipped() {
    if (_abstractCharacterDataCache == nullptr)
        return;
    // When no costume is worn the last saved name is kept.
    if (const std::shared_ptr<CostumeData> worn = _abstractCharacterDataCache->currentCostumeData())
        SetCurrentCostumeName(worn->assetName());
}

std::shared_ptr<Engine::Sprite> AbstractCharacter::GetCardSprite() {
    return _abstractCharacterDataCache ? _abstractCharacterDataCache->defaultHeadSprite() : nullptr;
}

void AbstractCharacter::UnregisterAbstractCharacterData() {
    if (_abstractCharacterDataCache == nullptr)
        return;
    // The order matters: equips stop being heard first, then LeaveEconomy runs while the data is
    // still set, as it returns early without it. Forgetting the data first would leave the
    // provider registered.
    _costumeEquipped = Engine::Subscription();
    LeaveEconomy();
    _abstractCharacterDataCache = nullptr;
    SetDataName(std::string());
}

// --- queries -------------------------------------------------------------------

int32_t AbstractCharacter::GetNumberOfOwnedCards() {
    if (_abstractCharacterDataCache == nullptr)
        return 0;
    // Generic shards are one pool, so each generic-shard character reports the same number.
    if (_abstractCharacterDataCache->ShardType() == ShardData::RewardType::Generic) {
        const std::shared_ptr<UserData> user = UserData::current();
        const std::shared_ptr<Shards> shards = user ? user->shards() : nullptr;
        return shards ? shards->GetShardAmount(kGenericShardType) : 0;
    }
    const PlayerCards* cards = PlayerCards::instance();
    const ContentMode* mode = ContentMode::instance();
    if (cards == nullptr)
        return 0;
    // A missing content mode still asks, with None; only missing cards give 0 above.
    return cards->GetCardAmount(mode ? mode->contentMode() : UserDataContent::None,
                                _abstractCharacterDataCache->GetLegacyCardType());
}

std::vector<UpgradePerkType> AbstractCharacter::GetUpgradePerkTypes(std::optional<int32_t> atLevel) {
    std::vector<UpgradePerkType> types;
    if (_abstractCharacterDataCache == nullptr)
        return types;
    const int32_t at = atLevel.value_or(level());
    for (UpgradePerkType type :
         {UpgradePerkType::Payout, UpgradePerkType::TimerReduction, UpgradePerkType::Discount,
          UpgradePerkType::TapPower, UpgradePerkType::Reward})
        if (_abstractCharacterDataCache->HasUpgradePerkAtLevel(type, at))
            types.push_back(type);
    return types;
}

bool AbstractCharacter::HasUpgradePerks() {
    // Looks one level ahead: at level 4 it asks for the perks of level 5. The largest level
    // returns early, because adding 1 to it would overflow.
    const int32_t current = level();
    if (current == std::numeric_limits<int32_t>::max())
        return false;
    return !GetUpgradePerkTypes(current + 1).empty();
}

bool AbstractCharacter::isFullyUpgraded() {
    // Unbound counts as fully upgraded, so nothing offers a next step. With 10 upgrade bonuses,
    // level 9 is not full and level 10 is. The cast needs a level that is not negative, which
    // level() ensures.
    return _abstractCharacterDataCache == nullptr ||
           size_t(level()) >= _abstractCharacterDataCache->GetUpgradeBonusCount();
}

std::shared_ptr<const IUpgradeCost> AbstractCharacter::GetUpgradeCost() {
    if (_abstractCharacterDataCache == nullptr || !HasUpgradePerks())
        return nullptr;
    const CostTables* tables = CostTables::instance();
    if (tables == nullptr)
        return nullptr;
    std::optional<UpgradeCosts> costs =
        tables->GetUpgradeCosts(_abstractCharacterDataCache->GetRarity(), level() - 1, GetUpgradeableType());
    return costs ? std::make_shared<UpgradeCosts>(std::move(*costs)) : nullptr;
}

std::string AbstractCharacter::GetDisplayName() {
    return _abstractCharacterDataCache ? _abstractCharacterDataCache->displayName() : std::string();
}

std::string AbstractCharacter::GetDescription() {
    return _abstractCharacterDataCache ? _abstractCharacterDataCache->description() : std::string();
}

ItemRarity AbstractCharacter::GetRarity() const {
    return _abstractCharacterDataCache ? _abstractCharacterDataCache->GetRarity() : ItemRarity::None;
}

// Built from the asset's name, not the saved data name, so renaming the asset changes the id that
// the economy knows.
int32_t AbstractCharacter::GetEconomyID() {
    return GetEconomyStringHash(_abstractCharacterDataCache != nullptr
                                    ? DataListDetail::FileStem(_abstractCharacterDataCache->name)
                                    : std::string_view());
}

// The rules and the payment live in the installed service, which sees this state through
// CharacterUpgradeSubject. Without one, the level and the player's balances stay as they are.
void AbstractCharacter::Upgrade(bool isFree) {
    if (CharacterUpgrades* upgrades = CharacterUpgrades::instance())
        upgrades->Upgrade(*this, isFree);
    else
        Debug::LogError("[Character] No character upgrade is installed; the upgrade is not done");
}

// The game-wide event goes first, then the item's own. Listeners of the first may drop the item,
// so the caller must hold an owner across the call, as the shared upgrade does with KeepAlive.
void AbstractCharacter::RaiseUpgraded() {
    ItemActivity::Get().upgraded.Invoke(*this);
    onUpgraded.Invoke(*this);
}
