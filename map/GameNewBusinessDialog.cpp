/*
 * Fills the dialog that presents a business with its picture, name and localized texts, then
 * starts the presentation. Setup raises the screen manager's keepOverlayActive flag and OnClosed
 * lowers it, so the two must stay paired. The end of the animation comes back from the animator:
 * the state behaviour registered alongside the dialog finds it by walking up the node tree and
 * calls HandleAnimationComplete on it.
 */
#include "map/GameNewBusinessDialog.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/MapTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/AudioController.h"

namespace {

const DataManager* Data() {
    return DataManager::instance();
}
GameScreenManager* Screens() {
    return GameScreenManager::instance();
}

}  // namespace

// Gives an empty string for a null business or one without data, so Setup can pass its argument on
// unchecked.
std::string GameNewBusinessDialog::ShownName(const std::shared_ptr<Business>& business) {
    const std::shared_ptr<AbstractBusinessData> data =
        business != nullptr ? business->abstractBusinessData() : nullptr;
    if (data == nullptr)
        return {};
    std::string name = data->fullName();
    // A skin without a full name goes by its display name.
    return name.empty() ? business->GetDisplayName() : name;
}

// Returns a reference to the one shared slot, so assigning to the result installs the check for
// every dialog.
std::function<bool()>& GameNewBusinessDialog::shareAvailable() {
    return Engine::Wired<std::function<bool()>, struct ShareAvailableTable>("map");
}

void GameNewBusinessDialog::Setup(std::shared_ptr<Business> business,
                                  std::function<void()> onAnimationComplete) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    if (GameScreenManager* screens = Screens())
        screens->keepOverlayActive = true;
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);

    const std::shared_ptr<AbstractBusinessData> data =
        business != nullptr ? business->abstractBusinessData() : nullptr;
    // The skin's icon, else the business's card picture; without either the
    // icon is hidden rather than drawn as a blank square.
    std::shared_ptr<Engine::Sprite> sprite = data != nullptr ? data->iconSprite() : nullptr;
    // The card picture is asked for only when the data gave no icon; a null business skips both
    // and leaves the sprite null.
    if (sprite == nullptr && business != nullptr)
        sprite = business->GetCardSprite();
    if (Engine::Image* icon = _businessIcon.Get()) {
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
    DialogParts::SetLabel(_businessName, ShownName(business));
    // Without a data manager or localization settings, the title and continue labels keep the text
    // they already had.
    if (const DataManager* manager = Data())
        if (const UILocalizationSettings* texts = manager->uiLocalizationSettings()) {
            DialogParts::SetLabel(_titleText, texts->Get(MapTexts::newBusinessDialogTitle).GetLocalized());
            DialogParts::SetLabel(_continueText,
                                  texts->Get(CharacterTexts::newBusinessDialogContinue).GetLocalized());
        }

    // The slot is tested before it is called, because calling an empty std::function throws; with
    // no check installed, canShare is false.
    const bool canShare = shareAvailable() && shareAvailable()();
    // The callback is moved away here, so onAnimationComplete must not be used after this line.
    BeginPresentation(std::move(onAnimationComplete), canShare);
}

void GameNewBusinessDialog::OnClosed() {
    if (GameScreenManager* screens = Screens())
        screens->keepOverlayActive = false;
    DialogBase::OnClosed();
}

void GameNewBusinessDialog::RegisterType() {
    // The static's initializer runs on the first call alone, so repeated calls register nothing
    // twice.
    static const bool once = [] {
        using Engine::Fields;
        using D = GameNewBusinessDialog;
        PresentationDialog::RegisterType();
        Fields::Register<D, PresentationDialog>(
            "NewBusinessDialog",
            {Fields::Field("_businessIcon", &D::_businessIcon),
             Fields::Field("_businessName", &D::_businessName), Fields::Field("_titleText", &D::_titleText),
             Fields::Field("_continueText", &D::_continueText)});
        NewBusinessPresentationBehaviour::RegisterType();
        return true;
    }();
    (void)once;
}

void NewBusinessPresentationBehaviour::RegisterType() {
    Engine::StateMachineBehaviours::Register<NewBusinessPresentationBehaviour>(
        "NewBusinessPresentationBehaviour");
}

// The search starts at the animator's own node and ends at the nearest dialog above it; when there
// is none, the exit is ignored.
void NewBusinessPresentationBehaviour::OnStateExit(Engine::Animator& animator,
                                                   const Engine::AnimatorStateInfo&) {
    for (Engine::Node* node = animator.node(); node != nullptr; node = node->parent())
        if (auto* dialog = node->GetComponent<GameNewBusinessDialog>()) {
            dialog->HandleAnimationComplete();
            return;
        }
}
