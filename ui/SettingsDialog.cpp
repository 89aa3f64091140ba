/*
 * Runs the settings dialog: labels and button visibility come from the configuration and the
 * player's data, and presses lead to web pages, other dialogs or the game-services account flow.
 * Start binds most of the buttons, while Setup fills in the current state and subscribes to the
 * events that change it. The Update methods read the stored state afresh, so a press handler
 * changes the data first and refreshes afterwards. The account steps live in AccountFlow, a shared
 * object whose callbacks can outlast the dialog. OnDestroy drops the subscriptions that point back
 * at the dialog.
 */
#include "ui/SettingsDialog.h"
#include "ui/ConfiguredSounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/PlatformUtility.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/MainUILocalization.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "platform/ports/NativeSharingUtils.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "ui/ConnectedDialog.h"
#include "ui/DialogParts.h"
#include "ui/GameCreditsDialog.h"
#include "ui/LegalLinks.h"
#include "ui/RateGameDialog.h"
#include "ui/SettingsReturn.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"
#include "ui/YesNoDialog.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/DeleteAccEvent.h"
#include "ui/ports/FacebookButtons.h"
#include "ui/ports/IPlatformSyncService.h"
#include "ui/ports/MaintenanceMode.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::GenericStore::GenericStore;

namespace {

using Text = WidgetTexts::Property;

void Show(const Engine::ComponentReference<Engine::RichText>& label, Text text) {
    DialogParts::SetLabel(label, WidgetTexts::Get(text));
}

void SetActive(const Engine::NodeReference& node, bool on) {
    if (Engine::Node* target = node.Get())
        target->SetActive(on);
}

// Null when there is no DataManager, and possibly null with one, so the helpers below test the
// result before they read from it.
const CoreConfigurationData* Config() {
    DataManager* data = DataManager::instance();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

// Takes a pointer to member, so the address is read from the configuration at the moment of the
// press. Without a configuration the press opens nothing.
void Open(std::string CoreConfigurationData::*url) {
    if (const CoreConfigurationData* config = Config())
        Engine::Application::OpenURL(config->*url);
}

// Whether the configuration holds a page for the link.
bool HasPage(std::string CoreConfigurationData::*url) {
    const CoreConfigurationData* config = Config();
    return config != nullptr && !(config->*url).empty();
}

// Returns which field to read, not the address itself. Setup uses it to decide whether the button
// shows and the press handler to open the page, so both follow the same platform choice; whatever
// is neither Android nor iPhone takes the pc field.
std::string CoreConfigurationData::*MoreGamesUrl() {
    const Engine::RuntimePlatform platform = Engine::Device::facts().platform;
    if (platform == Engine::RuntimePlatform::Android)
        return &CoreConfigurationData::androidMoreGamesUrl;
    if (platform == Engine::RuntimePlatform::IPhonePlayer)
        return &CoreConfigurationData::iOSMoreGamesUrl;
    return &CoreConfigurationData::pcMoreGamesUrl;
}

// A link button shows only when there is a page behind it.
void ShowWhenLinked(const Engine::ComponentReference<Engine::Button>& button,
                    std::string CoreConfigurationData::*url) {
    if (Engine::Button* target = button.Get())
        target->node()->SetActive(HasPage(url));
}

// Empty when there is no current player or the player has no user; the id label is then formatted
// with an empty id.
std::string PlayerId() {
    if (const std::shared_ptr<UserData> player = UserData::current())
        if (const std::shared_ptr<User> user = player->user())
            return user->playerId();
    return {};
}

// The stored flag that decides between the sign-in and the connected dialog, the grey tint of the
// platform button and the text shown for a missing id.
bool LoadsByGameServicesId() {
    return GenericStore::instance().loadDataUsingGameServiceID();
}

// Every social button on the node (a node may carry more than one).
std::vector<FacebookButton*> ButtonsOn(const Engine::NodeReference& node) {
    std::vector<FacebookButton*> buttons;
    if (Engine::Node* target = node.Get())
        for (Engine::Component* component : target->components())
            if (auto* button = dynamic_cast<FacebookButton*>(component))
                buttons.push_back(button);
    return buttons;
}

void EnableButton(const Engine::NodeReference& node, bool on) {
    // The node is switched before the buttons are set up, so Setup runs on an active node;
    // switching off leaves the buttons as they were.
    SetActive(node, on);
    if (on)
        for (FacebookButton* button : ButtonsOn(node))
            button->Setup();
}

// The help and credits dialogs hand back to a new settings dialog filled like this one.
void InstallReturn() {
    // The lambda captures nothing and works on the dialog it is handed, so it stays valid when the
    // dialog that installed it is gone. Installing it again only stores the same behaviour, and a
    // component of another class is ignored.
    SettingsReturn::SetSetup([](Engine::Component* dialog) {
        if (auto* settings = dynamic_cast<SettingsDialog*>(dialog))
            settings->Setup();
    });
}

bool DeleteAccountEnabled() {
    // Both services are tested before the lookup; while either is absent, account deletion counts
    // as switched off.
    if (DataManager::instance() == nullptr ||
        Services::RemoteConfig::RemoteConfigService::instance == nullptr)
        return false;
    const auto settings =
        Services::RemoteConfig::RemoteConfigService::instance->FindSettings("AccountDeletion");
    // The checks go from the outside in, so the value is converted only once it is known to be a
    // boolean. A missing entry, an entry that is no object, or an isEnabled of 1 reads as off.
    return settings && settings->is_object() && settings->contains("isEnabled") &&
           (*settings)["isEnabled"].is_boolean() && (*settings)["isEnabled"].get<bool>();
}

}  // namespace

// --- platform parts ---

Engine::Node* SettingsDialog::platformGameServicesButton() const {
    // Null on a platform without a game-services button of its own; Setup then leaves both buttons
    // hidden.
    const Engine::RuntimePlatform platform = Engine::Device::facts().platform;
    if (platform == Engine::RuntimePlatform::Android)
        return _androidGameServicesButton.Get();
    if (platform == Engine::RuntimePlatform::IPhonePlayer)
        return _iOSGameServicesButton.Get();
    return nullptr;
}

// Follows the same platform choice as the button, so the tint lands on the one that shows. On
// other platforms it is null and UpdateGameServices skips the tint.
GrayScaleUI* SettingsDialog::platformGameServicesGrayScale() const {
    const Engine::RuntimePlatform platform = Engine::Device::facts().platform;
    if (platform == Engine::RuntimePlatform::Android)
        return _googlePlayGrayScale.Get();
    if (platform == Engine::RuntimePlatform::IPhonePlayer)
        return _gameCenterGrayScale.Get();
    return nullptr;
}

// --- set-up ---

void SettingsDialog::Start() {
    // The pointer to a member function lets one helper wire all the handlers. The click handlers
    // capture this, so their subscriptions are kept in _bindings and released in OnDestroy; a
    // button that yields no subscription is left out.
    const auto bind = [this](const Engine::ComponentReference<Engine::Button>& button,
                             void (SettingsDialog::*handler)()) {
        if (auto click = DialogParts::OnClick(button, [this, handler] { (this->*handler)(); }))
            _bindings.push_back(std::move(click));
    };
    bind(_musicButton, &SettingsDialog::HandleMusicButtonPressed);
    bind(_soundButton, &SettingsDialog::HandleSoundButtonPressed);
    bind(_linkDeviceButton, &SettingsDialog::HandleLinkDeviceButtonPressed);
    bind(_facebookPageButton, &SettingsDialog::HandleFacebookButtonPressed);
    bind(_twitterButton, &SettingsDialog::HandleTwitterButtonPressed);
    bind(_instagramButton, &SettingsDialog::HandleInstagramButtonPressed);
    bind(_helpButton, &SettingsDialog::HandleHelpButtonPressed);
    bind(_rateUsButton, &SettingsDialog::HandleRateButtonPressed);
    bind(_moreGamesButton, &SettingsDialog::HandleMoreGamesButtonPressed);
    bind(_rewardsButton, &SettingsDialog::HandleRewardsButtonPressed);
    bind(_creditsButton, &SettingsDialog::HandleCreditsButtonPressed);
    bind(_privacyPolicyButton, &SettingsDialog::HandlePrivacyPolicyButtonPressed);
    bind(_termsOfServiceButton, &SettingsDialog::HandleTermsOfServiceButtonPressed);
    bind(_userIDButton, &SettingsDialog::HandleUserIDPressed);
    // The e-mail sign-up leads to the rewards sign-up page.
    bind(_emailSignupButton, &SettingsDialog::HandleRewardsButtonPressed);
    bind(_closeButton, &SettingsDialog::HandleCloseButtonPress);
    // These buttons are referenced by their node, so the Button component is looked up first. A
    // missing node is skipped, and a node without a Button passes an empty reference on to bind.
    const auto bindNode = [&](const Engine::NodeReference& node, void (SettingsDialog::*handler)()) {
        if (Engine::Node* target = node.Get())
            bind(Engine::ComponentReference<Engine::Button>(target->GetComponent<Engine::Button>()), handler);
    };
    // Both platform buttons lead to the same handler, as Setup shows at most one of them.
    bindNode(_androidGameServicesButton, &SettingsDialog::HandleGameServicesButtonPressed);
    bindNode(_iOSGameServicesButton, &SettingsDialog::HandleGameServicesButtonPressed);
    bindNode(_facebookConnectButton, &SettingsDialog::HandleFacebookConnectButtonPressed);
    bindNode(_facebookFriendsButton, &SettingsDialog::HandleFacebookFriendsButtonPressed);
}

// Brings the dialog in line with the current configuration, player and services. Whoever opens the
// dialog calls it, as does the hook that InstallReturn sets; Start does not, so a dialog that is
// only started has its buttons wired but its labels unfilled.
void SettingsDialog::Setup() {
    InstallReturn();
    Show(_title, UiTexts::settingsDialogTitle);
    Show(_helpButtonText, UiTexts::settingsDialogHelpButton);
    Show(_rateUsButtonText, UiTexts::settingsDialogRateUsButton);
    Show(_moreGamesButtonText, UiTexts::settingsDialogMoreGamesButton);
    Show(_rewardsButtonText, UiTexts::settingsDialogRewardsButton);
    Show(_creditsButtonText, UiTexts::settingsDialogCreditsButton);
    Show(_privacyPolicyButtonText, UiTexts::settingsDialogPrivacyPolicyButton);
    Show(_termsOfServiceButtonText, UiTexts::settingsDialogTermsOfServiceButton);
    Show(_copyIDToClipboardButtonText, UiTexts::settingsDialogCopyIDToClipboardButton);
    DialogParts::SetLabel(_userIDLabelText,
                          Engine::Format(WidgetTexts::Get(UiTexts::settingsDialogUserIDLabel), PlayerId()));
    // The copy feedback recolours this label, and the colour kept here is the one its fade returns
    // to.
    if (Engine::RichText* copy = _copyIDToClipboardButtonText.Get())
        _copyIDToClipboardOriginalColour = copy->color;
    DialogParts::SetLabel(_versionLabelText, MainUILocalization::GetClientVersion());
    DialogParts::SetLabel(_assetVersionLabelText, MainUILocalization::GetAssetVersion(""));

    // Both are hidden first and the one for this platform is shown again, so a blueprint with both
    // active still ends up with at most one.
    SetActive(_androidGameServicesButton, false);
    SetActive(_iOSGameServicesButton, false);
    if (Engine::Node* button = platformGameServicesButton())
        button->SetActive(true);

    ShowWhenLinked(_facebookPageButton, &CoreConfigurationData::facebookUrl);
    ShowWhenLinked(_twitterButton, &CoreConfigurationData::twitterUrl);
    ShowWhenLinked(_instagramButton, &CoreConfigurationData::instagramUrl);
    ShowWhenLinked(_moreGamesButton, MoreGamesUrl());
    ShowWhenLinked(_rewardsButton, &CoreConfigurationData::signUpUrl);

    UpdateEmailSignUpButton();
    UpdateGameServices();
    UpdateMusicState();
    UpdateSoundState();
    UpdateFacebookButtons();

    IPlatformSyncService* sync = IPlatformSyncService::instance();
    // Linking a device goes through the platform sync, which only an online game has.
    if (Engine::Button* link = _linkDeviceButton.Get())
        link->node()->SetActive(sync != nullptr);

    // The reset stands outside the test, so an earlier subscription also ends when this Setup
    // finds no sync service. Where there is one, the old subscription goes before the new one is
    // made, and a repeated Setup does not refresh twice per event.
    _accountLinked = {};
    if (sync != nullptr)
        _accountLinked = sync->OnAccountLinkedUpdate().Subscribe([this] { UpdateGameServices(); });
    // Handled like the account link above: the old subscription is dropped whether or not a
    // maintenance service exists now.
    _maintenance = {};
    if (MaintenanceMode* maintenance = MaintenanceMode::instance())
        _maintenance = maintenance->onMaintenanceModeChanged().Subscribe(
            [this](bool inMaintenance) { HandleMaintenanceModeChanged(inMaintenance); });

    if (Engine::Button* manage = _manageSubscriptionButton.Get()) {
        // The button's parent is what shows or hides, which takes along whatever else stands under
        // that node.
        if (Engine::Node* parent = manage->node()->parent())
            parent->SetActive(HasPage(&CoreConfigurationData::androidManageSubscriptionUrl));
        _manageClick =
            DialogParts::OnClick(_manageSubscriptionButton, [this] { OnManageSubscriptionClicked(); });
    }
    if (Engine::Button* remove = _deleteButton.Get()) {
        // Visible either way; it reacts only while account deletion is switched on.
        const bool enabled = DeleteAccountEnabled();
        remove->SetInteractable(enabled);
        // An installed availability check also controls visibility: the button shows only when
        // deletion is enabled and the check agrees, and the check is not asked while deletion is
        // off. With no check installed the node keeps the state it had.
        if (const auto& available = accountDeletionAvailable())
            remove->node()->SetActive(enabled && available());
        _deleteClick = DialogParts::OnClick(_deleteButton, [this] { onDeleteClicked(); });
    }
}

// --- sounds and closing ---

void SettingsDialog::PlayClick() {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
}

void SettingsDialog::PlayClose() {
    PlayConfiguredSound(&AudioConfigurationData::closeMenu);
}

// Used by the help and rate handlers, which have already played the click for the same press.
void SettingsDialog::CloseSilently() {
    CloseWithoutSound();
}

// --- handlers ---

void SettingsDialog::HandleMusicButtonPressed() {
    PlayClick();
    // Without a player the press stores nothing, and the refresh below leaves the off mark hidden.
    if (const std::shared_ptr<UserData> player = UserData::current())
        player->SetMusicOn(!player->musicOn());
    UpdateMusicState();
}

void SettingsDialog::HandleSoundButtonPressed() {
    PlayClick();
    if (const std::shared_ptr<UserData> player = UserData::current())
        player->SetSfxOn(!player->sfxOn());
    UpdateSoundState();
}

void SettingsDialog::HandleGameServicesButtonPressed() {
    PlayClick();
    IPlatformSyncService* sync = IPlatformSyncService::instance();
    // The connected dialog needs all three: data loaded by the game-services id, a sync service,
    // and a session that the service reports as signed in. If the flag is set but the session is
    // gone, for instance, the player gets the sign-in dialog.
    if (LoadsByGameServicesId() && sync != nullptr && sync->isSignedInToGameServices())
        OpenConnectedDialog();
    else
        OpenSignInDialog();
    // The account flow is still waiting for its dialog at this point. Its callbacks hold the flow
    // themselves, so closing here does not cut it short.
    Close();
}

void SettingsDialog::HandleFacebookConnectButtonPressed() {
    PlayClose();
    Close();
}

void SettingsDialog::HandleFacebookFriendsButtonPressed() {
    PlayClose();
    Close();
}

void SettingsDialog::HandleLinkDeviceButtonPressed() {
    PlayClick();
    // Setup hides this button when there is no sync service; the test covers a service that went
    // away since then.
    if (IPlatformSyncService* sync = IPlatformSyncService::instance())
        sync->StartLinkDeviceWorkflow();
}

void SettingsDialog::HandleFacebookButtonPressed() {
    PlayClick();
    Open(&CoreConfigurationData::facebookUrl);
}

void SettingsDialog::HandleTwitterButtonPressed() {
    PlayClick();
    Open(&CoreConfigurationData::twitterUrl);
}

void SettingsDialog::HandleInstagramButtonPressed() {
    PlayClick();
    Open(&CoreConfigurationData::instagramUrl);
}

void SettingsDialog::HandleHelpButtonPressed() {
    // Help needs no set-up callback here, unlike the rate and credits dialogs below.
    if (ScreenManager* screens = ScreenManager::instance())
        screens->ShowDialogAsync("HelpDialog", true, false, nullptr);
    PlayClick();
    CloseSilently();
}

void SettingsDialog::HandleRateButtonPressed() {
    if (ScreenManager* screens = ScreenManager::instance())
        screens->ShowDialogAsync("RateGameDialog", true, false, [](Engine::Component* dialog) {
            // The callback receives a plain component. If it is null or of another class the cast
            // gives null and the set-up is skipped.
            if (auto* rate = dynamic_cast<RateGameDialog*>(dialog))
                rate->Setup(false);
        });
    PlayClick();
    CloseSilently();
}

void SettingsDialog::HandleMoreGamesButtonPressed() {
    PlayClick();
    // The platform's field is chosen again at the press, by the same function that decided whether
    // the button shows.
    Open(MoreGamesUrl());
}

void SettingsDialog::HandleRewardsButtonPressed() {
    PlayClick();
    Open(&CoreConfigurationData::signUpUrl);
}

void SettingsDialog::HandleCreditsButtonPressed() {
    if (ScreenManager* screens = ScreenManager::instance())
        screens->ShowDialogAsync("GameCreditsDialog", true, false, [](Engine::Component* dialog) {
            if (auto* credits = dynamic_cast<GameCreditsDialog*>(dialog))
                credits->Setup();
        });
    Close();
}

void SettingsDialog::HandlePrivacyPolicyButtonPressed() {
    PlayClick();
    // The pages the boot's terms dialog opens, from the one legal-site root.
    Engine::Application::OpenURL(LegalLinks::PrivacyPolicyUrl());
}

void SettingsDialog::HandleTermsOfServiceButtonPressed() {
    PlayClick();
    Engine::Application::OpenURL(LegalLinks::TermsUrl());
}

void SettingsDialog::HandleUserIDPressed() {
    PlayClick();
    const std::string gameServicesId = GenericStore::instance().gameServicesID();
    // With a game-services id the text names both, as in playerId=abc gameServicesId=g1. Without
    // one it is the bare player id, with no prefix.
    const std::string text =
        gameServicesId.empty() ? PlayerId() : "playerId=" + PlayerId() + " gameServicesId=" + gameServicesId;
    if (auto* sharing = Moorfield::Services::Sharing::NativeSharingUtils::instance())
        sharing->CopyToClipboard(text);
    // A press during the feedback stops the running routine first; otherwise the old one would
    // still swap the caption and colour while the new one shows its message.
    if (_copyIDToClipboardRoutine)
        StopRoutine(_copyIDToClipboardRoutine);
    _copyIDToClipboardRoutine = StartRoutine(CopyFeedback());
}

// Shows the success text for the configured time, puts the normal caption back while it is
// invisible, and lets it fade in. The label is looked up again after the wait, because it may be
// gone by then.
Engine::Routine SettingsDialog::CopyFeedback() {
    if (Engine::RichText* label = _copyIDToClipboardButtonText.Get()) {
        // A feedback stopped in the middle of its fade leaves the label partly transparent, so the
        // original colour is restored before the message shows.
        label->color = _copyIDToClipboardOriginalColour;
        label->SetText(WidgetTexts::Get(UiTexts::settingsDialogCopyIDToClipboardSuccessFeedback));
    }
    co_yield Engine::WaitForSeconds{double(_copyIDToClipboardSuccessFeedbackTime)};
    if (Engine::RichText* label = _copyIDToClipboardButtonText.Get()) {
        // Transparent black is the start of the fade, so the red, green and blue channels rise
        // from 0 to the original colour together with alpha.
        label->color = Engine::Color{0, 0, 0, 0};
        label->SetText(WidgetTexts::Get(UiTexts::settingsDialogCopyIDToClipboardButton));
    }
    co_yield FadeLabel(_copyIDToClipboardOriginalColour, 0.5f);
}

// Blends the copy label linearly from its present colour to the target. The start colour is read
// once; reading it in the loop would blend from an already blended value and bend the course of
// the fade.
Engine::Routine SettingsDialog::FadeLabel(Engine::Color target, float seconds) {
    Engine::RichText* label = _copyIDToClipboardButtonText.Get();
    if (label == nullptr)
        co_return;
    const Engine::Color start = label->color;
    float elapsed = 0;
    while (elapsed < seconds) {
        // After 0.125 of 0.5 seconds the share is 0.25, so an alpha going from 0 to 1 stands at
        // 0.25.
        const float share = std::clamp(elapsed / seconds, 0.0f, 1.0f);
        // Looked up on each pass, since the label can be destroyed between frames; the fade then
        // runs on without drawing.
        if (Engine::RichText* current = _copyIDToClipboardButtonText.Get())
            current->color = {start.r + (target.r - start.r) * share, start.g + (target.g - start.g) * share,
                              start.b + (target.b - start.b) * share, start.a + (target.a - start.a) * share};
        co_yield nullptr;
        const float frame = float(Engine::Time::deltaTime());
        // A frame time that is no number would never end the fade: it ends it.
        elapsed = std::isfinite(frame) ? elapsed + std::max(frame, 0.0f) : seconds;
    }
    // The loop leaves before it writes a share of 1: with frames of 0.125 over 0.5 seconds the
    // last one is 0.75. The target is therefore set outright, which also covers a duration of 0,
    // where the loop does not run.
    if (Engine::RichText* current = _copyIDToClipboardButtonText.Get())
        current->color = target;
}

// Only announces the press through the event; the dialog deletes nothing itself and stays open.
void SettingsDialog::onDeleteClicked() {
    PlayClick();
    Features::AccountDeletion::DeleteAccEvent::OnOnDeleteAccSettingsClicked();
}

void SettingsDialog::OnManageSubscriptionClicked() {
    PlayClose();
    Open(&CoreConfigurationData::androidManageSubscriptionUrl);
}

// --- refreshes ---

void SettingsDialog::UpdateMusicState() {
    const std::shared_ptr<UserData> player = UserData::current();
    // The node marks music as off, so the stored setting is inverted. Without a player the mark is
    // hidden and the music reads as on.
    SetActive(_musicOFF, player != nullptr && !player->musicOn());
}

void SettingsDialog::UpdateSoundState() {
    const std::shared_ptr<UserData> player = UserData::current();
    SetActive(_soundOFF, player != nullptr && !player->sfxOn());
}

void SettingsDialog::UpdateEmailSignUpButton() {
    Engine::Button* button = _emailSignupButton.Get();
    if (button == nullptr)
        return;
    MaintenanceMode* maintenance = MaintenanceMode::instance();
    const bool inMaintenance = maintenance != nullptr && maintenance->isInMaintenanceMode();
    // Shown only outside maintenance and when the store holds a uid. A missing maintenance service
    // counts as no maintenance.
    button->node()->SetActive(!inMaintenance && !GenericStore::instance().uid().empty());
}

// The flag that comes with the event is not used: the refresh asks the service itself, so Setup
// and the event go by one rule.
void SettingsDialog::HandleMaintenanceModeChanged(bool) {
    UpdateEmailSignUpButton();
}

void SettingsDialog::UpdateGameServices() {
    const bool byGameServices = LoadsByGameServicesId();
    // 0 leaves the button in colour and 1 turns it grey, so grey stands for data that is not
    // loaded by the game-services id.
    if (GrayScaleUI* grey = platformGameServicesGrayScale())
        grey->SetGrayScale(byGameServices ? 0 : 1);
    const std::string id = GenericStore::instance().gameServicesID();
    // The condition is the whole or-expression. A stored id is shown as it is; with no id, the
    // line stays blank while data loads by game services and reads Not Connected otherwise.
    const std::string shown = !id.empty() || byGameServices ? id : std::string("Not Connected");
    DialogParts::SetLabel(
        _gameServicesIDLabelText,
        Engine::Format(WidgetTexts::Get(UiTexts::settingsDialogGameServicesIDLabel), shown));
}

// Shows one of the three buttons, or none without a session. Each branch sets all three, because a
// repeated refresh must also hide what an earlier one had shown.
void SettingsDialog::UpdateFacebookButtons() {
    const std::shared_ptr<UserData> player = UserData::current();
    const std::shared_ptr<FacebookConnectState> state = player ? player->facebookConnectState() : nullptr;
    FacebookSession* session = FacebookSession::instance();
    // Without a social session in the program the buttons would lead nowhere: none shows.
    if (session == nullptr) {
        EnableFacebookConnectButton(false);
        EnableFacebookFriendsButton(false);
        EnableFacebookLogoutButton(false);
        return;
    }
    // A player without a connect state, or no player at all, is offered the connect button, as if
    // never connected.
    if (state == nullptr || state->canShowFacebookConnectButton()) {
        EnableFacebookConnectButton(true);
        EnableFacebookFriendsButton(false);
        EnableFacebookLogoutButton(false);
        return;
    }
    EnableFacebookConnectButton(false);
    const bool loggedIn = session->isLoggedIn();
    // Past the connect stage, the login alone decides: logged in shows logout, logged out shows
    // friends, and the two are never on together.
    EnableFacebookLogoutButton(loggedIn);
    EnableFacebookFriendsButton(!loggedIn);
}

void SettingsDialog::EnableFacebookConnectButton(bool on) {
    EnableButton(_facebookConnectButton, on);
}

void SettingsDialog::EnableFacebookFriendsButton(bool on) {
    EnableButton(_facebookFriendsButton, on);
}

void SettingsDialog::EnableFacebookLogoutButton(bool on) {
    EnableButton(_facebookLogoutButton, on);
}

// --- the game-services account ---
// The dialog closes as soon as the account flow starts (the game-services
// button closes it), so the flow's steps live in AccountFlow, which the
// dialog and every pending callback share; a step refreshes the dialog's
// lines only while the dialog still stands.

struct SettingsDialog::AccountFlow : std::enable_shared_from_this<AccountFlow> {
    // Set by the dialog before it starts a step that may refresh it, and looked up again at each
    // refresh, since the dialog may have been destroyed in between.
    Engine::Ref<SettingsDialog> dialog;
    // Filled when the activity dialog arrives, not when it is requested, so it can still be empty
    // after ShowLoading returns.
    Engine::Ref<DialogBase> activityDialog;
    // Kept in the flow and not in the dialog, so the wait for the sign-in answer goes on after the
    // dialog closes. The subscribed handler holds the flow in turn; Authenticated ends that loop
    // by clearing this member.
    Engine::Subscription authStatus;

    void Refresh() {
        if (SettingsDialog* settings = dialog.Get())
            settings->UpdateGameServices();
    }

    void OpenSignIn() {
        ScreenManager* screens = ScreenManager::instance();
        if (screens == nullptr)
            return;
        // The shared pointer passes from the callback into the button's handler. With the settings
        // dialog closing at once, it is what keeps the flow alive until the player presses sign
        // in.
        std::shared_ptr<AccountFlow> self = shared_from_this();
        screens->ShowDialogAsync("SignInDialog", true, false, [self](Engine::Component* dialog) {
            if (auto* box = dynamic_cast<BasicDialog*>(dialog))
                box->Initialize(
                    WidgetTexts::Get(UiTexts::signInTitle), WidgetTexts::Get(UiTexts::signInContent),
                    WidgetTexts::Get(UiTexts::signInButton), nullptr, [self] { self->SignIn(); }, false,
                    false, true);
        });
    }

    void SignIn() {
        IPlatformSyncService* sync = IPlatformSyncService::instance();
        if (sync == nullptr)
            return;
        // The flow waits for the kit's answer however long the dialogs are gone:
        // the handler holds it, and drops its own subscription at its first call.
        std::shared_ptr<AccountFlow> self = shared_from_this();
        // The subscription comes before the request, so an answer given at once is not missed.
        // Assigning to authStatus replaces the handler of an earlier attempt, which keeps one
        // answer from being handled twice.
        authStatus = sync->onGameServicesAuthStatusChanged().Subscribe(
            [self](bool result, std::string error) { self->Authenticated(result, error); });
        sync->AuthenticateWithGameServices();
    }

    void Authenticated(bool /*result*/, const std::string& error) {
        // Keeps the flow alive for the rest of this call, whatever the dialog does.
        std::shared_ptr<AccountFlow> self = shared_from_this();
        // One request takes one answer: later changes of the status no longer reach the flow.
        // Dropping the subscription may also release the handler's hold on the flow, which is why
        // self is taken first.
        authStatus = {};
        // The error text alone decides: any text counts as a failed or abandoned sign-in, after
        // which the dialog's lines are refreshed and no further dialog opens.
        if (!error.empty()) {
            Refresh();
            return;
        }
        // The connected dialog below is requested without waiting for this handler's callback,
        // which refreshes the settings dialog's lines whenever it comes, if that dialog still
        // stands.
        if (IPlatformSyncService* sync = IPlatformSyncService::instance())
            sync->OnGameServicesAuthResponseReceivedHandler(
                true, "", [self] { self->Refresh(); }, nullptr);
        OpenConnected();
    }

    void OpenConnected() {
        ScreenManager* screens = ScreenManager::instance();
        if (screens == nullptr)
            return;
        std::shared_ptr<AccountFlow> self = shared_from_this();
        screens->ShowDialogAsync("ConnectedDialog", true, false, [self](Engine::Component* dialog) {
            auto* box = dynamic_cast<ConnectedDialog*>(dialog);
            if (box == nullptr)
                return;
            // Signing out has further steps and so holds the flow; showing the achievements needs
            // no state, and its callback captures nothing.
            box->Initialize(
                WidgetTexts::Get(UiTexts::connectedTitle), WidgetTexts::Get(UiTexts::connectedContent),
                WidgetTexts::Get(UiTexts::connectedSignOutButton),
                WidgetTexts::Get(UiTexts::connectedAchievementsButton), [self] { self->ConfirmSignOut(); },
                [] { ShowAchievements(); });
        });
    }

    static void ShowAchievements() {
        if (IPlatformSyncService* sync = IPlatformSyncService::instance())
            sync->ShowAchievements();
    }

    void ShowLoading() {
        ScreenManager* screens = ScreenManager::instance();
        if (screens == nullptr)
            return;
        // A weak pointer, unlike in the other steps: a pending loading dialog does not prolong the
        // flow's life, and one that arrives after the flow has gone is not recorded.
        std::weak_ptr<AccountFlow> weak = weak_from_this();
        screens->ShowDialogAsync("ActivityIndicatorDialog", true, false, [weak](Engine::Component* dialog) {
            if (std::shared_ptr<AccountFlow> self = weak.lock())
                self->activityDialog = dynamic_cast<DialogBase*>(dialog);
        });
    }

    void CloseLoading() {
        if (DialogBase* activity = activityDialog.Get())
            activity->Close();
        // Forgotten after closing, so the settings dialog's activityDialog reports none from here
        // on.
        activityDialog = nullptr;
    }

    // Signing out begins with a connection test under a loading dialog. Its result leads either to
    // the confirmation question or to a notice that the connection is lost; the account is
    // unlinked only by a yes to the question.
    void ConfirmSignOut() {
        ShowLoading();
        std::shared_ptr<AccountFlow> self = shared_from_this();
        Moorfield::Core::ConnectionTester::ForceConnectionTest([self](bool connected) {
            // The loading dialog goes first whatever the result, and before the test for a screen
            // manager, so an early return does not leave it standing.
            self->CloseLoading();
            ScreenManager* screens = ScreenManager::instance();
            if (screens == nullptr)
                return;
            if (connected) {
                screens->ShowDialogAsync(
                    "SignOutConfirmationDialog", true, false, [](Engine::Component* dialog) {
                        if (auto* question = dynamic_cast<YesNoDialog*>(dialog))
                            question->Initialize(
                                WidgetTexts::Get(UiTexts::signOutConfirmationTitle),
                                WidgetTexts::Get(UiTexts::signOutConfirmationContent),
                                WidgetTexts::Get(UiTexts::signOutConfirmationButton),
                                WidgetTexts::Get(UiTexts::stayConnectedButton),
                                [] {
                                    // The service is looked up when the player confirms, as any
                                    // amount of time may have passed since the question opened.
                                    // The callback captures nothing, so the unlinking does not
                                    // depend on the flow or the settings dialog.
                                    if (IPlatformSyncService* sync = IPlatformSyncService::instance())
                                        sync->UnlinkGameServicesId();
                                },
                                nullptr);
                    });
                return;
            }
            screens->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* dialog) {
                if (auto* box = dynamic_cast<BasicDialog*>(dialog))
                    box->Initialize(WidgetTexts::Get(UiTexts::ConnectionLostSignOutTitle),
                                    WidgetTexts::Get(UiTexts::ConnectionLostSignOutMessage),
                                    WidgetTexts::Get(DataTexts::okButton), nullptr, nullptr, true, false,
                                    true);
            });
        });
    }
};

// The flow is created with the dialog, so the methods below use _account without a null test.
SettingsDialog::SettingsDialog() : _account(std::make_shared<AccountFlow>()) {}

SettingsDialog::~SettingsDialog() = default;

DialogBase* SettingsDialog::activityDialog() const {
    return _account->activityDialog.Get();
}

void SettingsDialog::OpenSignInDialog() {
    // The constructor leaves the flow's reference empty, so each entry point that may lead to a
    // refresh sets it first. Without this, Refresh would find no dialog and the lines would keep
    // their old text.
    _account->dialog = this;
    _account->OpenSignIn();
}

void SettingsDialog::SignInToGameServices() {
    _account->dialog = this;
    _account->SignIn();
}

// Feeds an answer into the flow directly, without a request of its own; it drops any pending
// subscription just as an answer from the service does.
void SettingsDialog::HandleGameServiceAuthenticatedCallback(bool result, const std::string& error) {
    _account->dialog = this;
    _account->Authenticated(result, error);
}

void SettingsDialog::OpenConnectedDialog() {
    _account->dialog = this;
    _account->OpenConnected();
}

void SettingsDialog::ShowAchievements() {
    AccountFlow::ShowAchievements();
}

void SettingsDialog::OpenSignOutConfirmationDialog() {
    _account->dialog = this;
    _account->ConfirmSignOut();
}

// Loading touches only the flow's activity dialog and refreshes nothing, so the reference to this
// dialog is not set here.
void SettingsDialog::ShowLoading() {
    _account->ShowLoading();
}

void SettingsDialog::CloseLoading() {
    _account->CloseLoading();
}

// --- lifecycle ---

void SettingsDialog::OnApplicationPause(bool paused) {
    // Runs on the way back to the foreground, since the stored id or flag may have changed while
    // the game was paused.
    if (!paused)
        UpdateGameServices();
}

// Stops the copy feedback and releases the subscriptions whose handlers capture this. The flow is
// not cancelled: its pending callbacks hold their own pointer to it and finish without the dialog.
void SettingsDialog::OnDestroy() {
    if (_copyIDToClipboardRoutine)
        StopRoutine(_copyIDToClipboardRoutine);
    _copyIDToClipboardRoutine = {};
    _accountLinked = {};
    _maintenance = {};
    _manageClick = {};
    _deleteClick = {};
    _bindings.clear();
}

// Returns the stored function by reference, so the same call serves to install the check and to
// read it in Setup. The struct named in the template arguments is only a tag, which sets this slot
// apart from others of the same function type.
std::function<bool()>& SettingsDialog::accountDeletionAvailable() {
    return Engine::Wired<std::function<bool()>, struct AccountDeletionAvailableTable>("ui");
}

void SettingsDialog::RegisterType() {
    static const bool once = [] {
        // Installed at registration, so help or credits can lead back to a filled settings dialog
        // even if none has run its Setup yet.
        InstallReturn();
        using Engine::Fields;
        using D = SettingsDialog;
        // The registered names are plain strings, separate from the members: renaming a member
        // leaves its registered name as it was, and a new member stays unknown to the registry
        // until it is listed here.
        Fields::Register<SettingsDialog, Engine::SerializableComponent>(
            "SettingsDialog",
            {Fields::Field("_title", &D::_title),
             Fields::Field("_facebookFriendsButton", &D::_facebookFriendsButton),
             Fields::Field("_facebookConnectButton", &D::_facebookConnectButton),
             Fields::Field("_facebookLogoutButton", &D::_facebookLogoutButton),
             Fields::Field("_androidGameServicesButton", &D::_androidGameServicesButton),
             Fields::Field("_iOSGameServicesButton", &D::_iOSGameServicesButton),
             Fields::Field("_googlePlayGrayScale", &D::_googlePlayGrayScale),
             Fields::Field("_gameCenterGrayScale", &D::_gameCenterGrayScale),
             Fields::Field("_musicOFF", &D::_musicOFF),
             Fields::Field("_soundOFF", &D::_soundOFF),
             Fields::Field("_helpButtonText", &D::_helpButtonText),
             Fields::Field("_rateUsButtonText", &D::_rateUsButtonText),
             Fields::Field("_moreGamesButtonText", &D::_moreGamesButtonText),
             Fields::Field("_rewardsButtonText", &D::_rewardsButtonText),
             Fields::Field("_emailSignupButton", &D::_emailSignupButton),
             Fields::Field("_creditsButtonText", &D::_creditsButtonText),
             Fields::Field("_privacyPolicyButtonText", &D::_privacyPolicyButtonText),
             Fields::Field("_termsOfServiceButtonText", &D::_termsOfServiceButtonText),
             Fields::Field("_copyIDToClipboardButtonText", &D::_copyIDToClipboardButtonText),
             Fields::Field("_copyIDToClipboardSuccessFeedbackTime", &D::_copyIDToClipboardSuccessFeedbackTime,
                           1.0f),
             Fields::Field("_userIDLabelText", &D::_userIDLabelText),
             Fields::Field("_gameServicesIDLabelText", &D::_gameServicesIDLabelText),
             Fields::Field("_versionLabelText", &D::_versionLabelText),
             Fields::Field("_assetVersionLabelText", &D::_assetVersionLabelText),
             Fields::Field("_onTextColor", &D::_onTextColor),
             Fields::Field("_offTextColor", &D::_offTextColor),
             Fields::Field("_manageSubscriptionButton", &D::_manageSubscriptionButton),
             Fields::Field("_deleteButton", &D::_deleteButton),
             Fields::Field("_musicButton", &D::_musicButton),
             Fields::Field("_soundButton", &D::_soundButton),
             Fields::Field("_linkDeviceButton", &D::_linkDeviceButton),
             Fields::Field("_facebookPageButton", &D::_facebookPageButton),
             Fields::Field("_twitterButton", &D::_twitterButton),
             Fields::Field("_instagramButton", &D::_instagramButton),
             Fields::Field("_helpButton", &D::_helpButton),
             Fields::Field("_rateUsButton", &D::_rateUsButton),
             Fields::Field("_moreGamesButton", &D::_moreGamesButton),
             Fields::Field("_rewardsButton", &D::_rewardsButton),
             Fields::Field("_creditsButton", &D::_creditsButton),
             Fields::Field("_privacyPolicyButton", &D::_privacyPolicyButton),
             Fields::Field("_termsOfServiceButton", &D::_termsOfServiceButton),
             Fields::Field("_userIDButton", &D::_userIDButton),
             Fields::Field("_closeButton", &D::_closeButton)});
        return true;
    }();
    (void)once;
}
