#pragma once
// GoalCard: the view of one season-pass goal: its lane's tab, its text, a
// progress bar with "progress/target", the rewards it gives (a GoalRewardUI
// each) and, below them, the completed look, the quest goal's place in its
// chain ("2 of 5"), or the daily lanes' countdown to the next reset. The card
// follows the goal's progress while it lives and hides itself once the goal is
// completed; the default goal's card shows the completed look while a counted
// completion waits to be claimed, and stays.
//
// GoalRewardUI: one reward of a goal: its icon and its amount.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Slider.h"
#include "rewards/records/Reward.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/ChallengeEnums.h"

namespace Features::Widgets {
class TimerWidget;
}

namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::DaysChallenge {

class GoalRewardUI : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _image;
    Engine::ComponentReference<Engine::RichText> _quantityText;

    // The icon, and the quantity as a plain decimal number.
    void Initialize(std::shared_ptr<const Engine::Sprite> picture, double quantity);

    static void RegisterType();
};

class GoalCard : public Engine::SerializableComponent {
public:
    using ChallengeGoalPtr = ChallengeGoals::ChallengeGoalPtr;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _goalTypeText;
    Engine::ComponentReference<Engine::Image> _goalTypeBackground;
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::Slider> _progressSlider;
    Engine::ComponentReference<Engine::RichText> _progressText;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _rewardBlueprint;
    Engine::NodeReference _rewardContainer;
    Engine::NodeReference _questInfoContainer;
    Engine::ComponentReference<Engine::RichText> _questInfoText;
    // The countdown's text; the card counts it down with a timer widget of its own.
    Engine::ComponentReference<Engine::RichText> _timerWidget;
    Engine::NodeReference _completedContainer;

    // Shows the goal of the lane and follows it; a second call with the same
    // goal keeps its reward displays and one subscription.
    void Initialize(ChallengeGoalType lane, ChallengeGoalPtr goal);
    // The claim dialog's look: the bar full and "target/target"; no more updates.
    void SetProgressComplete();
    void Cleanup();
    void HandleGoalProgressUpdated(ChallengeGoals::IChallengeGoal& goal);

    const ChallengeGoalPtr& goal() const { return _challengeGoal; }
    ChallengeGoalType lane() const { return _challengeGoalType; }
    const std::vector<GoalRewardUI*>& rewardDisplays() const { return goalRewardsUI; }
    double currentProgress() const { return _currentProgress; }
    ::Features::Widgets::TimerWidget* timer() const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetProgressBar(double target);
    void SetProgressText(double progress, double target);
    void SetSubText();
    void SetTabColour();
    void AddRewardDisplays();

    ChallengeGoalPtr _challengeGoal;
    std::vector<::Features::Crates::Reward> goalRewards;
    std::vector<GoalRewardUI*> goalRewardsUI;
    double _currentProgress = 0;
    std::string _goalID;
    ChallengeGoalType _challengeGoalType = ChallengeGoalType::Default;
    Engine::Subscription _progressSubscription;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::DaysChallenge
