#pragma once
// NotificationPermissionsDialog: explains push notifications before the
// system's own prompt. The first showing offers only continue, which asks the
// system for permission; every later showing offers decline and turn-on (the
// app's page in the system settings). The back key answers like continue.
//
// Which variant shows is the device preference "displayedNativePrompt" (0 or
// missing: the first showing, which sets it to 1).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class NotificationPermissionsDialog : public DialogBase {
public:
    static constexpr const char* kDisplayedNativePromptKey = "displayedNativePrompt";
    static constexpr float kScheduleDelaySeconds = 5;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _contentText, _element1Text, _element2Text,
        _element3Text;
    Engine::ComponentReference<Engine::Button> _continueButton, _turnOnNotificationButton, _declineButton;

    // The content text, the local notification to schedule once permission is
    // granted (empty: none), and its time ahead in seconds (none, or 0 or less: none).
    void Initialize(const std::string& content, const std::string& notificationName,
                    std::function<int64_t()> notificationTimeFunc);
    void OnYesButtonClicked();
    void OnTurnOnNotificationButtonClicked();
    void OnDeclineButtonClicked();
    void OpenAndroidSetting();
    void HandleBackButtonPressed() override { OnYesButtonClicked(); }

    static void RegisterType();

private:
    std::string _notificationName;
    std::function<int64_t()> _notificationTimeFunc;
    Engine::Subscription _continueClick, _turnOnClick, _declineClick;
};
