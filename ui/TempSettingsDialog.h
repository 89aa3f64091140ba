#pragma once
// Developer pieces of the settings corner. TempSettingsUTCDialog writes the
// state of the server clock into its text every frame, after all updates;
// TempSettingsDialog is the shell of the developer panel ("TempSettingsDialog")
// whose tools are bound in its blueprint.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class TempSettingsUTCDialog : public Engine::SerializableComponent {
public:
    TempSettingsUTCDialog() { SetLateUpdateEnabled(true); }

    Engine::ComponentReference<Engine::RichText> _infoText;

    void DisplayInformation();
    void ToggleUTC();

    static void RegisterFields();

protected:
    void LateUpdate() override {
        if (_infoText)
            DisplayInformation();
    }
};

class TempSettingsDialog : public DialogBase {
public:
    int32_t _defaultHour = 3;
    int32_t _defaultMinute = 0;
    // Closes the panel.
    Engine::ComponentReference<Engine::Button> _closeButton;

    static void RegisterFields();

protected:
    void Awake() override;

private:
    Engine::Subscription _closeClick;
};
