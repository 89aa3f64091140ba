#pragma once
// EndSeasonDialog: asks the player whether to end the season and face its
// boss (lookup key "EndSeasonDialog"). The yes button starts the finale, once
// however often it is pressed; the no button and the back key close the
// dialog and change nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class UILocalizationSettings;
namespace Engine {
class Sprite;
}

class EndSeasonDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "EndSeasonDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _noButtontext, _yesButtonText, _tipText;
    Engine::ComponentReference<Engine::Button> _yesButton, _noButton;
    Engine::ComponentReference<Engine::Image> _bossImage;

    // Fills the texts for the season (its index; the title shows index + 1)
    // and the boss's picture; `endSeason` runs on yes.
    void Setup(int32_t seasonIndex, const UILocalizationSettings* texts, std::shared_ptr<Engine::Sprite> boss,
               std::function<void()> endSeason);
    void HandleOKButtonPressed();
    // The copy of the yes button a tutorial lifts above its dim layer.
    Engine::Node* yesButton() const;
    // Without an opening animation the dialog is always ready.
    bool IsReadyToDuplicate() const { return true; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::function<void()> _endSeason;
    Engine::Subscription _yesClick, _noClick;
};
