/*
 * Runs the season-pass screen with its goal cards, reward track, borrowed currency bars and claim
 * dialog, plus two developer buttons that change the points. Awake checks the parts and adds the
 * widgets that Setup later looks up, so it has to run first. Setup fills the screen, subscribes to
 * the events that refresh the cards, the track and the premium button, and starts a routine that
 * opens the claim dialog once nothing else is in the way. When that dialog reports a claim, the
 * cards are rebuilt from the controller's list. Leaving the screen returns the bars and drops the
 * event subscriptions.
 */
#include "seasonpass/ui/SeasonPassScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/Debug.h"
#include "core/ui/LoadableImageWidget.h"
#include "core/ui/TimerWidget.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassLootablePoints.h"
#include "seasonpass/ui/SeasonPassProgressBar.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassScreenTexts.h"
#include "seasonpass/ui/SeasonPassScreenUtility.h"
#include "ui/ConfiguredSounds.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

using ChallengeGoals::ChallengeGoalState;
using Core::Debug;

#if defined(MOORFIELD_DEV)
// Fixed at compile time by MOORFIELD_DEV. DebugPointAddButton::Awake uses it to choose between
// working and hidden buttons.
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

// Null when no source of texts is set; SetLabel passes that on to SeasonPassScreenTexts::Text.
const UILocalizationSettings* Texts() {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    return sources.texts ? sources.texts() : nullptr;
}

// A key that yields no text leaves the label with what it already shows, so a missing translation
// does not blank it.
void SetLabel(const Engine::ComponentReference<Engine::RichText>& label, UiTextKey key) {
    Engine::RichText* text = label.Get();
    const std::string shown = SeasonPassScreenTexts::Text(Texts(), key);
    if (text != nullptr && !shown.empty())
        text->SetText(shown);
}

// The state is read as a set of bits, so a goal counts as completed even if other bits are set
// beside Completed. A goal without progress counts as not completed.
bool HasCompletedBit(const ChallengeGoals::IChallengeGoal& goal) {
    const ChallengeGoals::IChallengeGoalProgress* progress = goal.GoalProgress();
    return progress != nullptr && (int32_t(progress->State()) & int32_t(ChallengeGoalState::Completed)) != 0;
}

}  // namespace

// --- SeasonPassScreen ---

void SeasonPassScreen::Awake() {
    // Pairs each name with a presence test so that one loop can report every missing part. The
    // three label texts set further down are not in the table: SetLabel accepts a label that is
    // not there. For the two blueprints only the path is tested, not the asset.
    const struct {
        const char* name;
        bool present;
    } parts[] = {{"_currencyHudTransform", _currencyHudTransform.Get() != nullptr},
                 {"_seasonTimer", _seasonTimer.Get() != nullptr},
                 {"_seasonPassNameText", _seasonPassNameText.Get() != nullptr},
                 {"_lootablePointsBlueprint", _lootablePointsBlueprint.IsAssetPathAssigned()},
                 {"_lootablePointsSpawnTransform", _lootablePointsSpawnTransform.Get() != nullptr},
                 {"_goalCardContainer", _goalCardContainer.Get() != nullptr},
                 {"_goalCardBlueprint", _goalCardBlueprint.IsAssetPathAssigned()},
                 {"_progressBar", _progressBar.Get() != nullptr},
                 {"_rewardsScrollRect", _rewardsScrollRect.Get() != nullptr},
                 {"_topPrizeLoadableImage", _topPrizeLoadableImage.Get() != nullptr},
                 {"_goalBackgroundImage", _goalBackgroundImage.Get() != nullptr},
                 {"_backgroundGradient", _backgroundGradient.Get() != nullptr},
                 {"_closeButton", _closeButton.Get() != nullptr},
                 {"_premiumPassButton", _premiumPassButton.Get() != nullptr},
                 {"_activateButtonObject", _activateButtonObject.Get() != nullptr},
                 {"_activeLockerObject", _activeLockerObject.Get() != nullptr}};
    for (const auto& part : parts)
        if (!part.present)
            Debug::LogError(std::string(part.name) + " is null. Please assign " + part.name + " to " +
                            node()->name() + ".");
    // The timer and picture widgets are added at run time. Setup and LoadPicture find them with
    // GetComponent and skip that part if they are missing, so without this step the screen shows
    // neither countdown nor pictures.
    if (Engine::RichText* text = _seasonTimer.Get())
        text->node()->AddComponent<::Features::Widgets::TimerWidget>()->_timerText = text;
    for (const Engine::ComponentReference<Engine::Image>* image :
         {&_topPrizeLoadableImage, &_goalBackgroundImage})
        if (Engine::Image* shown = image->Get())
            shown->node()->AddComponent<::Features::Dialogs::LoadableImageWidget>()->_loadableImage = shown;
    SetLabel(_closeButtonText, SeasonPassScreenTexts::seasonPassScreenBackButton);
    SetLabel(_premiumPassButtonText, SeasonPassScreenTexts::seasonPassScreenPremiumButton);
    SetLabel(_goalsTitleText, SeasonPassScreenTexts::seasonPassScreenGoalsTitle);
    // The two click subscriptions have members of their own instead of a place in _subscriptions,
    // because OnScreenExit empties that list while the buttons keep their handlers until
    // OnDestroy.
    const Engine::Ref<SeasonPassScreen> self(this);
    if (Engine::Button* close = _closeButton.Get())
        _closeClick = close->onClick.Subscribe([self] {
            if (SeasonPassScreen* screen = self.Get())
                screen->OnCloseButtonPressed();
        });
    if (Engine::Button* premium = _premiumPassButton.Get())
        _premiumClick = premium->onClick.Subscribe([self] {
            if (SeasonPassScreen* screen = self.Get())
                screen->HandleActivateButtonPressed();
        });
}

// Opens the screen on the current pass. Without a controller no reset is forced.
void SeasonPassScreen::Initialize() {
    const SeasonPassController* controller = SeasonPassScreenSources::Get().Controller();
    Setup(SeasonPassSources::Get().Settings(), controller != nullptr && controller->NeedForceReset);
}

// Also copes with missing settings: the name is then empty, the gradient is left alone and the
// reward track is not set up, while the cards, the bars and the premium button still are.
void SeasonPassScreen::Setup(std::shared_ptr<const IChallengeDataSettings> dataSettings, bool forceReset) {
    // Settings of another type give null here, just as if no pass were running.
    _seasonPassSettings = std::dynamic_pointer_cast<const SeasonPassChallengeSettings>(dataSettings);
    SeasonPassController* controller = SeasonPassScreenSources::Get().Controller();
    if (!_seasonPassSettings)
        Debug::LogWarning("#SeasonPass# The season-pass screen was opened without a running pass");

    // Finds the widget that Awake added. Without a controller it gets a default time span, and the
    // callback it is given does nothing.
    if (::Features::Widgets::TimerWidget* timer =
            _seasonTimer.Get() != nullptr
                ? _seasonTimer.Get()->node()->GetComponent<::Features::Widgets::TimerWidget>()
                : nullptr)
        timer->Setup(
            controller != nullptr ? controller->GetTimeLeftInSeason() : Engine::TimeSpan(), [] {}, false);
    if (Engine::RichText* name = _seasonPassNameText.Get())
        name->SetText(_seasonPassSettings ? _seasonPassSettings->ShortName.value_or("") : std::string());
    LoadPicture(_topPrizeLoadableImage,
                _seasonPassSettings ? _seasonPassSettings->FeaturedRewardURL() : OptionalText());
    LoadPicture(_goalBackgroundImage,
                _seasonPassSettings ? _seasonPassSettings->MainBGImageURL : OptionalText());
    InitializeGradient();

    // The flag stops a further Setup from starting a second routine, and so a second claim dialog,
    // while the first is still waiting.
    if (!_claimRoutineRunning) {
        // Set before the routine starts: the routine clears the flag itself, and setting it
        // afterwards could undo that and block later routines.
        _claimRoutineRunning = true;
        _showGoalClaimerRoutine = StartRoutine(ShowGoalClaimWindow());
    }
    if (forceReset)
        CleanUpGoalDeck();
    SetupGoalCards();

    if (_seasonPassSettings) {
        const MilestoneTracks& tracks = _seasonPassSettings->ChallengeProgressBarRewards();
        // A track the document left out reads as an empty one: a missing Paid
        // track leaves the rows their Free cards, a missing Free track no rows.
        if (!tracks.Contains(std::string(RewardSettingTypeName(RewardSettingType::Free))) ||
            !tracks.Contains(std::string(RewardSettingTypeName(RewardSettingType::Paid))))
            Debug::LogException(std::runtime_error("#SeasonPass# Rewards are missing"));
        const Engine::Ref<SeasonPassScreen> self(this);
        // Subscribed before the bar is set up, so that a tier announced during its Setup already
        // reaches this screen.
        _subscriptions.push_back(SeasonPassProgressBar::OnTierReached().Subscribe([self](int32_t tier) {
            if (SeasonPassScreen* screen = self.Get())
                screen->HandleTierReached(tier);
        }));
        if (SeasonPassProgressBar* bar = _progressBar.Get())
            bar->Setup(_seasonPassSettings->TrackRewards(RewardSettingType::Free),
                       _seasonPassSettings->TrackRewards(RewardSettingType::Paid));
    }

    ReparentCurrencyHud();

    // Made ahead of time and kept hidden; opening the claim dialog switches the points on.
    if (const std::shared_ptr<Engine::Blueprint> blueprint =
            _lootablePointsBlueprint.IsAssetPathAssigned() ? _lootablePointsBlueprint.asset() : nullptr) {
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, node(), &error);
        auto* points = made != nullptr ? made->GetComponent<SeasonPassLootablePoints>() : nullptr;
        if (points != nullptr) {
            // Initialised while the node is still active, and hidden only after that.
            points->Initialize(_numberOfLootablePoints, _lootablePointsSpawnTransform.Get(), this);
            _lootablePoints = Engine::Ref<SeasonPassLootablePoints>(points);
            made->SetActive(false);
        } else if (made != nullptr) {
            // A blueprint without the component is of no use here, and its node would otherwise
            // stay on the screen.
            Engine::Node::Destroy(made);
        }
    }

    // Sets the state as it stands now; the subscription below handles later changes.
    UpdatePassActivationButton(SeasonPassUtility::HasPremiumPass());
    const Engine::Ref<SeasonPassScreen> self(this);
    _subscriptions.push_back(SeasonPassEvents::OnPremiumStatusChange().Subscribe([self](bool hasPremium) {
        if (SeasonPassScreen* screen = self.Get())
            screen->UpdatePassActivationButton(hasPremium);
    }));
    // Without a controller, or when it offers no such event, the cards are rebuilt only by Setup
    // and after a claim. The handler ignores the list it is given, because SetupGoalCards asks the
    // controller for the current one.
    if (controller != nullptr)
        if (Engine::Subscribable<const LaneGoals&>* changed = controller->ActiveGoalsChanged())
            _subscriptions.push_back(changed->Subscribe([self](const LaneGoals&) {
                if (SeasonPassScreen* screen = self.Get())
                    screen->SetupGoalCards();
            }));
    _subscriptions.push_back(SeasonPassEvents::OnMilestoneDataUpdated().Subscribe([self] {
        if (SeasonPassScreen* screen = self.Get())
            if (SeasonPassProgressBar* bar = screen->_progressBar.Get())
                bar->ReSetupMilestonDisplay();
    }));
    // Comes last, when the goals have been laid out: opening the screen counts as having seen
    // them.
    if (controller != nullptr)
        controller->ResetUnseenGoalsCount();
}

// Works through the widget that Awake puts on the image's node. An absent address is handed over
// as an empty string, so the widget is told about it instead of being skipped.
void SeasonPassScreen::LoadPicture(const Engine::ComponentReference<Engine::Image>& image,
                                   const OptionalText& url) {
    Engine::Image* shown = image.Get();
    auto* widget =
        shown != nullptr ? shown->node()->GetComponent<::Features::Dialogs::LoadableImageWidget>() : nullptr;
    if (widget != nullptr)
        widget->Initialize(url.value_or(""), nullptr, nullptr, true);
}

// Rebuilds the whole deck instead of updating single cards. Setup, the goals-changed event and a
// finished claim all come through here.
void SeasonPassScreen::SetupGoalCards() {
    SeasonPassController* controller = SeasonPassScreenSources::Get().Controller();
    // Held as a list of its own, so the loop is not disturbed if the controller's goals change
    // while cards are being made. Without a controller it is empty and the deck ends up empty.
    const LaneGoals goals = controller != nullptr ? controller->GetActiveGoals() : LaneGoals();
    // Done before the checks below, so old cards disappear even when no new ones can be made.
    CleanUpGoalDeck();
    Engine::Node* container = _goalCardContainer.Get();
    const std::shared_ptr<Engine::Blueprint> blueprint =
        _goalCardBlueprint.IsAssetPathAssigned() ? _goalCardBlueprint.asset() : nullptr;
    if (container == nullptr || !blueprint) {
        // Missing parts are an error only when there are goals that needed them.
        if (!goals.empty())
            Debug::LogError("#SeasonPass# The goal cards have no container or no blueprint");
        return;
    }
    for (const LaneGoal& pair : goals) {
        if (!pair.second)
            continue;
        // Default goals always show; daily and quest goals only while in progress.
        if (pair.first != ChallengeGoalType::Default && HasCompletedBit(*pair.second))
            continue;
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, container, &error);
        GoalCard* card = made != nullptr ? made->GetComponent<GoalCard>() : nullptr;
        // Covers both a failed instantiation and a node without a GoalCard. The stray node is
        // destroyed, and the other goals still get their cards.
        if (card == nullptr) {
            Debug::LogError("#SeasonPass# The goal card blueprint made no card " + error);
            if (made != nullptr)
                Engine::Node::Destroy(made);
            continue;
        }
        // The deck holds plain pointers into the container's nodes, so whatever destroys those
        // nodes must also clear the deck, as CleanUpGoalDeck does.
        _goalCardDeck.push_back(card);
        card->Initialize(pair.first, pair.second);
    }
}

// Removes every child of the container, including any that is not in the deck, and then forgets
// the deck's pointers.
void SeasonPassScreen::CleanUpGoalDeck() {
    if (Engine::Node* container = _goalCardContainer.Get())
        for (Engine::Node* child : container->children()) {
            // Gone from the layout at once; destroyed at the frame's end.
            child->SetActive(false);
            Engine::Node::Destroy(child);
        }
    _goalCardDeck.clear();
    // The reset is now done, so the request is withdrawn; otherwise the next Initialize would ask
    // for it again.
    if (SeasonPassController* controller = SeasonPassScreenSources::Get().Controller())
        controller->NeedForceReset = false;
}

// Waits for a quiet moment, collects what can be claimed and opens the dialog if there is
// anything. Setup starts it, and it ends after one pass.
Engine::Routine SeasonPassScreen::ShowGoalClaimWindow() {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    // All three must hold at the same moment: no plot dialog, no purchase dialog, and this screen
    // in front. Otherwise the claim dialog would cover something the player is busy with.
    co_yield Engine::WaitForCondition{[&sources] {
        return !SeasonPassScreenSources::Ask(sources.isPlotPointDialogOpen) &&
               !SeasonPassScreenSources::Ask(sources.isPurchaseDialogOpen) &&
               sources.CurrentScreen() == ScreenID::SeasonPass;
    }};
    // Gathered only after the wait, so goals completed in the meantime are included. The unclaimed
    // tasks come first and the completed default goals follow.
    LaneGoals claims;
    if (SeasonPassController* controller = sources.Controller()) {
        claims = controller->GetUnclaimedTasks();
        const LaneGoals defaults = controller->GetAllCompletedDefaultGoals();
        claims.insert(claims.end(), defaults.begin(), defaults.end());
    }
    // Cleared even when there is nothing to claim, so that a later Setup can start the routine
    // again.
    _claimRoutineRunning = false;
    if (!claims.empty())
        ShowSeasonPassQuestClaimDialog(claims);
}

// Opens the dialog by name through the screen's sources and fills it through
// SeasonPassQuestClaimHooks, so this code needs no knowledge of the dialog's class.
void SeasonPassScreen::ShowSeasonPassQuestClaimDialog(const LaneGoals& claims) {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    const SeasonPassQuestClaimHooks& dialog = SeasonPassQuestClaimHooks::Get();
    // All of these are needed before anything is changed, so a dialog that is already open stays
    // open when a new one cannot be shown.
    if (!sources.hasDialog || !sources.hasDialog(kQuestClaimDialog) || !sources.showDialog) {
        Debug::LogWarning(std::string("#SeasonPass# No ") + kQuestClaimDialog + " to claim the goals with");
        return;
    }
    // Only one claim dialog is kept at a time. The reference is dropped before the close hook
    // runs, so code called from there no longer sees the old dialog as open.
    if (Engine::Component* open = _questClaimScreen.Get()) {
        _questClaimScreen = Engine::Ref<Engine::Component>();
        if (dialog.close)
            dialog.close(open);
    }
    const Engine::Ref<SeasonPassScreen> self(this);
    // The claims are copied into the callback because it may run after this method has returned,
    // when the caller's list no longer exists.
    sources.showDialog(
        kQuestClaimDialog,
        [self, claims](Engine::Component* opened) {
            // The screen may have been left before the dialog opened, so both are tested.
            SeasonPassScreen* screen = self.Get();
            if (screen == nullptr || opened == nullptr)
                return;
            // Duration 0 makes the track jump to the active row instead of gliding behind the
            // dialog. ScrollTo still makes its short wait first.
            screen->ScrollToActiveMilestone(0);
            // Stored before the set-up hook runs. If the dialog finishes during set-up,
            // HandleClaimQuestScreenClosed clears the reference, and storing it afterwards would
            // bring back a closed dialog.
            screen->_questClaimScreen = Engine::Ref<Engine::Component>(opened);
            // A separate reference to the dialog, needed below because the screen that also holds
            // one may be gone after the set-up.
            const Engine::Ref<Engine::Component> held(opened);
            const SeasonPassQuestClaimHooks& hooks = SeasonPassQuestClaimHooks::Get();
            if (hooks.setUp)
                hooks.setUp(opened, claims, screen->_seasonPassSettings, [self] {
                    if (SeasonPassScreen* open = self.Get())
                        open->HandleClaimQuestScreenClosed();
                });
            // The set-up may have closed the dialog or taken the screen down.
            if (SeasonPassScreen* still = self.Get())
                if (SeasonPassLootablePoints* points = still->_lootablePoints.Get())
                    points->node()->SetActive(true);
            // Shown last, when its contents are in place, and even if the screen itself has gone.
            if (Engine::Component* shown = held.Get())
                shown->node()->SetActive(true);
        },
        [] { Debug::LogWarning(std::string("#SeasonPass# ") + kQuestClaimDialog + " did not open"); });
}

// Runs as the dialog's callback after a claim. Claimed goals may have left the controller's list,
// so the deck is built anew.
void SeasonPassScreen::HandleClaimQuestScreenClosed() {
    _questClaimScreen = Engine::Ref<Engine::Component>();
    SetupGoalCards();
}

// The reminder is offered for each tier reached, while the completion event is sent only when the
// tier equals the last milestone index.
void SeasonPassScreen::HandleTierReached(int32_t tier) {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (sources.showPurchaseReminder)
        sources.showPurchaseReminder(tier);
    if (tier == SeasonPassUtility::GetLastMilestoneIndex())
        SeasonPassScreenUtility::SentSeasonPassCompleteTelvarEvent();
}

// The locker, the activate object and the button's interactable state all follow the same flag, so
// they must be changed together. Owning the premium pass hides the first two and disables the
// third.
void SeasonPassScreen::UpdatePassActivationButton(bool hasPremium) {
    if (Engine::Node* locker = _activeLockerObject.Get())
        locker->SetActive(!hasPremium);
    if (Engine::Node* activate = _activateButtonObject.Get())
        activate->SetActive(!hasPremium);
    if (Engine::Button* premium = _premiumPassButton.Get())
        premium->SetInteractable(!hasPremium);
}

// Reads all values from the settings first and applies them together once the pattern picture is
// there or known to be missing.
void SeasonPassScreen::InitializeGradient() {
    if (!_seasonPassSettings || _backgroundGradient.Get() == nullptr)
        return;
    Utility::GradientWithPatternController* gradient = _backgroundGradient.Get();
    // The gradient's present colours go along with the configured ones, so they have to be read
    // before Initialize replaces them.
    const Engine::Color first =
        SeasonPassUtility::GetColor(_seasonPassSettings->GradientColor1, gradient->ColorA());
    const Engine::Color second =
        SeasonPassUtility::GetColor(_seasonPassSettings->GradientColor2, gradient->ColorB());
    Engine::Color overlay = SeasonPassUtility::GetColor(_seasonPassSettings->GradientOverlayColor);
    // Brings the configured alpha into range: 1.5 becomes 1 and -0.2 becomes 0.
    overlay.a = std::clamp(_seasonPassSettings->GradientOverlayAlpha, 0.0f, 1.0f);
    const float scale = _seasonPassSettings->BackgroundImagePatternScale;
    const Engine::Ref<Utility::GradientWithPatternController> held(gradient);
    // Holds copies of the values and a Ref to the gradient, not the screen, so a picture that
    // arrives after the screen is gone does no harm.
    const auto apply = [held, first, second, scale,
                        overlay](std::shared_ptr<const Engine::Texture2D> pattern) {
        if (Utility::GradientWithPatternController* alive = held.Get())
            alive->Initialize(first, second, std::move(pattern), scale, overlay, 0);
    };
    const std::string url = _seasonPassSettings->BackgroundImagePatternUrl.value_or("");
    const auto& pictures = ::Features::Dialogs::LoadableImageWidget::pictureSource();
    // With no pattern address or no picture source there is nothing to wait for, so the plain
    // gradient is applied at once.
    if (url.empty() || !pictures) {
        apply(nullptr);
        return;
    }
    // A null picture and a failed request both end in the gradient without a pattern, so the
    // colours appear either way.
    pictures(
        url,
        [apply](const ::Features::Dialogs::LoadableImageWidget::Picture& picture, const std::string&) {
            apply(picture ? picture->texture() : nullptr);
        },
        [apply] { apply(nullptr); }, false);
}

// Moves the shared currency bars onto this screen and notes the loan, so that they are given back
// only if they were really taken.
void SeasonPassScreen::ReparentCurrencyHud() {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (sources.borrowCurrencyBars && _currencyHudTransform.Get() != nullptr) {
        sources.borrowCurrencyBars(_currencyHudTransform.Get());
        _barsBorrowed = true;
    }
}

void SeasonPassScreen::RevertReparentCurrencyHud() {
    if (!_barsBorrowed)
        return;
    // Cleared before the bars are handed back. OnScreenExit and OnDestroy both call this method,
    // and the flag lets only the first of them return the bars.
    _barsBorrowed = false;
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (sources.returnCurrencyBars)
        sources.returnCurrencyBars();
}

// Scrolls to the active row with a visible movement of 0.5, unlike the jump made when the claim
// dialog opens.
void SeasonPassScreen::OnScreenEnter() {
    ScreenBase::OnScreenEnter();
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (sources.hideHud)
        sources.hideHud();
    ScrollToActiveMilestone(0.5f);
}

// Taking the screen down comes last because it may destroy this object. The bars and the
// subscriptions are dealt with first, and no member is used afterwards.
void SeasonPassScreen::OnScreenExit() {
    ScreenBase::OnScreenExit();
    RevertReparentCurrencyHud();
    UnsubscribeEvents();
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (sources.destroySeasonPassScreen)
        sources.destroySeasonPassScreen();
}

// Covers what Setup subscribed; the two button clicks from Awake are held separately.
void SeasonPassScreen::UnsubscribeEvents() {
    _subscriptions.clear();
}

// Repeats the bar and event clean-up from OnScreenExit for a screen that is destroyed without
// being left first. Both steps are harmless the second time.
void SeasonPassScreen::OnDestroy() {
    StopAllRoutines();
    // The stopped routine can no longer clear this itself.
    _claimRoutineRunning = false;
    // The tween is killed explicitly, since it is held by its own handle and not by the routines
    // stopped above.
    _scrollTween.Kill();
    RevertReparentCurrencyHud();
    UnsubscribeEvents();
    _closeClick.Reset();
    _premiumClick.Reset();
}

// Only asks for the map screen. Returning the bars and dropping the events is left to
// OnScreenExit.
void SeasonPassScreen::OnCloseButtonPressed() {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (sources.showScreen)
        sources.showScreen(ScreenID::Map);
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
}

void SeasonPassScreen::HandleActivateButtonPressed() {
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    // Asked again at the tap instead of relying on the button's state, so a player who already has
    // the pass is not offered it again. The sound plays in either case.
    if (sources.openPurchaseDialog && !SeasonPassUtility::HasPremiumPass())
        sources.openPurchaseDialog();
}

// Lets DebugPointAddButton::Add refresh the bar right after it has changed the points.
void SeasonPassScreen::UpdateProgressBar() {
    if (SeasonPassProgressBar* bar = _progressBar.Get())
        bar->HandlePointsChanged();
}

// This and the two look-ups below return null when there is no bar, so callers must test the
// result, as ScrollTo does.
ChallengeGoalRewardDisplay* SeasonPassScreen::GetGoalRewardDisplay(int32_t index, RewardSettingType track,
                                                                   bool isLastReward) const {
    const SeasonPassProgressBar* bar = _progressBar.Get();
    return bar != nullptr ? bar->GetGoalRewardDisplay(index, track, isLastReward) : nullptr;
}

SeasonPassMilestoneDisplay* SeasonPassScreen::GetMilestoneDisplay(int32_t index, bool isLastReward) const {
    const SeasonPassProgressBar* bar = _progressBar.Get();
    return bar != nullptr ? bar->GetMilestoneDisplay(index, isLastReward) : nullptr;
}

SeasonPassMilestoneDisplay* SeasonPassScreen::GetActiveMilestoneDisplay() const {
    const SeasonPassProgressBar* bar = _progressBar.Get();
    return bar != nullptr ? bar->GetActiveMilestone() : nullptr;
}

// Turns a row's position into a scroll value from 0 to 1. With a parent height of 1000, a row at y
// = -250 gives (1000 - 250) / 1000 = 0.75, a row at 0 gives 1 and one at -1000 gives 0. A row
// beyond either end is clamped.
float SeasonPassScreen::ScrollTarget(float parentHeight, float localY) {
    // Written as a negation so that NaN is caught together with zero and negative heights, before
    // the division.
    if (!(parentHeight > 0))
        return 0;
    const float target = (parentHeight + localY) / parentHeight;
    // std::clamp does not turn NaN into a number, so a position that is not finite is sent to 0
    // separately.
    return std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : 0.0f;
}

// The lambda may capture this because OnDestroy stops the routines that would call it. It finds
// the row only after ScrollTo's wait, so the active milestone is the one valid at that moment.
Engine::RoutineHandle SeasonPassScreen::ScrollToActiveMilestone(float duration) {
    return StartRoutine(ScrollTo([this] { return GetActiveMilestoneDisplay(); }, duration));
}

// The value called scrollSpeed is passed on as the duration, so a larger number scrolls more
// slowly.
Engine::RoutineHandle SeasonPassScreen::ScrollToMilestone(int32_t index, float scrollSpeed, bool isLastReward,
                                                          bool toFeaturedReward) {
    // Replaces the index the caller gave. Tiers count from 1 and rows from 0, so featured tier 12
    // means index 11; tier 0, or no settings, gives max(0, -1) = 0.
    if (toFeaturedReward)
        index = std::max(0, (_seasonPassSettings ? _seasonPassSettings->FeaturedRewardTier() : 0) - 1);
    return StartRoutine(ScrollTo(
        [this, index, isLastReward] { return GetMilestoneDisplay(index, isLastReward); }, scrollSpeed));
}

// Shared by both scroll methods. The look-up function is taken by value because the routine goes
// on after its caller has returned.
Engine::Routine SeasonPassScreen::ScrollTo(std::function<SeasonPassMilestoneDisplay*()> display,
                                           float duration) {
    // The pause gives freshly made rows time to be laid out; measured at once, their heights and
    // positions might not be final.
    co_yield Engine::WaitForSeconds{0.1f};
    SeasonPassMilestoneDisplay* row = display();
    Engine::ScrollRect* scroll = _rewardsScrollRect.Get();
    // The active milestone or the requested row may not exist, in which case the scroll position
    // simply stays as it is.
    if (row == nullptr || scroll == nullptr || row->node()->parent() == nullptr)
        co_return;
    const auto* parent = row->node()->parent()->GetComponent<Engine::RectTransform>();
    const auto* own = row->node()->GetComponent<Engine::RectTransform>();
    if (parent == nullptr || own == nullptr || own->transform() == nullptr)
        co_return;
    const float target = ScrollTarget(parent->rect().height, own->transform()->localPosition.y);
    // Ends an earlier scroll first, otherwise two tweens would write the same position in turn.
    _scrollTween.Kill();
    const Engine::Ref<Engine::ScrollRect> held(scroll);
    // Starts from wherever the view stands now. A negative duration counts as 0, and both closures
    // test the Ref because the scroll rect may go before the tween ends.
    _scrollTween =
        Engine::Tweens::To(
            [held] { return held.Get() != nullptr ? held.Get()->verticalNormalizedPosition() : 0.0f; },
            [held](float value) {
                if (Engine::ScrollRect* view = held.Get())
                    view->SetVerticalNormalizedPosition(value);
            },
            target, std::max(0.0f, duration))
            .SetTarget(scroll);
    // A copy of the handle, because a later scroll overwrites _scrollTween and this routine has to
    // wait for its own tween.
    const Engine::TweenHandle tween = _scrollTween;
    co_yield Engine::WaitForCondition{[tween] { return !tween.IsActive(); }};
}

// Despite its name it activates nothing; it returns the button's node, or null when no button is
// assigned.
Engine::Node* SeasonPassScreen::ActivatePremiumButton() const {
    const Engine::Button* premium = _premiumPassButton.Get();
    return premium != nullptr ? premium->node() : nullptr;
}

void SeasonPassScreen::RegisterType() {
    using F = Engine::Fields;
    using S = SeasonPassScreen;
    // The default of 5 for _numberOfLootablePoints is the amount that Setup hands to
    // SeasonPassLootablePoints::Initialize.
    F::Register<S, Engine::SerializableComponent>(
        "SeasonPassScreen", {F::Field("_currencyHudTransform", &S::_currencyHudTransform),
                             F::Field("_seasonTimer", &S::_seasonTimer),
                             F::Field("_seasonPassNameText", &S::_seasonPassNameText),
                             F::Field("_numberOfLootablePoints", &S::_numberOfLootablePoints, 5),
                             F::Field("_lootablePointsBlueprint", &S::_lootablePointsBlueprint),
                             F::Field("_lootablePointsSpawnTransform", &S::_lootablePointsSpawnTransform),
                             F::Field("_goalCardContainer", &S::_goalCardContainer),
                             F::Field("_goalCardBlueprint", &S::_goalCardBlueprint),
                             F::Field("_progressBar", &S::_progressBar),
                             F::Field("_rewardsScrollRect", &S::_rewardsScrollRect),
                             F::Field("_topPrizeLoadableImage", &S::_topPrizeLoadableImage),
                             F::Field("_goalBackgroundImage", &S::_goalBackgroundImage),
                             F::Field("_backgroundGradient", &S::_backgroundGradient),
                             F::Field("_closeButton", &S::_closeButton),
                             F::Field("_premiumPassButton", &S::_premiumPassButton),
                             F::Field("_activateButtonObject", &S::_activateButtonObject),
                             F::Field("_activeLockerObject", &S::_activeLockerObject),
                             F::Field("_closeButtonText", &S::_closeButtonText),
                             F::Field("_premiumPassButtonText", &S::_premiumPassButtonText),
                             F::Field("_goalsTitleText", &S::_goalsTitleText)});
}

// --- DebugPointAddButton ---

void DebugPointAddButton::Awake() {
    SetUp(kDevelopmentBuild);
}

// The build kind is a parameter, so both branches can be run whatever the compile-time constant
// says. Clearing the clicks first keeps a repeated call from adding the points twice per tap.
void DebugPointAddButton::SetUp(bool developmentBuild) {
    _clicks.clear();
    if (!developmentBuild) {
        // Nothing of the developers' shows in a build for players.
        for (const Engine::ComponentReference<Engine::Button>* button : {&_addButton, &_removeButton})
            if (Engine::Button* shown = button->Get())
                shown->node()->SetActive(false);
        return;
    }
    // Both handlers go through Add with the same amount, positive for one button and negative for
    // the other, so one tap on each cancels out in the request.
    const Engine::Ref<DebugPointAddButton> self(this);
    if (Engine::Button* add = _addButton.Get())
        _clicks.push_back(add->onClick.Subscribe([self] {
            if (DebugPointAddButton* button = self.Get())
                button->Add(kPoints);
        }));
    if (Engine::Button* remove = _removeButton.Get())
        _clicks.push_back(remove->onClick.Subscribe([self] {
            if (DebugPointAddButton* button = self.Get())
                button->Add(-kPoints);
        }));
}

// The points are changed before the bar is refreshed, so that the bar reads the new amount.
void DebugPointAddButton::Add(int32_t points) {
    AddSeasonPassPoints(points);
    // The bar of the screen it stands on follows at once.
    for (Engine::Node* up = node(); up != nullptr; up = up->parent())
        if (auto* screen = up->GetComponent<SeasonPassScreen>()) {
            // The search climbs from this node and stops at the nearest screen above it. With no
            // screen among its ancestors the points still change, and no bar is refreshed from
            // here.
            screen->UpdateProgressBar();
            break;
        }
}

void DebugPointAddButton::RegisterType() {
    using F = Engine::Fields;
    F::Register<DebugPointAddButton, Engine::SerializableComponent>(
        "DebugPointAddButton", {F::Field("_addButton", &DebugPointAddButton::_addButton),
                                F::Field("_removeButton", &DebugPointAddButton::_removeButton)});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
