#pragma once
// DialogUtility: openers of dialogs several features show the same way.
//
// Threading: main thread.

class DialogUtility {
public:
    // The "no ads available" message box: OK only, no callbacks.
    static void ShowNoAdsAvailableDialog();
};
