/*
 * Fills in the texts of the "later or never" dialog and binds its two buttons. All of this happens
 * once, in Awake, so the texts are those in force at that moment. Both buttons close the dialog,
 * but only "never" changes stored data, through the flag owned by RateGameDialog.
 */
#include "ui/RateLaterDialog.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/RateGameDialog.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

namespace {

// The label is looked up among the button's children, so the dialog needs no separate text
// reference for it. A missing button or label is skipped.
void LabelButton(Engine::Button* button, WidgetTexts::Property text) {
    if (button == nullptr)
        return;
    if (Engine::RichText* label = button->node()->GetComponentInChildren<Engine::RichText>())
        label->SetText(WidgetTexts::Get(text));
}

}  // namespace

// Each reference is optional: a layout without one of these parts still gets the others.
void RateLaterDialog::Awake() {
    if (Engine::RichText* title = _titleText.Get())
        title->SetText(WidgetTexts::Get(UiTexts::rateLaterDialogTitle));
    if (Engine::Button* never = _neverButton.Get())
        _never = never->onClick.Subscribe([this] { OnNeverButtonClicked(); });
    if (Engine::Button* later = _laterButton.Get())
        _later = later->onClick.Subscribe([this] { OnLaterButtonClicked(); });
    LabelButton(_neverButton.Get(), UiTexts::rateLaterButtonNever);
    LabelButton(_laterButton.Get(), UiTexts::rateLaterButtonLater);
    if (Engine::RichText* content = _contentText.Get())
        content->SetText(WidgetTexts::Get(UiTexts::rateLaterContent));
}

// The flag is written before the close. With no current user nothing is stored, yet the dialog
// still closes.
void RateLaterDialog::OnNeverButtonClicked() {
    RateGameDialog::SetRateGameReminder(false);
    Close();
}

// The static makes the registration run once, however often this is called.
void RateLaterDialog::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<RateLaterDialog, Engine::SerializableComponent>(
            "RateLaterDialog", {F::Field("_titleText", &RateLaterDialog::_titleText),
                                F::Field("_contentText", &RateLaterDialog::_contentText),
                                F::Field("_laterButton", &RateLaterDialog::_laterButton),
                                F::Field("_neverButton", &RateLaterDialog::_neverButton)});
        return true;
    }();
    (void)once;
}
