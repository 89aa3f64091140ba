#include "ui/FBConnectionChecker.h"

#include <string>

#include "app/ResetQueue.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"
#include "player/GameUserService.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace {

// Deactivates every button below the node (a blueprint's own few levels).
void HideButtons(Engine::Node& node) {
    for (size_t i = 0; i < node.childCount(); ++i) {
        Engine::Node* child = node.GetChild(i);
        if (child->GetComponent<Engine::Button>() != nullptr)
            child->SetActive(false);
        else
            HideButtons(*child);
    }
}

}  // namespace

FBConnectionChecker::FBConnectionChecker(GameUserService& saves) {
    IResettableExtensions::RegisterForReset(this);
    saveSubscription_ = saves.OnSaveDataComplete().Subscribe(
        [this](const Moorfield::GenericStore::GSErrorOpt& error, Moorfield::GenericStore::StoreServiceType) {
            HandleSaveDataComplete(error);
        });
}

FBConnectionChecker::~FBConnectionChecker() {
    ResetQueue::Dequeue(this);
    CloseDialog();
}

void FBConnectionChecker::HandleSaveDataComplete(const Moorfield::GenericStore::GSErrorOpt& error) {
    if (!error) {
        numOfAttempts_ = 0;
        HandleConnectionStatusChanged(true);
        return;
    }
    const int32_t attempts = numOfAttempts_ + 1;
    const bool connected = attempts < numOfAttemptsBeforeFail;
    numOfAttempts_ = attempts < numOfAttemptsBeforeFail ? attempts : numOfAttemptsBeforeFail;
    HandleConnectionStatusChanged(connected);
}

void FBConnectionChecker::HandleConnectionStatusChanged(bool isConnected) {
    if (isConnected) {
        // A dialog still loading is closed as soon as it arrives.
        if (requestInFlight_)
            connectedWhileLoading_ = true;
        if (dialog_.Get() == nullptr)
            return;
        CloseDialog();
        if (ScreenManager* screens = ScreenManager::instance()) {
            screens->HideOverlay();
            screens->ToggleTapBlocker(false);
        }
        return;
    }
    connectedWhileLoading_ = false;
    if (dialog_.Get() != nullptr || requestInFlight_)
        return;
    ScreenManager* screens = ScreenManager::instance();
    const DataManager* data = DataManager::instance();
    if (screens == nullptr || data == nullptr || !data->isInitialized())
        return;
    requestInFlight_ = true;
    screens->ShowDialogAsync("BasicDialog", true, false,
                             [this, alive = lifetime_.Watch()](Engine::Component* dialog) {
                                 if (alive)
                                     HandleShowDialog(dialog);
                             });
}

void FBConnectionChecker::HandleShowDialog(Engine::Component* dialog) {
    requestInFlight_ = false;
    if (dialog == nullptr)
        return;
    dialog_ = Engine::Ref<Engine::Component>(dialog);
    if (auto* basic = dynamic_cast<BasicDialog*>(dialog)) {
        const DataManager* data = DataManager::instance();
        const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
        basic->Initialize(texts ? texts->ConnectionLostTitle().GetLocalized() : "",
                          texts ? texts->ConnectionLostMessage().GetLocalized() : "", "", {}, {}, true, true,
                          true);
    }
    // No usable button: the dialog's buttons go, whichever of them its style
    // shows (the red style shows a button of its own beside the plain one).
    if (Engine::Node* node = dialog->node())
        HideButtons(*node);
    if (ScreenManager* screens = ScreenManager::instance())
        screens->ToggleTapBlocker(true);
    if (connectedWhileLoading_) {
        connectedWhileLoading_ = false;
        HandleConnectionStatusChanged(true);
    }
}

void FBConnectionChecker::CloseDialog() {
    Engine::Component* dialog = dialog_.Get();
    dialog_ = Engine::Ref<Engine::Component>();
    if (dialog != nullptr && dialog->node() != nullptr)
        Engine::Node::Destroy(dialog->node());
}

void FBConnectionChecker::Reset() {
    CloseDialog();
    requestInFlight_ = false;
    connectedWhileLoading_ = false;
    numOfAttempts_ = 0;
}
