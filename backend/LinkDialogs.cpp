/*
 * Fills and drives the dialogs for linking a device and for choosing between a remote and a local
 * save. Each Awake runs LinkDialogBase::Awake first, which binds the close button, then sets the
 * dialog's starting texts and binds its own buttons. Choices leave the dialogs as callbacks or
 * events, and the opener acts on them. The save-choice dialogs get their details later, one side
 * at a time, and a side's button becomes usable when its details are set.
 */
#include "backend/LinkDialogs.h"

#include "backend/BackendTexts.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"

namespace {

// A reference that resolves to nothing is skipped, so a blueprint may leave a label out.
void SetTextLinkDialogs(const Engine::ComponentReference<Engine::RichText>& text, const std::string& value) {
    if (Engine::RichText* label = text.Get())
        label->SetText(value);
}

void SetInteractable(const Engine::ComponentReference<Engine::Button>& button, bool on) {
    if (Engine::Button* b = button.Get())
        b->SetInteractable(on);
}

void SetShown(const Engine::NodeReference& node, bool on) {
    if (Engine::Node* n = node.Get())
        n->SetActive(on);
}

}  // namespace

// --- base ------------------------------------------------------------------------------

const UILocalizationSettings* LinkDialogBase::Texts() {
    // Null until the DataManager has its localization. Callers then keep the blueprint's texts,
    // except SaveSelectionDialog::Fill, which has its own fallback label.
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

// Returns an empty subscription for a missing button. The caller must keep the result in a member:
// the handlers passed here capture the dialog, so the binding should not outlive it.
Engine::Subscription LinkDialogBase::OnClick(const Engine::ComponentReference<Engine::Button>& button,
                                             std::function<void()> handler) {
    Engine::Button* target = button.Get();
    if (target == nullptr)
        return {};
    return target->onClick.Subscribe([handler = std::move(handler)] { handler(); });
}

// Overrides call this before anything else; without it the close button does nothing.
void LinkDialogBase::Awake() {
    DialogBase::Awake();
    _closeClick = OnClick(_closeButton, [this] {
        // A click can still arrive after the dialog has closed; the check keeps it from being
        // closed again.
        if (!isClosed())
            HandleCloseButtonPress();
    });
}

// --- general ---------------------------------------------------------------------------

void LinkDeviceGeneralDialog::Awake() {
    LinkDialogBase::Awake();
    if (const UILocalizationSettings* texts = Texts())
        SetTextLinkDialogs(_title, texts->Get(BackendTexts::linkDeviceDialogTitle).GetLocalized());
    // The content stays empty until the opener calls SetContent. That call must come after Awake,
    // or this line wipes its text.
    SetTextLinkDialogs(_content, "");
}

void LinkDeviceGeneralDialog::SetContent(const std::string& content) {
    SetTextLinkDialogs(_content, content);
}

// --- platform choice -------------------------------------------------------------------

void LinkDevicePlatformDialog::Awake() {
    LinkDialogBase::Awake();
    if (const UILocalizationSettings* texts = Texts()) {
        SetTextLinkDialogs(_title, texts->Get(BackendTexts::linkDeviceDialogTitle).GetLocalized());
        SetTextLinkDialogs(_content,
                           texts->Get(BackendTexts::linkDeviceDialogChoosePlatformContent).GetLocalized());
        // In this dialog the same platform means Android: that choice carries the Android device
        // text and the other choice the text for other devices.
        SetTextLinkDialogs(_samePlatformChoiceButtonText,
                           texts->Get(BackendTexts::linkDeviceDialogAndroidDeviceType).GetLocalized());
        SetTextLinkDialogs(_anotherPlatformChoiceButtonText,
                           texts->Get(BackendTexts::linkDeviceDialogOtherDeviceType).GetLocalized());
    }
    // Bound outside the localization check, so the choices work even when the texts are missing.
    _sameClick = OnClick(_samePlatformButton, [this] { HandleSamePlatformPressed(); });
    _anotherClick = OnClick(_anotherPlatformButton, [this] { HandleAnotherPlatformPressed(); });
}

// The press does not close the dialog; that is left to the callback. With no callback set, nothing
// happens.
void LinkDevicePlatformDialog::HandleSamePlatformPressed() {
    if (isClosed())
        return;
    // A copy: the callback may close the dialog or replace the callbacks.
    if (auto callback = onSamePlatformChoiceSelected)
        callback();
}

// Follows the same rules as the same-platform press: ignored once closed, and closing is up to the
// callback.
void LinkDevicePlatformDialog::HandleAnotherPlatformPressed() {
    if (isClosed())
        return;
    if (auto callback = onAnotherPlatformChoiceSelected)
        callback();
}

// --- in-game save choice ---------------------------------------------------------------

void LinkDeviceSamePlatformConfirmationDialog::Awake() {
    LinkDialogBase::Awake();
    if (const UILocalizationSettings* texts = Texts()) {
        SetTextLinkDialogs(_title, texts->Get(BackendTexts::linkDeviceDialogTitle).GetLocalized());
        SetTextLinkDialogs(
            _content, texts->Get(BackendTexts::linkDeviceConfirmationAndroidDialogContent).GetLocalized());
        SetTextLinkDialogs(_cancelButtonText, texts->Get(BackendTexts::cancelButton).GetLocalized());
        Reset();
    }
    // The three handlers end in RaiseAndClose, so here, unlike in the platform choice, a press
    // also closes the dialog.
    _remoteClick = OnClick(_remoteButton, [this] { OnRemoteButtonPressedHandler(); });
    _localClick = OnClick(_localButton, [this] { OnLocalButtonPressedHandler(); });
    _cancelClick = OnClick(_cancelButton, [this] { OnCancelButtonPressedHandler(); });
}

// Puts both sides back to unknown values and disables both choices, so a save cannot be picked
// before its details are on screen. Calling it after the details were set discards them.
void LinkDeviceSamePlatformConfirmationDialog::Reset() {
    // The loops go over pointers to the members, so the labels' references are used in place and
    // not copied.
    for (auto* text : {&_remoteSeasonText, &_localSeasonText})
        SetTextLinkDialogs(*text, "Season ??");
    for (auto* text : {&_remoteLastSaveText, &_localLastSaveText})
        SetTextLinkDialogs(*text, "");
    for (auto* text :
         {&_remoteZoltcoinAmount, &_remoteLiquorAmount, &_localZoltcoinAmount, &_localLiquorAmount})
        SetTextLinkDialogs(*text, "?");
    SetInteractable(_remoteButton, false);
    SetInteractable(_localButton, false);
}

// Enables only the remote choice, so the two sides may be filled in either order and the player
// can pick one while the other is still unknown. Amounts are shown as given: 250 reads "250", and
// -1, which SaveSelectionDialog::Fill hides, would read "-1" here.
void LinkDeviceSamePlatformConfirmationDialog::SetRemoteContentDetails(const std::string& seasonLabel,
                                                                       const std::string& lastSave,
                                                                       int32_t zoltcoins, int32_t liquor) {
    SetTextLinkDialogs(_remoteSeasonText, seasonLabel);
    SetTextLinkDialogs(_remoteLastSaveText, lastSave);
    SetTextLinkDialogs(_remoteZoltcoinAmount, std::to_string(zoltcoins));
    SetTextLinkDialogs(_remoteLiquorAmount, std::to_string(liquor));
    // Comes last, once the labels describe the save that the button stands for.
    SetInteractable(_remoteButton, true);
}

// The local counterpart, with the same rules; it leaves the remote side untouched.
void LinkDeviceSamePlatformConfirmationDialog::SetLocalContentDetails(const std::string& seasonLabel,
                                                                      const std::string& lastSave,
                                                                      int32_t zoltcoins, int32_t liquor) {
    SetTextLinkDialogs(_localSeasonText, seasonLabel);
    SetTextLinkDialogs(_localLastSaveText, lastSave);
    SetTextLinkDialogs(_localZoltcoinAmount, std::to_string(zoltcoins));
    SetTextLinkDialogs(_localLiquorAmount, std::to_string(liquor));
    SetInteractable(_localButton, true);
}

// The shared end of all three buttons. The event is raised while the dialog is still open, so
// handlers can still read or use it, and the first check makes a press after closing raise
// nothing.
void LinkDeviceSamePlatformConfirmationDialog::RaiseAndClose(Engine::Event<>& event) {
    if (isClosed())
        return;
    // A handler may destroy the node; its destruction is deferred to the end of
    // the frame, so the dialog is still here to close.
    event.Invoke();
    // Asked again because a handler may have closed the dialog itself.
    if (!isClosed())
        Close();
}

// Cancelling has an event of its own, so the opener can tell it from either choice.
void LinkDeviceSamePlatformConfirmationDialog::OnCancelButtonPressedHandler() {
    RaiseAndClose(onCanceled);
}

void LinkDeviceSamePlatformConfirmationDialog::OnRemoteButtonPressedHandler() {
    RaiseAndClose(onRemoteSelected);
}

void LinkDeviceSamePlatformConfirmationDialog::OnLocalButtonPressedHandler() {
    RaiseAndClose(onLocalSelected);
}

// --- success and same platform ---------------------------------------------------------

void LinkDeviceSuccessDialog::Awake() {
    LinkDialogBase::Awake();
    if (const UILocalizationSettings* texts = Texts()) {
        SetTextLinkDialogs(_title, texts->Get(BackendTexts::linkDeviceDialogTitle).GetLocalized());
        SetTextLinkDialogs(_content, texts->Get(BackendTexts::linkDeviceSuccessfulContent).GetLocalized());
        SetTextLinkDialogs(_okButtonText, texts->Get(DataTexts::okButton).GetLocalized());
    }
    // OK calls Close directly, while the close button bound in the base goes through
    // HandleCloseButtonPress.
    _okClick = OnClick(_okButton, [this] {
        if (!isClosed())
            Close();
    });
}

// Works like the success dialog and differs only in its content text.
void LinkSamePlatformDialog::Awake() {
    LinkDialogBase::Awake();
    if (const UILocalizationSettings* texts = Texts()) {
        SetTextLinkDialogs(_title, texts->Get(BackendTexts::linkDeviceDialogTitle).GetLocalized());
        SetTextLinkDialogs(_content, texts->Get(BackendTexts::linkSamePlatformAndroidContent).GetLocalized());
        SetTextLinkDialogs(_okButtonText, texts->Get(DataTexts::okButton).GetLocalized());
    }
    _okClick = OnClick(_okButton, [this] {
        if (!isClosed())
            Close();
    });
}

// --- boot save choice ------------------------------------------------------------------

SaveSelectionDialog::Side SaveSelectionDialog::remote() {
    // Gathers pointers to one side's members so that Reset and Fill can treat both sides alike.
    // The list is matched to Side's members by position: several neighbours share a type, so two
    // swapped entries would compile and fill the wrong label. The pointers lead into this dialog
    // and are valid only while it lives.
    return {&_remoteSeasonText,  &_remoteLastSaveText, &_remoteZoltcoinAmount, &_remoteLiquorAmount,
            &_remoteNewGameText, &_remoteEarnedText,   &_remoteZoltcoinIcon,   &_remoteLiquorIcon,
            &_remoteSide,        &_remoteMoreProgress, &_remoteButton};
}

// Must keep the same order as remote(), entry for entry.
SaveSelectionDialog::Side SaveSelectionDialog::local() {
    return {&_localSeasonText,  &_localLastSaveText, &_localZoltcoinAmount, &_localLiquorAmount,
            &_localNewGameText, &_localEarnedText,   &_localZoltcoinIcon,   &_localLiquorIcon,
            &_localSide,        &_localMoreProgress, &_localButton};
}

void SaveSelectionDialog::Awake() {
    LinkDialogBase::Awake();
    // Does not depend on the localization, so the placeholders and disabled buttons are in place
    // before a click can arrive. Details set before Awake would be lost here.
    Reset();
    _remoteClick = OnClick(_remoteButton, [this] { OnRemoteButtonPressedHandler(); });
    _localClick = OnClick(_localButton, [this] { OnLocalButtonPressedHandler(); });
}

// Returns both sides to the state before any details: placeholder season and amounts, no progress
// marker and no usable choice. Each side then needs its details set again.
void SaveSelectionDialog::Reset() {
    for (const Side& side : {remote(), local()}) {
        SetTextLinkDialogs(*side.seasonText, "Season ??");
        SetTextLinkDialogs(*side.lastSaveText, "");
        SetTextLinkDialogs(*side.newGameText, "");
        SetTextLinkDialogs(*side.zoltcoinAmount, "?");
        SetTextLinkDialogs(*side.liquorAmount, "?");
        SetTextLinkDialogs(*side.earnedText, "");
        SetShown(*side.moreProgress, false);
        SetInteractable(*side.button, false);
    }
}

// Adds the earnings and marks the side with more progress. With the default label, "1.5M" becomes
// "1.5M cash earned", while an empty amount leaves the line empty without a dangling label. It
// does not enable the buttons; that is up to the content details.
void SaveSelectionDialog::SetProgressDetails(const std::string& remoteEarned, const std::string& localEarned,
                                             bool remoteFirst) {
    SetTextLinkDialogs(_remoteEarnedText, remoteEarned.empty() ? "" : remoteEarned + " " + earnedLabel);
    SetTextLinkDialogs(_localEarnedText, localEarned.empty() ? "" : localEarned + " " + earnedLabel);
    // The two markers are opposites, so exactly one side is marked, even when the earnings are
    // equal or unknown; the caller decides which.
    SetShown(_remoteMoreProgress, remoteFirst);
    SetShown(_localMoreProgress, !remoteFirst);
    // From here on, first is the side to be shown ahead of the other, whichever save it holds.
    Engine::Node* first = (remoteFirst ? _remoteSide : _localSide).Get();
    Engine::Node* second = (remoteFirst ? _localSide : _remoteSide).Get();
    // Sibling indices can only be compared under the same parent, so otherwise the layout is left
    // alone. With remoteFirst, a remote side at index 3 and a local one at 2 moves the remote side
    // to 2; if it already comes earlier nothing moves, so repeated calls do not swap the sides
    // back and forth.
    if (first != nullptr && second != nullptr && first->parent() == second->parent() &&
        first->GetSiblingIndex() > second->GetSiblingIndex())
        first->SetSiblingIndex(second->GetSiblingIndex());
}

// Both setters go through Fill, so an empty season, a hidden amount or a missing date is treated
// alike on either side.
void SaveSelectionDialog::SetRemoteContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                                  int32_t zoltcoins, int32_t liquor) {
    Fill(remote(), seasonLabel, lastSave, zoltcoins, liquor);
}

void SaveSelectionDialog::SetLocalContentDetails(const std::string& seasonLabel, const std::string& lastSave,
                                                 int32_t zoltcoins, int32_t liquor) {
    Fill(local(), seasonLabel, lastSave, zoltcoins, liquor);
}

// Writes one save's details and then enables its choice. Two inputs have special meanings: an
// empty season label stands for a new game, and an amount of -1 means there is none to show.
void SaveSelectionDialog::Fill(const Side& side, const std::string& seasonLabel, const std::string& lastSave,
                               int32_t zoltcoins, int32_t liquor) {
    // The season and new-game labels exclude each other. Each branch also clears the other label,
    // so filling a side a second time leaves no text from the first.
    if (seasonLabel.empty()) {
        SetTextLinkDialogs(*side.seasonText, "");
        const UILocalizationSettings* texts = Texts();
        // Without localization the blueprint's newGameLabel is used, so a new game is still named.
        SetTextLinkDialogs(
            *side.newGameText,
            texts ? texts->Get(BackendTexts::savedDataSelectionNewGameLabel).GetLocalized() : newGameLabel);
    } else {
        SetTextLinkDialogs(*side.seasonText, seasonLabel);
        SetTextLinkDialogs(*side.newGameText, "");
    }
    auto amount = [](const Engine::ComponentReference<Engine::RichText>& text,
                     const Engine::NodeReference& icon, int32_t value, const std::string& name) {
        // With the default names, 250 reads "250 ZoltCoins" and 0 reads "0 ZoltCoins"; only -1
        // empties the label and hides the icon beside it.
        SetTextLinkDialogs(text, value == -1 ? std::string() : std::to_string(value) + " " + name);
        SetShown(icon, value != -1);
    };
    amount(*side.zoltcoinAmount, *side.zoltcoinIcon, zoltcoins, zoltcoinName);
    amount(*side.liquorAmount, *side.liquorIcon, liquor, liquorName);
    // The prefix is added only when there is a date, so an empty one does not leave a lone
    // "Saved".
    SetTextLinkDialogs(*side.lastSaveText, lastSave.empty() ? lastSave : savedLabel + " " + lastSave);
    // Enabled even for a new game or hidden amounts, since such a side can still be chosen.
    SetInteractable(*side.button, true);
}

// --- registration ----------------------------------------------------------------------

void RegisterLinkDialogTypes() {
    // The function-local static makes a repeated call harmless: its initializer, and so the
    // registration, runs once.
    static const bool once = [] {
        using Engine::Fields;
        using Base = LinkDialogBase;
        // Puts the title, content and close button shared by all these dialogs ahead of a dialog's
        // own fields. The registrations name SerializableComponent as parent and not
        // LinkDialogBase, so a dialog registered without this helper would lack the shared three.
        auto base = [](std::vector<Engine::FieldDescription> own) {
            own.insert(own.begin(),
                       {Fields::Field("_title", &Base::_title), Fields::Field("_content", &Base::_content),
                        Fields::Field("_closeButton", &Base::_closeButton)});
            return own;
        };
        // Has no fields beyond the shared ones, hence the empty list.
        Fields::Register<LinkDeviceGeneralDialog, Engine::SerializableComponent>("LinkDeviceGeneralDialog",
                                                                                 base({}));
        using Platform = LinkDevicePlatformDialog;
        Fields::Register<Platform, Engine::SerializableComponent>(
            "LinkDevicePlatformDialog",
            base({Fields::Field("_samePlatformChoiceButtonText", &Platform::_samePlatformChoiceButtonText),
                  Fields::Field("_anotherPlatformChoiceButtonText",
                                &Platform::_anotherPlatformChoiceButtonText),
                  Fields::Field("_samePlatformButton", &Platform::_samePlatformButton),
                  Fields::Field("_anotherPlatformButton", &Platform::_anotherPlatformButton)}));
        using Confirm = LinkDeviceSamePlatformConfirmationDialog;
        // The names tie blueprint values to members, and the remote and local entries have
        // matching types. A crossed pair would still compile but show one save's details on the
        // other side.
        Fields::Register<Confirm, Engine::SerializableComponent>(
            "LinkDeviceSamePlatformConfirmationDialog",
            base({Fields::Field("_remoteButton", &Confirm::_remoteButton),
                  Fields::Field("_localButton", &Confirm::_localButton),
                  Fields::Field("_cancelButton", &Confirm::_cancelButton),
                  Fields::Field("_cancelButtonText", &Confirm::_cancelButtonText),
                  Fields::Field("_remoteSeasonText", &Confirm::_remoteSeasonText),
                  Fields::Field("_remoteLastSaveText", &Confirm::_remoteLastSaveText),
                  Fields::Field("_remoteZoltcoinAmount", &Confirm::_remoteZoltcoinAmount),
                  Fields::Field("_remoteLiquorAmount", &Confirm::_remoteLiquorAmount),
                  Fields::Field("_localSeasonText", &Confirm::_localSeasonText),
                  Fields::Field("_localLastSaveText", &Confirm::_localLastSaveText),
                  Fields::Field("_localZoltcoinAmount", &Confirm::_localZoltcoinAmount),
                  Fields::Field("_localLiquorAmount", &Confirm::_localLiquorAmount)}));
        Fields::Register<LinkDeviceSuccessDialog, Engine::SerializableComponent>(
            "LinkDeviceSuccessDialog",
            base({Fields::Field("_okButtonText", &LinkDeviceSuccessDialog::_okButtonText),
                  Fields::Field("_okButton", &LinkDeviceSuccessDialog::_okButton)}));
        Fields::Register<LinkSamePlatformDialog, Engine::SerializableComponent>(
            "LinkSamePlatformDialog",
            base({Fields::Field("_okButtonText", &LinkSamePlatformDialog::_okButtonText),
                  Fields::Field("_okButton", &LinkSamePlatformDialog::_okButton)}));
        using Save = SaveSelectionDialog;
        // The last five entries are plain strings with defaults, not references. They supply the
        // wording that Fill and SetProgressDetails put around the values, so a blueprint can
        // change it without touching the code.
        Fields::Register<Save, Engine::SerializableComponent>(
            "SaveSelectionDialog",
            base({Fields::Field("_remoteButton", &Save::_remoteButton),
                  Fields::Field("_localButton", &Save::_localButton),
                  Fields::Field("_remoteSeasonText", &Save::_remoteSeasonText),
                  Fields::Field("_remoteLastSaveText", &Save::_remoteLastSaveText),
                  Fields::Field("_remoteZoltcoinAmount", &Save::_remoteZoltcoinAmount),
                  Fields::Field("_remoteLiquorAmount", &Save::_remoteLiquorAmount),
                  Fields::Field("_remoteNewGameText", &Save::_remoteNewGameText),
                  Fields::Field("_remoteZoltcoinIcon", &Save::_remoteZoltcoinIcon),
                  Fields::Field("_remoteLiquorIcon", &Save::_remoteLiquorIcon),
                  Fields::Field("_localSeasonText", &Save::_localSeasonText),
                  Fields::Field("_localLastSaveText", &Save::_localLastSaveText),
                  Fields::Field("_localZoltcoinAmount", &Save::_localZoltcoinAmount),
                  Fields::Field("_localLiquorAmount", &Save::_localLiquorAmount),
                  Fields::Field("_localNewGameText", &Save::_localNewGameText),
                  Fields::Field("_localZoltcoinIcon", &Save::_localZoltcoinIcon),
                  Fields::Field("_localLiquorIcon", &Save::_localLiquorIcon),
                  Fields::Field("_remoteEarnedText", &Save::_remoteEarnedText),
                  Fields::Field("_localEarnedText", &Save::_localEarnedText),
                  Fields::Field("_remoteSide", &Save::_remoteSide),
                  Fields::Field("_localSide", &Save::_localSide),
                  Fields::Field("_remoteMoreProgress", &Save::_remoteMoreProgress),
                  Fields::Field("_localMoreProgress", &Save::_localMoreProgress),
                  Fields::Field("newGameLabel", &Save::newGameLabel, std::string("New game")),
                  Fields::Field("zoltcoinName", &Save::zoltcoinName, std::string("ZoltCoins")),
                  Fields::Field("liquorName", &Save::liquorName, std::string("Liquor")),
                  Fields::Field("savedLabel", &Save::savedLabel, std::string("Saved")),
                  Fields::Field("earnedLabel", &Save::earnedLabel, std::string("cash earned"))}));
        // The value itself is not used; it only gives the static something to be initialized with.
        return true;
    }();
    (void)once;
}
