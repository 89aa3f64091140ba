/*
 * Runs one boss fight through the phases Ready, Countdown, Fight and Final. Start sets a clock
 * trigger whose firing begins the fight and the boss timer; Tap only adds damage, and Update turns
 * the damage into filled bars. The fight ends when the boss timer runs out or a delay after the
 * last bar fills, and both ways meet in RunFinalSequence, which reports the result. Bar index,
 * damage and seconds left are kept in the FinaleBossState, not here.
 */
#include "goals/finale/BossFight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/Debug.h"
#include "engine/TimeSpan.h"
#include "goals/records/FinaleBossData.h"
#include "player/records/FinaleBossState.h"

namespace {

using Moorfield::Core::Debug;

// Keeps NaN and negative power out of the fight. A NaN would make the sum in Tap non-finite, which
// Tap replaces with the largest double, so one tap would fill a bar.
double SafeTapPower(double power) {
    if (std::isnan(power) || power < 0) {
        Debug::LogError("[BossFight] the tap power " + std::to_string(power) +
                        " is no amount; a tap deals nothing");
        return 0;
    }
    if (std::isinf(power)) {
        Debug::LogError("[BossFight] the tap power is infinite; a tap deals the largest amount");
        return std::numeric_limits<double>::max();
    }
    return power;
}

}  // namespace

BossFight::BossFight(std::shared_ptr<FinaleBossData> boss, std::shared_ptr<FinaleBossState> state,
                     GameClockTriggers& clock, double tapPower)
    : _boss(std::move(boss)), _state(std::move(state)), _clock(clock), _tapPower(SafeTapPower(tapPower)) {}

// The flag is cleared first, so a guarded callback arriving from here on does nothing. The boss
// timer belongs to the state, which may outlive the fight, so it is paused here.
BossFight::~BossFight() {
    *_alive = false;
    if (_countdownTimer)
        _clock.CancelTrigger(_countdownTimer);
    if (_phase == Phase::Fight && _state)
        _state->PauseBossTimer();
}

// Wraps a member as a clock callback that holds only a weak reference to the flag, so a pending
// trigger neither keeps the fight going nor calls into a destroyed one.
GameClockTriggers::Callback BossFight::Guarded(void (BossFight::*member)()) {
    std::weak_ptr<bool> alive = _alive;
    return [this, alive, member] {
        const auto held = alive.lock();
        if (held && *held)
            (this->*member)();
    };
}

void BossFight::Start() {
    if (_phase != Phase::Ready)
        return;
    _phase = Phase::Countdown;
    _barProgress = 0;
    const Engine::DateTime now = _clock.now();
    _countdownTimer =
        _clock.CreateTrigger(now, now + Engine::TimeSpan::FromSeconds(COUNTDOWN_SECONDS),
                             Guarded(&BossFight::StartBossFight), FinaleBossState::BOSS_FIGHT_TRIGGER_ID);
}

float BossFight::countdownSecondsLeft() const {
    // A live trigger gives the time left, cut at 0; a paused countdown gives the seconds kept by
    // the pause; other phases without a trigger give 0.
    if (_countdownTimer)
        return float(std::max(0.0, _countdownTimer->remainingTime().TotalSeconds()));
    return _phase == Phase::Countdown ? _cachedRemainingCountdownTime : 0.0f;
}

void BossFight::PauseCountdownTimer() {
    if (!_countdownTimer)
        return;
    // Has to come before the cancel and reset, because the seconds are read from the trigger.
    _cachedRemainingCountdownTime = countdownSecondsLeft();
    _clock.CancelTrigger(_countdownTimer);
    _countdownTimer.reset();
    _countdownPausedWithTrigger = true;
}

void BossFight::ResumeCountdownTimer() {
    if (!_countdownPausedWithTrigger || _phase != Phase::Countdown)
        return;
    _countdownPausedWithTrigger = false;
    const Engine::DateTime now = _clock.now();
    // The new trigger covers only the kept seconds: paused with 1.5 left, it is due 1.5 seconds
    // from now.
    _countdownTimer =
        _clock.CreateTrigger(now, now + Engine::TimeSpan::FromSeconds(_cachedRemainingCountdownTime),
                             Guarded(&BossFight::StartBossFight), FinaleBossState::BOSS_FIGHT_TRIGGER_ID);
}

void BossFight::StartBossFight() {
    if (_phase != Phase::Countdown)
        return;
    // A fired trigger counts as none: a pause now finds nothing to keep.
    _countdownTimer.reset();
    _cachedRemainingCountdownTime = 0;
    _phase = Phase::Fight;
    _bossFightActive = true;
    _state->StartBossTimer(_clock, Guarded(&BossFight::HandleTimerFinished));
    if (onFightStarted)
        onFightStarted();  // last: it may destroy this fight
}

void BossFight::PauseBossTimer() {
    // While the last bar's delay runs, Update has already stopped the boss timer, so pause and
    // resume both leave it alone.
    if (_phase != Phase::Fight || _lastBarPending || _fightPaused)
        return;
    _fightPaused = true;
    _state->PauseBossTimer();
}

void BossFight::ResumeBossTimer() {
    if (_phase != Phase::Fight || _lastBarPending || !_fightPaused)
        return;
    _fightPaused = false;
    _state->ResumeBossTimer(_clock, Guarded(&BossFight::HandleTimerFinished));
}

void BossFight::Tap() {
    if (!_bossFightActive)
        return;
    double damage = _state->damageInflicted() + _tapPower;
    // Two finite amounts can still add up to infinity; the stored damage stays finite.
    if (!std::isfinite(damage))
        damage = std::numeric_limits<double>::max();
    _state->SetDamageInflicted(damage);
}

void BossFight::Update(float frameTime) {
    // The countdown completes once its trigger has fired (the fight runs);
    // while it is paused it shows the kept seconds and cannot complete.
    if (_phase != Phase::Fight)
        return;
    _countdownComplete = true;
    // A NaN, infinite or negative frame time counts as 0. A NaN step would make the delay fail its
    // test below and end the fight at once.
    const float step = std::isfinite(frameTime) && frameTime > 0 ? frameTime : 0.0f;
    if (_lastBarPending) {
        _lastBarDelay -= step;
        if (_lastBarDelay > 0)
            return;
        _lastBarPending = false;
        // One past the last bar's index, which RunFinalSequence reads as a win; it must be set
        // before that call.
        _state->SetBarIndex(_boss->barCount());
        RunFinalSequence();
        return;
    }
    const int32_t index = _state->barIndex();
    const FinaleBossData::RewardBar* bar = _boss ? _boss->bar(index) : nullptr;
    if (bar == nullptr) {
        _barProgress = 0;
        return;
    }
    const double health = bar->barHealth();
    if (_state->damageInflicted() >= health) {
        // Surplus damage is dropped, not carried over: 130 against a bar of 100 leaves the next
        // bar at 0. One update therefore fills at most one bar.
        _state->SetDamageInflicted(0);
        // With three bars this holds at index 2. Taps stop counting and the boss timer pauses, but
        // the index stays 2 until the delay has passed.
        if (index + 1 == _boss->barCount()) {
            _bossFightActive = false;
            _barProgress = 1;
            _state->PauseBossTimer();
            _lastBarPending = true;
            _lastBarDelay = LAST_BAR_DELAY;
            return;
        }
        _state->SetBarIndex(index + 1);
        if (onBarFilled) {
            // A local copy, since the handler may destroy the fight and its members can't be read
            // afterwards.
            const std::weak_ptr<bool> alive = _alive;
            onBarFilled(index + 1);
            if (alive.expired())
                return;
        }
    }
    // Read again because the index may have moved on above. Damage of 30 against a health of 120
    // gives a progress of 0.25.
    const FinaleBossData::RewardBar* current = _boss->bar(_state->barIndex());
    const double filling = current != nullptr ? current->barHealth() : 0;
    _barProgress = std::isfinite(filling) && filling > 0
                       ? std::clamp(_state->damageInflicted() / filling, 0.0, 1.0)
                       : 0.0;
}

void BossFight::HandleTimerFinished() {
    // Once the last bar is filled, a late timer can't turn the win into a loss.
    if (_phase != Phase::Fight || _lastBarPending)
        return;
    _bossFightActive = false;
    // Set before the final sequence, which copies the seconds into the result.
    _state->SetSecondsRemaining(0);
    RunFinalSequence();
}

void BossFight::RunFinalSequence() {
    _phase = Phase::Final;
    _bossFightActive = false;
    _result.barIndex = _state->barIndex();
    // Time running out at index 1 of 3 is no win, yet the reward level is still asked for that
    // index; without a boss it is -1.
    _result.won = _boss != nullptr && _boss->barCount() > 0 && _result.barIndex >= _boss->barCount();
    _result.rewardLevel = _boss != nullptr ? _boss->RewardLevel(_result.barIndex) : -1;
    _result.secondsRemaining = _state->secondsRemaining();
    if (onFinished) {
        // The handler may destroy this fight: hand it a copy.
        const Result result = _result;
        // The callable is copied too, as destroying the fight would destroy the member while it
        // runs.
        auto handler = onFinished;
        handler(result);
    }
}

int32_t BossFight::prizeCount() const {
    if (_boss == nullptr || _boss->barCount() == 0)
        return 0;
    // After a win the index equals the bar count, so it is clamped back to the last bar.
    const int32_t index = std::clamp(_state->barIndex(), 0, _boss->barCount() - 1);
    return _boss->bar(index)->numberOfRewards();
}

// The fade starts whiteoutDuration before the end and lasts through the delay. With duration 10,
// whiteout 2 and delay 2 it runs from 8 to 12; at 10 the linear share is 0.5, which the power then
// eases. A span of 0 or less becomes a hard switch at the start time.
double BossFight::WhiteoutAlpha(double whiteoutTime, double duration, double whiteoutDuration,
                                double postFightDelay) {
    if (!std::isfinite(whiteoutTime) || !std::isfinite(duration) || !std::isfinite(whiteoutDuration) ||
        !std::isfinite(postFightDelay))
        return 0;
    const double start = duration - whiteoutDuration;
    const double span = whiteoutDuration + postFightDelay;
    if (span <= 0)
        return whiteoutTime >= start ? 1.0 : 0.0;
    const double linear = std::clamp((whiteoutTime - start) / span, 0.0, 1.0);
    return std::pow(linear, WHITEOUT_EASE_POWER);
}
