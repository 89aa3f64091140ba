/*
 * Composes the clock read-out of the developer panel and wires the panel's close button.
 * DisplayInformation builds the whole text anew from UnixTimerService on each call and keeps no
 * copy, so the effect of ToggleUTC appears at the next late update. Without the service the
 * read-out falls back to the device time and toggling does nothing.
 */
#include "ui/TempSettingsDialog.h"

#include "app/UnixTimerService.h"
#include "engine/DateTime.h"
#include "engine/Fields.h"
#include "ui/DialogParts.h"

void TempSettingsUTCDialog::DisplayInformation() {
    Engine::RichText* text = _infoText.Get();
    if (text == nullptr)
        return;
    auto* clock = UnixTimerService::instance();
    if (clock == nullptr) {
        text->SetText("UTC Status: Off\nUTC Time: -\nDevice Time: " + Engine::DateTime::Now().ToString());
        return;
    }
    // The choice between the two literals gives a character pointer, so it is wrapped in
    // std::string; two pointers cannot be joined with +.
    text->SetText(
        "UTC Status: " + std::string(clock->isUsingUtc() ? "On" : "Off") +
        "\nUTC Time: " + clock->UTCNow().ToString() + "\nDevice Time: " + Engine::DateTime::Now().ToString() +
        "\nLast Update From The Server: " + clock->lastUnixTimeStampSavedFromServer().ToString() +
        "\nLast Time Before Game Suspended: " + clock->lastKnownUnixTimeBeforeGameSuspended().ToString());
}

void TempSettingsUTCDialog::ToggleUTC() {
    if (auto* clock = UnixTimerService::instance())
        clock->ToggleUTC();
}

void TempSettingsUTCDialog::RegisterFields() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<TempSettingsUTCDialog, Engine::SerializableComponent>(
            "TempSettingsUTCDialog", {Fields::Field("_infoText", &TempSettingsUTCDialog::_infoText)});
        return true;
    }();
    (void)once;
}

void TempSettingsDialog::Awake() {
    // HandleCloseButtonPress is inherited from DialogBase, so the button closes the panel by the
    // base's own path.
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void TempSettingsDialog::RegisterFields() {
    static const bool once = [] {
        using Engine::Fields;
        // The values 3 and 0 repeat the member initialisers in the header; change both places
        // together.
        Fields::Register<TempSettingsDialog, Engine::SerializableComponent>(
            "TempSettingsDialog", {Fields::Field("_defaultHour", &TempSettingsDialog::_defaultHour, 3),
                                   Fields::Field("_defaultMinute", &TempSettingsDialog::_defaultMinute, 0),
                                   Fields::Field("_closeButton", &TempSettingsDialog::_closeButton)});
        return true;
    }();
    (void)once;
}
