/*
 * Drives one promo slot through two frame-loop routines and three events. Show stores the promo,
 * subscribes the caller's callbacks and starts the countdown; on expiry the countdown hands over
 * to the last-chance routine, which raises showPromoDialog and then onPromoExpire. Taps raise
 * showPromoDialog too, followed by onClick. Since any of these callbacks may hide or destroy the
 * slot, code that runs after an Invoke works on local copies or rechecks the slot through an
 * Engine::Ref.
 */
#include "promos/PromoSlot.h"

#include "core/text/FormattingUtilities.h"
#include "engine/Animator.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Tween.h"
#include "promos/PromoHud.h"

namespace Features::Promos {

namespace {

using ::FormattingUtilities;

}  // namespace

void PromoSlot::RegisterType() {
    Engine::Fields::Register<PromoSlot, Engine::SerializableComponent>(
        "PromoSlot", {Engine::Fields::Field("interactable", &PromoSlot::interactable_, true),
                      Engine::Fields::Field("image", &PromoSlot::image),
                      Engine::Fields::Field("timerText", &PromoSlot::timerText),
                      Engine::Fields::Field("animator", &PromoSlot::animator)});
}

Engine::RectTransform* PromoSlot::SlotLayoutRect() const {
    return node() != nullptr ? node()->GetComponent<Engine::RectTransform>() : nullptr;
}

// Asked after a callback has run: true as soon as destruction is requested, even while the object
// still exists.
bool PromoSlot::Gone() const {
    return !IsAlive() || IsDestroyRequested() || node() == nullptr;
}

void PromoSlot::SetTrigger(const char* trigger) {
    if (Engine::Animator* driver = animator.Get())
        driver->SetTrigger(trigger);
}

void PromoSlot::SetLabel(const std::string& text) {
    if (Engine::RichText* label = timerText.Get())
        label->SetText(text);
}

// Also serves a slot that is already showing a promo, so whatever the previous use left is
// replaced here. Needs a node, which is used unchecked.
void PromoSlot::Show(const PromoPtr& promo, std::shared_ptr<const Engine::Sprite> icon,
                     PromoCallback dialogCallback, PromoCallback expiryCallback, bool triggerAttract) {
    if (!node()->activeSelf())
        node()->SetActive(true);
    _promo = promo;
    // An earlier DisabledInteraction would otherwise carry over to the new promo.
    SetInteractable(true);
    if (Engine::Image* picture = image.Get()) {
        picture->SetEnabled(true);
        picture->SetSprite(std::move(icon));
    }
    if (triggerAttract)
        SetTrigger(PromoHud::ANIMATION_TRIGGER_ATTRACT);
    // Dropping the old subscriptions first keeps a reused slot from calling both the previous and
    // the new callbacks.
    _callbacks.clear();
    if (dialogCallback)
        _callbacks.push_back(showPromoDialog.Subscribe(std::move(dialogCallback)));
    if (expiryCallback)
        _callbacks.push_back(onPromoExpire.Subscribe(std::move(expiryCallback)));
    // Two countdowns must not run side by side on one label.
    if (_timerRoutine)
        StopRoutine(_timerRoutine);
    _timerRoutine = {};
    _timerRoutine = StartRoutine(UpdateTimerText());
}

void PromoSlot::Hide() {
    if (Engine::Image* picture = image.Get()) {
        picture->SetSprite(nullptr);
        picture->SetEnabled(false);
    }
    _promo = nullptr;
    _callbacks.clear();
    if (node() != nullptr && node()->activeSelf())
        node()->SetActive(false);
    if (_lastChanceRoutine)
        StopRoutine(_lastChanceRoutine);
    _lastChanceRoutine = {};
    if (_timerRoutine) {
        StopRoutine(_timerRoutine);
        _timerRoutine = {};
        SetOrigin();
    }
}

// Undoes HideSlot. The attract animation is triggered again because HideSlot set it to idle while
// leaving _isGlowing set.
void PromoSlot::DisplaySlot() {
    if (Engine::Image* picture = image.Get())
        picture->SetEnabled(true);
    if (Engine::RichText* label = timerText.Get())
        label->SetEnabled(true);
    if (_isGlowing)
        SetTrigger(PromoHud::ANIMATION_TRIGGER_ATTRACT);
}

void PromoSlot::HideSlot() {
    if (Engine::Image* picture = image.Get())
        picture->SetEnabled(false);
    if (Engine::RichText* label = timerText.Get())
        label->SetEnabled(false);
    if (_isGlowing)
        SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
}

// Checks once a second, so expiry is noticed up to about a second late: with 2.5 s left, the
// passes see roughly 2.5, 1.5 and 0.5 s, and the fourth finds the promo expired. Without a promo
// the loop just keeps waiting.
Engine::Routine PromoSlot::UpdateTimerText() {
    for (;;) {
        if (const PromoPtr promo = _promo) {
            if (promo->IsExpired()) {
                SetLabel(FormattingUtilities::GetFormattedFriendlyTime(Engine::TimeSpan::Zero()));
                _timerRoutine = {};
                // The flag lives on the promo, not on the slot, so showing the same expired promo
                // again, here or in another slot, does not repeat the last chance.
                if (!promo->HasShownLastChanceDialog) {
                    promo->HasShownLastChanceDialog = true;
                    _lastChanceRoutine = StartRoutine(DisplayLastChance());
                }
                co_return;
            }
            SetLabel(FormattingUtilities::GetFormattedFriendlyTime(promo->GetTimeRemaining()));
        }
        co_yield Engine::WaitForSeconds{1};
    }
}

Engine::Routine PromoSlot::DisplayLastChance() {
    // Yields first: the routine's handle is stored before anything it raises can hide the slot.
    co_yield nullptr;
    while (!PromoHud::IsSafeToShowOnMap())
        co_yield nullptr;
    // Read only after the wait, which can last many frames, so the dialog is for the promo the
    // slot carries now.
    const PromoPtr promo = _promo;
    // Cleared before the Invoke, so that a Hide called from the callback does not try to stop the
    // very routine it is running in.
    _lastChanceRoutine = {};
    if (!promo)
        co_return;
    Engine::Ref<PromoSlot> self(this);
    showPromoDialog.Invoke(promo);
    // The dialog's opener may have hidden or destroyed the slot; the expiry still reaches the bar
    // only while the slot still carries the promo.
    if (PromoSlot* alive = self.Get(); alive != nullptr && !alive->Gone() && alive->_promo == promo)
        alive->onPromoExpire.Invoke(promo);
}

void PromoSlot::OnButtonPressed() {
    Engine::Ref<PromoSlot> self(this);
    if (PromoHud::TapMayOpen())
        ShowPromoPopUp();
    PromoSlot* alive = self.Get();
    if (alive == nullptr || alive->Gone())
        return;
    // Covers the press that was not allowed to open a dialog; ShowPromoPopUp has already triggered
    // idle otherwise. _isGlowing itself changes only in Glow.
    if (alive->_isGlowing)
        alive->SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
    // A waiting story scene completes on this press, whether a dialog opened or not.
    alive->onClick.Invoke();
    // The selected look is drawn from isPressed by the renderer; nothing more to set here.
}

void PromoSlot::ShowPromoPopUp() {
    SetTrigger(PromoHud::ANIMATION_TRIGGER_IDLE);
    // The local copy keeps the promo alive for the view event even if the dialog callback hides
    // the slot; no member is touched after the Invoke.
    const PromoPtr promo = _promo;
    if (!promo)
        return;
    showPromoDialog.Invoke(promo);
    PromoHud::PlayOpenMenu();
    PromoHud::SendViewEvent(*promo);
}

void PromoSlot::Glow(bool shouldGlow, std::function<void()> stop) {
    _isGlowing = shouldGlow;
    if (shouldGlow) {
        SetTrigger(PromoHud::ANIMATION_TRIGGER_ATTRACT);
        if (stop)
            _glowStop = onClick.Subscribe(std::move(stop));
    } else {
        // Drops the stop callback, so later presses no longer reach it.
        _glowStop = Engine::Subscription();
    }
}

void PromoSlot::OnPointerClick(Engine::PointerEventData&) {
    if (IsInteractable())
        OnButtonPressed();
}

void PromoSlot::KillMove() {
    if (_moveTween != 0)
        Engine::TweenHandle(_moveTween).Kill();
    _moveTween = 0;
}

// The running tween has to go first, or its next write would move the slot away from the origin
// again.
void PromoSlot::SetOrigin() {
    KillMove();
    if (Engine::RectTransform* rect = SlotLayoutRect())
        rect->SetAnchoredPosition({0, 0});
}

// Changes only y: a slot at (10, 0) given y = -120 over 0.3 s ends at (10, -120). A new call
// replaces the move in progress, starting from wherever the slot is by then.
void PromoSlot::MoveTo(float y, bool instant, float seconds) {
    KillMove();
    Engine::RectTransform* rect = SlotLayoutRect();
    if (rect == nullptr)
        return;
    if (instant || seconds <= 0) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        return;
    }
    // The tween's closures hold a Ref rather than the raw pointer, so a step that comes after the
    // rect is gone reads 0 and writes nothing.
    Engine::Ref<Engine::RectTransform> target(rect);
    std::function<float()> read = [target] {
        return target.Get() != nullptr ? target.Get()->anchoredPosition().y : 0.0f;
    };
    std::function<void(float)> write = [target](float value) {
        if (Engine::RectTransform* moved = target.Get())
            moved->SetAnchoredPosition({moved->anchoredPosition().x, value});
    };
    Engine::TweenHandle tween = Engine::Tweens::To(std::move(read), std::move(write), y, seconds);
    tween.SetTarget(this);
    // Kept so that KillMove can end this tween later; 0 stands for no tween.
    _moveTween = tween.id();
}

void PromoSlot::OnDestroy() {
    // The node goes with its routines; what the slot holds goes now.
    KillMove();
    _promo = nullptr;
    _callbacks.clear();
    _glowStop = Engine::Subscription();
    Engine::Selectable::OnDestroy();
}

}  // namespace Features::Promos
