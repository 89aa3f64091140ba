#pragma once
// GoalDisplayItem: one tracked goal in the map's goal panel: its requirement,
// icon, progress bar and text, its reward, and the claim button once it can be
// claimed. A claim interrupts the running loot presentations and opens the
// claim dialog (through GoalDisplay's rules), where the claim itself happens.
//
// Register with RegisterMapTypes.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"

class ProgressBar;
class TrackedGoal;
namespace Engine {
class Animator;
class Button;
class Image;
class RichText;
}  // namespace Engine

class GoalDisplayItem : public Engine::SerializableComponent {
public:
    // --- set in the scene ---
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::Image> _goalIcon, _rewardIcon, _unclaimedGoalBacking;
    Engine::ComponentReference<ProgressBar> _progressBar;
    Engine::ComponentReference<Engine::RichText> _progressText;
    Engine::ComponentReference<Engine::Button> _claimButton;
    Engine::ComponentReference<Engine::Image> _claimButtonRewardIcon;
    Engine::ComponentReference<Engine::Animator> _animator;

    static void RegisterType();

    // The progress text: current "/" required, short form.
    static std::string ProgressText(double current, double required);

    void Setup(std::shared_ptr<TrackedGoal> goal);
    void Clear() { _goalTargetData.reset(); }
    void SetState(const std::string& trigger);
    void Refresh();
    void HandleClaimButtonPressed();

    ProgressBar* progressBar() const;
    Engine::RichText* progressText() const;
    Engine::Button* claimButton() const;
    const std::shared_ptr<TrackedGoal>& goalTargetData() const { return _goalTargetData; }

protected:
    void Awake() override;

private:
    std::shared_ptr<TrackedGoal> _goalTargetData;
    Engine::Subscription _claimClick;
};
