/*
 * Tracks a tab's enabled state and reports enabling, disabling, focus and blur through optional
 * callbacks. The settings variant recolours its image first, then hands over to the base method,
 * so callbacks see the new colour.
 */
#include "ui/SingleTab.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"

void SingleTab::Raise(const std::function<void()>& action) {
    if (!action)
        return;
    // Calling a copy keeps the running function alive even if it replaces the callback member it
    // came from.
    const std::function<void()> call = action;
    call();
}

void SingleTab::Enable(bool value) {
    // An unchanged value raises no callback: with _isEnabled true, Enable(true) stops here and
    // leaves the button untouched.
    if (value == _isEnabled)
        return;
    // Stored before the callback runs, so a handler calling Enable with the same value returns at
    // once instead of recursing.
    _isEnabled = value;
    if (node() != nullptr)
        if (Engine::Button* button = node()->GetComponent<Engine::Button>())
            button->SetEnabled(value);
    Raise(value ? OnEnabled : OnDisabled);
}

void SingleTab::Focus() {
    Raise(OnFocus);
}

void SingleTab::Blur() {
    Raise(OnBlur);
}

void SettingsTab::Focus() {
    if (Engine::Image* image = _image.Get())
        image->color = _selectedColor;
    SingleTab::Focus();
}

void SettingsTab::Blur() {
    if (Engine::Image* image = _image.Get())
        image->color = _color;
    SingleTab::Blur();
}

void SingleTab::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<SingleTab, Engine::SerializableComponent>(
            "SingleTab", {F::Field("_tabDisplay", &SingleTab::_tabDisplay),
                          F::Field("_isEnabled", &SingleTab::_isEnabled, true)});
        return true;
    }();
    (void)once;
}

void SettingsTab::RegisterFields() {
    static const bool once = [] {
        // Registers the base first, since the registration below names SingleTab as its parent
        // type.
        SingleTab::RegisterFields();
        using F = Engine::Fields;
        F::Register<SettingsTab, SingleTab>(
            "SettingsTab", {F::Field("_image", &SettingsTab::_image),
                            F::Field("_selectedColor", &SettingsTab::_selectedColor, Engine::Color::White()),
                            F::Field("_color", &SettingsTab::_color, Engine::Color::White())});
        return true;
    }();
    (void)once;
}
