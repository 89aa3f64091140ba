#pragma once
// GoalDisplay: the goal panel of the map: the three tracked goals and, below
// them, the season's progress in the permanent game or the event reward
// tracker in a time-limited event. It refreshes itself when anything that can
// move a goal changes, at most once per _timeBetweenHudUpdates of real time (a
// refresh asked for sooner waits and runs from the frame update).
//
// What it needs of subsystems not built yet (the event's milestones, the claim
// and end-of-season dialogs, the season title, further refresh sources) comes
// through its rules, installed by the boot; the goals through the
// TrackedGoals port.
//
// Register with RegisterMapTypes; a HUD element of the map screen.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"

class GoalDisplayItem;
class IEventMilestoneList;
class RewardTrackerDisplay;
class SeasonProgressDisplay;
class TrackedGoal;
namespace Engine {
class Animator;
class Button;
}  // namespace Engine

class GoalDisplay : public Engine::SerializableComponent {
public:
    struct Rules {
        // EventService::milestoneList: the running event's milestones.
        std::function<IEventMilestoneList*()> milestoneList;
        // Opens "GoalClaimedDialog" for the goal; the callback runs when it closes.
        std::function<void(std::shared_ptr<TrackedGoal>, std::function<void()>)> openGoalClaimedDialog;
        // Opens "EndSeasonDialog"; the callback runs when it closes.
        std::function<void(std::function<void()>)> openEndSeasonDialog;
        // MapTexts::goalDisplaySeasonTitle ({0}: the season number).
        std::function<std::string()> seasonTitle;
        // Sources the panel refreshes on beside the player's balances, cards,
        // characters and content (the businesses, repeaters, character upgrades).
        std::function<std::vector<Engine::Subscription>(std::function<void()>)> subscribeRefreshSources;
    };
    static Rules& rules();

    GoalDisplay() { SetUpdateEnabled(true); }

    // --- set in the scene ---
    Engine::ComponentReference<Engine::Animator> _goalPanelAnimator;
    Engine::ComponentReference<GoalDisplayItem> _easyGoalItem, _mediumGoalItem, _hardGoalItem;
    Engine::NodeReference _goalPanel;
    Engine::ComponentReference<SeasonProgressDisplay> _seasonProgress;
    Engine::ComponentReference<RewardTrackerDisplay> _rewardTracker;
    float _timeBetweenHudUpdates = 0.2f;

    static void RegisterType();

    void Setup();
    void Cleanup();
    bool isSetup() const { return _isSetup; }
    void UpdateHud();
    void SetGoalActive(bool state);
    GoalDisplayItem* GetGoalDisplayFromData(const TrackedGoal* goalData) const;

    SeasonProgressDisplay* SeasonProgress() const;
    RewardTrackerDisplay* rewardTracker() const;
    Engine::Button* bossFightButton() const;
    bool updateHudWhenPossible() const { return _updateHudWhenPossible; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void UpdateGoals();
    void UpdateGoal(GoalDisplayItem* item, const std::shared_ptr<TrackedGoal>& goal);
    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);

    bool _isSetup = false;
    double _lastHudUpdateTime = -1e300;
    bool _updateHudWhenPossible = false;
    std::vector<Engine::Subscription> _subscriptions;
};
