#pragma once
// LiquorAdCameraCrew: the spawned Pemble with his camera crew: pops up when
// the controller's requirements hold, burrows otherwise, and a tap opens the
// offer. MapCameraCrewParent: marks a business panel's node that can host him.
//
// Register with RegisterMapTypes (the Pemble blueprint carries the crew).
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"

class LiquorAdController;
namespace Engine {
class Animator;
class Button;
class RectTransform;
}  // namespace Engine

class LiquorAdCameraCrew : public Engine::SerializableComponent {
public:
    enum class LiquorCrewState { None = 0, Inactive = 1, Active = 2 };
    static constexpr const char* InactiveTrigger = "Inactive";
    static constexpr const char* PopupTrigger = "Popup";
    static constexpr const char* PressedTrigger = "Pressed";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RectTransform> layoutRect;
    Engine::ComponentReference<Engine::Animator> animator;
    Engine::ComponentReference<Engine::Button> button;

    static void RegisterType();

    void Initialize(LiquorAdController* controller);
    LiquorAdController* controller() const { return _controller.Get(); }
    LiquorCrewState state() const { return _state; }

    void Popup();
    void Burrow();
    // The button's press and release.
    void OnPressed();
    void OnNormal();
    // The button's click: the crew's sound, then the offer.
    void OnCameraCrewPressed();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Trigger(const char* set, const char* resetA, const char* resetB);
    void SetInteractable(bool on);
    void ShowWithoutAnimator(bool shown);

    Engine::Ref<LiquorAdController> _controller;
    LiquorCrewState _state = LiquorCrewState::None;
    Engine::Subscription _click;
};

class MapCameraCrewParent : public Engine::SerializableComponent {
public:
    bool enabledForEvents = true;
    bool isCameraCrewAssigned = false;

    static void RegisterType();

    // Called by the business panel that carries this host.
    void Setup(LiquorAdController* controller);
    bool IsAvailableForCameraCrew() const;
    bool IsCameraCrewAssigned() const { return isCameraCrewAssigned; }
    void AssignCameraCrew(LiquorAdCameraCrew* crew);
    void RemoveCameraCrew() { isCameraCrewAssigned = false; }
    LiquorAdController* liquorAdController() const { return _liquorAdController.Get(); }
    // The first host of the scene that is still alive.
    static MapCameraCrewParent* FirstLive();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<LiquorAdController> _liquorAdController;
};
