#pragma once
// AdBonusRunner: runs the ad bonus, the timed profit bonus a rewarded video
// of the HUD's video button buys. Each world has its own AdBonusData (the
// permanent one, the running event's) and its own stored end
// (UserProgressData::adBonusEndTimeUtc). While a world's bonus runs, its
// economy modifier is active and one game-clock trigger ("ACTIVATE AD BONUS")
// waits for the end; when it fires the modifier goes off and the stored end
// is cleared. The end itself is set by whoever grants time
// (map/VideoAdButtonUtils); ActivateAdBonus only arms the bonus for the end
// that is stored.
//
// It answers the businesses' port (economy/ports/AdBonus.h) for the current
// world; the boot puts it in that slot and installs it as the player's ad
// bonus update (UserDataService::UpdateAdBonus).
//
// What it reads and writes of the game (the game data's asset, the game
// clock, the player's stored end, content mode and notification permission,
// the notification service for the "VideoAd" reminder, the bonus-changed
// report) comes through its sources, which the boot fills. Without a clock
// nothing is armed.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "data/records/UserDataContent.h"
#include "economy/ports/AdBonus.h"
#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

class AdBonusData;
class EconomyModifier;
class EconomyVariable;
class NotificationService;

class AdBonusRunner final : public AdBonus {
public:
    static constexpr const char* TIMER_ID = "ACTIVATE AD BONUS";
    static constexpr const char* NOTIFICATION_NAME = "VideoAd";

    struct Sources {
        // The game clock, the current world's asset (DataManager::adBonusData)
        // and the notification service; each may answer null.
        std::function<TimerService*()> clock;
        std::function<std::shared_ptr<AdBonusData>()> adBonusData;
        std::function<NotificationService*()> notifications;
        // The player's ports: the current world, its stored end, whether the
        // player was asked for the notification permission.
        std::function<UserDataContent()> contentMode;
        std::function<Engine::DateTime()> adBonusEndTimeUtc;
        std::function<bool()> notificationPermissionRequested;
        // A player is loaded (UserData::current).
        std::function<bool()> hasPlayer;
        // Stores the end of a world's bonus (UserProgressData::adBonusEndTimeUtc).
        std::function<void(UserDataContent, Engine::DateTime)> setAdBonusEndTimeUtc;
        // UserDataService::HandleGlobalBonusChanged.
        std::function<void()> globalBonusChanged;
    };
    static Sources& sources();

    // The program's runner.
    static AdBonusRunner& Installed();
    // The current world's asset (DataManager::adBonusData); null without data.
    static std::shared_ptr<AdBonusData> Current();

    // The trigger is armed and has not fired.
    bool IsBonusActive(const AdBonusData& data) const;
    TimerService::TimerEventRequestPtr GetTimerRequest(const AdBonusData& data) const;
    // The asset's economy parts; null when missing or of another type (logged once at activation).
    static std::shared_ptr<EconomyVariable> GetBonusVariable(const AdBonusData& data);
    static std::shared_ptr<EconomyModifier> GetBonusModifier(const AdBonusData& data);
    // The bonus variable's stored value before modifiers; 0 without one.
    static double GetBaseBonusValue(const AdBonusData& data);
    // The modifier's text of the bonus variable's value now; empty without them.
    static std::string GetBonusText(const AdBonusData& data);

    // The current world's stored end minus the game clock's UTC now: zero
    // with no end stored, negative when it passed and is not cleared yet.
    static Engine::TimeSpan GetRemainingTime();
    static double GetBonusDuration() { return GetRemainingTime().TotalSeconds(); }

    // Arms the bonus for the stored end of the current world (the modifier is
    // activated once, the trigger created or amended), schedules the reminder
    // and tells the player service.
    void ActivateAdBonus(const std::shared_ptr<AdBonusData>& data);
    // Ends it: modifier off, trigger forgotten, the stored end of the asset's
    // world cleared (with a player loaded).
    void DeactivateAdBonus(const std::shared_ptr<AdBonusData>& data);
    // The debug time skip: moves the current world's stored end `seconds`
    // earlier and re-times the trigger; nothing with no end stored.
    void AdBonusSimulateTime(const std::shared_ptr<AdBonusData>& data, int32_t seconds);

    // Arms (true) or ends (false) the current world's bonus.
    void Switch(bool active);
    // The player service's update (UserDataService::UpdateAdBonus): arms the
    // current world's bonus when its stored end lies after the game clock's
    // UTC now, else ends it; nothing without a clock.
    void UpdateAdBonus();
    // After a content switch: arms the new world's bonus when its end is set
    // and not before now, else ends it.
    void HandleContentSwitched();

    // The businesses' port, for the current world.
    bool IsBonusActive() const override;
    std::shared_ptr<EconomyModifier> bonusModifier() const override;

private:
    struct Running {
        std::weak_ptr<AdBonusData> data;
        TimerService::TimerEventRequestPtr trigger;
    };
    Running* Find(const AdBonusData& data);
    const Running* Find(const AdBonusData& data) const;
    Running& Entry(const std::shared_ptr<AdBonusData>& data);
    static void ScheduleReminder();

    std::vector<Running> _running;
};
