#pragma once
// GoalService: the player's three goal tracks (easy, medium, hard). It fills
// each track from the current season's chains (a track whose own chain is
// exhausted takes an open goal of another chain), announces the goals that
// can be claimed, and completes a claimed goal: it marks the goal complete in
// its chain, frees its track, gives the reward and fills the tracks again.
//
// A goal is completed once: a claim for a goal no track holds, or whose index
// its chain already counts, does nothing; a claim made while another one's
// reward is still being shown waits until that one has ended. Without a
// current season the tracks stay empty and nothing is announced.
//
// Rewards: a character is added (or its cards, when the claim found it
// owned), cards and currencies are given at once, and a crate is drawn, given
// and shown through the collaborator's crate opening; the tracks advance when
// the crate's dialog has closed. The progress is saved after each completion.
//
// Collaborators are handed in at set-up (Collaborators); the program's
// service installs itself as the TrackedGoals and GoalProgress the map reads.
//
// Threading: main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/TrackedGoals.h"
#include "goals/records/GoalTargetData.h"
#include "player/records/GoalState.h"

class AbstractCharacterData;
class CrateData;
class SeasonData;
class SeasonService;
class UserProgressData;
class Wallet;

// A goal taken up by a track, or completed, as the analytics tell it.
struct GoalEvent {
    bool begin = false;
    std::string goalName;  // the goal's asset name
    // "Track {track} - {chain}": the track that holds it (1 easy, 2 medium,
    // 3 hard, 0 none) and the name of the chain it belongs to.
    std::string chainName;
    int32_t chainNumber = 0;   // its index in its chain
    int32_t chainTotal = 0;    // the chain's length
    int32_t seasonNumber = 0;  // the player's season index + 1
};

class GoalService final : public TrackedGoals, public GoalProgress, private GoalTrackReader {
public:
    static constexpr float kTimeBetweenRequirementsChecks = 0.2f;

    struct Collaborators {
        // The season the player is in; the season service may answer none.
        SeasonService* seasons = nullptr;
        // The current content's progress record; null before the player loads.
        std::function<std::shared_ptr<UserProgressData>()> progress;
        // What the goals read of the player (the service sets its tracks).
        std::shared_ptr<GoalPlayerView> player;
        // Gives the currency rewards and raises the requirement checks.
        Wallet* wallet = nullptr;
        // Real time since start, in seconds (the check throttle).
        std::function<double()> realTime;
        // Adds the character to the player (source, sub-source); cards of an
        // owned character instead when `asCards`.
        std::function<void(const std::shared_ptr<AbstractCharacterData>&, bool asCards,
                           const std::string& goalName)>
            giveCharacter;
        // Presents a character the claim added (not its cards); `done` runs
        // once the presentation is over. None: the claim goes on at once.
        std::function<void(const std::shared_ptr<AbstractCharacterData>&, std::function<void()> done)>
            revealCharacter;
        // Gives the goal's cards reward at once.
        std::function<void(const GoalTargetData&, double amount)> giveCards;
        // Draws, gives and shows the crate; `closed` runs once its dialog has
        // closed (at once when none opens).
        std::function<void(const std::shared_ptr<CrateData>&, const std::string& goalName,
                           std::function<void()> closed)>
            openCrate;
        // Saves the player's progress.
        std::function<void()> save;
        // Plays the season's story scene for the completed-goal count over
        // the live game and calls `done` once it has ended; false (and no
        // call) when nothing plays (no scene, not the permanent game, no
        // story). None: no goal scene plays.
        std::function<bool(const SeasonData& season, int32_t goalsCompleted, std::function<void()> done)>
            playGoalScene;
        // The icons the panel shows; null without.
        std::function<std::shared_ptr<const Engine::Sprite>(const GoalTargetData&, bool large)> goalIcon;
        std::function<std::shared_ptr<const Engine::Sprite>(const GoalTargetData&)> rewardIcon;
        // Installs the service as the TrackedGoals and GoalProgress while it lives.
        bool install = false;
        // Told when a track takes up a goal (begin) and when a claimed goal's
        // reward has been given (complete); the program sends the analytics.
        std::function<void(const GoalEvent&)> goalEvent;
        // The content the player is in; none: the permanent game.
        std::function<UserDataContent()> contentMode;
        // The device's local notifications, by name: the cash-goal
        // notification is cancelled, and scheduled a whole number of seconds
        // ahead. None: no notification is planned.
        std::function<void(const std::string& name)> cancelNotification;
        std::function<void(const std::string& name, int64_t seconds)> scheduleNotification;
        // The cash per second each automated business of the current content
        // earns now (what the time until a cash goal is estimated from).
        std::function<std::vector<double>()> autoCollectCashPerSecond;
    };

    // The local notifications of a cash goal about to be reached, in the
    // permanent game and in an event; re-planned this often (real seconds).
    static constexpr const char* kCashGoalNotification = "CashGoalReady";
    static constexpr const char* kEventCashGoalNotification = "EventCashGoalReady";
    static constexpr double kNotificationInterval = 5.0;

    explicit GoalService(Collaborators collaborators);
    ~GoalService() override;
    GoalService(const GoalService&) = delete;
    GoalService& operator=(const GoalService&) = delete;

    // The tracked goal data.
    std::shared_ptr<GoalTargetData> easyGoal() const { return Track(0); }
    std::shared_ptr<GoalTargetData> mediumGoal() const { return Track(1); }
    std::shared_ptr<GoalTargetData> hardGoal() const { return Track(2); }
    // The panel's view of a goal (one per goal, so the panel can tell them apart).
    std::shared_ptr<TrackedGoal> ViewOf(const std::shared_ptr<GoalTargetData>& goal) const;
    const GoalPlayerView& player() const { return *_c.player; }
    // The goal a view of ViewOf shows; null for any other.
    std::shared_ptr<GoalTargetData> GoalOf(const TrackedGoal* view) const;

    // Re-reads the tracks from the goal states and fills the empty ones. The
    // tracks also follow the progress record by themselves: a record that
    // is not the one they were last filled from (the player loaded, reset,
    // or the content switched) fills them on the next read.
    void UpdateGoals(bool sendBeginEvents);
    bool IsGoalCompleted(GoalType type, int32_t index) const;
    bool hasClaimableGoal() const { return GetClaimableGoalTargetData() != nullptr; }
    std::shared_ptr<GoalTargetData> GetClaimableGoalTargetData() const;
    // Completes the goal (see the header's comment); `simulated` skips the
    // reward and its presentation. `shownAmount`: the cards or currency the
    // claim showed, which is what is granted; below 0: the goal's own.
    void CompleteGoal(const std::shared_ptr<GoalTargetData>& goal, bool simulated = false,
                      double shownAmount = -1);
    bool completionRunning() const { return _running; }
#if defined(MOORFIELD_DEV)
    // Development builds: marks the goal complete in its chain, as a claim
    // does, without its reward, and fills the tracks again.
    void DebugIncrementGoal(const GoalTargetData& goal) {
        IncrementGoal(goal);
        UpdateGoals(false);
    }
#endif
    // Runs a check the throttle held back, once its interval has passed, and
    // re-plans the cash-goal notification every kNotificationInterval.
    void Tick();
    // The clock the requirement checks' throttle counts, in seconds: the
    // collaborators' real time unless set. The economy simulator sets its
    // game clock, whose time jumps while real time hardly moves, so a goal is
    // announced as soon as it is met in game time. None: back to real time.
    void SetRequirementsCheckClock(std::function<double()> seconds);

    // Raised with the goal: claimable now; claimed (not on the simulated path).
    Engine::Event<std::shared_ptr<GoalTargetData>> onGoalReadyData;
    Engine::Event<std::shared_ptr<GoalTargetData>> onGoalClaimed;

    // --- TrackedGoals ---
    std::shared_ptr<TrackedGoal> easyGoalTargetData() const override {
        return ViewOf(Track(0));
    }
    std::shared_ptr<TrackedGoal> mediumGoalTargetData() const override {
        return ViewOf(Track(1));
    }
    std::shared_ptr<TrackedGoal> hardGoalTargetData() const override {
        return ViewOf(Track(2));
    }
    bool hasCurrentGoals() const override;
    void CheckGoalRequirements() override;
    void SetAutomateDisplay(bool automate) override {
        _automateDisplay = automate;
    }
    void HideGoal() override {
        _onHideGoal.Invoke();
    }
    int32_t goalsUntilComplete() const override;
    int32_t totalGoalsInSeason() const override;
    bool seasonHasGoals() const override;
    Engine::Subscribable<>& onHideGoal() override {
        return _onHideGoal;
    }
    Engine::Subscribable<>& onGoalReady() override {
        return _onGoalReady;
    }
    Engine::Subscribable<>& onGoalCompleted() override {
        return _onGoalCompleted;
    }

    // --- GoalProgress ---
    int32_t completedGoals() const override;
    bool goalPlotPointPending() const override {
        return _goalPlotPointPending;
    }

private:
    class View;
    class StateContext;

    std::shared_ptr<SeasonData> Season() const;
    // Fills the tracks when the progress record or the season is not the one
    // they follow.
    void Follow() const;
    std::shared_ptr<GoalTargetData> Track(int i) const {
        Follow();
        return _tracks[i];
    }
    std::shared_ptr<GoalState> State(GoalType type) const;
    std::shared_ptr<GoalTargetData> FirstAvailable(GoalType chain, bool allowFallback) const;
    // Marks the goal's index complete in its chain (once) and frees its track.
    void IncrementGoal(const GoalTargetData& goal);
    void RunCompletion(std::shared_ptr<GoalTargetData> goal, double shownAmount);
    void GiveReward(const std::shared_ptr<GoalTargetData>& goal, double shownAmount,
                    std::function<void()> done);
    void FinishCompletion();
    // The event of the goal held by the track (1 to 3, 0 none).
    void SendGoalEvent(const GoalTargetData& goal, int32_t track, bool begin) const;
    UserDataContent Content() const;
    double CheckClockSeconds() const;
    // Cancels the pending cash-goal notification and schedules it again for
    // the soonest cash goal of the three tracks, when one will be reached
    // later than kNotificationInterval from now.
    void PlanCashGoalNotification();

    std::shared_ptr<GoalState> TrackOf(const GoalTargetData& goal) const override;
    bool IsGoalComplete(const GoalTargetData& goal) const override;

    Collaborators _c;
    std::unique_ptr<StateContext> _context;
    std::shared_ptr<GoalTargetData> _tracks[3];
    mutable std::weak_ptr<UserProgressData> _filledFrom;
    // The season, and its goal count, the tracks were filled from: a season
    // whose goals arrive later (the design data loads after the player)
    // fills them again.
    mutable std::weak_ptr<SeasonData> _filledSeason;
    mutable int32_t _filledTotal = 0;
    mutable bool _following = false;
    // A claim that will play a goal scene runs and its tracks have not moved on yet.
    bool _goalPlotPointPending = false;
    mutable std::map<const GoalTargetData*, std::shared_ptr<TrackedGoal>> _views;
    bool _automateDisplay = false;
    double _lastCheck = -1e300;
    std::function<double()> _checkClock;
    double _nextNotificationPlan = -1e300;
    bool _checkPending = false;
    bool _running = false;
    std::deque<std::pair<std::shared_ptr<GoalTargetData>, double>> _waiting;
    // Expires with the service, so a late crate callback does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::vector<Engine::Subscription> _subscriptions;
    Engine::Event<> _onHideGoal, _onGoalReady, _onGoalCompleted;
};
