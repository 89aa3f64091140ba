/*
 * Carries out the upgrades of characters and repeaters, and answers what a character's level and
 * costumes are worth to businesses. An upgrade checks its price, raises the level, takes the
 * payment, raises the events, counts goals, refreshes the influenced businesses and then asks for
 * a remote save. The level changes early and its listeners may unbind the item, so the names a
 * payment needs are copied beforehand. InstallCharacterServices connects this to the rest of the
 * game and has to run before an upgrade can be done; ClearCharacterServices takes it out again.
 */
#include "characters/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "characters/CharacterBusinessBoosts.h"
#include "characters/Costume.h"
#include "characters/CostumePerks.h"
#include "characters/ShardUtilities.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataLists.h"
#include "economy/EconomyContent.h"
#include "economy/business/Business.h"
#include "economy/model/EconomyService.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "economy/records/EconomyProviderType.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Format.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/records/Cards.h"
#include "player/records/GoalState.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"

using Moorfield::Core::Debug;

MOORFIELD_GSOBJECT_TYPE(Character, AbstractCharacter, "Character");

namespace {

// Formulas read a character's level.
const bool kProviderTypeRegistered = [] {
    // Runs during static initialization, as the initializer of a constant that exists only for
    // this. The text "level" is the one SetLevel raises through PropertyChanged, so the two must
    // stay equal for formulas to follow a level change.
    EconomyProviderType::Register<Character>(
        "Character", {EconomyProperty::Of<Character>("level", EconomySubscriptionAttribute("level"),
                                                     &Character::level, &Character::SetLevel)});
    return true;
}();

// Must equal the shard type by which AbstractCharacter counts owned generic shards; otherwise an
// upgrade would take from another pool than the one shown to the player.
constexpr const char* kGenericShardTypeCharacter = "Generic";
constexpr const char* kCardSource = "Upgrade Character";
// Reported for each shard-priced upgrade, whichever kind of item is upgraded.
constexpr const char* kShardSource = "Upgrade Repeater with Generic Token";

// Returns an owned string, because UpgradeNames has to outlive the data it is read from.
std::string AssetName(const AbstractCharacterData& data) {
    return std::string(DataListDetail::FileStem(data.name));
}

// A price the design data gives must be a finite amount, not below zero.
bool UsableAmount(double amount) {
    // Infinity passes the sign test, so finiteness needs its own check; a NaN fails too. Zero is
    // accepted and means that part of the price is not charged.
    return std::isfinite(amount) && amount >= 0;
}

// Each goal track counts the upgrade once under the counter.
void CountUpgrade(UserProgressData& progress, int32_t (GoalState::*read)(),
                  void (GoalState::*write)(int32_t)) {
    // The getter and setter come in as member pointers, so both counters share this loop. A goal
    // track that is not there is skipped.
    for (const std::shared_ptr<GoalState>& state :
         {progress.easyGoalState(), progress.mediumGoalState(), progress.hardGoalState()})
        if (state != nullptr) {
            const int32_t count = ((*state).*read)();
            // A counter at the 32-bit limit stays there instead of overflowing.
            if (count < std::numeric_limits<int32_t>::max())
                ((*state).*write)(count + 1);
        }
}

void CountCharacterUpgrades(UserProgressData& progress) {
    CountUpgrade(progress, &GoalState::characterUpgradesCompleted, &GoalState::SetCharacterUpgradesCompleted);
}

void CountRepeaterUpgrades(UserProgressData& progress) {
    CountUpgrade(progress, &GoalState::repeaterUpgradesCompleted, &GoalState::SetRepeaterUpgradesCompleted);
}

// Without a content mode the answer is None, the same fallback GetNumberOfOwnedCards uses.
UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode ? mode->contentMode() : UserDataContent::None;
}

// Looked up on each call and not kept, so callers follow a change of user or progress. Null while
// there is no current user.
std::shared_ptr<UserProgressData> CurrentProgress() {
    const std::shared_ptr<UserData> user = UserData::current();
    return user ? user->currentUserDataProgress : nullptr;
}

// The shared end of both upgrade paths, free upgrades included. The save comes last so that the
// level, the payment and the goal counts are already in the records when it is requested, along
// with what the listeners changed.
void FinishUpgrade(CharacterUpgradeSubject& item) {
    AbstractCharacter::RaiseAbstractCharacterUpgraded();
    item.HandleUpgradeComplete();
    DEBUG_LOG("Forcing remote save after character upgrade.");
    Moorfield::GenericStore::GenericStore::instance().SaveAsync(
        nullptr, Moorfield::GenericStore::StoreServiceType::Remote);
}

// What a payment names of the upgraded character, copied before the level
// changes: a level listener may unbind the item from data nothing else holds.
struct UpgradeNames {
    // The cast is needed because displayName() is not const. The members are strings of their own,
    // so they stay valid when the data goes away.
    explicit UpgradeNames(const AbstractCharacterData& data)
        : asset(AssetName(data)),
          cardType(data.GetLegacyCardType()),
          display(const_cast<AbstractCharacterData&>(data).displayName()) {}
    std::string asset, cardType, display;
};

// The one upgrade of characters and repeaters. Every step of either kind
// counts in both goal counters, as goals of either kind advance on any.
//
// The level's change, the item's upgraded event and the any-character event
// all reach listeners that may drop the item's last owner (a screen that
// rebuilds its list, a reset): the item is held until the step is done, and
// nothing of its data is read after the level changes.
class SharedCharacterUpgrade final : public CharacterUpgrades {
public:
    void Upgrade(CharacterUpgradeSubject& item, bool isFree) override {
        // Unbound items stop here. This pointer is borrowed from the item's binding, which is why
        // the paths below stop using it once the level is set.
        const AbstractCharacterData* data = item.upgradeData();
        if (data == nullptr)
            return;
        if (item.upgradeLevel() == std::numeric_limits<int32_t>::max())
            return;  // no level past the 32-bit limit
        // Declared before the cost, so it is released after it, when the whole step is done. For
        // an item that no shared pointer owns it is null and protects nothing; such an item's
        // caller must keep it alive.
        const std::shared_ptr<const void> hold = item.KeepAlive();
        const std::shared_ptr<const IUpgradeCost> cost = item.NextUpgradeCost();
        // The concrete type of the cost picks the path, not the character's shard type. A null
        // cost, as when the next level has no perks, fails both casts and the upgrade ends without
        // any change.
        if (const auto* cards = dynamic_cast<const UpgradeCosts*>(cost.get()))
            CardUpgrade(item, *data, *cards, isFree);
        else if (const auto* shards = dynamic_cast<const ShardUpgradeCosts*>(cost.get()))
            ShardUpgrade(item, *data, *shards, isFree);
    }

private:
    static void CardUpgrade(CharacterUpgradeSubject& item, const AbstractCharacterData& data,
                            const UpgradeCosts& costs, bool isFree) {
        // Checked before anything changes, so a refused price leaves level and balances untouched.
        // A free upgrade skips the check, since it never uses the amounts.
        if (!isFree && (costs.cards() < 0 || !UsableAmount(costs.liquor()) || !UsableAmount(costs.cash()))) {
            Debug::LogError(Engine::Format(
                "[Character] The upgrade cost of {0} is no usable amount; not upgraded", data.GetDataName()));
            return;
        }
        const UpgradeNames names(data);
        // Cannot overflow, because Upgrade has already turned away the largest level.
        const int32_t newLevel = item.upgradeLevel() + 1;
        // From here on data may be gone, as level listeners run inside this call. Use names and
        // costs below, not data.
        item.SetUpgradeLevel(newLevel);
        // For example, at level 3 with a price of 20 cards, 500 liquor and 0 cash, the level
        // becomes 4, then 20 cards and 500 liquor are removed, both reported with level 4, and
        // cash is not touched.
        if (!isFree) {
            // Read once, so cards, liquor and cash are all taken from the same content.
            const UserDataContent content = CurrentContent();
            PlayerCards* cards = PlayerCards::instance();
            Wallet* wallet = Wallet::instance();
            if (costs.cards() >= 1 && cards != nullptr)
                cards->RemoveCards(names.cardType, costs.cards(), true, kCardSource, names.display,
                                   "character", names.asset, newLevel, content);
            if (costs.liquor() > 0 && wallet != nullptr)
                wallet->RemoveCurrency(UserDataCurrency::Liquor, costs.liquor(),
                                       {.source = kCardSource,
                                        .itemType = "character",
                                        .itemName = names.asset,
                                        .numPurchases = newLevel},
                                       content);
            if (costs.cash() > 0 && wallet != nullptr)
                wallet->RemoveCurrency(
                    UserDataCurrency::Cash, costs.cash(),
                    {.source = kCardSource, .subSource = names.asset, .numPurchases = newLevel}, content);
        }
        // Raised after the payment, so listeners that redraw balances read the reduced amounts.
        item.RaiseUpgraded();
        // Fetched after the listeners ran, so the counts go to the progress that is current now,
        // even if one of them replaced it.
        if (const std::shared_ptr<UserProgressData> progress = CurrentProgress()) {
            CountRepeaterUpgrades(*progress);
            CountCharacterUpgrades(*progress);
        }
        FinishUpgrade(item);
    }

    // Follows the same order as CardUpgrade with another price: generic shards and liquor, with no
    // cash part.
    static void ShardUpgrade(CharacterUpgradeSubject& item, const AbstractCharacterData& data,
                             const ShardUpgradeCosts& costs, bool isFree) {
        // Also ahead of any change. Shards and liquor may be zero; that part is then left out
        // below.
        if (!isFree && (costs.shards() < 0 || costs.liquor() < 0)) {
            Debug::LogError(Engine::Format(
                "[Character] The shard upgrade cost of {0} is negative; not upgraded", data.GetDataName()));
            return;
        }
        const UpgradeNames names(data);
        const int32_t newLevel = item.upgradeLevel() + 1;
        // As in CardUpgrade, data must not be read after this call.
        item.SetUpgradeLevel(newLevel);
        if (!isFree) {
            Wallet* wallet = Wallet::instance();
            if (costs.shards() >= 1)
                if (const std::shared_ptr<UserData> user = UserData::current())
                    if (const std::shared_ptr<Shards> shards = user->shards())
                        shards->RemoveShards(kGenericShardTypeCharacter, costs.shards(),
                                             ItemAnalytics{true, kShardSource, kGenericShardTypeCharacter, "",
                                                           names.asset, newLevel});
            if (costs.liquor() >= 1 && wallet != nullptr)
                wallet->RemoveCurrency(UserDataCurrency::Liquor, costs.liquor(),
                                       {.source = kShardSource,
                                        .itemType = "character",
                                        .itemName = names.asset,
                                        .numPurchases = newLevel},
                                       CurrentContent());
        }
        item.RaiseUpgraded();
        if (const std::shared_ptr<UserProgressData> progress = CurrentProgress()) {
            CountCharacterUpgrades(*progress);
            CountRepeaterUpgrades(*progress);
        }
        FinishUpgrade(item);
    }
};

// Each call must give the same object, because ClearCharacterServices recognizes the installed
// service by its address.
SharedCharacterUpgrade& TheUpgrade() {
    return Engine::Wired<SharedCharacterUpgrade>("characters");
}

CharacterBusinessBoosts& TheBoosts() {
    return Engine::Wired<CharacterBusinessBoosts>("characters");
}

// Finds the owning pointer for a bare reference. The match is by address, so a copy of the data
// under the same name is not found, and null also means that the data is not in the manager's
// list.
std::shared_ptr<AbstractCharacterData> SharedDataOf(const AbstractCharacterData& data) {
    const DataManager* manager = DataManager::instance();
    if (manager == nullptr)
        return nullptr;
    for (const std::shared_ptr<AbstractCharacterData>& each : manager->allCharacterDatas())
        if (each.get() == &data)
            return each;
    return nullptr;
}

}  // namespace

// --- construction ----------------------------------------------------------------

Character::Character() = default;

// Binds as the player's own state, so it also tries to take the economy's provider slot. To show a
// character only, use MakeDisplayOnly.
Character::Character(std::shared_ptr<AbstractCharacterData> data) {
    RegisterAbstractCharacterData(std::move(data));
}

// The binding needs virtual methods such as SetDataName, so it is done in this constructor's body,
// where Character's overrides already apply; in the base constructor they would not. An unknown
// name leaves the object unbound.
Character::Character(const std::string& dataName) {
    RegisterAbstractCharacterData(LoadAbstractCharacterData(dataName));
}

// The binding kind is fixed in construction, before the data is registered, because registration
// reads it to decide whether to join the economy.
std::shared_ptr<Character> Character::MakeDisplayOnly(std::shared_ptr<AbstractCharacterData> data) {
    std::shared_ptr<Character> made(new Character(Binding::DisplayOnly));
    made->RegisterAbstractCharacterData(std::move(data));
    return made;
}

// Leaving here, and not in the base destructor, lets the unbound event's listeners meet a whole
// Character. The base destructor then finds _registered false.
Character::~Character() {
    // The saved name stays in the bag: a released record changes nothing the store would save.
    LeaveEconomy();
}

std::string Character::characterDataName() const {
    // A missing key reads as empty; the bag is the record's, not the query's.
    return const_cast<Character*>(this)->GetProperty<std::string>(std::string(), CHARACTER_DATA_NAME_KEY);
}

// The cast is needed because reading the level can store the default of 1 in a record that has
// none, so even these const queries may write to the bag.
int32_t Character::LevelForQueries() const {
    return const_cast<Character*>(this)->level();
}

// Null when unbound, and also when the bound data is of another kind than CharacterData; callers
// must handle both.
const CharacterData* Character::characterData() const {
    return dynamic_cast<const CharacterData*>(abstractCharacterData().get());
}

int32_t Character::GetUpgradeLevel() const {
    return LevelForQueries();
}

// --- multipliers -------------------------------------------------------------------

double Character::GetPayoutMultiplier(int32_t upgradeLevel) const {
    const CharacterData* data = characterData();
    // Without data the factor is 1, which leaves a product unchanged. The other multipliers follow
    // the same rule.
    return data ? data->GetPayoutMultiplier(upgradeLevel) : 1;
}
double Character::GetPayoutMultiplier() const {
    return GetPayoutMultiplier(LevelForQueries());
}
double Character::GetPreviousPayoutMultiplier() const {
    // At level 1 this asks the data for level 0, so the data's answer for that level is what a
    // first upgrade is compared with.
    return GetPayoutMultiplier(LevelForQueries() - 1);
}
double Character::GetTimerReductionMultiplier(int32_t upgradeLevel) const {
    const CharacterData* data = characterData();
    return data ? data->GetTimerReductionMultiplier(upgradeLevel) : 1;
}
double Character::GetTimerReductionMultiplier() const {
    return GetTimerReductionMultiplier(LevelForQueries());
}
double Character::GetPreviousTimerReductionMultiplier() const {
    return GetTimerReductionMultiplier(LevelForQueries() - 1);
}
double Character::GetDiscountMultiplier(int32_t upgradeLevel) const {
    const CharacterData* data = characterData();
    return data ? data->GetDiscountMultiplier(upgradeLevel) : 1;
}
double Character::GetDiscountMultiplier() const {
    return GetDiscountMultiplier(LevelForQueries());
}
double Character::GetTapPowerMultiplier(int32_t upgradeLevel) const {
    const CharacterData* data = characterData();
    return data ? data->GetTapPowerMultiplier(upgradeLevel) : 1;
}
double Character::GetTapPowerMultiplier() const {
    return GetTapPowerMultiplier(LevelForQueries());
}
double Character::GetPreviousTapPowerMultiplier() const {
    return GetTapPowerMultiplier(LevelForQueries() - 1);
}

std::vector<UpgradePerkType> Character::GetUpgradePerkTypes() const {
    // The qualified name picks the base's method with the optional level; no level means the
    // current one.
    return const_cast<Character*>(this)->AbstractCharacter::GetUpgradePerkTypes(std::nullopt);
}

// The business is passed on as it is and may be null, as the tap power query does. Unbound
// characters have no costume perks.
std::vector<UpgradePerk> Character::GetAllCostumesPerks(const AbstractBusinessData* business) const {
    const std::shared_ptr<AbstractCharacterData>& data = abstractCharacterData();
    return data ? CollectCostumePerks(*data, business) : std::vector<UpgradePerk>();
}

// Gathers the perks of the costumes for this business, merges them additively and picks the payout
// part. The speed and tap power queries differ only in the part they pick and the business they
// pass.
float Character::GetAllCostumesPayoutMultiplier(const AbstractBusinessData& business, bool startAt1x) const {
    return UpgradePerkUtilities::CombineAdditivePerks(GetAllCostumesPerks(&business), startAt1x)
        .payoutMultiplier();
}

float Character::GetAllCostumesTimerReductionMultiplier(const AbstractBusinessData& business,
                                                        bool startAt1x) const {
    return UpgradePerkUtilities::CombineAdditivePerks(GetAllCostumesPerks(&business), startAt1x)
        .speedMultiplier();
}

// Tap power is asked without a business, hence the null.
float Character::GetAllCostumesTapPowerMultiplier(bool startAt1x) const {
    return UpgradePerkUtilities::CombineAdditivePerks(GetAllCostumesPerks(nullptr), startAt1x)
        .tapPowerMultiplier();
}

// --- prices and upgrades -------------------------------------------------------------

double Character::GetZoltcoinCost(int32_t requiredCards) {
    const ItemRarity rarity = GetRarity();
    // The rarity is tested before the configuration is looked up, so an unsupported rarity throws
    // even when no configuration is loaded.
    if (rarity == ItemRarity::Common || rarity == ItemRarity::Rare || rarity == ItemRarity::Epic ||
        rarity == ItemRarity::Legendary) {
        const DataManager* manager = DataManager::instance();
        const CoreConfigurationData* configuration =
            manager != nullptr ? manager->coreConfigurationData() : nullptr;
        // No configuration gives a price of 0 and no exception.
        if (configuration == nullptr)
            return 0;
        switch (rarity) {
            case ItemRarity::Common:
                return configuration->GetMissingCommonCharacterCardZoltcoinCost(requiredCards);
            case ItemRarity::Rare:
                return configuration->GetMissingRareCharacterCardZoltcoinCost(requiredCards);
            case ItemRarity::Epic:
                return configuration->GetMissingEpicCharacterCardZoltcoinCost(requiredCards);
            // Only Legendary gets here, as the test above let through just the four rarities.
            default:
                return configuration->GetMissingLegendaryCharacterCardZoltcoinCost(requiredCards);
        }
    }
    // Reached by an unbound character, whose rarity reads as None, and by any rarity outside the
    // four.
    const Engine::ArgumentOutOfRangeException error("ItemRarity is none for " + dataName() +
                                                    " character object.");
    // Logged before it is thrown, so the error shows up even if a caller catches it.
    Debug::LogException(error);
    throw error;
}

// Called by FinishUpgrade once the new level is stored. Businesses are told to update their
// upgrade multipliers here; without this they would not hear of the new level from the upgrade
// step.
void Character::HandleUpgradeComplete() {
    const CharacterData* data = characterData();
    const PlayerBusinesses* businesses = PlayerBusinesses::instance();
    if (data == nullptr || businesses == nullptr)
        return;
    switch (data->GetAssociatedBusinessInfluence()) {
        // Refreshes only the businesses of the content being played.
        case BusinessInfluence::All:
            for (const std::shared_ptr<Business>& business : businesses->GetBusinesses(CurrentContent()))
                if (business != nullptr)
                    business->UpdateUpgradeMultipliers();
            break;
        case BusinessInfluence::One:
            // Both the target in the design data and the player's business for it may be absent;
            // then there is nothing to refresh.
            if (const BusinessData* target = data->upgradeBusinessData())
                if (const std::shared_ptr<AbstractBusiness> business =
                        businesses->GetBusinessFromData(*target))
                    business->UpdateUpgradeMultipliers();
            break;
        default:
            break;
    }
}

// --- start-up ---------------------------------------------------------------------------

void InstallCharacterServices() {
    CharacterUpgrades::SetInstance(&TheUpgrade());
    BusinessBoosts::SetInstance(&TheBoosts());
    // Turns a design asset into a new record for the player. It returns null for a type it does
    // not make or a name that finds no data, so a record without data is not handed out.
    UserDataService::SetItemMaker(
        [](const IProgressData& asset) -> std::shared_ptr<Moorfield::GenericStore::GSObject> {
            if (asset.GetAssociatedUpgradeableType() == UpgradeableType::Costume) {
                auto made =
                    std::make_shared<Costume>(Costume::LoadCostumeDataFromAssetManager(asset.GetDataName()));
                return made->costumeData() != nullptr ? made : nullptr;
            }
            // Types other than costume and character, repeaters among them, are not made here.
            if (asset.GetAssociatedUpgradeableType() != UpgradeableType::Character)
                return nullptr;
            // Made through a shared pointer, which KeepAlive relies on later. The constructor
            // binds it at once, so the check below sees the result.
            auto made = std::make_shared<Character>(asset.GetDataName());
            return made->abstractCharacterData() != nullptr ? made : nullptr;
        });
    // These callbacks let the design data ask about the player. They capture nothing and look up
    // progress and content on each call, so they stay right when the user or the content changes.
    CharacterDataSources& sources = CharacterDataSources::Edit();
    sources.level = [](const AbstractCharacterData& data) -> int32_t {
        const std::shared_ptr<UserProgressData> progress = CurrentProgress();
        const auto item =
            progress ? progress->GetUpgradeableFromData(data.GetAssociatedUpgradeableType(), &data) : nullptr;
        // 0 stands for a character the player does not have; an owned one is at level 1 or more.
        return item ? item->GetUpgradeLevel() : 0;
    };
    // No value means there is no progress to read, which a caller can tell apart from season index
    // 0.
    sources.seasonIndex = []() -> std::optional<int32_t> {
        const std::shared_ptr<UserProgressData> progress = CurrentProgress();
        if (progress == nullptr)
            return std::nullopt;
        return progress->seasonIndex();
    };
    sources.isContentCharacter = [](const AbstractCharacterData& data) {
        // Tests membership by address in the manager's list, not by name.
        return SharedDataOf(data) != nullptr;
    };
    sources.eventSkin = [](const AbstractCharacterData& data) -> std::shared_ptr<ICharacterSkin> {
        DataManager* manager = DataManager::instance();
        // Skins are looked up only while a time-limited event is the current content.
        if (manager == nullptr || CurrentContent() != UserDataContent::TimeLimitedEvent)
            return nullptr;
        const std::shared_ptr<AbstractCharacterData> shared = SharedDataOf(data);
        // Without an event skin the data stands as its own skin: only a skin
        // with names of its own is kept (the data would otherwise hold itself).
        std::shared_ptr<ICharacterSkin> skin = shared ? EconomyContent::GetSkin(*manager, shared) : nullptr;
        return skin != nullptr && skin->skinDisplayName() != nullptr ? skin : nullptr;
    };
    // The design data names the unlock on the shard's side: the unlock shard whose target this is.
    sources.unlockShard = [](const AbstractCharacterData& data) -> std::shared_ptr<ShardData> {
        // The manager comes from the shard services here, not from DataManager::instance() as in
        // the other callbacks.
        const DataManager* manager = ShardUtilities::services().Data();
        if (manager == nullptr)
            return nullptr;
        // The first match in list order wins if several unlock shards name this character.
        for (const std::shared_ptr<ShardData>& shard : manager->allShardDatas())
            if (shard && shard->rewardType() == ShardData::RewardType::Unlock &&
                shard->IsShardForUnlock(data))
                return shard;
        return nullptr;
    };
    // The returned pointer owns nothing. It is valid only while the player's progress keeps the
    // item, so callers should use it at once and not store it. It is null for an item the player
    // lacks.
    sources.economyProvider = [](const AbstractCharacterData& data) -> IEconomyBindingProvider* {
        const std::shared_ptr<UserProgressData> progress = CurrentProgress();
        const auto item =
            progress ? progress->GetUpgradeableFromData(data.GetAssociatedUpgradeableType(), &data) : nullptr;
        return dynamic_cast<IEconomyBindingProvider*>(item.get());
    };
}

void ClearCharacterServices() {
    // Removed only if it is still the installed one; a service that something else put in its
    // place stays.
    if (CharacterUpgrades::instance() == &TheUpgrade())
        CharacterUpgrades::SetInstance(nullptr);
    if (BusinessBoosts::instance() == &TheBoosts())
        BusinessBoosts::SetInstance(nullptr);
    // Unlike the two services above, the item maker and the data callbacks are cleared without a
    // check, whoever set them. They stay empty until the next InstallCharacterServices.
    UserDataService::SetItemMaker(nullptr);
    CharacterDataSources& sources = CharacterDataSources::Edit();
    sources.level = nullptr;
    sources.seasonIndex = nullptr;
    sources.isContentCharacter = nullptr;
    sources.eventSkin = nullptr;
    sources.unlockShard = nullptr;
    sources.economyProvider = nullptr;
}
