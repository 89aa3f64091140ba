// Business: production, collection, automation and the resets.

#include "economy/business/Business.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/ApplicationPause.h"
#include "app/UnixTimerService.h"
#include "core/Debug.h"
#include "economy/business/BusinessClock.h"
#include "economy/ports/ItemActivity.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/ports/Wallet.h"
#include "economy/records/EconomyProviderType.h"
#include "save/GenericStore.h"

// Runs one business's production loop and books its cash. StartProduction arms a completion
// trigger on the game clock, HandleProductionComplete ends the cycle, and CollectProduction turns
// the payout into cash. A manual business waits for its collection between cycles, while an
// automated one repeats; when its cycle is too short to book singly, cash gathers in an
// accumulator that a second trigger pays out. The saved start time and the unsaved trigger
// together decide whether a cycle is running, so they have to be changed together. Activation,
// deactivation and the resets set up or tear down these triggers, the pause subscription and the
// resume task.
MOORFIELD_GSOBJECT_TYPE(Business, AbstractBusiness, "Business");

using Engine::DateTime;
using Moorfield::Core::Debug;
using namespace BusinessClock;

namespace {

// The fast mode's accumulator after `seconds` more at `rate` cash a second. A
// rate past the largest double (a huge payout over a short cycle), a long span
// or the sum with what is held can pass it: the accumulator then holds the
// largest finite amount (logged), all a balance can take, rather than an
// amount the booking would refuse whole. A rate that is negative or no number
// (a payout formula gone wrong) adds nothing (logged); what is held stays.
double Accumulated(double held, double rate, double seconds, const std::string& business) {
    // Written as a negated comparison because NaN fails every comparison: "rate < 0" would let it
    // through and spoil the held amount for good.
    if (!(rate >= 0)) {
        Debug::LogError("#Business# " + business + ": refused to accumulate " + std::to_string(rate) +
                        " cash a second; nothing is added");
        return held;
    }
    if (!(seconds > 0))
        return held;  // no time passed, or a clock set back: nothing is taken back
    // With 5 held, a rate of 100 and 0.25 s, the result is 5 + 25 = 30.
    const double sum = held + rate * seconds;
    if (std::isfinite(sum))
        return sum;
    Debug::LogError("#Business# " + business + ": " + std::to_string(rate) + " cash a second for " +
                    std::to_string(seconds) + " s is more than a balance holds; the largest amount is kept");
    return std::numeric_limits<double>::max();
}

}  // namespace

// The function-local static makes the registration run once, on the first call; later calls return
// the same reference. The economy reads and writes "level" through the base class accessors, so a
// write from there raises PropertyChanged too.
const EconomyProviderType& Business::ProviderType() {
    static const EconomyProviderType& type = EconomyProviderType::Register<Business>(
        "Business", {EconomyProperty::Of<Business>("level", EconomySubscriptionAttribute("level"),
                                                   &AbstractBusiness::level, &AbstractBusiness::SetLevel)});
    return type;
}

Business::Business() {
    // Known to the economy before any business registers with it.
    (void)ProviderType();
}

Business::~Business() {
    // Ends the lifetime before anything is torn down: the timer callbacks hold a watch on it and
    // do nothing once it is over.
    _lifetime.End();
    StopResumeTask();
    // The clock's triggers call back into this record; none may outlive it.
    UnRegisterTriggers();
    // While the record is still a Business, so the economy finds its reference.
    UnregisterBusinessData();
}

// --- saved keys ------------------------------------------------------------------

DateTime Business::productionStartingTime() {
    static const std::string key("productionStartingTime");  // read every frame: made once
    const DateTime stored = GetProperty<DateTime>(DateTime(), key, _productionStartingTimePlace);
    // The default DateTime is the marker for "no cycle". It is returned unconverted, because a
    // time conversion could shift it and the comparisons in IsProducing and StartProduction would
    // then take it for a real start.
    if (stored == DateTime())
        return stored;
    return UnixTimerService::ConvertTime(stored, wasProductionTimeInUTC());
}

void Business::SetProductionStartingTime(DateTime time) {
    // The time basis is saved beside the time, since the player may come back under the other
    // basis; productionStartingTime needs the flag to convert the stored value. Passing DateTime()
    // clears the start. Writing the key directly with a real time would leave the flag out of
    // step.
    const bool usingUtc = UsingUtc();
    if (usingUtc != wasProductionTimeInUTC())
        SetProperty(usingUtc, "wasProductionTimeInUTC");
    SetProperty(time, "productionStartingTime");
}

std::string Business::ProductionTriggerId() {
    return std::string(PRODUCT_COMPLETE_PREFIX) + GetDisplayName();
}

std::string Business::CollectionTriggerId() {
    return std::string(ON_COLLECTED_PREFIX) + GetDisplayName();
}

// --- production ------------------------------------------------------------------

void Business::Purchase() {
    // The base class may decline the purchase, for example for lack of cash, so the flag is read
    // again afterwards. The build that follows charges nothing, as the price belongs to the
    // purchase.
    AbstractBusiness::Purchase();
    if (purchased())
        Build(false, false);
}

// With payInitialCost the cash must cover the buying cost, or the method returns before any state
// changes; debugTools skips both the check and the charge. At a cost of 100 with 80 in cash, a
// normal paid build is refused, while a debug build goes ahead and leaves the 80 untouched.
void Business::Build(bool payInitialCost, bool debugTools) {
    if (payInitialCost) {
        Wallet* wallet = Wallet::instance();
        const double cost = _abstractBusinessDataCache ? _abstractBusinessDataCache->buyingCost() : 0.0;
        if (wallet != nullptr && wallet->cash() >= cost && !debugTools)
            wallet->RemoveCurrency(
                UserDataCurrency::Cash, cost,
                {.source = "Build Business",
                 .subSource =
                     _abstractBusinessDataCache ? _abstractBusinessDataCache->assetName() : std::string()});
        else if (!debugTools) {
            if (wallet == nullptr)
                LOG_ERROR_ONCE("#Business# no player service: a paid build is refused");
            return;
        }
    }
    // The built flag has to be set before StartProduction, which refuses an unbuilt business.
    // Multipliers and breakpoints are refreshed in between, so that they are up to date when the
    // first cycle's length is read.
    SetIsBuilt(true);
    UpdateUpgradeMultipliers();
    UpdateBreakpoints();
    StartProduction();
    onBusinessBuilt.Invoke(*this);
}

bool Business::IsCashWaiting() {
    static const std::string key("isCashWaiting");  // read every frame: made once
    // The saved flag counts only while the business is purchased and built, so a leftover flag on
    // an unbuilt one offers no cash.
    return GetProperty<bool>(false, key, _isCashWaitingPlace) && purchased() && isBuilt();
}

bool Business::IsProducing() {
    // Both halves are needed. After a manual cycle completes, the trigger object is kept for reuse
    // but the start is cleared; after a restart the saved start can be there without a trigger.
    return _timerCompletion != nullptr && productionStartingTime() != DateTime();
}

bool Business::IsProductionStartable() {
    // A cycle interrupted by a restart still counts as startable, because its trigger is gone;
    // StartProduction then picks up the saved start.
    return purchased() && isBuilt() && !IsCashWaiting() && !IsProducing();
}

void Business::ArmProductionTrigger(DateTime start, DateTime finish, bool repeating) {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr) {
        LOG_ERROR_ONCE("#Business# no game clock: a production cycle is not started");
        return;
    }
    // The clock may hold this callback longer than the record lives, so it checks the lifetime
    // watch before touching the record.
    auto callback = [this, alive = _lifetime.Watch()] {
        if (alive)
            HandleProductionComplete();
    };
    // An existing trigger is amended rather than joined by a second one, which would complete the
    // same cycle twice.
    if (_timerCompletion) {
        clock->AmendTrigger(_timerCompletion, start, finish, callback, repeating, true, UsingUtc());
        return;
    }
    _timerCompletion = clock->CreateTrigger(start, finish, callback, repeating, {}, UsingUtc(), true,
                                            (finish - start).TotalSeconds());
    _timerCompletion->id = ProductionTriggerId();
}

void Business::StartProduction() {
    if (!IsProductionStartable())
        return;
    // The cycle length is tested before use because it is a divisor below.
    const double cycle = GetTimerDuration();
    if (!HasProduction(cycle))
        return;
    SetLastCollectionTime(Now());
    DateTime start = productionStartingTime();
    if (start != DateTime()) {
        // A cycle was interrupted (triggers are not saved, so typically by a
        // restart): an auto-collecting business starts afresh, the missed
        // cycles being paid as idle earnings; a manual one keeps its start and
        // completes at the clock's next update when its finish has passed.
        if (TimerService* clock = TimerService::instance())
            clock->ForceUpdateNow();
        const DateTime now = StartNow();
        // Only a whole missed cycle moves the start. With a 10 s cycle, an automated start 25 s
        // ago gives 2.5 and begins again now; one 4 s ago gives 0.4, keeps its start and completes
        // in 6 s.
        if (hasAutoCollect() && (now - start).TotalSeconds() / cycle >= 1)
            start = now;
    } else {
        start = StartNow();
    }
    SetProductionStartingTime(start);
    ArmProductionTrigger(start, start.AddSeconds(cycle), hasAutoCollect());
}

// Ends the current cycle. For an automated business the new start is derived from the re-armed
// trigger: if it is next due at 12:00:20 with an initial time of 10 s, the running cycle began at
// 12:00:10. For a manual one the start is cleared, which makes IsProducing false although the
// trigger object remains.
void Business::HandleProductionComplete() {
    if (hasAutoCollect() && !_timerCompletion) {
        DEBUG_LOG_WARNING("Lost timer for auto-collecting business. Restarting production.");
        StartProduction();
        return;
    }
    // The repeating trigger is re-armed before its callback runs, so its
    // initial time is the start of the cycle that runs now.
    SetProductionStartingTime(hasAutoCollect()
                                  ? _timerCompletion->scheduledTime() - _timerCompletion->initialTimeToEvent()
                                  : DateTime());
    SetLastCollectionTime(DateTime::Now());
    // A manual payout waits until CollectProduction is called, and the waiting flag keeps a new
    // cycle from starting meanwhile. An automated one goes on to collect below.
    SetIsCashWaiting(!hasAutoCollect());
    // Handlers run before the automated collection, so the cash of this cycle is not yet in the
    // balance when they are called.
    onProductionCompleted.Invoke(*this);
    if (hasAutoCollect())
        CollectProduction(GetTimerDuration() > MIN_COLLECTION_TIME);
}

bool Business::IsBookable(double amount, const char* what) {
    // Zero is accepted; negative amounts, infinities and NaN are refused, since adding one of them
    // would damage the balance.
    if (std::isfinite(amount) && amount >= 0)
        return true;
    Debug::LogError("#Business# " + dataName() + ": refused to book " + std::string(what) + " of " +
                    std::to_string(amount) + " cash.");
    return false;
}

// Returns whether the cash reached the wallet. The callers raise their collected events on that
// result, so a refused amount is not announced as income.
bool Business::BookCash(double amount) {
    Wallet* wallet = Wallet::instance();
    if (wallet == nullptr) {
        LOG_ERROR_ONCE("#Business# no player service: a collection's cash is not booked");
        return false;
    }
    if (!IsBookable(amount, "a collection"))
        return false;
    const BusinessData* data = businessData();
    wallet->AddCurrency(UserDataCurrency::Cash, amount, {.sendTelvarEvent = false},
                        data ? data->CollectionMode : UserDataContent::None);
    return true;
}

// Returns the cash booked by this very call. In fast mode that is 0 even though money was earned,
// because the accumulator is paid later by OnCollectionTriggerComplete. No branch starts the next
// cycle; for a manual business, clearing the waiting flag is what makes it startable again.
double Business::CollectProduction(bool addCash) {
    SetIsCashWaiting(false);
    const DateTime now = Now();
    if (hasAutoCollect()) {
        const double cycle = GetTimerDuration();
        if (cycle > MIN_COLLECTION_TIME) {
            // A slow automated collection without cash changes nothing further: no event, no count
            // and no new collection time.
            if (!addCash)
                return 0;
            const double amount = GetCurrentPayout();
            if (_cachedProductionStartingTime != DateTime())
                ++_collectionsAfterCached;
            const bool booked = BookCash(amount);
            _lastCollectTime = now;
            if (booked) {
                ItemActivity::Get().businessCollected.Invoke(*this, amount);
                onCollected.Invoke(*this, amount);
            }
            return booked ? amount : 0;
        }
        if (!HasProduction(cycle))
            return 0;
        // Fast mode: the cash flows into the accumulator, which the
        // collection trigger pays every half second.
        const double rate = GetCurrentCashPerSecond();
        // Pays by measured time rather than per callback. At a payout of 10 and a 0.1 s cycle the
        // rate is 100 a second, so 0.25 s since the last collection adds 25. With no last time, as
        // after an activation, one cycle is assumed.
        const double elapsed = _lastCollectTime == DateTime()
                                   ? cycle
                                   : (now - UnixTimerService::ConvertTime(_lastCollectTime)).TotalSeconds();
        // Nothing would pay out the accumulator without this trigger. If it cannot be made, the
        // method leaves before moving _lastCollectTime, so the elapsed span is still counted by a
        // later call.
        if (!_onCollectedTrigger) {
            RegisterCollectionTrigger();
            if (!_onCollectedTrigger)
                return 0;
        }
        // A clock set back gives a negative span: nothing is taken back.
        _cachedOnCollectedAmount = Accumulated(_cachedOnCollectedAmount, rate, elapsed, dataName());
        _lastCollectTime = now;
        return 0;
    }
    // A manual collection is counted before its payout is read, and also when addCash is false.
    SetNumberOfCollect(numberOfCollect() + 1);
    const double amount = GetCurrentPayout();
    // Starts as true so that a collection without cash still raises the events with its payout,
    // although the wallet is untouched and 0 is returned.
    bool booked = true;
    if (addCash) {
        booked = BookCash(amount);
        _lastCollectTime = now;
    }
    if (booked) {
        ItemActivity::Get().businessCollected.Invoke(*this, amount);
        onCollected.Invoke(*this, amount);
    }
    return addCash && booked ? amount : 0;
}

void Business::RegisterCollectionTrigger() {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr) {
        LOG_ERROR_ONCE("#Business# no game clock: a fast business's cash is not collected");
        return;
    }
    // The clock is brought up to date first, so that the span armed below starts from the present
    // and not from the last update.
    clock->ForceUpdateNow();
    const DateTime now = Now();
    const DateTime finish = now.AddSeconds(MIN_COLLECTION_TIME);
    auto callback = [this, alive = _lifetime.Watch()] {
        if (alive)
            OnCollectionTriggerComplete();
    };
    if (_onCollectedTrigger) {
        // This trigger does not repeat; OnCollectionTriggerComplete arms it again while the
        // business is automated.
        clock->AmendTrigger(_onCollectedTrigger, now, finish, callback, false, true, UsingUtc());
        return;
    }
    _onCollectedTrigger =
        clock->CreateTrigger(now, finish, callback, false, {}, UsingUtc(), true, MIN_COLLECTION_TIME);
    _onCollectedTrigger->id = CollectionTriggerId();
}

void Business::OnCollectionTriggerComplete() {
    // The amount is copied and the accumulator emptied before the events go out, so a handler that
    // leads to another collection cannot have the same cash paid twice. The trigger is re-armed by
    // then as well.
    const double amount = _cachedOnCollectedAmount;
    const bool booked = BookCash(amount);
    _cachedOnCollectedAmount = 0;
    if (hasAutoCollect())
        RegisterCollectionTrigger();
    if (booked) {
        ItemActivity::Get().businessCollected.Invoke(*this, amount);
        onCollected.Invoke(*this, amount);
    }
}

bool Business::PurchaseAutoCollect() {
    // Automation is bought once, for a purchased and built business; a repeated call returns false
    // before any charge.
    if (!purchased() || !isBuilt() || hasAutoCollect())
        return false;
    Wallet* wallet = Wallet::instance();
    SeasonEconomy* season = SeasonEconomy::instance();
    const std::optional<EconomyEquationField> cost =
        season && _abstractBusinessDataCache ? season->GetAutoCollectCost(*_abstractBusinessDataCache)
                                             : std::nullopt;
    // Without a set cost this block is skipped and the automation is granted free of charge.
    if (cost && cost->isSet() && wallet != nullptr) {
        // The price is checked here as well as by whoever offers it: an
        // automation is never bought on credit, nor at a price the design data
        // got wrong.
        const double price = cost->Evaluate({}, false);
        const double held = wallet->cash();
        if (!std::isfinite(price) || price < 0) {
            Debug::LogError("#Business# the automation of " + _abstractBusinessDataCache->assetName() +
                            " has no valid price (" + std::to_string(price) + "): it is not bought");
            return false;
        }
        // The negated form also refuses a balance that is NaN. A balance equal to the price is
        // enough.
        if (!(held >= price)) {
            Debug::LogError("#Business# not enough cash to automate " +
                            _abstractBusinessDataCache->assetName() + ": it costs " + std::to_string(price) +
                            ", the player holds " + std::to_string(held));
            return false;
        }
        wallet->RemoveCurrency(
            UserDataCurrency::Cash, price,
            {.source = "Auto Collect", .subSource = _abstractBusinessDataCache->assetName()});
    } else if (cost && cost->isSet()) {
        LOG_ERROR_ONCE("#Business# no player service: the auto-collect cost is not charged");
    }
    // Set after the price checks and before the steps below, which depend on it: CollectProduction
    // takes its automated path and StartProduction arms a repeating trigger.
    SetHasAutoCollect(true);
    if (const BusinessData* data = businessData())
        onAnyAutomationStarted.Invoke(*data);
    if (IsFastMode(GetTimerDuration()))
        RegisterCollectionTrigger();
    // Cash left from the last manual cycle is collected first, since the waiting flag would
    // otherwise keep StartProduction from running.
    if (IsCashWaiting())
        CollectProduction(true);
    // An idle business begins a cycle. One in the middle of a cycle keeps its progress, and its
    // trigger is merely switched to repeating, so the running cycle is not lost.
    if (IsProductionStartable())
        StartProduction();
    else if (_timerCompletion)
        _timerCompletion->SetRepetitiveness(true);
    // Requested once the charge, the flag and the timers are settled, so the save holds the
    // payment together with what it bought.
    Moorfield::GenericStore::GenericStore::instance().SaveAsync(
        nullptr, Moorfield::GenericStore::StoreServiceType::Remote);
    ItemActivity::Get().autoCollectPurchased.Invoke(*this);
    onAutoCollectPurchased.Invoke(*this);
    return true;
}

// Removes both triggers from the clock and drops the handles, which makes IsProducing false. The
// saved start time is left alone, so StartProduction can resume the cycle later; a caller that
// wants the cycle gone must clear the start itself, as ResetOnAscension does.
void Business::UnRegisterTriggers() {
    TimerService* clock = TimerService::instance();
    if (_timerCompletion && clock != nullptr)
        clock->DeleteEventRequest(_timerCompletion);
    _timerCompletion.reset();
    if (_onCollectedTrigger && clock != nullptr)
        clock->DeleteEventRequest(_onCollectedTrigger);
    _onCollectedTrigger.reset();
}

void Business::ResetProductionStartTime(double offsetSeconds) {
    TimerService* clock = TimerService::instance();
    if (!IsProducing())
        return;
    if (clock == nullptr) {
        LOG_ERROR_ONCE("#Business# no game clock: a production restart is lost");
        return;
    }
    // Both the game clock and the server clock are refreshed before the new start is read from
    // them.
    clock->ForceUpdateNow();
    if (UnixTimerService* server = UnixTimerService::instance())
        server->Update();
    const double cycle = GetTimerDuration();
    if (!HasProduction(cycle))
        return;
    // The offset shifts the start by at most one cycle either way; a larger one is dropped, not
    // clamped. With a 10 s cycle, -3 completes in 7 s and 3 in 13 s, while -15 becomes 0 and gives
    // the full 10 s.
    if (offsetSeconds < -cycle || offsetSeconds > cycle)
        offsetSeconds = 0;
    const DateTime start = StartNow().AddSeconds(offsetSeconds);
    SetProductionStartingTime(start);
    ArmProductionTrigger(start, start.AddSeconds(cycle), hasAutoCollect());
}

// Re-arms the running cycle with the current duration while keeping its start. A cycle begun 6 s
// ago that now lasts 10 s has 4 s left; if it now lasts 5 s it is overdue and is completed at
// once.
void Business::RecalculateProductionStartTime() {
    if (!IsProducing())
        return;
    const double cycle = GetTimerDuration();
    if (!HasProduction(cycle))
        return;
    DateTime start = productionStartingTime();
    DateTime finish = start.AddSeconds(cycle);
    if (finish < Now()) {
        HandleProductionComplete();
        start = StartNow();
        finish = start.AddSeconds(cycle);
        if (hasAutoCollect())
            SetProductionStartingTime(start);
    }
    ArmProductionTrigger(start, finish, hasAutoCollect());
}

void Business::SpeedUp() {
    if (!_timerCompletion)
        return;
    const double cycle = GetTimerDuration();
    if (!HasProduction(cycle))
        return;
    // The running cycle completes at the clock's next update.
    const DateTime now = Now();
    // Moves the start back by a whole cycle so that the finish is now: with a 10 s cycle at
    // 12:00:30, the start becomes 12:00:20. The saved start is moved too, so it agrees with the
    // trigger.
    const DateTime start = now.AddSeconds(-cycle);
    SetProductionStartingTime(start);
    ArmProductionTrigger(start, now, hasAutoCollect());
}

Engine::TimeSpan Business::RemainingTimeBeforeCompletion() const {
    return _timerCompletion ? _timerCompletion->remainingTime() : Engine::TimeSpan::Zero();
}

float Business::ProductionCompletionPercent() const {
    return _timerCompletion ? _timerCompletion->progressionPercent() : 0.0f;
}

double Business::GetCurrentCashPerSecond() {
    // A manual business reports 0 here, as it earns nothing without a collection. With a payout of
    // 50 and a 10 s cycle, its potential rate is 5 a second, and automation makes that the current
    // rate.
    return hasAutoCollect() ? GetPotentialCashPerSecond() : 0.0;
}

double Business::GetPotentialCashPerSecond() {
    const double cycle = GetTimerDuration();
    return HasProduction(cycle) ? GetCurrentPayout() / cycle : 0.0;
}

// --- lifecycle ---------------------------------------------------------------------

void Business::ActivateBusiness() {
    // Everything below needs the design data, so Initialize or SetBusinessData must have bound it
    // first. Without it the business stays inactive and an error is logged.
    if (!_abstractBusinessDataCache) {
        Debug::LogException(std::runtime_error("#Business# Cannot activate " + dataName() +
                                               " since it doesn't exist in game data."));
        return;
    }
    AbstractBusiness::ActivateBusiness();
    UpdateBreakpoints();
    SubscribeCacheDependencies();
    // Deactivation removed the collection trigger, so a fast automated business gets it back here.
    if (hasAutoCollect() && IsFastMode(GetTimerDuration()))
        RegisterCollectionTrigger();
    // Activation can happen repeatedly, for instance through PerformBreakpointUnlockActions;
    // ending the old subscription first keeps a pause from being handled twice.
    _pauseSubscription.Reset();
    _pauseSubscription = ApplicationPause::Subscribe([this](bool paused) { OnApplicationPause(paused); });
}

void Business::DeactivateBusiness() {
    AbstractBusiness::DeactivateBusiness();
    UnsubscribeCacheDependencies();
    UnRegisterTriggers();
    // The time until the next activation is paid by the idle earnings, not
    // by the fast mode's accumulator.
    _lastCollectTime = DateTime();
    // An inactive business must not react to pauses, nor let a resume already under way arm its
    // triggers again.
    _pauseSubscription.Reset();
    StopResumeTask();
}

// The unlock actions run before the activation, so the breakpoints and cycle length it reads
// already reflect them. UndoBreakpointUnlockActions is the counterpart: it undoes the actions,
// then deactivates.
void Business::PerformBreakpointUnlockActions() {
    for (const Breakpoint& breakpoint : unlockedBreakpoints())
        for (const std::shared_ptr<UnlockAction>& action : breakpoint.unlockActions())
            if (action)
                action->Perform();
    ActivateBusiness();
}

void Business::UndoBreakpointUnlockActions() {
    for (const Breakpoint& breakpoint : unlockedBreakpoints())
        for (const std::shared_ptr<UnlockAction>& action : breakpoint.unlockActions())
            if (action)
                action->Undo();
    DeactivateBusiness();
}

// Reports changes only: the callback is not run on subscribing, so the caller works out the first
// value itself. It must not be empty, since calling an empty std::function throws. The caller owns
// the returned subscriptions and keeps them for as long as it wants to be told.
std::vector<Engine::Subscription> Business::FollowCashPerSecondInputs(std::function<void()> changed) {
    std::vector<Engine::Subscription> follows;
    follows.push_back(onBusinessBuilt.Subscribe([changed](Business&) { changed(); }));
    follows.push_back(onAutoCollectPurchased.Subscribe([changed](Business&) { changed(); }));
    follows.push_back(onUpgraded.Subscribe([changed](IUpgradeable&) { changed(); }));
    follows.push_back(onCustomersAdded.Subscribe([changed](Business&, int32_t) { changed(); }));
    follows.push_back(onUpgradeMultiplierUpdated.Subscribe([changed](Business&) { changed(); }));
    follows.push_back(onBreakpointReached.Subscribe([changed](const Breakpoint&) { changed(); }));
    return follows;
}

void Business::ResetOnAscension() {
    AbstractBusiness::ResetOnAscension();
    for (const Breakpoint& breakpoint : unlockedBreakpoints())
        RemoveUnlockedBreakpoint(breakpoint);
    ClearListProperty("pendingBreakpointCrateLevels");
    UnRegisterTriggers();
    // A resume waiting on the welcome-back calculation would pay cycles of
    // the world just reset and re-arm the unbuilt business.
    StopResumeTask();
    // The default time marks "no cycle"; a start left here would be resumed by StartProduction
    // after the rebuild.
    SetProperty(DateTime(), "productionStartingTime");
    SetLastCollectionTime(DateTime());
    SetIsCashWaiting(false);
    SetNumberOfCollect(0);
    SetIsBuilt(false);
    SetHasAutoCollect(false);
    // Fast-mode cash not yet paid out is dropped with the old world, so it cannot reach the
    // balance after the reset.
    _cachedOnCollectedAmount = 0;
    // The fast mode counts from the rebuild, not from the last collection before the reset.
    _lastCollectTime = DateTime();
    _breakpointModifier = 1;
    UpdateBreakpoints();
    StartProduction();
}

void Business::ResetUserData() {
    // The base class restores the saved defaults first, so that UpdateUpgradeMultipliers at the
    // end works from the reset record.
    AbstractBusiness::ResetUserData();
    for (const Breakpoint& breakpoint : unlockedBreakpoints())
        RemoveUnlockedBreakpoint(breakpoint);
    TimerService* clock = TimerService::instance();
    if (_onCollectedTrigger && clock != nullptr)
        clock->DeleteEventRequest(_onCollectedTrigger);
    _onCollectedTrigger.reset();
    _breakpointModifier = 1;
    UpdateUpgradeMultipliers();
}

// Used by the destructor, deactivation and ascension. Without a task it does nothing, so it can be
// called repeatedly.
void Business::StopResumeTask() {
    if (_resumeTask && _resumeTask->Running())
        _resumeTask->Stop();
    _resumeTask.reset();
}
