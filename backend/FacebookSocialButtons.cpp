/*
 * Turns clicks on the connect, friends and log-out buttons into log-in requests, dialogs and
 * callbacks to the screen that owns them. Connect and friends both lead to
 * FacebookFriendsDialogOpener: friends goes there at once when the player is logged in, otherwise
 * both go through the log-in's success callback. Clicks are bound in OnEnable, while Setup, called
 * by the screen, fills the texts or the picture. Answers that can arrive late hold an Engine::Ref
 * and look the button up again before using it.
 */
#include "backend/FacebookSocialButtons.h"

#include "backend/FacebookFriendsDialog.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/UserData.h"
#include "ui/ports/IPictureCacheService.h"

namespace {

const FacebookFriendsConfigurationData* SettingsFacebookSocialButtons() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->facebookFriendsConfigurationData.get() : nullptr;
}

void SetTextFacebookSocialButtons(const Engine::ComponentReference<Engine::RichText>& text,
                                  const std::string& value) {
    if (Engine::RichText* label = text.Get())
        label->SetText(value);
}

// Kept apart from LoggedIn, which is false both for a session that is not ready and for a
// logged-out player; the friends button has to tell these two apart.
bool Initialized() {
    const FacebookSession* session = FacebookSession::instance();
    return session != nullptr && session->isInitialized();
}

// The order matters: the log-in state is only asked of an initialized session.
bool LoggedIn() {
    const FacebookSession* session = FacebookSession::instance();
    return session != nullptr && session->isInitialized() && session->isLoggedIn();
}

// Gives an empty subscription when the blueprint sets no button, so callers can assign the result
// without a check.
Engine::Subscription OnClick(const Engine::ComponentReference<Engine::Button>& button,
                             std::function<void()> handler) {
    Engine::Button* target = button.Get();
    return target != nullptr ? target->onClick.Subscribe(std::move(handler)) : Engine::Subscription();
}

// Null when there is no current player as well as when the player has no connect state.
std::shared_ptr<FacebookConnectState> ConnectState() {
    const std::shared_ptr<UserData> player = UserData::current();
    return player ? player->facebookConnectState() : nullptr;
}

}  // namespace

// --- the friends dialog's opener ---------------------------------------------------------

std::function<void()>& FacebookFriendsDialogOpener::open() {
    // Returned by reference, so a subsystem installs its opener by assigning to the result.
    return Engine::Wired<std::function<void()>, struct OpenTable>("backend");
}

void FacebookFriendsDialogOpener::Open() {
    // Runs a copy, so an opener that replaces the installed function does not destroy the one
    // being run.
    if (auto opener = open()) {
        opener();
        return;
    }
    Moorfield::Core::Debug::Log("[Facebook] The friends leaderboard is not available.");
}

// --- connect ---------------------------------------------------------------------------

void BaseFacebookConnectOffer::Setup() {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookSocialButtons();
    if (settings == nullptr)
        return;
    // Title and amount are optional independently; an absent one leaves its label's text as it is.
    if (const auto title = settings->connectCreditTitle())
        SetTextFacebookSocialButtons(_titleText, *title);
    if (const auto amount = settings->connectCreditAmountFormatted())
        SetTextFacebookSocialButtons(_amountText, *amount);
}

void FacebookConnectButton::OnEnable() {
    _click = OnClick(_button, [this] { HandleClick(); });
}

void FacebookConnectButton::HandleClick() {
    // Without the service neither callback is raised, so a screen must not wait for the flow to
    // end unless it was told that it began.
    FacebookConnectService* service = FacebookConnectService::instance();
    if (service == nullptr)
        return;
    // The log-in can outlast this button, so the callbacks capture this reference and not the raw
    // pointer.
    Engine::Ref<FacebookConnectButton> self(this);
    service->RequestLogIn(
        [self] {
            // Comes before the button lookup, so a successful log-in opens the leaderboard even if
            // the button is gone. The lookup after it also covers an opener that destroys the
            // button.
            FacebookFriendsDialogOpener::Open();
            if (FacebookConnectButton* button = self.Get())
                if (auto ended = button->onConnectFlowEnded)
                    ended(nullptr);
        },
        [self](const FacebookConnectServiceError& error) {
            // The error is passed on as a pointer to the service's argument; a handler that needs
            // it after returning has to copy it.
            if (FacebookConnectButton* button = self.Get())
                if (auto ended = button->onConnectFlowEnded)
                    ended(&error);
        });
    // Looked up again because the request itself may have led to the button's destruction.
    if (FacebookConnectButton* button = self.Get())
        if (auto began = button->onConnectFlowBegan)
            began();
}

// --- friends ---------------------------------------------------------------------------

void FacebookFriendsButton::OnEnable() {
    _click = OnClick(_button, [this] { HandleClick(); });
    // Cleared first, so that a subscription to an earlier player's state does not survive when
    // there is no state now.
    _friendsCount = {};
    if (const std::shared_ptr<FacebookConnectState> state = ConnectState())
        _friendsCount = state->onFriendsCountChanged.Subscribe([this](int32_t count) { UpdateTitle(count); });
    // Passing no count makes it read the saved one, which catches changes made while the button
    // was disabled.
    UpdateTitle();
}

void FacebookFriendsButton::OnDisable() {
    _click = {};
    _friendsCount = {};
}

void FacebookFriendsButton::ShowLoading(bool on) {
    if (Engine::Node* loading = _loadingAnimator.Get())
        loading->SetActive(on);
}

// Runs in up to two asynchronous steps, first the profile, then the picture at the profile's
// address. The loading indicator goes on before the first step, and each way the chain can end on
// a live button turns it off.
void FacebookFriendsButton::Setup() {
    // Hidden first, so a picture from an earlier Setup does not show while the new one loads or
    // after a log-out.
    if (Engine::Image* picture = _profilePicture.Get())
        picture->SetEnabled(false);
    if (!LoggedIn())
        return;
    FacebookConnectService* service = FacebookConnectService::instance();
    if (service == nullptr)
        return;
    ShowLoading(true);
    Engine::Ref<FacebookFriendsButton> self(this);
    // Shared by the held and the requested profile, so both paths load the picture in the same
    // way.
    auto withProfile = [self](const FacebookProfileData& profile) {
        IPictureCacheService* pictures = IPictureCacheService::instance();
        FacebookFriendsButton* button = self.Get();
        if (button == nullptr)
            return;
        // With no picture cache the picture stays hidden and only the indicator is cleared.
        if (pictures == nullptr) {
            button->ShowLoading(false);
            return;
        }
        pictures->RequestPicture(
            profile.pictureUrl,
            [self](std::shared_ptr<const Engine::Sprite> sprite, const std::string&) {
                // A second lookup is needed: the button may have gone between the profile's answer
                // and the picture's.
                FacebookFriendsButton* b = self.Get();
                if (b == nullptr)
                    return;
                if (Engine::Image* picture = b->_profilePicture.Get()) {
                    // The sprite is set before the image is enabled, so the former sprite never
                    // shows.
                    picture->SetSprite(std::move(sprite));
                    picture->SetEnabled(true);
                }
                b->ShowLoading(false);
            },
            [self] {
                // On failure the picture stays disabled, as Setup left it.
                if (FacebookFriendsButton* b = self.Get())
                    b->ShowLoading(false);
            },
            false);
    };
    // A profile the service already holds saves the request; the return keeps the picture from
    // being asked for twice.
    if (const auto& held = service->userProfileData()) {
        withProfile(*held);
        return;
    }
    service->RequestUsersFacebookProfile(withProfile, [self](const FacebookConnectServiceError&) {
        if (FacebookFriendsButton* b = self.Get())
            b->ShowLoading(false);
    });
}

// Logged out, the title is the log-in prompt and a given count is ignored. Logged in, the title
// shows the given count, else the saved one, else 0.
void FacebookFriendsButton::UpdateTitle(std::optional<int32_t> count) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookSocialButtons();
    const bool loggedIn = LoggedIn();
    // Switched before the configuration is checked, so the log-in image follows the state even
    // when no texts are available.
    if (Engine::Image* login = _loginImage.Get())
        login->node()->SetActive(!loggedIn);
    if (settings == nullptr)
        return;
    if (!loggedIn) {
        SetTextFacebookSocialButtons(_titleText, settings->friendsListLoginButton());
        return;
    }
    // The count-changed event hands in its own value; only a call without one reads the state.
    if (!count) {
        const std::shared_ptr<FacebookConnectState> state = ConnectState();
        count = state ? state->friendsCount() : 0;
    }
    SetTextFacebookSocialButtons(_titleText, Engine::Format(settings->friendsListButtonFormat(), *count));
}

void FacebookFriendsButton::HandleClick() {
    // Until the session is ready a press is dropped entirely, without onPressed.
    if (!Initialized())
        return;
    Engine::Ref<FacebookFriendsButton> self(this);
    if (LoggedIn()) {
        FacebookFriendsDialogOpener::Open();
    } else if (FacebookConnectService* service = FacebookConnectService::instance()) {
        // The callback captures nothing, so the leaderboard opens even when the button is gone. No
        // error handler is given here, whereas the connect button reports errors through
        // onConnectFlowEnded.
        service->RequestLogIn([] { FacebookFriendsDialogOpener::Open(); }, nullptr);
    }
    // Raised as soon as the press is handled, not when the log-in ends. The button is looked up
    // again because opening a dialog may have destroyed it, and the callback is copied so that it
    // may replace itself.
    if (FacebookFriendsButton* button = self.Get())
        if (auto pressed = button->onPressed)
            pressed();
}

// --- log-out ---------------------------------------------------------------------------

void FacebookLogoutButton::OnEnable() {
    _click = OnClick(_button, [this] { HandleClick(); });
}

void FacebookLogoutButton::Setup() {
    if (const FacebookFriendsConfigurationData* settings = SettingsFacebookSocialButtons())
        SetTextFacebookSocialButtons(_titleText, settings->friendsListLogoutButton());
}

void FacebookLogoutButton::HandleClick() {
    if (!LoggedIn())
        return;
    Engine::Ref<FacebookLogoutButton> self(this);
    // This only opens the question, so onPressed below means that the dialog was asked for, not
    // that the player has logged out.
    FacebookFriendsDialogUtilities::ShowFacebookLogoutDialog();
    if (FacebookLogoutButton* button = self.Get())
        if (auto pressed = button->onPressed)
            pressed();
}

// --- registration ----------------------------------------------------------------------

void RegisterFacebookButtonTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // The parent named here is SerializableComponent, so the offer's two labels are listed
        // along with the button's own field.
        Fields::Register<FacebookConnectButton, Engine::SerializableComponent>(
            "FacebookConnectButton", {Fields::Field("_titleText", &BaseFacebookConnectOffer::_titleText),
                                      Fields::Field("_amountText", &BaseFacebookConnectOffer::_amountText),
                                      Fields::Field("_button", &FacebookConnectButton::_button)});
        Fields::Register<FacebookFriendsButton, Engine::SerializableComponent>(
            "FacebookFriendsButton",
            {Fields::Field("_button", &FacebookFriendsButton::_button),
             Fields::Field("_profilePicture", &FacebookFriendsButton::_profilePicture),
             Fields::Field("_loginImage", &FacebookFriendsButton::_loginImage),
             Fields::Field("_loadingAnimator", &FacebookFriendsButton::_loadingAnimator),
             Fields::Field("_titleText", &FacebookFriendsButton::_titleText)});
        Fields::Register<FacebookLogoutButton, Engine::SerializableComponent>(
            "FacebookLogoutButton", {Fields::Field("_button", &FacebookLogoutButton::_button),
                                     Fields::Field("_titleText", &FacebookLogoutButton::_titleText)});
        return true;
    }();
    (void)once;
}
