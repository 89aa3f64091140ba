#pragma once
// ServerSyncChecker: a one-shot check of the device clock against the backend's
// time before a time-critical action (collecting from a repeater, opening a
// timed crate). The action runs only when the two agree within the core
// configuration's tolerance; otherwise the caller hears why, and with dialogs
// on the player sees the stock message dialog.
//
// Threading: main thread; the backend client answers there.

#include <functional>

#include "engine/DateTime.h"

enum class ServerSyncResult {
    ClockError = 0,       // the device clock is off
    ConnectionError = 1,  // no usable server time
};

class ServerSyncChecker {
public:
    using ErrorAction = std::function<void(ServerSyncResult)>;

    // Runs callback when the device clock agrees with the server's time; else
    // calls onError (and asks for the dialog first when showErrorDialogs).
    static void DoCallbackIfSynced(std::function<void()> callback, ErrorAction onError,
                                   bool showErrorDialogs);

    // The tolerance in seconds (the core configuration's; 0 without one).
    static double GetMaxServerTimeDifferenceSeconds();

private:
    static void CalculateServerSyncStatus(Engine::DateTime serverTime, const std::function<void()>& callback,
                                          const ErrorAction& onError, bool showErrorDialogs);
    static void InvokeClockError(const ErrorAction& onError, bool showErrorDialogs);
    static void InvokeConnectionError(const ErrorAction& onError, bool showErrorDialogs);
    static void ShowErrorDialog(bool clockError);
};
