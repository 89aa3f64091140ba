#pragma once
// The social network's buttons that the settings dialog and the store place:
// connect (which advertises the one-time connect reward), friends (the
// player's picture and friends count, or a log-in prompt) and log-out. Each
// binds its button while enabled and is set up by its screen each time it is
// switched on (FacebookButton::Setup). They use FacebookConnectService for the
// log-in, log-out and the profile and the picture cache for the picture.
//
// Opening the friends leaderboard belongs to the event and leaderboard
// subsystems: the buttons call FacebookFriendsDialogOpener, which those
// install; with none installed nothing opens (logged).
//
// Threading: main thread. A log-in or picture that answers after its button
// is gone does nothing.

#include <functional>

#include "backend/FacebookConnectService.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/FacebookButtons.h"

// Where the friends buttons send the player once logged in.
struct FacebookFriendsDialogOpener {
    static std::function<void()>& open();
    static void Open();
};

// The title and amount of the connect reward's advertisement.
class BaseFacebookConnectOffer : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> _titleText, _amountText;
    virtual void Setup();
};

class FacebookConnectButton : public BaseFacebookConnectOffer, public FacebookButton {
public:
    std::function<void()> onConnectFlowBegan;
    // Null on success.
    std::function<void(const FacebookConnectServiceError*)> onConnectFlowEnded;
    Engine::ComponentReference<Engine::Button> _button;

    void Setup() override { BaseFacebookConnectOffer::Setup(); }
    void HandleClick();

protected:
    void OnEnable() override;
    void OnDisable() override { _click = {}; }

private:
    Engine::Subscription _click;
};

class FacebookFriendsButton : public Engine::SerializableComponent, public FacebookButton {
public:
    std::function<void()> onPressed;
    Engine::ComponentReference<Engine::Button> _button;
    Engine::ComponentReference<Engine::Image> _profilePicture, _loginImage;
    Engine::NodeReference _loadingAnimator;
    Engine::ComponentReference<Engine::RichText> _titleText;

    // The picture: hidden, then loaded when the player is logged in.
    void Setup() override;
    void HandleClick();
    // The title by the log-in state and the friends count (`count` when given).
    void UpdateTitle(std::optional<int32_t> count = std::nullopt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLoading(bool on);
    Engine::Subscription _click, _friendsCount;
};

class FacebookLogoutButton : public Engine::SerializableComponent, public FacebookButton {
public:
    std::function<void()> onPressed;
    Engine::ComponentReference<Engine::Button> _button;
    Engine::ComponentReference<Engine::RichText> _titleText;

    void Setup() override;
    void HandleClick();

protected:
    void OnEnable() override;
    void OnDisable() override { _click = {}; }

private:
    Engine::Subscription _click;
};

// Registers the three buttons with their blueprint fields (once).
void RegisterFacebookButtonTypes();
