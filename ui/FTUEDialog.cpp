/*
 * Initialize fills the dialog, locks it and sets a trigger on the TimerService, and
 * OnButtonTriggerComplete unlocks it when the delay is over. No separate flag holds the locked
 * state: the back key goes by whether the OK button is shown, and clicks behind the content go by
 * whether the overlay button is interactable. Both must therefore change together.
 */
#include "ui/FTUEDialog.h"

#include "app/TimerService.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Fields.h"
#include "ui/DialogParts.h"
#include "ui/ports/AudioController.h"

void FTUEDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
    _overlayClick = DialogParts::OnClick(_overlayButton, [this] {
        // The button behind the content closes only once it is made clickable.
        if (Engine::Button* button = _overlayButton.Get(); button != nullptr && button->interactable())
            HandleCloseButtonPress();
    });
}

void FTUEDialog::Initialize(const std::string& title, const std::string& content, const std::string& okText,
                            float buttonDelaySeconds) {
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_content, content);
    DialogParts::SetLabel(_okButtonText, okText);
    // Locking has to come before the trigger is set up. Without a clock the unlock runs inside
    // this same call, and locking after it would leave the dialog with no way to close.
    DialogParts::SetShown(_okButton, false);
    if (Engine::Button* overlay = _overlayButton.Get())
        overlay->SetInteractable(false);
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
    // Only delays strictly between 0 and 1e7 are kept: 2.5 stays 2.5, while -1 and 1e7 become 0.
    // NaN fails both comparisons and becomes 0 as well.
    const double delay = buttonDelaySeconds > 0 && buttonDelaySeconds < 1e7 ? buttonDelaySeconds : 0;
    if (TimerService* clock = TimerService::instance()) {
        const Engine::DateTime now = clock->now();
        // The trigger outlives an early close; the handler then finds the dialog gone.
        Engine::Ref<FTUEDialog> self = this;
        auto trigger = clock->CreateTrigger(now, now.AddSeconds(delay), [self] {
            if (FTUEDialog* dialog = self.Get())
                dialog->OnButtonTriggerComplete();
        });
        if (trigger)
            trigger->id = "FTUE: " + title;
    } else {
        OnButtonTriggerComplete();
    }
    // The opening sound does not wait for the delay. It is left out when the controller, the
    // configuration or the loaded clip is absent, without affecting the dialog.
    if (AudioController* audio = AudioController::instance())
        if (DataManager* data = DataManager::instance(); data != nullptr && data->audioConfigurationData)
            if (auto clip = data->audioConfigurationData->openMenu.asset())
                audio->PlayOneShot(clip, 1);
}

void FTUEDialog::OnButtonTriggerComplete() {
    Engine::Button* ok = _okButton.Get();
    Engine::Button* overlay = _overlayButton.Get();
    if (ok == nullptr || overlay == nullptr)
        return;
    ok->node()->SetActive(true);
    overlay->SetInteractable(true);
}

void FTUEDialog::HandleBackButtonPressed() {
    // A back press during the delay is dropped, not remembered, so the player has to press again
    // once OK is visible. A missing OK button counts as not shown.
    if (DialogParts::IsShown(_okButton))
        HandleCloseButtonPress();
}

void FTUEDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = FTUEDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "FTUEDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_content", &D::_content),
             Fields::Field("_okButton", &D::_okButton), Fields::Field("_okButtonText", &D::_okButtonText),
             Fields::Field("_overlayButton", &D::_overlayButton)});
        return true;
    }();
    (void)once;
}
