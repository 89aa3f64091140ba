/*
 * Implements controls that react to the pointer: a shared interactable and pressed state, a
 * button, and a toggle that can belong to a group. A toggle joins its group while enabled, and
 * joined_ tells whether the group's rules apply to it. Turning a toggle on goes through Set, which
 * has the group switch the others off, while turning one off may be refused when it is the last
 * one on. Listeners may destroy or regroup objects, so the code walks copies of the list and
 * checks a Ref before touching members again.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiFields.h"

namespace Engine {

// --- selectable ------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    // The control's own flag is not enough: the canvas groups that apply to its node can forbid
    // interaction too.
    return interactable_ && node() && CanvasGroup::AllowsInteraction(node());
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control that was locked during the press does
    // not stay pressed.
    pressed_ = false;
}

void Selectable::OnDisable() {
    pressed_ = false;
    UiBehaviour::OnDisable();
}

// --- button -------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    // Checked again at the click, since the control may have been disabled or locked after the
    // press.
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

void Button::RegisterFields() {
    Fields::Register<Button, SerializableComponent>(
        "Button",
        {Fields::Field("interactable", &Button::interactable_, true),
         Fields::Field("targetGraphic", &Selectable::targetGraphic, ComponentReference<Graphic>())});
}

// --- toggle --------------------------------------------------------------------------------

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get())
        g->Leave(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->Join(this);
        joined_ = true;
        // When several toggles of a group are saved as on, each one enabled turns off those before
        // it, and the last stays on. This happens without events, as it is setup and not a choice
        // by the player.
        if (isOn_)
            g->NotifyToggleOn(this, false);
    }
    // isOn_ may have come from a document, which does not touch the graphic.
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get(); g && joined_)
        g->Leave(this);
    joined_ = false;
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_.Get())
        return;
    // Leaving comes first, because the old group can only be reached through group_ until it is
    // replaced.
    if (ToggleGroup* old = group_.Get(); old && joined_)
        old->Leave(this);
    joined_ = false;
    group_.Set(group);
    // A toggle that is not active just stores the group, and OnEnable joins it later.
    if (group && isActiveAndEnabled()) {
        group->Join(this);
        joined_ = true;
        if (isOn_)
            group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_)
        return;
    // Outside a joined group the toggle switches freely.
    ToggleGroup* g = joined_ ? group_.Get() : nullptr;
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The last one on stays on.
        bool otherOn = false;
        for (const auto& t : g->toggles_)
            if (t.Get() && t.Get() != this && t->isOn_)
                otherOn = true;
        if (!otherOn)
            return;
    }
    // The state is final before any listener runs: the others report off first, then this one
    // reports on, and both see the new value.
    isOn_ = on;
    ShowGraphic();
    // A listener of another toggle may destroy this one during the call below.
    const Ref<Toggle> alive(this);
    if (on && g)
        g->NotifyToggleOn(this, notify);
    if (notify && alive)
        onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Get())
        check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

void Toggle::RegisterFields() {
    Fields::Register<Toggle, SerializableComponent>(
        "Toggle", {Fields::Field("interactable", &Toggle::interactable_, true),
                   Fields::Field("targetGraphic", &Selectable::targetGraphic, ComponentReference<Graphic>()),
                   Fields::Field("graphic", &Toggle::graphic, ComponentReference<Graphic>()),
                   Fields::Field("isOn", &Toggle::isOn_, false),
                   Fields::Field("group", &Toggle::group_, ComponentReference<ToggleGroup>())});
}

// --- toggle group -----------------------------------------------------------------------------

ToggleGroup::~ToggleGroup() {
    // Toggles can outlive the group; with the flag cleared they no longer count as its members.
    for (const auto& t : toggles_)
        if (Toggle* toggle = t.Get())
            toggle->joined_ = false;
}

void ToggleGroup::Join(Toggle* toggle) {
    for (const auto& t : toggles_)
        if (t.Get() == toggle)
            return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Leave(Toggle* toggle) {
    // References to toggles that are gone are dropped in the same pass.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

// Returns plain pointers in joining order, which hold only while the toggles live. Disabled
// toggles have left the group and are not listed.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_)
        if (t && t->isOn())
            on.push_back(t.Get());
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy: a listener may join or leave toggles while we walk.
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const auto& t : toggles) {
        Toggle* other = t.Get();
        if (other == nullptr || other == toggle || !other->isOn_)
            continue;
        // Written directly and not through Set, which could refuse or call back into the group.
        other->isOn_ = false;
        other->ShowGraphic();
        if (notify)
            other->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff;
    // Set would otherwise refuse to turn off the last toggle. The caller's setting is put back at
    // the end.
    allowSwitchOff = true;
    const Ref<ToggleGroup> alive(this);
    const std::vector<Ref<Toggle>> toggles = toggles_;
    // If a listener destroys the group, the remaining toggles are left as they are and the flag is
    // not written.
    for (const auto& t : toggles)
        if (Toggle* toggle = t.Get(); toggle && alive)
            toggle->Set(false, notify);
    if (alive)
        allowSwitchOff = allow;
}

void ToggleGroup::RegisterFields() {
    Fields::Register<ToggleGroup, SerializableComponent>(
        "ToggleGroup", {Fields::Field("allowSwitchOff", &ToggleGroup::allowSwitchOff, false)});
}

}  // namespace Engine
