/*
 * Shows the multi-buy mode and moves it on when tapped. The mode lives in MultiBuyService: a tap
 * only asks the service for the next one, and the redraw comes back through the service's change
 * event.
 */
#include "map/MultiBuyButton.h"

#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/AudioController.h"

// Only the label is filled from documents; the two sprites are not registered here, so code has to
// assign them.
void MultiBuyButton::RegisterType() {
    using F = Engine::Fields;
    F::Register<MultiBuyButton, Engine::SerializableComponent>(
        "MultiBuyButton", {F::Field("quantityLabel", &MultiBuyButton::quantityLabel)});
}

void MultiBuyButton::Start() {
    if (MultiBuyService* service = MultiBuyService::instance())
        _stateChanged = service->OnMultiBuyStateChanged.Subscribe([this] { UpdateImage(); });
    if (auto* button = node()->GetComponent<Engine::Button>())
        _click = button->onClick.Subscribe([this] { OnButtonPressed(); });
    // Draws once straight away, since the event reports only later changes.
    UpdateImage();
}

void MultiBuyButton::OnDestroy() {
    _stateChanged = {};
    _click = {};
}

void MultiBuyButton::UpdateImage() {
    const MultiBuyService* service = MultiBuyService::instance();
    // Without a service the button shows x1.
    const bool max = service != nullptr && service->multiBuyState() == MultiBuyState::Max;
    if (auto* image = node()->GetComponent<Engine::Image>())
        image->SetSprite(max ? maxSprite : x1Sprite);
    if (Engine::RichText* label = quantityLabel.Get())
        label->SetText(max ? "MAX" : "x1");
}

void MultiBuyButton::OnButtonPressed() {
    if (MultiBuyService* service = MultiBuyService::instance())
        service->Next();
    // The sound is optional: a missing controller, data or clip leaves the tap silent, with the
    // mode already moved on.
    if (AudioController* audio = AudioController::instance())
        if (DataManager* data = DataManager::instance(); data != nullptr && data->audioConfigurationData)
            if (auto clip = data->audioConfigurationData->openMenu.asset())
                audio->PlayOneShot(clip, 1);
}

// The node stays active and subscribed while hidden. UpdateImage does not touch alpha, so a mode
// change in the meantime updates the picture without revealing it.
void MultiBuyButton::Show(bool show) {
    if (auto* button = node()->GetComponent<Engine::Button>())
        button->SetInteractable(show);
    if (auto* image = node()->GetComponent<Engine::Image>())
        image->color.a = show ? 1.0f : 0.0f;
    if (Engine::RichText* label = quantityLabel.Get())
        label->color.a = show ? 1.0f : 0.0f;
}
