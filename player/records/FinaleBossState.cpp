/*
 * Stores the figures of a boss fight and drives its live side, a clock trigger and a countdown
 * task. The stored seconds tie the two together: the countdown lowers them step by step, and the
 * trigger's finish is computed from them whenever the timer is started or resumed. Pausing keeps
 * both handles so that resuming can amend the same trigger, while Reset drops them and the next
 * resume starts afresh. Setters check their input, store it and notify listeners, who may release
 * the record, so methods that make several changes hold a reference to it first.
 */
#include "player/records/FinaleBossState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(FinaleBossState, Moorfield::GenericStore::GSObject, "FinaleBossState");

namespace {

constexpr const char* kArea = "FinaleBossState";
constexpr const char* kSecondsKey = "secondsRemaining";
constexpr const char* kBarKey = "barIndex";
constexpr const char* kDamageKey = "damageInflicted";
constexpr const char* kAddTimeKey = "addTimeCount";

// The upper bound is tested in double, before a value is narrowed to the float that the getter
// returns.
bool IsValidSeconds(double seconds) {
    return PlayerSavedValues::IsValidAmount(seconds) && seconds <= double(FLT_MAX);
}

void LogRefused(const char* what, double value) {
    Moorfield::Core::Debug::LogErrorFormat("[{0}] Refused {1} {2}.", kArea, what, value);
}

// The raw pointer is used only after the weak pointer was locked. The loop doesn't end at 0; it
// runs until the task is stopped or the record is gone.
Engine::Routine Countdown(std::weak_ptr<Moorfield::GenericStore::GSObject> self, FinaleBossState* state) {
    while (true) {
        co_yield Engine::WaitForSeconds{1.0};
        // Held for the step: a listener of the change may drop the record.
        const auto alive = self.lock();
        if (!alive)
            co_return;
        // Clamped so that a fraction ends at 0: 1.5 goes to 0.5, then to 0.
        state->SetSecondsRemaining(std::max(state->secondsRemaining() - 1.0f, 0.0f));
    }
}

// Seconds up to FLT_MAX are accepted but can exceed what a date can hold; such a finish becomes
// the maximum date instead of an exception.
Engine::DateTime AddSeconds(Engine::DateTime time, double seconds) {
    try {
        return time + Engine::TimeSpan::FromSeconds(seconds);
    } catch (const std::exception&) {
        return Engine::DateTime::MaxValue();
    }
}

}  // namespace

FinaleBossState::FinaleBossState() = default;

FinaleBossState::~FinaleBossState() {
    StopCountdown();
}

float FinaleBossState::secondsRemaining() {
    const double seconds = PlayerSavedValues::ReadAmount(*this, kSecondsKey, 0.0, kArea);
    if (seconds <= double(FLT_MAX))
        return float(seconds);
    // Beyond a float: a fight that would never end.
    LogRefused("saved seconds remaining", seconds);
    // Stored as 0 so that the next read finds a usable value and doesn't log again.
    SetProperty(0.0f, kSecondsKey);
    return 0.0f;
}

void FinaleBossState::SetSecondsRemaining(float seconds) {
    if (!IsValidSeconds(seconds))
        return LogRefused("seconds remaining", seconds);
    // A first write of the value the property already reads is no change.
    secondsRemaining();
    Notify(SetProperty(seconds, kSecondsKey), kSecondsKey);
}

int32_t FinaleBossState::barIndex() {
    return PlayerSavedValues::ReadCount(*this, kBarKey, 0, kArea);
}

void FinaleBossState::SetBarIndex(int32_t index) {
    if (index < 0)
        return LogRefused("bar index", index);
    barIndex();
    Notify(SetProperty(index, kBarKey), kBarKey);
}

double FinaleBossState::damageInflicted() {
    return PlayerSavedValues::ReadAmount(*this, kDamageKey, 0.0, kArea);
}

void FinaleBossState::SetDamageInflicted(double damage) {
    if (!PlayerSavedValues::IsValidAmount(damage))
        return LogRefused("damage", damage);
    damageInflicted();
    Notify(SetProperty(damage, kDamageKey), kDamageKey);
}

int32_t FinaleBossState::addTimeCount() {
    return PlayerSavedValues::ReadCount(*this, kAddTimeKey, 0, kArea);
}

void FinaleBossState::SetAddTimeCount(int32_t count) {
    if (count < 0)
        return LogRefused("time purchase count", count);
    addTimeCount();
    Notify(SetProperty(count, kAddTimeKey), kAddTimeKey);
}

void FinaleBossState::Notify(bool changed, const char* key) {
    if (changed)
        PropertyChanged.Invoke(key);
}

void FinaleBossState::InitializeBossFight(float duration) {
    // A listener of PropertyChanged may drop the record's graph; keep it for the call.
    const auto keep = weak_from_this().lock();
    // Replaced by 0 here because SetSecondsRemaining would refuse the value and leave the previous
    // fight's seconds in place.
    if (!IsValidSeconds(duration)) {
        LogRefused("fight duration", duration);
        duration = 0;
    }
    // These setters notify one by one, so a listener of the first change still sees the old bar
    // index, damage and purchase count.
    SetSecondsRemaining(duration);
    SetBarIndex(0);
    SetDamageInflicted(0);
    SetAddTimeCount(0);
}

void FinaleBossState::StartCountdown() {
    StopCountdown();
    // The record must already be owned by a shared_ptr here; otherwise the weak pointer is empty
    // and the countdown ends at its first step.
    _countdown = std::make_unique<Moorfield::Core::Task>(Countdown(weak_from_this(), this));
}

void FinaleBossState::StopCountdown() {
    if (_countdown && _countdown->Running())
        _countdown->Stop();
    _countdown.reset();
}

void FinaleBossState::StartBossTimer(GameClockTriggers& clock, GameClockTriggers::Callback callback) {
    // The old trigger is cancelled on the clock it was armed on, so this comes before _clock is
    // replaced.
    if (_clock && _bossFightTimer)
        _clock->CancelTrigger(_bossFightTimer);
    // Held as a plain pointer that later pause, start and reset calls use, so the clock must live
    // until Reset or until another clock is passed in.
    _clock = &clock;
    const Engine::DateTime now = clock.now();
    _bossFightTimer = clock.CreateTrigger(now, AddSeconds(now, secondsRemaining()), std::move(callback),
                                          BOSS_FIGHT_TRIGGER_ID);
    StartCountdown();
}

void FinaleBossState::PauseBossTimer() {
    if (_clock && _bossFightTimer)
        _clock->CancelTrigger(_bossFightTimer);
    if (_countdown)
        _countdown->Pause();
}

void FinaleBossState::ResumeBossTimer(GameClockTriggers& clock, GameClockTriggers::Callback callback) {
    // The countdown is checked as well as the trigger, because the amend path below unpauses an
    // existing task.
    if (!_bossFightTimer || !_countdown)
        return StartBossTimer(clock, std::move(callback));
    _clock = &clock;
    const Engine::DateTime finish = AddSeconds(clock.now(), secondsRemaining());
    Engine::DateTime start = Engine::DateTime::MinValue();
    try {
        // Keeps the trigger's full span, so its progress survives the pause: a 60 s trigger with
        // 20 s left at 100 s gets finish 120 and start 60. If the subtraction throws, start stays
        // the minimum date.
        start = finish - _bossFightTimer->initialTimeToEvent();
    } catch (const std::exception&) {
    }
    clock.AmendTrigger(_bossFightTimer, start, finish, std::move(callback));
    _countdown->Unpause();
}

bool FinaleBossState::AddTime(const std::vector<double>& costs, float seconds,
                              const std::function<bool(double cost)>& pay) {
    // The count picks the price: with costs {10, 20, 40} and a count of 1 the price is 20 and the
    // count becomes 2; at 3 the purchase is refused.
    const int32_t count = addTimeCount();
    if (size_t(count) >= costs.size()) {
        Moorfield::Core::Debug::LogErrorFormat("[{0}] No time purchase is left after {1}.", kArea, count);
        return false;
    }
    const double cost = costs[size_t(count)];
    if (!PlayerSavedValues::IsValidAmount(cost)) {
        LogRefused("time purchase cost", cost);
        return false;
    }
    // The sum is checked in double and before the payment, so an extension that would overflow the
    // float is refused without charging for it.
    if (!IsValidSeconds(seconds) || !IsValidSeconds(double(secondsRemaining()) + seconds)) {
        LogRefused("time extension", seconds);
        return false;
    }
    const auto keep = weak_from_this().lock();
    if (!pay || !pay(cost))
        return false;
    // The seconds are read again, as the payment callback may have changed them. The trigger isn't
    // moved here; ResumeBossTimer computes its finish from the new total.
    SetSecondsRemaining(secondsRemaining() + seconds);
    SetAddTimeCount(PlayerSavedValues::SaturatingAdd(count, 1));
    return true;
}

void FinaleBossState::Reset() {
    const auto keep = weak_from_this().lock();
    SetSecondsRemaining(0);
    SetBarIndex(0);
    SetDamageInflicted(0);
    SetAddTimeCount(0);
    // Cancelling needs both the clock and the handle, so it comes before the two are cleared.
    if (_clock && _bossFightTimer)
        _clock->CancelTrigger(_bossFightTimer);
    _bossFightTimer.reset();
    _clock = nullptr;
    StopCountdown();
}
