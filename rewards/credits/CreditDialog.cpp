/*
 * Fills the credit dialog by cloning one template line per credit and giving each clone that
 * credit's text and icon. Show sets the labels first, so title, message and OK button text are in
 * place even when the listing stops early. Awake ties the OK button to Close, and the subscription
 * it keeps in _okClick belongs to the dialog. The two RegisterType methods bind the blueprint's
 * field names to the members that Show and Setup read.
 */
#include "rewards/credits/CreditDialog.h"

#include <exception>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "rewards/RewardTexts.h"
#include "rewards/credits/Credit.h"
#include "ui/DialogParts.h"

void CreditDialogItem::Setup(const std::string& text, std::shared_ptr<const Engine::Sprite> icon) {
    if (Engine::Image* image = _icon.Get()) {
        image->SetSprite(std::move(icon));
        // The sprite is read back from the image because icon has been moved from; a credit
        // without an icon hides the image node.
        image->node()->SetActive(image->sprite() != nullptr);
    }
    DialogParts::SetLabel(_text, text);
    if (_shouldForceAlignment)
        if (Engine::RichText* label = _text.Get())
            label->SetAlignment(Engine::TextAnchor::MiddleRight);
}

void CreditDialogItem::RegisterType() {
    // The static initializer runs once, so repeated calls register nothing twice.
    static const bool once = [] {
        using Engine::Fields;
        using D = CreditDialogItem;
        Fields::Register<D, Engine::SerializableComponent>(
            "CreditDialogItem", {Fields::Field("_icon", &D::_icon), Fields::Field("_text", &D::_text),
                                 Fields::Field("_shouldForceAlignment", &D::_shouldForceAlignment, true)});
        return true;
    }();
    (void)once;
}

void CreditDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] {
        // A further click after the dialog has closed must not close it again.
        if (!isClosed())
            Close();
    });
}

void CreditDialog::Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string& message) {
    if (const UILocalizationSettings* texts = ScreenServices::Current().texts) {
        DialogParts::SetLabel(_title, texts->Get(RewardTexts::creditDialogTitle).GetLocalized());
        DialogParts::SetLabel(_okButtonText, texts->Get(RewardTexts::creditDialogOkButton).GetLocalized());
    }
    DialogParts::SetLabel(_messageDisplay, message);
    Engine::Node* line = _creditItemBlueprint.Get();
    Engine::Node* container = _creditItemContainer.Get();
    // The labels are already set here, so the dialog still shows its message; a missing template
    // is an error only when there is something to list.
    if (line == nullptr || container == nullptr) {
        if (!credits.empty())
            Moorfield::Core::Debug::LogError("[CreditDialog] the line template or its container is not set");
        return;
    }
    line->SetActive(false);
    for (const std::shared_ptr<Credit>& credit : credits) {
        if (credit == nullptr)
            continue;
        try {
            // The text is fetched before the clone is made, so a credit that throws here leaves no
            // blank line behind.
            const std::string text = credit->GetCreditText();
            Engine::Node* copy = Engine::Documents::InstantiateClone(*line, container);
            if (copy == nullptr)
                return;
            copy->SetActive(true);
            if (auto* item = copy->GetComponent<CreditDialogItem>())
                item->Setup(text, credit->GetCreditIcon());
            // Counts placed lines, not credits: three credits with a null in the middle give 2.
            ++_lines;
        } catch (const std::exception& error) {
            Moorfield::Core::Debug::LogError(std::string("[CreditDialog] a credit line could not be made: ") +
                                             error.what());
            return;
        }
    }
}

void CreditDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = CreditDialog;
        CreditDialogItem::RegisterType();
        Fields::Register<D, Engine::SerializableComponent>(
            "CreditDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_okButtonText", &D::_okButtonText),
             Fields::Field("_messageDisplay", &D::_messageDisplay), Fields::Field("_okButton", &D::_okButton),
             Fields::Field("_creditItemContainer", &D::_creditItemContainer),
             Fields::Field("_creditItemBlueprint", &D::_creditItemBlueprint)});
        return true;
    }();
    (void)once;
}
