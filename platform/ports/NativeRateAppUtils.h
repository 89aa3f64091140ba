#pragma once
// The operating system's own rate-the-app prompt. This platform has none:
// the game asks with its own dialogs instead (the story's rating step), and a
// request shows nothing.
//
// Threading: main thread.

namespace Moorfield::Services::RateApp {

class NativeRateAppUtils {
public:
    NativeRateAppUtils() = delete;

    // Whether the system can show its own rating prompt; false here.
    static bool IsRateAppSupported();
    // Asks the system for its prompt; false (nothing shown) here.
    static bool RequestRateApp();
};

}  // namespace Moorfield::Services::RateApp
