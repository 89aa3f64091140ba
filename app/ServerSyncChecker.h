#pragma once
// ServerSyncChecker: a one-shot check of the device clock against the backend's
// time before a time-critical action (collecting from a repeater, opening a
// timed crate). The action runs only when the two agree within the tolerance
// the caller passes (the core configuration's); otherwise the caller hears
// why, and with dialogs on the player sees the stock message dialog.
//
// Threading: main thread; the backend client answers there.

#include <functional>
#include <optional>
#include <string>

#include "engine/DateTime.h"

class CoreConfigurationData;
class UILocalizationSettings;

enum class ServerSyncResult {
    ClockError = 0,       // the device clock is off
    ConnectionError = 1,  // no usable server time
};

class ServerSyncChecker {
public:
    using ErrorAction = std::function<void(ServerSyncResult)>;

    // The error dialog's texts, localized.
    struct ErrorTexts {
        std::string title;
        std::string clockOutOfSync;
        std::string cannotContactServer;
        std::string ok;
    };
    // What the check needs of the design data; its caller reads it.
    struct Settings {
        // How far the device clock may be off the server's, in seconds. NaN or
        // a negative value counts as 0 (logged): nonsense data never lets an
        // unchecked clock through.
        double maxServerTimeDifferenceSeconds = 0;
        // Without texts the dialog is logged and not shown.
        std::optional<ErrorTexts> texts;
    };
    // The settings of the loaded design data (either may be null: tolerance 0, no texts).
    static Settings SettingsFrom(const CoreConfigurationData* core, const UILocalizationSettings* texts);

    // Runs callback when the device clock agrees with the server's time; else
    // calls onError (and asks for the dialog first when showErrorDialogs).
    static void DoCallbackIfSynced(std::function<void()> callback, ErrorAction onError, bool showErrorDialogs,
                                   Settings settings);

    // The tolerance in seconds that the check applies for these settings.
    static double MaxServerTimeDifferenceSeconds(const Settings& settings);

private:
    static void CalculateServerSyncStatus(Engine::DateTime serverTime, const std::function<void()>& callback,
                                          const ErrorAction& onError, const Settings& settings,
                                          bool showErrorDialogs);
    static void InvokeClockError(const ErrorAction& onError, const Settings& settings, bool showErrorDialogs);
    static void InvokeConnectionError(const ErrorAction& onError, const Settings& settings,
                                      bool showErrorDialogs);
    static void ShowErrorDialog(const Settings& settings, bool clockError);
};
