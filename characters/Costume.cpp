/*
 * Binds a saved record to its design data and takes it one level up at a price. The level and the
 * data name live in the record's stored properties, while the data pointer is filled in by
 * RegisterCostumeData and is lost with the object. An unbound record still answers: it has empty
 * texts, no cards, no rarity and no upgrade. Upgrade relies on GetUpgradeCosts, which relies on
 * HasUpgradePerks, so a missing perk or cost row stops it before anything changes. Services are
 * looked up at each call and may be null.
 */
#include "characters/Costume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UpgradeCostsConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/ItemActivity.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"

MOORFIELD_GSOBJECT_TYPE(Costume, Moorfield::GenericStore::GSObject, "Costume");

namespace {

constexpr const char* kUpgradeSource = "Upgrade Costume";

UserDataContent CurrentContentCostume() {
    const ContentMode* mode = ContentMode::instance();
    return mode ? mode->contentMode() : UserDataContent::None;
}

// Shared by the text and sprite getters, so an unbound record and data without a skin both end in
// an empty text or a null sprite.
std::shared_ptr<ICostumeSkin> SkinOf(const std::shared_ptr<CostumeData>& data) {
    return data ? data->Skin() : nullptr;
}

}  // namespace

Costume::Costume() = default;

Costume::Costume(std::shared_ptr<CostumeData> data) {
    RegisterCostumeData(std::move(data));
}

Costume::~Costume() = default;

void Costume::SetLevel(int32_t value) {
    const bool changed = SetProperty(value, LEVEL_KEY);
    _isUpgradedWhenShowUp = true;
    if (PlayerCollection* collection = PlayerCollection::instance();
        collection != nullptr && value > collection->highestCostumeLevel())
        collection->SetHighestCostumeLevel(value);
    // Last, so a listener sees the record complete.
    if (changed)
        PropertyChanged.Invoke(LEVEL_KEY);
}

void Costume::Initialize() {
    // When the saved name finds no data, RegisterCostumeData gets null and returns early, so the
    // record stays unbound and its saved name is kept.
    RegisterCostumeData(LoadCostumeDataFromAssetManager(costumeDataName()));
}

void Costume::RegisterCostumeData(std::shared_ptr<CostumeData> data) {
    // Moving a bound record to other data takes UnregisterCostumeData first; a second call here is
    // ignored, even with different data.
    if (data == nullptr || _costumeDataCache != nullptr)
        return;
    _costumeDataCache = std::move(data);
    // Stores the data's own name, not the one it was looked up by. A record found by card type is
    // therefore rewritten here, and its next load succeeds on the first lookup.
    SetProperty(_costumeDataCache->GetDataName(), COSTUME_DATA_NAME_KEY);
}

void Costume::UnregisterCostumeData() {
    _costumeDataCache = nullptr;
    SetProperty(std::string(), COSTUME_DATA_NAME_KEY);
}

std::shared_ptr<CostumeData> Costume::LoadCostumeDataFromAssetManager(const std::string& name) {
    DataManager* data = name.empty() ? nullptr : DataManager::instance();
    if (data == nullptr)
        return nullptr;
    // Saved under the data name; a save from before named it by card type.
    if (auto found = data->GetDataFromDataName<CostumeData>(UpgradeableType::Costume, name))
        return found;
    return data->GetDataFromCardType<CostumeData>(UpgradeableType::Costume, name);
}

int32_t Costume::GetNumberOfOwnedCards() {
    const PlayerCards* cards = PlayerCards::instance();
    if (cards == nullptr || _costumeDataCache == nullptr)
        return 0;
    return cards->GetCardAmount(CurrentContentCostume(), _costumeDataCache->GetLegacyCardType());
}

bool Costume::HasUpgradePerks() {
    const int32_t current = level();
    // At the 32-bit maximum, current + 1 would overflow, which is undefined for signed integers.
    // Upgrade computes level() + 1 without a check of its own and relies on this one.
    if (_costumeDataCache == nullptr || current == std::numeric_limits<int32_t>::max())
        return false;
    const int32_t next = current + 1;
    const std::vector<std::shared_ptr<CostumeBonusData>> bonuses = _costumeDataCache->bonuses();
    return std::any_of(
        bonuses.begin(), bonuses.end(),
        [next](const std::shared_ptr<CostumeBonusData>& bonus) { return bonus->HasPerksForLevel(next); });
}

std::shared_ptr<const IUpgradeCost> Costume::GetUpgradeCosts() {
    const CostTables* tables = CostTables::instance();
    // HasUpgradePerks is true only for a bound record, which is what allows the data to be
    // dereferenced below without another test.
    if (tables == nullptr || !HasUpgradePerks())
        return nullptr;
    // Rows count from 0 and levels from 1: going from level 3 to 4 looks for a perk at level 4 but
    // reads row 2.
    const std::optional<UpgradeCosts> costs =
        tables->GetUpgradeCosts(_costumeDataCache->rarity(), level() - 1, UpgradeableType::Costume);
    return costs ? std::make_shared<UpgradeCosts>(*costs) : nullptr;
}

std::string Costume::GetDisplayName() {
    const std::shared_ptr<ICostumeSkin> skin = SkinOf(_costumeDataCache);
    return skin ? skin->displayName() : std::string();
}

std::string Costume::GetDescription() {
    const std::shared_ptr<ICostumeSkin> skin = SkinOf(_costumeDataCache);
    return skin ? skin->description() : std::string();
}

std::shared_ptr<Engine::Sprite> Costume::GetCardSprite() {
    const std::shared_ptr<ICostumeSkin> skin = SkinOf(_costumeDataCache);
    // The head sprite source may be unset, so it is tested before it is called.
    const auto& headSprite = CostumeSources::Get().headSprite;
    return skin && headSprite ? headSprite(*skin) : nullptr;
}

ItemRarity Costume::GetRarity() const {
    return _costumeDataCache ? _costumeDataCache->rarity() : ItemRarity::None;
}

void Costume::Upgrade(bool isFree) {
    // The level's and the upgrade's listeners may drop the last owner of this record.
    const std::shared_ptr<const GSObject> hold = weak_from_this().lock();
    // Must be read before SetLevel, since afterwards it would give the price of the following
    // level. This pointer also keeps alive the row that costs points into, until the payments are
    // done.
    const std::shared_ptr<const IUpgradeCost> found = GetUpgradeCosts();
    // The cast gives null both when there is no cost and when the cost is of another type, so one
    // test covers the two.
    const auto* costs = dynamic_cast<const UpgradeCosts*>(found.get());
    if (costs == nullptr)
        return;
    // Whatever table gave the row, an amount that is no usable price must
    // neither pay the player nor wreck a balance.
    if (!Data::Configuration::IsUsableUpgradeCost(*costs, "[Costume]"))
        return;
    // Kept here, so the payments name the costume even when a level listener unbinds the record.
    const std::shared_ptr<CostumeData> data = _costumeDataCache;
    const int32_t newLevel = level() + 1;
    // The level rises before anything is paid: a PropertyChanged listener sees the new level while
    // cards, liquor and cash are still at their old amounts.
    SetLevel(newLevel);
    const std::string assetName = data->assetName();
    if (!isFree) {
        // Read once, so that the cards and both currencies are taken from the same content.
        const UserDataContent content = CurrentContentCostume();
        if (PlayerCards* cards = PlayerCards::instance(); cards != nullptr && costs->cards() >= 1)
            cards->RemoveCards(data->GetLegacyCardType(), costs->cards(), true, kUpgradeSource,
                               data->displayName(), "costume", assetName, newLevel, content);
        if (Wallet* wallet = Wallet::instance()) {
            // A currency the row prices at 0 causes no wallet call, so no empty purchase is passed
            // on.
            if (costs->liquor() > 0)
                wallet->RemoveCurrency(UserDataCurrency::Liquor, costs->liquor(),
                                       {.source = kUpgradeSource,
                                        .itemType = "costume",
                                        .itemName = assetName,
                                        .numPurchases = newLevel},
                                       content);
            if (costs->cash() > 0)
                wallet->RemoveCurrency(
                    UserDataCurrency::Cash, costs->cash(),
                    {.source = kUpgradeSource, .subSource = assetName, .numPurchases = newLevel}, content);
        }
    }
    // Listeners run after payment but before the goal count and the multiplier update. One that
    // reads a business's upgrade multipliers here comes ahead of the recompute below.
    ItemActivity::Get().upgraded.Invoke(*this);
    onUpgraded.Invoke(*this);
    if (GoalCounters* goals = GoalCounters::instance())
        goals->AddGoalCostumeUpgradesCompleted(1);
    if (const PlayerBusinesses* businesses = PlayerBusinesses::instance())
        for (const std::shared_ptr<Business>& business : businesses->GetBusinesses(CurrentContentCostume()))
            if (business != nullptr)
                business->UpdateUpgradeMultipliers();
}

double Costume::GetZoltcoinCost(int32_t requiredCards) {
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* configuration = data ? data->coreConfigurationData() : nullptr;
    // Without a loaded core configuration the price reads as 0, whatever the number of cards.
    if (configuration == nullptr)
        return 0;
    return configuration->GetMissingCostumeCardZoltcoinCost(requiredCards);
}
