#pragma once
// EventController: turns the event's phase (TimeLimitedEvents) into the
// player's experience. It answers the map's event button by the phase, opens
// the event's dialogs, takes the player into the event's world and back
// through the loading dialog, keeps the saved event summary in step with the
// event world's progress while it is shown, uploads that summary to the
// leaderboard (throttled), fetches the milestone list when the service asks for
// one, takes the player back to the main game once the event stops playing,
// and pays the milestone rewards and the converted liquor when the player
// collects them: once, saved before the summary says they were collected.
//
// A scene component of the game scene. What it needs of modules above it and of
// the boot (the dialogs, the game settings, the leaderboard upload, the reward
// effects, the remote save, the notifications, the leaderboards' collector)
// comes through Hooks; unset hooks do nothing. The map's event button and its
// reward tracker's info button reach it through OnEventButtonPressed and
// OnInfoButtonPressed, which the boot connects.
//
// Loads are guarded: a second load while one runs, or a load inside the event
// world, does nothing (so a deep link never takes the player out by loading).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"
#include "events/records/EventState.h"

class ContentMode;
class CrateItemDataBase;
class GameScreenManager;
class GoalProgress;
class PlayerCollection;
class PlayerCrates;
class EventSummaryState;
class UserProgressData;

class EventController : public Engine::Component {
public:
    using CrateItems = std::vector<std::shared_ptr<CrateItemDataBase>>;
    using WorldPoints = std::vector<Engine::Vector2>;

    // Which complete dialog a summary gets.
    enum class CompleteDialogKind { ScheduledEvent, PreviousEvent };

    struct Hooks {
        // --- the game's services, handed in by the boot (none: that part does nothing) ---
        std::function<ContentMode*()> content;
        std::function<GameScreenManager*()> screens;
        std::function<bool()> sequenceActive;
        // The game clock's UTC now and its server offset.
        std::function<std::optional<Engine::DateTime>()> utcNow;
        std::function<Engine::TimeSpan()> serverOffset;
        std::function<PlayerCrates*()> crates;
        std::function<PlayerCollection*()> collection;
        std::function<GoalProgress*()> goals;

        // --- the dialogs (the event's screens install them) ---
        // The start dialog with its start action and the leaderboard's featured rewards.
        std::function<void(std::function<void()> onStart, const CrateItems& leaderboardRewards)>
            openStartDialog;
        std::function<void()> openInfoDialog;
        // The leave dialog; `onConfirm` runs after its confirm button closed it.
        std::function<void(std::function<void()> onConfirm)> openLeaveDialog;
        std::function<void()> openComingSoonDialog;
        // A complete dialog; `onCollect` gets the world points of its reward bursts. False when it
        // could not be set up (the help dialog is then shown instead).
        std::function<bool(CompleteDialogKind kind, std::function<void(const WorldPoints&)> onCollect)>
            openCompleteDialog;
        // The loading dialog with the common text of that key; `onDone` runs when it has switched.
        std::function<void(const std::string& textKey, std::function<void()> onDone)> openLoadingDialog;
        // The stock message dialog saying the results are not in yet.
        std::function<void()> openWaitingForLeaderboardDialog;
        std::function<void()> openHelpDialog;

        // --- the game ---
        // The map's event button and its reward tracker's info button (the map screen's; none without one).
        std::function<Engine::Subscription(std::function<void()>)> subscribeEventButton;
        std::function<Engine::Subscription(std::function<void()>)> subscribeInfoButton;
        std::function<void()> showMapScreen;
        // Whether the screens allow the way back to the main game now (the screen manager's when unset).
        std::function<bool()> canTransitionToMainGame;
        // The game settings' upload delays and the save block.
        std::function<float()> minUploadSeconds;
        std::function<float()> maxUploadSeconds;
        std::function<bool()> savingBlocked;
        // Sends the summary to the leaderboard; the reply is not read.
        std::function<void(EventSummaryState& summary)> uploadLeaderboardData;
        // Shows the burst of a granted item from a world point (nothing is granted by it).
        std::function<void(const CrateItemDataBase& item, double quantity, const Engine::Vector3& worldPoint)>
            showRewardEffect;
        // Asks the save store for a remote save.
        std::function<void()> saveRemote;
        std::function<void(const std::string& notificationId)> cancelNotification;
        // The leaderboards' reward collector, the current event's reward reply's fetch and its
        // featured items (what the start dialog shows).
        std::function<void()> collectLeaderboardRewards;
        std::function<void(const std::string& eventId)> loadCurrentEventRewards;
        std::function<CrateItems()> leaderboardFeaturedRewards;
        // Converts event liquor to permanent liquor by the scheduled event's balance; 0 without one.
        std::function<double(double eventLiquor)> convertEventLiquor;
        // The scheduled event's id, and its milestone list and leaderboard reward asset paths.
        std::function<std::string()> scheduledEventId;
        std::function<std::string()> milestonesPath;
        std::function<std::string()> leaderboardRewardsPath;
        // The event world's ad bonus value (its base value); 2 without one.
        std::function<double()> eventAdBonusValue;
        // The event service's rewards at the summary's event end, and its milestone list fetch (the
        // running EventService's when unset).
        std::function<std::optional<CrateItems>()> collectedRewardsAtEventEnd;
        std::function<void(const std::string& eventId)> fetchMilestoneList;
    };

    static constexpr const char* kRewardSource = "Event Reward";
    static constexpr const char* kConversionSource = "Event Conversion";
    static constexpr const char* kDebugSource = "DEBUG Cheat Menu";
    static constexpr const char* kEventTimerTrunkNotification = "EventTimerTrunk";

    static Hooks& hooks();
    // The running controller; null when none runs.
    static EventController* main();
    // Raised when the event's milestone rewards are claimed.
    static Engine::Subscribable<>& onEventRewardClaimed();

    EventController() { SetUpdateEnabled(true); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Once the screens are up (the start waits for them): the buttons, the content switch, the event's
    // phase changes and the phase already entered.
    void OnScreensReady();

    // --- the map's buttons ---
    void OnEventButtonPressed();
    void OnInfoButtonPressed() { ShowEventInfoDialog(); }

    // --- loading and leaving ---
    void ForceLoadEvent();
    void ForceLeaveEvent() { AttemptUnloadEvent(); }
    void AttemptLoadEvent();
    void AttemptUnloadEvent();
    void LoadEvent();
    void UnloadEvent();
    bool isLoadingEvent() const { return _isLoadingEvent; }
    bool isUnloadingEvent() const { return _isUnloadingEvent; }

    // --- dialogs ---
    void ShowEventStartDialog();
    void ShowEventInfoDialog();
    void OnLeaveEventButtonClicked();
    void CreateEventCompleteDialog();
    void OnComingSoonButtonClicked();
    void OnWaitingForLeaderboardButtonsClicked();
    void OnCollectPreviousRewardsErrorButtonClicked();
    void OnEnterEventButtonClicked() { ShowEventStartDialog(); }

    // --- the summary ---
    // A new summary for the event; an earlier event's id is recorded as completed first.
    void Create(const std::string& eventId, const std::string& milestoneListPath,
                const std::string& leaderboardRewardsPath);
    void UpdateSummary();
    void UpdateRemoteLeaderboardData();
    void ForceUpdateRemoteLeaderboardData();

    // --- rewards ---
    void OnCollectReward(const WorldPoints& worldPoints);
    // Grants each item (a fresh reward and quantity each) and shows it from the world points in turn,
    // starting again from the first when they run out. Returns the granted items.
    static CrateItems GiveMilestoneRewards(const CrateItems& items, const WorldPoints& worldPoints,
                                           const std::string& source, const std::string& subSource);
    static void DebugGiveMilestoneRewards(const CrateItems& items);

    // --- the content switch (the user data service's events) ---
    void OnActivateCurrentContent();
    void OnDeactivateCurrentContent();
    void OnContentChangedHandler(UserDataContent content, UserDataContent previous);
    void OnChangeState(EventGameState from, EventGameState to);
    void OnRequestEventStartDialog();

    float automaticUploadCountdown() const { return _automaticUpdateRemoteLeaderboardDataCountdown; }
    bool uploadPending() const { return static_cast<bool>(_updateRemoteLeaderboardDataRoutine); }
    bool summaryUpdatePending() const { return static_cast<bool>(_updateSummaryRoutine); }

private:
    void RewardUser(const WorldPoints& worldPoints, const std::string& eventId, double eventLiquor,
                    double convertedLiquor, const CrateItems& items);
    void CollectAndClearMilestoneList();
    void SubscribeEventWorld();
    void UnsubscribeEventWorld();
    void OnPropertyChanged(const std::string& property);
    void UpdateCharacterCardRewards();
    Engine::Routine ThrottledSummaryUpdate();
    Engine::Routine DelayedLeaderboardUpload();
    Engine::Routine StartUp();

    bool _isUnloadingEvent = false;
    bool _isLoadingEvent = false;
    Engine::RoutineHandle _updateSummaryRoutine;
    Engine::RoutineHandle _updateRemoteLeaderboardDataRoutine;
    float _automaticUpdateRemoteLeaderboardDataCountdown = 0;

    Engine::Subscription _contentSubscription, _eventButtonSubscription, _infoButtonSubscription;
    Engine::Subscription _stateSubscription, _startDialogSubscription;
    Engine::Subscription _propertySubscription, _crateSubscription, _skipTimeSubscription;
    Engine::Subscription _bonusSubscription, _goalSubscription, _goalVariableSubscription;
    Engine::Subscription _characterAddedSubscription, _costumeAddedSubscription;
    std::shared_ptr<UserProgressData> _subscribedProgress;
    // Cleared on destruction: routines and callbacks that outlive the controller do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
