/*
 * Holds one player's progress: balances, timers, sub-records such as goals and store state, and
 * four lists of owned businesses, characters, repeaters and costumes. Each owned list has a stored
 * form, kept as a list property, and a cached view that ReadView builds on first use after repairs
 * and filtering. Adding an item updates the view, the stored list and then the lookup index, and
 * for characters, repeaters and costumes goes on to raise events. The index is filled separately
 * by PopulateLookupSystem, and UnlockDefaults relies on it to recognise what is already owned.
 * ResetToDefaultValues drops the cached views so that the next read rebuilds them from the stored
 * lists.
 */
#include "player/records/UserProgressData.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/SystemExceptions.h"
#include "core/types/TypeRegistry.h"
#include "economy/records/PlayerBusiness.h"
#include "economy/records/TradeState.h"
#include "player/records/Cards.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GlobalPromoCampaignStatus.h"
#include "player/records/GoalState.h"
#include "player/records/ItemAmounts.h"
#include "player/records/NotificationState.h"
#include "player/records/PendingPurchaseRepository.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/PromoStatusRepository.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "player/records/StoreState.h"

MOORFIELD_GSOBJECT_TYPE(UserProgressData, Moorfield::GenericStore::GSObject, "UserProgressData");

using Moorfield::GenericStore::GSObject;
using Moorfield::GenericStore::GSObjectPtr;

namespace {

constexpr const char* kAreaUserProgressData = "#UserProgressData#";

// The returned pointer shares ownership with the item while pointing at its IUpgradeable side, so
// holding it keeps the whole record alive. A null item or one of another kind gives null.
std::shared_ptr<IUpgradeable> AsUpgradeable(const GSObjectPtr& item) {
    auto* upgradeable = dynamic_cast<IUpgradeable*>(item.get());
    return upgradeable ? std::shared_ptr<IUpgradeable>(item, upgradeable) : nullptr;
}

// Null covers three cases alike: no item, an item that is not upgradeable, and an upgradeable that
// has no data asset.
const IProgressData* DataOfUserProgressData(const GSObjectPtr& item) {
    const auto* upgradeable = dynamic_cast<const IUpgradeable*>(item.get());
    return upgradeable ? upgradeable->GetDataAsset() : nullptr;
}

// A key that matches none of the three tests counts as the character list, so a new list needs its
// own branch here as well as in DataNameOf and View.
UpgradeableType TypeOfList(const std::string& listKey) {
    if (listKey == UserProgressData::BUSINESS_LIST_PROPERTY)
        return UpgradeableType::Business;
    if (listKey == UserProgressData::REPEATER_LIST_PROPERTY)
        return UpgradeableType::Repeater;
    if (listKey == UserProgressData::COSTUME_LIST_PROPERTY)
        return UpgradeableType::Costume;
    return UpgradeableType::Character;
}

}  // namespace

UserProgressData::UserProgressData() = default;
UserProgressData::~UserProgressData() = default;

// The key under which an item keeps its data name depends on the list it belongs to, so the same
// item read with another list key can come back nameless. An empty string stands for a missing,
// absent or unreadable name, and callers test for it instead of catching exceptions.
std::string UserProgressData::DataNameOf(GSObject& item, const std::string& listKey) {
    const char* key = listKey == BUSINESS_LIST_PROPERTY   ? BUSINESS_DATA_NAME_KEY
                      : listKey == REPEATER_LIST_PROPERTY ? REPEATER_DATA_NAME_KEY
                      : listKey == COSTUME_LIST_PROPERTY  ? COSTUME_DATA_NAME_KEY
                                                          : CHARACTER_DATA_NAME_KEY;
    const auto* stored = item.data().TryGetValue(key);
    if (stored == nullptr || stored->IsAbsent())
        return {};
    // A value that is present but not a string ends up here as an exception. Swallowing it lets
    // one damaged item read as nameless without stopping the scan of the whole list.
    try {
        return item.GetProperty<std::string>(key);
    } catch (const std::exception&) {
        return {};
    }
}

// --- values with side effects ---

void UserProgressData::SetCashPerSecond(double value) {
    // The rate lives in a plain member and not in the property store, so listeners have to be told
    // by hand. They are notified on each call, even when the value is the same as before.
    _cashPerSecond = value;
    InvokePropertyChanged(CASH_PER_SECOND_PROPERTY);
}

void UserProgressData::SetLastCrateCollectTime(Engine::DateTime time) {
    SetPropertyAndNotify(time, "lastCrateCollectTime");
    // The elapsed time is derived from the new collect time: collected at 10:00:00 with the game
    // clock at 10:01:30 stores 90 seconds. Without a game clock the previous figure stays.
    if (const std::optional<Engine::DateTime> now = PlayerRecordSources::GameClockNow())
        SetSecondsSinceLastTimerTrunk((*now - time).TotalSeconds());
}

void UserProgressData::SetCash(double value) {
    // The old balance has to be read before the write, since both notifications below pass it on.
    // Going from 100 to 250 reports 250 as the value and 100 as the old one.
    const double old = cash();
    // Both notifications depend on the store call returning true; otherwise neither the event nor
    // the balance report goes out.
    if (SetPropertyAndNotify(value, CASH_PROPERTY)) {
        onCashChanged.Invoke(*this, value, old);
        PlayerRecordSources::BalanceChanged(*this, UserDataCurrency::Cash, value, old);
    }
}

void UserProgressData::SetLiquors(double value) {
    // Works like SetCash: the old amount is captured first, because after the write it could no
    // longer be reported.
    const double old = liquors();
    if (SetPropertyAndNotify(value, LIQUOR_PROPERTY)) {
        onLiquorsChanged.Invoke(*this, value, old);
        PlayerRecordSources::BalanceChanged(*this, UserDataCurrency::Liquor, value, old);
    }
}

// Reading this may also write. An end time found under the older local-time key is moved to the
// UTC key and the old key is set to MinValue, which marks it as empty, so later reads skip the
// conversion. With a local offset of UTC+2, a saved 14:00 becomes 12:00 UTC. MinValue is returned
// when there is no end time.
Engine::DateTime UserProgressData::adBonusEndTimeUtc() {
    const Engine::DateTime local = PlayerGuardedRead::Read<Engine::DateTime>(
        *this, Engine::DateTime::MinValue(), "adBonusEndTime", kAreaUserProgressData);
    if (local != Engine::DateTime::MinValue()) {
        // The value is marked as local first so that the conversion applies the local offset
        // whatever kind the saved time carried. It is written to the new key before the old one is
        // emptied, so the end time is held by one of the two throughout.
        SetProperty(Engine::DateTime::SpecifyKind(local, Engine::DateTimeKind::Local).ToUniversalTime(),
                    "adBonusEndTimeUtc");
        SetProperty(Engine::DateTime::MinValue(), "adBonusEndTime");
    }
    return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(), "adBonusEndTimeUtc",
                                                     kAreaUserProgressData);
}

// --- sub-records ---

std::shared_ptr<Cards> UserProgressData::cards() {
    return GetProperty<std::shared_ptr<Cards>>([] { return std::make_shared<Cards>(); }, "cards");
}

std::shared_ptr<TradeState> UserProgressData::tradeState() {
    // Unlike the records that go through SubRecord, a new trade state needs a Reset before its
    // first use, so it has its own factory.
    return GetProperty<std::shared_ptr<TradeState>>(
        [] {
            auto state = std::make_shared<TradeState>();
            state->Reset(true);
            return state;
        },
        "tradeState");
}

// Shared getter for the sub-records that need nothing beyond default construction. The factory
// supplies a record when the key has none, and a value of the wrong type is replaced, so callers
// can use the result without a null check.
template <class R>
std::shared_ptr<R> UserProgressData::SubRecord(const char* key) {
    std::shared_ptr<R> record;
    try {
        record = GetProperty<std::shared_ptr<R>>([] { return std::make_shared<R>(); }, key);
    } catch (const Moorfield::Core::InvalidCastException&) {
        // Another kind of record under the key: a fresh one takes its place.
        record = std::make_shared<R>();
        // Stored at once, so that the next read finds this same record and changes made through
        // the returned pointer are not lost.
        SetProperty(record, key);
    }
    return record;
}

std::shared_ptr<GoalState> UserProgressData::easyGoalState() {
    return SubRecord<GoalState>("easyGoalState");
}
std::shared_ptr<GoalState> UserProgressData::mediumGoalState() {
    return SubRecord<GoalState>("mediumGoalState");
}
std::shared_ptr<GoalState> UserProgressData::hardGoalState() {
    return SubRecord<GoalState>("hardGoalState");
}
// GoalType::None has no record and gives null, so callers that may pass it must check the result.
std::shared_ptr<GoalState> UserProgressData::goalState(GoalType type) {
    switch (type) {
        case GoalType::Easy:
            return easyGoalState();
        case GoalType::Medium:
            return mediumGoalState();
        case GoalType::Hard:
            return hardGoalState();
        case GoalType::None:
            break;
    }
    return nullptr;
}
std::shared_ptr<FinaleBossState> UserProgressData::finaleBossState() {
    return SubRecord<FinaleBossState>("finaleBossState");
}
std::shared_ptr<StoreState> UserProgressData::storeState() {
    return SubRecord<StoreState>("storeState");
}
std::shared_ptr<NotificationState> UserProgressData::notificationState() {
    return SubRecord<NotificationState>("notificationState");
}
std::shared_ptr<PromoStatusRepository> UserProgressData::userPromoStatus() {
    return SubRecord<PromoStatusRepository>("userPromoStatus");
}
std::shared_ptr<PromoStatusRepository> UserProgressData::globalPromoStatus() {
    return SubRecord<PromoStatusRepository>("globalPromoStatus");
}
std::shared_ptr<GlobalPromoCampaignStatus> UserProgressData::globalPromoCampaignStatus() {
    return SubRecord<GlobalPromoCampaignStatus>("globalPromoCampaignStatus");
}
std::shared_ptr<
    Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo>
UserProgressData::seasonPassStatus() {
    return SubRecord<
        Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo>(
        "seasonPassStatus");
}
std::shared_ptr<PendingPurchaseRepository> UserProgressData::pendingPurchaseRepository() {
    return SubRecord<PendingPurchaseRepository>("pendingPurchaseRepository");
}

// The same amount goes to the easy, medium and hard states, so each one tracks the counter
// independently. A counter a state has not seen yet, or cannot read, starts from 0.
void UserProgressData::AddToGoalCounters(const std::string& counter, double amount) {
    for (const std::shared_ptr<GoalState>& state : {easyGoalState(), mediumGoalState(), hardGoalState()})
        state->SetProperty(
            ItemAmounts::Add(PlayerGuardedRead::Read<double>(*state, 0.0, counter, kAreaUserProgressData),
                             amount),
            counter);
}

// Completed goals summed over the three difficulties: 3 easy, 2 medium and 1 hard give 6.
int32_t UserProgressData::goal() {
    int32_t sum = 0;
    for (const std::shared_ptr<GoalState>& state : {easyGoalState(), mediumGoalState(), hardGoalState()})
        sum = ItemAmounts::Add(sum, state->numGoalsComplete());
    return sum;
}

// --- owned lists ---

std::vector<UserProgressData::ItemPtr> UserProgressData::StoredItems(const std::string& listKey) {
    // Returns a copy of the raw stored list, with null entries and items of unknown data still in
    // it. Callers may therefore change the stored list while they loop over the result.
    try {
        return GetListProperty<GSObjectPtr>(listKey);
    } catch (const Moorfield::Core::InvalidCastException&) {
        Moorfield::Core::Debug::LogErrorFormat("{0} the saved {1} is no list; it reads as empty",
                                               kAreaUserProgressData, listKey);
        // The bad value is overwritten with an empty list, so the error is logged once and later
        // list calls on this key find a proper list.
        SetListProperty<GSObjectPtr>(listKey, {});
        return {};
    }
}

// Builds a view from the stored list: nulls are dropped, repeaters are repaired, then items whose
// data does not exist are filtered out. A stored list of null, a known item and an unknown item
// gives a view with just the known one. The filter leaves the stored list alone, so a hidden item
// remains saved and can show again once its data exists.
std::vector<UserProgressData::ItemPtr> UserProgressData::ReadView(const std::string& listKey) {
    std::vector<ItemPtr> items;
    for (const GSObjectPtr& item : StoredItems(listKey))
        if (item)
            items.push_back(item);
    // Repairs come before the filter because they supply names, and the filter judges an item by
    // its name. Migration goes first: if it adds the legacy repeater, the second repair finds that
    // name present and does nothing.
    if (listKey == REPEATER_LIST_PROPERTY) {
        TryMigrateOldRepeaterData(items);
        TryFixMissingDunmoreCar(items);
    }
    const UpgradeableType type = TypeOfList(listKey);
    std::erase_if(items, [&](const ItemPtr& item) {
        return !PlayerRecordSources::DataExists(type, DataNameOf(*item, listKey));
    });
    return items;
}

// Gives the mutable cached vector, building it on first use. A key other than the first three
// selects the costumes. The reference must not be kept across ResetToDefaultValues, which destroys
// the vectors.
std::vector<UserProgressData::ItemPtr>& UserProgressData::View(const std::string& listKey) {
    std::optional<std::vector<ItemPtr>>& view = listKey == BUSINESS_LIST_PROPERTY    ? _businesses
                                                : listKey == CHARACTER_LIST_PROPERTY ? _characters
                                                : listKey == REPEATER_LIST_PROPERTY  ? _repeaters
                                                                                     : _costumes;
    if (!view)
        view = ReadView(listKey);
    return *view;
}

// Each list straight from its view: the map asks for them many times a frame,
// and going through View by name made and compared the key's text each time.
const std::vector<UserProgressData::ItemPtr>& UserProgressData::businesses() {
    if (!_businesses)
        _businesses = ReadView(BUSINESS_LIST_PROPERTY);
    return *_businesses;
}
const std::vector<UserProgressData::ItemPtr>& UserProgressData::characters() {
    if (!_characters)
        _characters = ReadView(CHARACTER_LIST_PROPERTY);
    return *_characters;
}
const std::vector<UserProgressData::ItemPtr>& UserProgressData::repeaters() {
    if (!_repeaters)
        _repeaters = ReadView(REPEATER_LIST_PROPERTY);
    return *_repeaters;
}
const std::vector<UserProgressData::ItemPtr>& UserProgressData::costumes() {
    if (!_costumes)
        _costumes = ReadView(COSTUME_LIST_PROPERTY);
    return *_costumes;
}

// Scans the stored list and not the view, so it also sees items the view filters out, and it
// neither builds a view nor starts the repeater repairs. Stops at the first match.
bool UserProgressData::Exists(const std::string& listKey, const std::function<bool(GSObject&)>& test) {
    for (const GSObjectPtr& item : StoredItems(listKey))
        if (item && test(*item))
            return true;
    return false;
}

namespace {

// An empty name would match an item whose name cannot be read, so the adding methods reject empty
// names before they ask.
bool StoredHasName(UserProgressData& record, const std::string& listKey, const std::string& name) {
    return record.Exists(listKey,
                         [&](GSObject& item) { return UserProgressData::DataNameOf(item, listKey) == name; });
}

}  // namespace

// Creates the index when there is none, holding just this item. An index that exists is therefore
// not proof that the saved items are in it; PopulateLookupSystem does that.
void UserProgressData::IndexAdd(const ItemPtr& item) {
    if (!_lookup)
        _lookup.emplace();
    _lookup->Add(AsUpgradeable(item));
}

// Matches by data asset, not by item, so a second record made for the same asset counts as
// present. Without an index or an asset the answer is false, which means unknown rather than not
// owned.
bool UserProgressData::IndexHas(UpgradeableType type, const ItemPtr& item) const {
    const IProgressData* data = DataOfUserProgressData(item);
    return data != nullptr && _lookup && _lookup->Get(type, data) != nullptr;
}

// Ignores a null business, one without a readable name and one whose data is already indexed. The
// caller gets no sign of which happened.
void UserProgressData::AddBusiness(const ItemPtr& business) {
    if (!business)
        return;
    if (DataNameOf(*business, BUSINESS_LIST_PROPERTY).empty() ||
        IndexHas(UpgradeableType::Business, business))
        return;
    // The view is fetched before the stored list changes. In the other order a view not built yet
    // would be read with the new business already in it, and the push would then list it twice.
    View(BUSINESS_LIST_PROPERTY).push_back(business);
    AddItemToListProperty(business, BUSINESS_LIST_PROPERTY);
    IndexAdd(business);
}

// Compares assets by address, so the caller must pass the same data object the business refers to,
// not a copy of it.
bool UserProgressData::IsBusinessBuilt(const IProgressData& businessData) {
    for (const ItemPtr& item : businesses())
        if (DataOfUserProgressData(item) == &businessData)
            if (auto* business = dynamic_cast<IPlayerBusiness*>(item.get()); business && business->IsBuilt())
                return true;
    return false;
}

void UserProgressData::RemoveFromView(const std::string& listKey, const ItemPtr& item) {
    // Removes by pointer identity: another record with the same data name stays in the list.
    std::erase(View(listKey), item);
}

void UserProgressData::RemoveStored(const std::string& listKey, const ItemPtr& item) {
    // A list that was never saved is left alone, so removing from it does not touch the property.
    if (data().TryGetValue(listKey) != nullptr)
        RemoveItemFromListProperty(item, listKey);
}

void UserProgressData::ClearOwnCards(const ItemPtr& item) {
    // The card type comes from the item's data asset, so an item without one has no cards to
    // clear.
    if (const IProgressData* data = DataOfUserProgressData(item))
        cards()->ClearCards(data->GetLegacyCardType());
}

void UserProgressData::RemoveBusiness(const ItemPtr& business) {
    if (!business)
        return;
    RemoveFromView(BUSINESS_LIST_PROPERTY, business);
    RemoveStored(BUSINESS_LIST_PROPERTY, business);
    ClearOwnCards(business);
}

// Common path for characters, repeaters and costumes. True means the item was added, even when it
// is not upgradeable and so raises no added event. False means nothing changed: the item was null,
// nameless, unknown to the data or already owned.
bool UserProgressData::AddAbstractCharacter(const ItemPtr& item, UpgradeableType type,
                                            const std::string& listKey, bool refreshStoreState,
                                            const std::string& source, const std::string& subSource) {
    if (!item)
        return false;
    const std::string name = DataNameOf(*item, listKey);
    // A costume must be known as a costume, while characters and repeaters accept a name known as
    // either of the two.
    const bool known = type == UpgradeableType::Costume
                           ? PlayerRecordSources::DataExists(UpgradeableType::Costume, name)
                           : PlayerRecordSources::DataExists(UpgradeableType::Character, name) ||
                                 PlayerRecordSources::DataExists(UpgradeableType::Repeater, name);
    // Ownership is checked twice: by asset in the index, and by name in the stored list, which
    // still catches a duplicate when the index is missing or not filled yet.
    if (name.empty() || IndexHas(type, item) || !known || StoredHasName(*this, listKey, name))
        return false;
    View(listKey).push_back(item);
    AddItemToListProperty(item, listKey);
    if (type != UpgradeableType::Costume)
        InvokePropertyChanged(CHARACTER_COUNT_PROPERTY);
    // Indexed before the unlock hook and the added events run, so that their handlers can already
    // find the item through the GetUpgradeable lookups. The count notification above comes earlier
    // and sees the lists but not the index entry.
    IndexAdd(item);
    const std::shared_ptr<IUpgradeable> upgradeable = AsUpgradeable(item);
    if (const auto& after = PlayerRecordSources::Get().afterUnlock)
        after(*this, {type, upgradeable, name, refreshStoreState, source, subSource});
    if (refreshStoreState)
        storeState()->UpdateCards();
    if (!upgradeable)
        return true;
    if (type == UpgradeableType::Costume) {
        onCostumeAdded.Invoke(*upgradeable);
        return true;
    }
    // Characters and repeaters raise the shared event first and then the one for their own type,
    // so a listener to both is called twice for one unlock.
    onAbstractCharacterAdded.Invoke(*upgradeable);
    if (type == UpgradeableType::Repeater)
        onRepeaterAdded.Invoke(*upgradeable);
    else
        onCharacterAdded.Invoke(*upgradeable);
    return true;
}

bool UserProgressData::AddCharacter(const ItemPtr& character, bool refreshStoreState,
                                    const std::string& source, const std::string& subSource) {
    return AddAbstractCharacter(character, UpgradeableType::Character, CHARACTER_LIST_PROPERTY,
                                refreshStoreState, source, subSource);
}

bool UserProgressData::AddRepeater(const ItemPtr& repeater, bool refreshStoreState, const std::string& source,
                                   const std::string& subSource) {
    return AddAbstractCharacter(repeater, UpgradeableType::Repeater, REPEATER_LIST_PROPERTY,
                                refreshStoreState, source, subSource);
}

bool UserProgressData::AddCostume(const ItemPtr& costume, bool refreshStoreState, const std::string& source,
                                  const std::string& subSource) {
    return AddAbstractCharacter(costume, UpgradeableType::Costume, COSTUME_LIST_PROPERTY, refreshStoreState,
                                source, subSource);
}

// A quieter form of AddRepeater: it skips the afterUnlock hook and the store card refresh, and it
// accepts names known as repeaters only. False means the repeater was refused and prepare was not
// called.
bool UserProgressData::ActivateSubscriptionRepeater(const ItemPtr& repeater,
                                                    const std::function<void()>& prepare) {
    if (!repeater)
        return false;
    const std::string name = DataNameOf(*repeater, REPEATER_LIST_PROPERTY);
    if (name.empty() || IndexHas(UpgradeableType::Repeater, repeater) ||
        !PlayerRecordSources::DataExists(UpgradeableType::Repeater, name) ||
        StoredHasName(*this, REPEATER_LIST_PROPERTY, name))
        return false;
    View(REPEATER_LIST_PROPERTY).push_back(repeater);
    AddItemToListProperty(repeater, REPEATER_LIST_PROPERTY);
    InvokePropertyChanged(CHARACTER_COUNT_PROPERTY);
    IndexAdd(repeater);
    // Runs once the repeater is listed and indexed but before the events, so listeners see it in
    // its prepared state.
    if (prepare)
        prepare();
    if (const std::shared_ptr<IUpgradeable> upgradeable = AsUpgradeable(repeater)) {
        onAbstractCharacterAdded.Invoke(*upgradeable);
        onRepeaterAdded.Invoke(*upgradeable);
    }
    return true;
}

// Ownership is decided by data name against the stored list, so it works without the index.
bool UserProgressData::HasUnlockedCharacter(const IProgressData& characterData) {
    return StoredHasName(*this, CHARACTER_LIST_PROPERTY, characterData.GetDataName());
}

bool UserProgressData::HasUnlockedRepeater(const IProgressData& repeaterData) {
    return StoredHasName(*this, REPEATER_LIST_PROPERTY, repeaterData.GetDataName());
}

bool UserProgressData::HasUnlockedCostume(const IProgressData& costumeData) {
    return StoredHasName(*this, COSTUME_LIST_PROPERTY, costumeData.GetDataName());
}

// Valid for characters and repeaters only; data of another type throws instead of reading as not
// owned.
bool UserProgressData::HasUnlockedAbstractCharacter(const IProgressData& data) {
    switch (data.GetAssociatedUpgradeableType()) {
        case UpgradeableType::Repeater:
            return HasUnlockedRepeater(data);
        case UpgradeableType::Character:
            return HasUnlockedCharacter(data);
        default:
            throw Moorfield::Core::NotImplementedException("HasUnlockedAbstractCharacter: not a character");
    }
}

// Cards of the character's type are cleared together with the entry, and listeners are told that
// the character count changed. The view must be given the same pointer it holds.
void UserProgressData::RemoveCharacter(const ItemPtr& character) {
    if (!character)
        return;
    RemoveFromView(CHARACTER_LIST_PROPERTY, character);
    ClearOwnCards(character);
    RemoveStored(CHARACTER_LIST_PROPERTY, character);
    InvokePropertyChanged(CHARACTER_COUNT_PROPERTY);
}

void UserProgressData::RemoveRepeater(const ItemPtr& repeater) {
    if (!repeater)
        return;
    RemoveFromView(REPEATER_LIST_PROPERTY, repeater);
    ClearOwnCards(repeater);
    RemoveStored(REPEATER_LIST_PROPERTY, repeater);
    // Dropping the index entry lets the same repeater be added again later; otherwise IndexHas
    // would refuse it.
    if (_lookup)
        if (const std::shared_ptr<IUpgradeable> upgradeable = AsUpgradeable(repeater))
            _lookup->Remove(*upgradeable);
    InvokePropertyChanged(CHARACTER_COUNT_PROPERTY);
}

// Costumes leave without touching cards or the character count, matching AddAbstractCharacter,
// which does not announce a count change for them.
void UserProgressData::RemoveCostume(const ItemPtr& costume) {
    if (!costume)
        return;
    RemoveFromView(COSTUME_LIST_PROPERTY, costume);
    RemoveStored(COSTUME_LIST_PROPERTY, costume);
}

// --- index ---

void UserProgressData::InitializeLookupSystem() {
    // Replaces any index with an empty one, so the lookups find nothing until items are added or
    // PopulateLookupSystem runs.
    _lookup.emplace();
}

void UserProgressData::InitializeSavedUpgradeables(const std::function<void(GSObject&)>& initialize) {
    for (const char* key :
         {BUSINESS_LIST_PROPERTY, CHARACTER_LIST_PROPERTY, REPEATER_LIST_PROPERTY, COSTUME_LIST_PROPERTY})
        for (const ItemPtr& item : std::vector<ItemPtr>(View(key)))
            if (initialize)
                initialize(*item);
}

void UserProgressData::PopulateLookupSystem() {
    // Keeps an index that already exists and adds to it. Call InitializeLookupSystem first when
    // old entries must go.
    if (!_lookup)
        _lookup.emplace();
    for (const char* key :
         {BUSINESS_LIST_PROPERTY, CHARACTER_LIST_PROPERTY, REPEATER_LIST_PROPERTY, COSTUME_LIST_PROPERTY})
        for (const ItemPtr& item : View(key))
            _lookup->Add(AsUpgradeable(item));
}

// Like the other lookups below, this one reads the index alone. With no index the single lookups
// return null and the list ones an empty vector, which looks the same as owning nothing.
UpgradeableLookupSystem::Item UserProgressData::GetUpgradeableFromData(UpgradeableType type,
                                                                       const IProgressData* data) const {
    return _lookup ? _lookup->Get(type, data) : nullptr;
}

UpgradeableLookupSystem::Item UserProgressData::GetUpgradeableFromData(const IProgressData* data) const {
    return _lookup ? _lookup->Get(data) : nullptr;
}

UpgradeableLookupSystem::Item UserProgressData::GetUpgradeableFromCardType(
    UpgradeableType type, const std::string& cardType) const {
    return _lookup ? _lookup->Get(type, cardType) : nullptr;
}

UpgradeableLookupSystem::Item UserProgressData::GetUpgradeableFromCardType(
    const std::string& cardType) const {
    return _lookup ? _lookup->Get(cardType) : nullptr;
}

std::vector<UpgradeableLookupSystem::Item> UserProgressData::GetUpgradeables(
    const UpgradeableLookupSystem::Predicate& predicate) const {
    return _lookup ? _lookup->Get(predicate) : std::vector<UpgradeableLookupSystem::Item>();
}

std::vector<UpgradeableLookupSystem::Item> UserProgressData::GetUpgradeables(
    UpgradeableType type, const UpgradeableLookupSystem::Predicate& predicate) const {
    return _lookup ? _lookup->Get(type, predicate) : std::vector<UpgradeableLookupSystem::Item>();
}

// --- defaults ---

void UserProgressData::TryUnlockMissingDefaultCostume(const IProgressData& characterData,
                                                      const DefaultItems& items) {
    // Serves characters and repeaters that are already owned but lack their default costume.
    // Nothing happens when the callbacks are not set, when there is no default costume or when the
    // index already holds it.
    const IProgressData* costume = items.defaultCostume ? items.defaultCostume(characterData) : nullptr;
    if (costume == nullptr || !items.make || GetUpgradeableFromData(UpgradeableType::Costume, costume))
        return;
    if (const ItemPtr made = items.make(*costume))
        AddCostume(made, false, "Pre-costume feature character", "");
}

// Grants what every player should have and can be run again, because owned items are recognised
// through the index. The index must be populated beforehand, or saved businesses would look
// missing and be made anew.
void UserProgressData::UnlockDefaults(const std::vector<const IProgressData*>& dataAssets,
                                      const DefaultItems& items) {
    for (const IProgressData* data : dataAssets) {
        if (data == nullptr || !items.make)
            continue;
        const UpgradeableType type = data->GetAssociatedUpgradeableType();
        // Businesses are added whenever they are missing, without asking ownedByDefault, which is
        // consulted for characters and repeaters only.
        if (type == UpgradeableType::Business) {
            if (!GetUpgradeableFromData(type, data))
                if (const ItemPtr made = items.make(*data))
                    AddBusiness(made);
            continue;
        }
        if (type != UpgradeableType::Character && type != UpgradeableType::Repeater)
            continue;
        // The default costume is looked at here only for items that are already indexed; one
        // granted further down does not pass through this branch in the same step.
        if (GetUpgradeableFromData(type, data)) {
            TryUnlockMissingDefaultCostume(*data, items);
            continue;
        }
        if (!items.ownedByDefault || !items.ownedByDefault(*data))
            continue;
        if (const ItemPtr made = items.make(*data)) {
            if (type == UpgradeableType::Character)
                AddCharacter(made, false, "Owned by default", "Unlock defaults");
            else
                AddRepeater(made, false, "Owned by default", "Unlock defaults");
        }
    }
}

// --- repairs ---

void UserProgressData::TryMigrateOldRepeaterData(std::vector<ItemPtr>& repeaters) {
    // Turns a legacy character into a repeater record, carrying over its level and start time. It
    // runs only while the stored repeater list is empty, so the entry it adds also prevents a
    // second migration.
    if (!StoredItems(REPEATER_LIST_PROPERTY).empty())
        return;
    GSObjectPtr legacy;
    for (const GSObjectPtr& character : StoredItems(CHARACTER_LIST_PROPERTY))
        if (character && DataNameOf(*character, CHARACTER_LIST_PROPERTY) == LEGACY_REPEATER_NAME) {
            legacy = character;
            break;
        }
    if (!legacy)
        return;
    const Moorfield::Core::Type* type = Moorfield::Core::TypeRegistry::GetType("Repeater");
    GSObjectPtr repeater = type ? Moorfield::GenericStore::GSObjectTypes::Create(*type) : nullptr;
    // Nothing has been changed up to this point, so returning here leaves the legacy character in
    // place for a later attempt.
    if (!repeater) {
        Moorfield::Core::Debug::LogError(
            "#UserProgressData# no repeater record type to migrate the legacy character");
        return;
    }
    repeater->SetProperty(std::string(LEGACY_REPEATER_NAME), REPEATER_DATA_NAME_KEY);
    // An unreadable level becomes 0 and an unreadable start time becomes MinValue, so damaged
    // fields do not stop the migration. The start time also moves to a new key, from
    // repeaterStartTimeUtc to startTimeUtc.
    repeater->SetProperty(PlayerGuardedRead::Read<int32_t>(*legacy, 0, "level", kAreaUserProgressData),
                          "level");
    repeater->SetProperty(
        PlayerGuardedRead::Read<Engine::DateTime>(*legacy, Engine::DateTime::MinValue(),
                                                  "repeaterStartTimeUtc", kAreaUserProgressData),
        "startTimeUtc");
    // Goes into the vector ReadView is building, because the cached view does not exist yet.
    // Asking View for it here would start ReadView, and this migration, all over again.
    repeaters.push_back(repeater);
    AddItemToListProperty(repeater, REPEATER_LIST_PROPERTY);
    // Only the entry goes: the cards stay with the repeater it became.
    if (_characters)
        std::erase(*_characters, legacy);
    RemoveItemFromListProperty(legacy, CHARACTER_LIST_PROPERTY);
    InvokePropertyChanged(CHARACTER_COUNT_PROPERTY);
}

// Gives the legacy name to the first nameless repeater, provided no repeater has that name yet. At
// most one item is changed; further nameless ones stay as they are and are left to the filter in
// ReadView.
void UserProgressData::TryFixMissingDunmoreCar(std::vector<ItemPtr>& repeaters) {
    if (repeaters.empty())
        return;
    for (const ItemPtr& repeater : repeaters)
        if (DataNameOf(*repeater, REPEATER_LIST_PROPERTY) == LEGACY_REPEATER_NAME)
            return;
    for (const ItemPtr& repeater : repeaters)
        if (DataNameOf(*repeater, REPEATER_LIST_PROPERTY).empty()) {
            repeater->SetProperty(std::string(LEGACY_REPEATER_NAME), REPEATER_DATA_NAME_KEY);
            return;
        }
}

// Removes duplicates by data name from the stored lists. Views that are already built are not
// refreshed by it.
void UserProgressData::Clean() {
    for (const char* key :
         {CHARACTER_LIST_PROPERTY, REPEATER_LIST_PROPERTY, BUSINESS_LIST_PROPERTY, COSTUME_LIST_PROPERTY}) {
        // Skipping a key that was never saved avoids creating an empty list for it.
        if (data().TryGetValue(key) == nullptr)
            continue;
        const std::string listKey = key;
        StoredItems(listKey);  // a value that is no list becomes an empty one
        RemoveDuplicatesFrom<GSObjectPtr>(
            listKey,
            [&listKey](const GSObjectPtr& earlier, const GSObjectPtr& later) {
                // Null entries never count as duplicates of each other, but two items without a
                // readable name do, since both names come back empty.
                return earlier && later && DataNameOf(*earlier, listKey) == DataNameOf(*later, listKey);
            },
            nullptr);
    }
}

// Returns the record to its starting values. With performBusinessReset the businesses stay owned
// and each has its progress reset; without it the business list is emptied as well. Cash and
// liquors go through their setters, so balance listeners hear about the change.
void UserProgressData::ResetToDefaultValues(bool performBusinessReset) {
    SetContentName(std::string());
    SetIsFirstStart(true);
    SetSeasonIndex(0);
    SetIsLastSeason(false);
    SetCash(0);
    SetLiquors(0);
    SetCashEarnedSinceAscension(0);
    SetLifeTimeCashEarned(0);
    SetHighestCharacterLevel(1);
    SetHighestBusinessLevel(0);
    SetLastSeenEventGoalProgress(0);
    SetLastEventRewardThreshold(0);
    SetCashWhileAway(0);
    SetCashCrateLevel(1);
    SetLastCrateCollectTime(Engine::DateTime::MinValue());
    SetDidPurchaseFirstTimeBuyerPack(false);
    for (const std::shared_ptr<GoalState>& state : {easyGoalState(), mediumGoalState(), hardGoalState()})
        state->Reset();
    cards()->Reset();
    tradeState()->Reset(true);
    finaleBossState()->Reset();
    storeState()->Reset();
    userPromoStatus()->Clean();
    globalPromoStatus()->Clean();
    globalPromoCampaignStatus()->Clean();
    ClearListProperty(CHARACTER_LIST_PROPERTY);
    ClearListProperty(REPEATER_LIST_PROPERTY);
    ClearListProperty(COSTUME_LIST_PROPERTY);
    if (performBusinessReset) {
        // A copy keeps the loop valid should a reset change the business list.
        for (const ItemPtr& item : std::vector<ItemPtr>(businesses()))
            if (auto* business = dynamic_cast<IPlayerBusiness*>(item.get()))
                business->ResetProgress();
    } else {
        ClearListProperty(BUSINESS_LIST_PROPERTY);
    }
    // The lists above were cleared in their stored form only. Dropping the views comes last, since
    // the business branch may have built one, and makes the next read start from the stored lists.
    _businesses.reset();
    _characters.reset();
    _repeaters.reset();
    _costumes.reset();
}
