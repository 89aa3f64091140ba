/*
 * Keeps one screen current and runs the dialogs shown above it. Screens are made on first request,
 * cached by id and switched by ShowScreen. A dialog request claims a layer, spawns a copy of its
 * blueprint into the dialog container, and adds it to _dialogs and, with an overlay, to
 * _overlayDialogs; HandleDialogClosed takes it out again. Asynchronous requests take turns through
 * _isLoadingAsyncDialog, and synchronous ones wait for a load in progress. The gates near the end
 * combine this state with the hooks to tell other code when it may interrupt.
 */
#include "ui/GameScreenManager.h"

#include <algorithm>
#include <exception>

#include "analytics/ports/Telvar.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyContent.h"
#include "economy/records/BusinessData.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "player/ports/ContentMode.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/ScreenBase.h"
#include "ui/UiTexts.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/BasicDialog.h"

using Moorfield::Core::Debug;

namespace {
// Set by Awake of the installed manager and cleared when that one goes; a plain pointer that owns
// nothing.
GameScreenManager* current = nullptr;

constexpr float kDialogOverlayAlpha = 0.6f;
const Engine::Color kBlack{0, 0, 0, 1};

const char* kLayerRefusedAsync =
    "Attempting to display a dialog on an active dialog layer. Dialog '{0}' denied";
const char* kLayerRefusedSync =
    "Attempting to display a dialog on an active dialog layer. Dialog '{0}' deneid.";
}  // namespace

GameScreenManager::GameScreenManager() {
    // The default lookup asks the data manager on each call, so it can be set up before the data
    // exists. It yields null until then, and the request fails with a logged error.
    dialogReferences = [](const std::string& key) -> std::shared_ptr<BlueprintReference> {
        DataManager* data = DataManager::instance();
        return data != nullptr ? data->GetDialogAssetReference(key) : nullptr;
    };
}

GameScreenManager::~GameScreenManager() {
    // Does the same as OnDestroy for a manager that goes away without it. A duplicate was never
    // installed, so its end leaves the first manager's registration alone.
    if (_installed) {
        current = nullptr;
        if (ScreenManager::instance() == this)
            ScreenManager::SetInstance(nullptr);
    }
}

GameScreenManager* GameScreenManager::instance() {
    return current;
}

void GameScreenManager::Awake() {
    // One manager per scene: a second copy takes itself away.
    if (current != nullptr && current != this) {
        // Returning before _installed is set matters: otherwise the duplicate's destruction would
        // clear the slots that belong to the first manager.
        Engine::Node::Destroy(node());
        return;
    }
    current = this;
    _installed = true;
    ScreenManager::SetInstance(this);
    // The first function plays the menu-closing clip and stays silent until the data and audio
    // exist. The second reports whether plot points are active and captures this, so OnDestroy has
    // to replace the frame.
    DialogFrame::Install(DialogFrame{[] {
                                         DataManager* data = DataManager::instance();
                                         AudioController* audio = AudioController::instance();
                                         if (data == nullptr || audio == nullptr || !data->isInitialized() ||
                                             !data->audioConfigurationData)
                                             return;
                                         if (auto clip = data->audioConfigurationData->closeMenu.asset())
                                             audio->PlayOneShot(clip, 1);
                                     },
                                     [this] { return ActivePlotPoints() > 0; }});
    if (!_spinner.IsAssetPathAssigned())
        Debug::LogError("[ScreenManager] The spinner's blueprint is not set.");
}

void GameScreenManager::OnDestroy() {
    if (_installed) {
        DialogFrame::Install({});
        current = nullptr;
        if (ScreenManager::instance() == this)
            ScreenManager::SetInstance(nullptr);
        _installed = false;
    }
}

Engine::Routine GameScreenManager::Initialize() {
    _dialogs.clear();
    _overlayDialogs.clear();
    for (BlueprintReference* reference :
         {&_mapScreenBlueprint, &_characterScreenBlueprint, &_storeScreenBlueprint,
          &_businessUpgradeScreenBlueprint, &_swagScreenBlueprint})
        if (reference->IsAssetPathAssigned())
            reference->Load();
    // The season pass blueprint is waited for if something else is already loading it, but
    // Initialize does not start that load.
    auto anyLoading = [this] {
        for (BlueprintReference* reference :
             {&_mapScreenBlueprint, &_businessUpgradeScreenBlueprint, &_characterScreenBlueprint,
              &_storeScreenBlueprint, &_seasonPassScreenBlueprint, &_swagScreenBlueprint})
            if (reference->isLoading())
                return true;
        return false;
    };
    // Waits for the loading to end, not to succeed. A blueprint that did not arrive is reported
    // later, when GetScreen needs it.
    while (anyLoading())
        co_yield nullptr;
    _isInitialized = true;
}

// --- screens ---

GameScreenManager::BlueprintReference* GameScreenManager::BlueprintOf(ScreenID id) {
    switch (id) {
        case ScreenID::Map:
            return &_mapScreenBlueprint;
        case ScreenID::BusinessUpgrade:
            return &_businessUpgradeScreenBlueprint;
        case ScreenID::Character:
            return &_characterScreenBlueprint;
        case ScreenID::Store:
            return &_storeScreenBlueprint;
        case ScreenID::SeasonPass:
            return &_seasonPassScreenBlueprint;
        case ScreenID::Swag:
            return &_swagScreenBlueprint;
        default:
            return nullptr;
    }
}

ScreenBase* GameScreenManager::ExistingScreen(ScreenID id) const {
    const auto found = _screens.find(id);
    // The map holds references, not owners: a destroyed screen reads as null here, and GetScreen
    // then makes a new one.
    return found == _screens.end() ? nullptr : found->second.Get();
}

Engine::Component* GameScreenManager::GetScreenFromScreenID(ScreenID id) {
    return GetScreen(id);
}

ScreenBase* GameScreenManager::GetScreen(ScreenID id) {
    // Making a screen may ask for screens again; that request gets nothing
    // rather than a second copy.
    if (_screenRequested)
        return nullptr;
    BlueprintReference* reference = BlueprintOf(id);
    if (reference == nullptr)
        return nullptr;
    if (ScreenBase* existing = ExistingScreen(id))
        return existing;
    _screenRequested = true;
    ScreenBase* screen = nullptr;
    // The failures below are thrown so that they meet in one handler, which logs the screen's
    // name, and the request flag is then cleared on the same path as after success.
    try {
        std::shared_ptr<Engine::Blueprint> blueprint = reference->asset();
        if (blueprint == nullptr)
            throw std::runtime_error("the screen's blueprint is not loaded");
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, node(), &error);
        if (made == nullptr)
            throw std::runtime_error(error.empty() ? "the blueprint made no node" : error);
        screen = made->GetComponent<ScreenBase>();
        if (screen == nullptr) {
            // Without this the useless node would stay behind under the manager.
            Engine::Node::Destroy(made);
            throw std::runtime_error("the blueprint carries no screen");
        }
        // Under the screens' container, when there is one, so the HUD and the
        // dialogs draw over the screen.
        if (Engine::Node* container = node()->FindChild("ScreenContainer"))
            made->SetParent(container);
        // A screen made before it is shown waits hidden: only the current screen is drawn.
        if (id != _currentScreenID)
            made->SetActive(false);
        // Cached only once it is complete, so a failed attempt leaves no entry and the next
        // request tries again.
        _screens[id] = screen;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Screen Initialization Error: ") + ScreenIDName(id) + " : " + e.what());
        screen = nullptr;
    }
    _screenRequested = false;
    return screen;
}

void GameScreenManager::ShowScreen(ScreenID id) {
    if (id == _currentScreenID)
        return;
    if (ScreenBase* old = GetScreen(_currentScreenID)) {
        old->OnScreenExit();
        if (old->node() != nullptr)
            old->node()->SetActive(false);
    }
    // Both ids change before GetScreen(id), because GetScreen hides a freshly made screen whose id
    // is not the current one.
    _previousScreenID = _currentScreenID;
    _currentScreenID = id;
    ScreenBase* screen = GetScreen(id);

    std::map<std::string, std::string> metadata{{"previousScreenID", ScreenIDName(_previousScreenID)},
                                                {"currentScreenID", ScreenIDName(_currentScreenID)}};
    if (ContentMode* content = ContentMode::instance())
        metadata["gameMode"] = std::to_string(int(content->contentMode()));
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[ScreenManager] ShowScreen", metadata);

    if (screen != nullptr) {
        screen->node()->SetActive(true);
        screen->OnScreenEnter();
        if (auto* rect = screen->GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({0, 0});
        if (hooks.recordLastScreen)
            hooks.recordLastScreen(_currentScreenID);
    } else if (hooks.recordLastScreen) {
        // A screen that could not be made is recorded and reported as None, though
        // _currentScreenID already names the requested one.
        hooks.recordLastScreen(ScreenID::None);
    }
    SendScreenView(ScreenIDName(screen != nullptr ? _currentScreenID : ScreenID::None), false);
    // Copied because a listener may call ShowScreen itself and change the members; both events
    // still carry the same pair.
    const ScreenID previous = _previousScreenID, now = _currentScreenID;
    onScreenTransitionStarted.Invoke(previous, now);
    onScreenTransitionFinished.Invoke(previous, now);
}

void GameScreenManager::GoToPreviousScreen() {
    // A previous id numbered below 2 is not returned to; the map is shown instead.
    ShowScreen(int(_previousScreenID) < 2 ? ScreenID::Map : _previousScreenID);
}

void GameScreenManager::DestroySeasonPassScreen() {
    ScreenBase* screen = ExistingScreen(ScreenID::SeasonPass);
    if (screen == nullptr)
        return;
    StartRoutine(DestroyScreen(screen, [this] { _screens.erase(ScreenID::SeasonPass); }));
}

// Waits until the screen is hidden, then one more frame, and destroys it. It does not hide the
// screen itself, so someone must switch away first. onDestroyed runs even if the screen was
// destroyed elsewhere meanwhile, so the cache entry goes either way.
Engine::Routine GameScreenManager::DestroyScreen(ScreenBase* screen, std::function<void()> onDestroyed) {
    if (screen == nullptr)
        co_return;
    Engine::Ref<ScreenBase> watched = screen;
    while (watched.Get() != nullptr && watched->node()->activeInHierarchy())
        co_yield nullptr;
    co_yield nullptr;
    if (ScreenBase* alive = watched.Get())
        Engine::Node::Destroy(alive->node());
    if (onDestroyed)
        onDestroyed();
}

// --- dialogs ---

bool GameScreenManager::InitializeDialogLayer(int layer) {
    if (std::find(_activeDialogLayers.begin(), _activeDialogLayers.end(), layer) != _activeDialogLayers.end())
        return false;
    // The undefined layer is never recorded, so it can hold many dialogs at once. Another layer,
    // say 3, refuses a second request until ReleaseLayer(3).
    if (layer != DialogBase::UNDEFINED_DIALOG_LAYER)
        _activeDialogLayers.push_back(layer);
    return true;
}

void GameScreenManager::ReleaseLayer(int layer) {
    const auto found = std::find(_activeDialogLayers.begin(), _activeDialogLayers.end(), layer);
    // A layer that was not recorded, such as the undefined one, is ignored, so callers need not
    // check.
    if (found != _activeDialogLayers.end())
        _activeDialogLayers.erase(found);
}

void GameScreenManager::ShowDialogAsync(const std::string& lookupKey, bool showOverlay, bool fullScreen,
                                        DialogReady onReady, int layer) {
    if (!InitializeDialogLayer(layer)) {
        Debug::LogErrorFormat(kLayerRefusedAsync, lookupKey);
        return;
    }
    // The layer was claimed above, before the routine starts, so a second request for it is
    // refused even while this one is still queued or loading.
    StartRoutine(AsyncRequest(lookupKey, showOverlay, fullScreen, std::move(onReady), layer));
}

// Clears the pending mark before the overlay test, because HideOverlay does nothing while it is
// set. The overlay stays if another open dialog uses it or keepOverlayActive asks for it.
void GameScreenManager::FailRequest(int layer, bool showedOverlay) {
    _isLoadingAsyncDialog = false;
    _pendingOverlay = false;
    ReleaseLayer(layer);
    Prune();
    if (showedOverlay && _overlayDialogs.empty() && !keepOverlayActive)
        HideOverlay();
}

// Takes the key by value: the routine runs on after ShowDialogAsync returns, when the caller's
// string may be gone.
Engine::Routine GameScreenManager::AsyncRequest(std::string key, bool showOverlay, bool fullScreen,
                                                DialogReady onReady, int layer) {
    // One request loads at a time. Each exit after this point has to clear the flag, or later
    // requests would wait forever.
    while (_isLoadingAsyncDialog)
        co_yield nullptr;
    _isLoadingAsyncDialog = true;

    std::shared_ptr<BlueprintReference> reference = dialogReferences ? dialogReferences(key) : nullptr;
    if (reference == nullptr) {
        Debug::LogError("Could not find asset reference for dialog: " + key +
                        ". Did you add it to the dialog list in the CoreSettings asset?");
        FailRequest(layer, false);
        co_return;
    }
    if (showOverlay) {
        ShowOverlay(kBlack, kDialogOverlayAlpha);
        // Holds the overlay up while the dialog is not yet in _overlayDialogs; otherwise another
        // dialog closing during the load would hide it.
        _pendingOverlay = true;
    } else if (!keepOverlayActive) {
        HideOverlay();
    }
    if (!reference->IsAssetLoaded()) {
        bool reported = false;
        reference->LoadAsync([&reported](auto&) { reported = true; });
        // Also ends when loading stops without a report, so such a load cannot hold up the queue.
        // Whether it succeeded is decided just below.
        while (!reported && reference->isLoading())
            co_yield nullptr;
    }
    std::shared_ptr<Engine::Blueprint> blueprint = reference->IsAssetLoaded() ? reference->asset() : nullptr;
    if (blueprint == nullptr) {
        Debug::LogError("[ScreenManager] The blueprint of dialog " + key + " could not be loaded.");
        FailRequest(layer, showOverlay);
        co_return;
    }

    co_yield nullptr;
    DialogBase* dialog = Spawn(*blueprint);
    if (dialog == nullptr) {
        Debug::LogError("[ScreenManager] The blueprint of dialog " + key + " carries no dialog.");
        FailRequest(layer, showOverlay);
        co_return;
    }
    // Listeners of onDialogOpened may close the dialog, which destroys its node. This reference
    // then reads null, where the plain pointer would dangle.
    Engine::Ref<DialogBase> spawned = dialog;
    if (fullScreen)
        if (ScreenBase* screen = ExistingScreen(_currentScreenID)) {
            // Only a full-screen request obscures the screen here, whereas RunSyncRequest also
            // tells the screen about smaller dialogs.
            screen->OnObscured();
            screen->node()->SetActive(false);
        }
    SendScreenView(blueprint->name, true);
    onDialogOpened.Invoke();
    if (spawned.Get() == nullptr) {  // closed by a listener of the opening
        _isLoadingAsyncDialog = false;
        _pendingOverlay = false;
        co_return;
    }
    Register(dialog, showOverlay, layer);
    // Cleared after Register, when the dialog's own entry in _overlayDialogs has taken over
    // keeping the overlay.
    _pendingOverlay = false;
    // Lowered before onReady, so a synchronous dialog requested from that callback is created at
    // once instead of waiting.
    _isLoadingAsyncDialog = false;
    if (onReady)
        onReady(dialog);
}

DialogBase* GameScreenManager::Spawn(const Engine::Blueprint& blueprint) {
    std::string error;
    Engine::Node* made = Engine::Documents::InstantiateClone(blueprint, DialogContainer(), &error);
    if (made == nullptr) {
        if (!error.empty())
            Debug::LogError("[ScreenManager] " + error);
        return nullptr;
    }
    DialogBase* dialog = made->GetComponent<DialogBase>();
    if (dialog == nullptr) {
        Engine::Node::Destroy(made);
        return nullptr;
    }
    dialog->SetManagedByScreens(true);
    // Kept by dialog so that HandleDialogClosed can drop exactly this subscription.
    _closeSubscriptions[dialog] =
        dialog->onClosed.Subscribe([this](DialogBase* closed) { HandleDialogClosed(closed); });
    return dialog;
}

void GameScreenManager::Register(DialogBase* dialog, bool showOverlay, int layer) {
    // HandleDialogClosed releases the layer it finds in this field, so it must be the one the
    // request claimed.
    dialog->dialogLayer = layer;
    _dialogs.push_back(OpenDialog{dialog});
    if (showOverlay) {
        ShowOverlay(kBlack, kDialogOverlayAlpha);
        _overlayDialogs.push_back(OpenDialog{dialog});
    } else if (!keepOverlayActive) {
        HideOverlay();
    }
}

// Reports failure through onFailed in three cases: the layer is taken, the key has no reference,
// or the dialog cannot be made. In the last two the claimed layer is given back first, so onFailed
// may request it again.
void GameScreenManager::ShowDialogSync(const std::string& lookupKey, bool showOverlay, bool fullScreen,
                                       DialogReady onReady, int layer, std::function<void()> onFailed) {
    if (!InitializeDialogLayer(layer)) {
        Debug::LogErrorFormat(kLayerRefusedSync, lookupKey);
        if (onFailed)
            onFailed();
        return;
    }
    std::shared_ptr<BlueprintReference> reference = dialogReferences ? dialogReferences(lookupKey) : nullptr;
    if (reference == nullptr) {
        Debug::LogError("Could not find asset reference for dialog: " + lookupKey +
                        ". Did you add it to the dialog list in the CoreSettings asset?");
        ReleaseLayer(layer);
        if (onFailed)
            onFailed();
        return;
    }
    RunSyncRequest(reference, nullptr, lookupKey, showOverlay, fullScreen, std::move(onReady), layer,
                   std::move(onFailed));
}

void GameScreenManager::ShowDialogSync(std::shared_ptr<const Engine::Blueprint> blueprint, bool showOverlay,
                                       bool fullScreen, DialogReady onReady, int layer) {
    // Read before the pointer is moved, and before the null check, because the refusal message
    // needs a name too.
    const std::string name = blueprint != nullptr ? blueprint->name : std::string();
    if (!InitializeDialogLayer(layer)) {
        Debug::LogErrorFormat(kLayerRefusedSync, name);
        return;
    }
    if (blueprint == nullptr) {
        Debug::LogError("[ScreenManager] A dialog was asked for without a blueprint.");
        ReleaseLayer(layer);
        return;
    }
    RunSyncRequest(nullptr, std::move(blueprint), name, showOverlay, fullScreen, std::move(onReady), layer);
}

// Callers pass either a reference or a blueprint and leave the other null. The work sits in one
// function object that runs at once or, during an asynchronous load, after that load ends.
void GameScreenManager::RunSyncRequest(std::shared_ptr<BlueprintReference> reference,
                                       std::shared_ptr<const Engine::Blueprint> blueprint, std::string name,
                                       bool showOverlay, bool fullScreen, DialogReady onReady, int layer,
                                       std::function<void()> onFailed) {
    // Captures by value because it may run frames later, when the arguments of this call no longer
    // exist.
    auto create = [this, reference, blueprint, name, showOverlay, fullScreen, onReady, layer, onFailed]() {
        if (showOverlay)
            ShowOverlay(kBlack, kDialogOverlayAlpha);
        else
            HideOverlay();
        std::shared_ptr<const Engine::Blueprint> source = blueprint;
        if (source == nullptr && reference != nullptr)
            source = reference->asset();
        DialogBase* dialog = source != nullptr ? Spawn(*source) : nullptr;
        if (dialog == nullptr) {
            Debug::LogError("[ScreenManager] Dialog " + name + " could not be made.");
            ReleaseLayer(layer);
            Prune();
            if (showOverlay && _overlayDialogs.empty() && !keepOverlayActive)
                HideOverlay();
            if (onFailed)
                onFailed();
            return;
        }
        // The dialog's copy exists by now, so the data manager can let its asset go. source holds
        // its own share of the blueprint, which keeps the name valid below.
        if (DataManager* data = DataManager::instance())
            data->UnloadDialogAssetReference(source->name);
        Engine::Ref<DialogBase> spawned = dialog;
        // A story scene or tutorial plays over the live screen, which keeps taking input.
        const bool overLiveScreen =
            !fullScreen && hooks.isPlotPointDialog && hooks.isPlotPointDialog(*dialog);
        if (ScreenBase* screen = ExistingScreen(_currentScreenID); screen != nullptr && !overLiveScreen) {
            screen->OnObscured();
            // A smaller dialog tells the screen it is obscured but leaves it drawn behind.
            if (fullScreen)
                screen->node()->SetActive(false);
        }
        SendScreenView(source->name, true);
        onDialogOpened.Invoke();
        if (spawned.Get() == nullptr)
            return;
        _dialogs.push_back(OpenDialog{dialog});
        if (showOverlay)
            _overlayDialogs.push_back(OpenDialog{dialog});
        dialog->dialogLayer = layer;
        if (onReady)
            onReady(dialog);
    };
    if (!_isLoadingAsyncDialog) {
        create();
        return;
    }
    // The lambda takes parameters instead of captures: captures live in the lambda object, which
    // is gone after this statement, while parameters are copied into the routine. The loop yields
    // before its first test, so creation is at least a frame away.
    StartRoutine([](GameScreenManager* self, std::function<void()> then) -> Engine::Routine {
        do
            co_yield nullptr;
        while (self->_isLoadingAsyncDialog);
        then();
    }(this, std::move(create)));
}

void GameScreenManager::HandleDialogClosed(DialogBase* dialog) {
    ReleaseLayer(dialog->dialogLayer);
    // Removes this dialog and also entries whose dialog no longer exists, so the overlay test
    // below counts living dialogs.
    auto drop = [dialog](std::vector<OpenDialog>& list) {
        std::erase_if(list, [dialog](const OpenDialog& open) {
            return open.dialog.Get() == dialog || open.dialog.Get() == nullptr;
        });
    };
    drop(_dialogs);
    drop(_overlayDialogs);
    _closeSubscriptions.erase(dialog);
    _lastDialogClosedFrame = Engine::Time::frameCount();
    if (Engine::Node* dialogNode = dialog->node()) {
        // Detached first so that isDialogOpen(), which counts the container's children, stops
        // counting it now, whenever the destruction takes effect.
        dialogNode->SetParent(nullptr);
        Engine::Node::Destroy(dialogNode);
    }
    // Unloading unused assets is the engine's business once the last reference goes.
    if (_overlayDialogs.empty()) {
        // keepOverlayActive is used up here: it spares the overlay once, when the last overlay
        // dialog closes, and the next such closing hides it.
        if (keepOverlayActive)
            keepOverlayActive = false;
        else
            HideOverlay();
        // Depends on overlay dialogs alone, so the screen returns even while a dialog without an
        // overlay is still open.
        if (ScreenBase* screen = ExistingScreen(_currentScreenID)) {
            SendScreenView(ScreenIDName(_currentScreenID), false);
            screen->node()->SetActive(true);
            screen->OnUnobscured();
        }
    }
    onDialogClosed.Invoke();
}

void GameScreenManager::Prune() {
    auto dead = [](const OpenDialog& open) { return open.dialog.Get() == nullptr; };
    std::erase_if(_dialogs, dead);
    std::erase_if(_overlayDialogs, dead);
}

void GameScreenManager::ForceCloseAllDialog() {
    Prune();
    // Iterates over a copy, since closing a dialog leads to HandleDialogClosed, which erases from
    // the member list. Dialogs that are gone by their turn read null and are skipped, as are those
    // the first pass already removed when the overlay list follows.
    const std::vector<OpenDialog> dialogs = _dialogs;
    for (const OpenDialog& open : dialogs)
        if (DialogBase* dialog = open.dialog.Get())
            dialog->Close();
    const std::vector<OpenDialog> overlays = _overlayDialogs;
    for (const OpenDialog& open : overlays)
        if (DialogBase* dialog = open.dialog.Get())
            dialog->Close();
    _dialogs.clear();
    _overlayDialogs.clear();
}

DialogBase* GameScreenManager::GetDialog(const std::string& blueprintName) const {
    // Spawned nodes carry the clone form of the blueprint's name, so callers pass the plain name
    // and it is converted here. The earliest opened match wins.
    const std::string wanted = Engine::Documents::CloneName(blueprintName);
    for (const OpenDialog& open : _dialogs)
        if (DialogBase* dialog = open.dialog.Get(); dialog != nullptr && dialog->node()->name() == wanted)
            return dialog;
    return nullptr;
}

void GameScreenManager::WaitForDialog(const std::string& blueprintName,
                                      std::function<void(DialogBase*)> onFound) {
    // Looks once per frame with no time limit, so a dialog that never opens leaves the routine
    // running. Captures are avoided for the same reason as in RunSyncRequest.
    StartRoutine([](GameScreenManager* self, std::string name,
                    std::function<void(DialogBase*)> found) -> Engine::Routine {
        for (;;) {
            if (DialogBase* dialog = self->GetDialog(name)) {
                if (found)
                    found(dialog);
                co_return;
            }
            co_yield nullptr;
        }
    }(this, blueprintName, std::move(onFound)));
}

std::vector<DialogBase*> GameScreenManager::openDialogs() const {
    std::vector<DialogBase*> out;
    for (const OpenDialog& open : _dialogs)
        if (DialogBase* dialog = open.dialog.Get())
            out.push_back(dialog);
    return out;
}

std::vector<DialogBase*> GameScreenManager::overlayDialogs() const {
    std::vector<DialogBase*> out;
    for (const OpenDialog& open : _overlayDialogs)
        if (DialogBase* dialog = open.dialog.Get())
            out.push_back(dialog);
    return out;
}

bool GameScreenManager::isDialogOpen() const {
    Engine::Node* container = DialogContainer();
    // Counts nodes in the container, not entries in _dialogs, so a dialog counts from the moment
    // it is spawned, before it is registered.
    return container != nullptr && container->childCount() > 0;
}

bool GameScreenManager::isDialogOpenForPlayer() const {
    const Engine::Node* container = DialogContainer();
    if (container == nullptr)
        return false;
    for (const Engine::Node* child : container->children()) {
        const DialogBase* dialog = child != nullptr ? child->GetComponent<DialogBase>() : nullptr;
        // A dialog blocks the player unless the hook says it lets taps through. With no hook set,
        // or for a child that is no dialog, the answer is that it blocks.
        if (dialog == nullptr || !hooks.passesTapsThrough || !hooks.passesTapsThrough(*dialog))
            return true;
    }
    return false;
}

bool GameScreenManager::AnyOpen(const ScreenHooks::DialogKind& kind) const {
    if (!kind)
        return false;
    for (const OpenDialog& open : _dialogs)
        if (DialogBase* dialog = open.dialog.Get(); dialog != nullptr && kind(*dialog))
            return true;
    return false;
}

bool GameScreenManager::IsNonEventDialogOpen() const {
    Engine::Node* container = DialogContainer();
    if (container == nullptr)
        return false;
    for (Engine::Node* child : container->children()) {
        // Hidden children are passed over, unlike in isDialogOpen(). A node with several dialog
        // components counts as soon as one is not an event dialog.
        if (!child->activeInHierarchy())
            continue;
        for (DialogBase* dialog : child->GetComponents<DialogBase>())
            if (!ScreenHookReads::Read(hooks.isEventDialogType, *dialog))
                return true;
    }
    return false;
}

void GameScreenManager::SetParentEffectsContainer(Engine::Node* moved) {
    Engine::Node* effects = EffectsContainer();
    if (moved == nullptr || effects == nullptr)
        return;
    Engine::Transform* transform = Engine::GetTransform(moved);
    // Read before the parent changes and written back after, so the node keeps its place in the
    // world under a container with another transform.
    const Engine::Vector3 world = transform->position();
    moved->SetParent(effects);
    transform->SetPosition(world);
}

void GameScreenManager::MovePlotPointDialogUp() {
    if (ActivePlotPoints() < 1 || !hooks.isPlotPointDialog)
        return;
    for (const OpenDialog& open : _dialogs) {
        DialogBase* dialog = open.dialog.Get();
        if (dialog == nullptr || !hooks.isPlotPointDialog(*dialog))
            continue;
        Engine::Node* dialogNode = dialog->node();
        // Leaves the parent and joins it again to change its place among the siblings. Only the
        // first plot point dialog in opening order is moved.
        if (Engine::Node* parent = dialogNode->parent()) {
            dialogNode->SetParent(nullptr);
            dialogNode->SetParent(parent);
        }
        return;
    }
}

void GameScreenManager::ShowOverlay(Engine::Color color, float alpha) {
    Engine::Image* overlay = _overlay.Get();
    if (overlay == nullptr)
        return;
    overlay->node()->SetActive(true);
    // The separate alpha replaces the colour's own, so kBlack with 0.6 gives a dimmed view
    // although kBlack itself is opaque.
    overlay->color = Engine::Color{color.r, color.g, color.b, alpha};
}

void GameScreenManager::ShowOverlayWithSpinner(Engine::Color color, float alpha) {
    ShowOverlay(color, alpha);
    Engine::Image* overlay = _overlay.Get();
    // A spinner that still exists is reused, so repeated calls do not stack several. It is a child
    // of the overlay and goes in HideOverlay.
    if (overlay == nullptr || _instantiatedSpinner.Get() != nullptr)
        return;
    if (std::shared_ptr<Engine::Blueprint> spinner = _spinner.asset())
        _instantiatedSpinner = Engine::Documents::Instantiate(*spinner, overlay->node());
}

void GameScreenManager::HideOverlay() {
    // A request that is still loading has claimed the overlay; its success or failure path clears
    // this mark.
    if (_pendingOverlay)
        return;
    if (Engine::Node* spinner = _instantiatedSpinner.Get())
        Engine::Node::Destroy(spinner);
    _instantiatedSpinner = nullptr;
    if (Engine::Image* overlay = _overlay.Get())
        overlay->node()->SetActive(false);
}

bool GameScreenManager::isOverlayShown() const {
    Engine::Image* overlay = _overlay.Get();
    return overlay != nullptr && overlay->node()->activeSelf();
}

void GameScreenManager::ToggleTapBlocker(bool on) {
    if (Engine::Node* blocker = _tapBlocker.Get())
        blocker->SetActive(on);
}

void GameScreenManager::SendScreenView(const std::string& screen, bool isDialog) const {
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Moorfield::Services::Telvar::ScreenViewEvent(screen, isDialog));
}

void GameScreenManager::OnOffSeasonDialogDone(DialogBase* closed) {
    (void)closed;
    inOffSeasonDialog = false;
}

// --- gates ---

int GameScreenManager::ActivePlotPoints() const {
    // With no hook set, no plot point counts as active, so the gates that ask are not held shut.
    return hooks.activePlotPointCount ? hooks.activePlotPointCount() : 0;
}

// The gates below pass 0 for permanent dialogs and 1 for event dialogs. Without a content mode
// neither matches, so both kinds are held back.
bool GameScreenManager::UserContentIs(int mode) const {
    ContentMode* content = ContentMode::instance();
    return content != nullptr && int(content->contentMode()) == mode;
}

namespace {
bool BossFightHasTime(const ScreenHooks& hooks) {
    return hooks.finaleBossSecondsRemaining && hooks.finaleBossSecondsRemaining() > 0;
}
}  // namespace

// The map is loaded under the first start's intro clips, but nothing may
// come up over them: until the intro ends the map counts as not there.
bool GameScreenManager::MapNotYetShown() const {
    return mapScreen() == nullptr || ScreenHookReads::Read(hooks.introSequenceActive);
}

// The general gate, on which the map and park gates build. One true condition is enough to close
// it, so a new sequence flag added here also holds back those that call it.
bool GameScreenManager::IsSafeForInterruption() const {
    using ScreenHookReads::Read;
    return !(MapNotYetShown() || inCharacterRevealSequence || inCharacterPlotPoint ||
             inNewBusinessPresentationSequence || inBusinessSparkleSequence ||
             Read(hooks.businessSparkleSequenceActive) || Read(hooks.rewardTrackerAnimating) ||
             inOffSeasonDialog || isDialogOpen() || _isLoadingAsyncDialog || ActivePlotPoints() >= 1 ||
             BossFightHasTime(hooks) || IsReloadImpending);
}

// Differs from IsSafeForInterruption in two tests: dialogs that let taps through do not count, and
// active story scenes are asked about instead of plot points. With only a tap-through dialog open,
// this can be true while the other is false.
bool GameScreenManager::IsSafeForPlayerNavigation() const {
    using ScreenHookReads::Read;
    return !(MapNotYetShown() || inCharacterRevealSequence || inCharacterPlotPoint ||
             inNewBusinessPresentationSequence || inBusinessSparkleSequence ||
             Read(hooks.businessSparkleSequenceActive) || Read(hooks.rewardTrackerAnimating) ||
             inOffSeasonDialog || isDialogOpenForPlayer() || _isLoadingAsyncDialog ||
             (hooks.activeStoryScenes && hooks.activeStoryScenes() >= 1) || BossFightHasTime(hooks) ||
             IsReloadImpending);
}

bool GameScreenManager::IsSafeToShowDialogOnMapScreen() const {
    return IsSafeForInterruption() && _currentScreenID == ScreenID::Map;
}

bool GameScreenManager::CanShowPermanentDialogOnMapScreen() const {
    return IsSafeToShowDialogOnMapScreen() && UserContentIs(0);
}

bool GameScreenManager::CanShowEventDialogOnMapScreen() const {
    return IsSafeToShowDialogOnMapScreen() && UserContentIs(1);
}

bool GameScreenManager::CanTransitionToMainGamePark() const {
    using ScreenHookReads::Read;
    return IsSafeForInterruption() && !Read(hooks.rewardTrackerProgressRunning) && UserContentIs(1) &&
           !Read(hooks.sequenceActive);
}

// Open dialogs do not close this gate as such; the time skip, boss fight, plot point, event
// loading and welcome back ones are named singly. It also waits for crate openings, the dimmed
// screen and a hidden HUD.
bool GameScreenManager::IsSafeForInterruptionNoDialogs() const {
    using ScreenHookReads::Read;
    return !(MapNotYetShown() || inCharacterRevealSequence || inCharacterPlotPoint ||
             inNewCharacterPresentation || Read(hooks.characterSparkleActive) ||
             inNewBusinessPresentationSequence || inBusinessSparkleSequence ||
             Read(hooks.businessSparkleSequenceActive) || Read(hooks.rewardTrackerAnimating) ||
             inOffSeasonDialog || _isLoadingAsyncDialog || isTimeSkipDialogOpen() ||
             isBossFightDialogOpen() || isPlotpointDialogOpen() || isEventLoadingDialogOpen() ||
             isCrateOpeningInProgress || Read(hooks.dimScreenActive) || Read(hooks.welcomeBackDialogActive) ||
             ActivePlotPoints() >= 1 || BossFightHasTime(hooks) || hideHudOnMap);
}

// Leaves out the tracker's own animating hook, along with plot points and the boss timer, so those
// do not hold the animation back.
bool GameScreenManager::IsSafeForRewardTrackerAnimation() const {
    using ScreenHookReads::Read;
    return !(MapNotYetShown() || inCharacterRevealSequence || inCharacterPlotPoint ||
             inNewBusinessPresentationSequence || inBusinessSparkleSequence ||
             Read(hooks.businessSparkleSequenceActive) || inOffSeasonDialog || isDialogOpen() ||
             _isLoadingAsyncDialog);
}

// Asks neither for the map nor about open dialogs, so a plot point may start over a dialog that is
// already up.
bool GameScreenManager::IsSafeForPlotPoint() const {
    return !(inCharacterRevealSequence || inCharacterPlotPoint || inBusinessSparkleSequence ||
             inOffSeasonDialog || _isLoadingAsyncDialog || ActivePlotPoints() >= 1 ||
             BossFightHasTime(hooks));
}

bool GameScreenManager::DialogClosedThisFrame() const {
    // True for the rest of the frame in which HandleDialogClosed ran, which lets callers tell a
    // press that just closed a dialog from a new one.
    return _lastDialogClosedFrame == Engine::Time::frameCount();
}

// --- ready-made dialogs ---

namespace {
const UILocalizationSettings* Texts() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}
}  // namespace

void GameScreenManager::ShowBasicPurchaseErrorDialog(const std::string& errorTypeName, bool asksToReload) {
    // The callback captures copies because it runs once the dialog has loaded. asksToReload
    // changes the message only; both button callbacks are empty, so OK just closes the dialog.
    ShowDialogAsync<BasicDialog>(
        "BasicDialog", true, false, [errorTypeName, asksToReload](BasicDialog* dialog) {
            const UILocalizationSettings* texts = Texts();
            if (dialog == nullptr || texts == nullptr)
                return;
            const auto& format = asksToReload ? texts->Get(UiTexts::purchaseErrorReloadMessage)
                                              : texts->Get(UiTexts::purchaseErrorMessage);
            dialog->Initialize(texts->Get(DataTexts::error).GetLocalized(),
                               format.FormatLocalized({errorTypeName}),
                               texts->Get(DataTexts::okButton).GetLocalized(), {}, {}, false, false, true);
        });
}

void GameScreenManager::ShowATTWarningDialog() {
    ShowDialogAsync<AppTrackingWarningDialog>(
        "AppTrackingWarningDialog", true, false, [this](AppTrackingWarningDialog* dialog) {
            const UILocalizationSettings* texts = Texts();
            if (dialog == nullptr || texts == nullptr)
                return;
            // The button may be pressed after this manager is gone, so the inner callback holds a
            // reference it can test, not this.
            Engine::Ref<GameScreenManager> self = this;
            dialog->Initialize(texts->Get(UiTexts::appTrackingWarningDialogTitle).GetLocalized(),
                               texts->Get(UiTexts::appTrackingWarningDialogBody).GetLocalized(),
                               texts->Get(UiTexts::appTrackingOpenAppSettingsButton).GetLocalized(),
                               texts->Get(UiTexts::appTrackingCloseButton).GetLocalized(), {}, [self] {
                                   if (GameScreenManager* manager = self.Get())
                                       manager->OpenAppSettings();
                               });
        });
}

Engine::Routine GameScreenManager::LoginToGameServicesIfNeeded(std::function<void()> callback) {
    co_yield nullptr;
    if (callback)
        callback();
}

void GameScreenManager::OpenAppSettings() {
    // On iOS this URL opens the app's own page in the system settings.
    Engine::Application::OpenURL("app-settings:");
}

void GameScreenManager::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using M = GameScreenManager;
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Fields::Register<M, Engine::SerializableComponent>(
            "ScreenManager",
            {Fields::Field("_mapScreenBlueprint", &M::_mapScreenBlueprint),
             Fields::Field("_businessUpgradeScreenBlueprint", &M::_businessUpgradeScreenBlueprint),
             Fields::Field("_characterScreenBlueprint", &M::_characterScreenBlueprint),
             Fields::Field("_storeScreenBlueprint", &M::_storeScreenBlueprint),
             Fields::Field("_seasonPassScreenBlueprint", &M::_seasonPassScreenBlueprint),
             Fields::Field("_swagScreenBlueprint", &M::_swagScreenBlueprint),
             Fields::Field("_dialogContainer", &M::_dialogContainer),
             Fields::Field("_effectsContainer", &M::_effectsContainer),
             Fields::Field("_tapBlocker", &M::_tapBlocker), Fields::Field("_overlay", &M::_overlay),
             Fields::Field("_spinner", &M::_spinner)});
        return true;
    }();
    (void)once;
}

// --- the business building cache ---

Engine::Node* GameScreenManager::GetBusinessUpgradeBlueprint(const std::shared_ptr<BusinessData>& data,
                                                             bool createWhenMissing) {
    if (data == nullptr)
        return nullptr;
    // An entry with a node is a finished copy, stored hidden, so it is switched on before it is
    // returned. An entry without one marks a building in the making.
    for (const BusinessBlueprint& entry : _businessUpgradeBlueprints)
        if (entry.businessData == data)
            if (Engine::Node* copy = entry.businessBlueprint.Get()) {
                copy->SetActive(true);
                return copy;
            }
    if (createWhenMissing) {
        const bool making =
            std::any_of(_businessUpgradeBlueprints.begin(), _businessUpgradeBlueprints.end(),
                        [&](const BusinessBlueprint& entry) { return entry.businessData == data; });
        if (!making) {
            // The mark goes in before the routine starts, because the routine removes it again,
            // possibly in its first step. This call still returns null, so the caller has to ask
            // again to get the copy.
            _businessUpgradeBlueprints.push_back(BusinessBlueprint{nullptr, data});
            StartRoutine(LoadBusinessBlueprint(data));
        }
    }
    return nullptr;
}

Engine::Routine GameScreenManager::LoadBusinessBlueprint(std::shared_ptr<BusinessData> data) {
    auto forget = [this, &data] {
        std::erase_if(_businessUpgradeBlueprints,
                      [&](const BusinessBlueprint& entry) { return entry.businessData == data; });
    };
    std::shared_ptr<IBusinessSkin> skin;
    if (DataManager* game = DataManager::instance())
        skin = EconomyContent::GetSkin(*game, std::static_pointer_cast<AbstractBusinessData>(data));
    // The business data serves as its own skin when no other applies, so skin is not null below as
    // long as data is not.
    if (skin == nullptr)
        skin = data;
    std::shared_ptr<Engine::Blueprint> blueprint = skin->businessBlueprint();
    Engine::Node* copy =
        blueprint != nullptr ? Engine::Documents::InstantiateClone(*blueprint, node()) : nullptr;
    // Takes the mark out before the outcome is known: a failure then leaves nothing behind, and a
    // success adds one entry holding the copy.
    forget();
    if (copy == nullptr) {
        // Nothing to cache: the next request tries again rather than waiting on an entry that never fills.
        Debug::LogError("[ScreenManager] The building of " + data->name + " could not be made.");
        co_return;
    }
    auto* group = copy->AddComponent<Engine::CanvasGroup>();
    // The copy is for display: neither it nor its children take input or block taps meant for what
    // lies behind.
    group->interactable = false;
    group->blocksRaycasts = false;
    copy->SetActive(false);
    _businessUpgradeBlueprints.push_back(BusinessBlueprint{copy, data});
    co_yield nullptr;
}
