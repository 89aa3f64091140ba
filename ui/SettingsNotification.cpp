/*
 * Shows a message in three independent steps: the text, the background tint chosen by type, then
 * the animation. Each step fetches its own component reference, so none relies on the result of
 * another. The field registration runs separately and ties the members to their names and default
 * values.
 */
#include "ui/SettingsNotification.h"

#include "core/Debug.h"
#include "engine/Fields.h"

void SettingsNotification::ShowMessage(NotificationTypes type, const std::string& message) {
    if (Engine::RichText* text = _textField.Get())
        text->SetText(message);
    else
        DEBUG_LOG_WARNING("Cannot show message text because text field is null");

    // This value survives only when the type matches no case, for example 3 cast to the enum; the
    // background then gets zero in all four components instead of an uninitialised colour.
    Engine::Color colour{0, 0, 0, 0};
    switch (type) {
        case NotificationTypes::FEEDBACK:
            colour = _feedbackColor;
            break;
        case NotificationTypes::WARNING:
            colour = _warningColor;
            break;
        case NotificationTypes::ERROR:
            colour = _errorColor;
            break;
    }
    if (Engine::Image* background = _backgroundImage.Get())
        background->color = colour;
    else
        DEBUG_LOG_WARNING("Cannot change background image because that image is null");

    if (Engine::Animator* animator = _animator.Get())
        animator->Play("Notification");
    else
        DEBUG_LOG_WARNING("Cannot change animator because it is null");
}

void SettingsNotification::RegisterFields() {
    // The static's initialiser runs on the first call only, so repeated calls do not register the
    // fields again.
    static const bool once = [] {
        using F = Engine::Fields;
        // Matches the white initialisers in the class; change both together.
        const Engine::Color white = Engine::Color::White();
        F::Register<SettingsNotification, Engine::SerializableComponent>(
            "SettingsNotification", {F::Field("_errorColor", &SettingsNotification::_errorColor, white),
                                     F::Field("_warningColor", &SettingsNotification::_warningColor, white),
                                     F::Field("_feedbackColor", &SettingsNotification::_feedbackColor, white),
                                     F::Field("_backgroundImage", &SettingsNotification::_backgroundImage),
                                     F::Field("_textField", &SettingsNotification::_textField),
                                     F::Field("_animator", &SettingsNotification::_animator)});
        return true;
    }();
    (void)once;
}
