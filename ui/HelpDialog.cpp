/*
 * Runs the help dialog's buttons, its tracking switch and the hidden uid display. Start binds the
 * clicks, fills the labels and passes the saved tracking choice to the SDK. The choice lives in
 * the user's data under kLimitKey and is mirrored to the SDK through the installed hooks, which
 * are shared by all instances of the dialog. Each hook may be unset, so it is tested before it is
 * called. The uid display keeps its own tap count and last tap time.
 */
#include "ui/HelpDialog.h"

#include <memory>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "ui/DialogParts.h"
#include "ui/SettingsReturn.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

namespace {

constexpr const char* kLimitKey = "limitAppEventUsage";

// Returns a reference to the one wired set of hooks, so SetHooks can assign through it and readers
// see the new hooks at once.
HelpDialog::Hooks& Installed() {
    return Engine::Wired<HelpDialog::Hooks>("ui");
}

// A label the blueprint leaves unbound is skipped, so callers need not check.
void Show(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* field = label.Get())
        field->SetText(text);
}

void SetSdkLimit(bool limit) {
    if (const auto& set = Installed().setLimitEventUsage)
        set(limit);
}

}  // namespace

void HelpDialog::SetHooks(Hooks hooks) {
    Installed() = std::move(hooks);
}

// With no current user the answer is false, the same as for a user who never chose.
bool HelpDialog::limitAppEventUsage() {
    const std::shared_ptr<UserData> user = UserData::current();
    return user != nullptr && user->GetProperty<bool>(false, kLimitKey);
}

void HelpDialog::Start() {
    _clicks.clear();
    using Handler = void (HelpDialog::*)();
    using Binding = std::pair<const Engine::ComponentReference<Engine::Button>*, Handler>;
    // The pairs are temporaries that go with the loop, so the lambda copies the handler pointer
    // instead of keeping the binding. A button for which OnClick returns no subscription is passed
    // over.
    for (const Binding& binding : {Binding{&_supportButton, &HelpDialog::HandleSupportButtonPressed},
                                   Binding{&_adTrackingButton, &HelpDialog::HandleAdTrackingButtonPressed},
                                   Binding{&_titleButton, &HelpDialog::HandleTitlePressed},
                                   Binding{&_closeButton, &HelpDialog::HandleCloseButtonPress}})
        if (auto click = DialogParts::OnClick(*binding.first,
                                              [this, handler = binding.second] { (this->*handler)(); }))
            _clicks.push_back(std::move(click));
    // Restoring purchases belongs to the store: without one the button would do nothing.
    DialogParts::SetShown(_restorePurchasesButton, false);
    Show(_title, WidgetTexts::Get(UiTexts::helpDialogTitle));
    Show(_supportButtonText, WidgetTexts::Get(UiTexts::helpDialogSupportButton));
    Show(_adTrackingLabel, WidgetTexts::Get(UiTexts::helpDialogAdTrackingLabel));
    // The SDK gets the saved choice before the label is written, because UpdateAdTrackingText
    // prefers the SDK's flag to the saved one.
    SetSdkLimit(limitAppEventUsage());
    UpdateAdTrackingText();
}

void HelpDialog::HandleSupportButtonPressed() {
    const auto& source = Installed().supportUrl;
    // Calling an empty std::function throws, so an unset hook is read as an empty link. The press
    // then does nothing, and no event is sent.
    const std::string url = source ? source() : std::string();
    if (url.empty())
        return;
    Engine::Application::OpenURL(url);
    Telvar::Instance().SendEvent(GameActionEvent("SupportButton", ""));
}

void HelpDialog::ToggleAppEventLimit() {
    // Worked out before the save, because limitAppEventUsage reads the very property that is about
    // to change.
    const bool limit = !limitAppEventUsage();
    if (const std::shared_ptr<UserData> user = UserData::current())
        user->SetProperty(limit, kLimitKey);
    SetSdkLimit(limit);
}

// The click sound is optional: a missing audio controller, configuration or clip skips it without
// holding up the toggle.
void HelpDialog::HandleAdTrackingButtonPressed() {
    if (AudioController* audio = AudioController::instance())
        if (DataManager* data = DataManager::instance(); data != nullptr && data->audioConfigurationData)
            if (auto clip = data->audioConfigurationData->onOffButton.asset())
                audio->PlayOneShot(clip, 1);
    const Hooks& hooks = Installed();
    // With no facebookInitialized hook there is nothing to wait for, so the choice is toggled at
    // once.
    if (!hooks.facebookInitialized || hooks.facebookInitialized()) {
        ToggleAppEventLimit();
    } else if (hooks.initializeFacebook) {
        // The toggle waits for the SDK; the label shows the old state until then.
        hooks.initializeFacebook([] {
            const bool limit = !limitAppEventUsage();
            if (const std::shared_ptr<UserData> user = UserData::current())
                user->SetProperty(limit, kLimitKey);
            SetSdkLimit(limit);
        });
    }
    UpdateAdTrackingText();
}

// While tracking is limited the button offers to opt in, otherwise to opt out. Without the SDK's
// flag the saved choice decides.
void HelpDialog::UpdateAdTrackingText() {
    const auto& read = Installed().limitEventUsage;
    const bool limited = read ? read() : limitAppEventUsage();
    Show(_adTrackingButtonText, WidgetTexts::Get(limited ? UiTexts::helpDialogAdTrackingButtonOptInText
                                                         : UiTexts::helpDialogAdTrackingButtonOptOutText));
}

void HelpDialog::HandleTitlePressed() {
    const float now = float(Engine::Time::time());
    if (_lastResetTapTime != 0 && now >= _lastResetTapTime + MAX_TAP_INTERVAL) {
        _resetTapCount = 0;
        _lastResetTapTime = 0;
        return;
    }
    _lastResetTapTime = now;
    if (++_resetTapCount < TAPS_TO_RESET)
        return;
    // Cleared before the box is requested, so showing it again takes another five taps.
    _resetTapCount = 0;
    _lastResetTapTime = 0;
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    const std::string uid = Moorfield::GenericStore::GenericStore::instance().uid();
    const std::string content =
        Engine::Format("This is your UID: {0}", uid.empty() ? std::string("N/A") : uid);
    // The callback may run after this method has returned, so it holds its own copy of the text.
    // The cast gives null for any other kind of component, which is then left alone.
    screens->ShowDialogAsync("BasicDialog", true, false, [content](Engine::Component* dialog) {
        if (auto* box = dynamic_cast<BasicDialog*>(dialog))
            box->Initialize("Your UID", content, "Ok", nullptr, nullptr, false, false, true);
    });
}

void HelpDialog::OnClosed() {
    // The base class finishes its own closing first; only then is the settings dialog asked for.
    DialogBase::OnClosed();
    if (_goBackToSettings)
        SettingsReturn::ReopenSettingsDialog();
}

void HelpDialog::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<HelpDialog, Engine::SerializableComponent>(
            "HelpDialog",
            {F::Field("_restorePurchasesButton", &HelpDialog::_restorePurchasesButton),
             F::Field("_supportButton", &HelpDialog::_supportButton),
             F::Field("_adTrackingButton", &HelpDialog::_adTrackingButton),
             F::Field("_titleButton", &HelpDialog::_titleButton),
             F::Field("_closeButton", &HelpDialog::_closeButton), F::Field("_title", &HelpDialog::_title),
             F::Field("_supportButtonText", &HelpDialog::_supportButtonText),
             F::Field("_restorePurchasesButtonText", &HelpDialog::_restorePurchasesButtonText),
             F::Field("_adTrackingLabel", &HelpDialog::_adTrackingLabel),
             F::Field("_adTrackingButtonText", &HelpDialog::_adTrackingButtonText),
             F::Field("_goBackToSettings", &HelpDialog::_goBackToSettings, true)});
        return true;
    }();
    (void)once;
}
