/*
 * Shows both sides of a finished conversion and holds back the collect button until the player has
 * had time to see it. Setup writes the labels, counts and pictures and disables the button;
 * EnableButton releases it, called either from outside when an animator is set or by the
 * EnableAfter routine when there is none. Awake ties the button to closing the dialog.
 */
#include "characters/screens/ConversionDialog.h"

#include "characters/ShardUtilities.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"

void ConversionDialog::Awake() {
    // The closed test keeps a further tap, arriving after the dialog has closed, from running the
    // close handler again.
    _collectClick = DialogParts::OnClick(_collectButton, [this] {
        if (!isClosed())
            HandleCloseButtonPress();
    });
}

// The widening to double is exact for every int32_t, so no count is altered before it is
// formatted.
std::string ConversionDialog::CountText(int32_t amount) {
    return "x" + FormattingUtilities::FormatDoubles(double(amount), true, true, 2, true, false);
}

void ConversionDialog::Setup(const std::string& title, const std::string& description,
                             const ConversionResult& result) {
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_description, description);
    const DataManager* data = ShardUtilities::services().Data();
    // Without localization settings the button keeps whatever label the blueprint gave it.
    if (const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr)
        DialogParts::SetLabel(_collectButtonText, texts->Get(UiTexts::claim).GetLocalized());
    DialogParts::SetLabel(_convertFromText, CountText(result.convertFromAmount));
    DialogParts::SetLabel(_convertToText, CountText(result.convertToAmount));
    SetupImages(result.convertFromObject, _convertFromCardBacking.Get(), _convertFromPrimaryImage.Get());
    SetupImages(result.convertToObject, _convertToCardBacking.Get(), _convertToPrimaryImage.Get());
    // Disabled before the routine is started: with a wait of 0 the routine goes straight to
    // EnableButton, and disabling afterwards could leave the button off for good.
    if (Engine::Button* collect = _collectButton.Get())
        collect->SetInteractable(false);
    // With an animator no timer runs here, so the button stays disabled until something calls
    // EnableButton at the animation's end.
    if (_conversionAnimator.Get() == nullptr)
        StartRoutine(EnableAfter(_animationSeconds));
}

void ConversionDialog::SetupImages(const ConversionObject& side, Engine::Image* backing,
                                   Engine::Image* primary) {
    // Only collectibles carry pictures here; a currency side shows its count alone.
    const std::shared_ptr<IProgressData> data = side.progressData();
    const std::shared_ptr<Engine::Sprite> icon = data != nullptr ? data->GetDisplayIcon() : nullptr;
    // The picture depends on the icon, the backing on the data. A collectible without an icon
    // therefore still shows its backing, while a currency side hides both.
    if (primary != nullptr) {
        primary->SetSprite(icon);
        primary->node()->SetActive(icon != nullptr);
    }
    if (backing != nullptr)
        backing->node()->SetActive(data != nullptr);
}

Engine::Routine ConversionDialog::EnableAfter(float seconds) {
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{double(seconds)};
    EnableButton();
}

void ConversionDialog::EnableButton() {
    if (Engine::Button* collect = _collectButton.Get())
        collect->SetInteractable(true);
}

void ConversionDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = ConversionDialog;
        // The 0.8f passed with `_animationSeconds` repeats the member's initializer in the header;
        // keep the two equal.
        Fields::Register<D, Engine::SerializableComponent>(
            "ConversionDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_description", &D::_description),
             Fields::Field("_collectButtonText", &D::_collectButtonText),
             Fields::Field("_convertFromText", &D::_convertFromText),
             Fields::Field("_convertToText", &D::_convertToText),
             Fields::Field("_collectButton", &D::_collectButton),
             Fields::Field("_convertFromCardBacking", &D::_convertFromCardBacking),
             Fields::Field("_convertFromPrimaryImage", &D::_convertFromPrimaryImage),
             Fields::Field("_convertToCardBacking", &D::_convertToCardBacking),
             Fields::Field("_convertToPrimaryImage", &D::_convertToPrimaryImage),
             Fields::Field("_conversionAnimator", &D::_conversionAnimator),
             Fields::Field("_animationSeconds", &D::_animationSeconds, 0.8f)});
        return true;
    }();
    (void)once;
}
