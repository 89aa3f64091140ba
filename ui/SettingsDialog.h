#pragma once
// SettingsDialog: the game's settings pop-up. The music and sound switches
// (saved with the player's data; the audio follows), the game-services
// account (sign in, the connected box, achievements, sign out), the Facebook
// buttons, links to the game's pages, the help, rating and credits dialogs,
// the player id with a copy button, the version lines, the link-device flow
// and the delete-account entry.
//
// Every opener calls Setup in its ready callback. The buttons of the blueprint
// are bound to their handlers when the dialog starts; Setup binds the
// manage-subscription and delete buttons itself.
//
// What it needs of later subsystems comes through their ports: the
// game-services link (IPlatformSyncService), the Facebook session and buttons,
// maintenance mode, the delete-account event and the clipboard. Answers that
// arrive after the dialog closed refresh nothing.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/GrayScaleUI.h"
#include "ui/ports/DialogBase.h"

class SettingsDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title;
    // Nodes carrying the social subsystem's buttons (a FacebookButton and an Engine::Button).
    Engine::NodeReference _facebookFriendsButton;
    Engine::NodeReference _facebookConnectButton;
    Engine::NodeReference _facebookLogoutButton;
    Engine::NodeReference _androidGameServicesButton;
    Engine::NodeReference _iOSGameServicesButton;
    Engine::ComponentReference<GrayScaleUI> _googlePlayGrayScale;
    Engine::ComponentReference<GrayScaleUI> _gameCenterGrayScale;
    Engine::NodeReference _musicOFF;
    Engine::NodeReference _soundOFF;
    Engine::ComponentReference<Engine::RichText> _helpButtonText, _rateUsButtonText, _moreGamesButtonText,
        _rewardsButtonText;
    Engine::ComponentReference<Engine::Button> _emailSignupButton;
    Engine::ComponentReference<Engine::RichText> _creditsButtonText, _privacyPolicyButtonText,
        _termsOfServiceButtonText, _copyIDToClipboardButtonText;
    float _copyIDToClipboardSuccessFeedbackTime = 1;
    Engine::ComponentReference<Engine::RichText> _userIDLabelText, _gameServicesIDLabelText,
        _versionLabelText, _assetVersionLabelText;
    // Designer colours of the switch labels; no code applies them.
    Engine::Color _onTextColor, _offTextColor;
    Engine::ComponentReference<Engine::Button> _manageSubscriptionButton;
    Engine::ComponentReference<Engine::Button> _deleteButton;
    // The buttons the blueprint binds to the handlers of the same name.
    Engine::ComponentReference<Engine::Button> _musicButton, _soundButton, _linkDeviceButton,
        _facebookPageButton, _twitterButton, _instagramButton, _helpButton, _rateUsButton, _moreGamesButton,
        _rewardsButton, _creditsButton, _privacyPolicyButton, _termsOfServiceButton, _userIDButton;
    // Closes the dialog (with the close sound).
    Engine::ComponentReference<Engine::Button> _closeButton;

    // Whether the account deletion flow ships; the boot installs it. None:
    // the delete entry shows and reacts as the remote setting says. When it
    // says no, the entry is hidden, since a tap would open nothing.
    static std::function<bool()>& accountDeletionAvailable();

    SettingsDialog();
    ~SettingsDialog() override;

    // The busy indicator while a connection test runs (kept by the account flow).
    DialogBase* activityDialog() const;

    Engine::Node* platformGameServicesButton() const;
    GrayScaleUI* platformGameServicesGrayScale() const;

    void Setup();

    // Button handlers.
    void HandleMusicButtonPressed();
    void HandleSoundButtonPressed();
    void HandleGameServicesButtonPressed();
    void HandleFacebookConnectButtonPressed();
    void HandleFacebookFriendsButtonPressed();
    void HandleLinkDeviceButtonPressed();
    void HandleFacebookButtonPressed();
    void HandleTwitterButtonPressed();
    void HandleInstagramButtonPressed();
    void HandleHelpButtonPressed();
    void HandleRateButtonPressed();
    void HandleMoreGamesButtonPressed();
    void HandleRewardsButtonPressed();
    void HandleCreditsButtonPressed();
    void HandlePrivacyPolicyButtonPressed();
    void HandleTermsOfServiceButtonPressed();
    void HandleUserIDPressed();
    void onDeleteClicked();
    void OnManageSubscriptionClicked();

    // Refreshes.
    void UpdateEmailSignUpButton();
    void UpdateGameServices();
    void UpdateMusicState();
    void UpdateSoundState();
    void UpdateFacebookButtons();
    void EnableFacebookConnectButton(bool on);
    void EnableFacebookFriendsButton(bool on);
    void EnableFacebookLogoutButton(bool on);
    void HandleMaintenanceModeChanged(bool inMaintenance);

    // The game-services account.
    void OpenSignInDialog();
    void SignInToGameServices();
    void HandleGameServiceAuthenticatedCallback(bool result, const std::string& error);
    void OpenConnectedDialog();
    void ShowAchievements();
    void OpenSignOutConfirmationDialog();
    void ShowLoading();
    void CloseLoading();

    static void RegisterType();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void PlayClick();
    void PlayClose();
    // Closes through the closing step alone, without the close sound.
    void CloseSilently();
    Engine::Routine CopyFeedback();
    Engine::Routine FadeLabel(Engine::Color target, float seconds);

    struct AccountFlow;
    std::shared_ptr<AccountFlow> _account;
    Engine::RoutineHandle _copyIDToClipboardRoutine;
    Engine::Color _copyIDToClipboardOriginalColour;
    Engine::Subscription _accountLinked, _maintenance, _manageClick, _deleteClick;
    std::vector<Engine::Subscription> _bindings;
};
