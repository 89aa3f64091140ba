// Business: customers, breakpoints, multipliers and the cached cycle values.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/business/BusinessClock.h"
#include "economy/ports/AdBonus.h"
#include "economy/ports/BusinessBoosts.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/ItemActivity.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/ports/Wallet.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyVariable.h"

namespace {

// Multiplier drifts up to this much keep the cached cycle values (the
// single-precision 0.01).
constexpr double kMultiplierTolerance = static_cast<double>(0.01f);

// A missing variable counts as 0, so a business without a payout bonus still has a definite value
// to compare in GetCurrentPayout.
double ValueOf(const std::shared_ptr<EconomyVariable>& variable) {
    return variable ? variable->Evaluate() : 0.0;
}

// The game data's core configuration, whose equations every business shares.
const CoreConfigurationData* CoreConfiguration() {
    // Null until the data manager exists; the callers hand the result on to the business data
    // without checking it.
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

}  // namespace

BusinessData* Business::businessData() const {
    // Gives null both when no data is bound and when the bound data is of another type, so one
    // null test covers both cases for the callers.
    return dynamic_cast<BusinessData*>(_abstractBusinessDataCache.get());
}

// --- customers ---------------------------------------------------------------------

void Business::AddCustomers(int32_t quantity, double cost) {
    // Nothing is charged or changed before every check has passed. The wallet is charged first,
    // then the level is raised, then the breakpoints follow, and the listeners are told last, so
    // they see the new level and its unlocks.
    Wallet* wallet = Wallet::instance();
    if (wallet == nullptr) {
        LOG_ERROR_ONCE("#Business# no player service: a customer purchase is refused");
        return;
    }
    // A purchase sells levels for cash: no negative quantity or price (that
    // would pay the player), and no level past the range of the count.
    if (quantity <= 0 || !(cost >= 0) ||
        static_cast<int64_t>(level()) + quantity > std::numeric_limits<int32_t>::max()) {
        // A NaN price ends here too, because !(cost >= 0) is true for it. The level sum is made in
        // 64 bits: 2147483647 + 1 gives 2147483648, which is over the limit, instead of
        // overflowing an int32_t.
        Moorfield::Core::Debug::LogError("#Business# " + dataName() + ": refused to add " +
                                         std::to_string(quantity) + " customers for " + std::to_string(cost) +
                                         " cash at level " + std::to_string(level()) + ".");
        return;
    }
    // The price must be covered by both the stored cash and the quantity with its offset. Being
    // short of cash is an ordinary outcome, so this returns without logging, unlike the refusals
    // above.
    if (!(cost <= wallet->cash() && cost <= wallet->GetCurrencyQuantityWithOffset(UserDataCurrency::Cash)))
        return;
    wallet->RemoveCurrency(
        UserDataCurrency::Cash, cost,
        {.sendTelvarEvent = false,
         .source = "Add Customers",
         .subSource = _abstractBusinessDataCache ? _abstractBusinessDataCache->assetName() : std::string(),
         .itemCountPerPurchase = quantity});
    // Must come before UpdateBreakpoints, which reads the level back to decide what is reached.
    SetLevel(level() + quantity);
    if (GoalCounters* goals = GoalCounters::instance())
        goals->AddGoalCustomersPurchased(quantity);
    UpdateBreakpoints();
    ItemActivity::Get().customersAdded.Invoke(*this, quantity);
    onCustomersAdded.Invoke(*this, quantity);
    // Only a running cycle has an armed trigger whose length may need to change.
    if (!IsProducing())
        return;
    // Recalculated by force: the unlock actions that just ran may have changed inputs of the
    // formula, and the cache tolerates small multiplier drifts that would leave the trigger
    // slightly off.
    const double cycle = GetTimerDuration(true);
    if (!BusinessClock::HasProduction(cycle) ||
        cycle == _timerCompletion->initialTimeToEvent().TotalSeconds())
        return;
    if (TimerService* clock = TimerService::instance()) {
        // The start is kept and only the finish moves, so time already spent counts. A cycle
        // started 6 s ago that shrinks from 10 s to 8 s has 2 s left, not 8.
        const Engine::DateTime start = productionStartingTime();
        clock->AmendTrigger(_timerCompletion, start, start.AddSeconds(cycle), _timerCompletion->callback(),
                            _timerCompletion->isRepetitive(), true, BusinessClock::UsingUtc());
    } else {
        LOG_ERROR_ONCE("#Business# no game clock: the running cycle keeps its old length");
    }
}

// Gives 0 when no data is bound, so a price of 0 from here can mean that the business has no data.
double Business::GetLevelUpgradeCost(int32_t upgradeLevel, int32_t offset) {
    return _abstractBusinessDataCache
               ? _abstractBusinessDataCache->GetUpgradeCost(CoreConfiguration(), upgradeLevel, offset, 1.0)
               : 0.0;
}

// --- breakpoints -------------------------------------------------------------------

std::vector<Business::Breakpoint> Business::currentBreakpoints() const {
    // Returns copies by value, so a caller that keeps pointers to the elements must keep the
    // returned vector alive as well.
    SeasonEconomy* season = SeasonEconomy::instance();
    if (season == nullptr || !_abstractBusinessDataCache)
        return {};
    return season->GetBreakpoints(*_abstractBusinessDataCache);
}

// Walks the season's list rather than the saved ids, so the result has the season's order and a
// saved id that the current season lacks is left out. An id saved twice yields its breakpoint
// twice.
std::vector<Business::Breakpoint> Business::unlockedBreakpoints() {
    const std::vector<std::string> ids = GetListProperty<std::string>(UNLOCKED_BREAKPOINT_IDS_KEY);
    std::vector<Breakpoint> unlocked;
    for (const Breakpoint& breakpoint : currentBreakpoints()) {
        const auto copies = std::count(ids.begin(), ids.end(), breakpoint.id());
        for (std::ptrdiff_t i = 0; i < copies; ++i)
            unlocked.push_back(breakpoint);
    }
    return unlocked;
}

// Doesn't check whether the id is already saved: a second call would save it again and run the
// actions again. UpdateBreakpoints filters out reached breakpoints before it calls this.
void Business::AddUnlockedBreakpoint(const Breakpoint& breakpoint) {
    // Saved before the actions run, so an action that looks up the reached breakpoints already
    // finds this one.
    AddItemToListProperty(breakpoint.id(), UNLOCKED_BREAKPOINT_IDS_KEY);
    for (const std::shared_ptr<UnlockAction>& action : breakpoint.unlockActions())
        if (action)
            action->Perform();
}

void Business::RemoveUnlockedBreakpoint(const Breakpoint& breakpoint) {
    (void)GetListProperty<std::string>(UNLOCKED_BREAKPOINT_IDS_KEY);  // the list exists from here on
    // The counterpart of AddUnlockedBreakpoint in the same order: the saved id goes first, then
    // the actions are undone.
    RemoveItemFromListProperty(breakpoint.id(), UNLOCKED_BREAKPOINT_IDS_KEY);
    for (const std::shared_ptr<UnlockAction>& action : breakpoint.unlockActions())
        if (action)
            action->Undo();
}

// Brings the saved ids in line with the level, in both directions: a raised level unlocks, a
// lowered one undoes. With breakpoints at 10, 25 and 50, of which 10 is saved, a level of 30
// unlocks 25 and leaves previous at 25 and next at 50.
void Business::UpdateBreakpoints() {
    const std::vector<Breakpoint> current = currentBreakpoints();
    const int32_t customers = level();
    const auto isReached = [this](const Breakpoint& breakpoint) {
        return ListPropertyContains(breakpoint.id(), UNLOCKED_BREAKPOINT_IDS_KEY);
    };
    // Sorted into two lists before anything runs, so that unlock actions cannot influence which
    // breakpoints this pass handles. The pointers refer to elements of `current`, which stays
    // unchanged until the end.
    std::vector<const Breakpoint*> toReach;
    std::vector<const Breakpoint*> toLose;
    for (const Breakpoint& breakpoint : current) {
        const bool reached = isReached(breakpoint);
        if (breakpoint.level <= customers && !reached)
            toReach.push_back(&breakpoint);
        else if (breakpoint.level > customers && reached)
            toLose.push_back(&breakpoint);
    }
    // Must be read before the unlock actions run, as it is the base of the ratio below.
    const double before = toReach.empty() ? 0.0 : GetBreakpointModifierForLevel(customers);
    for (const Breakpoint* breakpoint : toReach) {
        AddUnlockedBreakpoint(*breakpoint);
        onBreakpointReached.Invoke(*breakpoint);
    }
    for (const Breakpoint* breakpoint : toLose)
        RemoveUnlockedBreakpoint(*breakpoint);
    if (!toReach.empty()) {
        // The modifier becomes the growth caused by this unlock: a value going from 2 to 6 gives
        // 3. When no breakpoint sits exactly at the customer level, `before` is 0 and the earlier
        // modifier stays, which also avoids a division by zero.
        const double after = GetBreakpointModifierForLevel(customers);
        if (before != 0)
            _breakpointModifier = after / before;
    }
    // Recomputed from the saved ids after the changes. Previous is the last reached breakpoint in
    // list order and next the first unreached one; nothing is sorted here, so both depend on the
    // season's order. 0 means there is none.
    _nextBreakpointLevel = 0;
    _previousBreakpointLevel = 0;
    bool nextFound = false;
    for (const Breakpoint& breakpoint : current) {
        if (isReached(breakpoint)) {
            _previousBreakpointLevel = breakpoint.level;
        } else if (!nextFound) {
            _nextBreakpointLevel = breakpoint.level;
            nextFound = true;
        }
    }
}

// Matches the exact level, not the range: with breakpoints at 10 and 25, a level of 12 gives 0.
// The first breakpoint at that level decides, and in it the first action that gives a modifier.
double Business::GetBreakpointModifierForLevel(int32_t customerLevel) const {
    for (const Breakpoint& breakpoint : currentBreakpoints()) {
        if (breakpoint.level != customerLevel)
            continue;
        for (const std::shared_ptr<UnlockAction>& action : breakpoint.unlockActions()) {
            const auto* give = dynamic_cast<const GiveModifierUnlockAction*>(action.get());
            if (give == nullptr)
                continue;
            // An action without a modifier or target ends the search with 0; later actions are not
            // tried.
            if (!give->modifier || !give->modifier->target())
                return 0.0;
            // Evaluates the modifier's target as it stands now, which is why UpdateBreakpoints
            // gets different values before and after an unlock.
            return give->modifier->target()->Evaluate();
        }
        return 0.0;
    }
    return 0.0;
}

// Goes by level alone and ignores the saved ids, so it can answer for a level the business doesn't
// have yet.
int32_t Business::GetNumberOfCompletedBreakpoints(int32_t customerLevel) const {
    int32_t count = 0;
    for (const Breakpoint& breakpoint : currentBreakpoints())
        if (breakpoint.level <= customerLevel)
            ++count;
    return count;
}

// Goes by the saved ids instead of the level. When it returns false, `next` is left as the caller
// passed it.
bool Business::GetNextBreakpoint(Breakpoint& next) {
    for (const Breakpoint& breakpoint : currentBreakpoints())
        if (!ListPropertyContains(breakpoint.id(), UNLOCKED_BREAKPOINT_IDS_KEY)) {
            next = breakpoint;
            return true;
        }
    return false;
}

// The share of the way from the previous to the next breakpoint. With previous 25, next 50, level
// 30 and 5 added, it is 10 / 25 = 0.4. It can exceed 1 when the added customers pass the next
// breakpoint.
float Business::GetNextBreakpointProgressRatio(int32_t addedCustomers) {
    // Without a next breakpoint the bar counts as full; the equality test keeps the divisor below
    // from being 0.
    if (_nextBreakpointLevel <= 0 || _nextBreakpointLevel == _previousBreakpointLevel)
        return 1.0f;
    return static_cast<float>(level() + addedCustomers - _previousBreakpointLevel) /
           static_cast<float>(_nextBreakpointLevel - _previousBreakpointLevel);
}

// The form limited to 1 at the top. An unbuilt business shows 0 even when no breakpoint is left,
// so that test comes first.
float Business::NextBreakpointProgressRatioWithAddedCustomers(int32_t addedCustomers) {
    if (!isBuilt())
        return 0.0f;
    if (_nextBreakpointLevel < 1)
        return 1.0f;
    return std::min(GetNextBreakpointProgressRatio(addedCustomers), 1.0f);
}

// --- multipliers -----------------------------------------------------------------

void Business::UpdateUpgradeMultipliers() {
    AbstractBusiness::UpdateUpgradeMultipliers();
    // Both multipliers are stored before the event, so its listeners read a matching pair. The
    // cached cycle values are not reset here: their getters compare the stored multipliers on the
    // next read.
    _payoutMultiplier = GetPayoutMultiplier(cardUpgradeLevel());
    _timerReductionMultiplier = GetTimerReductionMultiplier(cardUpgradeLevel());
    onUpgradeMultiplierUpdated.Invoke(*this);
}

double Business::ComputeMultiplier(UpgradePerkType type, int32_t upgradeLevel,
                                   const std::string* previousLevelOf) const {
    // The renovation product is the base that the boosts are applied to; without boosts or data it
    // stands as the whole multiplier.
    const double result = RenovationMultiplier(type, upgradeLevel);
    const AbstractBusinessData* data = _abstractBusinessDataCache.get();
    const BusinessBoosts* boosts = BusinessBoosts::instance();
    if (boosts == nullptr || data == nullptr)
        return result;
    return boosts->Apply(result, type, *data, previousLevelOf);
}

double Business::GetPayoutMultiplier(int32_t upgradeLevel) const {
    return ComputeMultiplier(UpgradePerkType::Payout, upgradeLevel, nullptr);
}

double Business::GetTimerReductionMultiplier(int32_t upgradeLevel) const {
    return ComputeMultiplier(UpgradePerkType::TimerReduction, upgradeLevel, nullptr);
}

double Business::RenovationMultiplier(UpgradePerkType type, int32_t upgradeLevel) const {
    double result = 1.0;
    if (AbstractBusinessData* data = _abstractBusinessDataCache.get()) {
        const std::vector<const IUpgradePerk*> bonuses = data->upgradeBonuses();
        // An upgrade level of n counts the first n bonuses. With bonuses of 2, 3 and 1.5, level 2
        // gives 6; level 0 or below gives 1, and a level past the end of the list uses them all.
        for (size_t i = 0; i < bonuses.size() && static_cast<int64_t>(i) < upgradeLevel; ++i)
            result *= bonuses[i]->GetMultiplier(type);
    }
    return result;
}

// Leaves out the characters' boosts, unlike GetPayoutMultiplier.
double Business::GetBusinessPayoutMultiplier(int32_t upgradeLevel) const {
    return RenovationMultiplier(UpgradePerkType::Payout, upgradeLevel);
}

double Business::GetBusinessTimerReductionMultiplier(int32_t upgradeLevel) const {
    return RenovationMultiplier(UpgradePerkType::TimerReduction, upgradeLevel);
}

double Business::GetPayoutMultiplierPrevCharLevel(const std::string& characterDataName) {
    return ComputeMultiplier(UpgradePerkType::Payout, cardUpgradeLevel(), &characterDataName);
}

// --- cycle values ----------------------------------------------------------------

double Business::GetTimerDuration(bool forceRecalculate) {
    // The cached length stays valid while the level is the same, no watched dependency has changed
    // and the multiplier is within the tolerance. The comparison is with the multiplier of the
    // last calculation, so small drifts add up: from 1.000, a step to 1.006 keeps the cache, and a
    // further one to 1.012 recalculates.
    const int32_t customers = level();
    if (customers != _cachedLevelForTimerDuration ||
        std::abs(_cachedTimerReductionMultiplierForTimerDuration - _timerReductionMultiplier) >
            kMultiplierTolerance ||
        _isTimerEconomyDependencyDirty || _cachedTimerDuration < 0 || forceRecalculate) {
        _cachedLevelForTimerDuration = customers;
        _cachedTimerReductionMultiplierForTimerDuration = _timerReductionMultiplier;
        // Cleared before the calculation, so a dependency change reported while it runs stays
        // marked for the next call.
        _isTimerEconomyDependencyDirty = false;
        _cachedTimerDuration = RecalculateTimer();
    }
    return _cachedTimerDuration;
}

double Business::GetCurrentPayout() {
    // The ad bonus is not passed to the payout calculation below; it is compared so that switching
    // it on or off forces a new one.
    const bool adBonusActive = IsAdBonusActive();
    const BusinessData* data = businessData();
    const double basePayout = data ? data->basePayout() : 0.0;
    // Evaluated on every call, so a change in the bonus is noticed without a subscription.
    const double basePayoutBonus = data ? ValueOf(data->basePayoutBonus()) : 0.0;
    const int32_t customers = level();
    // The >= 0 test fails for NaN as well as for the -1 of an emptied cache, so a payout that came
    // out as NaN is calculated again on the next call.
    if (basePayoutBonus == _cachedBasePayoutBonus && basePayout == _cachedBasePayout &&
        _cachedCurrentPayout >= 0 && adBonusActive == _isAdBonusActive &&
        customers == _cachedLevelForCurrentPayout &&
        std::abs(_payoutMultiplier - _cachedCurrentPayoutMultiplier) <= kMultiplierTolerance &&
        !_isCurrentPayoutEconomyDependencyDirty)
        return _cachedCurrentPayout;
    // The inputs are stored together with the result; one left out would keep the comparison above
    // failing or let a stale payout through.
    _isAdBonusActive = adBonusActive;
    _cachedLevelForCurrentPayout = customers;
    _cachedCurrentPayoutMultiplier = _payoutMultiplier;
    _isCurrentPayoutEconomyDependencyDirty = false;
    _cachedBasePayout = basePayout;
    _cachedBasePayoutBonus = basePayoutBonus;
    _cachedCurrentPayout = RecalculateCurrentPayout();
    return _cachedCurrentPayout;
}

// Returns the length without touching the cache. The 0 for missing data counts as no production in
// BusinessClock::HasProduction.
double Business::RecalculateTimer() {
    const BusinessData* data = businessData();
    return data ? data->GetTimerDuration(CoreConfiguration(), level(), _timerReductionMultiplier) : 0.0;
}

// Uses the stored multiplier, which is 0 until UpdateUpgradeMultipliers has first run.
double Business::RecalculateCurrentPayout() {
    const BusinessData* data = businessData();
    return data ? data->GetPayout(CoreConfiguration(), level(), _payoutMultiplier) : 0.0;
}

// Changes only the renovation level; the characters' boosts count at their present level. Below
// card level 2 there is no earlier payout to compare with, hence 0.
double Business::GetPreviousCardUpgradeLevelPayout() {
    const BusinessData* data = businessData();
    if (cardUpgradeLevel() < 2 || data == nullptr)
        return 0.0;
    return data->GetPayout(CoreConfiguration(), level(), GetPayoutMultiplier(cardUpgradeLevel() - 1));
}

// Keeps the present card level and customers, so the difference from the current payout comes from
// the named character's level.
double Business::GetPreviousCharacterUpgradeLevelPayout(const std::string* characterDataName) {
    const BusinessData* data = businessData();
    if (characterDataName == nullptr || data == nullptr)
        return 0.0;
    return data->GetPayout(CoreConfiguration(), level(),
                           GetPayoutMultiplierPrevCharLevel(*characterDataName));
}

bool Business::IsAdBonusActive() const {
    // Without an ad bonus service the bonus counts as inactive.
    const AdBonus* adBonus = AdBonus::instance();
    return adBonus != nullptr && adBonus->IsBonusActive();
}

void Business::SubscribeCacheDependencies() {
    // Makes a repeated call harmless: old subscriptions go before new ones are added. It also
    // empties both caches, so a change missed while nothing was watched cannot leave an old value
    // behind.
    UnsubscribeCacheDependencies();
    BusinessData* data = businessData();
    if (data == nullptr)
        return;
    // The handlers only set a dirty flag, so many changes in a row cost one recalculation, on the
    // next read. They capture this business, and the subscriptions are kept in its own vectors.
    const auto watch = [](std::vector<Engine::Subscription>& into, EconomyVariable* variable, auto handler) {
        if (variable != nullptr)
            into.push_back(
                variable->onDependencyValueChanged.Subscribe([handler](IEconomyDependency&) { handler(); }));
    };
    if (EconomyEquation* timer = BusinessData::GetTimerEquation(CoreConfiguration()))
        for (EconomyVariable* variable : timer->referencedEconomyVariables())
            watch(_timerDependencies, variable, [this] { HandleTimerDependencyChanged(); });
    // The timer formula receives the business's own reduction as a value, so
    // the formula's references alone would miss a modifier switched on it.
    watch(_timerDependencies, data->baseTimerReduction().get(), [this] { HandleTimerDependencyChanged(); });
    // The payout bonus needs no watch of its own here, since GetCurrentPayout evaluates and
    // compares it on each call.
    if (EconomyEquation* payout = BusinessData::GetPayoutEquation(CoreConfiguration()))
        for (EconomyVariable* variable : payout->referencedEconomyVariables())
            watch(_payoutDependencies, variable, [this] { HandlePayoutDependencyChanged(); });
}

// From here on no change is reported, so the caches are emptied along with the subscriptions.
void Business::UnsubscribeCacheDependencies() {
    _timerDependencies.clear();
    InvalidateTimerCache();
    _payoutDependencies.clear();
    InvalidatePayoutCache();
}

// The dirty flag alone forces the next recalculation; the -1 values make sure that no old key can
// match either.
void Business::InvalidateTimerCache() {
    _cachedTimerDuration = -1;
    _cachedLevelForTimerDuration = -1;
    _cachedTimerReductionMultiplierForTimerDuration = -1;
    _isTimerEconomyDependencyDirty = true;
}

// Also resets the base payout and its bonus, which are part of the payout's comparison but not of
// the timer's.
void Business::InvalidatePayoutCache() {
    _cachedCurrentPayout = -1;
    _cachedLevelForCurrentPayout = -1;
    _cachedCurrentPayoutMultiplier = -1;
    _isCurrentPayoutEconomyDependencyDirty = true;
    _cachedBasePayout = -1;
    _cachedBasePayoutBonus = -1;
}
