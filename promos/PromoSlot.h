#pragma once
// PromoSlot: one slot of the map's promo bar (PromoAttract). It shows a
// season promo's icon and a countdown that ticks once a second; a tap opens
// the promo's dialog through the bar. When the promo runs out the label
// stays at "0s" and, once, as soon as a dialog may show on the map, the slot
// asks for the dialog a last time and then tells the bar the promo expired.
// A story scene may make it glow until it is tapped.
//
// The bar hands every slot its two callbacks at Show and takes them back at
// Hide. A callback may hide, reuse or destroy the slot (or the whole bar):
// the slot holds the promo across each call and does nothing more once it
// was hidden or is going away.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "promos/IPromoDataProvider.h"

namespace Engine {
class Animator;
class Image;
class RectTransform;
class RichText;
class Sprite;
}  // namespace Engine

namespace Features::Promos {

class PromoSlot : public Engine::Selectable, public Engine::IPointerClickHandler {
public:
    using PromoCallback = std::function<void(const PromoPtr&)>;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> image;
    Engine::ComponentReference<Engine::RichText> timerText;
    Engine::ComponentReference<Engine::Animator> animator;

    // Raised with the promo to open its dialog; once its last chance was shown; on every press.
    Engine::Event<const PromoPtr&> showPromoDialog;
    Engine::Event<const PromoPtr&> onPromoExpire;
    Engine::Event<> onClick;

    static void RegisterType();

    const PromoPtr& CurrentPromo() const { return _promo; }
    Engine::RectTransform* SlotLayoutRect() const;
    bool isGlowing() const { return _isGlowing; }
    bool timerRunning() const { return static_cast<bool>(_timerRoutine) && !_timerRoutine.IsDone(); }

    void Show(const PromoPtr& promo, std::shared_ptr<const Engine::Sprite> icon, PromoCallback dialogCallback,
              PromoCallback expiryCallback, bool triggerAttract);
    void Hide();
    // Shows or hides only the icon and the label (the slot keeps its promo).
    void DisplaySlot();
    void HideSlot();
    void EnabledInteraction() { SetInteractable(true); }
    void DisabledInteraction() { SetInteractable(false); }

    void OnButtonPressed();
    void ShowPromoPopUp();
    // A story scene's highlight: `stop` runs on the next press while glowing.
    void Glow(bool shouldGlow, std::function<void()> stop);

    void OnPointerClick(Engine::PointerEventData& eventData) override;

    // The stack position's anchored Y set at once, or tweened over `seconds`.
    void MoveTo(float y, bool instant, float seconds);
    void KillMove();
    void SetOrigin();

protected:
    void OnDestroy() override;

private:
    Engine::Routine UpdateTimerText();
    Engine::Routine DisplayLastChance();
    void SetTrigger(const char* trigger);
    void SetLabel(const std::string& text);
    bool Gone() const;

    PromoPtr _promo;
    bool _isGlowing = false;
    Engine::RoutineHandle _timerRoutine, _lastChanceRoutine;
    std::vector<Engine::Subscription> _callbacks;
    Engine::Subscription _glowStop;
    uint64_t _moveTween = 0;
};

}  // namespace Features::Promos
