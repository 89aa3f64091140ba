#include "player/progress/TimeAway.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "player/CurrencyAmounts.h"
#include "player/PlayerWorlds.h"
#include "player/ports/EventLookups.h"
#include "player/progress/PlayerProgress.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "player/wallet/PlayerWallet.h"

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

double TimeAway::CalculateBusinessIdleAmount(Business& business, Engine::DateTime finishingTime,
                                             bool adBonus) {
    (void)adBonus;
    double withBonus = 0, withoutBonus = 0;
    business.GetMissedCyclesInfos(finishingTime, withBonus, withoutBonus, false);
    // The ad bonus's modifier comes with the ads; until then every cycle pays without it.
    return CashOfCycles(business, CurrencyAmounts::FiniteSum(withBonus, withoutBonus), "the time away");
}

double TimeAway::CalculateBusinessTimeSkipAmount(Business& business, Engine::DateTime finishingTime,
                                                 bool adBonus) {
    (void)adBonus;
    double withBonus = 0, withoutBonus = 0;
    business.GetMissedCyclesInfos(finishingTime, withBonus, withoutBonus, true);
    return CashOfCycles(business, CurrencyAmounts::FiniteSum(withBonus, withoutBonus), "a time skip");
}

double TimeAway::GetTimeLapseRewardAmount(Engine::DateTime finishingTime, const ProfitFunction& profit,
                                          bool isWelcomeBackRewards) {
    double sum = 0;
    for (const std::shared_ptr<Business>& business : progress_.GetBusinesses(worlds_.mode())) {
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

double TimeAway::GetIdleRewardAmount(Engine::DateTime finishingTime, bool isWelcomeBackRewards) {
    return GetTimeLapseRewardAmount(finishingTime, CalculateBusinessIdleAmount, isWelcomeBackRewards);
}

double TimeAway::GetTimeSkipRewardAmount(Engine::DateTime finishingTime) {
    return GetTimeLapseRewardAmount(finishingTime, CalculateBusinessTimeSkipAmount, false);
}

void TimeAway::BusinessAwayReward() {
    startTime_ = now_ ? now_() : Engine::DateTime::Now();
    // An event that is over pays up to its end: now plus its (negative) time remaining.
    if (worlds_.mode() == UserDataContent::TimeLimitedEvent)
        if (const auto& remaining = EventLookups::Installed().timeRemaining)
            if (const std::optional<Engine::TimeSpan> left = remaining();
                left && *left < Engine::TimeSpan::Zero() && *left != Engine::TimeSpan::MinValue()) {
                try {
                    startTime_ = startTime_ + *left;
                } catch (const std::exception&) {
                    Moorfield::Core::Debug::LogError(
                        "TimeAway: the event's end is out of range; paid up to now.");
                }
            }
    const std::shared_ptr<UserProgressData> record = worlds_.current();
    const std::shared_ptr<UserData> data = worlds_.userData();
    if (record == nullptr || data == nullptr)
        return;
    lastStartTime_ = record->lastActiveTime();
    const double earned = GetIdleRewardAmount(startTime_, false);
    data->SetCashWhileAway(earned);
    if (earned > 0)
        wallet_.ChangeCurrency(PlayerWallet::Change::Add, UserDataCurrency::Cash, earned,
                               UserDataContent::None, "AddCash");
    UseUpPaidTime();
}

// Each paid business's cycle start moves past the whole cycles up to now (the
// part cycle stays), so a later switch or a restart before the business starts
// its next cycle pays nothing twice.
void TimeAway::UseUpPaidTime() {
    for (const std::shared_ptr<Business>& business : progress_.GetBusinesses(worlds_.mode())) {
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

void TimeAway::Fix0Cash() {
    const std::shared_ptr<UserProgressData> record = worlds_.current();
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

void TimeAway::UpdateStartingCashOnSeasonChanged() {
    // The season's own starting cash comes with the seasons; the clean-up
    // then gives the design data's start-at-zero cash.
    if (const std::shared_ptr<UserProgressData> record = worlds_.current()) {
        try {
            record->SetCash(0);
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError(std::string("Exception giving initial cash: ") + e.what());
        }
    }
    Fix0Cash();
}
