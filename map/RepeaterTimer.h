#pragma once
// RepeaterTimer: the map timer of a repeater: its ring counts the cooldown
// down from the repeater's saved start, its capsule shows the reward waiting
// at the end, and one game-clock trigger at the end of the cooldown reports
// completion through onTimerComplete. The trigger is rescheduled whenever any
// repeater starts or has its time moved.
//
// Threading: main thread.

#include <memory>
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
    void Update() override;

private:
    void UpdateRepeaterTimer();
    void StopRepeaterTimer();
    double RemainingSeconds() const;
    int32_t DataLevel() const;

    std::shared_ptr<RepeaterData> _repeaterData;
    TimerService::TimerEventRequestPtr _repeaterTimer;
    std::vector<Engine::Subscription> _subscriptions;
};
