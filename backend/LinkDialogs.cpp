#include "backend/LinkDialogs.h"

#include "engine/Node.h"

namespace {

void SetText(const Engine::ComponentReference<Engine::RichText>& text, const std::string& value) {
    if (Engine::RichText* label = text.Get())
        label->SetText(value);
}

void SetInteractable(const Engine::ComponentReference<Engine::Button>& button, bool on) {
    if (Engine::Button* b = button.Get())
        b->SetInteractable(on);
}

void SetShown(const Engine::ComponentReference<Engine::Node>& node, bool on) {
    if (Engine::Node* n = node.Get())
        n->SetActive(on);
}

}  // namespace

void LinkDeviceGeneralDialog::SetContent(const std::string& content) {
    SetText(_content, content);
}

void LinkDeviceSamePlatformConfirmationDialog::Reset() {
    for (auto* text : {&_remoteSeasonText, &_localSeasonText})
        SetText(*text, "Season ??");
    for (auto* text : {&_remoteLastSaveText, &_localLastSaveText})
        SetText(*text, "");
    for (auto* text :
         {&_remoteZoltcoinAmount, &_remoteLiquorAmount, &_localZoltcoinAmount, &_localLiquorAmount})
        SetText(*text, "?");
    SetInteractable(_remoteButton, false);
    SetInteractable(_localButton, false);
}

void LinkDeviceSamePlatformConfirmationDialog::SetRemoteContentDetails(const std::string& seasonLabel,
                                                                       const std::string& lastSave,
                                                                       int32_t zoltcoins, int32_t liquor) {
    SetText(_remoteSeasonText, seasonLabel);
    SetText(_remoteLastSaveText, lastSave);
    SetText(_remoteZoltcoinAmount, std::to_string(zoltcoins));
    SetText(_remoteLiquorAmount, std::to_string(liquor));
    SetInteractable(_remoteButton, true);
}

void LinkDeviceSamePlatformConfirmationDialog::SetLocalContentDetails(const std::string& seasonLabel,
                                                                      const std::string& lastSave,
                                                                      int32_t zoltcoins, int32_t liquor) {
    SetText(_localSeasonText, seasonLabel);
    SetText(_localLastSaveText, lastSave);
    SetText(_localZoltcoinAmount, std::to_string(zoltcoins));
    SetText(_localLiquorAmount, std::to_string(liquor));
    SetInteractable(_localButton, true);
}

void LinkDeviceSamePlatformConfirmationDialog::OnCancelButtonPressedHandler() {
    if (isClosed())
        return;
    onCanceled.Invoke();
    Close();
}

void LinkDeviceSamePlatformConfirmationDialog::OnRemoteButtonPressedHandler() {
    if (isClosed())
        return;
    onRemoteSelected.Invoke();
    Close();
}

void LinkDeviceSamePlatformConfirmationDialog::OnLocalButtonPressedHandler() {
    if (isClosed())
        return;
    onLocalSelected.Invoke();
    Close();
}

void SaveSelectionDialog::Reset() {
    for (Side* side : {&_remote, &_local}) {
        SetText(side->seasonText, "Season ??");
        SetText(side->lastSaveText, "");
        SetText(side->newGameText, "");
        SetText(side->zoltcoinAmount, "?");
        SetText(side->liquorAmount, "?");
        SetInteractable(side->button, false);
    }
}

void SaveSelectionDialog::Fill(Side& side, const std::string& seasonLabel, const std::string& lastSave,
                               int32_t zoltcoins, int32_t liquor) {
    if (seasonLabel.empty()) {
        SetText(side.seasonText, "");
        SetText(side.newGameText, newGameLabel);
    } else {
        SetText(side.seasonText, seasonLabel);
        SetText(side.newGameText, "");
    }
    auto amount = [](const Engine::ComponentReference<Engine::RichText>& text,
                     const Engine::ComponentReference<Engine::Node>& icon, int32_t value) {
        SetText(text, value == -1 ? std::string() : std::to_string(value));
        SetShown(icon, value != -1);
    };
    amount(side.zoltcoinAmount, side.zoltcoinIcon, zoltcoins);
    amount(side.liquorAmount, side.liquorIcon, liquor);
    SetText(side.lastSaveText, lastSave);
    SetInteractable(side.button, true);
}
