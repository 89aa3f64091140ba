#pragma once
// SingleTab: one tab of a TabGroup: the page it shows, whether it can be
// selected, and the actions raised as it is enabled, disabled, focused
// (selected) and blurred. SettingsTab, the developer panels' tab, tints its
// image while focused. Disabling a tab also disables the button on its node.
//
// An action may take the tab down: nothing of the tab is touched after it.
//
// Threading: main thread.

#include <functional>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"

class SingleTab : public Engine::SerializableComponent {
public:
    std::function<void()> OnEnabled;
    std::function<void()> OnDisabled;
    std::function<void()> OnFocus;
    std::function<void()> OnBlur;

    Engine::NodeReference _tabDisplay;
    bool _isEnabled = true;

    Engine::Node* tabDisplay() const { return _tabDisplay.Get(); }
    bool isEnabled() const { return _isEnabled; }

    virtual void Enable(bool value);
    virtual void Focus();
    virtual void Blur();

    static void RegisterFields();

protected:
    // Runs an action from a copy, so an action that replaces itself or takes the tab down is safe.
    static void Raise(const std::function<void()>& action);
};

class SettingsTab : public SingleTab {
public:
    Engine::ComponentReference<Engine::Image> _image;
    Engine::Color _selectedColor = Engine::Color::White();
    Engine::Color _color = Engine::Color::White();

    void Focus() override;
    void Blur() override;

    static void RegisterFields();
};
