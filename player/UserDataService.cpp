#include "player/UserDataService.h"

#include <cmath>
#include <exception>
#include <string>

#include "analytics/ports/BugSnagHelper.h"
#include "analytics/ports/Telvar.h"
#include "app/ResetQueue.h"
#include "characters/records/CharacterData.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "economy/model/EconomyService.h"
#include "economy/records/TradeData.h"
#include "player/CurrencyAmounts.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

// The operations on the player's records that this service calls (cash, the
// goal tracks, the owned businesses, cards, repeaters and characters, the
// current-record subscription) are members of the records themselves; where
// the records do not offer one yet the call site below is marked
// "RECORD OPERATION" and answers as for a player who has none of it.

namespace {

UserDataService* installed = nullptr;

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
    if (service != nullptr) {
        AbstractBusinessData::SetPlayerBusinessLookup(PlayerBusinessOf);
        AbstractCharacterData::SetUnlockedLookup([](const AbstractCharacterData& data) {
            const PlayerCollection* collection = PlayerCollection::instance();
            return collection != nullptr && collection->IsUnlocked(data.GetAssociatedUpgradeableType(), data);
        });
    } else {
        AbstractBusinessData::SetPlayerBusinessLookup(nullptr);
        AbstractCharacterData::SetUnlockedLookup(nullptr);
    }
}

// --- records -------------------------------------------------------------------

UserDataService::Records UserDataService::records() const {
    return recordsSource_ ? recordsSource_() : Records{};
}

std::shared_ptr<UserData> UserDataService::userData() const {
    const Records held = records();
    return held.user ? held.user->userData() : nullptr;
}

std::shared_ptr<UserProgressData> UserDataService::GetUserProgressDataFromContent(
    UserDataContent content) const {
    const Records held = records();
    return content == UserDataContent::TimeLimitedEvent ? held.event : held.permanent;
}

bool UserDataService::hasCurrentUser() const {
    return records().user != nullptr;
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
    // RECORD OPERATION: UserProgressData::InitializeLookupSystem,
    // InitializeSavedUpgradeables, PopulateLookupSystem and UnlockDefaults with
    // the content's business, character and costume data.
}

void UserDataService::Reset() {
    contentMode_ = UserDataContent::None;
    current_.reset();
    initialized_ = false;
    active_ = false;
}

void UserDataService::Activate() {
    active_ = true;
    // RECORD OPERATION: perform the unlock actions of every unlocked breakpoint
    // of the current record's businesses; the timer-crate routine.
}

void UserDataService::Deactivate() {
    active_ = false;
    // RECORD OPERATION: undo the unlock actions; stop the timer-crate routine.
}

// --- content switch ------------------------------------------------------------

void UserDataService::SetContentMode(UserDataContent mode) {
    if (mode == contentMode_)
        return;
    Guarded("UserData: exception occured while deactivating ", contentMode_,
            [&] { DeactivateCurrentContent(); });
    const UserDataContent previous = contentMode_;
    contentMode_ = mode;
    current_ = GetUserProgressDataFromContent(mode);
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
    // RECORD OPERATION: UserData::Unsubscribe and UndoBreakpointUnlockActions
    // on the current record; the store state's Deactivate; unregister the
    // player record as economy provider.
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
    // RECORD OPERATION: register the player record as economy provider;
    // UserData::Subscribe to the current record; PerformBreakpointUnlockActions;
    // CalculateCashPerSecond; the store state's Activate.
    Fix0Cash();
    if (payTimeAway)
        BusinessAwayReward();
    activated_.Invoke();
}

void UserDataService::SwitchTemporarily(UserDataContent mode, std::shared_ptr<UserProgressData> record) {
    DeactivateCurrentContent();
    contentMode_ = mode;
    current_ = std::move(record);
    ActivateCurrentContent(false);
}

// --- event progress and seasons --------------------------------------------------

std::optional<std::string> UserDataService::eventProgressContentName() const {
    // RECORD OPERATION: UserProgressData::contentName of the event record.
    return std::nullopt;
}

void UserDataService::ResetEventProgress(const std::string& contentName) {
    (void)contentName;
    // RECORD OPERATION: UserProgressData::ResetToDefaultValues and contentName.
}

bool UserDataService::forceDebugEventTimes() const {
    // RECORD OPERATION: UserData::forceDebugEventTimes.
    return false;
}

void UserDataService::ClearNextEventTimes() {
    // RECORD OPERATION: UserData::nextEventStartTime and nextEventEndTime.
}

int32_t UserDataService::currentSeasonIndex() const {
    return current_ ? current_->seasonIndex() : GetSeasonIndex(contentMode_);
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
            if (add) {
                // RECORD OPERATION: UserData::AddZoltCoins (amount).
            } else {
                RemoveZoltCoins(amount);
            }
            break;
        default:
            break;
    }
}

void UserDataService::AddCash(double amount, UserDataContent forceContentType) {
    const std::optional<double> checked = CurrencyAmounts::Checked(amount, UserDataCurrency::Cash, "AddCash");
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (!checked || record == nullptr)
        return;
    // RECORD OPERATION: UserData::AddCash (amount, record).
}

void UserDataService::AddLiquors(double amount, UserDataContent forceContentType) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::Liquor, "AddLiquors");
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (!checked || record == nullptr)
        return;
    // RECORD OPERATION: UserData::AddLiquors (amount, record).
}

void UserDataService::RemoveCash(double amount, UserDataContent forceContentType) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::Cash, "RemoveCash");
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (!checked || record == nullptr)
        return;
    // RECORD OPERATION: UserData::RemoveCash (amount, record).
}

void UserDataService::RemoveLiquors(double amount, UserDataContent forceContentType) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::Liquor, "RemoveLiquors");
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(Target(forceContentType));
    if (!checked || record == nullptr)
        return;
    // RECORD OPERATION: UserData::RemoveLiquors (amount, record).
}

void UserDataService::RemoveZoltCoins(double amount) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::ZoltCoins, "RemoveZoltCoins");
    if (!checked || userData() == nullptr)
        return;
    // RECORD OPERATION: UserData::CastZoltcoinCurrencyToInt, the goal tracks'
    // zoltCoinsSpent, then the balance.
}

double UserDataService::GetCurrencyQuantity(UserDataCurrency currencyType) const {
    switch (currencyType) {
        case UserDataCurrency::ZoltCoins: {
            const std::shared_ptr<UserData> data = userData();
            return data ? data->zoltCoins() : 0.0;
        }
        case UserDataCurrency::Liquor: {
            const std::shared_ptr<UserProgressData> record =
                current_ ? current_ : GetUserProgressDataFromContent(contentMode_);
            return record ? record->liquors() : 0.0;
        }
        case UserDataCurrency::Cash:
            // RECORD OPERATION: UserData::GetCurrencyQuantity (the current record's cash).
            return 0.0;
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
    (void)content;
    // RECORD OPERATION: UserProgressData::businesses of the content's record.
    return {};
}

double UserDataService::CalculateBusinessIdleAmount(Business& business, Engine::DateTime finishingTime,
                                                    bool adBonus) {
    (void)adBonus;
    double withBonus = 0, withoutBonus = 0;
    business.GetMissedCyclesInfos(finishingTime, withBonus, withoutBonus, false);
    double earnings = 0;
    // The ad bonus's modifier comes with the ads; until then every cycle pays without it.
    const double cycles = CurrencyAmounts::FiniteSum(withBonus, withoutBonus);
    if (cycles > 0)
        earnings = business.GetCurrentPayout() * cycles;
    return std::isfinite(earnings) && earnings > 0 ? earnings : 0.0;
}

double UserDataService::CalculateBusinessTimeSkipAmount(Business& business, Engine::DateTime finishingTime,
                                                        bool adBonus) {
    (void)adBonus;
    double withBonus = 0, withoutBonus = 0;
    business.GetMissedCyclesInfos(finishingTime, withBonus, withoutBonus, true);
    const double earnings = CurrencyAmounts::FiniteSum(withBonus, withoutBonus) * business.GetCurrentPayout();
    return std::isfinite(earnings) && earnings > 0 ? earnings : 0.0;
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
    // RECORD OPERATION: the current record's lastActiveTime (the event's end
    // caps the start time in an event).
    cashWhileAway_ = GetIdleRewardAmount(startTime_, false);
    if (cashWhileAway_ > 0)
        AddCash(cashWhileAway_);
}

// --- ascension and milestones ---------------------------------------------------

void UserDataService::Fix0Cash() {
    // RECORD OPERATION: the current record's cash; below 1 it becomes the core
    // configuration's hackAddedCashWhenAt0Cash, and 550000 when that is below 1 too.
}

void UserDataService::ResetOnAscension(int32_t newSeasonIndex) {
    Deactivate();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[UserDataService] Starting Ascension seasonIndex=" +
        std::to_string(GetSeasonIndex(UserDataContent::Permanent) + 1));
    if (current_ != nullptr)
        current_->SetSeasonIndex(newSeasonIndex);
    // RECORD OPERATION: cashEarnedSinceAscension 0, the goal states' Reset,
    // every business's ResetOnAscension, pendingSeasonAscension cleared,
    // the season's starting cash, CalculateCashPerSecond, the finale boss,
    // trade and store states.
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
    (void)content, (void)cardType;
    // RECORD OPERATION: Cards::GetCardAmount of the content's record.
    return 0;
}

void UserDataService::AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent,
                               const std::string& source, const std::string& subSource,
                               const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                               UserDataContent forceContentType) {
    (void)asset, (void)amount, (void)sendTelvarEvent, (void)source, (void)subSource, (void)itemType,
        (void)itemName, (void)itemAmount, (void)forceContentType;
    // RECORD OPERATION: Cards::AddCards.
}

void UserDataService::RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                                  const std::string& source, const std::string& subSource,
                                  const std::string& itemType, const std::string& itemName,
                                  int32_t itemAmount, UserDataContent forceContentType) {
    (void)cardType, (void)amount, (void)sendTelvarEvent, (void)source, (void)subSource, (void)itemType,
        (void)itemName, (void)itemAmount, (void)forceContentType;
    // RECORD OPERATION: Cards::RemoveCards.
}

void UserDataService::AddGoalBusinessUpgradesCompleted(int32_t amount) {
    (void)amount;
    // RECORD OPERATION: the goal states of the current record.
}

void UserDataService::AddGoalCustomersPurchased(int32_t amount) {
    (void)amount;
    // RECORD OPERATION: the goal states of the current record.
}

void UserDataService::AddGoalRepeatersCollected(UserDataContent content, double amount) {
    (void)content, (void)amount;
    // RECORD OPERATION: the goal states of the content's record.
}

void UserDataService::AddGoalTradesCompleted(UserDataContent content, int32_t amount) {
    (void)content, (void)amount;
    // RECORD OPERATION: the goal states of the content's record.
}

std::optional<UpgradeCosts> UserDataService::GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                             UpgradeableType type) const {
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
    if (core == nullptr)
        return std::nullopt;
    const UpgradeCosts* costs = core->GetUpgradeCostsByRarity(rarity, upgradeLevel, type);
    if (costs == nullptr)
        return std::nullopt;
    return *costs;
}

std::shared_ptr<AbstractBusiness> UserDataService::GetBusinessFromData(
    const AbstractBusinessData& data) const {
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode_))
        if (business && business->abstractBusinessData().get() == &data)
            return business;
    return nullptr;
}

int32_t UserDataService::highestBusinessLevel() const {
    // RECORD OPERATION: UserProgressData::highestBusinessLevel.
    return 0;
}

void UserDataService::SetHighestBusinessLevel(int32_t level) {
    (void)level;
    // RECORD OPERATION: UserProgressData::highestBusinessLevel.
}

Engine::DateTime UserDataService::adBonusEndTimeUtc() const {
    // RECORD OPERATION: UserProgressData::adBonusEndTimeUtc.
    return Engine::DateTime();
}

void UserDataService::AddCashWhileAway(double amount) {
    if (const std::optional<double> checked =
            CurrencyAmounts::Checked(amount, UserDataCurrency::Cash, "AddCashWhileAway"))
        cashWhileAway_ = CurrencyAmounts::FiniteSum(cashWhileAway_, *checked);
}

bool UserDataService::notificationPermissionRequested() const {
    // RECORD OPERATION: NotificationState of the permanent record.
    return false;
}

bool UserDataService::HasAutoCollectingBusiness(UserDataContent content) const {
    for (const std::shared_ptr<Business>& business : GetBusinesses(content))
        if (business && business->hasAutoCollect())
            return true;
    return false;
}

std::shared_ptr<Repeater> UserDataService::GetRepeater(const RepeaterData& data,
                                                       UserDataContent content) const {
    (void)data, (void)content;
    // RECORD OPERATION: the content record's repeaters.
    return nullptr;
}

std::vector<std::shared_ptr<Repeater>> UserDataService::GetRepeaters(UserDataContent content) const {
    (void)content;
    // RECORD OPERATION: the content record's repeaters.
    return {};
}

std::shared_ptr<TradeState> UserDataService::GetTradeState(UserDataContent content) const {
    (void)content;
    // RECORD OPERATION: the content record's trade state.
    return nullptr;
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

std::vector<std::shared_ptr<Character>> UserDataService::characters() const {
    // RECORD OPERATION: UserData::characters.
    return {};
}

bool UserDataService::IsUnlocked(UpgradeableType type, const IProgressData& data) const {
    (void)type, (void)data;
    // RECORD OPERATION: UserData::IsUnlocked.
    return false;
}
