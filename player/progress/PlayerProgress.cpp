/*
 * Reads and changes the saved progress records that worlds_ hands out; no record is kept here, so
 * each call looks its record up again and must cope with none being there. A caller either names
 * the world through a content value or gets the one worlds_ considers current. Amounts and counts
 * pass through the CurrencyAmounts helpers before they are added to a stored total. Opening a
 * crate updates the goal tracks, then the free timer and its notification, and raises its event
 * last. The milestone walk raises its events first, and the record gets the new index only
 * afterwards.
 */
#include "player/progress/PlayerProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/TimerService.h"
#include "core/BugSnagHelper.h"
#include "data/DataManager.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/records/EventBalanceData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/repeaters/Repeater.h"
#include "player/CurrencyAmounts.h"
#include "player/PlayerWorlds.h"
#include "player/collection/PlayerItems.h"
#include "player/ports/EventLookups.h"
#include "player/ports/GameActions.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/StoreState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "player/wallet/PlayerWallet.h"

namespace {

// These strings are the property names the tracks are looked up by, so changing one makes
// GoalStates ask the record for a different property.
constexpr const char* kGoalStateKeys[] = {"easyGoalState", "mediumGoalState", "hardGoalState"};

// Returns the tracks in the order of kGoalStateKeys. Callers dereference the entries without a
// null check, so GetProperty has to deliver an object for each key; the lambda gives it a way to
// make a fresh one.
std::vector<std::shared_ptr<GoalState>> GoalStates(UserProgressData& record) {
    std::vector<std::shared_ptr<GoalState>> states;
    for (const char* key : kGoalStateKeys)
        states.push_back(record.GetProperty<std::shared_ptr<GoalState>>(
            [] { return std::make_shared<GoalState>(); }, key));
    return states;
}

// Adds to one counter of each goal track of the record.
template <class Update>
void CountInGoals(const std::shared_ptr<UserProgressData>& record, Update update) {
    // The update runs once for each track with the same amount, which is not split: adding 5 adds
    // 5 to all three. Without a record nothing is counted.
    if (record != nullptr)
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            update(*state);
}

}  // namespace

// --- event progress and seasons --------------------------------------------------

std::optional<std::string> PlayerProgress::eventProgressContentName() const {
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(UserDataContent::TimeLimitedEvent);
    if (record == nullptr)
        return std::nullopt;
    // An empty name can come from an existing record, whereas nullopt means there is no event
    // record at all.
    return record->contentName();
}

void PlayerProgress::ResetEventProgress(const std::string& contentName) {
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(UserDataContent::TimeLimitedEvent);
    if (record == nullptr)
        return;
    // The name is written after the reset, so the reset cannot undo it.
    record->ResetToDefaultValues(false);
    record->SetContentName(contentName);
}

bool PlayerProgress::forceDebugEventTimes() const {
    const std::shared_ptr<UserData> data = worlds_.userData();
    return data != nullptr && data->forceDebugEventTimes();
}

void PlayerProgress::ClearNextEventTimes() {
    if (const std::shared_ptr<UserData> data = worlds_.userData()) {
        // Both ends are overwritten together, so a cleared start is never left paired with an old
        // end.
        data->SetNextEventStartTime(Engine::DateTime::MinValue());
        data->SetNextEventEndTime(Engine::DateTime::MinValue());
    }
}

int32_t PlayerProgress::currentSeasonIndex() const {
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    // A missing record also gives 0, so the result alone does not tell it from a season whose
    // index is 0.
    return record ? record->seasonIndex() : 0;
}

int32_t PlayerProgress::GetSeasonIndex(UserDataContent content) const {
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(content);
    return record ? record->seasonIndex() : 0;
}

std::string PlayerProgress::GetContentIDForTelvar() const {
    // Any mode other than the event counts as the main game. In the event the scheduled id comes
    // first, then the content name of the event record, and an empty string when neither exists.
    if (worlds_.mode() != UserDataContent::TimeLimitedEvent)
        return "main-game";
    if (const auto& scheduled = EventLookups::Installed().scheduledEventId)
        if (const std::optional<std::string> id = scheduled())
            return *id;
    return eventProgressContentName().value_or("");
}

// --- goal tracks ---------------------------------------------------------------------

void PlayerProgress::AddGoalBusinessUpgradesCompleted(int32_t amount) {
    // The upgrade, costume and customer counters take no content argument and count in the current
    // world; the repeater and trade counters below count in the world the caller names.
    CountInGoals(worlds_.current(), [amount](GoalState& state) {
        state.SetBusinessUpgradesCompleted(
            CurrencyAmounts::SaturatingCount(state.businessUpgradesCompleted(), amount));
    });
}

void PlayerProgress::AddGoalCostumeUpgradesCompleted(int32_t amount) {
    CountInGoals(worlds_.current(), [amount](GoalState& state) {
        state.SetCostumeUpgradesCompleted(
            CurrencyAmounts::SaturatingCount(state.costumeUpgradesCompleted(), amount));
    });
}

void PlayerProgress::AddGoalCustomersPurchased(int32_t amount) {
    CountInGoals(worlds_.current(), [amount](GoalState& state) {
        state.SetCustomersPurchased(CurrencyAmounts::SaturatingCount(state.customersPurchased(), amount));
    });
}

void PlayerProgress::AddGoalRepeatersCollected(UserDataContent content, double amount) {
    // The amount is checked once, before any track is touched, so a refused amount leaves all
    // tracks unchanged instead of reaching some of them.
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::None, "AddGoalRepeatersCollected");
    if (!checked)
        return;
    CountInGoals(worlds_.Progress(content), [checked](GoalState& state) {
        state.SetRepeatersCollected(CurrencyAmounts::FiniteSum(state.repeatersCollected(), *checked));
    });
}

void PlayerProgress::AddGoalTradesCompleted(UserDataContent content, int32_t amount) {
    CountInGoals(worlds_.Progress(content), [amount](GoalState& state) {
        state.SetTradesCompleted(CurrencyAmounts::SaturatingCount(state.tradesCompleted(), amount));
    });
}

// --- businesses ----------------------------------------------------------------------

std::vector<std::shared_ptr<Business>> PlayerProgress::GetBusinesses(UserDataContent content) const {
    // The list is new on each call but its handles share the record's objects: changing a business
    // changes the saved one, while adding to or removing from the list does not affect the record.
    // Items that are null or not a Business are left out, so positions may differ from the
    // record's.
    std::vector<std::shared_ptr<Business>> businesses;
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(content);
    if (record == nullptr)
        return businesses;
    for (const auto& item : record->businesses())
        if (auto business = std::dynamic_pointer_cast<Business>(item))
            businesses.push_back(std::move(business));
    return businesses;
}

std::shared_ptr<AbstractBusiness> PlayerProgress::GetBusinessFromData(
    const AbstractBusinessData& data) const {
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    if (record == nullptr)
        return nullptr;
    // The cast passes a null on, so the caller gets null both when the data has no match and when
    // the match is of another type.
    return std::dynamic_pointer_cast<AbstractBusiness>(
        record->GetUpgradeableFromData(UpgradeableType::Business, &data));
}

bool PlayerProgress::HasAutoCollectingBusiness(UserDataContent content) const {
    for (const std::shared_ptr<Business>& business : GetBusinesses(content))
        if (business && business->hasAutoCollect())
            return true;
    return false;
}

int32_t PlayerProgress::highestBusinessLevel() const {
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    return record ? record->highestBusinessLevel() : 0;
}

void PlayerProgress::SetHighestBusinessLevel(int32_t level) {
    if (const std::shared_ptr<UserProgressData> record = worlds_.current())
        record->SetHighestBusinessLevel(level);
}

Engine::DateTime PlayerProgress::adBonusEndTimeUtc() const {
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    return record ? record->adBonusEndTimeUtc() : Engine::DateTime();
}

Engine::DateTime PlayerProgress::lastActiveTime() const {
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    return record ? record->lastActiveTime() : Engine::DateTime::MinValue();
}

double PlayerProgress::cashWhileAway() const {
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    return record ? record->cashWhileAway() : 0.0;
}

void PlayerProgress::AddCashWhileAway(double amount) {
    const std::optional<double> checked =
        CurrencyAmounts::Checked(amount, UserDataCurrency::Cash, "AddCashWhileAway");
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    // Both conditions are needed: a refused amount or a missing record leaves the stored sum as it
    // was.
    if (checked && record != nullptr)
        record->SetCashWhileAway(CurrencyAmounts::FiniteSum(record->cashWhileAway(), *checked));
}

void PlayerProgress::ClearCashWhileAway() {
    if (const std::shared_ptr<UserProgressData> record = worlds_.current())
        record->SetCashWhileAway(0);
}

// --- repeaters -----------------------------------------------------------------------

std::shared_ptr<Repeater> PlayerProgress::GetRepeater(const RepeaterData& data,
                                                      UserDataContent content) const {
    // Asked many times a frame for each repeater on the map: one look at the
    // record, no list of its repeaters made and dropped again, and each saved
    // item cast once while it lives (the casts cost more than the rest).
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(content);
    if (record == nullptr)
        return nullptr;
    // An entry remembers the result of one cast. The address alone would not identify the item,
    // because a new object can be placed where a destroyed one was; the weak handle rules that
    // out.
    struct Cast {
        const void* item;
        std::weak_ptr<const void> alive;  // the same object while it has not expired
        // Null when the item is not a Repeater. That answer is remembered too, so such an item is
        // not cast again on each lookup.
        Repeater* repeater;
    };
    // The list outlives the call and is shared by every PlayerProgress on the same thread; being
    // per thread, it needs no lock.
    thread_local std::vector<Cast> casts;
    // The first match ends the loop. The handle returned shares ownership with the record's item,
    // so the repeater stays alive for the caller even if the record drops it.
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
            // Expired entries are swept only when an item was not found, so a lookup that hits
            // pays nothing for it. The sweep invalidates `known`, which is not used again in this
            // branch.
            std::erase_if(casts, [](const Cast& c) { return c.alive.expired(); });
            // Keeps the list, which is searched from the front, at 64 entries or fewer. With 64
            // live entries a new item empties the list and becomes its only entry; the others are
            // cast again when next met.
            if (casts.size() >= 64)
                casts.clear();
            // The weak handle is taken from a temporary that shares the item's ownership, so the
            // entry does not keep the item alive.
            casts.push_back({item.get(), std::shared_ptr<const void>(item, item.get()), repeater});
        }
        // The record's data is the repeater's when it is that object: no cast
        // down and no handle copied to find out.
        if (repeater != nullptr &&
            repeater->abstractCharacterData().get() == static_cast<const AbstractCharacterData*>(&data))
            return std::shared_ptr<Repeater>(item, repeater);
    }
    // Matching is by address: a copy of the RepeaterData with equal fields finds nothing and ends
    // here as well.
    return nullptr;
}

// Builds a new list and casts each item on every call; for a single repeater, GetRepeater avoids
// both.
std::vector<std::shared_ptr<Repeater>> PlayerProgress::GetRepeaters(UserDataContent content) const {
    std::vector<std::shared_ptr<Repeater>> repeaters;
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(content);
    if (record == nullptr)
        return repeaters;
    for (const auto& item : record->repeaters())
        if (auto repeater = std::dynamic_pointer_cast<Repeater>(item))
            repeaters.push_back(std::move(repeater));
    return repeaters;
}

// --- trades and notifications --------------------------------------------------------

std::shared_ptr<TradeState> PlayerProgress::GetTradeState(UserDataContent content) const {
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(content);
    return record ? record->tradeState() : nullptr;
}

std::shared_ptr<TradeState> PlayerProgress::tradeState() const {
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    return record ? record->tradeState() : nullptr;
}

bool PlayerProgress::CanAffordTrade(const TradeData& trade) const {
    // A trade that takes an asset is decided by the card count alone, and its currency is not
    // looked at. If the asset is flagged but its data is null, the currency check below decides.
    if (const std::shared_ptr<IProgressData> taken = trade.takesAsset();
        taken != nullptr && trade.TakesAsset())
        return items_.GetCardAmount(worlds_.mode(), taken->GetLegacyCardType()) >=
               CurrencyAmounts::WholeAmount(trade.takesQuantity());
    // Holding exactly the price is enough: 500 in the wallet affords a trade that takes 500.
    if (trade.TakesCurrency())
        return wallet_.Quantity(trade.takesCurrency()) >= trade.takesQuantity();
    // A trade that takes neither an asset nor a currency is affordable to everyone.
    return true;
}

bool PlayerProgress::notificationPermissionRequested() const {
    // Reads the permanent game's record whatever the current mode is.
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(UserDataContent::Permanent);
    return record != nullptr &&
           record
               ->GetProperty<std::shared_ptr<NotificationState>>(
                   [] { return std::make_shared<NotificationState>(); }, "notificationState")
               ->permissionRequested();
}

// --- crates --------------------------------------------------------------------------

void PlayerProgress::AddCrate(CrateType type, int32_t amount) {
    if (const std::shared_ptr<UserProgressData> record = worlds_.current()) {
        for (const std::shared_ptr<GoalState>& state : GoalStates(*record))
            state->cratesOpened()->AddCrate(type, amount);
        // A timer crate restarts the wait whatever the amount. The collect time is saved only when
        // a clock is there, but the notification is attempted either way.
        if (type == CrateType::Timer) {
            if (const TimerService* clock = TimerService::instance())
                record->SetLastCrateCollectTime(clock->now());
            ScheduleTimerCrateNotification();
        }
    }
    // Raised last, so listeners see the updated counters and collect time. It fires once per call,
    // not once per crate, and also when there was no record to count in.
    crateOpened_.Invoke(type);
}

namespace {

// The game data the timer crate reads.
const DataManager* TimerCrateData() {
    return DataManager::instance();
}

// The timer crate's interval in whole seconds: the event balance's own in the event.
double TimerCrateIntervalSeconds(const DataManager& design, UserDataContent mode) {
    if (design.storeConfigurationData == nullptr)
        return 0;
    // Stays empty without event balance data; timerTrunkIntervalSeconds gets the mode together
    // with this value and picks the interval.
    const std::optional<float> eventValue =
        design.eventBalance ? std::optional<float>(design.eventBalance->timerTrunkIntervalSeconds())
                            : std::nullopt;
    // The fraction is dropped, not rounded: 90.9 becomes 90. Infinity and NaN pass through
    // unchanged, which is why callers test the result.
    return std::trunc(double(design.storeConfigurationData->timerTrunkIntervalSeconds(mode, eventValue)));
}

}  // namespace

void PlayerProgress::ScheduleTimerCrateNotification() const {
    const UserDataContent mode = worlds_.mode();
    if (mode != UserDataContent::Permanent && mode != UserDataContent::TimeLimitedEvent)
        return;
    const auto& schedule = EventLookups::Installed().scheduleNotification;
    const std::shared_ptr<UserData> data = worlds_.userData();
    const DataManager* design = TimerCrateData();
    // The notification is optional, so a missing hook, user record or piece of design data ends
    // the attempt quietly and the crate still counts as opened.
    if (!schedule || data == nullptr || design == nullptr || design->storeConfigurationData == nullptr)
        return;
    const std::shared_ptr<NotificationState> notifications = data->notificationState();
    if (notifications == nullptr || !notifications->permissionRequested())
        return;
    const double interval = TimerCrateIntervalSeconds(*design, mode);
    // This must come before the cast below, since converting NaN or a value too large for the
    // integer type is undefined. An interval of 0 passes and schedules with no delay.
    if (!std::isfinite(interval) || interval < 0 || interval > double(INT32_MAX))
        return;
    schedule(mode == UserDataContent::TimeLimitedEvent ? "EventTimerTrunk" : "TimerTrunk", int64_t(interval));
}

double PlayerProgress::timeUntilFreeCrate() const {
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    const TimerService* clock = TimerService::instance();
    const DataManager* data = TimerCrateData();
    if (record == nullptr || clock == nullptr || data == nullptr)
        return 0;
    const StoreConfigurationData* store = data->storeConfigurationData.get();
    const double interval = store ? TimerCrateIntervalSeconds(*data, worlds_.mode()) : 0.0;
    // With a 900 second interval, a crate collected 600 seconds ago leaves 300; one collected 1000
    // seconds ago gives -100, which is returned as 0. Without store data the interval is 0, so any
    // past collect time makes the crate free at once.
    const double left = (record->lastCrateCollectTime().AddSeconds(interval) - clock->now()).TotalSeconds();
    return std::isfinite(left) && left > 0 ? left : 0.0;
}

void PlayerProgress::UpdateTimerCrateSeconds() {
    // The stored value is a snapshot that ages until the next call. Without a clock or a record
    // the old value stays.
    if (const TimerService* clock = TimerService::instance())
        if (const std::shared_ptr<UserProgressData> record = worlds_.current())
            record->SetSecondsSinceLastTimerTrunk(
                (clock->now() - record->lastCrateCollectTime()).TotalSeconds());
}

// --- ascension and milestones ----------------------------------------------------------

void PlayerProgress::ResetSeasonOnAscension(UserProgressData& record, int32_t newSeasonIndex,
                                            const std::function<void()>& startingCash) {
    // The record passed in must be the one of the current mode, because the businesses below are
    // fetched through worlds_ and not from this parameter. The index is set first, so the later
    // steps run with the new season in place.
    record.SetSeasonIndex(newSeasonIndex);
    record.SetCashEarnedSinceAscension(0);
    for (const std::shared_ptr<GoalState>& state : GoalStates(record))
        state->Reset();
    for (const std::shared_ptr<Business>& business : GetBusinesses(worlds_.mode()))
        if (business != nullptr)
            business->ResetOnAscension();
    record.SetPendingSeasonAscension(false);
    // Has to hold a callable: an empty function throws here, when the season is already partly
    // reset.
    startingCash();
    // The rate is calculated only now, so it is based on the businesses after their reset.
    if (const std::shared_ptr<UserData> data = worlds_.userData())
        data->CalculateCashPerSecond();
    record
        .GetProperty<std::shared_ptr<FinaleBossState>>([] { return std::make_shared<FinaleBossState>(); },
                                                       "finaleBossState")
        ->Reset();
    record.tradeState()->Reset(true);
    record
        .GetProperty<std::shared_ptr<StoreState>>([] { return std::make_shared<StoreState>(); }, "storeState")
        ->UpdateCards();
}

int32_t PlayerProgress::WalkMilestones(int32_t stored, int32_t current) {
    // Only upwards: a current index below the stored one sends nothing and
    // keeps the stored index, so the walk always ends.
    if (current <= stored)
        return stored;
    // From a stored 2 to a current 5 this reports 3, 4 and 5. The increment comes first, so the
    // stored milestone is not sent a second time.
    while (stored < current) {
        ++stored;
        GameActions::Report("eventMilestoneComplete", std::to_string(stored));
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[UserDataService] Milestone Threshold Completed");
        // Listeners run before the caller has saved the result, so lastEventRewardThreshold still
        // holds the index from before the walk.
        milestoneCompleted_.Invoke(stored);
    }
    return current;
}

void PlayerProgress::RefreshMilestoneProgress() {
    // Without an installed hook or a current index the saved threshold is left alone.
    if (const auto& current = EventLookups::Installed().currentMilestoneIndex)
        if (const std::optional<int32_t> index = current())
            RefreshMilestoneProgress(*index);
}

void PlayerProgress::RefreshMilestoneProgress(int32_t currentIndex) {
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(UserDataContent::TimeLimitedEvent);
    if (record == nullptr)
        return;
    // Saves the index once, after the whole walk. It goes to the event's record even when another
    // world is being played.
    record->SetLastEventRewardThreshold(WalkMilestones(record->lastEventRewardThreshold(), currentIndex));
}
