/*
 * Lists what a crate can give, group by group, and leads on to its published odds. Awake hides the
 * two templates and connects the buttons; Initialize then keeps the crate, writes the localized
 * labels and passes the generated drop rates to DisplayDropRates. That method clones the group
 * template into the scroll content and hands each clone a shared row blueprint with its group. The
 * kept crate is used again when the info button opens the odds dialog.
 */
#include "rewards/crates/dialogs/CrateContentsDialog.h"

#include <utility>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "rewards/RewardTexts.h"
#include "rewards/crates/CrateChanceGroup.h"
#include "rewards/crates/CrateDropRate.h"
#include "rewards/crates/GachaOddsDialog.h"
#include "rewards/records/CrateData.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Crates::Dialog {

void CrateContentsDialog::Awake() {
    // Only the copies show.
    if (Engine::Node* group = _chanceGroupBlueprint.Get())
        group->SetActive(false);
    if (Engine::Node* row = _chanceRowBlueprint.Get())
        row->SetActive(false);
    // The subscriptions are stored in members because the handlers capture this and must not
    // outlive the dialog.
    _closeClick = DialogParts::OnClick(_closeButton, [this] { OnClose(); });
    _infoClick = DialogParts::OnClick(_infoButton, [this] { HandleInfoButtonPressed(); });
}

// The labels are written even for a null crate, with 0 as the number of rewards; the drop rates
// need a crate and are then skipped. Without localization texts the labels keep what the blueprint
// gave them.
void CrateContentsDialog::Initialize(std::shared_ptr<const CrateData> crate) {
    _crate = std::move(crate);
    const UILocalizationSettings* texts = ScreenServices::Current().texts;
    if (texts != nullptr) {
        DialogParts::SetLabel(_title, texts->Get(RewardTexts::crateDropRatesTitle).GetLocalized());
        DialogParts::SetLabel(_message,
                              Engine::Format(texts->Get(RewardTexts::crateDropRatesMessage).GetLocalized(),
                                             _crate != nullptr ? _crate->numberOfRewards() : 0));
        DialogParts::SetLabel(_closeButtonText, texts->Get(DataTexts::okButton).GetLocalized());
        DialogParts::SetLabel(_infoButtonText, texts->Get(RewardTexts::rewardOdds).GetLocalized());
    }
    if (_crate == nullptr)
        return;
    DisplayDropRates(CrateDropRate::GenerateCrateDropRates(*_crate, false));
}

void CrateContentsDialog::DisplayDropRates(const CrateDropRate& table) {
    Engine::Node* original = _chanceGroupBlueprint.Get();
    Engine::Node* content = _scrollContent.Get();
    if (original == nullptr || content == nullptr) {
        Debug::LogError("[CrateContentsDialog] the group template or the scroll content is not set");
        return;
    }
    // The row template is written to a document once and the resulting blueprint is shared by the
    // groups. Without a template it stays null and the groups are still made.
    std::shared_ptr<Engine::Blueprint> row;
    if (const Engine::Node* rowTemplate = _chanceRowBlueprint.Get()) {
        row = std::make_shared<Engine::Blueprint>();
        row->root = Engine::Documents::ToDocument(*rowTemplate);
        // Awake switched the template off and the document records that state, so the root is set
        // active again or the rows made from it would start hidden.
        row->root["active"] = true;
    }
    bool background = true;
    for (const auto& group : table.dropRates()) {
        Engine::Node* copy = Engine::Documents::InstantiateClone(*original, content);
        if (copy == nullptr)
            continue;
        // The group template is inactive too, so its clone has to be switched on.
        copy->SetActive(true);
        if (auto* chances = copy->GetComponent<CrateChanceGroup>()) {
            chances->_chanceRowBlueprint = row;
            chances->DisplayChances(group, background);
        }
        // Flips after a clone was made; a failed clone skips this line, so the visible groups
        // still alternate: true, false, true.
        background = !background;
    }
}

void CrateContentsDialog::HandleInfoButtonPressed() {
    ScreenManager* screens = ScreenServices::Current().screens;
    if (screens == nullptr || _crate == nullptr)
        return;
    // The dialog is shown asynchronously, so the callback holds its own shared reference to the
    // crate and does not depend on this dialog still being open.
    const std::shared_ptr<const CrateData> crate = _crate;
    screens->ShowDialogAsync(
        GachaOddsDialog::kDialogKey, true, false,
        [crate](Engine::Component* component) {
            // Setup is skipped when the component handed over is of another type or null.
            if (auto* odds = dynamic_cast<GachaOddsDialog*>(component))
                odds->Setup(*crate);
        },
        newDialogLayer());
}

void CrateContentsDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = CrateContentsDialog;
        // The group type is registered along with the dialog, since DisplayDropRates looks for
        // that component on the clones.
        CrateChanceGroup::RegisterType();
        Fields::Register<D, Engine::SerializableComponent>(
            "CrateContentsDialog",
            {Fields::Field("_scrollRect", &D::_scrollRect),
             Fields::Field("_chanceGroupBlueprint", &D::_chanceGroupBlueprint),
             Fields::Field("_chanceRowBlueprint", &D::_chanceRowBlueprint),
             Fields::Field("_scrollContent", &D::_scrollContent), Fields::Field("_title", &D::_title),
             Fields::Field("_message", &D::_message), Fields::Field("_closeButtonText", &D::_closeButtonText),
             Fields::Field("_infoButtonText", &D::_infoButtonText),
             Fields::Field("_closeButton", &D::_closeButton), Fields::Field("_infoButton", &D::_infoButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Crates::Dialog
