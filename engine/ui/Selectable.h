#pragma once
// The tappable widgets.
//
// Engine::Selectable: the base of the widgets a player presses. It is
// interactable when its own flag is set and every canvas group above it
// allows interaction; only then does it act on taps (a tap still stops at it:
// engine/ui/Input.h). While pressed it knows so (isPressed), for the renderer's
// pressed look.
//
// Engine::Button raises onClick on a tap (press and release on it, no drag in
// between). Engine::Toggle flips isOn on a tap and raises onValueChanged when
// the value changed; its checkmark graphic is enabled exactly while it is on.
// In a Engine::ToggleGroup, turning one on turns the others off, and turning
// the only one off is refused unless the group allows switching off.
//
// Handlers of onClick and onValueChanged may destroy the widget, its group or
// the whole screen: nothing is touched after them.
//
// Threading: main thread only.

#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

class ToggleGroup;

class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    ComponentReference<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its flag, and what the canvas groups above it allow.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    bool interactable_ = true;

private:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
    static void RegisterFields();
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Shown while on.
    ComponentReference<Graphic> graphic;
    Event<bool> onValueChanged;

    ~Toggle() override;
    bool isOn() const { return isOn_; }
    // Sets the value (refused when its group keeps it on) and tells listeners of a change.
    void SetIsOn(bool on);
    // The same, without telling listeners.
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    ComponentReference<ToggleGroup> group_;
    bool joined_ = false;
};

class ToggleGroup : public UiBehaviour {
public:
    bool allowSwitchOff = false;

    ~ToggleGroup() override;
    bool AnyTogglesOn() const;
    // The toggles that are on, in joining order.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    static void RegisterFields();

private:
    friend class Toggle;
    void Join(Toggle* toggle);
    void Leave(Toggle* toggle);
    // A toggle of the group came on: the others go off.
    void NotifyToggleOn(Toggle* toggle, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
