#pragma once
// SeasonPassQuestClaimDialog ("GoalClaimOverlay_SeasonPass"): lists every
// completed goal waiting to be claimed as a goal card shown complete, with
// the season-pass points they give together, and claims them all with one
// tap (the claim button works once the cards are ready, and only once). The
// season-pass screen opens it and rebuilds its cards when it closes after the
// claim; closing it any other way claims nothing.
//
// SeasonPassQuestClaimCard is the dialog's own goal card (the shipped one):
// the goal's description and its target reached. A card blueprint without it
// is set up by SeasonPassUiHooks::setUpGoalCard.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "seasonpass/SeasonPassGoalsManager.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "ui/ports/DialogBase.h"

namespace Engine {
class Button;
class HorizontalLayoutGroup;
class Image;
class RichText;
class ScrollRect;
}  // namespace Engine

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassQuestClaimCard : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _descriptionText, _progressText;

    void Setup(ChallengeGoals::IChallengeGoal& goal);
    static void RegisterType();
};

class SeasonPassQuestClaimDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "GoalClaimOverlay_SeasonPass";
    static constexpr int32_t kScrollLeftMargin = 108;

    // --- set in the blueprint ---
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _goalCardBlueprint;
    Engine::NodeReference _goalContainer;
    Engine::ComponentReference<Engine::ScrollRect> _scrollRect;
    Engine::ComponentReference<Engine::RichText> _pointsEarnedText;
    Engine::ComponentReference<Engine::Button> _claimButton;
    Engine::ComponentReference<Engine::HorizontalLayoutGroup> _questGroup;
    int32_t numberItemsToBeScrollable = 3;
    float _gradientTransparency = 0.8f;
    Engine::NodeReference _backgroundGradient;

    static void RegisterType();

    // The goals to claim, the pass's settings (for the background) and what runs after the claim.
    void Setup(LaneGoals goals, std::shared_ptr<const IChallengeDataSettings> settings,
               std::function<void()> onScreenClosed);
    void HandleClaimTapped();

    int32_t totalPoints() const { return _totalPoints; }
    bool claimReady() const { return _claimReady; }
    bool scrollable() const { return _scrollable; }
    // A goal's season-pass points: each points reward rounded to the nearest, halves to even.
    static int64_t PointsOf(const ChallengeGoals::IChallengeGoal& goal);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Async<> SetupCards(Engine::CancellationToken token);
    Engine::Async<> InitializeGradient(std::shared_ptr<const SeasonPassChallengeSettings> settings);
    void SetupAsScrollable(bool scrollable);

    LaneGoals _completedGoals;
    std::function<void()> _onScreenClosed;
    int32_t _totalPoints = 0;
    bool _claimReady = false;
    bool _claimed = false;
    bool _scrollable = false;
    Engine::CancellationTokenSource _lifetime;
    std::vector<Engine::Subscription> _clicks;
};

// SeasonPassFTUEDialog ("SeasonPassFTUEDialog"): the first-time introduction
// of a pass, with its gradient, its exclusive reward picture, a description and
// the pass's long name. Both of its buttons close it.
class SeasonPassFTUEDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "SeasonPassFTUEDialog";

    Engine::NodeReference _backgroundGradient;
    Engine::ComponentReference<Engine::Image> _exclusiveRewardImage;
    Engine::ComponentReference<Engine::Button> _closeButton, _greenButton;
    Engine::ComponentReference<Engine::RichText> _descriptionText, _endText;

    static void RegisterType();
    void Setup();

protected:
    void Awake() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    Engine::Async<> SetGradient(std::shared_ptr<const SeasonPassChallengeSettings> settings);
    Engine::Async<> LoadImage(std::string url, Engine::CancellationToken token);

    std::shared_ptr<const SeasonPassChallengeSettings> _seasonPassChallengeSettings;
    Engine::CancellationTokenSource _lifetime;
    std::vector<Engine::Subscription> _clicks;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
