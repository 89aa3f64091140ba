#pragma once
// GameScreenManager: the scene's one manager of screens and dialogs (the
// ScreenManager port), installed while it lives.
//
// Screens: made from their blueprints on first use and kept until the scene
// goes; ShowScreen switches by id (exit and hide the old one, show and enter
// the new one, breadcrumb, last screen, "screenView", then both transition
// events). The back key with no dialog open is the current screen's (see
// ScreenBase).
//
// Dialogs: opened by lookup key from the content's dialog list, either
// asynchronously (one load at a time: a request waits, testing once a frame,
// while another loads, and its dialog appears one frame after its blueprint
// is ready) or at once. A dialog may ask for a layer: -1 is never refused,
// any other layer is held by one dialog from its request until it closes, and
// a request for a held layer is dropped with an error log and no callback.
// Dialogs may ask for the dim overlay; it stays while any of them is open.
// A full-screen dialog hides the screen below it. A request that cannot make
// its dialog (no list entry, no blueprint, no dialog component) logs, frees its
// layer and the loading flag, and calls nothing back.
//
// Gates: IsSafeForInterruption and its variants, computed on demand from the
// presentation flags, the dialogs and the hooks (ui/ScreenHooks.h).
//
// Threading: main thread only; the waits run as routines on this component.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/ScreenID.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/ScreenHooks.h"
#include "ui/ports/DialogBase.h"
#include "ui/ports/ScreenManager.h"

class ScreenBase;
class BusinessData;
namespace Engine {
class Image;
}

class GameScreenManager final : public Engine::SerializableComponent, public ScreenManager {
    using BlueprintReference = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

public:
    // Where dialog blueprints come from: the lookup key's entry of the dialog list, or null.
    using DialogReferences = std::function<std::shared_ptr<BlueprintReference>(const std::string& key)>;
    template <class T>
    using Ready = std::function<void(T*)>;

    GameScreenManager();
    ~GameScreenManager() override;

    // The scene's manager; null when none lives.
    static GameScreenManager* instance();

    // --- set in the scene ---
    BlueprintReference _mapScreenBlueprint, _businessUpgradeScreenBlueprint, _characterScreenBlueprint,
        _storeScreenBlueprint, _seasonPassScreenBlueprint;
    // The gallery (ScreenID Swag), opened from the character screen.
    BlueprintReference _swagScreenBlueprint;
    Engine::NodeReference _dialogContainer, _effectsContainer, _tapBlocker;
    Engine::ComponentReference<Engine::Image> _overlay;
    BlueprintReference _spinner;

    ScreenHooks hooks;
    // The dialog list; by default the game data's.
    DialogReferences dialogReferences;

    // The start-up routine: empty dialog lists, the screens' blueprints loaded.
    Engine::Routine Initialize();
    bool isInitialized() const { return _isInitialized; }

    // --- screens ---
    ScreenID currentScreenID() const { return _currentScreenID; }
    ScreenID previousScreenID() const { return _previousScreenID; }
    void ShowScreen(ScreenID id);
    void GoToPreviousScreen();
    Engine::Component* GetScreenFromScreenID(ScreenID id) override;
    ScreenBase* GetScreen(ScreenID id);
    // The screen of that id if it exists now (never makes one).
    ScreenBase* ExistingScreen(ScreenID id) const;
    ScreenBase* mapScreen() const { return ExistingScreen(ScreenID::Map); }
    void DestroySeasonPassScreen();
    Engine::Routine DestroyScreen(ScreenBase* screen, std::function<void()> onDestroyed);
    bool IsCurrentScreenTestable() const { return _currentScreenID == ScreenID::Map; }
    bool screenRequested() const { return _screenRequested; }

    Engine::OwnedEvent<GameScreenManager, ScreenID, ScreenID> onScreenTransitionStarted;
    Engine::OwnedEvent<GameScreenManager, ScreenID, ScreenID> onScreenTransitionFinished;

    // --- dialogs ---
    void ShowDialogAsync(const std::string& lookupKey, bool showOverlay, bool fullScreen, DialogReady onReady,
                         int layer = DialogBase::UNDEFINED_DIALOG_LAYER) override;
    template <class T>
    void ShowDialogAsync(const std::string& lookupKey, bool showOverlay, bool fullScreen, Ready<T> onReady,
                         int layer = DialogBase::UNDEFINED_DIALOG_LAYER) {
        ShowDialogAsync(lookupKey, showOverlay, fullScreen, Typed<T>(std::move(onReady)), layer);
    }
    // onFailed runs instead of onReady when no dialog is made (a refused layer,
    // a key without a blueprint, a blueprint without a dialog).
    void ShowDialogSync(const std::string& lookupKey, bool showOverlay, bool fullScreen, DialogReady onReady,
                        int layer = DialogBase::UNDEFINED_DIALOG_LAYER, std::function<void()> onFailed = {});
    void ShowDialogSync(std::shared_ptr<const Engine::Blueprint> blueprint, bool showOverlay, bool fullScreen,
                        DialogReady onReady, int layer = DialogBase::UNDEFINED_DIALOG_LAYER);
    template <class T>
    void ShowDialogSync(const std::string& lookupKey, bool showOverlay, bool fullScreen, Ready<T> onReady,
                        int layer = DialogBase::UNDEFINED_DIALOG_LAYER) {
        ShowDialogSync(lookupKey, showOverlay, fullScreen, Typed<T>(std::move(onReady)), layer);
    }

    // The first open dialog whose node is the blueprint's name + "(Clone)".
    DialogBase* GetDialog(const std::string& blueprintName) const;
    template <class T>
    T* GetDialog() const {
        return FirstOf<T>(_dialogs);
    }
    template <class T>
    T* GetOverlayDialog() const {
        return FirstOf<T>(_overlayDialogs);
    }
    template <class T>
    bool IsSpecificDialogOpen() const {
        return GetDialog<T>() != nullptr;
    }
    // Calls back once, with the first open dialog of that blueprint name, as soon as there is one.
    void WaitForDialog(const std::string& blueprintName, std::function<void(DialogBase*)> onFound);
    std::vector<DialogBase*> openDialogs() const;
    std::vector<DialogBase*> overlayDialogs() const;

    bool isDialogOpen() const;
    // A dialog the player sees is open: one that lets every tap through (a
    // tutorial between its steps) does not count.
    bool isDialogOpenForPlayer() const;
    bool isLoadingAsyncDialog() const { return _isLoadingAsyncDialog; }
    bool keepOverlayActive = false;
    bool isPlotpointDialogOpen() const { return AnyOpen(hooks.isPlotPointDialog); }
    bool isEventLoadingDialogOpen() const { return AnyOpen(hooks.isEventLoadingDialog); }
    bool IsContentModeChanging() const { return isEventLoadingDialogOpen(); }
    bool isBossFightDialogOpen() const { return AnyOpen(hooks.isBossFightDialog); }
    bool isTimeSkipDialogOpen() const { return AnyOpen(hooks.isTimeSkipDialog); }
    bool IsNonEventDialogOpen() const;

    void ForceCloseAllDialog();
    // Re-parents the node under the effects container, keeping its world placement.
    void SetParentEffectsContainer(Engine::Node* node);
    void MovePlotPointDialogUp();

    void ShowOverlay(Engine::Color color, float alpha) override;
    void SetKeepOverlayActive(bool keep) override { keepOverlayActive = keep; }
    void ShowOverlayWithSpinner(Engine::Color color, float alpha);
    void HideOverlay() override;
    bool isOverlayShown() const;
    void ToggleTapBlocker(bool on) override;

    // Whether a dialog closed in this frame (the back key that closed it is spent).
    bool DialogClosedThisFrame() const;

    Engine::OwnedEvent<GameScreenManager> onDialogOpened;
    Engine::OwnedEvent<GameScreenManager> onDialogClosed;

    // --- presentation flags (read by the gates) ---
    bool inCharacterRevealSequence = false;
    bool inCharacterPlotPoint = false;
    bool inNewCharacterPresentation = false;
    bool inBusinessSparkleSequence = false;
    bool inNewBusinessPresentationSequence = false;
    bool inOffSeasonDialog = false;
    bool hideHudOnMap = false;
    bool isCrateOpeningInProgress = false;
    bool IsReloadImpending = false;
    void FinishedCharacterPlotPoint() { inCharacterPlotPoint = false; }
    void NewCharacterSequenceDone() { inNewCharacterPresentation = false; }
    void OnOffSeasonDialogDone(DialogBase* closed);

    // --- gates ---
    bool IsSafeForInterruption() const;
    // What the player's own moves (a HUD screen button, the back key on a
    // screen) need: as IsSafeForInterruption, except that a tutorial between
    // its steps, whose dialog lets every tap through, holds nothing back
    // (its dim covers what it keeps the player from).
    bool IsSafeForPlayerNavigation() const;
    bool IsSafeToShowDialogOnMapScreen() const;
    bool CanShowPermanentDialogOnMapScreen() const;
    bool CanShowEventDialogOnMapScreen() const;
    bool CanTransitionToMainGamePark() const;
    bool IsSafeForInterruptionNoDialogs() const;
    bool IsSafeForRewardTrackerAnimation() const;
    bool IsSafeForPlotPoint() const;

    // --- ready-made dialogs ---
    // The purchase error's message box; the error type's member name fills the text.
    void ShowBasicPurchaseErrorDialog(const std::string& errorTypeName, bool asksToReload);
    void ShowATTWarningDialog();
    // Asks the system to open the game's page of its settings (through Application::OpenURL).
    void OpenAppSettings();
    // Signs in to the game services when needed: nothing to do yet, so it calls back a frame later.
    Engine::Routine LoginToGameServicesIfNeeded(std::function<void()> callback);

    // --- the business building cache of the business-upgrade screen ---
    // The live, inactive copy of the business's building, activated; null while
    // it is being made or missing (then made when asked for).
    Engine::Node* GetBusinessUpgradeBlueprint(const std::shared_ptr<BusinessData>& data,
                                              bool createWhenMissing);
    Engine::Routine LoadBusinessBlueprint(std::shared_ptr<BusinessData> data);
    // Forgets the cache (the copies stay where their users put them).
    void ClearBusinessBlueprints() { _businessUpgradeBlueprints.clear(); }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct OpenDialog {
        Engine::Ref<DialogBase> dialog;
    };
    template <class T>
    static DialogReady Typed(Ready<T> onReady) {
        if (!onReady)
            return {};
        return [onReady = std::move(onReady)](Engine::Component* component) {
            T* typed = dynamic_cast<T*>(component);
            if (typed == nullptr && component != nullptr)
                typed = component->GetComponent<T>();
            onReady(typed);
        };
    }
    template <class T>
    static T* FirstOf(const std::vector<OpenDialog>& list) {
        for (const OpenDialog& open : list)
            if (auto* typed = dynamic_cast<T*>(open.dialog.Get()))
                return typed;
        return nullptr;
    }
    bool AnyOpen(const ScreenHooks::DialogKind& kind) const;
    int ActivePlotPoints() const;
    // No map screen, or the first start's intro still plays over it.
    bool MapNotYetShown() const;
    bool UserContentIs(int mode) const;

    bool InitializeDialogLayer(int layer);
    void ReleaseLayer(int layer);
    Engine::Routine AsyncRequest(std::string key, bool showOverlay, bool fullScreen, DialogReady onReady,
                                 int layer);
    void FailRequest(int layer, bool showedOverlay);
    void RunSyncRequest(std::shared_ptr<BlueprintReference> reference,
                        std::shared_ptr<const Engine::Blueprint> blueprint, std::string name,
                        bool showOverlay, bool fullScreen, DialogReady onReady, int layer,
                        std::function<void()> onFailed = {});
    // Makes the dialog under the container and subscribes the close handler; null when it has no dialog.
    DialogBase* Spawn(const Engine::Blueprint& blueprint);
    void Register(DialogBase* dialog, bool showOverlay, int layer);
    void HandleDialogClosed(DialogBase* dialog);
    void SendScreenView(const std::string& screen, bool isDialog) const;
    void Prune();
    Engine::Node* DialogContainer() const { return _dialogContainer.Get(); }
    Engine::Node* EffectsContainer() const { return _effectsContainer.Get(); }
    BlueprintReference* BlueprintOf(ScreenID id);

    ScreenID _currentScreenID = ScreenID::None;
    ScreenID _previousScreenID = ScreenID::None;
    bool _screenRequested = false;
    bool _isInitialized = false;
    std::map<ScreenID, Engine::Ref<ScreenBase>> _screens;

    std::vector<OpenDialog> _dialogs;
    std::vector<OpenDialog> _overlayDialogs;
    std::vector<int> _activeDialogLayers;
    std::unordered_map<const DialogBase*, Engine::Subscription> _closeSubscriptions;
    bool _isLoadingAsyncDialog = false;
    bool _pendingOverlay = false;
    Engine::Ref<Engine::Node> _instantiatedSpinner;
    bool _installed = false;
    int64_t _lastDialogClosedFrame = -1;

    struct BusinessBlueprint {
        Engine::Ref<Engine::Node> businessBlueprint;
        std::shared_ptr<BusinessData> businessData;
    };
    std::vector<BusinessBlueprint> _businessUpgradeBlueprints;
};
