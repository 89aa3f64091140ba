#pragma once
// DialogUtility: openers of dialogs several features show the same way.
//
// Threading: main thread.

#include <string>

class DialogUtility {
public:
    // The stock message box with a title, a message and an OK button that only
    // closes it (the server clock check's error, for one). Without a screen
    // manager, or when the box is not the stock one, it is logged and not shown.
    static void ShowMessageDialog(const std::string& title, const std::string& message,
                                  const std::string& ok);
    // The "no ads available" message box: OK only, no callbacks.
    static void ShowNoAdsAvailableDialog();
};
