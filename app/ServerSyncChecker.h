#pragma once
// ServerSyncChecker: a one-shot check of the device clock against the backend's
// time before a time-critical action (collecting from a repeater, opening a
// timed crate). The action runs only when the two agree within the tolerance
// the caller passes (the core configuration's); otherwise the caller hears
// why, and with dialogs on the player sees the error in the message dialog the
// screens provide (SetErrorDialog; the boot installs the stock one).
//
// Threading: main thread; the backend client answers there.

#include <functional>
#include <optional>
#include <string>

#include "engine/DateTime.h"

enum class ServerSyncResult {
    ClockError = 0,       // the device clock is off
    ConnectionError = 1,  // no usable server time
};

class ServerSyncChecker {
public:
    using ErrorAction = std::function<void(ServerSyncResult)>;
    // Shows a message with its title and OK text; called just before onError.
    using ErrorDialog =
        std::function<void(const std::string& title, const std::string& message, const std::string& ok)>;

    // The error dialog's texts, localized.
    struct ErrorTexts {
        std::string title;
        std::string clockOutOfSync;
        std::string cannotContactServer;
        std::string ok;
    };
    // What the check needs of the design data; its caller reads it
    // (data/ServerSyncSettings.h).
    struct Settings {
        // How far the device clock may be off the server's, in seconds. NaN or
        // a negative value counts as 0 (logged): nonsense data never lets an
        // unchecked clock through.
        double maxServerTimeDifferenceSeconds = 0;
        // Without texts the dialog is logged and not shown.
        std::optional<ErrorTexts> texts;
    };
    // Installs how the error is shown (empty: it is logged and not shown).
    static void SetErrorDialog(ErrorDialog dialog);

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
