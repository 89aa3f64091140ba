/*
 * Shows and hides the camera crew and keeps the table of nodes that can host it. The controller
 * drives Popup and Burrow, which change the animation, the button and the state together; a click
 * goes the other way, through OnCameraCrewPressed to the controller's offer. Hosts join a shared
 * table when they wake and leave it when destroyed, and the controller searches it when neither of
 * its own references gives a host. Initialize has to run before OnEnable or a click can reach the
 * controller.
 */
#include "map/LiquorAdCameraCrew.h"

#include <algorithm>
#include <vector>

#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "map/LiquorAdController.h"
#include "player/ports/ContentMode.h"

namespace {

// The hosts alive, in the order they woke: the first is the scene's first host.
std::vector<Engine::Ref<MapCameraCrewParent>>& Hosts() {
    return Engine::Wired<std::vector<Engine::Ref<MapCameraCrewParent>>, struct HostsTable>("map");
}

}  // namespace

// --- the crew ---

void LiquorAdCameraCrew::Initialize(LiquorAdController* controller) {
    _controller = controller;
    // Dropping the old subscription first keeps a repeated Initialize from leaving the former
    // button connected; a crew without a button ends with no subscription.
    _click = {};
    if (Engine::Button* tap = button.Get())
        _click = tap->onClick.Subscribe([this] { OnCameraCrewPressed(); });
}

void LiquorAdCameraCrew::OnEnable() {
    LiquorAdController* owner = controller();
    // Before Initialize there is no controller, so enabling changes nothing and RefreshPemble sets
    // the first state. When Show reactivates the node, the requirements are checked afresh, since
    // they may have changed while it was hidden.
    if (owner == nullptr)
        return;
    if (owner->AllRequirementsMet())
        Popup();
    else
        Burrow();
}

void LiquorAdCameraCrew::Trigger(const char* set, const char* resetA, const char* resetB) {
    Engine::Animator* crewAnimator = animator.Get();
    if (crewAnimator == nullptr)
        return;
    // The other two triggers are cleared first so a request still pending cannot play after this
    // one: Popup followed at once by Burrow leaves just "Inactive" set.
    crewAnimator->ResetTrigger(resetA);
    crewAnimator->ResetTrigger(resetB);
    crewAnimator->SetTrigger(set);
}

void LiquorAdCameraCrew::SetInteractable(bool on) {
    if (Engine::Button* tap = button.Get())
        tap->SetInteractable(on);
}

void LiquorAdCameraCrew::Popup() {
    Trigger(PopupTrigger, InactiveTrigger, PressedTrigger);
    ShowWithoutAnimator(true);
    SetInteractable(true);
    _state = LiquorCrewState::Active;
}

void LiquorAdCameraCrew::Burrow() {
    Trigger(InactiveTrigger, PopupTrigger, PressedTrigger);
    ShowWithoutAnimator(false);
    SetInteractable(false);
    _state = LiquorCrewState::Inactive;
}

// The animator's clips dig the crew in and out; a crew without one shows its
// picture only while it pops up, so a burrowed crew is neither seen nor tapped.
void LiquorAdCameraCrew::ShowWithoutAnimator(bool shown) {
    if (animator.Get() != nullptr)
        return;
    if (Engine::Graphic* picture = node()->GetComponent<Engine::Graphic>())
        picture->SetEnabled(shown);
}

// Only the animation changes here; _state stays as it was, so OnNormal knows which pose to return
// to.
void LiquorAdCameraCrew::OnPressed() {
    Trigger(PressedTrigger, InactiveTrigger, PopupTrigger);
}

// Replays the pose for the stored state. In state None, before the first Popup or Burrow, it does
// nothing.
void LiquorAdCameraCrew::OnNormal() {
    if (_state == LiquorCrewState::Active)
        Popup();
    else if (_state == LiquorCrewState::Inactive)
        Burrow();
}

void LiquorAdCameraCrew::OnCameraCrewPressed() {
    if (LiquorAdController::rules().playCameraCrewSound)
        LiquorAdController::rules().playCameraCrewSound();
    if (LiquorAdController* owner = controller())
        owner->OnPemblePressed(false);
}

void LiquorAdCameraCrew::OnDestroy() {
    // The click handler captures a plain this pointer, so the subscription must not outlive the
    // crew.
    _click = {};
}

void LiquorAdCameraCrew::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<LiquorAdCameraCrew, Engine::SerializableComponent>(
            "LiquorAdCameraCrew", {F::Field("layoutRect", &LiquorAdCameraCrew::layoutRect),
                                   F::Field("animator", &LiquorAdCameraCrew::animator),
                                   F::Field("button", &LiquorAdCameraCrew::button)});
        return true;
    }();
    (void)once;
}

// --- the hosts ---

void MapCameraCrewParent::Awake() {
    auto& hosts = Hosts();
    // References to hosts that are already gone are pruned before the new one goes to the end,
    // which keeps the waking order.
    std::erase_if(hosts, [](const Engine::Ref<MapCameraCrewParent>& host) { return !host; });
    hosts.emplace_back(this);
}

MapCameraCrewParent* MapCameraCrewParent::FirstLive() {
    // A host whose destruction has been requested can still be reachable, so it is skipped as
    // well.
    for (const Engine::Ref<MapCameraCrewParent>& host : Hosts())
        if (MapCameraCrewParent* alive = host.Get(); alive && !alive->IsDestroyRequested())
            return alive;
    return nullptr;
}

void MapCameraCrewParent::Setup(LiquorAdController* controller) {
    _liquorAdController = controller;
    if (controller != nullptr)
        controller->SetPembleParent(this);
}

bool MapCameraCrewParent::IsAvailableForCameraCrew() const {
    const ContentMode* content = ContentMode::instance();
    const bool inEvent = content != nullptr && content->contentMode() == UserDataContent::TimeLimitedEvent;
    // Outside a time-limited event, or without a content mode, every host qualifies; during an
    // event the flag decides.
    return !inEvent || enabledForEvents;
}

void MapCameraCrewParent::AssignCameraCrew(LiquorAdCameraCrew* crew) {
    if (crew == nullptr)
        return;
    Engine::Transform* crewTransform = Engine::GetTransform(crew->node());
    // The local position is read before the change of parent and written back after it, so the
    // crew keeps the same offset under its new host.
    const Engine::Vector3 localPosition = crewTransform->localPosition;
    crew->node()->SetParent(node());
    crewTransform->localPosition = localPosition;
    Engine::GetTransform(node())->localScale = {1, 1, 1};
    isCameraCrewAssigned = true;
}

void MapCameraCrewParent::OnDestroy() {
    std::erase_if(Hosts(), [this](const Engine::Ref<MapCameraCrewParent>& host) {
        return !host || host.Get() == this;
    });
    // Null empties the primary slot, so the next PembleParent() call falls back to the backup and
    // then to FirstLive().
    if (LiquorAdController* controller = _liquorAdController.Get())
        controller->SetPembleParent(nullptr);
}

void MapCameraCrewParent::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<MapCameraCrewParent, Engine::SerializableComponent>(
            "MapCameraCrewParent", {F::Field("enabledForEvents", &MapCameraCrewParent::enabledForEvents)});
        return true;
    }();
    (void)once;
}
