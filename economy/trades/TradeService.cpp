/*
 * Keeps the pool of trades that can be offered, draws one of them at random when its waiting time
 * is over, and moves cards and currency when the player accepts. Control runs in a loop: a new
 * pool either offers the trade already stored in the player's trade state or arms the timer, the
 * timer leads to a draw, and completing or cancelling queues the next wait. The offered trade and
 * the next spawn time live in the trade state of the player's content mode, while the pool, its
 * caches per content mode and the single timer live in the service. The pool must be filled before
 * anything is queued, since queueing does nothing on an empty one.
 */
#include "economy/trades/TradeService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/ResetQueue.h"
#include "core/Debug.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/DynamicTradeData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "engine/Random.h"
#include "engine/Wiring.h"

using Engine::DateTime;
using Moorfield::Core::Debug;

namespace {

// Holds raw pointers in the order of Awake, so a service has to take itself out before its memory
// goes.
std::vector<TradeService*>& LiveServices() {
    return Engine::Wired<std::vector<TradeService*>, struct LiveServicesTable>("economy");
}

// Remembers the service that instance() found last; it is filled on demand and emptied by Reset
// and OnDestroy.
Engine::Ref<TradeService>& Current() {
    return Engine::Wired<Engine::Ref<TradeService>, struct CurrentTable>("economy");
}

UserDataContent PlayerContentMode() {
    const PlayerContent* content = PlayerContent::instance();
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

// Looked up afresh on each call, so a caller follows the player into another content mode instead
// of keeping the old mode's state. Null without a trades port, which callers have to check.
std::shared_ptr<TradeState> CurrentTradeState() {
    const PlayerTrades* trades = PlayerTrades::instance();
    return trades != nullptr ? trades->GetTradeState(PlayerContentMode()) : nullptr;
}

// The season index of that content's progress; 0 without a player.
int32_t SeasonIndexOf(UserDataContent contentMode) {
    const PlayerContent* seasons = PlayerContent::instance();
    return seasons != nullptr ? seasons->GetSeasonIndex(contentMode) : 0;
}

// Rounds to the nearest whole number, halves to even, as the analytics counts
// are; an amount past the count's range is counted at its limit.
int32_t RoundHalfEven(double value) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value);
    // Must come before the clamp: NaN passes through std::clamp unchanged, and converting it to an
    // integer is undefined.
    if (std::isnan(rounded))
        return 0;
    return int32_t(std::clamp(rounded, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Whether a side's quantity fits what it moves: a count of whole cards, or a
// finite amount of currency (quantities are never below zero). A side that
// moves nothing fits.
bool FitsTheSide(double quantity, bool cards, bool currency) {
    // Only the whole part counts, so 2147483647.9 still fits. NaN and infinity fail the comparison
    // and are refused too.
    if (cards)
        return std::trunc(quantity) <= double(std::numeric_limits<int32_t>::max());
    return !currency || std::isfinite(quantity);
}

// `time` moved by `seconds`, stopping at the ends of the calendar: the earliest
// is one tick after the minimum date, which marks an unset time. Sets `clamped`
// when it had to stop.
DateTime MovedWithinCalendar(DateTime time, double seconds, bool& clamped) {
    DateTime moved;
    try {
        moved = time.AddSeconds(seconds);
    } catch (const Engine::ArgumentOutOfRangeException&) {
        // The flag is only ever set, never cleared, so one variable can gather the result of
        // several moves.
        clamped = true;
        // The calendar limits are given the kind of the original time, so a stopped time keeps the
        // same meaning as a moved one.
        moved = DateTime::SpecifyKind(seconds < 0 ? DateTime::MinValue() : DateTime::MaxValue(), time.Kind());
    }
    // Also covers a move that lands on the minimum date without an exception; left there, the time
    // would read as unset and the trade would be drawn at once.
    return moved == DateTime::MinValue() ? moved.AddTicks(1) : moved;
}

}  // namespace

TradeService::TradeService() = default;

// Repeats the removals of OnDestroy, so that no raw pointer stays in the list or the queue if that
// was not called. Erasing an absent entry from the list does nothing.
TradeService::~TradeService() {
    ResetQueue::Dequeue(this);
    std::erase(LiveServices(), this);
}

// Returns the remembered service if there is one, else the first in Awake order that is alive and
// not about to be destroyed, and remembers it. Null when none qualifies.
TradeService* TradeService::instance() {
    if (TradeService* found = Current().Get())
        return found;
    for (TradeService* service : LiveServices())
        if (service->IsAlive() && !service->IsDestroyRequested()) {
            Current() = service;
            return service;
        }
    return nullptr;
}

void TradeService::Awake() {
    LiveServices().push_back(this);
    InitLogBreadCrumb("TradeService");
}

void TradeService::OnDestroy() {
    ResetQueue::Dequeue(this);
    std::erase(LiveServices(), this);
    // Another service may already be the remembered one, so it is cleared only if it is this one.
    if (Current().Get() == this)
        Current() = nullptr;
    // Without the cancel, the clock would keep a trigger for a service that is gone.
    if (TimerService* clock = TimerService::instance(); clock != nullptr && _tradeIntervalTimer != nullptr)
        clock->CancelTrigger(_tradeIntervalTimer);
    _businessBuiltSubscriptions.clear();
}

// The registration made here is undone by the Dequeue calls in OnDestroy and the destructor.
void TradeService::Initialize() {
    ServiceBase::Initialize();
    IResettableExtensions::RegisterForReset(this);
}

// Forgets the remembered service, so the next instance() call searches the live list again, and
// stops listening for business builds until the next QueueForTrade.
void TradeService::Reset() {
    if (Current().Get() == this)
        Current() = nullptr;
    _businessBuiltSubscriptions.clear();
}

// --- available trades ---

void TradeService::UpdateAvailableTrades(UserDataContent contentMode) {
    SeasonEconomy* const season = CurrentSeason();
    const int32_t seasonIndex = SeasonIndexOf(contentMode);
    const std::vector<std::shared_ptr<DynamicTradeData>> rules =
        season != nullptr ? season->availableDynamicTradeData()
                          : std::vector<std::shared_ptr<DynamicTradeData>>{};
    const auto cache = _dynaimcTradeDataCaches.find(contentMode);
    // A cache entry counts only for the season it was built in; a new season index makes it stale
    // without an explicit clear.
    const bool cached = cache != _dynaimcTradeDataCaches.end() && cache->second.seasonIndex == seasonIndex;
    // A cache for this season wins even when the season has no dynamic rules, which keeps a pool
    // set by OverrideAvailableTradeData in use across later updates. The season's plain list
    // serves only when there are neither rules nor such a cache.
    if (!rules.empty() || cached) {
        _availableTradeData =
            GetTradeDataFromDynamicTradeData(contentMode, rules,
                                             season != nullptr ? season->availableStaticTradeData()
                                                               : std::vector<std::shared_ptr<TradeData>>{});
    } else {
        _availableTradeData =
            season != nullptr ? season->availableTradeData() : std::vector<std::shared_ptr<TradeData>>{};
    }
    // Has to follow the assignment of the pool, because the stored trade is looked up in it by
    // name.
    OfferStoredTradeOrArmTimer(contentMode);
}

// Caches are kept per content mode, so returning to a mode within the same season brings back its
// earlier trades without running the rules again.
void TradeService::OnContentChangedHandler(UserDataContent newMode, UserDataContent /*previousMode*/) {
    UpdateAvailableTrades(newMode);
}

void TradeService::OverrideAvailableTradeData(UserDataContent contentMode,
                                              const std::vector<std::shared_ptr<DynamicTradeData>>& rules,
                                              const std::vector<std::shared_ptr<TradeData>>& staticTrades) {
    // Without this, a cache of the same season would be returned and the rules and trades passed
    // in would be ignored.
    ClearDynamicTradeDataCache(contentMode);
    _availableTradeData = GetTradeDataFromDynamicTradeData(contentMode, rules, staticTrades);
    OfferStoredTradeOrArmTimer(PlayerContentMode());
}

void TradeService::OfferStoredTradeOrArmTimer(UserDataContent contentMode) {
    const PlayerTrades* trades = PlayerTrades::instance();
    const std::shared_ptr<TradeState> state =
        trades != nullptr ? trades->GetTradeState(contentMode) : nullptr;
    // The state is handed a look-up by name into the current pool, through which it can find the
    // trade data again.
    if (state != nullptr)
        state->UpdateTradeState([this](const std::string& name) { return GetTradeDataByName(name); });
    // A trade still on offer is announced again and the timer is left alone; only without one does
    // the wait, or an overdue draw, go on.
    if (state != nullptr && state->currentTradeData() != nullptr)
        onTradeAvailable.Invoke(state->currentTradeData()->tradeCharacter());
    else
        UpdateTradeTimers();
}

void TradeService::ClearDynamicTradeDataCache(UserDataContent contentMode) {
    if (auto found = _dynaimcTradeDataCaches.find(contentMode); found != _dynaimcTradeDataCaches.end())
        found->second.Clear();
}

std::vector<std::shared_ptr<TradeData>> TradeService::GetTradeDataFromDynamicTradeData(
    UserDataContent contentMode, const std::vector<std::shared_ptr<DynamicTradeData>>& rules,
    const std::vector<std::shared_ptr<TradeData>>& staticTrades) {
    const int32_t seasonIndex = SeasonIndexOf(contentMode);
    DynamicTradeDataCache& cache = _dynaimcTradeDataCaches[contentMode];
    // On a hit neither the rules nor the static trades passed in are looked at.
    if (cache.seasonIndex == seasonIndex)
        return cache.tradeDatas;

    std::vector<std::shared_ptr<TradeData>> trades;
    if (CurrentSeason() != nullptr) {
        const DynamicTradeData::Sources sources = TradeSources();
        for (const std::shared_ptr<DynamicTradeData>& rule : rules)
            if (rule != nullptr)
                for (std::shared_ptr<RuntimeTradeData>& trade : rule->GenerateTradeData(sources))
                    trades.push_back(std::move(trade));
    }
    // Static trades go last, so GetTradeDataByName, which takes the first match, prefers a
    // generated trade over a static one of the same name.
    trades.insert(trades.end(), staticTrades.begin(), staticTrades.end());
    cache.Update(seasonIndex, trades);
    return trades;
}

// Null for an empty name, for an unknown one, and as long as no pool has been set.
std::shared_ptr<TradeData> TradeService::GetTradeDataByName(const std::string& name) const {
    if (name.empty() || !_availableTradeData)
        return nullptr;
    for (const std::shared_ptr<TradeData>& trade : *_availableTradeData)
        if (trade != nullptr && trade->assetName() == name)
            return trade;
    return nullptr;
}

// --- scheduling ---

void TradeService::QueueForTrade(bool resetTradeState) {
    QueueForTrade(resetTradeState, true);
}

// Draws a new spawn time and arms the timer. With offerWhenUntimed, a failure to set a time still
// goes on to UpdateTradeTimers, which may offer a trade at once; HandleTradeAvailable passes false
// to break the circle that this would otherwise form with it.
void TradeService::QueueForTrade(bool resetTradeState, bool offerWhenUntimed) {
    if (!_availableTradeData || _availableTradeData->empty())
        return;
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    if (resetTradeState && state != nullptr)
        state->Reset(false);
    // Subscribes while a trade is awaited, because a new business can make more trades valid;
    // HandleBusinessBuilt then drops the subscriptions and queues again.
    FollowBusinessBuilds();
    // The time must be the left operand: with the two swapped, offerWhenUntimed being true would
    // skip setting it.
    if (!SetTradeSpawnTime() && !offerWhenUntimed) {
        // The draw found nothing to offer: with no time to wait for, the
        // timers would draw again at once and come straight back here.
        LOG_ERROR_ONCE(
            "[TradeService] no trade can be offered and no season gives the time of the next draw; "
            "trades wait for a business build, a season or a content change");
        return;
    }
    UpdateTradeTimers();
}

void TradeService::HandleBusinessBuilt() {
    // Unsubscribing the running handler is safe: the event keeps it until its raise is over.
    _businessBuiltSubscriptions.clear();
    QueueForTrade(false);
}

// Needs the trade state, the clock and a current season; if one is missing it returns false and
// leaves the stored time as it was.
bool TradeService::SetTradeSpawnTime() {
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    const TimerService* clock = TimerService::instance();
    SeasonEconomy* const season = CurrentSeason();
    if (clock == nullptr)
        LOG_ERROR_ONCE("[TradeService] no game clock: the next trade is not scheduled");
    if (state == nullptr || clock == nullptr || season == nullptr)
        return false;
    // A negative bound would put the next trade in the past and have it drawn at once, again and again.
    const int32_t seconds =
        std::max(0, Engine::Random::Range(season->tradeSpawnIntervalMin(), season->tradeSpawnIntervalMax()));
    // A draw of 900 seconds at 12:00 gives 12:15.
    state->SetTradeSpawnTime(clock->now().AddSeconds(seconds));
    return true;
}

// The callback holds a Ref instead of a plain pointer and resolves it when the timer fires, so a
// timer that outlives its service does nothing.
TimerService::Callback TradeService::TradeAvailableCallback() {
    return [self = Engine::Ref<TradeService>(this)] {
        if (TradeService* service = self.Get())
            service->HandleTradeAvailable();
    };
}

// Waits for the stored spawn time, or draws right away when that time is unset or past: a trade
// due at 10:00 is drawn at once if this runs at 12:00. A time equal to now still goes through the
// timer.
void TradeService::UpdateTradeTimers() {
    TimerService* clock = TimerService::instance();
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    if (clock == nullptr)
        LOG_ERROR_ONCE("[TradeService] no game clock: the trade timer is not armed");
    if (clock == nullptr || state == nullptr)
        return;
    const DateTime spawn = state->tradeSpawnTime();
    const DateTime now = clock->now();
    if (spawn != DateTime::MinValue() && spawn >= now) {
        // The existing trigger is amended instead of a second one being created, so one service
        // never has two interval timers that would each draw a trade.
        if (_tradeIntervalTimer != nullptr) {
            clock->AmendTrigger(_tradeIntervalTimer, now, spawn, TradeAvailableCallback(), false, true,
                                false);
        } else {
            _tradeIntervalTimer =
                clock->CreateTrigger(now, spawn, TradeAvailableCallback(), false, {}, false, false, -1);
            _tradeIntervalTimer->id = TRADE_INTERVAL_TIMER_ID;
        }
        return;
    }
    HandleTradeAvailable();
}

// Runs when the timer fires, or straight from UpdateTradeTimers when the time has passed. It
// replaces the current trade with a random valid one, and queues another wait if there is none.
void TradeService::HandleTradeAvailable() {
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    if (state == nullptr)
        return;
    const std::vector<std::shared_ptr<TradeData>> valid = GetValidTradeDatas();
    // Cleared first, so that an empty list leaves no old trade on offer and the null check below
    // sees it.
    state->SetCurrentTradeData(nullptr);
    // The index must stay below the size, so this relies on Range leaving out its upper bound:
    // three trades need 0 to 2.
    if (!valid.empty())
        state->SetCurrentTradeData(valid[size_t(Engine::Random::Range(0, int32_t(valid.size())))]);
    if (state->currentTradeData() == nullptr) {
        QueueForTrade(true, false);
        return;
    }
    // Only stores the next time. No timer is armed here; that happens at the next
    // UpdateTradeTimers, for instance after the trade is completed or cancelled.
    SetTradeSpawnTime();
    onTradeAvailable.Invoke(state->currentTradeData()->tradeCharacter());
}

// Brings the next trade closer by the given hours; negative hours push it back. It needs a timer
// that was armed before and a spawn time that is set, and it draws no trade itself.
void TradeService::SkipTime(double hours) {
    TimerService* clock = TimerService::instance();
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    if (!_availableTradeData || _availableTradeData->empty() || _tradeIntervalTimer == nullptr ||
        clock == nullptr || state == nullptr)
        return;
    const DateTime spawn = state->tradeSpawnTime();
    if (spawn == DateTime::MinValue())
        return;
    // NaN would pass through the arithmetic below and leave no meaningful time to store.
    if (std::isnan(hours)) {
        Debug::LogError("[TradeService] a time skip by hours that are not a number; nothing moves");
        return;
    }
    const double seconds = hours * 3600.0;
    bool clamped = false;
    // Skipping 2 hours is 7200 seconds, so a spawn time of 15:00 becomes 13:00.
    const DateTime moved = MovedWithinCalendar(spawn, -seconds, clamped);
    // The start of the trigger moves by the same amount as its end, so the length of the interval
    // is kept unless the calendar limit stops one of them.
    const DateTime start = MovedWithinCalendar(_tradeIntervalTimer->scheduledTime(), -seconds, clamped);
    if (clamped)
        Debug::LogErrorFormat(
            "[TradeService] a time skip of {0} hours goes beyond the calendar; the next trade "
            "stops at its {1}",
            hours, seconds > 0 ? "start" : "end");
    // State and trigger must get the same time, since UpdateTradeTimers arms from the state later
    // on.
    state->SetTradeSpawnTime(moved);
    clock->AmendTrigger(_tradeIntervalTimer, start, moved, TradeAvailableCallback(), false, true, false);
}

// --- validity ---

std::vector<std::shared_ptr<TradeData>> TradeService::GetValidTradeDatas() {
    std::vector<std::shared_ptr<TradeData>> valid;
    if (!_availableTradeData)
        return valid;
    for (const std::shared_ptr<TradeData>& trade : *_availableTradeData)
        if (trade != nullptr && IsValidTradeData(*trade))
            valid.push_back(trade);
    return valid;
}

// Tells whether a trade may be drawn now. The price is checked only for cards; whether the player
// can pay a currency price is not looked at here, so such a trade can be offered before it is
// affordable.
bool TradeService::IsValidTradeData(const TradeData& trade) {
    const OwnedItems* collection = OwnedItems::instance();
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    if (collection == nullptr || state == nullptr)
        return false;
    // A trade marked for removal leaves the draw through this check and stays in the pool itself.
    if (trade.removeFromPoolWhenComplete() && state->HasCompletedTrade(trade))
        return false;
    const std::shared_ptr<AbstractCharacterData> character = trade.tradeCharacter();
    if (character == nullptr ||
        !collection->IsUnlocked(character->GetAssociatedUpgradeableType(), *character))
        return false;
    // Only ordinary characters need an active built business. Special characters, and character
    // data of another type, pass without one.
    if (const auto* ordinary = dynamic_cast<const CharacterData*>(character.get());
        ordinary != nullptr && character->specialCharacter() == SpecialCharacter::None &&
        !HasActiveBuiltBusiness(*ordinary))
        return false;
    // A card that can no longer be awarded would make the player pay for nothing they can receive.
    if (const std::shared_ptr<IProgressData> given = trade.givesAsset();
        given != nullptr && !given->CanAwardCard())
        return false;
    // The taken asset must be unlocked and held in sufficient number, and a business must also be
    // purchased.
    if (const std::shared_ptr<IProgressData> taken = trade.takesAsset()) {
        if (!taken->IsUnlocked() || !HasEnoughCards(trade))
            return false;
        if (const auto* business = dynamic_cast<const AbstractBusinessData*>(taken.get());
            business != nullptr && !IsPurchased(*business))
            return false;
    }
    return true;
}

// False for a trade that takes no asset, so it must not be asked about a currency price.
bool TradeService::HasEnoughCards(const TradeData& trade) const {
    const PlayerCards* cards = PlayerCards::instance();
    const std::shared_ptr<IProgressData> taken = trade.takesAsset();
    if (cards == nullptr || taken == nullptr)
        return false;
    return cards->GetCardAmount(PlayerContentMode(), taken->GetLegacyCardType()) >= trade.takesQuantity();
}

// --- answers ---

bool TradeService::Exchange(const TradeData& trade) {
    PlayerCards* cards = PlayerCards::instance();
    Wallet* wallet = Wallet::instance();
    if (cards == nullptr || wallet == nullptr) {
        LOG_ERROR_ONCE("[TradeService] no player service: a trade is not exchanged");
        return false;
    }
    // Read once, so that both sides are booked to the same content mode.
    const UserDataContent content = PlayerContentMode();
    const std::shared_ptr<IProgressData> taken = trade.takesAsset();
    const std::shared_ptr<IProgressData> given = trade.givesAsset();
    const std::string name = trade.assetName();
    // Clamping one side would take or give other than the trade says, so a
    // quantity no balance holds refuses the whole trade.
    if (!FitsTheSide(trade.takesQuantity(), taken != nullptr, trade.TakesCurrency()) ||
        !FitsTheSide(trade.givesQuantity(), given != nullptr, trade.GivesCurrency())) {
        Debug::LogErrorFormat(
            "[TradeService] the trade {0} takes {1} and gives {2}, more than a balance holds; "
            "it is refused",
            name, trade.takesQuantity(), trade.givesQuantity());
        return false;
    }
    // An asset comes before currency: if a side names both, only the cards move. Fractions are
    // dropped, so 2.9 takes 2 cards.
    if (taken != nullptr)
        cards->RemoveCards(taken->GetLegacyCardType(), int32_t(std::trunc(trade.takesQuantity())), true,
                           "Trade", taken->GetDisplayName(), "liquor", "",
                           RoundHalfEven(trade.givesQuantity()), content);
    else if (trade.TakesCurrency())
        wallet->RemoveCurrency(trade.takesCurrency(), trade.takesQuantity(),
                               {.source = "Trade", .subSource = name}, content);
    if (given != nullptr)
        cards->AddCards(*given, int32_t(std::trunc(trade.givesQuantity())), true, "Trade", name, "", "", 0,
                        content);
    else if (trade.GivesCurrency())
        wallet->AddCurrency(trade.givesCurrency(), trade.givesQuantity(),
                            {.source = "Trade",
                             .subSource = name,
                             .itemType = taken != nullptr ? "card" : "",
                             .itemName = taken != nullptr ? taken->GetLegacyCardType() : "",
                             .numPurchases = taken != nullptr ? RoundHalfEven(trade.takesQuantity()) : 0},
                            content);
    return true;
}

// Exchanges whatever trade is current without asking whether it can be paid for; the overload that
// takes the shown trade checks this first.
void TradeService::CompleteTrade() {
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    if (state != nullptr && state->currentTradeData() != nullptr) {
        // A reference held here keeps the trade alive while the state records it and may change
        // its current trade.
        const std::shared_ptr<TradeData> trade = state->currentTradeData();
        // The state records the trade and listeners hear of it only after the exchange went
        // through.
        if (Exchange(*trade)) {
            state->CompleteTrade(*trade);
            onTradeComplete.Invoke();
        }
    }
    if (GoalCounters* goals = GoalCounters::instance())
        goals->AddGoalTradesCompleted(PlayerContentMode(), 1);
    else
        LOG_ERROR_ONCE("[TradeService] no player service: a completed trade is not counted in the goals");
    // Comes last, because the reset of the state would remove the trade that the steps above still
    // need.
    QueueForTrade(true);
}

// Answers for the trade on the player's screen, which may differ from the current one if the pool
// or the content changed meanwhile. If it is no longer on offer or cannot be afforded, nothing is
// exchanged; it is counted as closed and the next wait begins.
void TradeService::CompleteTrade(const std::shared_ptr<TradeData>& shownTrade) {
    const std::shared_ptr<TradeState> state = CurrentTradeState();
    const PlayerTrades* trades = PlayerTrades::instance();
    // Compares the object, not the name, so a trade generated anew under the same name does not
    // match.
    const bool stillOffered =
        shownTrade != nullptr && state != nullptr && state->currentTradeData() == shownTrade;
    if (stillOffered && trades != nullptr && trades->CanAffordTrade(*shownTrade)) {
        CompleteTrade();
        return;
    }
    if (GoalCounters* goals = GoalCounters::instance())
        goals->AddGoalTradesCompleted(PlayerContentMode(), 1);
    else
        LOG_ERROR_ONCE("[TradeService] no player service: a closed trade is not counted in the goals");
    QueueForTrade(true);
}

// Nothing is exchanged or counted in the goals. Listeners are told even when there is no trade
// state, and before the next trade is queued, since queueing can announce a new one at once.
void TradeService::CancelTrade() {
    if (const std::shared_ptr<TradeState> state = CurrentTradeState())
        state->CancelTrade();
    onTradeCancelled.Invoke();
    QueueForTrade(true);
}
