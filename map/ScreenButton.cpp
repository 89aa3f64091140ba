/*
 * Drives a HUD button from two pieces of state, the lock and the highlight mode, which together
 * decide what a tap does. Awake hooks up the click; Update then waits until the game is ready,
 * subscribes to the events that can change the lock and runs RefreshLock for the first time.
 * RefreshLock asks the rules and stores the answer, which the badge, the selected look and the tap
 * handling read afterwards. The functions in rules may be unset, so each is tested before it is
 * called.
 */
#include "map/ScreenButton.h"

#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/GameScreenManager.h"
#include "ui/ScaleTransitionUI.h"

void ScreenButton::RegisterType() {
    Engine::Fields::Register<ScreenButton, Engine::SerializableComponent>(
        "ScreenButton", {Engine::Fields::Field("buttonImage", &ScreenButton::buttonImage),
                         Engine::Fields::Field("notificationImage", &ScreenButton::notificationImage),
                         Engine::Fields::Field("screen", &ScreenButton::_screen),
                         Engine::Fields::Field("lootTarget", &ScreenButton::lootTarget),
                         Engine::Fields::Field("bubbleText", &ScreenButton::bubbleText),
                         Engine::Fields::Field("bubbleAnimator", &ScreenButton::bubbleAnimator),
                         Engine::Fields::Field("animator", &ScreenButton::animator)});
}

void ScreenButton::Awake() {
    SetBadge(false);
    if (auto* button = node()->GetComponent<Engine::Button>())
        _clickSubscription = button->onClick.Subscribe([this] { OnPressed(); });
}

void ScreenButton::Start() {
    if (Engine::Animator* bubble = bubbleAnimator.Get())
        bubble->SetTrigger("Idle");
    SetUpdateEnabled(true);
}

void ScreenButton::Update() {
    // An unset gameReady counts as ready, so the first lock then runs on the first update. The
    // flag lets the setup below run once, so the handlers aren't subscribed twice.
    if (_lockStarted || (rules.gameReady && !rules.gameReady()))
        return;
    _lockStarted = true;
    SetUpdateEnabled(false);
    Engine::Ref<ScreenButton> self(this);
    // The handlers check that the button still exists before they touch it.
    const auto relock = [self] {
        if (ScreenButton* alive = self.Get())
            alive->RefreshLock();
    };
    if (rules.goalCompleted)
        if (Engine::Subscribable<>* completed = rules.goalCompleted())
            _lockSubscriptions.push_back(completed->Subscribe(relock));
    if (rules.ascensionStarted)
        if (Engine::Subscribable<>* ascension = rules.ascensionStarted())
            _lockSubscriptions.push_back(ascension->Subscribe(relock));
    RefreshLock();
}

void ScreenButton::SetSprite(const std::shared_ptr<const Engine::Sprite>& sprite) {
    if (Engine::Image* image = buttonImage.Get())
        image->SetSprite(sprite);
}

void ScreenButton::SetBadge(bool on) {
    if (Engine::Node* badge = notificationImage.Get())
        badge->SetActive(on);
}

void ScreenButton::Subscribe(Engine::Subscribable<>& badgeChanged) {
    // Assigning replaces the earlier subscription, so the button follows one source at a time. The
    // direct check afterwards picks up a flag raised before the button listened.
    _badgeSubscription = badgeChanged.Subscribe([this] { CheckNotifications(); });
    CheckNotifications();
}

void ScreenButton::CheckNotifications() {
    if (_screen != ScreenID::Store && _screen != ScreenID::Character && _screen != ScreenID::BusinessUpgrade)
        return;
    // A locked button shows no badge even when its flag is set.
    SetBadge(rules.badgeFlag && rules.badgeFlag(_screen) && _interactable);
}

void ScreenButton::RefreshLock() {
    _interactable = CanBeEnabled();
    if (_interactable) {
        SetSprite(normalSprite);
        return;
    }
    SetSprite(disabledSprite);
    OpenBubbleText();
}

void ScreenButton::OpenBubbleText() {
    if (Engine::RichText* text = bubbleText.Get(); text != nullptr && rules.unlockMessage)
        text->SetText(rules.unlockMessage(_screen));
}

void ScreenButton::ConditionalEnable() {
    // Unlike RefreshLock, this leaves the bubble's text as it is.
    _interactable = CanBeEnabled();
    SetSprite(_interactable ? normalSprite : disabledSprite);
}

void ScreenButton::UnconditionalDisable() {
    _interactable = false;
    SetSprite(disabledSprite);
}

void ScreenButton::Shrink(ScreenID screen) {
    // A locked button ignores the call and so keeps its disabled sprite when screens change.
    if (screen != _screen || !_interactable)
        return;
    SetSprite(normalSprite);
    if (auto* scale = node()->GetComponentInChildren<ScaleTransitionUI>())
        scale->Shrink();
}

void ScreenButton::Grow(ScreenID screen) {
    if (screen != _screen || !_interactable)
        return;
    SetSprite(selectedSprite);
    if (auto* scale = node()->GetComponentInChildren<ScaleTransitionUI>())
        scale->Grow();
}

void ScreenButton::ActivateNotification(ScreenID screen) {
    if (screen == _screen && _interactable)
        SetBadge(true);
}

void ScreenButton::DeactivateNotification(ScreenID screen) {
    // The lock isn't asked here: a badge can be cleared on a locked button, though
    // ActivateNotification wouldn't raise one there.
    if (screen == _screen)
        SetBadge(false);
}

void ScreenButton::OnPressed() {
    if (!_interactable) {
        // Taps made while the bubble is already in its Notify state set no further trigger.
        if (Engine::Animator* bubble = bubbleAnimator.Get())
            if (!bubble->GetCurrentAnimatorStateInfo().IsName("Notify"))
                bubble->SetTrigger("Notify");
        return;
    }
    GameScreenManager* screens = GameScreenManager::instance();
    if (screens == nullptr)
        return;
    const bool pending = rules.goalPlotPointPending && rules.goalPlotPointPending();
    // Highlight mode skips both checks. Outside it, a pending plot point or a manager that reports
    // navigation as not safe drops the tap.
    if (!_isInHighligthMode && (pending || !screens->IsSafeForPlayerNavigation()))
        return;
    // Going back to the map returns before the open-menu sound is reached.
    if (screens->currentScreenID() == _screen) {
        screens->ShowScreen(ScreenID::Map);
        return;
    }
    if (rules.playOpenMenu)
        rules.playOpenMenu();
    screens->ShowScreen(_screen);
}

Engine::Rect ScreenButton::GetLootTargetWorldRect() const {
    if (const Engine::RectTransform* target = lootTarget.Get())
        return target->WorldBounds();
    return {};
}
