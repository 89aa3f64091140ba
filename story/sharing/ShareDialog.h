#pragma once
// ShareDialog ("ShareDialog"): the confirmation of a share. It shows the
// screenshot just taken with the share configuration's title and message;
// the confirm button ("doIt") hands the picture to the share sheet and
// closes, the decline button ("fuckOff") closes. The back key is refused
// for a quarter of a second and then works, even during a story scene.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ShareConfigurationData;
class UILocalizationSettings;

namespace Engine {
class Texture2D;
}

class ShareDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "ShareDialog";

    struct Texts {
        std::string title, message, confirm, decline;
        // The share configuration's title and message and the UI texts'
        // "doIt" and "fuckOff"; empty where a source is missing.
        static Texts From(const ShareConfigurationData* configuration, const UILocalizationSettings* texts);
    };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _messageText;
    Engine::ComponentReference<Engine::Image> _screenshotImage;
    Engine::ComponentReference<Engine::RichText> _yesButtonText, _noButtonText;
    Engine::ComponentReference<Engine::Button> _yesButton, _noButton;

    // Fills the dialog: the texts, and the image showing the whole texture.
    void SetData(std::shared_ptr<const Engine::Texture2D> texture, const Texts& texts);
    // What the confirm button does before the dialog closes (the share service's share).
    void SetShare(std::function<void()> share) { _share = std::move(share); }
    void HandleShareButtonPress();

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::function<void()> _share;
    Engine::Subscription _yesClick, _noClick;
};
