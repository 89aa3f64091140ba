#pragma once
// HelpDialog: the support-desk link, the switch that limits the Facebook
// SDK's app-event tracking, a restore-purchases button (bound in the
// blueprint) and a hidden way to see the player's backend uid: five title
// taps, each less than half a second after the one before. Closing it goes
// back to the settings dialog unless its opener said otherwise.
//
// What it needs of later parts (the game controller's support link, the
// Facebook SDK's app-event flag) comes through hooks the boot installs.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class HelpDialog : public DialogBase {
public:
    static constexpr int32_t TAPS_TO_RESET = 5;
    static constexpr float MAX_TAP_INTERVAL = 0.5f;

    // The parts of the game outside the UI the dialog uses.
    struct Hooks {
        // The support desk's link for this player; empty when there is none.
        std::function<std::string()> supportUrl;
        // The Facebook SDK: whether it is initialised, its initialisation (with a
        // completion), and its limit-app-event-usage flag.
        std::function<bool()> facebookInitialized;
        std::function<void(std::function<void()> done)> initializeFacebook;
        std::function<bool()> limitEventUsage;
        std::function<void(bool limit)> setLimitEventUsage;
    };
    static void SetHooks(Hooks hooks);

    Engine::ComponentReference<Engine::Button> _restorePurchasesButton;
    Engine::ComponentReference<Engine::RichText> _title;
    Engine::ComponentReference<Engine::RichText> _supportButtonText;
    Engine::ComponentReference<Engine::RichText> _restorePurchasesButtonText;
    Engine::ComponentReference<Engine::RichText> _adTrackingLabel;
    Engine::ComponentReference<Engine::RichText> _adTrackingButtonText;
    // The buttons bound to the handlers of the same name; close closes.
    Engine::ComponentReference<Engine::Button> _supportButton, _adTrackingButton, _titleButton, _closeButton;

    bool goBackToSettings() const { return _goBackToSettings; }
    void SetGoBackToSettings(bool value) { _goBackToSettings = value; }

    void HandleSupportButtonPressed();
    void HandleAdTrackingButtonPressed();
    void HandleTitlePressed();
    void UpdateAdTrackingText();

    // The player's saved choice (default false).
    static bool limitAppEventUsage();

    static void RegisterFields();

protected:
    void Start() override;
    void OnClosed() override;

private:
    void ToggleAppEventLimit();

    std::vector<Engine::Subscription> _clicks;

    bool _goBackToSettings = true;
    int32_t _resetTapCount = 0;
    float _lastResetTapTime = 0;
};
