#include "apps/game/Online.h"

#include "app/boot/BaseGameController.h"
#include "app/boot/Preloader.h"
#include "backend/BackendServiceCallStoreWrapper.h"
#include "backend/BackendWire.h"
#include "core/Debug.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace Game {

namespace {

void BlockSaving(bool blocked) {
    if (BaseGameController* controller = BaseGameController::instance())
        if (auto* settings = controller->settings())
            settings->blockSaving = blocked;
}

// The boot screen's box while the preloader is up, else the game's basic dialog.
void ShowBlockingDialog(const std::string& title, const std::string& message, const std::string& button,
                        std::function<void()> onButton) {
    if (Preloader* preloader = Preloader::instance()) {
        preloader->StopLoadingVisuals();
        preloader->ShowDialog(title, message, button, {}, std::move(onButton), true, true);
        return;
    }
    if (ScreenManager* screens = ScreenManager::instance()) {
        screens->ShowDialogAsync(
            "BasicDialog", true, false, [title, message, button, onButton](Engine::Component* component) {
                if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                    dialog->Initialize(title, message, button, {}, onButton, true, false, true);
            });
        return;
    }
    Moorfield::Core::Debug::LogError("[Backend] No dialog can show \"" + title + "\" now.");
}

}  // namespace

bool OnlineBackend::IsUsableRoot(const std::string& root) {
    try {
        const std::string joined = Backend::BackendWire::ResolveReference(root, "route");
        return joined.rfind("http://", 0) == 0 || joined.rfind("https://", 0) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

OnlineBackend::OnlineBackend(const std::string& root) {
    // The routes and time policy of the built-in settings, with this root.
    client_ = std::make_unique<BackendClient>();
    client_->SetRootOverride(root);
    BackendClient::Hooks hooks;
    hooks.clientVersion = [] {
        return Preloader::clientVersion ? Preloader::clientVersion() : std::string();
    };
    hooks.forcedUpdate = [] {
        BlockSaving(true);
        ShowBlockingDialog(
            "UPDATE AVAILABLE!",
            "<size=40> A new version is available in the store.\nPlease update your game now!</size>",
            "<size=40>GO TO STORE</size>", [] {});
    };
    hooks.invalidSession = [] {
        BlockSaving(true);
        ShowBlockingDialog("Reload needed",
                           "Your session has expired. The game reloads to sign you in again.", "Reload", [] {
                               BlockSaving(false);
                               if (BaseGameController* controller = BaseGameController::instance())
                                   controller->ResetGame();
                           });
    };
    client_->SetHooks(std::move(hooks));
    BackendServiceCallManager::SetInstance(client_.get());
}

OnlineBackend::~OnlineBackend() {
    if (BackendServiceCallManager::instance() == client_.get())
        BackendServiceCallManager::SetInstance(nullptr);
}

std::shared_ptr<Moorfield::GenericStore::IStoreService> OnlineBackend::MakeRemoteStore() {
    auto store = std::make_shared<BackendServiceCallStoreWrapper>(client_.get());
    store->SetInvalidUserPrompt([] {
        if (ScreenManager* screens = ScreenManager::instance())
            screens->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* component) {
                if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                    dialog->Initialize(
                        "Restart?", "This device's player is not known to the server. Restart the game?",
                        "Yes",
                        [] {
                            Moorfield::GenericStore::GenericStore::instance().SetBlockRemoteDataSave(true);
                        },
                        [] {
                            if (BaseGameController* controller = BaseGameController::instance())
                                controller->ResetGame();
                        },
                        false, false, true);
            });
    });
    return store;
}

}  // namespace Game
