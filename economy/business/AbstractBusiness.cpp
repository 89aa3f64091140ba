/*
 * Implements the player's record of one business: binding it to its design data, buying and
 * upgrading it, and resetting it. Initialize finds the design data by the saved data name, binds
 * it and registers the record as an economy provider; ActivateBusiness then follows the player's
 * collection, and DeactivateBusiness or the destructor undoes the registration. Wallet, cards,
 * goals and cost tables are reached through ports that may be absent, so each use checks for null.
 * Most methods also tolerate a record that has no design data yet.
 */
#include "economy/business/AbstractBusiness.h"

#include <limits>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "economy/EconomyContent.h"
#include "economy/model/EconomyService.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/ItemActivity.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "engine/SystemExceptions.h"
#include "save/GenericStore.h"

MOORFIELD_GSOBJECT_TYPE(AbstractBusiness, Moorfield::GenericStore::GSObject, "AbstractBusiness");

using Moorfield::Core::Debug;

AbstractBusiness::AbstractBusiness() = default;

AbstractBusiness::~AbstractBusiness() {
    // A record dropped while its world is still active must not stay
    // registered: the economy would hand formulas a dangling provider.
    UnregisterBusinessData();
}

// The player's highest level only ever rises here: after reaching 7, a reset to 1 changes this
// business's level and leaves the highest at 7.
void AbstractBusiness::SetCardUpgradeLevel(int32_t value) {
    SetProperty(value, CARD_UPGRADE_LEVEL_KEY);
    if (PlayerBusinesses* businesses = PlayerBusinesses::instance()) {
        if (value > businesses->highestBusinessLevel())
            businesses->SetHighestBusinessLevel(value);
    } else {
        LOG_ERROR_ONCE("#Business# no player service: the highest business level is not recorded");
    }
}

// The level is compared with the number of upgrade bonuses, so with 10 bonuses level 10 is full.
// Without design data the count is 0, and any level from 0 up counts as full.
bool AbstractBusiness::isFullyUpgraded() {
    const size_t bonuses =
        _abstractBusinessDataCache ? _abstractBusinessDataCache->_upgradeBonuses.size() : 0;
    return cardUpgradeLevel() >= static_cast<int64_t>(bonuses);
}

// One change goes out twice: to the record's own observers with the record, and to the economy's
// listeners with the key alone.
void AbstractBusiness::RaisePropertyChanged(const std::string& key) {
    PropertyChanged.Invoke(*this, key);
    _economyPropertyChanged.Invoke(key);
}

// The hash is kept until the design data's name changes, so an id asked for before binding is
// computed again afterwards. The known flag forces the first computation even if the name equals
// the starting value of _economyIdName.
int32_t AbstractBusiness::GetEconomyID() {
    static const std::string kUnbound;
    const std::string& name = _abstractBusinessDataCache ? _abstractBusinessDataCache->name : kUnbound;
    if (!_economyIdKnown || name != _economyIdName) {
        _economyId = GetEconomyStringHash(_abstractBusinessDataCache ? _abstractBusinessDataCache->assetName()
                                                                     : std::string());
        _economyIdName = name;
        _economyIdKnown = true;
    }
    return _economyId;
}

// --- upgradeable item ------------------------------------------------------------

const IProgressData* AbstractBusiness::GetDataAsset() const {
    // Null both without design data and when the bound data is some other kind of
    // AbstractBusinessData.
    return dynamic_cast<const BusinessData*>(_abstractBusinessDataCache.get());
}

ItemRarity AbstractBusiness::GetRarity() const {
    return _abstractBusinessDataCache ? _abstractBusinessDataCache->GetRarity() : ItemRarity::None;
}

int32_t AbstractBusiness::GetNumberOfOwnedCards(UserDataContent content) {
    const PlayerCards* cards = PlayerCards::instance();
    if (cards == nullptr || !_abstractBusinessDataCache)
        return 0;
    // Cards are kept in two records, so every mode but the event reads the permanent one,
    // including None, which the overload below passes when there is no player content.
    const UserDataContent record =
        content == UserDataContent::TimeLimitedEvent ? content : UserDataContent::Permanent;
    return cards->GetCardAmount(record, _abstractBusinessDataCache->GetLegacyCardType());
}

int32_t AbstractBusiness::GetNumberOfOwnedCards() {
    const PlayerContent* content = PlayerContent::instance();
    return GetNumberOfOwnedCards(content ? content->contentMode() : UserDataContent::None);
}

// A level can give both perks, one or none; payout comes first when both apply.
std::vector<UpgradePerkType> AbstractBusiness::GetUpgradePerkTypes(int32_t upgradeLevel) {
    std::vector<UpgradePerkType> types;
    if (!_abstractBusinessDataCache)
        return types;
    if (_abstractBusinessDataCache->HasUpgradePerkAtLevel(UpgradePerkType::Payout, upgradeLevel))
        types.push_back(UpgradePerkType::Payout);
    if (_abstractBusinessDataCache->HasUpgradePerkAtLevel(UpgradePerkType::TimerReduction, upgradeLevel))
        types.push_back(UpgradePerkType::TimerReduction);
    return types;
}

bool AbstractBusiness::HasUpgradePerks() {
    // A saved level at the top of its range has no level after it.
    const int32_t level = cardUpgradeLevel();
    if (level == std::numeric_limits<int32_t>::max())
        return false;
    return !GetUpgradePerkTypes(level + 1).empty();
}

// No record means no upgrade is possible: the next level has no perk, or there are no cost tables.
// The table is indexed from zero by the current level, so at level 3 the perks of level 4 are
// checked and row 2 is read.
std::optional<UpgradeCosts> AbstractBusiness::GetUpgradeCostsRecord() {
    const CostTables* tables = CostTables::instance();
    if (!HasUpgradePerks() || tables == nullptr)
        return std::nullopt;
    return tables->GetUpgradeCosts(GetRarity(), cardUpgradeLevel() - 1, UpgradeableType::Business);
}

std::shared_ptr<const IUpgradeCost> AbstractBusiness::GetUpgradeCosts() {
    const std::optional<UpgradeCosts> costs = GetUpgradeCostsRecord();
    if (!costs)
        return nullptr;
    return std::make_shared<UpgradeCosts>(*costs);
}

namespace {

// The skin the game data shows the business's design data in.
std::shared_ptr<IBusinessSkin> SkinOf(const std::shared_ptr<AbstractBusinessData>& data) {
    // Dereferences the DataManager unchecked, so it must exist before names or sprites are asked
    // for.
    return EconomyContent::GetSkin(*DataManager::instance(), data);
}

}  // namespace

std::string AbstractBusiness::GetDisplayName() {
    if (!_abstractBusinessDataCache)
        return {};
    const auto skin = SkinOf(_abstractBusinessDataCache);
    return skin ? skin->displayName() : std::string();
}

std::string AbstractBusiness::GetDescription() {
    if (!_abstractBusinessDataCache)
        return {};
    const auto skin = SkinOf(_abstractBusinessDataCache);
    return skin ? skin->fullName() : std::string();
}

std::shared_ptr<Engine::Sprite> AbstractBusiness::GetCardSprite() {
    return _abstractBusinessDataCache
               ? _abstractBusinessDataCache->GetDisplayIcon(SkinOf(_abstractBusinessDataCache))
               : nullptr;
}

// Raises the card level by one, takes the price unless the upgrade is free, then updates, saves
// and notifies. A free upgrade still needs a cost record, so it too does nothing when the next
// level has no perk.
void AbstractBusiness::Upgrade(bool isFree) {
    // Read before the level goes up: going from 3 to 4 costs row 2, while the same call after the
    // raise would give the price of the step after it.
    const std::optional<UpgradeCosts> costs = GetUpgradeCostsRecord();
    if (!costs) {
        if (Wallet::instance() == nullptr)
            LOG_ERROR_ONCE("#Business# no player service: a renovation is refused");
        return;
    }
    SetCardUpgradeLevel(cardUpgradeLevel() + 1);
    const int32_t newLevel = cardUpgradeLevel();
    const std::string assetName =
        _abstractBusinessDataCache ? _abstractBusinessDataCache->assetName() : std::string();
    if (!isFree) {
        static const std::string source = "Renovate Business";
        const PlayerContent* mode = PlayerContent::instance();
        const UserDataContent content = mode ? mode->contentMode() : UserDataContent::None;
        // A cost record implies bound design data, since without it there are no perks, so the
        // data is used unchecked here. Amounts of zero are skipped rather than passed on as
        // removals.
        if (PlayerCards* cards = PlayerCards::instance(); cards != nullptr && costs->cards() > 0)
            cards->RemoveCards(
                _abstractBusinessDataCache->GetLegacyCardType(), costs->cards(), true, source,
                _abstractBusinessDataCache->displayName(SkinOf(_abstractBusinessDataCache), content),
                "business", assetName, newLevel, content);
        if (Wallet* wallet = Wallet::instance()) {
            if (costs->liquor() > 0)
                wallet->RemoveCurrency(UserDataCurrency::Liquor, costs->liquor(),
                                       {.source = source,
                                        .itemType = "business",
                                        .itemName = assetName,
                                        .numPurchases = newLevel},
                                       content);
            if (costs->cash() > 0)
                wallet->RemoveCurrency(UserDataCurrency::Cash, costs->cash(),
                                       {.source = source, .subSource = assetName, .numPurchases = newLevel},
                                       content);
        }
    }
    if (GoalCounters* goals = GoalCounters::instance())
        goals->AddGoalBusinessUpgradesCompleted(1);
    // Done before the save and the events, so listeners run with the multipliers of the new level
    // in place.
    UpdateUpgradeMultipliers();
    Moorfield::GenericStore::GenericStore::instance().SaveAsync(
        nullptr, Moorfield::GenericStore::StoreServiceType::Remote);
    ItemActivity::Get().upgraded.Invoke(*this);
    onUpgraded.Invoke(*this);
}

double AbstractBusiness::GetZoltcoinCost(int32_t) {
    throw Engine::NotImplementedException("Businesses have no premium-currency card cost.");
}

// --- lifecycle -------------------------------------------------------------------

void AbstractBusiness::Initialize() {
    const std::string name = dataName();
    if (name.empty()) {
        Debug::LogError("BusinessBase.Initialize: data name is undefined. Can not initialize business.");
        return;
    }
    std::shared_ptr<AbstractBusinessData> data = GetBusinessFromDataManager(name);
    if (!data) {
        Debug::LogError("BusinessBase.Initialize: Can't find business data for [" + name +
                        "]. Init skipped.");
        return;
    }
    // Leaves the data cache non-null, whether it binds now or was bound before; InvokeOnBound
    // below relies on that.
    SetBusinessData(data);
    // A second Initialize finds the record registered and neither registers it again nor repeats
    // the bound notification.
    if (!EconomyService::IsRegistered(*this)) {
        EconomyService::RegisterEconomyProvider(*this);
        _abstractBusinessDataCache->InvokeOnBound();
    }
}

// The first binding wins. Later data is ignored, silently if it has the same data name and with a
// warning if not.
void AbstractBusiness::SetBusinessData(std::shared_ptr<AbstractBusinessData> data) {
    if (!data)
        return;
    if (_abstractBusinessDataCache) {
        if (_abstractBusinessDataCache->GetDataName() != data->GetDataName())
            DEBUG_LOG_WARNING("Trying to register " + data->GetDataName() + " instead of current " +
                              _abstractBusinessDataCache->GetDataName());
        return;
    }
    _abstractBusinessDataCache = std::move(data);
    // Writes the name into the record, where Initialize looks it up; a record without one must be
    // bound through this method first, as Initialize refuses an empty name.
    SetDataName(_abstractBusinessDataCache->GetDataName());
}

std::shared_ptr<AbstractBusinessData> AbstractBusiness::GetBusinessFromDataManager(const std::string& name) {
    return DataManager::instance()->GetDataFromDataName<AbstractBusinessData>(UpgradeableType::Business,
                                                                              name);
}

// New characters and costumes can change the multipliers, so both additions trigger an update. The
// handlers capture this record and are dropped in DeactivateBusiness. The direct update afterwards
// accounts for what the player already owns.
void AbstractBusiness::ActivateBusiness() {
    if (OwnedItems* collection = OwnedItems::instance()) {
        _characterAdded = collection->onCharacterAdded().Subscribe([this] { UpdateUpgradeMultipliers(); });
        _costumeAdded = collection->onCostumeAdded().Subscribe([this] { UpdateUpgradeMultipliers(); });
    }
    UpdateUpgradeMultipliers();
    // A default business goes through the normal Purchase, so it still needs a wallet and enough
    // cash for its buying cost.
    if (_abstractBusinessDataCache && _abstractBusinessDataCache->isPurchasedByDefault() && !purchased())
        Purchase();
}

void AbstractBusiness::DeactivateBusiness() {
    _characterAdded.Reset();
    _costumeAdded.Reset();
    UnregisterBusinessData();
}

// Can be called repeatedly: after DeactivateBusiness the destructor's call finds the record
// unregistered and returns, so each InvokeOnBound is matched by a single InvokeOnUnbound.
void AbstractBusiness::UnregisterBusinessData() {
    if (!_abstractBusinessDataCache || !EconomyService::IsRegistered(*this))
        return;
    EconomyService::UnregisterEconomyProvider(*this);
    _abstractBusinessDataCache->InvokeOnUnbound();
}

void AbstractBusiness::Purchase() {
    Wallet* wallet = Wallet::instance();
    if (wallet == nullptr)
        LOG_ERROR_ONCE("#Business# no player service: a business purchase is refused");
    if (wallet == nullptr || !_abstractBusinessDataCache)
        return;
    const double cost = _abstractBusinessDataCache->buyingCost();
    // Exact cash is enough: 100 buys a business costing 100, and 99 returns without a change or a
    // message.
    if (wallet->cash() < cost)
        return;
    // The record is already owned and at level 1 when the cash is removed, so anything reacting to
    // the payment sees the finished purchase.
    SetPurchased(true);
    SetLevel(1);
    UpdateUpgradeMultipliers();
    wallet->RemoveCurrency(
        UserDataCurrency::Cash, cost,
        {.source = "Purchase Business", .subSource = _abstractBusinessDataCache->assetName()});
    ItemActivity::Get().businessPurchased.Invoke(*this);
    onPurchased.Invoke(*this);
}

void AbstractBusiness::ResetUserData() {
    // Cleared first, because the default purchase below is made only for a business that is not
    // owned.
    SetPurchased(false);
    SetCardUpgradeLevel(1);
    if (_abstractBusinessDataCache && _abstractBusinessDataCache->isPurchasedByDefault() && !purchased())
        Purchase();
    ResetOnAscension();
}

// Ascension resets the level but keeps ownership and the card upgrade level; ResetUserData clears
// those itself before calling this.
void AbstractBusiness::ResetOnAscension() {
    SetLevel(1);
    UpdateUpgradeMultipliers();
}
