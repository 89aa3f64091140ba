#pragma once
// RepeaterUtilities: the class-wide operations of repeaters. The look-ups of
// rewards, perks, icons and names that the map, the character screens and the
// store use; the timer arithmetic; starting and moving timers; the collection
// (after a server clock check, or forced); and the events that the map,
// goals, challenges, tutorials, notifications and the store listen to.
//
// A repeater is looked up in the progress record of the given content mode
// (the event's in TimeLimitedEvent, the permanent game's otherwise); "the
// player's repeater" below. All times are UTC from the game clock.
//
// Threading: main thread; the server check answers there.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/TimeSpan.h"

class CrateItemDataBase;
class ILootSequenceOwner;
class IProgressData;
class Repeater;
class RepeaterData;
class RepeaterUpgradePerk;
namespace Engine {
class Sprite;
}

class RepeaterUtilities {
public:
    enum class RepeaterCollectResult { Success = 0, ClockError = 1, ConnectionError = 2, Cooldown = 3 };

    // (repeater data, amount collected)
    using RepeaterCollectHandler = Engine::OwnedEvent<RepeaterUtilities, const RepeaterData&, double>;
    // (repeater data, result)
    using RepeaterCollectAttemptHandler =
        Engine::OwnedEvent<RepeaterUtilities, const RepeaterData&, RepeaterCollectResult>;

    static inline RepeaterCollectHandler onRepeaterCollected;
    static inline RepeaterCollectAttemptHandler onRepeatedCollectAttempt;
    // Raised when a timer was moved.
    static inline Engine::OwnedEvent<RepeaterUtilities, const RepeaterData&> onRepeaterTimeUpdated;
    // Raised when a timer (re)starts.
    static inline Engine::OwnedEvent<RepeaterUtilities, const RepeaterData&> onRepeaterStarted;

    // A failed server check still collects while this is set (a tutorial step
    // waiting for a collection sets it).
    static inline bool forceCollectFromRepeaterIfConnectionErrors = false;
    // Whether the server check shows its error dialogs.
    static inline bool showCollectFromRepeaterErrors = true;

    // --- look-ups ---

    static bool IsCharacterRepeater(const IProgressData* data);
    // The perk at index max(level - 1, 0); null past the end of the list.
    static std::shared_ptr<RepeaterUpgradePerk> GetUpgradePerkAtLevel(const RepeaterData& data,
                                                                      int32_t level);
    // That perk's reward crate item; null without one.
    static std::shared_ptr<CrateItemDataBase> GetRepeaterReward(const RepeaterData& data, int32_t level);
    // The art configuration's icon for that reward; null without a perk.
    static std::shared_ptr<Engine::Sprite> GetRepeaterRewardIcon(const RepeaterData& data, int32_t level);
    // The art configuration's repeater icon.
    static std::shared_ptr<Engine::Sprite> GetRepeaterIcon();
    // Whether the perks of that level and of the one before both exist, are
    // different perks, and their reward quantities differ.
    static bool HasNewRewardUpgradePerkAtLevel(const RepeaterData& data, int32_t level);
    // The short name of what the repeater yields at the level of the player's
    // repeater in the current content mode, named for `contentMode`.
    static std::string GetRepeaterTypeShortName(const RepeaterData& data, UserDataContent contentMode);
    // The localized repeater-type pattern with the short name.
    static std::string GetRepeaterTypeName(const RepeaterData& data, UserDataContent contentMode);

    // --- timer queries ---

    static std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data, UserDataContent contentMode);
    static bool IsRepeaterStarted(const RepeaterData& data, UserDataContent contentMode);
    // The minimum date when the player has no such repeater.
    static Engine::DateTime GetRepeaterStartTimeUtc(const RepeaterData& data, UserDataContent contentMode);
    // The base collect time below level 1; else base seconds divided by the
    // timer-reduction multiplier of the level, to the nearest millisecond.
    static Engine::TimeSpan GetRepeaterTotalTime(const RepeaterData& data, int32_t level);
    // The same at the level of the player's repeater in that mode (0 when none).
    static Engine::TimeSpan GetRepeaterTotalTime(const RepeaterData& data, UserDataContent contentMode);
    // Never started: the smallest time span (not zero). Started: the time left,
    // its length taken at the level the repeater has in the current mode.
    static Engine::TimeSpan GetRepeaterRemainingTime(const RepeaterData& data, UserDataContent contentMode);
    // The same questions of the player's repeater already looked up
    // (GetRepeater(data, contentMode), null when none), for a caller that asks
    // several of them at once.
    static bool IsRepeaterStarted(Repeater* repeater);
    static Engine::TimeSpan GetRepeaterRemainingTime(const RepeaterData& data, Repeater* repeater,
                                                     UserDataContent contentMode);
    static double GetRepeaterCompletePercent(const RepeaterData& data, Repeater* repeater,
                                             UserDataContent contentMode);
    static Engine::DateTime GetRepeaterCompleteTimeUtc(const RepeaterData& data, UserDataContent contentMode);
    static double GetRepeaterCompletePercent(const RepeaterData& data, UserDataContent contentMode);
    static bool IsRepeaterReadyToCollect(const RepeaterData& data, UserDataContent contentMode);

    // --- timer changes ---

    // Starts the timer now and raises onRepeaterStarted.
    static void StartRepeater(Repeater& repeater);
    // Moves the start by `seconds` (negative: back).
    static void AdjustRepeaterStartTime(Repeater& repeater, double seconds);
    // Nothing when ready or not owned; else starts it, moves the start back by
    // the total time in whole seconds and raises onRepeaterTimeUpdated.
    static void ForceRepeaterReadyToCollect(const RepeaterData& data, UserDataContent contentMode);
    // Nothing when not owned; else restarts it now, moves the start back by
    // `seconds` and raises onRepeaterTimeUpdated.
    static void AddTimeToRepeaterCollectProgress(const RepeaterData& data, UserDataContent contentMode,
                                                 double seconds);
    // Moves back the start of every started repeater of the current progress.
    static void SimulateTime(double seconds);

    // --- collection ---

    // Collects after the server clock check. The data and the owner are held
    // until the check answers; an owner that is a scene object and is gone by
    // then leaves the reward to be granted at once.
    static void TryCollectFromRepeater(const std::shared_ptr<RepeaterData>& data, UserDataContent contentMode,
                                       ILootSequenceOwner* owner);
    // Collects without checks: grants the reward of the repeater's level
    // (through the owner's presentation when there is one), counts it in the
    // goal states, reports it and restarts the timer.
    static void ForceCollectFromRepeater(const RepeaterData& data, UserDataContent contentMode,
                                         ILootSequenceOwner* owner);

private:
    static Engine::DateTime UtcNow();
    template <class Event, class... Args>
    static bool RaiseGuarded(const Event& event, const Args&... args);
};
