#include "player/UserDataService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "analytics/ports/BugSnagHelper.h"
#include "analytics/ports/RemoteConfigService.h"
#include "analytics/ports/Telvar.h"
#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "characters/ports/ICharacter.h"
#include "characters/records/CharacterData.h"
#include "characters/records/RandomCardWeightingConfigurationData.h"
#include "characters/records/UpgradeCostsConfigurationData.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "economy/model/EconomyService.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/repeaters/Repeater.h"
#include "engine/SystemExceptions.h"
#include "events/records/EventBalanceData.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "player/CurrencyAmounts.h"
#include "player/records/Cards.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/StoreState.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"

// The balance, item and income operations are the records' own (UserData,
// UserProgressData, Cards); the service picks the record, checks the amount
// and tells the rest of the game. Characters, repeaters and costumes have no
// records yet (they come with their subsystem): the answers about them are
// those for a player who owns none.

namespace {

UserDataService* installed = nullptr;
constexpr const char* kTimerCrateGroup = "UserDataServiceTimerCrate";

constexpr const char* kGoalStateKeys[] = {"easyGoalState", "mediumGoalState", "hardGoalState"};

std::vector<std::shared_ptr<GoalState>> GoalStates(UserProgressData& record) {
    std::vector<std::shared_ptr<GoalState>> states;
    for (const char* key : kGoalStateKeys)
        states.push_back(record.GetProperty<std::shared_ptr<GoalState>>(
            [] { return std::make_shared<GoalState>(); }, key));
    return states;
}

std::shared_ptr<StoreState> StoreStateOf(UserProgressData& record) {
    return record.GetProperty<std::shared_ptr<StoreState>>([] { return std::make_shared<StoreState>(); },
                                                           "storeState");
}

const char* ContentName(UserDataContent mode) {
    switch (mode) {
        case UserDataContent::Permanent:
            return "Permanent";
        case UserDataContent::TimeLimitedEvent:
            return "TimeLimitedEvent";
        case UserDataContent::Both:
            return "Both";
        case UserDataContent::None:
            return "None";
    }
    return "None";
}

// One stage of the switch: an exception ends that stage only.
template <class F>
void Guarded(const char* beginning, UserDataContent named, F&& stage) {
    try {
        stage();
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError(std::string(beginning) + ContentName(named) + " mode. Exception:\n" +
                                         e.what());
    } catch (...) {
        Moorfield::Core::Debug::LogError(std::string(beginning) + ContentName(named) +
                                         " mode. Exception:\nunknown exception");
    }
}

}  // namespace

UserDataService::UserDataService() = default;

UserDataService::~UserDataService() {
    ResetQueue::Dequeue(this);
    if (installed == this)
        Install(nullptr);
}

UserDataService* UserDataService::instance() {
    return installed;
}

void UserDataService::Install(UserDataService* service) {
    installed = service;
    ContentMode::SetInstance(service);
    PlayerState::SetInstance(service);
    EventProgress::SetInstance(service);
    SeasonProgress::SetInstance(service);
    Wallet::SetInstance(service);
    PlayerCards::SetInstance(service);
    GoalCounters::SetInstance(service);
    CostTables::SetInstance(service);
    PlayerBusinesses::SetInstance(service);
    NotificationQueries::SetInstance(service);
    PlayerRepeaters::SetInstance(service);
    PlayerTrades::SetInstance(service);
    PlayerCollection::SetInstance(service);
    CurrencyOffsets::SetInstance(service);
    PlayerCrates::SetInstance(service);
    PlayerRecordSources& sources = PlayerRecordSources::Edit();
    if (service != nullptr) {
        sources.contentMode = [] { return installed ? installed->contentMode() : UserDataContent::None; };
        sources.gameClockNow = []() -> std::optional<Engine::DateTime> {
            const TimerService* clock = TimerService::instance();
            return clock ? std::optional(clock->now()) : std::nullopt;
        };
        sources.findData = [](UpgradeableType type, const std::string& name) -> const IProgressData* {
            DataManager* data = DataManager::instance();
            if (data == nullptr)
                return nullptr;
            std::shared_ptr<IProgressData> found = data->GetDataFromDataName(type, name);
            // A costume is saved under its data name; older saves named it by card type.
            if (found == nullptr && type == UpgradeableType::Costume)
                found = data->GetDataFromCardType<IProgressData>(type, name);
            return found.get();
        };
        sources.dataExists = [](UpgradeableType type, const std::string& name) {
            return PlayerRecordSources::Get().findData &&
                   PlayerRecordSources::Get().findData(type, name) != nullptr;
        };
        sources.seasonCharacters = [] {
            std::vector<const IProgressData*> characters;
            SeasonService* seasons = SeasonService::instance();
            const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
            const DataManager* data = DataManager::instance();
            if (season == nullptr || data == nullptr)
                return characters;
            for (const std::shared_ptr<BusinessData>& business : data->allBusinessDatas())
                if (business && season->IsBusinessActive(*business))
                    if (const auto* associated = data->GetAssociatedCharacters(business.get()))
                        for (const std::shared_ptr<CharacterData>& character : *associated)
                            characters.push_back(character.get());
            return characters;
        };
        sources.accountUid = [] { return Moorfield::GenericStore::GenericStore::instance().uid(); };
        AbstractBusinessData::SetPlayerBusinessLookup(PlayerBusinessOf);
        AbstractCharacterData::SetUnlockedLookup([](const AbstractCharacterData& data) {
            const PlayerCollection* collection = PlayerCollection::instance();
            return collection != nullptr && collection->IsUnlocked(data.GetAssociatedUpgradeableType(), data);
        });
    } else {
        sources.contentMode = nullptr;
        sources.gameClockNow = nullptr;
        sources.findData = nullptr;
        sources.dataExists = nullptr;
        sources.seasonCharacters = nullptr;
        sources.accountUid = nullptr;
        AbstractBusinessData::SetPlayerBusinessLookup(nullptr);
        AbstractCharacterData::SetUnlockedLookup(nullptr);
    }
}

// --- records -------------------------------------------------------------------

std::shared_ptr<UserData> UserDataService::userData() const {
    return UserData::current();
}

// The records' own look-up, which reports a missing record as a fault; here
// none simply means there is no loaded player.
std::shared_ptr<UserProgressData> UserDataService::GetUserProgressDataFromContent(
    UserDataContent content) const {
    return PlayerRecordSources::Progress(content == UserDataContent::TimeLimitedEvent
                                             ? UserDataContent::TimeLimitedEvent
                                             : UserDataContent::Permanent);
}

std::shared_ptr<UserProgressData> UserDataService::currentUserDataProgress() const {
    const std::shared_ptr<UserData> data = userData();
    return data ? data->currentUserDataProgress : nullptr;
}

std::shared_ptr<UserProgressData> UserDataService::CurrentOrModeRecord() const {
    if (std::shared_ptr<UserProgressData> current = currentUserDataProgress())
        return current;
    return GetUserProgressDataFromContent(contentMode_);
}

void UserDataService::SetCurrentRecord(std::shared_ptr<UserProgressData> record) {
    if (const std::shared_ptr<UserData> data = userData())
        data->currentUserDataProgress = std::move(record);
}

bool UserDataService::hasCurrentUser() const {
    return userData() != nullptr;
}

// --- service start -------------------------------------------------------------

void UserDataService::PostServicesInitialization() {
    initialized_ = true;
    // The queue forgets its steps once it has run them: every start queues again.
    IResettableExtensions::RegisterForReset(this);
    InitializeContent(UserDataContent::Permanent);
    InitializeContent(UserDataContent::TimeLimitedEvent);
    ActivateCurrentContent();
}

void UserDataService::InitializeContent(UserDataContent content) {
    if (content != UserDataContent::Permanent && content != UserDataContent::TimeLimitedEvent)
        return;
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    if (record == nullptr)
        return;
    record->contentMode = content;
    record->InitializeLookupSystem();
    record->InitializeSavedUpgradeables([](Moorfield::GenericStore::GSObject& item) {
        // Characters, repeaters and costumes bind the same way; a record of a
        // kind no subsystem made stays a plain record.
        if (auto* upgradeable = dynamic_cast<IUpgradeable*>(&item))
            upgradeable->Initialize();
    });
    record->PopulateLookupSystem();
    UnlockDefaults(*record, content);
}

namespace {
UserDataService::ItemMaker& InstalledItemMaker() {
    static UserDataService::ItemMaker maker;
    return maker;
}
}  // namespace

void UserDataService::SetItemMaker(ItemMaker maker) {
    InstalledItemMaker() = std::move(maker);
}

// The records give every business of the content its entry and add the
// items owned by default; the service makes the item records: businesses and
// repeaters are the economy's, characters and costumes come from the maker
// the characters subsystem installs.
void UserDataService::UnlockDefaults(UserProgressData& record, UserDataContent content) {
    const DataManager* data = DataManager::instance();
    if (data == nullptr)
        return;
    const bool event = content == UserDataContent::TimeLimitedEvent;
    std::vector<const IProgressData*> assets;
    for (const std::shared_ptr<BusinessData>& business :
         event ? data->allEventBusinessesData() : data->allPermanentBusinessesData())
        assets.push_back(business.get());
    UserProgressData::DefaultItems items;
    for (const std::shared_ptr<AbstractCharacterData>& character :
         event ? data->allEventCharactersData() : data->allPermanentCharactersData())
        assets.push_back(character.get());
    items.make = [](const IProgressData& asset) -> UserProgressData::ItemPtr {
        switch (asset.GetAssociatedUpgradeableType()) {
            case UpgradeableType::Business: {
                auto made = std::make_shared<Business>();
                made->SetDataName(asset.GetDataName());
                made->Initialize();
                return made;
            }
            case UpgradeableType::Repeater: {
                auto made = std::make_shared<Repeater>(asset.GetDataName());
                return made->abstractCharacterData() != nullptr ? made : nullptr;
            }
            default:
                return InstalledItemMaker() ? InstalledItemMaker()(asset) : nullptr;
        }
    };
    items.ownedByDefault = [](const IProgressData& asset) {
        const auto* character = dynamic_cast<const AbstractCharacterData*>(&asset);
        return character != nullptr && character->ownedByDefault();
    };
    // The first costume of an owned character is its default one (reading
    // the list resolves and keeps it on the shared data, hence the cast).
    items.defaultCostume = [](const IProgressData& asset) -> const IProgressData* {
        auto* character =
            const_cast<AbstractCharacterData*>(dynamic_cast<const AbstractCharacterData*>(&asset));
        if (character == nullptr || character->allCostumeData().empty())
            return nullptr;
        return character->allCostumeData().front().get();
    };
    record.UnlockDefaults(assets, items);
}

void UserDataService::Reset() {
    contentMode_ = UserDataContent::None;
    recordSubscriptions_.clear();
    initialized_ = false;
    active_ = false;
}

void UserDataService::Activate() {
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode_))
        if (business != nullptr)
            for (const Business::Breakpoint& breakpoint : business->unlockedBreakpoints())
                for (const auto& action : breakpoint.unlockActions())
                    if (action)
                        action->Perform();
    active_ = true;
    // The timer-crate routine: the seconds since the last free crate, once a second.
    Moorfield::Core::TaskManager::StopAllTasksInGroup(kTimerCrateGroup);
    Moorfield::Core::TaskManager::CreateTask(TimerCrateRoutine(lifetime_.Watch()), kTimerCrateGroup)->Start();
}

void UserDataService::Deactivate() {
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode_))
        if (business != nullptr)
            for (const Business::Breakpoint& breakpoint : business->unlockedBreakpoints())
                for (const auto& action : breakpoint.unlockActions())
                    if (action)
                        action->Undo();
    active_ = false;
    Moorfield::Core::TaskManager::StopAllTasksInGroup(kTimerCrateGroup);
}

Engine::Routine UserDataService::TimerCrateRoutine(Engine::LifetimeWatch alive) {
    while (alive) {
        if (const TimerService* clock = TimerService::instance())
            if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
                record->SetSecondsSinceLastTimerTrunk(
                    (clock->now() - record->lastCrateCollectTime()).TotalSeconds());
        co_yield Engine::WaitForSeconds{1.0};
    }
}

// --- content switch ------------------------------------------------------------

void UserDataService::SetContentMode(UserDataContent mode) {
    if (mode == contentMode_)
        return;
    Guarded("UserData: exception occured while deactivating ", contentMode_,
            [&] { DeactivateCurrentContent(); });
    const UserDataContent previous = contentMode_;
    contentMode_ = mode;
    SetCurrentRecord(GetUserProgressDataFromContent(mode));
    Guarded("UserData: exception occured while activating ", mode, [&] { ActivateCurrentContent(); });
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(Moorfield::Services::Telvar::GameActionEvent(
        "SwitchWorld",
        mode == UserDataContent::TimeLimitedEvent ? eventProgressContentName().value_or("") : "main"));
    Guarded("UserData: exception occured while refreshing services for ", mode,
            [&] { contentRefresh_.Invoke(mode, previous); });
    if (!contentChanged_.empty())
        Guarded("UserData: exception occured while notifing content changed to ", mode, [&] {
            Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
                std::string("[UserDataService] Try Changing Content ") +
                "destinationContent=" + ContentName(mode) + " previousContent=" + ContentName(previous));
            contentChanged_.Invoke(mode, previous);
        });
}

void UserDataService::DeactivateCurrentContent() {
    if (contentMode_ == UserDataContent::None)
        return;
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    recordSubscriptions_.clear();
    if (data != nullptr && record != nullptr) {
        data->Unsubscribe(record);
        data->UndoBreakpointUnlockActions(*record);
        StoreStateOf(*record)->Deactivate();
    }
    if (data != nullptr && EconomyService::IsRegistered(*data))
        EconomyService::UnregisterEconomyProvider(*data);
    deactivated_.Invoke();
}

void UserDataService::ActivateCurrentContent() {
    ActivateCurrentContent(true);
}

void UserDataService::ActivateCurrentContent(bool payTimeAway) {
    if (contentMode_ == UserDataContent::None)
        return;
    if (DataManager* data = DataManager::instance()) {
        const std::shared_ptr<Economy> economy =
            contentMode_ == UserDataContent::TimeLimitedEvent ? data->eventEconomy : data->permanentEconomy;
        if (EconomyService* service = EconomyService::main(); service != nullptr && economy != nullptr)
            service->SetEconomy(economy);
    }
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    if (data != nullptr && !EconomyService::IsRegistered(*data))
        EconomyService::RegisterEconomyProvider(*data);
    if (data != nullptr && record != nullptr) {
        data->Subscribe(record);
        FollowRecords();
        data->PerformBreakpointUnlockActions(*record);
    }
    Fix0Cash();
    if (data != nullptr && record != nullptr)
        data->CalculateCashPerSecond();
    // The store state's activation takes the store's context, which comes with the store.
    if (payTimeAway)
        BusinessAwayReward();
    activated_.Invoke();
}

// The balance and collection events of the current world, passed on through the ports.
void UserDataService::FollowRecords() {
    recordSubscriptions_.clear();
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    if (data == nullptr)
        return;
    recordSubscriptions_.push_back(data->onCashChanged.Subscribe(
        [this](UserData&, double value, double old) { cashChanged_.Invoke(value, old); }));
    recordSubscriptions_.push_back(data->onLiquorsChanged.Subscribe(
        [this](UserData&, double value, double old) { liquorsChanged_.Invoke(value, old); }));
    recordSubscriptions_.push_back(data->onZoltCoinsChanged.Subscribe(
        [this](UserData&, double value, double old) { zoltCoinsChanged_.Invoke(value, old); }));
    recordSubscriptions_.push_back(
        data->onCharacterAdded.Subscribe([this](IUpgradeable&) { characterAdded_.Invoke(); }));
    recordSubscriptions_.push_back(
        data->onCostumeAdded.Subscribe([this](IUpgradeable&) { costumeAdded_.Invoke(); }));
    if (record != nullptr)
        recordSubscriptions_.push_back(
            record->cards()->onCardsChanged.Subscribe([this] { cardsChanged_.Invoke(); }));
}

void UserDataService::SwitchTemporarily(UserDataContent mode, std::shared_ptr<UserProgressData> record) {
    DeactivateCurrentContent();
    contentMode_ = mode;
    SetCurrentRecord(std::move(record));
    ActivateCurrentContent(false);
}

// --- event progress and seasons --------------------------------------------------

std::optional<std::string> UserDataService::eventProgressContentName() const {
    const std::shared_ptr<UserProgressData> record =
        GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent);
    if (record == nullptr)
        return std::nullopt;
    return record->contentName();
}

void UserDataService::ResetEventProgress(const std::string& contentName) {
    const std::shared_ptr<UserProgressData> record =
        GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent);
    if (record == nullptr)
        return;
    record->ResetToDefaultValues(false);
    record->SetContentName(contentName);
}

bool UserDataService::forceDebugEventTimes() const {
    const std::shared_ptr<UserData> data = userData();
    return data != nullptr && data->forceDebugEventTimes();
}

void UserDataService::ClearNextEventTimes() {
    if (const std::shared_ptr<UserData> data = userData()) {
        data->SetNextEventStartTime(Engine::DateTime::MinValue());
        data->SetNextEventEndTime(Engine::DateTime::MinValue());
    }
}

int32_t UserDataService::currentSeasonIndex() const {
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    return record ? record->seasonIndex() : 0;
}

int32_t UserDataService::GetSeasonIndex(UserDataContent content) const {
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    return record ? record->seasonIndex() : 0;
}

// --- currencies ----------------------------------------------------------------

void UserDataService::AddCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                                  const std::string& source, const std::string& subSource,
                                  const std::string& itemType, const std::string& itemSubType,
                                  const std::string& itemName, const std::string& itemDisplayName,
                                  int32_t numPurchases, int32_t itemCountPerPurchase,
                                  UserDataContent forceContentType) {
    (void)sendTelvarEvent, (void)source, (void)subSource, (void)itemType, (void)itemSubType, (void)itemName,
        (void)itemDisplayName, (void)numPurchases, (void)itemCountPerPurchase;
    const std::optional<double> checked = CurrencyAmounts::Checked(amount, currencyType, "AddCurrency");
    if (!checked)
        return;
    ChangeCurrency(true, currencyType, *checked, Target(forceContentType));
    // The cash-in and currency-in analytics events come with the game's analytics events.
}

void UserDataService::RemoveCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                                     const std::string& source, const std::string& subSource,
                                     const std::string& itemType, const std::string& itemSubType,
                                     const std::string& itemName, const std::string& itemDisplayName,
                                     int32_t numPurchases, int32_t itemCountPerPurchase,
                                     UserDataContent forceContentType) {
    (void)sendTelvarEvent, (void)source, (void)subSource, (void)itemType, (void)itemSubType, (void)itemName,
        (void)itemDisplayName, (void)numPurchases, (void)itemCountPerPurchase;
    const std::optional<double> checked = CurrencyAmounts::Checked(amount, currencyType, "RemoveCurrency");
    if (!checked)
        return;
    ChangeCurrency(false, currencyType, *checked, Target(forceContentType));
}

void UserDataService::ChangeCurrency(bool add, UserDataCurrency currency, double amount,
                                     UserDataContent target) {
    switch (currency) {
        case UserDataCurrency::Cash:
            add ? AddCash(amount, target) : RemoveCash(amount, target);
            break;
        case UserDataCurrency::Liquor:
            add ? AddLiquors(amount, target) : RemoveLiquors(amount, target);
            break;
        case UserDataCurrency::ZoltCoins:
            if (!add) {
                RemoveZoltCoins(amount);
            } else if (const std::shared_ptr<UserData> data = userData()) {
                data->AddZoltCoins(amount);
            }
            break;
        default:
            break;
    }
}

void UserDataService::ChangeWorldBalance(double amount, UserDataCurrency currency, const char* operation,
                                         UserDataContent forceContentType,
                                         bool (UserData::*change)(double, UserProgressData&)) {
    const std::optional<double> checked = CurrencyAmounts::Checked(amount, currency, operation);
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (checked && data != nullptr && record != nullptr)
        ((*data).*change)(*checked, *record);
}

void UserDataService::AddCash(double amount, UserDataContent forceContentType) {
    ChangeWorldBalance(amount, UserDataCurrency::Cash, "AddCash", forceContentType, &UserData::AddCash);
}

void UserDataService::AddLiquors(double amount, UserDataContent forceContentType) {
    ChangeWorldBalance(amount, UserDataCurrency::Liquor, "AddLiquors", forceContentType,
                       &UserData::AddLiquors);
}

void UserDataService::RemoveCash(double amount, UserDataContent forceContentType) {
    ChangeWorldBalance(amount, UserDataCurrency::Cash, "RemoveCash", forceContentType, &UserData::RemoveCash);
}

void UserDataService::RemoveLiquors(double amount, UserDataContent forceContentType) {
    ChangeWorldBalance(amount, UserDataCurrency::Liquor, "RemoveLiquors", forceContentType,
                       &UserData::RemoveLiquors);
}

void UserDataService::RemoveZoltCoins(double amount) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::ZoltCoins, "RemoveZoltCoins");
    const std::shared_ptr<UserData> data = userData();
    if (!checked || data == nullptr)
        return;
    // The spending is counted in the current world's goal tracks: without a
    // world nothing can be counted, so nothing is taken.
    if (data->currentUserDataProgress == nullptr) {
        Moorfield::Core::Debug::LogError(
            "[UserDataService] RemoveZoltCoins: no world is current; nothing taken");
        return;
    }
    data->RemoveZoltCoins(double(UserData::CastZoltcoinCurrencyToInt(*checked)));
}

double UserDataService::GetCurrencyQuantity(UserDataCurrency currencyType) const {
    const std::shared_ptr<UserData> data = userData();
    if (data == nullptr)
        return 0.0;
    switch (currencyType) {
        case UserDataCurrency::ZoltCoins:
            return data->zoltCoins();
        case UserDataCurrency::Liquor:
        case UserDataCurrency::Cash: {
            const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
            if (record == nullptr)
                return 0.0;
            return currencyType == UserDataCurrency::Cash ? record->cash() : record->liquors();
        }
        default:
            return 0.0;
    }
}

double UserDataService::GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const {
    return GetCurrencyQuantity(currencyType) + GetCurrencyOffset(currencyType, contentMode_);
}

// --- display offsets -------------------------------------------------------------

int32_t UserDataService::NextFreeGroupId() {
    // After the counter wraps, an id still held by a pending group is passed
    // over, so no group ever replaces another.
    for (int32_t tried = 0; tried < CurrencyOffset::MAX_GROUP_ID; ++tried) {
        const int32_t id = currencyOffsetsGroupId_;
        currencyOffsetsGroupId_ =
            id + 1 >= CurrencyOffset::MAX_GROUP_ID ? CurrencyOffset::MIN_GROUP_ID : id + 1;
        if (!currencyOffsets_.contains(id))
            return id;
    }
    return CurrencyOffset::NO_GROUP_ID;
}

int32_t UserDataService::AddCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode,
                                           double amount, int32_t existingGroupId) {
    int32_t groupId = existingGroupId;
    if (existingGroupId == CurrencyOffset::NO_GROUP_ID) {
        groupId = NextFreeGroupId();
        if (groupId == CurrencyOffset::NO_GROUP_ID) {
            Moorfield::Core::Debug::LogError("[UserDataService] every currency offset group is pending");
            return CurrencyOffset::NO_GROUP_ID;
        }
        currencyOffsets_[groupId] = SpawnCurrencyOffsetObject(currencyType, contentMode, amount, groupId);
    } else if (const auto found = currencyOffsets_.find(existingGroupId); found != currencyOffsets_.end()) {
        found->second->AddAmount(amount);
    } else {
        currencyOffsets_[existingGroupId] =
            SpawnCurrencyOffsetObject(currencyType, contentMode, amount, existingGroupId);
    }
    currencyOffsetChanged_.Invoke(currencyType, contentMode);
    return groupId;
}

int32_t UserDataService::AddCurrencyOffset(UserDataCurrency currencyType, double amount,
                                           int32_t existingGroupId) {
    return AddCurrencyOffset(currencyType, contentMode_, amount, existingGroupId);
}

int32_t UserDataService::AddCurrencyOffset(double amount, int32_t existingGroupId) {
    if (const auto found = currencyOffsets_.find(existingGroupId); found != currencyOffsets_.end()) {
        found->second->AddAmount(amount);
        const UserDataCurrency currency = found->second->currencyType();
        const UserDataContent content = found->second->contentMode();
        currencyOffsetChanged_.Invoke(currency, content);
    }
    return existingGroupId;
}

void UserDataService::ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode,
                                          const std::vector<int32_t>& groupIds) {
    for (const int32_t id : groupIds) {
        const auto found = currencyOffsets_.find(id);
        if (found == currencyOffsets_.end())
            continue;
        std::unique_ptr<CurrencyOffset> record = std::move(found->second);
        currencyOffsets_.erase(found);
        RecycleCurrencyOffsetObject(std::move(record));
    }
    currencyOffsetChanged_.Invoke(currencyType, contentMode);
}

void UserDataService::ClearCurrencyOffset(int32_t groupId) {
    const auto found = currencyOffsets_.find(groupId);
    if (found == currencyOffsets_.end())
        return;
    const UserDataCurrency currency = found->second->currencyType();
    const UserDataContent content = found->second->contentMode();
    ClearCurrencyOffset(currency, content, {groupId});
}

void UserDataService::ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) {
    std::vector<int32_t> ids;
    for (const auto& [id, record] : currencyOffsets_)
        if (record->currencyType() == currencyType && record->contentMode() == contentMode)
            ids.push_back(id);
    ClearCurrencyOffset(currencyType, contentMode, ids);
    // The loot presentation drops its cached sprites of the currency when it comes.
}

double UserDataService::GetCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) const {
    double sum = 0;
    for (const auto& [id, record] : currencyOffsets_)
        if (record->currencyType() == currencyType && record->contentMode() == contentMode)
            sum = CurrencyAmounts::FiniteSum(sum, record->amount());
    return sum;
}

const CurrencyOffset* UserDataService::FindCurrencyOffset(int32_t groupId) const {
    const auto found = currencyOffsets_.find(groupId);
    return found == currencyOffsets_.end() ? nullptr : found->second.get();
}

std::unique_ptr<CurrencyOffset> UserDataService::SpawnCurrencyOffsetObject(UserDataCurrency currencyType,
                                                                           UserDataContent contentMode,
                                                                           double amount, int32_t groupId) {
    std::unique_ptr<CurrencyOffset> record;
    if (!currencyOffsetPool_.empty()) {
        record = std::move(currencyOffsetPool_.front());
        currencyOffsetPool_.pop_front();
    } else {
        record = std::make_unique<CurrencyOffset>();
    }
    record->Set(currencyType, contentMode, amount, groupId);
    return record;
}

void UserDataService::RecycleCurrencyOffsetObject(std::unique_ptr<CurrencyOffset> record) {
    if (record == nullptr)
        return;
    record->Clear();
    currencyOffsetPool_.push_back(std::move(record));
}

// --- idle earnings ----------------------------------------------------------------

std::vector<std::shared_ptr<Business>> UserDataService::GetBusinesses(UserDataContent content) const {
    std::vector<std::shared_ptr<Business>> businesses;
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    if (record == nullptr)
        return businesses;
    for (const auto& item : record->businesses())
        if (auto business = std::dynamic_pointer_cast<Business>(item))
            businesses.push_back(std::move(business));
    return businesses;
}

namespace {

// The cash of that many cycles of the business's payout, as the time away
// pays it. A total past the largest double is cut to the most whole cycles
// whose cash stays finite (logged): the player is paid all a balance can hold
// rather than nothing. A payout below zero or no number pays nothing (logged).
double CashOfCycles(Business& business, double cycles, const char* what) {
    if (!(cycles > 0))
        return 0;
    const double payout = business.GetCurrentPayout();
    if (!(payout >= 0) || !std::isfinite(payout)) {
        Moorfield::Core::Debug::LogErrorFormat("[UserDataService] {0}: {1} at a payout of {2} is refused",
                                               business.dataName(), std::string(what), payout);
        return 0;
    }
    const double total = payout * cycles;
    if (std::isfinite(total))
        return total;
    constexpr double kLargest = std::numeric_limits<double>::max();
    double fitting = std::min(std::floor(kLargest / payout), std::floor(cycles));
    // The quotient is rounded: step down until the product is finite too.
    while (fitting > 0 && !std::isfinite(payout * fitting))
        fitting = std::floor(std::nextafter(fitting, 0.0));
    Moorfield::Core::Debug::LogErrorFormat(
        "[UserDataService] {0}: {1} of {2} cycles at {3} cash is more than a balance holds; {4} cycles are "
        "paid",
        business.dataName(), std::string(what), cycles, payout, fitting);
    return payout * fitting;
}

}  // namespace

double UserDataService::CalculateBusinessIdleAmount(Business& business, Engine::DateTime finishingTime,
                                                    bool adBonus) {
    (void)adBonus;
    double withBonus = 0, withoutBonus = 0;
    business.GetMissedCyclesInfos(finishingTime, withBonus, withoutBonus, false);
    // The ad bonus's modifier comes with the ads; until then every cycle pays without it.
    return CashOfCycles(business, CurrencyAmounts::FiniteSum(withBonus, withoutBonus), "the time away");
}

double UserDataService::CalculateBusinessTimeSkipAmount(Business& business, Engine::DateTime finishingTime,
                                                        bool adBonus) {
    (void)adBonus;
    double withBonus = 0, withoutBonus = 0;
    business.GetMissedCyclesInfos(finishingTime, withBonus, withoutBonus, true);
    return CashOfCycles(business, CurrencyAmounts::FiniteSum(withBonus, withoutBonus), "a time skip");
}

double UserDataService::GetTimeLapseRewardAmount(Engine::DateTime finishingTime, const ProfitFunction& profit,
                                                 bool isWelcomeBackRewards) {
    double sum = 0;
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode_)) {
        if (business == nullptr || !business->hasAutoCollect())
            continue;
        if (business->abstractBusinessData() == nullptr) {
            Moorfield::Core::Debug::LogError("Cannot auto collect from " + business->dataName() +
                                             " because it doesn't exist in data.");
            continue;
        }
        if (isWelcomeBackRewards)
            business->HasCalculatedWelcomeBackRewards = true;
        sum = CurrencyAmounts::FiniteSum(sum, profit(*business, finishingTime, false));
    }
    return sum;
}

double UserDataService::GetIdleRewardAmount(Engine::DateTime finishingTime, bool isWelcomeBackRewards) {
    return GetTimeLapseRewardAmount(finishingTime, CalculateBusinessIdleAmount, isWelcomeBackRewards);
}

double UserDataService::GetTimeSkipRewardAmount(Engine::DateTime finishingTime) {
    return GetTimeLapseRewardAmount(finishingTime, CalculateBusinessTimeSkipAmount, false);
}

void UserDataService::BusinessAwayReward() {
    startTime_ = now_ ? now_() : Engine::DateTime::Now();
    // The event's time remaining comes with the events; until then an event
    // world is paid up to now, like the permanent one.
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    const std::shared_ptr<UserData> data = userData();
    if (record == nullptr || data == nullptr)
        return;
    lastStartTime_ = record->lastActiveTime();
    const double earned = GetIdleRewardAmount(startTime_, false);
    data->SetCashWhileAway(earned);
    if (earned > 0)
        AddCash(earned);
    // The paid time is used up: each paid business's cycle start moves past
    // the whole cycles up to now (the part cycle stays), so a later switch or a
    // restart before the business starts its next cycle pays nothing twice.
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode_)) {
        if (business == nullptr || !business->hasAutoCollect() || business->abstractBusinessData() == nullptr)
            continue;
        const Engine::DateTime start = business->productionStartingTime();
        const double cycle = business->GetTimerDuration();
        if (start == Engine::DateTime() || !std::isfinite(cycle) || cycle <= 0)
            continue;
        const double elapsed = (startTime_ - start).TotalSeconds();
        if (std::isfinite(elapsed) && elapsed >= cycle)
            business->SetProductionStartingTime(startTime_.AddSeconds(-std::fmod(elapsed, cycle)));
    }
}

double UserDataService::cashWhileAway() const {
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    return record ? record->cashWhileAway() : 0.0;
}

void UserDataService::ClearCashWhileAway() {
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
        record->SetCashWhileAway(0);
}

// --- ascension and milestones ---------------------------------------------------

void UserDataService::Fix0Cash() {
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    if (record == nullptr)
        return;
    try {
        if (record->cash() < 1) {
            const DataManager* data = DataManager::instance();
            const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
            const double configured = core ? core->hackAddedCashWhenAt0Cash() : 0.0;
            // A configured amount that is no number is no amount.
            record->SetCash(std::isfinite(configured) ? configured : 0.0);
        }
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError(std::string("Exception while cleaning cash: ") + e.what());
    }
    if (!(record->cash() >= 1))
        record->SetCash(550000);
}

void UserDataService::UpdateStartingCashOnSeasonChanged() {
    // The season's own starting cash comes with the seasons; the clean-up
    // then gives the design data's start-at-zero cash.
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress()) {
        try {
            record->SetCash(0);
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError(std::string("Exception giving initial cash: ") + e.what());
        }
    }
    Fix0Cash();
}

void UserDataService::ResetOnAscension(int32_t newSeasonIndex) {
    Deactivate();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[UserDataService] Starting Ascension seasonIndex=" +
        std::to_string(GetSeasonIndex(UserDataContent::Permanent) + 1));
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    const std::shared_ptr<UserData> data = userData();
    if (record != nullptr) {
        record->SetSeasonIndex(newSeasonIndex);
        record->SetCashEarnedSinceAscension(0);
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->Reset();
        for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode_))
            if (business != nullptr)
                business->ResetOnAscension();
        record->SetPendingSeasonAscension(false);
        UpdateStartingCashOnSeasonChanged();
        if (data != nullptr)
            data->CalculateCashPerSecond();
        record
            ->GetProperty<std::shared_ptr<FinaleBossState>>(
                [] { return std::make_shared<FinaleBossState>(); }, "finaleBossState")
            ->Reset();
        record->tradeState()->Reset(true);
        StoreStateOf(*record)->UpdateCards();
    }
    for (const UserDataCurrency currency :
         {UserDataCurrency::Cash, UserDataCurrency::Liquor, UserDataCurrency::ZoltCoins})
        ClearCurrencyOffset(currency, contentMode_);
    ascensionStarted_.Invoke();
    Activate();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[UserDataService] Finished Ascension seasonIndex=" +
        std::to_string(GetSeasonIndex(UserDataContent::Permanent) + 1));
    ascensionFinished_.Invoke();
}

void UserDataService::RefreshMilestoneProgress(int32_t currentIndex) {
    const std::shared_ptr<UserProgressData> record =
        GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent);
    if (record == nullptr)
        return;
    record->SetLastEventRewardThreshold(WalkMilestones(record->lastEventRewardThreshold(), currentIndex));
}

// --- crates and lookups -------------------------------------------------------------

std::string UserDataService::GetContentIDForTelvar() const {
    if (contentMode_ == UserDataContent::TimeLimitedEvent)
        return eventProgressContentName().value_or("");
    return "main-game";
}

void UserDataService::AddCrate(CrateType type, int32_t amount) {
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    if (record != nullptr) {
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->cratesOpened()->AddCrate(type, amount);
        if (type == CrateType::Timer)
            if (const TimerService* clock = TimerService::instance())
                record->SetLastCrateCollectTime(clock->now());
        // The timer crate's notification goes with the platform's notifications.
    }
    crateOpened_.Invoke(type);
}

double UserDataService::timeUntilFreeCrate() const {
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    const TimerService* clock = TimerService::instance();
    const DataManager* data = DataManager::instance();
    if (record == nullptr || clock == nullptr || data == nullptr)
        return 0;
    const StoreConfigurationData* store = data->storeConfigurationData.get();
    const double interval =
        store ? std::trunc(double(store->timerTrunkIntervalSeconds(contentMode_, nullptr))) : 0.0;
    const double left = (record->lastCrateCollectTime().AddSeconds(interval) - clock->now()).TotalSeconds();
    return std::isfinite(left) && left > 0 ? left : 0.0;
}

std::shared_ptr<Cards> UserDataService::cards() const {
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    return record ? record->cards() : nullptr;
}

std::shared_ptr<TradeState> UserDataService::tradeState() const {
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    return record ? record->tradeState() : nullptr;
}

int32_t UserDataService::WalkMilestones(int32_t stored, int32_t current) {
    // Only upwards: a current index below the stored one sends nothing and
    // keeps the stored index, so the walk always ends.
    if (current <= stored)
        return stored;
    while (stored < current) {
        ++stored;
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("eventMilestoneComplete", std::to_string(stored)));
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[UserDataService] Milestone Threshold Completed");
        milestoneCompleted_.Invoke(stored);
    }
    return current;
}

// --- the player's items -----------------------------------------------------------

int32_t UserDataService::GetCardAmount(UserDataContent content, const std::string& cardType) const {
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    return record ? record->cards()->GetCardAmount(cardType) : 0;
}

void UserDataService::AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent,
                               const std::string& source, const std::string& subSource,
                               const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                               UserDataContent forceContentType) {
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (record == nullptr)
        return;
    record->cards()->AddCards(asset, amount,
                              {sendTelvarEvent, source, subSource, itemType, itemName, itemAmount},
                              int32_t(forceContentType));
}

void UserDataService::RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                                  const std::string& source, const std::string& subSource,
                                  const std::string& itemType, const std::string& itemName,
                                  int32_t itemAmount, UserDataContent forceContentType) {
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (record == nullptr)
        return;
    record->cards()->RemoveCards(cardType, amount,
                                 {sendTelvarEvent, source, subSource, itemType, itemName, itemAmount},
                                 int32_t(forceContentType));
}

void UserDataService::AddGoalBusinessUpgradesCompleted(int32_t amount) {
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->SetBusinessUpgradesCompleted(
                CurrencyAmounts::SaturatingCount(state->businessUpgradesCompleted(), amount));
}

void UserDataService::AddGoalCostumeUpgradesCompleted(int32_t amount) {
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->SetCostumeUpgradesCompleted(
                CurrencyAmounts::SaturatingCount(state->costumeUpgradesCompleted(), amount));
}

void UserDataService::AddGoalCustomersPurchased(int32_t amount) {
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->SetCustomersPurchased(
                CurrencyAmounts::SaturatingCount(state->customersPurchased(), amount));
}

void UserDataService::AddGoalRepeatersCollected(UserDataContent content, double amount) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::None, "AddGoalRepeatersCollected");
    if (const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
        record && checked)
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->SetRepeatersCollected(CurrencyAmounts::FiniteSum(state->repeatersCollected(), *checked));
}

void UserDataService::AddGoalTradesCompleted(UserDataContent content, int32_t amount) {
    if (const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content))
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->SetTradesCompleted(CurrencyAmounts::SaturatingCount(state->tradesCompleted(), amount));
}

namespace {

const CoreConfigurationData* CoreConfiguration() {
    const DataManager* data = DataManager::instance();
    return data ? data->coreConfigurationData() : nullptr;
}

std::shared_ptr<EventBalanceData> EventBalance(UserDataContent mode) {
    if (mode != UserDataContent::TimeLimitedEvent)
        return nullptr;
    const DataManager* data = DataManager::instance();
    return data ? data->eventBalance : nullptr;
}

std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> EventUpgradeCosts(UserDataContent mode) {
    const std::shared_ptr<EventBalanceData> balance = EventBalance(mode);
    return balance ? balance->upgradeCostsConfigurationData() : nullptr;
}

// The core configuration's impulse-buy answer; a type or rarity it has no
// settings for is logged and answers false.
template <class Question>
bool AskCoreImpulseBuy(const CoreConfigurationData& core, const IProgressData& progressData,
                       Question question) {
    try {
        return (core.*question)(progressData);
    } catch (const Engine::NotImplementedException& e) {
        Moorfield::Core::Debug::LogError(std::string("[UserDataService] no impulse buy: ") + e.what());
        return false;
    }
}

}  // namespace

std::optional<UpgradeCosts> UserDataService::GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                             UpgradeableType type) const {
    if (const auto event = EventUpgradeCosts(contentMode_)) {
        const UpgradeCosts* costs = event->GetUpgradeCostsByRarity(rarity, upgradeLevel, type);
        return costs ? std::optional<UpgradeCosts>(*costs) : std::nullopt;
    }
    const CoreConfigurationData* core = CoreConfiguration();
    if (core == nullptr)
        return std::nullopt;
    const UpgradeCosts* costs = core->GetUpgradeCostsByRarity(rarity, upgradeLevel, type);
    if (costs == nullptr || !Data::Configuration::IsUsableUpgradeCost(*costs, "[UserDataService]"))
        return std::nullopt;
    return *costs;
}

bool UserDataService::CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const {
    if (const auto event = EventUpgradeCosts(contentMode_))
        return event->CanImpulseBuyCardsForUpgrade(progressData);
    const CoreConfigurationData* core = CoreConfiguration();
    return core != nullptr &&
           AskCoreImpulseBuy(*core, progressData, &CoreConfigurationData::CanImpulseBuyCardsForUpgrade);
}

bool UserDataService::CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const {
    if (const auto event = EventUpgradeCosts(contentMode_))
        return event->CanImpulseBuySoftCurrencyForUpgrade(progressData);
    const CoreConfigurationData* core = CoreConfiguration();
    return core != nullptr && AskCoreImpulseBuy(*core, progressData,
                                                &CoreConfigurationData::CanImpulseBuySoftCurrencyForUpgrade);
}

std::optional<RandomCardWeighting> UserDataService::GetRandomCardWeighting(ItemRarity rarity) const {
    if (const std::shared_ptr<EventBalanceData> balance = EventBalance(contentMode_)) {
        if (const auto asset = balance->randomCardWeightingConfigurationData()) {
            // The event's own asset takes no remote override.
            const auto settings = asset->GetSettings(std::nullopt, {});
            const RandomCardWeighting* weighting = settings.GetRandomCardWeighting(rarity);
            return weighting ? std::optional<RandomCardWeighting>(*weighting) : std::nullopt;
        }
    }
    const CoreConfigurationData* core = CoreConfiguration();
    if (core == nullptr)
        return std::nullopt;
    RandomCardWeightingConfigurationData::RemoteSettings remote;
    if (const auto* service = Services::RemoteConfig::RemoteConfigService::instance)
        remote = [service](const std::string& key) { return service->FindSettings(key); };
    return core->GetRandomContentSpecificCardWeighting(rarity, contentMode_, remote);
}

std::shared_ptr<AbstractBusiness> UserDataService::GetBusinessFromData(
    const AbstractBusinessData& data) const {
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    if (record == nullptr)
        return nullptr;
    return std::dynamic_pointer_cast<AbstractBusiness>(
        record->GetUpgradeableFromData(UpgradeableType::Business, &data));
}

int32_t UserDataService::highestBusinessLevel() const {
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    return record ? record->highestBusinessLevel() : 0;
}

void UserDataService::SetHighestBusinessLevel(int32_t level) {
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
        record->SetHighestBusinessLevel(level);
}

Engine::DateTime UserDataService::adBonusEndTimeUtc() const {
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    return record ? record->adBonusEndTimeUtc() : Engine::DateTime();
}

void UserDataService::AddCashWhileAway(double amount) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::Cash, "AddCashWhileAway");
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    if (checked && record != nullptr)
        record->SetCashWhileAway(CurrencyAmounts::FiniteSum(record->cashWhileAway(), *checked));
}

bool UserDataService::notificationPermissionRequested() const {
    const std::shared_ptr<UserProgressData> record =
        GetUserProgressDataFromContent(UserDataContent::Permanent);
    return record != nullptr &&
           record
               ->GetProperty<std::shared_ptr<NotificationState>>(
                   [] { return std::make_shared<NotificationState>(); }, "notificationState")
               ->permissionRequested();
}

bool UserDataService::HasAutoCollectingBusiness(UserDataContent content) const {
    for (const std::shared_ptr<Business>& business : GetBusinesses(content))
        if (business && business->hasAutoCollect())
            return true;
    return false;
}

std::shared_ptr<Repeater> UserDataService::GetRepeater(const RepeaterData& data,
                                                       UserDataContent content) const {
    // Asked many times a frame for each repeater on the map: one look at the
    // record, no list of its repeaters made and dropped again, and each saved
    // item cast once while it lives (the cast costs more than the rest).
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    if (record == nullptr)
        return nullptr;
    struct Cast {
        const void* item;
        std::weak_ptr<const void> alive;  // the same object while it has not expired
        Repeater* repeater;
    };
    thread_local std::vector<Cast> casts;
    for (const auto& item : record->repeaters()) {
        if (item == nullptr)
            continue;
        Repeater* repeater = nullptr;
        const auto known = std::find_if(casts.begin(), casts.end(), [&](const Cast& c) {
            return c.item == item.get() && !c.alive.expired();
        });
        if (known != casts.end()) {
            repeater = known->repeater;
        } else {
            repeater = dynamic_cast<Repeater*>(item.get());
            std::erase_if(casts, [](const Cast& c) { return c.alive.expired(); });
            if (casts.size() >= 64)
                casts.clear();
            casts.push_back({item.get(), std::shared_ptr<const void>(item, item.get()), repeater});
        }
        if (repeater != nullptr && repeater->repeaterData().get() == &data)
            return std::shared_ptr<Repeater>(item, repeater);
    }
    return nullptr;
}

std::vector<std::shared_ptr<Repeater>> UserDataService::GetRepeaters(UserDataContent content) const {
    std::vector<std::shared_ptr<Repeater>> repeaters;
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    if (record == nullptr)
        return repeaters;
    for (const auto& item : record->repeaters())
        if (auto repeater = std::dynamic_pointer_cast<Repeater>(item))
            repeaters.push_back(std::move(repeater));
    return repeaters;
}

std::shared_ptr<TradeState> UserDataService::GetTradeState(UserDataContent content) const {
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    return record ? record->tradeState() : nullptr;
}

bool UserDataService::CanAffordTrade(const TradeData& trade) const {
    if (const std::shared_ptr<IProgressData> taken = trade.takesAsset();
        taken != nullptr && trade.TakesAsset())
        return GetCardAmount(contentMode_, taken->GetLegacyCardType()) >=
               CurrencyAmounts::WholeAmount(trade.takesQuantity());
    if (trade.TakesCurrency())
        return GetCurrencyQuantity(trade.takesCurrency()) >= trade.takesQuantity();
    return true;
}

std::vector<std::shared_ptr<ICharacter>> UserDataService::characters() const {
    std::vector<std::shared_ptr<ICharacter>> owned;
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    if (record == nullptr)
        return owned;
    for (const auto& item : record->characters())
        if (auto character = std::dynamic_pointer_cast<ICharacter>(item))
            owned.push_back(std::move(character));
    return owned;
}

std::shared_ptr<IUpgradeable> UserDataService::GetUpgradeableFromData(UpgradeableType type,
                                                                      const IProgressData& data) const {
    const std::shared_ptr<UserData> player = userData();
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    return player != nullptr && record != nullptr ? player->GetUpgradeableFromData(type, &data, record.get())
                                                  : nullptr;
}

int32_t UserDataService::highestCostumeLevel() const {
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    return record != nullptr ? record->highestCostumeLevel() : 1;
}

void UserDataService::SetHighestCostumeLevel(int32_t level) {
    if (const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord())
        record->SetHighestCostumeLevel(level);
}

bool UserDataService::IsUnlocked(UpgradeableType type, const IProgressData& data) const {
    const std::shared_ptr<UserData> player = userData();
    const std::shared_ptr<UserProgressData> record = CurrentOrModeRecord();
    return player != nullptr && record != nullptr && player->IsUnlocked(type, &data, record.get());
}
