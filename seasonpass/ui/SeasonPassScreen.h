#pragma once
// SeasonPassScreen: the full-screen view of the running pass (ScreenID
// SeasonPass): its short name and time left, the cards of the active goals,
// the milestone list with its bar, the top prize, the button that offers the
// premium pass (with the lock over the premium track while the player has
// none), and the HUD's premium-currency and liquor bars, borrowed while the
// screen shows and given back when it goes. On entry it scrolls to the active
// milestone; once no story scene or purchase dialog is in the way it opens the
// quest-claim dialog ("GoalClaimOverlay_SeasonPass") for the completed goals
// waiting to be claimed. It leaves destroyed, so every visit builds afresh.
//
// DebugPointAddButton: two buttons that add or take 20 points, for the
// developers; outside development builds it binds nothing and hides them.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "seasonpass/SeasonPassGoalsManager.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "seasonpass/ui/GoalCard.h"
#include "seasonpass/ui/GradientWithPatternController.h"
#include "ui/ScreenBase.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class ChallengeGoalRewardDisplay;
class SeasonPassLootablePoints;
class SeasonPassMilestoneDisplay;
class SeasonPassProgressBar;

// How the screen hands the quest-claim dialog its goals (SeasonPassQuestClaimDialog::Setup) and
// closes it (its close-button handler); the boot fills it with the dialog's own calls.
struct SeasonPassQuestClaimHooks {
    std::function<void(Engine::Component* dialog, const LaneGoals& claims,
                       const std::shared_ptr<const SeasonPassChallengeSettings>& settings,
                       std::function<void()> closed)>
        setUp;
    std::function<void(Engine::Component* dialog)> close;

    static SeasonPassQuestClaimHooks& Get() { return Engine::Wired<SeasonPassQuestClaimHooks>("seasonpass"); }
};

class SeasonPassScreen : public ScreenBase {
public:
    using GoalCard = Challenges::Features::Screens::DaysChallenge::GoalCard;
    static constexpr const char* kQuestClaimDialog = "GoalClaimOverlay_SeasonPass";

    // --- set in the blueprint ---
    Engine::NodeReference _currencyHudTransform;
    Engine::ComponentReference<Engine::RichText> _seasonTimer;
    Engine::ComponentReference<Engine::RichText> _seasonPassNameText;
    int32_t _numberOfLootablePoints = 5;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _lootablePointsBlueprint;
    Engine::NodeReference _lootablePointsSpawnTransform;
    Engine::NodeReference _goalCardContainer;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _goalCardBlueprint;
    Engine::ComponentReference<SeasonPassProgressBar> _progressBar;
    Engine::ComponentReference<Engine::ScrollRect> _rewardsScrollRect;
    Engine::ComponentReference<Engine::Image> _topPrizeLoadableImage;
    Engine::ComponentReference<Engine::Image> _goalBackgroundImage;
    Engine::ComponentReference<Utility::GradientWithPatternController> _backgroundGradient;
    Engine::ComponentReference<Engine::Button> _closeButton;
    Engine::ComponentReference<Engine::Button> _premiumPassButton;
    Engine::NodeReference _activateButtonObject;
    Engine::NodeReference _activeLockerObject;
    // The labels the screen fills from the UI texts.
    Engine::ComponentReference<Engine::RichText> _closeButtonText;
    Engine::ComponentReference<Engine::RichText> _premiumPassButtonText;
    Engine::ComponentReference<Engine::RichText> _goalsTitleText;

    // Builds the screen from the settings (none: the screen stays empty but
    // its way back); forceReset first clears the goal cards.
    void Setup(std::shared_ptr<const IChallengeDataSettings> dataSettings, bool forceReset = false);
    void OnScreenEnter() override;
    void OnScreenExit() override;
    void OnCloseButtonPressed();
    void HandleActivateButtonPressed();
    void UpdateProgressBar();
    void SetupGoalCards();
    void CleanUpGoalDeck();

    ChallengeGoalRewardDisplay* GetGoalRewardDisplay(int32_t index, RewardSettingType track,
                                                     bool isLastReward = false) const;
    SeasonPassMilestoneDisplay* GetMilestoneDisplay(int32_t index, bool isLastReward = false) const;
    SeasonPassMilestoneDisplay* GetActiveMilestoneDisplay() const;
    // Scroll the milestone list; the handle ends when the scroll has.
    Engine::RoutineHandle ScrollToMilestone(int32_t index, float scrollSpeed, bool isLastReward = false,
                                            bool toFeaturedReward = false);
    Engine::RoutineHandle ScrollToActiveMilestone(float duration);
    // The list's vertical position that brings a row at local height y of a
    // parent H high into view: (H + y) / H, within 0..1.
    static float ScrollTarget(float parentHeight, float localY);

    Engine::Node* ActivatePremiumButton() const;
    const std::vector<GoalCard*>& goalCards() const { return _goalCardDeck; }
    SeasonPassLootablePoints* lootablePoints() const { return _lootablePoints.Get(); }
    Engine::Component* questClaimScreen() const { return _questClaimScreen.Get(); }
    bool goalClaimRoutineRunning() const { return _claimRoutineRunning; }
    bool currencyBarsBorrowed() const { return _barsBorrowed; }

    static void RegisterType();

protected:
    void Awake() override;
    void Initialize() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowGoalClaimWindow();
    Engine::Routine ScrollTo(std::function<SeasonPassMilestoneDisplay*()> display, float duration);
    void ShowSeasonPassQuestClaimDialog(const LaneGoals& claims);
    void HandleClaimQuestScreenClosed();
    void HandleTierReached(int32_t tier);
    void UpdatePassActivationButton(bool hasPremium);
    void InitializeGradient();
    void ReparentCurrencyHud();
    void RevertReparentCurrencyHud();
    void UnsubscribeEvents();
    void LoadPicture(const Engine::ComponentReference<Engine::Image>& image, const OptionalText& url);

    std::shared_ptr<const SeasonPassChallengeSettings> _seasonPassSettings;
    std::vector<GoalCard*> _goalCardDeck;
    Engine::Ref<SeasonPassLootablePoints> _lootablePoints;
    Engine::Ref<Engine::Component> _questClaimScreen;
    Engine::RoutineHandle _showGoalClaimerRoutine;
    bool _claimRoutineRunning = false;
    bool _barsBorrowed = false;
    std::vector<Engine::Subscription> _subscriptions;
    Engine::Subscription _closeClick, _premiumClick;
    Engine::TweenHandle _scrollTween;
};

class DebugPointAddButton : public Engine::SerializableComponent {
public:
    static constexpr int32_t kPoints = 20;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> _addButton;
    Engine::ComponentReference<Engine::Button> _removeButton;

    // Binds the buttons in a development build; otherwise binds nothing and hides them.
    void SetUp(bool developmentBuild);
    bool bound() const { return !_clicks.empty(); }

    static void RegisterType();

protected:
    void Awake() override;

private:
    void Add(int32_t points);

    std::vector<Engine::Subscription> _clicks;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
