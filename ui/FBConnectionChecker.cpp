#include "ui/FBConnectionChecker.h"

#include <string>

#include "app/ResetQueue.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "player/GameUserService.h"
#include "ui/UiTexts.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

FBConnectionChecker::FBConnectionChecker(GameUserService& saves) {
    IResettableExtensions::RegisterForReset(this);
    saveSubscription_ = saves.OnSaveDataComplete().Subscribe(
        [this](const Moorfield::GenericStore::GSErrorOpt& error, Moorfield::GenericStore::StoreServiceType) {
            HandleSaveDataComplete(error);
        });
}

FBConnectionChecker::~FBConnectionChecker() {
    ResetQueue::Dequeue(this);
    if (dialogWaiting())
        waiting_->Stop();
    CloseDialog();
}

void FBConnectionChecker::HandleSaveDataComplete(const Moorfield::GenericStore::GSErrorOpt& error) {
    if (!error) {
        numOfAttempts_ = 0;
        dismissed_ = false;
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
        if (dialogWaiting())
            waiting_->Stop();
        // A dialog still loading is closed as soon as it arrives.
        if (requestInFlight_)
            connectedWhileLoading_ = true;
        if (dialog_.Get() == nullptr)
            return;
        CloseDialog();
        if (ScreenManager* screens = ScreenManager::instance())
            screens->HideOverlay();
        return;
    }
    connectedWhileLoading_ = false;
    if (dialog_.Get() != nullptr || requestInFlight_ || dialogWaiting() || dismissed_)
        return;
    const DataManager* data = DataManager::instance();
    if (ScreenManager::instance() == nullptr || data == nullptr || !data->isInitialized())
        return;
    if (mayCover) {
        // Shown once the screen has been free a moment, unless the connection
        // is back by then.
        waiting_ = Moorfield::Core::TaskManager::CreateTask(WaitUntilFree(this, lifetime_.Watch()));
        waiting_->Start();
        return;
    }
    RequestDialog();
}

Engine::Routine FBConnectionChecker::WaitUntilFree(FBConnectionChecker* self, Engine::LifetimeWatch alive) {
    // Free for a moment, not a frame: one presentation hands over to the next
    // (a crate to the reveal of what it gave) across a free frame or two.
    double free = 0;
    while (alive && self->mayCover && free < kSettleSeconds) {
        free = self->mayCover() ? free + Engine::Time::unscaledDeltaTime() : 0;
        co_yield nullptr;
    }
    // The task stays held by the checker until the next wait replaces it:
    // a task is never dropped from inside its own routine.
    if (!alive)
        co_return;
    if (self->numOfAttempts_ >= self->numOfAttemptsBeforeFail && !self->dismissed_)
        self->RequestDialog();
}

void FBConnectionChecker::RequestDialog() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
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
        // Its OK puts the notice away: the game plays on offline. A button
        // is never left without its word.
        std::string ok = texts ? texts->Get(DataTexts::okButton).GetLocalized() : std::string();
        if (ok.empty())
            ok = "OK";
        basic->Initialize(
            texts ? texts->Get(UiTexts::ConnectionLostTitle).GetLocalized() : "",
            texts ? texts->Get(UiTexts::ConnectionLostMessage).GetLocalized() : "", ok, {},
            [this, alive = lifetime_.Watch()] {
                if (!alive)
                    return;
                dismissed_ = true;
                CloseDialog();
            },
            true, true, true);
    }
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
    if (dialogWaiting())
        waiting_->Stop();
    dismissed_ = false;
    requestInFlight_ = false;
    connectedWhileLoading_ = false;
    numOfAttempts_ = 0;
}
