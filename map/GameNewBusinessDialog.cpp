#include "map/GameNewBusinessDialog.h"

#include <utility>

#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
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

std::string GameNewBusinessDialog::ShownName(const std::shared_ptr<Business>& business) {
    const std::shared_ptr<AbstractBusinessData> data =
        business != nullptr ? business->abstractBusinessData() : nullptr;
    if (data == nullptr)
        return {};
    std::string name = data->fullName();
    // A skin without a full name goes by its display name.
    return name.empty() ? business->GetDisplayName() : name;
}

std::function<bool()>& GameNewBusinessDialog::shareAvailable() {
    static std::function<bool()> available;
    return available;
}

void GameNewBusinessDialog::Awake() {
    _tapClick = DialogParts::OnClick(_tapArea, [this] { HandleTap(); });
    _continueTap = DialogParts::OnClick(_continueClick, [this] { HandleTap(); });
}

void GameNewBusinessDialog::Setup(std::shared_ptr<Business> business,
                                  std::function<void()> onAnimationComplete) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    if (GameScreenManager* screens = Screens())
        screens->keepOverlayActive = true;
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
    _onAnimationComplete = std::move(onAnimationComplete);

    const std::shared_ptr<AbstractBusinessData> data =
        business != nullptr ? business->abstractBusinessData() : nullptr;
    // The skin's icon, else the business's card picture; without either the
    // icon is hidden rather than drawn as a blank square.
    std::shared_ptr<Engine::Sprite> sprite = data != nullptr ? data->iconSprite() : nullptr;
    if (sprite == nullptr && business != nullptr)
        sprite = business->GetCardSprite();
    if (Engine::Image* icon = _businessIcon.Get()) {
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
    DialogParts::SetLabel(_businessName, ShownName(business));
    if (const DataManager* manager = Data())
        if (const UILocalizationSettings* texts = manager->uiLocalizationSettings()) {
            DialogParts::SetLabel(_titleText, texts->newBusinessDialogTitle().GetLocalized());
            DialogParts::SetLabel(_continueText, texts->newBusinessDialogContinue().GetLocalized());
        }

    SetTapsAllowed(false);
    _continueButtonSwitch = std::make_unique<Moorfield::Core::SwitchStack>(false);
    _switchSubscription =
        _continueButtonSwitch->onSwitch.Subscribe([this](Moorfield::Core::SwitchStack& stack, bool on) {
            HandleContinueButtonSwitchSwitched(stack, on);
        });
    // Hidden until the first switch: the stack only tells of changes.
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(false);
    SetContinueButtonActive(false, this);

    const bool canShare = shareAvailable() && shareAvailable()();
    if (Engine::Node* share = _shareButton.Get())
        share->SetActive(canShare);

    if (_revealAnimator.Get() == nullptr)
        StartRoutine(RevealAfter(_revealSeconds));
}

Engine::Routine GameNewBusinessDialog::RevealAfter(float seconds) {
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{double(seconds)};
    HandleAnimationComplete();
}

void GameNewBusinessDialog::SetContinueButtonActive(bool state, const void* requester) {
    if (_continueButton.Get() == nullptr || _continueButtonSwitch == nullptr)
        return;
    if (state)
        _continueButtonSwitch->SwitchOff(requester);
    else
        _continueButtonSwitch->SwitchOn(requester);
}

void GameNewBusinessDialog::HandleContinueButtonSwitchSwitched(Moorfield::Core::SwitchStack& stack, bool) {
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(stack.Off());
}

bool GameNewBusinessDialog::continueButtonShown() const {
    const Engine::Node* button = _continueButton.Get();
    return button != nullptr && button->activeSelf();
}

void GameNewBusinessDialog::HandleBeforeScreenshot() {
    if (Engine::Node* share = _shareButton.Get())
        share->SetActive(false);
    SetContinueButtonActive(false, &_shareButton);
}

void GameNewBusinessDialog::HandleAfterScreenshot() {
    if (Engine::Node* share = _shareButton.Get())
        share->SetActive(true);
    SetContinueButtonActive(true, &_shareButton);
}

// The tap area takes taps only once they count, so nothing offers a tap that does nothing.
void GameNewBusinessDialog::SetTapsAllowed(bool allowed) {
    _tapsAllowed = allowed;
    if (Engine::Button* area = _tapArea.Get())
        area->SetInteractable(allowed);
}

void GameNewBusinessDialog::HandleAnimationComplete() {
    SetTapsAllowed(true);
    SetContinueButtonActive(true, this);
}

void GameNewBusinessDialog::HandleTap() {
    if (!_tapsAllowed || isClosed())
        return;
    SetTapsAllowed(false);
    // Held: the opener's callback may close or destroy this dialog.
    const std::function<void()> done = std::move(_onAnimationComplete);
    _onAnimationComplete = nullptr;
    Engine::Ref<GameNewBusinessDialog> self(this);
    if (done)
        done();
    if (GameNewBusinessDialog* alive = self.Get(); alive != nullptr && !alive->isClosed())
        alive->Close();
}

void GameNewBusinessDialog::HandleBackButtonPressed() {
    HandleTap();
}

void GameNewBusinessDialog::OnClosed() {
    if (GameScreenManager* screens = Screens())
        screens->keepOverlayActive = false;
    DialogBase::OnClosed();
}

void GameNewBusinessDialog::OnDestroy() {
    _switchSubscription = {};
    _continueButtonSwitch.reset();
    DialogBase::OnDestroy();
}

void GameNewBusinessDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = GameNewBusinessDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "NewBusinessDialog",
            {Fields::Field("_businessIcon", &D::_businessIcon),
             Fields::Field("_businessName", &D::_businessName), Fields::Field("_titleText", &D::_titleText),
             Fields::Field("_continueText", &D::_continueText),
             Fields::Field("_continueButton", &D::_continueButton),
             Fields::Field("_shareButton", &D::_shareButton), Fields::Field("_tapArea", &D::_tapArea),
             Fields::Field("_continueClick", &D::_continueClick),
             Fields::Field("_revealAnimator", &D::_revealAnimator),
             Fields::Field("_revealSeconds", &D::_revealSeconds)});
        NewBusinessPresentationBehaviour::RegisterType();
        return true;
    }();
    (void)once;
}

void NewBusinessPresentationBehaviour::RegisterType() {
    Engine::StateMachineBehaviours::Register<NewBusinessPresentationBehaviour>(
        "NewBusinessPresentationBehaviour");
}

void NewBusinessPresentationBehaviour::OnStateExit(Engine::Animator& animator,
                                                   const Engine::AnimatorStateInfo&) {
    for (Engine::Node* node = animator.node(); node != nullptr; node = node->parent())
        if (auto* dialog = node->GetComponent<GameNewBusinessDialog>()) {
            dialog->HandleAnimationComplete();
            return;
        }
}
