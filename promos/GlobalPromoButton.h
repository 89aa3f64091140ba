#pragma once
// GlobalPromoButton: the map HUD's button of the global promo (one offer at a
// time for the current content mode). It shows a countdown and opens the
// promo's dialog on a tap. It opens the dialog by itself twice in a promo's
// life, each time as soon as a dialog may show on the map: when the global
// promo controller activates the promo (then the button plays "Attract" for
// six seconds), and once more as a last chance when its time has run out,
// after which the button hides. A promo bought before in the current content
// mode never takes the button. The tint and the foreground follow the
// content mode (the event skin's theme colour and the event picture in an
// event).
//
// What it reads of the screens, the art and the analytics comes through
// PromoHudHooks. A dialog opener may destroy the button: it does nothing more
// once it is going away.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "data/records/ScreenID.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "promos/IPromoDataProvider.h"

namespace Engine {
class Animator;
class Button;
class Image;
class RichText;
}  // namespace Engine

namespace Features::Promos {

class PromoController;

class GlobalPromoButton : public Engine::SerializableComponent {
public:
    static constexpr double kAttractSeconds = 6;

    // --- set in the scene ---
    Engine::ComponentReference<Engine::RichText> timerText;
    Engine::ComponentReference<Engine::Image> promoBackgroundColor;
    Engine::Color mainGameColor{1, 1, 1, 1};
    Engine::ComponentReference<Engine::Image> promoForeground;
    Engine::ComponentReference<Engine::Animator> animator;
    Engine::NodeReference container;
    // The tap.
    Engine::ComponentReference<Engine::Button> button;

    GlobalPromoButton();
    static void RegisterType();

    // The controller followed; before the button starts. None: PromoControllers::Global().
    void SetController(PromoController* controller) { _controller = controller; }

    const PromoPtr& currentPromo() const { return _currentPromo; }
    bool started() const { return _started; }
    bool shown() const;
    bool forcedViewPending() const { return _forcedView && !_forcedView.IsDone(); }
    bool timerRunning() const { return _timer && !_timer.IsDone(); }

    // The tap (a deep link presses it too).
    void OnButtonPressed();
    void ForceViewGlobalPromo(const PromoPtr& promo);

    void HandlePromoActivated(const PromoPtr& promo);
    void HandlePromoUpdated(const PromoPtr& promo);
    void OnScreenTransitionFinished(ScreenID previous, ScreenID current);
    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);
    void RefreshContentMode();
    void StopRoutines();

    // Bought before in the current content mode; its product carries a receipt.
    static bool PromoBlockedFromPurchase(const PromoPtr& promo);
    static bool PromoHasReceipt(const PromoPtr& promo);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Gone() const;
    void SetContainer(bool visible);
    void SetTrigger(const char* trigger);
    void StartTimer(const PromoPtr& promo);
    PromoController& Controller() const;
    void FollowScreens();

    Engine::Routine ForcedView(PromoPtr promo);
    Engine::Routine UpdateTimerText();

    PromoController* _controller = nullptr;
    PromoPtr _currentPromo;
    bool _started = false;
    bool _followsScreens = false;
    Engine::RoutineHandle _forcedView, _timer;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Features::Promos
