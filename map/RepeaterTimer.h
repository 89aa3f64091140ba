#pragma once
// RepeaterTimer: the map timer of a repeater: its ring counts the cooldown
// down from the repeater's saved start, its capsule shows the reward waiting
// at the end, and one game-clock trigger at the end of the cooldown reports
// completion through onTimerComplete. The trigger is rescheduled whenever any
// repeater starts or has its time moved.
//
// One step of the ring asks for the repeater's level, whether it started and
// the time left several times over, each a look-up of the player's repeater
// and a read of the clock: within a step each is asked once and the answer kept
// until the step ends.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <vector>

#include "app/TimerService.h"
#include "map/MapItemTimer.h"

class Repeater;
class RepeaterData;

class RepeaterTimer : public MapItemTimer {
public:
    RepeaterTimer();
    ~RepeaterTimer() override;

    // Ignored without data.
    void Setup(std::shared_ptr<RepeaterData> repeaterData);
    void Cleanup() override;
    void PlayPermanentBonus(Repeater& repeater, UpgradePerkType upgradePerkType);

    const std::shared_ptr<RepeaterData>& repeaterData() const { return _repeaterData; }
    const TimerService::TimerEventRequestPtr& trigger() const { return _repeaterTimer; }

    static void RegisterType();

protected:
    std::shared_ptr<const Engine::Sprite> GetMapItemIcon() override;
    double GetMapItemPayout() override;
    int32_t GetMapItemLevel() override;
    double GetTimerReductionMultiplier() override;
    double GetTimerDuration() override;
    float GetTimerCompletePercent() override;
    bool IsMapItemBuilt() override;
    bool IsTimerComplete() override;
    bool IsTimerInProgress() override;
    bool MapItemCanAutoComplete(double /*timerDuration*/) override { return false; }
    bool HasValidStaticData() override { return _repeaterData != nullptr; }
    std::shared_ptr<const Engine::Sprite> GetLootRewardIcon() override;
    double GetTimerSecondsLeft(double /*shareDone*/) override { return RemainingSeconds(); }
    void Update() override;

private:
    void UpdateRepeaterTimer();
    void StopRepeaterTimer();
    double RemainingSeconds() const;
    int32_t DataLevel() const;
    // The player's repeater of the data (null when none), held in `hold`:
    // looked up once a step, and at every question outside one.
    Repeater* PlayerRepeater(std::shared_ptr<Repeater>& hold) const;

    // The answers kept within a step; empty outside one.
    struct StepAnswers {
        std::optional<bool> started;
        std::optional<int32_t> level;
        std::optional<double> remainingSeconds;
        bool repeaterFound = false;
        std::shared_ptr<Repeater> repeater;
    };
    mutable std::optional<StepAnswers> step_;

    std::shared_ptr<RepeaterData> _repeaterData;
    TimerService::TimerEventRequestPtr _repeaterTimer;
    std::vector<Engine::Subscription> _subscriptions;
};
