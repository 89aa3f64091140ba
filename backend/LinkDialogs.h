#pragma once
// The dialogs of the account-link flow that carry rules of their own: the
// in-game choice between the cloud's and the device's save, the boot screen's
// save choice, and the general message. Texts and buttons are the blueprint's
// references; a missing one is skipped. The choice buttons start not
// interactable and become so once their side is filled, so no side can be
// chosen before it is known.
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

class LinkDialogBase : public DialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _title, _content;
};

class LinkDeviceGeneralDialog : public LinkDialogBase {
public:
    void SetContent(const std::string& content);
};

// The in-game choice. Each button raises its event (when subscribed) and closes
// the dialog. Every amount is written as its decimal text, -1 included.
class LinkDeviceSamePlatformConfirmationDialog : public LinkDialogBase {
public:
    Engine::Event<> onCanceled, onRemoteSelected, onLocalSelected;
    Engine::ComponentReference<Engine::Button> _remoteButton, _localButton;
    Engine::ComponentReference<Engine::RichText> _remoteSeasonText, _remoteLastSaveText,
        _remoteZoltcoinAmount, _remoteLiquorAmount, _localSeasonText, _localLastSaveText,
        _localZoltcoinAmount, _localLiquorAmount;

    // The state of a new dialog: unknown seasons and amounts, buttons off.
    void Reset();
    void SetRemoteContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                 int32_t zoltcoins, int32_t liquor);
    void SetLocalContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                int32_t zoltcoins, int32_t liquor);
    void OnCancelButtonPressedHandler();
    void OnRemoteButtonPressedHandler();
    void OnLocalButtonPressedHandler();
};

// The boot screen's save choice: the buttons raise their events and the dialog
// stays (the preloader hides it). An empty season label shows the new-game
// label; an amount of exactly -1 hides its text and icon.
class SaveSelectionDialog : public Engine::Component {
public:
    struct Side {
        Engine::ComponentReference<Engine::RichText> seasonText, lastSaveText, zoltcoinAmount, liquorAmount,
            newGameText;
        Engine::ComponentReference<Engine::Node> zoltcoinIcon, liquorIcon;
        Engine::ComponentReference<Engine::Button> button;
    };
    Side _remote, _local;
    std::string newGameLabel = "New game";
    Engine::Event<> onRemoteSelected, onLocalSelected;

    void Reset();
    void SetRemoteContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                 int32_t zoltcoins, int32_t liquor) {
        Fill(_remote, seasonLabel, lastSave, zoltcoins, liquor);
    }
    void SetLocalContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                int32_t zoltcoins, int32_t liquor) {
        Fill(_local, seasonLabel, lastSave, zoltcoins, liquor);
    }
    void OnRemoteButtonPressedHandler() { onRemoteSelected.Invoke(); }
    void OnLocalButtonPressedHandler() { onLocalSelected.Invoke(); }

private:
    void Fill(Side& side, const std::string& seasonLabel, const std::string& lastSave, int32_t zoltcoins,
              int32_t liquor);
};
