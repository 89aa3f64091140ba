// Business: time that passed without the triggers firing — missed cycles,
// idle cash, the resume after a pause, time skips, the simulator's time
// jumps, and the repair of stalled production.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/FeatureSettings.h"
#include "app/UnixTimerService.h"
#include "core/Debug.h"
#include "economy/business/Business.h"
#include "economy/business/BusinessClock.h"
#include "economy/ports/AdBonus.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/ports/WelcomeBackService.h"
#include "economy/records/EconomyModifier.h"

using Engine::DateTime;
using Moorfield::Core::Debug;
using namespace BusinessClock;

namespace {

// Whole cycles in a span, truncated toward zero and saturated at the range
// of the count's type (a span of centuries over a tiny cycle stays a count).
template <class Int>
Int WholeCycles(double seconds, double cycleLength) {
    const double cycles = std::trunc(seconds / cycleLength);
    if (!(cycles < static_cast<double>(std::numeric_limits<Int>::max())))
        return std::numeric_limits<Int>::max();
    if (!(cycles > static_cast<double>(std::numeric_limits<Int>::min())))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(cycles);
}

DateTime AsUtc(DateTime time) {
    return time.Kind() == Engine::DateTimeKind::Utc ? time : time.ToUniversalTime();
}

// The cash of that many cycles of the payout. A total past the largest double
// is cut to the most whole cycles whose cash stays finite, logged: the player
// is paid all a balance can hold rather than nothing. A payout that is no
// finite positive amount is left as it is, for the booking to refuse.
double IdleCashOf(double payout, double cycles, const std::string& business, const char* what) {
    const double total = payout * cycles;
    if (std::isfinite(total) || !std::isfinite(payout) || !(payout > 0) || !(cycles > 0))
        return total;
    constexpr double kLargest = std::numeric_limits<double>::max();
    double fitting = std::min(std::floor(kLargest / payout), cycles);
    // The quotient is rounded: step down until the product is finite too.
    while (fitting > 0 && !std::isfinite(payout * fitting))
        fitting = std::floor(std::nextafter(fitting, 0.0));
    Debug::LogErrorFormat(
        "#Business# {0}: {1} of {2} cycles at {3} cash is more than a balance holds; {4} cycles are paid",
        business, std::string(what), cycles, payout, fitting);
    return payout * fitting;
}

std::shared_ptr<EconomyModifier> AdBonusModifier() {
    const AdBonus* adBonus = AdBonus::instance();
    return adBonus != nullptr ? adBonus->bonusModifier() : nullptr;
}

}  // namespace

void Business::GetMissedCyclesInfos(DateTime finishingTime, double& cyclesWithBonus,
                                    double& cyclesWithoutBonus, bool ignoreMaxTime) {
    cyclesWithBonus = 0;
    cyclesWithoutBonus = 0;
    const double cycle = GetTimerDuration();
    DateTime start = productionStartingTime();
    if (_cachedProductionStartingTime != DateTime()) {
        start = UnixTimerService::ConvertTime(_cachedProductionStartingTime);
        if (_hasCalculatedOnPauseRewards && HasCalculatedWelcomeBackRewards) {
            // Both the welcome-back reward and the resume have used it.
            _cachedProductionStartingTime = DateTime();
            _hasCalculatedOnPauseRewards = false;
            HasCalculatedWelcomeBackRewards = false;
        }
    }
    // No running cycle, or a cycle length that produces nothing: no cycles missed.
    if (!HasProduction(cycle) || start == DateTime())
        return;
    double elapsed = (finishingTime - start).TotalSeconds();
    if (elapsed < 0)
        return;

    int64_t maximum = 0;
    int64_t minimum = 0;
    bool returnAdEnabled = false;
    const PlayerContent* content = PlayerContent::instance();
    const UserDataContent mode = content ? content->contentMode() : UserDataContent::None;
    const FeatureSettings& features = FeatureSettings::instance();
    if (mode == UserDataContent::Permanent) {
        maximum = features.mainReturnAdSettings().maximumTime;
        minimum = features.mainReturnAdSettings().minimumTime;
        returnAdEnabled = features.GetFeature(FeatureSettings::Feature::MainReturnAdEnabled);
    } else if (mode == UserDataContent::TimeLimitedEvent) {
        maximum = features.eventReturnAdSettings().maximumTime;
        minimum = features.eventReturnAdSettings().minimumTime;
        returnAdEnabled = features.GetFeature(FeatureSettings::Feature::EventReturnAdEnabled);
    }
    if (returnAdEnabled && !ignoreMaxTime && maximum != 0 && minimum != 0 &&
        elapsed > static_cast<double>(maximum))
        elapsed = static_cast<double>(maximum);

    const int64_t total = WholeCycles<int64_t>(elapsed, cycle);
    const PlayerBusinesses* businesses = PlayerBusinesses::instance();
    const DateTime adBonusEnd = businesses ? businesses->adBonusEndTimeUtc() : DateTime();
    if (adBonusEnd == DateTime()) {
        cyclesWithoutBonus = static_cast<double>(total);
        return;
    }
    const DateTime finishUtc = AsUtc(finishingTime);
    const DateTime endUtc = AsUtc(adBonusEnd);
    double span = ((std::min)(finishUtc, endUtc) - AsUtc(start)).TotalSeconds();
    if (!ignoreMaxTime && maximum != 0 && span > static_cast<double>(maximum))
        span = static_cast<double>(maximum);
    span = std::max(span, 0.0);
    const int32_t withBonus = WholeCycles<int32_t>(span, cycle);
    cyclesWithBonus = withBonus;
    cyclesWithoutBonus = static_cast<double>(total) - withBonus;
}

void Business::AddCashWhileAway(double amount) {
    PlayerBusinesses* businesses = PlayerBusinesses::instance();
    const BusinessData* data = businessData();
    if (businesses == nullptr)
        LOG_ERROR_ONCE("#Business# no player service: the cash made while away is not recorded");
    if (businesses == nullptr || data == nullptr)
        return;
    const PlayerContent* content = PlayerContent::instance();
    const UserDataContent mode = content ? content->contentMode() : UserDataContent::None;
    if (data->CollectionMode == mode || data->CollectionMode == UserDataContent::None)
        businesses->AddCashWhileAway(amount);
}

void Business::AwardIdleCash(double cyclesWithBonus, double cyclesWithoutBonus) {
    Wallet* wallet = Wallet::instance();
    const std::shared_ptr<EconomyModifier> modifier = AdBonusModifier();
    const bool wasActive = modifier && modifier->isActive();
    const BusinessData* data = businessData();
    const UserDataContent collectionMode = data ? data->CollectionMode : UserDataContent::None;
    // A payout near the top of the double range times the cycles can pass
    // the largest double: the cycles that fit are paid (IdleCashOf). A
    // negative payout is refused (logged), never booked.
    if (cyclesWithBonus > 0) {
        if (modifier && !modifier->isActive())
            modifier->Activate();
        const double amount =
            IdleCashOf(GetCurrentPayout(), cyclesWithBonus, dataName(), "idle cash with bonus");
        if (IsBookable(amount, "idle cash with bonus")) {
            if (wallet != nullptr)
                wallet->AddCurrency(UserDataCurrency::Cash, amount,
                                    {.source = "Return To Game", .subSource = "With Bonus"}, collectionMode);
            else
                LOG_ERROR_ONCE("#Business# no player service: idle cash with the ad bonus is not booked");
            AddCashWhileAway(amount);
        }
        if (modifier)
            modifier->Deactivate();
    }
    if (cyclesWithoutBonus > 0) {
        if (modifier && modifier->isActive())
            modifier->Deactivate();
        const double amount =
            IdleCashOf(GetCurrentPayout(), cyclesWithoutBonus, dataName(), "idle cash without bonus");
        if (IsBookable(amount, "idle cash without bonus")) {
            AddCashWhileAway(amount);
            if (wallet != nullptr)
                wallet->AddCurrency(UserDataCurrency::Cash, amount,
                                    {.source = "Return To Game", .subSource = "Without Bonus"},
                                    collectionMode);
            else
                LOG_ERROR_ONCE("#Business# no player service: idle cash is not booked");
        }
    }
    if (wasActive && modifier && !modifier->isActive())
        modifier->Activate();
}

void Business::CacheProductionStartingTime() {
    _cachedProductionStartingTime = productionStartingTime();
}

void Business::ResetCacheProductionStartingTime() {
    if (!_hasCalculatedOnPauseRewards || !HasCalculatedWelcomeBackRewards)
        return;
    _cachedProductionStartingTime = DateTime();
    _hasCalculatedOnPauseRewards = false;
    HasCalculatedWelcomeBackRewards = false;
}

void Business::OnApplicationPause(bool paused) {
    if (paused || !hasAutoCollect())
        return;
    if (TimerService* clock = TimerService::instance())
        clock->ForceUpdateNow();
    StopResumeTask();
    _resumeTask = Moorfield::Core::TaskManager::CreateTask(UpdateAutomatedProductionTimer());
    _resumeTask->Start();
}

Engine::Routine Business::UpdateAutomatedProductionTimer() {
    if (_timerCompletion) {
        if (TimerService* clock = TimerService::instance())
            clock->DeleteEventRequest(_timerCompletion);
        _timerCompletion.reset();
    }
    if (Services::WelcomeBackService::instance() == nullptr) {
        co_yield nullptr;
    } else {
        while (Services::WelcomeBackService* welcomeBack = Services::WelcomeBackService::instance()) {
            if (welcomeBack->didCalculateTimeAway())
                break;
            co_yield nullptr;
        }
    }
    const DateTime now = Now();
    const double cycle = GetTimerDuration();
    const DateTime start = _cachedProductionStartingTime != DateTime()
                               ? UnixTimerService::ConvertTime(_cachedProductionStartingTime)
                               : productionStartingTime();
    double withBonus = 0;
    double withoutBonus = 0;
    if (HasProduction(cycle) && start != DateTime() && now >= start.AddSeconds(cycle)) {
        _hasCalculatedOnPauseRewards = true;
        GetMissedCyclesInfos(now, withBonus, withoutBonus, true);
        if (_collectionsAfterCached > 0) {
            withoutBonus = std::max(withoutBonus - _collectionsAfterCached, 0.0);
            _collectionsAfterCached = 0;
        }
        const double collected = static_cast<double>(numberOfCollect()) + withBonus + withoutBonus;
        SetNumberOfCollect(collected < static_cast<double>(std::numeric_limits<int32_t>::max())
                               ? static_cast<int32_t>(collected)
                               : std::numeric_limits<int32_t>::max());
        AwardIdleCash(withBonus, withoutBonus);
    }
    onProductionCompleted.Invoke(*this);
    const bool paid = withBonus + withoutBonus > 0;
    if (paid)
        SetProductionStartingTime(productionStartingTime().AddSeconds(cycle * (withBonus + withoutBonus)));
    RearmAutomatedProductionTimer(cycle);
    // The cycles paid here are not accumulated again in the fast mode: it
    // counts from the start of the cycle that runs now.
    if (paid)
        _lastCollectTime = productionStartingTime();
}

void Business::RearmAutomatedProductionTimer(double cycleLength) {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr)
        LOG_ERROR_ONCE("#Business# no game clock: an automated production is not rearmed");
    if (clock == nullptr || !HasProduction(cycleLength))
        return;
    // A start after now (the clock set back) stays: moved back to now, the
    // cycles up to it would be paid again once the clock is right.
    const DateTime start = productionStartingTime();
    // The resume dropped the production trigger; a copy the clock may still
    // hold under the same id and start goes too.
    clock->CancelTrigger(start, ProductionTriggerId());
    _timerCompletion.reset();
    ArmProductionTrigger(start, start.AddSeconds(cycleLength), true);
}

void Business::SkipTime(double hours) {
    // About 114 years: far past any cycle's phase, and inside the calendar from
    // any time a save can hold, so the moved times below never leave it.
    constexpr double kLongestSkipHours = 1'000'000.0;
    if (std::isnan(hours)) {
        Debug::LogError("#Business# " + dataName() +
                        ": a time skip by hours that are not a number; nothing moves");
        return;
    }
    if (std::abs(hours) > kLongestSkipHours) {
        Debug::LogErrorFormat("#Business# {0}: a time skip of {1} hours is cut to {2}", dataName(), hours,
                              std::copysign(kLongestSkipHours, hours));
        hours = std::copysign(kLongestSkipHours, hours);
    }
    if (hasAutoCollect()) {
        const double cycle = GetTimerDuration();
        if (!HasProduction(cycle))
            return;
        const DateTime now = StartNow();
        // The running cycle keeps its phase; the whole cycles skipped are paid
        // by the player-data service's time-skip amount.
        const double elapsed = (now.AddHours(hours) - productionStartingTime()).TotalSeconds();
        const double remainder = std::fmod(elapsed, cycle);
        const DateTime start = now.AddSeconds(-remainder);
        SetProductionStartingTime(start);
        ArmProductionTrigger(start, start.AddSeconds(cycle), true);
        return;
    }
    if (!isBuilt() || productionStartingTime() == DateTime())
        return;
    const double cycle = GetTimerDuration();
    const DateTime start = productionStartingTime().AddHours(-hours);
    SetProductionStartingTime(start);
    if (HasProduction(cycle))
        ArmProductionTrigger(start, start.AddSeconds(cycle), false);
}

void Business::SimulateTime(int32_t seconds) {
    if (!purchased())
        return;
    const double cycle = GetTimerDuration();
    if (!HasProduction(cycle))
        return;
    DateTime start = productionStartingTime();
    if (hasAutoCollect()) {
        double withBonus = 0;
        double withoutBonus = 0;
        GetMissedCyclesInfos(Now().AddSeconds(seconds), withBonus, withoutBonus, false);
        AwardIdleCash(withBonus, withoutBonus);
        start = start.AddSeconds(-std::fmod(static_cast<double>(seconds), cycle));
    } else if (IsProducing()) {
        start = start.AddSeconds(-static_cast<double>(seconds));
    }
    if (start == DateTime())
        return;  // no cycle runs (a manual business with cash waiting)
    SetProductionStartingTime(start);
    if (_timerCompletion)
        ArmProductionTrigger(start, start.AddSeconds(cycle), hasAutoCollect());
}

void Business::SimulateIdlePeriod() {
    if (!hasAutoCollect())
        return;
    UnRegisterTriggers();
}

// A cycle whose start lies after now is no stall: the clock reads before a
// time the business has already seen and the cycle waits for it.
bool Business::HasAutomatedBusinessStall() {
    if (!_timerCompletion || _cachedTimerDuration <= MIN_COLLECTION_TIME)
        return false;
    const double cycle = GetTimerDuration();
    return cycle > 0 && _timerCompletion->remainingTime().TotalSeconds() > cycle + 0.1 &&
           productionStartingTime() <= Now();
}

bool Business::HasAutomatedBusinessTimeTravelled(DateTime cachedTime) {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr || !_timerCompletion || _cachedTimerDuration <= MIN_COLLECTION_TIME)
        return false;
    if (cachedTime == DateTime())
        return false;
    const DateTime cached = UnixTimerService::ConvertTime(cachedTime);
    const DateTime now = Now();
    if (cached > now.AddSeconds(5) || cached > _timerCompletion->scheduledTime().AddSeconds(5)) {
        clock->ForceUpdateNow();
        if (UnixTimerService* server = UnixTimerService::instance())
            server->Update();
        return true;
    }
    return false;
}

bool Business::HasNonAutomatedBusinessStall() {
    if (!_timerCompletion || TimerService::instance() == nullptr)
        return false;
    const DateTime start = productionStartingTime();
    return _timerCompletion->scheduledTime() < start &&
           _timerCompletion->remainingTime() == Engine::TimeSpan::Zero() &&
           GetTimerDuration() > MIN_COLLECTION_TIME;
}

void Business::UnStallAutomatedBusiness() {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr) {
        LOG_ERROR_ONCE("#Business# no game clock: a stalled automated business stays stalled");
        return;
    }
    clock->ForceUpdateNow();
    if (UnixTimerService* server = UnixTimerService::instance())
        server->Update();
    RestartAtTheLaterStart();
}

void Business::UnStallNonAutomatedBusiness() {
    TimerService* clock = TimerService::instance();
    if (clock == nullptr) {
        LOG_ERROR_ONCE("#Business# no game clock: a stalled business stays stalled");
        return;
    }
    clock->ForceUpdateNow();
    SetProductionStartingTime(LaterStart());
}

// The later of the saved cycle start and a start now: a repair never moves a
// start back, which would pay the time between the two again.
DateTime Business::LaterStart() {
    const DateTime saved = productionStartingTime();
    const DateTime now = StartNow();
    return saved > now ? saved : now;
}

void Business::RestartAtTheLaterStart() {
    const DateTime start = LaterStart();
    SetProductionStartingTime(start);
    const double cycle = GetTimerDuration();
    if (IsProducing() && HasProduction(cycle))
        ArmProductionTrigger(start, start.AddSeconds(cycle), hasAutoCollect());
}

void Business::ResetTimerOnTimeChange() {
    const double cycle = GetTimerDuration();
    ResetProductionStartTime(0);
    if (HasProduction(cycle) && cycle < MIN_COLLECTION_TIME) {
        _lastCollectTime = Now();
        RegisterCollectionTrigger();
    }
}
