/*
 * Turns events from the promo controller, the content mode, the screens and the tap into the
 * button's visibility, animation and dialogs. Two routines do the timed work: ForcedView waits,
 * opens the dialog and starts the countdown; UpdateTimerText ticks and, when the time is up,
 * starts ForcedView once more. Both the countdown and the tap read `_currentPromo`, so replacing
 * it redirects them without a restart. Start makes the subscriptions, and OnDestroy drops them
 * before it stops the routines.
 */
#include "promos/GlobalPromoButton.h"

#include "core/text/FormattingUtilities.h"
#include "engine/Animator.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "promos/PromoController.h"
#include "promos/PromoHud.h"
#include "promos/PromoSources.h"

namespace Features::Promos {

namespace {

using ::FormattingUtilities;

}  // namespace

// Idle until Start finds no screen manager yet (Update then asks for it every frame).
GlobalPromoButton::GlobalPromoButton() {
    SetUpdateEnabled(false);
}

// The strings are the names the scene fields are registered under, so renaming a member does not
// change them. The white default of mainGameColor matches its initializer in the class.
void GlobalPromoButton::RegisterType() {
    Engine::Fields::Register<GlobalPromoButton, Engine::SerializableComponent>(
        "GlobalPromoButton",
        {Engine::Fields::Field("timerText", &GlobalPromoButton::timerText),
         Engine::Fields::Field("promoBackgroundColor", &GlobalPromoButton::promoBackgroundColor),
         Engine::Fields::Field("mainGameColor", &GlobalPromoButton::mainGameColor, Engine::Color{1, 1, 1, 1}),
         Engine::Fields::Field("promoForeground", &GlobalPromoButton::promoForeground),
         Engine::Fields::Field("animator", &GlobalPromoButton::animator),
         Engine::Fields::Field("container", &GlobalPromoButton::container),
         Engine::Fields::Field("button", &GlobalPromoButton::button)});
}

// Only Start calls this, so a controller set later does not move the subscriptions already made.
PromoController& GlobalPromoButton::Controller() const {
    return _controller != nullptr ? *_controller : PromoControllers::Global();
}

// A destroy request is enough to count as gone, because the component can still be reachable
// between the request and its destruction.
bool GlobalPromoButton::Gone() const {
    return !IsAlive() || IsDestroyRequested() || node() == nullptr;
}

bool GlobalPromoButton::shown() const {
    const Engine::Node* box = container.Get();
    return box != nullptr && box->activeSelf();
}

void GlobalPromoButton::SetContainer(bool visible) {
    // Compares the container's own flag, not its state in the hierarchy, and acts only on a
    // difference, so repeated calls are harmless under a hidden parent too.
    if (Engine::Node* box = container.Get(); box != nullptr && box->activeSelf() != visible)
        box->SetActive(visible);
}

void GlobalPromoButton::SetTrigger(const char* trigger) {
    if (Engine::Animator* driver = animator.Get())
        driver->SetTrigger(trigger);
}

bool GlobalPromoButton::PromoBlockedFromPurchase(const PromoPtr& promo) {
    // A null promo counts as not blocked; callers that go on to use the promo must test for null
    // themselves.
    return promo && promo->HasBeenPurchasedBeforeInCurrentContentMode();
}

bool GlobalPromoButton::PromoHasReceipt(const PromoPtr& promo) {
    return promo && promo->HasReceipt();
}

// --- start ----------------------------------------------------------------------------------

void GlobalPromoButton::Start() {
    _started = true;
    // Handlers capture this reference and resolve it on each event, as the component may be gone
    // by the time one fires.
    Engine::Ref<GlobalPromoButton> self(this);
    PromoController& controller = Controller();
    _subscriptions.push_back(controller.onPromoActivated.Subscribe([self](const PromoPtr& promo) {
        if (GlobalPromoButton* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->HandlePromoActivated(promo);
    }));
    _subscriptions.push_back(controller.onActivePromoUpdated.Subscribe([self](const PromoPtr& promo) {
        if (GlobalPromoButton* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->HandlePromoUpdated(promo);
    }));
    if (auto* changed = PromoSources::Get().contentChanged)
        _subscriptions.push_back(changed->Subscribe([self](UserDataContent now, UserDataContent before) {
            if (GlobalPromoButton* alive = self.Get(); alive != nullptr && !alive->Gone())
                alive->OnContentChangedHandler(now, before);
        }));
    if (Engine::Button* tap = button.Get())
        _subscriptions.push_back(tap->onClick.Subscribe([self] {
            if (GlobalPromoButton* alive = self.Get(); alive != nullptr && !alive->Gone())
                alive->OnButtonPressed();
        }));
    SetContainer(false);
    RefreshContentMode();
    FollowScreens();
    // Three outcomes: already subscribed, nothing more to do; no hook at all, reported once and
    // not polled; a hook that returned null, polled by Update until it returns the event.
    if (!_followsScreens) {
        if (!PromoHudHooks::Get().screenTransitions)
            PromoHud::ReportMissing("screenTransitions");
        else
            SetUpdateEnabled(true);
    }
}

// The screen manager may come after the HUD: the button asks every frame until it does.
void GlobalPromoButton::Update() {
    FollowScreens();
    if (_followsScreens)
        SetUpdateEnabled(false);
}

void GlobalPromoButton::FollowScreens() {
    if (_followsScreens)
        return;
    const auto& transitions = PromoHudHooks::Get().screenTransitions;
    Engine::Subscribable<ScreenID, ScreenID>* screens = transitions ? transitions() : nullptr;
    if (screens == nullptr)
        return;
    // Guards against a second subscription, which would handle each transition twice, and tells
    // Update to switch itself off.
    _followsScreens = true;
    Engine::Ref<GlobalPromoButton> self(this);
    _subscriptions.push_back(screens->Subscribe([self](ScreenID previous, ScreenID current) {
        if (GlobalPromoButton* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->OnScreenTransitionFinished(previous, current);
    }));
}

void GlobalPromoButton::OnDestroy() {
    // Dropped first, so that no event can start a new routine after the running ones are stopped.
    _subscriptions.clear();
    StopRoutines();
    _currentPromo = nullptr;
}

// --- the controller's events ----------------------------------------------------------------

void GlobalPromoButton::HandlePromoActivated(const PromoPtr& promo) {
    if (PromoBlockedFromPurchase(promo))
        return;
    // The container is not shown here; ForcedView does that after the dialog has opened. A
    // countdown already running is left alone and picks up the new promo on its next pass.
    _currentPromo = promo;
    ForceViewGlobalPromo(promo);
}

void GlobalPromoButton::HandlePromoUpdated(const PromoPtr& promo) {
    // Null means that no promo is left: the button forgets the old one, stops and hides. A blocked
    // promo, by contrast, leaves the button as it was.
    if (!promo) {
        _currentPromo = nullptr;
        StopRoutines();
        SetContainer(false);
        return;
    }
    if (PromoBlockedFromPurchase(promo))
        return;
    _currentPromo = promo;
    // Ends a forced view that is still waiting as well as the countdown, so an update shows the
    // button in its idle state without opening the dialog.
    StopRoutines();
    SetContainer(true);
    SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
    if (const Engine::Node* box = container.Get(); box != nullptr && box->activeInHierarchy())
        StartTimer(promo);
}

void GlobalPromoButton::StopRoutines() {
    if (_timer)
        StopRoutine(_timer);
    // Handles are emptied after the stop, so forcedViewPending and timerRunning report false at
    // once.
    _timer = {};
    if (_forcedView)
        StopRoutine(_forcedView);
    _forcedView = {};
}

// --- the forced view and the timer ------------------------------------------------------------

void GlobalPromoButton::ForceViewGlobalPromo(const PromoPtr& promo) {
    // At most one forced view exists; a newer one replaces it, even during the six seconds of
    // "Attract".
    if (_forcedView)
        StopRoutine(_forcedView);
    _forcedView = {};
    _forcedView = StartRoutine(ForcedView(promo));
}

// The promo is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first yield.
Engine::Routine GlobalPromoButton::ForcedView(PromoPtr promo) {
    // Yields first: the routine's handle is stored before the dialog's opener runs.
    co_yield nullptr;
    // The content mode is read once, when the wait begins.
    co_yield PromoHud::WaitUntilCanShowPromo(PromoSources::Get().CurrentContentMode(), 0);
    if (!promo)
        co_return;
    Engine::Ref<GlobalPromoButton> self(this);
    PromoHud::ShowDialog(promo);
    // The reference is tested before Gone(), which itself reads the component. If the opener
    // destroyed the button, no member may be touched after this point.
    if (self.Get() == nullptr || Gone())
        co_return;
    PromoHud::SendViewEvent(*promo);
    SetContainer(true);
    SetTrigger(PromoHud::ANIMATION_TRIGGER_ATTRACT);
    if (const Engine::Node* box = container.Get(); box != nullptr && box->activeInHierarchy())
        StartTimer(promo);
    co_yield Engine::WaitForSeconds{kAttractSeconds};
    SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
}

void GlobalPromoButton::StartTimer(const PromoPtr&) {
    // Replacing the old countdown keeps a single routine writing the label.
    if (_timer)
        StopRoutine(_timer);
    _timer = {};
    _timer = StartRoutine(UpdateTimerText());
}

Engine::Routine GlobalPromoButton::UpdateTimerText() {
    for (;;) {
        // Read afresh on each pass, so the countdown follows a changed promo and hides the button
        // when there is none.
        const PromoPtr promo = _currentPromo;
        if (!promo) {
            SetContainer(false);
            co_return;
        }
        if (promo->IsExpired()) {
            // The last chance takes two passes. The first expired pass sets the flag and starts
            // the forced view; a later one, after a second or as the first pass of the countdown
            // that view starts, finds the flag set and hides the button. Setting the flag before
            // the view starts is what limits it to one.
            if (promo->HasShownLastChanceDialog) {
                SetContainer(false);
                co_return;
            }
            promo->HasShownLastChanceDialog = true;
            ForceViewGlobalPromo(promo);
        } else if (Engine::RichText* label = timerText.Get()) {
            label->SetText(FormattingUtilities::GetFormattedFriendlyTime(promo->GetTimeRemaining()));
        }
        co_yield Engine::WaitForSeconds{1};
    }
}

// --- taps, screens, content -------------------------------------------------------------------

void GlobalPromoButton::OnButtonPressed() {
    // A refused tap changes nothing, not even the animation.
    if (!PromoHud::TapMayOpen())
        return;
    SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
    // The local copy keeps the promo usable after ShowDialog, whose opener may clear
    // `_currentPromo` or destroy the button. The calls after it use only this copy and PromoHud.
    const PromoPtr promo = _currentPromo;
    if (!promo)
        return;
    Engine::Ref<GlobalPromoButton> self(this);
    PromoHud::ShowDialog(promo);
    PromoHud::PlayOpenMenu();
    PromoHud::SendViewEvent(*promo);
}

void GlobalPromoButton::OnScreenTransitionFinished(ScreenID, ScreenID current) {
    if (!_currentPromo)
        return;
    SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
    const PromoPtr promo = _currentPromo;
    // Both conditions are needed: arriving on the map with a promo that is no longer active hides
    // the button, and so does leaving the map with an active one. Only the container is switched;
    // the routines are not stopped.
    SetContainer(current == ScreenID::Map && promo->IsActive());
}

void GlobalPromoButton::OnContentChangedHandler(UserDataContent, UserDataContent) {
    RefreshContentMode();
}

// Runs at Start and on each content change. Art that is not available leaves the present look: in
// an event with no theme colour the background keeps its last tint, and a null sprite keeps the
// last picture.
void GlobalPromoButton::RefreshContentMode() {
    const PromoHudHooks& hooks = PromoHudHooks::Get();
    const bool event = PromoSources::Get().CurrentContentMode() == UserDataContent::TimeLimitedEvent;
    if (Engine::Image* background = promoBackgroundColor.Get()) {
        if (!event)
            background->color = mainGameColor;
        else if (hooks.eventThemeColor)
            if (const std::optional<Engine::Color> theme = hooks.eventThemeColor())
                background->color = *theme;
    }
    // The foreground hook is asked in both modes and picks by the flag, unlike the tint, whose
    // colour outside an event comes from the scene.
    if (Engine::Image* foreground = promoForeground.Get();
        foreground != nullptr && hooks.globalPromoForeground)
        if (std::shared_ptr<const Engine::Sprite> sprite = hooks.globalPromoForeground(event))
            foreground->SetSprite(std::move(sprite));
}

}  // namespace Features::Promos
