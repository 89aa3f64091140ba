#pragma once
// The friends leaderboard dialog's own part and the social network's message
// dialogs. The dialog dims itself under each error dialog it opens (a count,
// so two errors keep the dim until both are closed), ignores the back key
// while one is up, and closes when the player logs out anywhere. Loading and
// showing the friends' rows is the leaderboards subsystem's: it reports its
// errors to OnLeaderboardError.
//
// FacebookFriendsDialogUtilities opens the stock message box and, through the
// screens' yes/no hook (installed by the screens subsystem), the yes/no
// question; each calls its dialog-ready action first, when given, and its
// dialog-closed action when that dialog closes.
//
// Threading: main thread. An error dialog closed after the friends dialog is
// gone does nothing to it.

#include <cstdint>
#include <functional>
#include <string>

#include "backend/FacebookConnectService.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

struct FacebookFriendsDialogUtilities {
    using Action = std::function<void()>;
    // The screens' yes/no question: (title, content, yes text, no text, on yes,
    // ready with the dialog).
    using YesNo =
        std::function<void(const std::string&, const std::string&, const std::string&, const std::string&,
                           std::function<void()>, std::function<void(DialogBase*)>)>;
    static YesNo& yesNo();

    static void ShowFacebookErrorDialog(Action ready = {}, Action closed = {});
    static void ShowFacebookLogoutDialog(Action ready = {}, Action closed = {});
    static void ShowFacebookNotAvailableDialog(Action ready = {}, Action closed = {});
    static void ShowFacebookPermissionsMissingDialog(const std::string& description, Action ready = {},
                                                     Action closed = {});
    static void ShowBasicErrorDialog(const std::string& description, Action ready = {}, Action closed = {});
    // The dialog for an error: by the social error's kind when there is one
    // (and not None), else the basic error with `message`.
    static void ShowErrorDialog(const FacebookConnectServiceError* error, const std::string& message,
                                Action ready = {}, Action closed = {});
};

class FacebookFriendsDialog : public DialogBase {
public:
    Engine::ComponentReference<Engine::Button> _closeButton;
    Engine::NodeReference _overlay;
    int32_t _numOfOverlayRequests = 0;

    void Setup();
    void ShowOverlay();
    void HideOverlay();
    // An error of the friends list: its dialog over this one, which closes with it.
    void OnLeaderboardError(const FacebookConnectServiceError* error, const std::string& message);
    void HandleBackButtonPressed() override;

protected:
    void OnDestroy() override;

private:
    Engine::Subscription _closeClick, _loggedOut;
};

// Registers the dialog with its blueprint fields (once).
void RegisterFacebookFriendsDialogTypes();
