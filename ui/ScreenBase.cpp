/*
 * Runs the entry of a screen and its answer to the back key. Entry sets the screen up once, opens
 * it to input and starts the music. Update polls the key and gives up at the first condition that
 * blocks it; what is left either asks to exit or returns to the map. The game's own conditions
 * come from the hooks of the screen manager.
 */
#include "ui/ScreenBase.h"

#include "engine/ui/Input.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"

void ScreenBase::OnScreenEnter() {
    // The flag is set after Initialize returns, so a set-up that throws is run again at the next
    // entry.
    if (!_isInitialized) {
        Initialize();
        _isInitialized = true;
    }
    _canInteract = true;
    if (GameScreenManager* screens = GameScreenManager::instance();
        screens != nullptr && screens->hooks.gameMusicLoop)
        GameAudioController::shared().PlayBackgroundMusic(screens->hooks.gameMusicLoop(), 1);
}

Engine::Routine ScreenBase::FixScrollViewLegacy(Engine::ScrollRect* scrollView) {
    // The view may be destroyed during the yield, so it is held through a Ref and asked for again
    // afterwards.
    Engine::Ref<Engine::ScrollRect> watched = scrollView;
    co_yield nullptr;
    if (Engine::ScrollRect* view = watched.Get())
        view->movementType = Engine::ScrollRect::MovementType::Clamped;
}

void ScreenBase::Update() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        return;
    GameScreenManager* screens = GameScreenManager::instance();
    if (screens == nullptr)
        return;
    const ScreenHooks& hooks = screens->hooks;
    Engine::Node* effects = screens->_effectsContainer.Get();
    Engine::Node* dialogs = screens->_dialogContainer.Get();
    // The exit question is moved into the effects container when it opens, so it is looked for
    // there; without this test a second press could ask again.
    if (effects != nullptr && effects->GetComponentInChildren<ExitConfirmDialog>() != nullptr)
        return;
    if (dialogs != nullptr && hooks.isCrateDialog)
        for (DialogBase* dialog : screens->openDialogs())
            if (hooks.isCrateDialog(*dialog))
                return;
    // DialogClosedThisFrame keeps one key press from closing a dialog and leaving the screen as
    // well. A dialog still loading blocks the key too, since it is about to open.
    if (ScreenHookReads::Read(hooks.introSequenceActive) || ScreenHookReads::Read(hooks.bossFightPending) ||
        screens->isLoadingAsyncDialog() || screens->DialogClosedThisFrame() ||
        (dialogs != nullptr && screens->isDialogOpenForPlayer()) ||
        (hooks.activePlotPointCount && hooks.activePlotPointCount() > 0))
        return;
    const ScreenID current = screens->currentScreenID();
    // Only the screen shown now answers the key.
    if (screens->ExistingScreen(current) != this)
        return;
    if (current == ScreenID::Map) {
        screens->ShowDialogAsync<ExitConfirmDialog>(
            ExitConfirmDialog::DIALOG_NAME, true, false,
            [](ExitConfirmDialog* dialog) {
                // The dialog arrives later and may be null. The manager is asked for again here,
                // because the one from the key press may be gone.
                if (dialog == nullptr)
                    return;
                dialog->Initialize();
                if (GameScreenManager* manager = GameScreenManager::instance())
                    manager->SetParentEffectsContainer(dialog->node());
            },
            DialogBase::UNDEFINED_DIALOG_LAYER);
    } else if (current != ScreenID::None) {
        screens->ShowScreen(ScreenID::Map);
    }
}
