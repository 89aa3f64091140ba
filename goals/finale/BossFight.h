#pragma once
// BossFight: the arithmetic of the season finale's tap battle, without a
// window. A 4-second countdown, then every tap deals the tap power to the
// reward bar being filled; a bar is checked once a frame, so a tap that would
// fill two bars fills only the current one (the damage beyond it is lost).
// The fight ends when the saved fight state's trigger fires (time up) or, 0.1
// seconds after the last bar filled, with the seconds left kept. The reward
// level is the last bar filled, the first when none was.
//
// The seconds left, the bar reached and the damage live in the progress
// record's FinaleBossState, so a restart finds a fight that was left.
//
// The countdown and its pauses: a pause keeps the countdown's seconds left
// and drops its trigger; a pause without a live countdown trigger (a second
// pause, or one after the countdown fired) does nothing; a resume acts only
// after a pause that found a trigger, once, so the fight never starts twice.
//
// Amounts: a tap power that is NaN or below 0 deals nothing and +infinity
// deals the largest amount (logged); the damage never leaves the finite
// range. A bar the boss data cannot fill (FinaleBossData) ends by time-up.
//
// onFinished may destroy the fight; nothing of it is touched after it runs.
// Destroying a fight that has not finished pauses the saved fight's timer and
// keeps its seconds.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "player/records/GameClockTriggers.h"

class FinaleBossData;
class FinaleBossState;

class BossFight {
public:
    static constexpr float COUNTDOWN_SECONDS = 4.0f;
    static constexpr float LAST_BAR_DELAY = 0.1f;
    static constexpr double WHITEOUT_EASE_POWER = 2.0;

    enum class Phase { Ready, Countdown, Fight, Final };

    struct Result {
        bool won = false;         // every bar filled
        int32_t barIndex = 0;     // bars filled
        int32_t rewardLevel = 0;  // the bar whose crate is the prize; -1 without bars
        float secondsRemaining = 0;
    };

    // The state is the progress record's fight, already initialised for this
    // fight (FinaleBossState::InitializeBossFight).
    BossFight(std::shared_ptr<FinaleBossData> boss, std::shared_ptr<FinaleBossState> state,
              GameClockTriggers& clock, double tapPower);
    ~BossFight();
    BossFight(const BossFight&) = delete;
    BossFight& operator=(const BossFight&) = delete;

    // Starts the countdown (once).
    void Start();
    void Tap();
    // The per-frame work: the countdown display and the fight's bar check.
    void Update(float frameTime);

    void PauseCountdownTimer();
    void ResumeCountdownTimer();
    void PauseBossTimer();
    void ResumeBossTimer();

    Phase phase() const { return _phase; }
    bool bossFightActive() const { return _bossFightActive; }
    bool countdownComplete() const { return _countdownComplete; }
    bool bossFightComplete() const { return _phase == Phase::Final; }
    bool paused() const { return _fightPaused; }
    // The countdown's seconds left (the kept ones while paused).
    float countdownSecondsLeft() const;
    // The fill of the bar being filled, 0..1.
    double barProgress() const { return _barProgress; }
    double tapPower() const { return _tapPower; }
    // The prize count of the bar being filled (of the last one once all are).
    int32_t prizeCount() const;
    const Result& result() const { return _result; }
    const std::shared_ptr<FinaleBossData>& boss() const { return _boss; }
    const std::shared_ptr<FinaleBossState>& state() const { return _state; }

    // The whiteout's alpha after `whiteoutTime` seconds of the fight and its
    // closing delay: it starts `whiteoutDuration` before the end of a fight
    // of `duration` seconds and is full `postFightDelay` after it, eased.
    // 0 for amounts that are not finite; a span of 0 or less jumps.
    static double WhiteoutAlpha(double whiteoutTime, double duration, double whiteoutDuration,
                                double postFightDelay);

    // Raised when the countdown has fired and the fight runs.
    std::function<void()> onFightStarted;
    // Raised after a bar other than the last filled, with the new bar's index.
    std::function<void(int32_t barIndex)> onBarFilled;
    // Raised once when the fight has ended (result() tells how).
    std::function<void(const Result&)> onFinished;

private:
    void StartBossFight();
    void HandleTimerFinished();
    void RunFinalSequence();
    GameClockTriggers::Callback Guarded(void (BossFight::*member)());

    std::shared_ptr<FinaleBossData> _boss;
    std::shared_ptr<FinaleBossState> _state;
    GameClockTriggers& _clock;
    double _tapPower = 0;
    Phase _phase = Phase::Ready;
    GameClockTriggers::TriggerPtr _countdownTimer;
    float _cachedRemainingCountdownTime = COUNTDOWN_SECONDS;
    bool _countdownPausedWithTrigger = false;
    bool _countdownComplete = false;
    bool _bossFightActive = false;
    bool _fightPaused = false;
    bool _lastBarPending = false;
    float _lastBarDelay = 0;
    double _barProgress = 0;
    Result _result;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
