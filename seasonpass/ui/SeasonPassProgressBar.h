#pragma once
// The season-pass screen's milestone bar: a slider along the list of
// milestone rows. Milestone i pairs the i-th Free reward with the i-th Paid
// one (none past the end of a shorter Paid track: that row shows its Free card
// only). The player's points fill the milestones in order, each taking the
// points it needs on top of the earlier ones; the slider shows how far the
// filling came, each row its two reward cards and a counter, and reaching a
// milestone is stored once in the status record and announced (OnTierReached,
// "seasonMilestoneComplete").
//
// Each row runs a small state machine (Default, Earned, Next, Future) that
// picks its counter's and cards' looks and plays the attract animation when a
// milestone is reached while the screen is open.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Tween.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class ChallengeGoalRewardDisplay;
class SeasonPassMilestoneDisplay;

struct MilestonePoints {
    MilestonePoints() = default;
    MilestonePoints(int32_t current, int32_t required) : CurrentPoints(current), RequiredPoints(required) {}
    int32_t CurrentPoints = 0;
    // What the milestone needs on top of the earlier ones.
    int32_t RequiredPoints = 0;
};

class MilestoneCounterDisplay : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference _nonActiveContainer;
    Engine::NodeReference _activeContainer;
    Engine::NodeReference _earnedBadge;
    Engine::ComponentReference<Engine::Image> _centerImage;
    Engine::ComponentReference<Engine::RichText> _centerText;
    Engine::ComponentReference<Engine::RichText> _lowerText;
    Engine::NodeReference _raysObject;
    Engine::ComponentReference<Engine::Image> _flash;
    Engine::Color _flashColor = Engine::Color::White();

    void UpdateEarnedDisplay(std::shared_ptr<const Engine::Sprite> icon);
    void UpdateActiveDisplay(int32_t progress, int32_t total, std::shared_ptr<const Engine::Sprite> icon);
    void UpdateFutureDisplay(int32_t tier);
    void FlashIcon();
    void PlayAttract();
    int32_t attractsPlayed() const { return _attracts; }

    static void RegisterType();

private:
    int32_t _attracts = 0;
};

class MilestoneDisplayState {
public:
    virtual ~MilestoneDisplayState() = default;
    virtual void EnterState(SeasonPassMilestoneDisplay& display) = 0;
    virtual void ExitState(SeasonPassMilestoneDisplay& display) = 0;
    virtual const char* Name() const = 0;
};

class DefaultMilestoneDisplayState final : public MilestoneDisplayState {
public:
    void EnterState(SeasonPassMilestoneDisplay& display) override;
    void ExitState(SeasonPassMilestoneDisplay&) override {}
    const char* Name() const override { return "Default"; }
};

class EarnedMilestoneDisplayState final : public MilestoneDisplayState {
public:
    explicit EarnedMilestoneDisplayState(bool shouldAnimate = false) : _shouldAnimate(shouldAnimate) {}
    void EnterState(SeasonPassMilestoneDisplay& display) override;
    void ExitState(SeasonPassMilestoneDisplay&) override {}
    const char* Name() const override { return "Earned"; }

private:
    bool _shouldAnimate;
};

class NextMilestoneDisplayState final : public MilestoneDisplayState {
public:
    void EnterState(SeasonPassMilestoneDisplay& display) override;
    void ExitState(SeasonPassMilestoneDisplay& display) override;
    const char* Name() const override { return "Next"; }

private:
    Engine::Subscription _pointsAdded;
};

class FutureMilestoneDisplayState final : public MilestoneDisplayState {
public:
    void EnterState(SeasonPassMilestoneDisplay& display) override;
    void ExitState(SeasonPassMilestoneDisplay& display) override;
    const char* Name() const override { return "Future"; }

private:
    Engine::Subscription _pointsAdded;
};

class SeasonPassMilestoneDisplay : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<ChallengeGoalRewardDisplay> _freeRewardDisplay;
    Engine::ComponentReference<ChallengeGoalRewardDisplay> _premiumRewardDisplay;
    Engine::ComponentReference<MilestoneCounterDisplay> _counterDisplay;

    // The Paid reward may be none (a shorter Paid track): its card hides.
    void Setup(MilestoneRewardPtr freeReward, MilestoneRewardPtr paidReward, int32_t points);
    void TransitionToState(std::unique_ptr<MilestoneDisplayState> state);
    bool IsEarned() const;
    int32_t PointsRequired() const;
    void SetPoints(int32_t points, bool isActiveMilestone = false);
    std::shared_ptr<const Engine::Sprite> SeasonIcon() const;
    void PlayCollectFlash();

    ChallengeGoalRewardDisplay* FreeRewardDisplay() const;
    ChallengeGoalRewardDisplay* PremiumRewardDisplay() const;
    MilestoneCounterDisplay* CounterDisplay() const { return _counterDisplay.Get(); }
    int32_t pointsEarned() const { return _pointsEarned; }
    int32_t Tier() const { return _tier; }
    bool IsActiveTier() const { return _isActiveTier; }
    // The state's name ("Default", "Earned", "Next", "Future"); empty before Setup.
    std::string StateName() const { return _currentState ? _currentState->Name() : std::string(); }
    Engine::Subscribable<>& OnPointsAdded() { return _onPointsAdded; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<MilestoneDisplayState> _currentState;
    MilestoneRewardPtr _freeReward, _premiumReward;
    int32_t _pointsEarned = 0;
    int32_t _tier = 0;
    bool _isActiveTier = false;
    Engine::Event<> _onPointsAdded;
};

class SeasonPassProgressBar : public Engine::SerializableComponent {
public:
    static constexpr int32_t TOTAL_POINTS_PER_MILESTONE = 175;

    // Raised with the milestone's index when it is reached for the first time.
    static Engine::Subscribable<int32_t>& OnTierReached() { return Hub().tierReached; }

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Slider> _progressSlider;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _displayBlueprint;
    Engine::NodeReference _challengeGoalDisplayParent;
    // The distance between two rows' centres: the bar, laid down the list from
    // the first row's centre, is as long as the rows it joins. 0: the bar keeps
    // the blueprint's length and direction.
    float _rowSpacing = 0;

    void Setup(std::vector<MilestoneRewardPtr> freeRewards, std::vector<MilestoneRewardPtr> paidRewards);
    void HandlePointsChanged();
    void ReSetupMilestonDisplay();
    SeasonPassMilestoneDisplay* GetActiveMilestone() const;
    SeasonPassMilestoneDisplay* GetMilestoneDisplay(int32_t index, bool isLastReward = false) const;
    ChallengeGoalRewardDisplay* GetGoalRewardDisplay(int32_t index, RewardSettingType track,
                                                     bool isLastReward = false) const;

    void DistributePoints();
    void UpdateDisplayedPoints();
    float CalculateMaxSliderValue() const;
    float CalculateCurrentSliderValue() const;
    const std::vector<MilestonePoints>& milestonePoints() const { return _milestonePoints; }
    const std::vector<SeasonPassMilestoneDisplay*>& milestoneDisplays() const { return _milestoneDisplays; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    struct Table {
        Engine::Event<int32_t> tierReached;
    };
    static Table& Hub() { return Engine::Wired<Table>("seasonpass"); }
    MilestoneRewardPtr PaidAt(size_t index) const;
    void SendNewMilestoneEvents(int32_t index);
    void SetupMilestoneDisplays();
    void LayBarAlongRows();

    std::vector<SeasonPassMilestoneDisplay*> _milestoneDisplays;
    std::vector<MilestoneRewardPtr> _freeRewards, _premiumRewards;
    std::vector<MilestonePoints> _milestonePoints;
    std::string _seasonPassId;
    Engine::TweenHandle _sliderTween;
    Engine::Subscription _premiumStatusChange;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
