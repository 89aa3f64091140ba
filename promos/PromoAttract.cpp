/*
 * Keeps the list of activated promos and shows the last few of them on the map in a small pool of
 * reusable slots. Start waits for the configuration, builds the pool and subscribes to screen
 * changes and controller events; those events change the list and restart one placement routine or
 * feed one removal routine. Slots move between the hidden pool and the displayed list, which is
 * kept oldest first, so its last entry sits at position 0. While an intro scene plays, the
 * highlighted slot stays put and event-driven placement is held back.
 */
#include "promos/PromoAttract.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiFields.h"
#include "promos/PromoController.h"
#include "promos/PromoSlot.h"
#include "promos/PromoSources.h"

namespace Features::Promos {

namespace {

using Moorfield::Core::Debug;

// Compares names because a new fetch makes new objects for the same offer. A null matches nothing,
// not even another null.
bool SameReference(const PromoPtr& a, const PromoPtr& b) {
    return a && b && a->GetReferenceName() == b->GetReferenceName();
}

// Applies to season promos alone; a global promo is placed without the pop-up and intro.
bool AwaitsFirstShowing(const PromoPtr& promo) {
    const auto* season = dynamic_cast<const SeasonPromo*>(promo.get());
    return season != nullptr && !season->HadTriggered();
}

UserDataContent ContentNow() {
    return PromoSources::Get().CurrentContentMode();
}

}  // namespace

void PromoAttract::RegisterType() {
    Engine::Fields::Register<PromoAttract, Engine::SerializableComponent>(
        "PromoAttract", {Engine::Fields::Field("slotSize", &PromoAttract::slotSize)});
}

PromoController& PromoAttract::Controller() const {
    return _controller != nullptr ? *_controller : PromoControllers::Season();
}

// Callbacks ask this after resolving their Ref, so that a control already marked for destruction,
// or without a node, does not act on a late event.
bool PromoAttract::Gone() const {
    return !IsAlive() || IsDestroyRequested() || node() == nullptr;
}

PromoSlotValues PromoAttract::Settings() const {
    // Read once at the initialisation (a bad value is logged once, not at every move).
    return _settings ? *_settings : PromoHud::SlotSettings();
}

// Position 0 is the base line and each further position adds one slot height and one gap: with a
// height of 100 and a gap of 10, position 2 is at 220.
float PromoAttract::PositionY(int32_t position) const {
    return float(position) * (slotSize.y + PromoSlotSpace());
}

std::vector<PromoSlot*> PromoAttract::displayingPromoSlots() const {
    std::vector<PromoSlot*> shown;
    for (const auto& slot : _displaying)
        if (PromoSlot* alive = slot.Get())
            shown.push_back(alive);
    return shown;
}

PromoSlot* PromoAttract::GetPlotPointPromoSlot() const {
    return _plotPointPromoSlot.Get();
}

bool PromoAttract::Contains(const PromoPtr& promo) const {
    return std::any_of(_activated.begin(), _activated.end(),
                       [&](const PromoPtr& known) { return SameReference(known, promo); });
}

// Turns away offers already bought in the current content mode, offers the store still holds a
// receipt for, and names already in the list.
bool PromoAttract::Accepts(const PromoPtr& promo) const {
    return promo && !promo->HasBeenPurchasedBeforeInCurrentContentMode() && !promo->HasReceipt() &&
           !Contains(promo);
}

size_t PromoAttract::AddPromos(const PromoList& promos) {
    const size_t before = _activated.size();
    // Each accepted promo is seen by the next check, so duplicates within one list are dropped
    // too: with A known, the list A, B, B adds one. A known offer keeps the object it was first
    // added with.
    for (const auto& promo : promos)
        if (Accepts(promo))
            _activated.push_back(promo);
    return _activated.size() - before;
}

// --- start ----------------------------------------------------------------------------------

void PromoAttract::Start() {
    // A second start during the initialisation must not run it twice, which would build a second
    // pool and subscribe twice.
    if (!Running(_initialization))
        _initialization = StartRoutine(DelayInitialization());
}

// Runs in a fixed order: wait for the configuration, read the settings and art, start the pool,
// wait for the screen transitions, then subscribe. A missing readiness hook counts as ready, so
// the control does not wait forever.
Engine::Routine PromoAttract::DelayInitialization() {
    const PromoHudHooks& hooks = PromoHudHooks::Get();
    if (!hooks.remoteConfigReady)
        PromoHud::ReportMissing("remoteConfigReady");
    while (hooks.remoteConfigReady && !hooks.remoteConfigReady())
        co_yield nullptr;
    while (hooks.configurationReady && !hooks.configurationReady())
        co_yield nullptr;
    // Read after both waits, so the values come from the loaded configuration, and before the pool
    // is made.
    _settings = PromoHud::SlotSettings();
    _slotBlueprint = hooks.slotBlueprint ? hooks.slotBlueprint() : nullptr;
    _promoSprite = hooks.slotSprite ? hooks.slotSprite() : nullptr;
    if (!hooks.slotBlueprint)
        PromoHud::ReportMissing("slotBlueprint");
    else if (!_slotBlueprint)
        Debug::LogError(
            "[PromoAttract] no promo slot blueprint in the art configuration: no slots are shown");
    _initialized = true;
    // The pool fills in its own routine while this one goes on, so an early placement may find
    // fewer slots than it wants; ShowPromoSlot then shows nothing for that promo.
    StartRoutine(CreatePromoSlots());
    if (hooks.screenTransitions) {
        while (hooks.screenTransitions() == nullptr)
            co_yield nullptr;
    } else {
        PromoHud::ReportMissing("screenTransitions");
    }
    // The handlers hold a Ref rather than this, so a call that arrives after the control is gone
    // finds null instead of a dangling pointer.
    Engine::Ref<PromoAttract> self(this);
    if (hooks.screenTransitions)
        if (Engine::Subscribable<ScreenID, ScreenID>* screens = hooks.screenTransitions())
            _subscriptions.push_back(screens->Subscribe([self](ScreenID previous, ScreenID current) {
                if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
                    alive->OnScreenTransitionFinished(previous, current);
            }));
    PromoController& controller = Controller();
    _subscriptions.push_back(controller.onPromosActivated.Subscribe([self](const PromoList& promos) {
        if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->HandlePromosActivated(promos);
    }));
    _subscriptions.push_back(controller.onActivePromosUpdated.Subscribe([self](const PromoList& promos) {
        if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->HandlePromosUpdated(promos);
    }));
    _subscriptions.push_back(controller.onPromoPurchased.Subscribe([self](const PromoPtr& promo) {
        if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
            alive->HandlePromoPurchased(promo);
    }));
    _initialization = {};
}

Engine::Routine PromoAttract::CreatePromoSlots() {
    if (!_slotBlueprint)
        co_return;
    // One spare slot, because ShowPromoSlot takes a new slot before it hides the oldest. With a
    // count of 3 the pool has 4: three shown and one free to enter.
    const int32_t count = PromoSlotCount() + 1;
    for (int32_t made = 0; made < count; ++made) {
        std::string error;
        Engine::Node* instance = Engine::Documents::Instantiate(*_slotBlueprint, node(), &error);
        PromoSlot* slot = instance != nullptr ? instance->GetComponent<PromoSlot>() : nullptr;
        // A blueprint that fails once would fail again, so the loop stops here. The partly built
        // instance is destroyed, and slots made earlier stay usable.
        if (slot == nullptr) {
            Debug::LogError("[PromoAttract] the promo slot blueprint has no PromoSlot control " + error);
            if (instance != nullptr)
                Engine::Node::Destroy(instance);
            co_return;
        }
        // Applies when no slot size was set, meaning a length below about 0.00001. The first
        // slot's own layout size is then taken, since PositionY needs a real height.
        if (made == 0 && slotSize.x * slotSize.x + slotSize.y * slotSize.y < 1e-10f)
            if (Engine::RectTransform* rect = slot->SlotLayoutRect())
                slotSize = rect->size();
        instance->SetActive(true);
        slot->Hide();
        _hidden.emplace_back(slot);
        ++_poolSize;
        // Makes one slot per step, so the cost of building the pool is spread out.
        co_yield nullptr;
    }
}

void PromoAttract::OnDestroy() {
    // Subscriptions go first, so no controller or screen event can start a new routine after the
    // running ones are stopped.
    _subscriptions.clear();
    StopAllRoutines();
    _toRemove.clear();
}

// --- the slots ------------------------------------------------------------------------------

PromoSlot* PromoAttract::PopSlot() {
    // Takes the slot returned last and drops entries that have died. The caller now holds the slot
    // and must display it or return it, or the pool loses it.
    while (!_hidden.empty()) {
        PromoSlot* slot = _hidden.back().Get();
        _hidden.pop_back();
        if (slot != nullptr && !slot->IsDestroyRequested())
            return slot;
    }
    return nullptr;
}

// Does not touch the displayed list; callers remove the entry themselves, otherwise the same slot
// would be both shown and free.
void PromoAttract::ReturnToPool(PromoSlot* slot) {
    if (slot == nullptr)
        return;
    slot->SetOrigin();
    slot->Hide();
    _hidden.emplace_back(slot);
}

void PromoAttract::FillSlot(PromoSlot* slot, const PromoPtr& promo, bool triggerAttract) {
    Engine::Ref<PromoAttract> self(this);
    slot->Show(
        promo, _promoSprite,
        [self](const PromoPtr& shown) {
            if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
                alive->ShowPromoDialogAsync(shown);
        },
        [self](const PromoPtr& expired) {
            if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
                alive->OnPromoExpire(expired);
        },
        triggerAttract);
}

// Puts the earliest activation first, so index 0 is the slot to drop and the last entry is the
// newest. Equal dates keep their present order.
void PromoAttract::SortShown() {
    std::stable_sort(
        _displaying.begin(), _displaying.end(),
        [](const Engine::Ref<PromoSlot>& a, const Engine::Ref<PromoSlot>& b) {
            const PromoSlot* left = a.Get();
            const PromoSlot* right = b.Get();
            if (left == nullptr || right == nullptr || !left->CurrentPromo() || !right->CurrentPromo())
                return false;
            return left->CurrentPromo()->activatedDate() < right->CurrentPromo()->activatedDate();
        });
}

void PromoAttract::ShowPromoSlot(const PromoPtr& promo, bool instantMotion, bool triggerAttract) {
    PromoSlot* slot = PopSlot();
    if (slot == nullptr || !promo)
        return;
    // Marks the slot shown last as the highlighted one, which stays interactive while an intro
    // scene plays.
    _plotPointPromoSlot = slot;
    FillSlot(slot, promo, triggerAttract);
    _displaying.emplace_back(slot);
    // Checked before sorting: the new slot is still at the back here, so an older one is dropped
    // even when the new promo has the earliest activation.
    if (_displaying.size() > size_t(PromoSlotCount()))
        HidePromoSlotAtIndex(0);
    SortShown();
    const bool instant = instantMotion || PromoSlotCount() == 1;
    const int32_t n = int32_t(_displaying.size());
    // Reverses the order into positions: with three slots, index 2, the newest, goes to position 0
    // and index 0 goes to position 2.
    for (int32_t i = 0; i < n; ++i)
        MoveSlot(n - 1 - i, _displaying[size_t(i)].Get(), instant);
}

void PromoAttract::HidePromoSlotAtIndex(size_t index) {
    if (index >= _displaying.size())
        return;
    // The slot is read before the erase, which destroys the entry holding it.
    PromoSlot* slot = _displaying[index].Get();
    _displaying.erase(_displaying.begin() + std::ptrdiff_t(index));
    ReturnToPool(slot);
}

void PromoAttract::HidePromoSlot(const PromoPtr& promo) {
    for (size_t i = 0; i < _displaying.size(); ++i) {
        const PromoSlot* slot = _displaying[i].Get();
        if (slot != nullptr && SameReference(slot->CurrentPromo(), promo)) {
            HidePromoSlotAtIndex(i);
            return;
        }
    }
}

// Has two modes. After a lost connection the slots are only hidden and stay in the displayed list,
// still filled, so that HandlePromosUpdated can bring them back; otherwise they go back to the
// pool and the list is emptied.
void PromoAttract::HideAllSlots() {
    for (const auto& held : _displaying) {
        PromoSlot* slot = held.Get();
        if (slot == nullptr)
            continue;
        if (_hiddenFromLostConnection)
            slot->HideSlot();
        else
            ReturnToPool(slot);
    }
    if (!_hiddenFromLostConnection)
        _displaying.clear();
}

void PromoAttract::ReturnShownSlots() {
    for (const auto& held : _displaying)
        ReturnToPool(held.Get());
    _displaying.clear();
    // The flag promises that hidden slots wait in the displayed list. That list is now empty, so a
    // flag left set would make the next update restore nothing and skip placement.
    _hiddenFromLostConnection = false;
}

void PromoAttract::MoveSlot(int32_t position, PromoSlot* slot, bool instant) {
    if (slot == nullptr)
        return;
    // The slot of the promo whose intro is playing keeps its place while the others move around
    // it.
    if (_plotPointPromo && SameReference(slot->CurrentPromo(), _plotPointPromo))
        return;
    slot->MoveTo(PositionY(position), instant, PromoSlotMoveAnimationDuration());
}

// Brings a slot in from the old end of the row. It starts one place beyond the visible range and
// goes to the front of the list as the oldest, then the row is laid out again. With a count of 3
// and two slots left, the new one starts at position 3 and moves to 2. Without a replacement, the
// remaining slots just close the gap.
void PromoAttract::ShowSlotInverseDirection(PromoSlot* slot, const PromoPtr& replacement) {
    const int32_t c = PromoSlotCount();
    if (replacement && slot != nullptr) {
        FillSlot(slot, replacement, true);
        slot->MoveTo(PositionY(c), true, 0);
        _displaying.insert(_displaying.begin(), Engine::Ref<PromoSlot>(slot));
    } else if (slot != nullptr) {
        ReturnToPool(slot);
    }
    const int32_t n = int32_t(_displaying.size());
    // Moves no more than the newest slots that fit: with four displayed and a count of 3, index 0
    // is left where it is.
    const int32_t a = std::max(0, n - c);
    for (int32_t i = n - 1; i >= a; --i)
        MoveSlot(n - 1 - i, _displaying[size_t(i)].Get(), c == 1);
}

// --- placement ------------------------------------------------------------------------------

int32_t PromoAttract::GetNumberOfSlotsToShow() const {
    return std::min(int32_t(std::min<size_t>(_activated.size(), size_t(INT32_MAX))), PromoSlotCount());
}

// Both conditions are needed: the flag covers an intro this control has queued, and the count
// covers plot points already active, whoever started them.
bool PromoAttract::PlotPointIsNotPlaying() const {
    return !_plotPointPlaying && PromoHud::ActivePlotPointCount() < 1;
}

void PromoAttract::UpdatePromoPlacement(int32_t slotsToShow, bool instantMotion, bool inverseDirection) {
    // One placement runs at a time; a newer request replaces the old one, since two would hand out
    // the same slots.
    if (Running(_placement))
        StopRoutine(_placement);
    _placement = {};
    _placement = StartRoutine(UpdatePromoPlacementAsync(slotsToShow, instantMotion, inverseDirection));
}

Engine::Routine PromoAttract::UpdatePromoPlacementAsync(int32_t slotsToShow, bool instantMotion,
                                                        bool inverseDirection) {
    // The index of the first promo to show, so the last ones in the list win: five promos and
    // three slots give 2, showing indices 2, 3 and 4. It is a function because the list can change
    // during the waits.
    const auto first = [this, slotsToShow] {
        return int64_t(_activated.size()) - int64_t(std::max(slotsToShow, 0));
    };
    if (first() < 0)
        co_return;
    if (!instantMotion)
        co_yield PromoHud::WaitUntilCanShowPromo(ContentNow(), 0.5);
    // Shown slots go back first: each promo then takes exactly one slot.
    ReturnShownSlots();
    // The start is worked out again after the wait and held at zero or above. The size is read on
    // each pass, as promos may be added or removed while the loop is suspended.
    for (size_t i = size_t(std::max<int64_t>(first(), 0)); i < _activated.size(); ++i) {
        // Held by its own pointer, because the list entry may move or vanish during the waits
        // below.
        const PromoPtr promo = _activated[i];
        if (AwaitsFirstShowing(promo))
            co_yield ShowPromoPopUpRoutine(promo, nullptr, inverseDirection);
        else
            ShowPromoSlot(promo, instantMotion, false);
        // An intro started by this promo must end before the next promo takes a slot and becomes
        // the highlighted one.
        if (_plotPointPlaying)
            co_yield Engine::WaitForCondition{[this] { return PlotPointIsNotPlaying(); }};
    }
}

Engine::Routine PromoAttract::ShowPromoPopUpRoutine(PromoPtr promo, Engine::Ref<PromoSlot> slot,
                                                    bool inverseDirection) {
    if (!PlotPointIsNotPlaying())
        co_yield Engine::WaitForCondition{[this] { return PlotPointIsNotPlaying(); }};
    auto* season = dynamic_cast<SeasonPromo*>(promo.get());
    // Saved before the slot is shown, so a placement restarted midway treats this promo as already
    // introduced and does not repeat the pop-up.
    if (season != nullptr)
        season->SetHadTriggered(true);
    const auto show = [&] {
        if (inverseDirection)
            ShowSlotInverseDirection(slot.Get(), promo);
        else
            ShowPromoSlot(promo, false, true);
    };
    // Checked after the wait, during which the promo may have been removed from the list or run
    // out.
    if (Contains(promo) && !promo->IsExpired()) {
        show();
        co_yield PromoHud::WaitUntilCanShowPromo(ContentNow(), 0.5);
        const std::string intro = season != nullptr ? season->PlotPointIntro() : std::string();
        const auto& queue = PromoHudHooks::Get().queueIntroScene;
        if (!intro.empty() && queue) {
            // Set before the scene is queued, so that they already hold if the callback runs at
            // once.
            _plotPointPromo = promo;
            _plotPointPlaying = true;
            Engine::Ref<PromoAttract> self(this);
            const bool queued = queue(intro, PromoHud::kIntroSceneTimeoutSeconds, [self] {
                if (PromoAttract* alive = self.Get(); alive != nullptr && !alive->Gone())
                    alive->HideSlotsForPlotPoint();
            });
            // A refused scene would leave placement waiting for an intro that does not come, so
            // the marks are undone. The Ref is checked first, as the queue call may have destroyed
            // this control.
            if (!queued && self.Get() != nullptr) {
                _plotPointPromo = nullptr;
                _plotPointPlaying = false;
            }
        }
    } else if (promo->IsExpired()) {
        // Still shown: its slot runs the last chance at once.
        show();
    } else if (PromoSlot* handed = slot.Get()) {
        // The promo was removed meanwhile, so the slot already taken from the pool goes back
        // instead of being lost.
        ReturnToPool(handed);
    }
}

// --- removal --------------------------------------------------------------------------------

void PromoAttract::RemovePromoAsync(const PromoPtr& promo) {
    if (!promo)
        return;
    // Removals are queued and one routine works through them in order; a promo added while it runs
    // is taken by the same loop.
    _toRemove.push_back(promo);
    if (!Running(_removal)) {
        _removal = {};
        _removal = StartRoutine(WaitToHideAndRemove());
    }
}

Engine::Routine PromoAttract::WaitToHideAndRemove() {
    // Yields first: the routine's handle is stored before any removal runs.
    co_yield nullptr;
    while (!CanRemoveSlots())
        co_yield nullptr;
    while (!_toRemove.empty()) {
        const PromoPtr promo = _toRemove.front();
        _toRemove.pop_front();
        // Waits for each removal to finish, including a pop-up it may start, so two removals do
        // not rearrange the row at once.
        co_yield HideAndRemove(promo);
    }
}

Engine::Routine PromoAttract::HideAndRemove(PromoPtr promo) {
    const int32_t c = PromoSlotCount();
    HidePromoSlot(promo);
    const auto found = std::find_if(_activated.begin(), _activated.end(),
                                    [&](const PromoPtr& known) { return SameReference(known, promo); });
    if (found == _activated.end())
        co_return;
    _activated.erase(found);
    _plotPointPromoSlot = nullptr;
    if (_activated.empty())
        co_return;
    // Lets a running placement finish first, so that both do not move and fill slots together.
    if (Running(_placement))
        co_yield Engine::WaitForCondition{[this] { return !Running(_placement); }};
    _plotPointPromoSlot = c != 1 && !_displaying.empty() ? _displaying.back() : Engine::Ref<PromoSlot>();
    // The index of the promo that enters the visible range. With A to E and a count of 3, C, D and
    // E are shown; removing D leaves A, B, C, E, so k is 4 - 3 = 1 and B comes in. A negative k
    // means nothing is waiting.
    const int64_t k = int64_t(_activated.size()) - c;
    PromoPtr entering = k >= 0 && size_t(k) < _activated.size() ? _activated[size_t(k)] : nullptr;
    PromoSlot* slot = nullptr;
    if (entering && !_hidden.empty()) {
        slot = PopSlot();
        if (slot != nullptr && AwaitsFirstShowing(entering)) {
            _plotPointPromoSlot = slot;
            // The pop-up routine places the slot itself from the old end, so the ordinary move
            // below must not run as well.
            co_yield ShowPromoPopUpRoutine(entering, slot, true);
            co_return;
        }
        if (slot != nullptr && c == 1)
            _plotPointPromoSlot = slot;
    }
    // With no free slot nothing can enter, but the remaining slots still have to close the gap.
    if (slot == nullptr)
        entering = nullptr;
    ShowSlotInverseDirection(slot, entering);
}

// --- events ---------------------------------------------------------------------------------

void PromoAttract::HandlePromosActivated(const PromoList& promos) {
    // Nothing new was accepted, so the row is not rearranged for a repeated event.
    if (AddPromos(promos) == 0)
        return;
    if (!node()->activeSelf())
        node()->SetActive(true);
    // Elsewhere than on the map the promos are only remembered; OnScreenTransitionFinished places
    // them when the map is reached.
    if (PromoHud::CurrentScreen() == ScreenID::Map && !_plotPointPlaying)
        UpdatePromoPlacement(GetNumberOfSlotsToShow(), false, false);
}

void PromoAttract::HandlePromosUpdated(const PromoList& promos) {
    if (promos.empty()) {
        OnPromoBecameInactive();
        return;
    }
    // The hidden slots are still filled and in place, so they are displayed again without a new
    // placement.
    if (_hiddenFromLostConnection) {
        _hiddenFromLostConnection = false;
        for (const auto& held : _displaying)
            if (PromoSlot* slot = held.Get())
                slot->DisplaySlot();
        return;
    }
    AddPromos(promos);
    // Instant, unlike a fresh activation: a refresh places known promos without the wait or the
    // motion.
    if (PromoHud::CurrentScreen() == ScreenID::Map && !_plotPointPlaying)
        UpdatePromoPlacement(GetNumberOfSlotsToShow(), true, false);
}

void PromoAttract::OnPromoBecameInactive() {
    if (_plotPointPlaying) {
        // Must be set before HideAllSlots, which reads it to decide whether to keep the slots for
        // later.
        _hiddenFromLostConnection = true;
        HideAllSlots();
        return;
    }
    HideAllSlots();
    // The list is emptied too, so that the same offers are accepted again when a later update
    // brings them back.
    _activated.clear();
}

void PromoAttract::HandlePromoPurchased(const PromoPtr& promo) {
    if (!_activated.empty() && Contains(promo))
        RemovePromoAsync(promo);
    else if (_activated.empty() && !_displaying.empty())
        HideAllSlots();
}

void PromoAttract::OnScreenTransitionFinished(ScreenID, ScreenID current) {
    // The activated list survives a change of screen, so returning to the map rebuilds the row at
    // once from it.
    if (current == ScreenID::Map && !_activated.empty())
        UpdatePromoPlacement(GetNumberOfSlotsToShow(), true, false);
    else
        HideAllSlots();
}

// --- presses and the story ------------------------------------------------------------------

void PromoAttract::OnButtonPressed() {
    if (_displaying.empty())
        return;
    // The back of the list is the newest promo, the one at position 0, so a press on the whole
    // control opens that one.
    if (PromoSlot* newest = _displaying.back().Get())
        newest->OnButtonPressed();
}

// Ends what HideSlotsForPlotPoint began: the other slots react again, and clearing the marks lets
// a waiting placement go on once no plot point is active.
void PromoAttract::ShowSlotsForPlotPoint() {
    PromoSlot* highlighted = _plotPointPromoSlot.Get();
    if (_displaying.empty() || highlighted == nullptr)
        return;
    for (const auto& held : _displaying)
        if (PromoSlot* slot = held.Get(); slot != nullptr && slot != highlighted)
            slot->EnabledInteraction();
    _plotPointPromo = nullptr;
    _plotPointPlaying = false;
    _plotPointPromoSlot = nullptr;
}

// Called back by the queued intro scene. Disables the slots other than the highlighted one, which
// belongs to the promo being introduced.
void PromoAttract::HideSlotsForPlotPoint() {
    PromoSlot* highlighted = _plotPointPromoSlot.Get();
    if (_displaying.empty() || highlighted == nullptr)
        return;
    for (const auto& held : _displaying)
        if (PromoSlot* slot = held.Get(); slot != nullptr && slot != highlighted)
            slot->DisabledInteraction();
}

void PromoAttract::ShowPromoDialogAsync(const PromoPtr& promo) {
    PromoHud::ShowDialog(promo);
}

}  // namespace Features::Promos
