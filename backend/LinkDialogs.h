#pragma once
// The dialogs of the account-link flow: the general message, the platform
// choice, the in-game choice between the cloud's and the device's save, the
// success and same-platform notes, and the boot screen's save choice. None of
// them talks to the backend: they show texts and report the player's choice
// through their events and callbacks. Texts and buttons are the blueprint's
// references; a missing one is skipped. The texts come from the loaded UI text
// settings when the dialog wakes. The choice buttons start not interactable
// and become so once their side is filled, so no side can be chosen before it
// is known.
//
// Threading: main thread. A handler may close or destroy its dialog: nothing
// of the dialog runs after it is gone.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class UILocalizationSettings;

class LinkDialogBase : public DialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _title, _content;
    // The close button of the blueprint, when it has one.
    Engine::ComponentReference<Engine::Button> _closeButton;

protected:
    // The loaded UI text settings, or null before the game data is loaded.
    static const UILocalizationSettings* Texts();
    // Runs `handler` on each click of `button` while the dialog lives.
    static Engine::Subscription OnClick(const Engine::ComponentReference<Engine::Button>& button,
                                        std::function<void()> handler);
    void Awake() override;

private:
    Engine::Subscription _closeClick;
};

class LinkDeviceGeneralDialog : public LinkDialogBase {
public:
    void SetContent(const std::string& content);

protected:
    void Awake() override;
};

// The choice of the device to link with. Its buttons call their callback and
// leave the dialog open: the account flow closes it.
class LinkDevicePlatformDialog : public LinkDialogBase {
public:
    std::function<void()> onSamePlatformChoiceSelected, onAnotherPlatformChoiceSelected;
    Engine::ComponentReference<Engine::RichText> _samePlatformChoiceButtonText,
        _anotherPlatformChoiceButtonText;
    Engine::ComponentReference<Engine::Button> _samePlatformButton, _anotherPlatformButton;

    void HandleSamePlatformPressed();
    void HandleAnotherPlatformPressed();

protected:
    void Awake() override;

private:
    Engine::Subscription _sameClick, _anotherClick;
};

// The in-game choice. Each button raises its event (when subscribed) and closes
// the dialog. Every amount is written as its decimal text, -1 included.
class LinkDeviceSamePlatformConfirmationDialog : public LinkDialogBase {
public:
    Engine::Event<> onCanceled, onRemoteSelected, onLocalSelected;
    Engine::ComponentReference<Engine::Button> _remoteButton, _localButton, _cancelButton;
    Engine::ComponentReference<Engine::RichText> _cancelButtonText, _remoteSeasonText, _remoteLastSaveText,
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

protected:
    void Awake() override;

private:
    void RaiseAndClose(Engine::Event<>& event);
    Engine::Subscription _remoteClick, _localClick, _cancelClick;
};

// The note that the cloud's save is now this device's; the account flow
// reloads the game when it closes.
class LinkDeviceSuccessDialog : public LinkDialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _okButtonText;
    Engine::ComponentReference<Engine::Button> _okButton;

protected:
    void Awake() override;

private:
    Engine::Subscription _okClick;
};

// How to link a device of the same platform: sign in to the same account there.
class LinkSamePlatformDialog : public LinkDialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _okButtonText;
    Engine::ComponentReference<Engine::Button> _okButton;

protected:
    void Awake() override;

private:
    Engine::Subscription _okClick;
};

// The boot screen's save choice, a fixed part of the boot screen that the
// preloader shows and hides: the buttons raise their events and the dialog
// stays. An empty season label shows the new-game label; an amount of exactly
// -1 hides its text and icon. The back key does nothing here: the boot waits
// for a choice, and a closed dialog could never give one.
//
// Each side is headed by whose copy it is (the blueprint's texts), and each
// figure says what it counts: the amounts carry their currency's name, the
// time of saving its "Saved" (and its seconds: two saves a few seconds apart
// must not read the same). SetProgressDetails adds what each copy has earned
// and puts the copy with more progress first, marked: first on screen, and the
// first button, which the terminal's empty line answers.
class SaveSelectionDialog : public LinkDialogBase {
public:
    Engine::Event<> onRemoteSelected, onLocalSelected;
    Engine::ComponentReference<Engine::Button> _remoteButton, _localButton;
    Engine::ComponentReference<Engine::RichText> _remoteSeasonText, _remoteLastSaveText,
        _remoteZoltcoinAmount, _remoteLiquorAmount, _remoteNewGameText, _localSeasonText, _localLastSaveText,
        _localZoltcoinAmount, _localLiquorAmount, _localNewGameText, _remoteEarnedText, _localEarnedText;
    Engine::NodeReference _remoteZoltcoinIcon, _remoteLiquorIcon, _localZoltcoinIcon, _localLiquorIcon;
    // The two sides (their containers: the first in the scene is the first
    // shown and answered) and the marks on the side with more progress.
    Engine::NodeReference _remoteSide, _localSide, _remoteMoreProgress, _localMoreProgress;
    // Shown on a side without a season when the UI text settings are not loaded.
    std::string newGameLabel = "New game";
    // What the figures are called on screen.
    std::string zoltcoinName = "ZoltCoins", liquorName = "Liquor", savedLabel = "Saved",
                earnedLabel = "cash earned";

    void Reset();
    void SetRemoteContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                 int32_t zoltcoins, int32_t liquor);
    void SetLocalContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                int32_t zoltcoins, int32_t liquor);
    // Each side's cash earned (empty: not shown) and which side comes first.
    void SetProgressDetails(const std::string& remoteEarned, const std::string& localEarned,
                            bool remoteFirst);
    void OnRemoteButtonPressedHandler() { onRemoteSelected.Invoke(); }
    void OnLocalButtonPressedHandler() { onLocalSelected.Invoke(); }
    void HandleBackButtonPressed() override {}

protected:
    void Awake() override;

private:
    struct Side {
        Engine::ComponentReference<Engine::RichText>*seasonText, *lastSaveText, *zoltcoinAmount,
            *liquorAmount, *newGameText, *earnedText;
        Engine::NodeReference *zoltcoinIcon, *liquorIcon, *container, *moreProgress;
        Engine::ComponentReference<Engine::Button>* button;
    };
    Side remote();
    Side local();
    void Fill(const Side& side, const std::string& seasonLabel, const std::string& lastSave,
              int32_t zoltcoins, int32_t liquor);
    Engine::Subscription _remoteClick, _localClick;
};

// Registers the six dialogs with their blueprint fields (once).
void RegisterLinkDialogTypes();
