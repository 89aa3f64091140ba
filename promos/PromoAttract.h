#pragma once
// PromoAttract: the map HUD's bar of season promo slots. It follows the
// season promo controller: the promos it activates join the bar in the order
// they arrive, and the newest PromoSlotCount of them are shown, stacked by
// activation date (the oldest highest, the newest at position 0, one step
// being the slot's height plus PromoSlotSpace). Slots come from a pool of
// PromoSlotCount + 1 made once from the art configuration's slot blueprint;
// they slide over PromoSlotMoveAnimationDuration (at once with one slot).
//
// A promo pops up only when a dialog may show on the map. The first time a
// season promo is shown its introductory story scene is queued; while it
// runs the other slots are not interactable and removals wait. A bought or
// run-out promo leaves through a removal queue: its slot goes, the next older
// promo enters from the top and the others close the gap. Leaving the map
// returns every slot to the pool; coming back places them again at once.
// Every placement first returns the shown slots, so a promo is never shown
// twice.
//
// What the bar reads of the screens, the story and the art comes through
// PromoHudHooks. Handlers may destroy the bar: it does nothing more once it
// is going away.
//
// Threading: main thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "data/records/ScreenID.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "promos/IPromoDataProvider.h"
#include "promos/PromoHud.h"

namespace Engine {
class Blueprint;
class Sprite;
}  // namespace Engine

namespace Features::Promos {

class PromoController;
class PromoSlot;

class PromoAttract : public Engine::SerializableComponent {
public:
    // --- set in the scene ---
    // One slot's size; the first pooled slot's when zero.
    Engine::Vector2 slotSize{0, 0};

    static void RegisterType();

    // The controller followed; before the bar starts. None: PromoControllers::Season().
    void SetController(PromoController* controller) { _controller = controller; }

    // --- settings: read once when the bar has started (PromoHud::SlotSettings) ---
    int32_t PromoSlotCount() const { return Settings().count; }
    float PromoSlotSpace() const { return Settings().space; }
    float PromoSlotMoveAnimationDuration() const { return Settings().moveDuration; }

    // --- what callers ask of the bar ---
    // Presses the newest shown slot (a deep link, a story action).
    void OnButtonPressed();
    // Ends and starts the story-scene mode's lock on the other slots.
    void ShowSlotsForPlotPoint();
    void HideSlotsForPlotPoint();
    PromoSlot* GetPlotPointPromoSlot() const;

    // --- the bar's operations ---
    void ShowPromoSlot(const PromoPtr& promo, bool instantMotion, bool triggerAttract);
    void HidePromoSlotAtIndex(size_t index);
    void HidePromoSlot(const PromoPtr& promo);
    void HideAllSlots();
    void MoveSlot(int32_t position, PromoSlot* slot, bool instant);
    void ShowSlotInverseDirection(PromoSlot* slot, const PromoPtr& replacement);
    void UpdatePromoPlacement(int32_t slotsToShow, bool instantMotion, bool inverseDirection);
    int32_t GetNumberOfSlotsToShow() const;
    void RemovePromoAsync(const PromoPtr& promo);
    void OnPromoExpire(const PromoPtr& promo) { RemovePromoAsync(promo); }
    bool CanRemoveSlots() const { return !_displaying.empty() && !_plotPointPlaying; }
    // Whether a slot shows: a press opens the newest one's promo.
    bool hasShownSlots() const { return !_displaying.empty(); }
    bool PlotPointIsNotPlaying() const;
    void ShowPromoDialogAsync(const PromoPtr& promo);
    void ShowAllAvailablePromos() { UpdatePromoPlacement(GetNumberOfSlotsToShow(), true, false); }

    // --- the controller's and the screens' events ---
    void HandlePromosActivated(const PromoList& promos);
    void HandlePromosUpdated(const PromoList& promos);
    void HandlePromoPurchased(const PromoPtr& promo);
    void OnScreenTransitionFinished(ScreenID previous, ScreenID current);
    void OnPromoBecameInactive();

    // --- state, for the HUD and tests ---
    bool initialized() const { return _initialized; }
    const PromoList& activatedPromos() const { return _activated; }
    std::vector<PromoSlot*> displayingPromoSlots() const;
    size_t hiddenSlotCount() const { return _hidden.size(); }
    size_t poolSize() const { return _poolSize; }
    bool plotPointPlaying() const { return _plotPointPlaying; }
    const PromoPtr& plotPointPromo() const { return _plotPointPromo; }
    bool hiddenFromLostConnection() const { return _hiddenFromLostConnection; }
    bool placing() const { return Running(_placement); }
    bool removing() const { return Running(_removal); }
    // The stack position's anchored Y.
    float PositionY(int32_t position) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    PromoSlotValues Settings() const;
    bool Gone() const;
    static bool Running(const Engine::RoutineHandle& handle) { return handle && !handle.IsDone(); }
    bool Contains(const PromoPtr& promo) const;
    // Whether the promo may join the bar (not bought here, no receipt, not there yet).
    bool Accepts(const PromoPtr& promo) const;
    size_t AddPromos(const PromoList& promos);
    void FillSlot(PromoSlot* slot, const PromoPtr& promo, bool triggerAttract);
    void ReturnToPool(PromoSlot* slot);
    // Returns every shown slot to the pool, soft-hidden ones included.
    void ReturnShownSlots();
    PromoSlot* PopSlot();
    void SortShown();
    PromoController& Controller() const;

    Engine::Routine DelayInitialization();
    Engine::Routine CreatePromoSlots();
    Engine::Routine UpdatePromoPlacementAsync(int32_t slotsToShow, bool instantMotion, bool inverseDirection);
    Engine::Routine ShowPromoPopUpRoutine(PromoPtr promo, Engine::Ref<PromoSlot> slot, bool inverseDirection);
    Engine::Routine WaitToHideAndRemove();
    Engine::Routine HideAndRemove(PromoPtr promo);

    PromoController* _controller = nullptr;
    std::shared_ptr<const Engine::Blueprint> _slotBlueprint;
    std::shared_ptr<const Engine::Sprite> _promoSprite;
    std::optional<PromoSlotValues> _settings;
    std::vector<Engine::Ref<PromoSlot>> _hidden;
    std::vector<Engine::Ref<PromoSlot>> _displaying;
    Engine::Ref<PromoSlot> _plotPointPromoSlot;
    size_t _poolSize = 0;
    PromoList _activated;
    std::deque<PromoPtr> _toRemove;
    bool _plotPointPlaying = false;
    PromoPtr _plotPointPromo;
    bool _hiddenFromLostConnection = false;
    bool _initialized = false;
    Engine::RoutineHandle _initialization, _placement, _removal;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Features::Promos
