/*
 * Fills the share confirmation and answers its two buttons. The opener builds the texts with
 * Texts::From, passes them with the picture to SetData and gives the confirm action through
 * SetShare. Confirming runs that action and then closes the dialog.
 */
#include "story/sharing/ShareDialog.h"

#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Texture2D.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"

// The two sources are independent: with a configuration but no UI texts, title and message are
// filled while both button labels stay empty.
ShareDialog::Texts ShareDialog::Texts::From(const ShareConfigurationData* configuration,
                                            const UILocalizationSettings* texts) {
    Texts out;
    if (configuration != nullptr) {
        out.title = configuration->shareDialogTitle();
        out.message = configuration->shareDialogMessage();
    }
    if (texts != nullptr) {
        out.confirm = texts->Get(UiTexts::doIt).GetLocalized();
        out.decline = texts->Get(UiTexts::fuckOff).GetLocalized();
    }
    return out;
}

void ShareDialog::Awake() {
    _yesClick = DialogParts::OnClick(_yesButton, [this] { HandleShareButtonPress(); });
    _noClick = DialogParts::OnClick(_noButton, [this] { HandleCloseButtonPress(); });
}

void ShareDialog::SetData(std::shared_ptr<const Engine::Texture2D> texture, const Texts& texts) {
    DialogParts::SetLabel(_titleText, texts.title);
    DialogParts::SetLabel(_messageText, texts.message);
    if (Engine::Image* image = _screenshotImage.Get()) {
        // The size is read before the texture is moved into the sprite. A 1920 by 1080 picture
        // gives the rectangle 0, 0, 1920, 1080; no texture gives an empty one.
        const float w = texture ? float(texture->width()) : 0, h = texture ? float(texture->height()) : 0;
        image->SetSprite(
            Engine::Sprite::Create(std::move(texture), Engine::Rect{0, 0, w, h}, Engine::Vector2{0, 0}));
    }
    DialogParts::SetLabel(_yesButtonText, texts.confirm);
    DialogParts::SetLabel(_noButtonText, texts.decline);
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
}

void ShareDialog::HandleShareButtonPress() {
    // A second tap after closing must not share the picture again.
    if (isClosed())
        return;
    // Optional: when SetShare was not called, the button just closes the dialog.
    if (_share)
        _share();
    Close();
}

// The static's initializer runs at the first call only, so calling this again registers nothing
// twice.
void ShareDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = ShareDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "ShareDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_messageText", &D::_messageText),
             Fields::Field("_screenshotImage", &D::_screenshotImage),
             Fields::Field("_yesButtonText", &D::_yesButtonText),
             Fields::Field("_noButtonText", &D::_noButtonText), Fields::Field("_yesButton", &D::_yesButton),
             Fields::Field("_noButton", &D::_noButton)});
        return true;
    }();
    (void)once;
}
