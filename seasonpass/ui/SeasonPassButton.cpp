/*
 * Keeps the map's season-pass button in step with the pass, the current screen and the rewards
 * still waiting. Most events end in UpdateButton, which asks ShouldShowButton and then either
 * hides the canvas group or refreshes art, pulse, badge and countdown. Awake gathers the parts and
 * listens for the controller, Start catches one that already runs, and Initialize adds the
 * season's subscriptions once. The end of a season leaves its settings and reward ids in the
 * button, and a later tap hands them to the forced-reward dialog. Callbacks hold an Engine::Ref
 * and test it before use, because the button may be destroyed while they wait.
 */
#include "seasonpass/ui/SeasonPassButton.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "core/ui/TimerWidget.h"
#include "engine/Animator.h"
#include "engine/Async.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassForceRewardDialog.h"
#include "seasonpass/ui/SeasonPassHudUtility.h"
#include "seasonpass/ui/SeasonPassUIController.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "ui/ports/DialogBase.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using Moorfield::Core::Debug;

namespace {

// The re-enable after a tap: runs on the frame loop whatever the tap opened.
Engine::Async<> ReenableAfter(Engine::Ref<Engine::Button> button, double seconds) {
    // The button is looked up after the wait, not before: it may be destroyed in the meantime, and
    // a plain pointer would then dangle.
    co_await Engine::Delay(seconds, {}, true);
    if (Engine::Button* tap = button.Get())
        tap->SetInteractable(true);
}

}  // namespace

void SeasonPassButton::RegisterType() {
    using F = Engine::Fields;
    using B = SeasonPassButton;
    // The third arguments repeat the member initialisers in the header (a trigger of "Pulse", the
    // default interval, the two colours), so a change to one place needs the same change in the
    // other.
    F::Register<B, Engine::SerializableComponent>(
        "SeasonPassButton",
        {F::Field("_button", &B::_button), F::Field("_animator", &B::_animator),
         F::Field("_pulseAnimationTriggerName", &B::_pulseAnimationTriggerName, std::string("Pulse")),
         F::Field("_pulseAnimationInterval", &B::_pulseAnimationInterval, kDefaultPulseInterval),
         F::Field("_notificationBadge", &B::_notificationBadge), F::Field("_badgeText", &B::_badgeText),
         F::Field("_defaultButtonImage", &B::_defaultButtonImage),
         F::Field("_rewardsAvailableButtonImage", &B::_rewardsAvailableButtonImage),
         F::Field("_seasonPassTimerText", &B::_seasonPassTimerText),
         F::Field("_bottomTextBackground", &B::_bottomTextBackground),
         F::Field("_activeBottomTextBackgroundColor", &B::_activeBottomTextBackgroundColor,
                  Engine::Color{0.2f, 0.45f, 0.25f, 1}),
         F::Field("_finishedBottomTextBackgroundColor", &B::_finishedBottomTextBackgroundColor,
                  Engine::Color{0.55f, 0.2f, 0.2f, 1})});
}

// A requested destroy already counts as gone, although the object still exists, so callbacks stop
// touching the button before it is actually removed.
bool SeasonPassButton::Gone() const {
    return !IsAlive() || IsDestroyRequested() || node() == nullptr;
}

// --- creation and lifecycle -------------------------------------------------------------------

void SeasonPassButton::Awake() {
    SeasonPassHudUtility::CheckForNull(_button.Get() != nullptr, "_button", "SeasonPassButton");
    SeasonPassHudUtility::CheckForNull(_animator.Get() != nullptr, "_animator", "SeasonPassButton");
    SeasonPassHudUtility::CheckForNull(_notificationBadge.Get() != nullptr, "_notificationBadge",
                                       "SeasonPassButton");
    SeasonPassHudUtility::CheckForNull(_badgeText.Get() != nullptr, "_badgeText", "SeasonPassButton");
    SeasonPassHudUtility::CheckForNull(_seasonPassTimerText.Get() != nullptr, "_seasonPassTimerText",
                                       "SeasonPassButton");
    SeasonPassHudUtility::CheckForNull(_bottomTextBackground.Get() != nullptr, "_bottomTextBackground",
                                       "SeasonPassButton");
    // The group must sit on the button's own node. Without one, ToggleCanvasGroup does nothing and
    // IsAvailable stays false.
    _canvasGroup = node()->GetComponent<Engine::CanvasGroup>();
    if (Engine::RichText* text = _seasonPassTimerText.Get()) {
        // A timer widget already on the text's node is reused, so that two widgets do not write to
        // the same text.
        auto* timer = text->node()->GetComponent<::Features::Widgets::TimerWidget>();
        if (timer == nullptr)
            timer = text->node()->AddComponent<::Features::Widgets::TimerWidget>();
        timer->_timerText = text;
        _timer = timer;
    }
    const Engine::Ref<SeasonPassButton> self(this);
    if (Engine::Button* tap = _button.Get())
        _subscriptions.push_back(tap->onClick.Subscribe([self] {
            if (SeasonPassButton* alive = self.Get(); alive != nullptr && !alive->Gone())
                alive->OnTap();
        }));
    // Subscribed in Awake, before Start looks for a running controller, so an initialisation
    // cannot slip between the two. If both routes fire, Initialize ignores the second.
    _subscriptions.push_back(SeasonPassEvents::OnSeasonPassControllerInitialized().Subscribe([self] {
        if (SeasonPassButton* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->Initialize();
    }));
}

// Idle until Start finds no screen manager yet (Update then asks for it every frame).
SeasonPassButton::SeasonPassButton() {
    SetUpdateEnabled(false);
}

void SeasonPassButton::Start() {
    // Hidden first, so a HUD made without a running pass does not show the blueprint's state.
    ToggleCanvasGroup(false);
    FollowScreens();
    // Polling starts only if the hook is set but has no screen manager to give yet; without the
    // hook, Update would have nothing to ask.
    if (!_followsScreens && SeasonPassUiHooks::Get().screenTransitions)
        SetUpdateEnabled(true);
    // A pass that was running before the HUD was made: its initialisation is not raised again.
    if (SeasonPassController* controller = SeasonPassUiHooks::Get().Controller();
        controller != nullptr && controller->IsInitialized())
        Initialize();
}

// The screen manager may come after the HUD.
void SeasonPassButton::Update() {
    FollowScreens();
    // The first successful subscription ends the polling, so the cost per frame lasts no longer
    // than the wait for the screen manager.
    if (_followsScreens)
        SetUpdateEnabled(false);
}

// Subscribes to screen changes at most once. An empty hook or a null result leaves the flag false,
// so the next call tries again.
void SeasonPassButton::FollowScreens() {
    if (_followsScreens)
        return;
    const auto& transitions = SeasonPassUiHooks::Get().screenTransitions;
    Engine::Subscribable<ScreenID, ScreenID>* screens = transitions ? transitions() : nullptr;
    if (screens == nullptr)
        return;
    _followsScreens = true;
    const Engine::Ref<SeasonPassButton> self(this);
    // Changes that come before Initialize are ignored; Initialize does a full refresh itself, so
    // nothing is lost.
    _subscriptions.push_back(screens->Subscribe([self](ScreenID, ScreenID) {
        if (SeasonPassButton* alive = self.Get(); alive != nullptr && !alive->Gone() && alive->_isInitialized)
            alive->UpdateButton();
    }));
}

void SeasonPassButton::Initialize() {
    // A second pass through here would double the subscriptions, and each event would then be
    // handled twice.
    if (_isInitialized)
        return;
    const Engine::Ref<SeasonPassButton> self(this);
    // Shared by the handlers below: gives the button while it can still be used, otherwise null.
    auto live = [self]() -> SeasonPassButton* {
        SeasonPassButton* alive = self.Get();
        return alive != nullptr && !alive->Gone() ? alive : nullptr;
    };
    _subscriptions.push_back(SeasonPassEvents::OnSeasonStarted().Subscribe([live] {
        if (SeasonPassButton* alive = live())
            alive->HandleSeasonStarted();
    }));
    _subscriptions.push_back(SeasonPassEvents::OnSeasonEnded().Subscribe(
        [live](const SettingsPtr& settings, const std::vector<std::string>& rewards) {
            if (SeasonPassButton* alive = live())
                alive->HandleSeasonEnded(settings, rewards);
        }));
    _subscriptions.push_back(SeasonPassEvents::OnAnyGoalsChanged().Subscribe([live] {
        if (SeasonPassButton* alive = live())
            alive->UpdateNotificationBadge();
    }));
    _subscriptions.push_back(SeasonPassEvents::OnFtueStarted().Subscribe([live] {
        if (SeasonPassButton* alive = live())
            alive->UpdateButton();
    }));
    // The source may be absent. A change of content matters because ShouldShowButton accepts the
    // permanent content only, so the button may have to hide or come back.
    if (auto* changed = SeasonPassSources::Get().contentChanged)
        _subscriptions.push_back(changed->Subscribe([live](UserDataContent, UserDataContent) {
            if (SeasonPassButton* alive = live())
                alive->UpdateButton();
        }));
    // From here on, enabling, pausing and screen changes refresh the button; until now their
    // handlers returned early.
    _isInitialized = true;
    UpdateButton();
}

void SeasonPassButton::OnEnable() {
    if (!_isInitialized)
        return;
    // Dropping the old handle makes pulsing() false, so the refresh starts a new pulse if rewards
    // wait instead of relying on one from before the node was disabled.
    StopPulse();
    UpdateButton();
}

void SeasonPassButton::OnDisable() {
    if (_isInitialized)
        StopPulse();
}

void SeasonPassButton::OnDestroy() {
    *_alive = false;
    // The handler for the dialog's closing is not in this list. It outlives the button and still
    // reports the claimed rewards.
    _subscriptions.clear();
    StopPulse();
}

void SeasonPassButton::OnApplicationPause(bool paused) {
    if (!_isInitialized)
        return;
    const Engine::Ref<SeasonPassButton> self(this);
    // When the helper runs the callback, the refresh reaches UpdateTimerArea, which sets the
    // countdown again from the controller's time left rather than from where the widget stood.
    SeasonPassHudUtility::UpdateTimerOnPause(paused, [self] {
        if (SeasonPassButton* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->UpdateButton();
    });
}

// --- what the button shows ---------------------------------------------------------------------

bool SeasonPassButton::ShouldShowButton() const {
    // The conditions are tested in turn and the first that fails hides the button. An exception
    // from a hook or the controller counts as a failure too, so a refresh does not throw into the
    // event that caused it.
    try {
        const SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
        if (SeasonPassSources::Get().ContentMode() != UserDataContent::Permanent)
            return false;
        if (hooks.CurrentScreen() != ScreenID::Map)
            return false;
        // A hook that is not set means no delay is running. The settings hook below works the
        // other way: if it is not set, the settings count as invalid.
        if (hooks.runningDelayBeforeNewSeasonPass && hooks.runningDelayBeforeNewSeasonPass())
            return false;
        SeasonPassController* controller = hooks.Controller();
        if (controller == nullptr)
            return false;
        const SeasonPassFtueStatus status = controller->FtueStatus();
        if (status != SeasonPassFtueStatus::PLAYING && status != SeasonPassFtueStatus::SHOWN)
            return false;
        if (!hooks.ServiceExists())
            return false;
        const bool valid = hooks.isSettingsValid && hooks.isSettingsValid();
        // Valid settings are enough. Without them the button stays only for an ended pass whose
        // rewards are still open: ended and not yet claimed from the dialog shows it, ended and
        // claimed hides it.
        return valid ||
               (controller->IsCurrentSeasonPassEnded() && !controller->ForcedRewardsClaimedFromTheDialog());
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("#SeasonPass# the map button stays hidden: ") + e.what());
        return false;
    }
}

void SeasonPassButton::UpdateButton() {
    if (!ShouldShowButton()) {
        // Hiding changes the canvas group alone. A running pulse and the countdown are left as
        // they are until a later refresh or until the node is disabled.
        ToggleCanvasGroup(false);
        return;
    }
    ToggleCanvasGroup(true);
    UpdateRewardAvailableColorAndAnimation();
    UpdateNotificationBadge();
    UpdateTimerArea();
}

// Hides by transparency rather than by deactivating the node, so the component stays active and
// can bring itself back on the next event. With blocksRaycasts off, the invisible button does not
// swallow taps meant for what lies beneath it.
void SeasonPassButton::ToggleCanvasGroup(bool visible) {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr)
        return;
    group->interactable = visible;
    group->blocksRaycasts = visible;
    group->alpha = visible ? 1.0f : 0.0f;
    isDisplayedOnScreen = visible;
}

// False before Awake, which sets the canvas group and the timer. The animator is not required:
// without it the button just does not pulse.
bool SeasonPassButton::IsAvailable() const {
    return _button.Get() != nullptr && _canvasGroup.Get() != nullptr && _notificationBadge.Get() != nullptr &&
           _badgeText.Get() != nullptr && _timer.Get() != nullptr && _bottomTextBackground.Get() != nullptr;
}

void SeasonPassButton::UpdateRewardAvailableColorAndAnimation() {
    Engine::Button* tap = _button.Get();
    // The art is drawn by the image on the tap button's own node. If that image or the sprite is
    // missing, the current art stays.
    Engine::Image* face = tap != nullptr ? tap->node()->GetComponent<Engine::Image>() : nullptr;
    if (SeasonPassHudUtility::HasUnclaimedRewards()) {
        if (face != nullptr)
            if (auto sprite = _rewardsAvailableButtonImage.asset())
                face->SetSprite(std::move(sprite));
        // Refreshes come often, for example on each screen change. Without this test each would
        // start another pulse beside the first and lose the handle needed to stop it.
        if (!pulsing())
            _pulseRoutine = StartRoutine(Pulse());
        return;
    }
    StopPulse();
    if (face != nullptr)
        if (auto sprite = _defaultButtonImage.asset())
            face->SetSprite(std::move(sprite));
}

Engine::Routine SeasonPassButton::Pulse() {
    // A pulse interval of zero or less (or not a number) would fire every frame: a second at least.
    const double interval = _pulseAnimationInterval >= 1 ? double(_pulseAnimationInterval) : 1.0;
    // The trigger fires before the first wait, then once per interval: a setting of 5 gives 0, 5,
    // 10 seconds, and 0.5 is raised to 1. The loop has no exit of its own; StopPulse ends it. The
    // animator is looked up each round because it may go during a wait.
    for (;;) {
        if (Engine::Animator* animator = _animator.Get();
            animator != nullptr && !_pulseAnimationTriggerName.empty())
            animator->SetTrigger(_pulseAnimationTriggerName);
        co_yield Engine::WaitForSeconds{interval};
    }
}

// May be called with no pulse running. The handle is emptied so that pulsing() answers false at
// once.
void SeasonPassButton::StopPulse() {
    if (_pulseRoutine)
        StopRoutine(_pulseRoutine);
    _pulseRoutine = {};
}

void SeasonPassButton::UpdateNotificationBadge() {
    // Nothing is done while the node is inactive; OnEnable runs a full refresh that brings the
    // badge up to date.
    if (node() == nullptr || !node()->activeInHierarchy())
        return;
    Engine::Node* badge = _notificationBadge.Get();
    Engine::RichText* text = _badgeText.Get();
    SeasonPassController* controller = SeasonPassUiHooks::Get().Controller();
    int32_t waiting = 0;
    try {
        // A missing controller is thrown so that it shares the failure path below: the error is
        // logged and the count becomes 0.
        if (controller == nullptr)
            throw std::runtime_error("no season pass runs");
        waiting = controller->GetTotalUnclaimedTasksNumber();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#SeasonPass# the unclaimed goals could not be counted: ") + e.what());
        waiting = 0;
    }
    if (waiting >= 1) {
        if (badge != nullptr)
            badge->SetActive(true);
        if (text != nullptr)
            text->SetText(std::to_string(waiting));
        return;
    }
    // Goals to claim take precedence over unseen ones: 3 to claim and 2 unseen shows "3", none to
    // claim and 2 unseen shows "!", none of either hides the badge. The controller is tested again
    // because the failure path above also arrives here.
    const bool unseen = controller != nullptr && controller->GetUnseenGoalsCount() > 0;
    if (badge != nullptr)
        badge->SetActive(unseen);
    if (text != nullptr)
        text->SetText("!");
}

void SeasonPassButton::UpdateTimerArea() {
    SeasonPassController* controller = SeasonPassUiHooks::Get().Controller();
    const Engine::TimeSpan left =
        controller != nullptr ? controller->GetTimeLeftInSeason() : Engine::TimeSpan();
    // With no time left the colour is not touched, so a refresh after expiry keeps the finished
    // colour.
    if (left.Ticks() > 0)
        if (Engine::Image* background = _bottomTextBackground.Get())
            background->color = _activeBottomTextBackgroundColor;
    if (::Features::Widgets::TimerWidget* timer = _timer.Get()) {
        const Engine::Ref<SeasonPassButton> self(this);
        timer->Setup(
            left,
            [self] {
                if (SeasonPassButton* alive = self.Get(); alive != nullptr && !alive->Gone())
                    alive->HandleSeasonTimerExpired();
            },
            true);
    }
}

void SeasonPassButton::HandleSeasonTimerExpired() {
    // Expiry changes the colour and nothing else. Whether the button stays is decided by the
    // refresh that the season's end brings.
    if (Engine::Image* background = _bottomTextBackground.Get())
        background->color = _finishedBottomTextBackgroundColor;
}

// --- the season's events -----------------------------------------------------------------------

void SeasonPassButton::HandleSeasonStarted() {
    // Activating the node can run OnEnable code, here and in other components, which may take the
    // HUD down; hence the check before going on.
    if (!node()->activeInHierarchy())
        node()->SetActive(true);
    if (Gone())
        return;
    // Off the map the refresh would only hide the button; the next screen change decides again.
    if (SeasonPassUiHooks::Get().CurrentScreen() == ScreenID::Map)
        UpdateButton();
}

void SeasonPassButton::HandleSeasonEnded(const SettingsPtr& settings,
                                         const std::vector<std::string>& unclaimedRewards) {
    // Kept because the tap that needs them comes later. The shared pointer holds the ended pass's
    // settings alive, and its being set is what lets HandleForceRewardButtonPressed proceed.
    _oldSettings = settings;
    _unclaimedRewards = unclaimedRewards;
    UpdateButton();
}

// --- the tap -------------------------------------------------------------------------------------

void SeasonPassButton::TempDisableButton() {
    Engine::Button* tap = _button.Get();
    if (tap == nullptr)
        return;
    tap->SetInteractable(false);
    // Detached, so the tap is handled without waiting. With the delay of 1 second, a second tap
    // after 0.4 seconds is refused by OnTap and one after 1.2 seconds counts.
    ReenableAfter(Engine::Ref<Engine::Button>(tap), kTapDeafSeconds).Forget();
}

void SeasonPassButton::OnTap() {
    Engine::Button* tap = _button.Get();
    // OnTap is public, so it can be called without a click; this test holds the deaf second for
    // such calls as well.
    if (tap != nullptr && !tap->interactable())
        return;
    TempDisableButton();
    SeasonPassController* controller = SeasonPassUiHooks::Get().Controller();
    // Tested first: an active introduction opens the season screen whatever state the pass is in,
    // and it alone sends the start event.
    if (_isSeasonPassFtueActive) {
        OpenSeasonScreen(true);
        return;
    }
    if (controller == nullptr || controller->IsCurrentSeasonPassEnded()) {
        HandleForceRewardButtonPressed();
        return;
    }
    const SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
    // This limits the ordinary opening only; the introduction and the forced rewards have already
    // returned above. A refused tap still leaves the button deaf for its second.
    if (hooks.GoalPlotPointPending() || !hooks.IsSafeForInterruption()) {
        Debug::LogWarning("#UI# Unable to open SeasonPass");
        return;
    }
    OpenSeasonScreen(false);
}

void SeasonPassButton::OpenSeasonScreen(bool sendStartEvent) {
    if (sendStartEvent)
        if (SeasonPassController* controller = SeasonPassUiHooks::Get().Controller())
            controller->SendSeasonPassStartEvent();
    // Kept last, so that no member is touched once the opened screen may have taken the button
    // down.
    SeasonPassUIController::Get().OpenSeasonScreen();
}

void SeasonPassButton::HandleForceRewardButtonPressed() {
    if (!_oldSettings)
        return;
    // The controller's current list replaces the one from the season's end only if it has entries:
    // with a and b stored, an update of b leaves b, while an empty or absent update keeps a and b.
    if (SeasonPassController* controller = SeasonPassUiHooks::Get().Controller())
        if (const std::optional<std::vector<std::string>> updated =
                controller->GetUpdatedListOfUnclaimedRewards();
            updated && !updated->empty())
            _unclaimedRewards = *updated;
    const auto& show = SeasonPassUiHooks::Get().showDialogSync;
    if (!show) {
        Debug::LogError("#SeasonPass# no screen manager to open " + std::string(kForceRewardDialogKey));
        return;
    }
    const Engine::Ref<SeasonPassButton> self(this);
    // Copies for the callbacks below, which may run after the button and its members are gone.
    const SettingsPtr settings = _oldSettings;
    const std::vector<std::string> rewards = _unclaimedRewards;
    show(kForceRewardDialogKey, false, true, [self, settings, rewards](Engine::Component* component) {
        // The cast also gives null for a null component, so one test covers both a missing and a
        // wrong dialog.
        auto* dialog = dynamic_cast<SeasonPassForceRewardDialog*>(component);
        if (dialog == nullptr) {
            Debug::LogError("#SeasonPass# " + std::string(kForceRewardDialogKey) +
                            " is not a forced-reward dialog");
            return;
        }
        dialog->Setup(settings, rewards);
        // Held by the dialog's event, not the button: the closing may come after the button went.
        (void)dialog->onClosed
            .Subscribe([self, settings, rewards](DialogBase*) {
                SeasonPassButton* alive = self.Get();
                if (alive != nullptr && !alive->Gone()) {
                    alive->OnForceRewardDialogClosed(settings, rewards);
                    return;
                }
                // The button is gone, but the sender is static and the event global, so the
                // rewards are still reported and the pass still learns of the claim.
                SendSeasonMilestoneRewardEvent(*settings, rewards);
                SeasonPassEvents::RaiseForceRewardClaimed();
            })
            .Release();
    });
}

void SeasonPassButton::OnForceRewardDialogClosed(SettingsPtr settings, std::vector<std::string> rewards) {
    const Engine::Ref<SeasonPassButton> self(this);
    // The arguments are this call's own copies, so clearing the member or losing the dialog's
    // handler during the event below does not affect them.
    SendSeasonMilestoneRewardEvent(*settings, rewards);
    _unclaimedRewards.clear();
    // The pass may finish and its subscribers take the HUD down.
    SeasonPassEvents::RaiseForceRewardClaimed();
    // Looked up again through the reference, because this may no longer be valid after the event.
    if (SeasonPassButton* alive = self.Get(); alive != nullptr && !alive->Gone())
        alive->ToggleCanvasGroup(false);
}

void SeasonPassButton::SendSeasonMilestoneRewardEvent(const SeasonPassChallengeSettings& settings,
                                                      const std::vector<std::string>& rewards) {
    // Sends one event for each entry of each reward. An id the settings do not know is skipped:
    // for a with two entries and an unknown b, two events go out.
    for (const std::string& id : rewards) {
        const MilestoneRewardPtr reward = SeasonPassUtility::FreeOrPaidReward(settings, id);
        if (!reward)
            continue;
        for (const auto& entry : reward->Rewards())
            Moorfield::Services::Telvar::Telvar::Instance().SendEvent(Telvar::SeasonMilestoneRewardEvent(
                settings.ChallengeID(), reward->RewardSettingType(), reward->Tier(), entry));
    }
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
