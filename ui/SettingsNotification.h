#pragma once
// SettingsNotification: the coloured message banner of the developer panels:
// a text on a background tinted by the kind of message, played in by its
// animator. A missing part is skipped with a warning; the rest still shows.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RichText.h"

class SettingsNotification : public Engine::SerializableComponent {
public:
    enum class NotificationTypes : int32_t { ERROR = 0, WARNING = 1, FEEDBACK = 2 };

    Engine::Color _errorColor = Engine::Color::White();
    Engine::Color _warningColor = Engine::Color::White();
    Engine::Color _feedbackColor = Engine::Color::White();
    Engine::ComponentReference<Engine::Image> _backgroundImage;
    Engine::ComponentReference<Engine::RichText> _textField;
    Engine::ComponentReference<Engine::Animator> _animator;

    void ShowMessage(NotificationTypes type, const std::string& message);

    static void RegisterFields();
};
