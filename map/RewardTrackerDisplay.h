#pragma once
// RewardTrackerDisplay: the event reward tracker in the map's goal panel. A
// bar from the last passed milestone to the next with the value and the next
// threshold, one dot per milestone, the next and the final reward. When the
// event's goal value passes milestones it waits for a neutral map, fills the
// bar, plays one unlock per passed milestone (with the milestone's story
// scene, when it has one) and settles on the new value. The last value it
// animated to is kept in the player's event progress and the number of
// watched unlocks in the device preference "Latest Watched PlotPoint", so an
// interrupted unlock is replayed at the next setup.
//
// It never grants anything: at each step it asks the player-data service to
// record the passed milestones. What it needs of the player data, the screen
// gates, the story scenes, the rewards' icons and the sounds comes through its
// rules, installed by the boot; unset, the gates are the screen manager's
// and the other rules do nothing (no milestone has a story scene).
//
// Register with RegisterMapTypes.
//
// Threading: main thread; the progress runs as a routine on this component.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class IEventMilestoneList;
class ProgressBar;
class RewardOverlay;
namespace Engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RichText;
class Sprite;
}  // namespace Engine

class RewardTrackerDisplay : public Engine::SerializableComponent {
public:
    struct Rules {
        // UserDataService::RefreshMilestoneProgress.
        std::function<void()> refreshMilestoneProgress;
        // UserProgressData::lastSeenEventGoalProgress, read and written.
        std::function<double()> lastSeenEventGoalProgress;
        std::function<void(double)> setLastSeenEventGoalProgress;
        // ScreenManager::IsSafeForRewardTrackerAnimation; unset: the screen manager's.
        std::function<bool()> isSafeForRewardTrackerAnimation;
        // The welcome-back dialog or any dialog is open; unset: the screen manager's.
        std::function<bool()> isDialogOpen;
        // Opens the story scene of the milestone at the index and calls back when
        // it has finished; false when the milestone has none.
        std::function<bool(size_t, std::function<void()>)> showMilestonePlotPoint;
        // The next milestone's reward icon and its card backing.
        std::function<std::shared_ptr<const Engine::Sprite>(size_t)> rewardIcon, rewardBacking;
        // The event theme's goal icon and the event UI's goal icon.
        std::function<std::shared_ptr<const Engine::Sprite>()> goalIcon, finalRewardIcon;
        // The audio configuration's breakpointHit and openMenu clips.
        std::function<void()> playBreakpointHit, playOpenMenu;
    };
    static Rules& rules();

    static constexpr const char* ANIMATION_STATE_REWARD_UNLOCK = "Reward Unlock";
    static constexpr const char* ANIMATION_STATE_REWARD_UNLOCK_START = "Reward Unlock Start";
    static constexpr const char* ANIMATION_STATE_REWARD_UNLOCK_EXIT = "Reward Unlock Exit";
    static constexpr const char* ANIMATION_STATE_REWARD_UNLOCK_FINAL = "Reward Unlock Final";
    static constexpr const char* ANIMATION_STATE_REWARD_UNLOCK_NEXT = "Reward Unlock Next";
    static constexpr const char* ANIMATION_STATE_REWARD_UNLOCK_END = "Reward Unlock End";
    static constexpr const char* ANIMATION_STATE_REWARD_IDLE = "Reward Idle";
    static constexpr const char* ANIMATION_STATE_REWARD_FINAL_IDLE = "Reward Final Idle";
    static constexpr double PROGRESS_BAR_DIFFERENCE_SIGNIFICANCE = 0.05;
    static constexpr const char* LATEST_WATCHED_PLOTPOINT = "Latest Watched PlotPoint";
    // Seconds between two looks at the map while waiting for a neutral state.
    static constexpr double NEUTRAL_STATE_POLL_SECONDS = 0.2;

    Engine::Event<> OnInfoButtonPressed;

    // --- set in the scene ---
    Engine::NodeReference _milestoneDotContainer;
    Engine::ComponentReference<ProgressBar> _progressBar;
    Engine::ComponentReference<Engine::Image> _finalRewardImage, _currentRewardImage, _currentRewardBacking;
    Engine::ComponentReference<Engine::Button> _infoButton;
    Engine::ComponentReference<Engine::Image> _goalImage;
    Engine::ComponentReference<Engine::RichText> _progressLabel;
    Engine::ComponentReference<Engine::Canvas> _rewardCanvas;
    float _secondsForBarFill = 1;
    Engine::ComponentReference<RewardOverlay> _rewardOverlay;
    Engine::ComponentReference<Engine::CanvasGroup> _raysHideGroup;
    // The dot sprites (the art's, set by whoever builds the tracker).
    std::shared_ptr<const Engine::Sprite> _milestoneComplete, _milestoneIncomplete, _milestoneTransitionGlow;

    static void RegisterType();

    // Enters event mode with the event's milestones (ignored when already set
    // up). The list must outlive the set-up state: Cleanup lets go of it.
    void Setup(IEventMilestoneList* milestoneList);
    void Cleanup();
    bool isSetup() const { return _isSetup; }

    Engine::Button* infoButton() const;
    bool isProgressRoutineRunning() const { return _progressRoutine && !_progressRoutine.IsDone(); }
    bool isWaitingForIdleMapScreen() const { return _isWaitingForIdleMapScreen; }
    bool isAnimatingRewardProgress() const { return _isAnimatingRewardProgress; }
    double progressBarDisplayedValue() const { return _progressBarDisplayedValue; }

    // Raises the reward area above the screen manager's effects (tutorials) or puts it back.
    void ElevateRewardLayer(bool elevate);
    // The dots from the displayed value, a dot whose sprite changes with its glow tween.
    void AnimatorUpdateDots();
    void SyncWithDisplayedValue();
    void UpdateProgressLabelAndReward();
    bool IsValueLastThreshold(double value) const;

    // The share of its milestone that a value has filled: 0 to 1.
    double GetProgressPercentageForMilestoneAtValue(double value) const;
    double GetProgressPercentageForCurrentMilestone() const;

    void HandleInfoButtonClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    size_t IndexAt(double value) const;
    size_t CurrentIndex() const;
    double LiveValue() const;
    double ThresholdBefore(size_t index) const;
    bool IsSafeForAnimation() const;
    void CreateDots();
    void SyncDots(bool animate);
    void UpdateProgressBarText();
    void UpdateRewardImage();
    void InitialUpdate();
    void AnimateProgress();
    void OnGoalVariableChanged();
    void StartNeutralStateWait();
    void SetBar(double share);
    void PlayOverlay(const char* trigger);
    int32_t WatchedMilestones(size_t fallback) const;

    Engine::Routine WaitForMapScreenNeutralState();
    Engine::Routine ProgressRoutine();
    // A new fill stops the one still running (a consecutive unlock does not wait for its fill).
    Engine::RoutineHandle StartFill(double fillUntil);
    Engine::Routine FillProgressBar(double fillUntil);
    Engine::Routine PlayAndWait(const char* trigger);
    Engine::Routine PlayMilestonePlotPoint(size_t index);
    Engine::Routine DotTween(Engine::Ref<Engine::Image> dot, std::shared_ptr<const Engine::Sprite> sprite);
    Engine::Routine FadeRays();
    static Engine::Routine NeutralStateTask(Engine::Ref<RewardTrackerDisplay> self);

    IEventMilestoneList* _milestones = nullptr;
    std::vector<double> _milestoneThresholds;
    std::vector<Engine::Ref<Engine::Image>> _progressDots;
    Engine::Ref<Engine::Image> _progressDotGlow;
    Engine::Subscription _goalVariableSubscription;
    Engine::Subscription _infoButtonSubscription;
    bool _isSafeToSubscribeToGoalVariable = false;
    bool _isSetup = false;
    bool _isWaitingForIdleMapScreen = false;
    bool _isAnimatingRewardProgress = false;
    double _progressBarDisplayedValue = 0;
    int32_t _rewardCanvasSortingOrder = -1;
    Engine::RoutineHandle _progressRoutine;
    Engine::RoutineHandle _waitForIdleMapScreen;
    Engine::RoutineHandle _fillRoutine;
    // The neutral-state wait after a goal change: a task, so it runs on while the tracker is hidden.
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _waitTask;
};
