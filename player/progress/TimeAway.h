#pragma once
// The cash the player's auto-collecting businesses earn while the player is
// away (the welcome back, a time skip), paid when a world becomes current, and
// the starting cash a world falls back to: the part of the player-state
// service that pays idle earnings.
//
// The time paid is used up: after paying, each paid business's cycle start
// moves past the whole cycles up to the start time, so no time is paid twice.
//
// Threading: main thread.

#include <functional>

#include "engine/DateTime.h"

class Business;
class PlayerProgress;
class PlayerWallet;
class PlayerWorlds;

class TimeAway {
public:
    TimeAway(const PlayerWorlds& worlds, PlayerWallet& wallet, const PlayerProgress& progress)
        : worlds_(worlds), wallet_(wallet), progress_(progress) {}
    TimeAway(const TimeAway&) = delete;
    TimeAway& operator=(const TimeAway&) = delete;

    using ProfitFunction =
        std::function<double(Business& business, Engine::DateTime finishingTime, bool adBonus)>;
    // The cash the current world's auto-collecting businesses made up to `finishingTime`.
    double GetIdleRewardAmount(Engine::DateTime finishingTime, bool isWelcomeBackRewards = false);
    double GetTimeSkipRewardAmount(Engine::DateTime finishingTime);
    double GetTimeLapseRewardAmount(Engine::DateTime finishingTime, const ProfitFunction& profit,
                                    bool isWelcomeBackRewards = false);
    static double CalculateBusinessIdleAmount(Business& business, Engine::DateTime finishingTime,
                                              bool adBonus);
    static double CalculateBusinessTimeSkipAmount(Business& business, Engine::DateTime finishingTime,
                                                  bool adBonus);

    // Pays the current world's time away (activation).
    void BusinessAwayReward();
    Engine::DateTime startTime() const { return startTime_; }
    Engine::DateTime lastStartTime() const { return lastStartTime_; }
    using Clock = std::function<Engine::DateTime()>;
    void SetNowSource(Clock now) { now_ = std::move(now); }

    // A current world below 1 cash gets the design data's start-at-zero cash
    // (550000 when that is none).
    void Fix0Cash();
    void UpdateStartingCashOnSeasonChanged();

private:
    void UseUpPaidTime();

    const PlayerWorlds& worlds_;
    PlayerWallet& wallet_;
    const PlayerProgress& progress_;
    Clock now_;
    Engine::DateTime startTime_;
    Engine::DateTime lastStartTime_;
};
