/*
 * Replaces the promo HUD's table of hooks with functions that read plain values and record calls,
 * so bar and button tests need no real screens or settings. A test creates HudHooks, changes its
 * fields at will, and the code under test sees them at its next call through the table. Dialogs,
 * analytics events, menu sounds and queued intros end up in lists and counters to check. The free
 * functions supply the slot blueprint, ready-made season promos and a small animator machine to go
 * with it.
 */
#pragma once
// What the promo bar and button tests share: the HUD hooks over values the
// test sets (screens, sequences, the story runner, settings), a record of
// what was opened, played and sent, a slot blueprint, and season promos
// activated at a given time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/JsonReader.h"
#include "promos/GlobalPromoButton.h"
#include "promos/PromoAttract.h"
#include "promos/PromoController.h"
#include "promos/PromoHud.h"
#include "promos/PromoSlot.h"
#include "tests/promos/PromoTesting.h"

namespace PromoHudTesting {

using Features::Promos::PromoHudHooks;
using Features::Promos::PromoPtr;

// The height is spliced into the JSON text as a number. The slot's image and timer fields refer to
// the children by their "id" values, "icon" and "timer", not by their names, so the two must be
// changed together.
inline std::shared_ptr<Engine::Blueprint> SlotBlueprint(float height = 80) {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "Slot";
    blueprint->root = Engine::ParseJson(R"({"name": "Slot",
        "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 100, "y": )" +
                                        std::to_string(height) + R"(}}},
            {"$type": "PromoSlot", "fields": {"image": {"$node": "icon"}, "timerText": {"$node": "timer"}}}],
        "children": [
            {"name": "Icon", "id": "icon", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
            {"name": "Timer", "id": "timer", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]})");
    return blueprint;
}

// The hooks over the test's values; puts the table back at the end.
struct HudHooks {
    // The starting values describe a free map screen on which nothing stands in the way of a
    // promo; a test changes just the value it is about.
    ScreenID screen = ScreenID::Map;
    bool canShowPermanent = true, canShowEvent = true, safe = true;
    bool reveal = false, sparkle = false, mapExists = true, mapSparkle = false;
    // While false, the transitions hook gives null, as if the screens were not there yet.
    bool screensReady = true;
    int32_t plotPoints = 0;
    bool introExists = true;
    std::optional<Features::Promos::RemotePromoSlotSettings> remote;
    Features::Promos::PromoSlotValues core;
    double interval = 5;
    std::string eventId = "event-7";
    std::optional<Engine::Color> eventColor = Engine::Color{0, 0, 1, 1};

    Engine::Event<ScreenID, ScreenID> transitions;
    std::vector<std::string> dialogs;
    std::vector<Features::Promos::PromoViewEvent> views;
    int openMenus = 0;
    // An intro that was asked for. Its start callback is kept and not run, so the test decides
    // when the scene begins.
    struct Queued {
        std::string plotPoint;
        double timeout = 0;
        std::function<void()> onStart;
    };
    std::vector<Queued> queued;
    // Runs inside the dialog opener, after it was recorded.
    std::function<void(const PromoPtr&)> duringDialog;
    std::shared_ptr<Engine::Blueprint> blueprint = SlotBlueprint();

    // The table is shared by the whole program and its functions point back to this object. So
    // keep one alive at a time: a second would take over the table, and its end would leave the
    // first without hooks.
    HudHooks() {
        auto& hooks = PromoHudHooks::Get();
        // Empties the table first, so no hook set by an earlier test remains.
        hooks = {};
        hooks.showPromoDialog = [this](const PromoPtr& promo) {
            dialogs.push_back(promo->GetReferenceName());
            if (duringDialog)
                duringDialog(promo);
        };
        hooks.inCharacterRevealSequence = [this] { return reveal; };
        hooks.inBusinessSparkleSequence = [this] { return sparkle; };
        hooks.mapScreenExists = [this] { return mapExists; };
        hooks.mapBusinessSparkleActive = [this] { return mapSparkle; };
        hooks.canShowPermanentDialogOnMap = [this] { return canShowPermanent; };
        hooks.canShowEventDialogOnMap = [this] { return canShowEvent; };
        hooks.isSafeToShowDialogOnMap = [this] { return safe; };
        hooks.currentScreen = [this] { return screen; };
        hooks.screenTransitions = [this]() -> Engine::Subscribable<ScreenID, ScreenID>* {
            return screensReady ? &transitions : nullptr;
        };
        hooks.eventId = [this] { return eventId; };
        hooks.eventThemeColor = [this] { return eventColor; };
        hooks.playOpenMenu = [this] { ++openMenus; };
        hooks.sendAnalytics = [this](const Features::Promos::PromoViewEvent& event) {
            views.push_back(event);
        };
        // Returns false and records nothing when the intro is said not to exist, which is how a
        // test reaches the path without a scene.
        hooks.queueIntroScene = [this](const std::string& plotPoint, double timeout,
                                       std::function<void()> start) {
            if (!introExists)
                return false;
            queued.push_back({plotPoint, timeout, std::move(start)});
            return true;
        };
        hooks.activePlotPointCount = [this] { return plotPoints; };
        hooks.remoteConfigReady = [] { return true; };
        hooks.configurationReady = [] { return true; };
        hooks.remoteSlotSettings = [this] { return remote; };
        hooks.coreSlotSettings = [this] { return core; };
        hooks.canShowPromoCheckIntervalSeconds = [this] { return interval; };
        hooks.slotBlueprint = [this] { return blueprint; };
    }
    // The stored functions hold a pointer to this object and must not outlive it.
    ~HudHooks() { PromoHudHooks::Get() = {}; }
    // A copy would leave the table pointing at the original, and whichever of the two ended first
    // would clear it.
    HudHooks(const HudHooks&) = delete;
    HudHooks& operator=(const HudHooks&) = delete;

    void Transition(ScreenID to) {
        const ScreenID from = screen;
        // The screen changes before the event goes out, so a listener that asks for the current
        // screen gets the new one.
        screen = to;
        transitions.Invoke(from, to);
    }
};

// A season promo with a reference name, activated now (the world's clock),
// already past its first showing unless told.
inline std::shared_ptr<SeasonPromo> Activated(PromoTesting::PromoWorld& world, const std::string& name,
                                              int32_t durationSeconds = 3600, bool triggered = true,
                                              const std::string& intro = "") {
    auto record = std::make_shared<Features::Promos::SeasonPromoResponse>();
    // The name serves as the product and, with "-sku" added, as the sku: "gems" gives "gems-sku".
    // Duration and intro are set after the filling, so the arguments stand whatever it puts there.
    PromoTesting::Fill(*record, PromoTesting::OfferFields().Product(name).Sku(name + "-sku"));
    record->durationSeconds = durationSeconds;
    record->plotPointIntro = intro;
    // Built once the record is complete, and given the test world's season side.
    auto promo = std::make_shared<SeasonPromo>(record, world.season);
    // Set by hand, without going through a purchase or display flow.
    promo->SetState(PromoRepoState::ACTIVATED);
    promo->SetHadTriggered(triggered);
    return promo;
}

// An animator machine of the two looks: any state goes to "Attract" or "Idle"
// on the trigger of that name.
inline std::shared_ptr<Engine::AnimatorController> AttractIdleMachine() {
    auto machine = std::make_shared<Engine::AnimatorController>();
    // Each name is used four times: as trigger, as state, as the target of a transition and as its
    // condition. They have to match, or a trigger would lead nowhere.
    for (const char* name : {"Idle", "Attract"}) {
        Engine::AnimatorParameter trigger;
        trigger.name = name;
        trigger.type = Engine::AnimatorParameter::Type::Trigger;
        machine->parameters.push_back(trigger);
        Engine::AnimatorState state;
        state.name = name;
        machine->states.push_back(state);
        // No source state is set, which lets the transition start from either look.
        Engine::AnimatorTransition to;
        to.to = name;
        Engine::AnimatorCondition when;
        when.parameter = name;
        to.conditions.push_back(when);
        machine->transitions.push_back(to);
    }
    // Until a trigger fires the machine rests in "Idle", so a test that finds "Attract" knows it
    // was triggered.
    machine->defaultState = "Idle";
    return machine;
}

inline bool InState(const Engine::Animator& animator, const char* state) {
    return animator.GetCurrentAnimatorStateInfo().IsName(state);
}

}  // namespace PromoHudTesting
