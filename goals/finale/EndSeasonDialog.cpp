/*
 * Puts the end-of-season question on screen and carries out the answer. Setup fills the labels and
 * the boss picture and stores the callback that starts the finale; Awake ties the two buttons to
 * their handlers. A yes takes the stored callback out, runs it and then closes the dialog if it
 * still exists and is open. Without a Setup, a yes just closes.
 */
#include "goals/finale/EndSeasonDialog.h"

#include <exception>
#include <utility>

#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "goals/GoalTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

void EndSeasonDialog::Awake() {
    _yesClick = DialogParts::OnClick(_yesButton, [this] { HandleOKButtonPressed(); });
    _noClick = DialogParts::OnClick(_noButton, [this] { HandleCloseButtonPress(); });
}

void EndSeasonDialog::Setup(int32_t seasonIndex, const UILocalizationSettings* texts,
                            std::shared_ptr<Engine::Sprite> boss, std::function<void()> endSeason) {
    _endSeason = std::move(endSeason);
    if (texts != nullptr) {
        std::string title = texts->Get(GoalTexts::endSeasonDialogTitle).GetLocalized();
        // Written so that no index overflows.
        const int64_t number = int64_t(seasonIndex < 0 ? 0 : seasonIndex) + 1;
        // Format throwing leaves `title` as the localized template, so a badly written text is
        // logged and shown raw instead of stopping the other labels. Index 0 shows 1, -3 is raised
        // to 0 and also shows 1, and 2147483647 shows 2147483648 because the sum is 64-bit.
        try {
            title = Engine::Format(title, number);
        } catch (const std::exception& error) {
            Moorfield::Core::Debug::LogException(error);
        }
        DialogParts::SetLabel(_titleText, title);
        DialogParts::SetLabel(_noButtontext, texts->Get(GoalTexts::endSeasonDialogNoButton).GetLocalized());
        DialogParts::SetLabel(_yesButtonText, texts->Get(GoalTexts::endSeasonDialogYesButton).GetLocalized());
        DialogParts::SetLabel(_tipText, texts->Get(GoalTexts::endSeasonDialogTip).GetLocalized());
    }
    if (Engine::Image* image = _bossImage.Get())
        image->SetSprite(std::move(boss));
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
}

void EndSeasonDialog::HandleOKButtonPressed() {
    Engine::Button* yes = _yesButton.Get();
    // With a button, its interactable state is the once-only latch; without one, only the dialog
    // being open counts.
    const bool live = yes == nullptr ? !isClosed() : yes->interactable();
    if (live && !isClosed()) {
        if (yes != nullptr)
            yes->SetInteractable(false);
        // Held: the finale may open its fight over (and close) this dialog.
        auto endSeason = std::exchange(_endSeason, nullptr);
        // The callback can destroy this dialog, so the reference has to be tested before any
        // member is read again.
        const Engine::Ref<EndSeasonDialog> self(this);
        if (endSeason)
            endSeason();
        if (self.Get() == nullptr)
            return;
    }
    // A yes on a button already switched off skips the callback but still closes an open dialog.
    if (!isClosed())
        Close();
}

Engine::Node* EndSeasonDialog::yesButton() const {
    const Engine::Button* yes = _yesButton.Get();
    return yes != nullptr ? yes->node() : nullptr;
}

void EndSeasonDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = EndSeasonDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "EndSeasonDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_noButtontext", &D::_noButtontext),
             Fields::Field("_yesButtonText", &D::_yesButtonText), Fields::Field("_tipText", &D::_tipText),
             Fields::Field("_yesButton", &D::_yesButton), Fields::Field("_noButton", &D::_noButton),
             Fields::Field("_bossImage", &D::_bossImage)});
        return true;
    }();
    (void)once;
}
