#pragma once
// Preloader: the boot component of the "Loading" scene and the only screen
// before "Main". Its boot routine takes the game from a cold start to the
// running "Main" scene (connectivity, feature flags, terms gate, minimum spec,
// season index, asset version, asset manager, boot bundles, compatibility,
// save store, A/B tests, data load, scene load, the game controller's finish),
// then fades out and destroys itself. Its dialogs are the early messages of
// the whole game: boot errors by kind, download permission, terms, ban,
// maintenance and the save choice. The boot's other units reach it through the
// boot state (BootState::preloader); instance() is for what runs outside the boot.
// Its part of the boot is a set of named steps (boot/BootSteps.h) of the boot
// sequence it shares with the game controller; what they produce goes to the
// sequence's BootState.
//
// The scene sets the references below (dialogs, containers, loading bars);
// a missing one is skipped where the preloader tests for absence.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/IResettable.h"
#include "boot/BootSequence.h"
#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "engine/Node.h"
#include "engine/Routine.h"

class BasicDialog;
class DialogBase;
class LoadingBar;
class SaveSelectionDialog;

// The save store's choice of copy (save/StoreTypes.h); declared here so this
// interface needs nothing of the store.
namespace Moorfield::GenericStore {
enum class GSSelectionType : int32_t;
}
namespace Moorfield::Services::AssetManagement {
struct AssetError;
}

// What the save choice shows beside the designed labels: each copy's cash
// earned (empty: not shown) and which copy comes first and is marked (the one
// with more progress; the device's unless told).
struct SaveChoiceDetails {
    std::string remoteEarned, localEarned;
    bool remoteFirst = false;
};

class Preloader : public Engine::Component {
public:
    using SelectionCompletion = std::function<void(Moorfield::GenericStore::GSSelectionType)>;
    // What the boot's error dialog is asked about: the kind decides the dialog.
    enum class ErrorKind {
        Web,
        MissingManifestResource,
        FileNotFound,
        MaintenanceMode,
        TypeLoad,
        NullReference,
        IO,
        InsufficientMemory,
        InsufficientGraphicsDevice,
        Other,
    };
    struct BootError {
        ErrorKind kind = ErrorKind::Other;
        std::string message;
    };

    static constexpr double TIME_OUT = 60.0;
    // How long the boot waits for the silent game-services sign-in (unless the save choice is up).
    static constexpr double SILENT_SIGN_IN_SECONDS = 100.0;
    static constexpr const char* MAINTENANCE_TEXT =
        "Our servers are currently undergoing maintenance, come back later.\n\nPlease check "
        "moorfield.example/community for more information.\n\nThank you for your patience!";

    ~Preloader() override;

    // The live preloader; null when none runs.
    static Preloader* _instance();
    static Preloader* instance() { return _instance(); }
    static void SetInstance(Preloader* preloader);
    static bool s_HasAttemptedToSingInOnBoot;

    // The kind of an asset-layer error, for the dialog table.
    static ErrorKind KindOf(const Moorfield::Services::AssetManagement::AssetError& error);

    // --- scene references ---------------------------------------------------------
    Engine::Node* _backgroundContainer = nullptr;
    Engine::Node* _assetLoadingContainer = nullptr;
    Engine::Node* _tipsContainer = nullptr;
    Engine::Node* _spinner = nullptr;
    BasicDialog* _errorDialog = nullptr;
    BasicDialog* _wifiDialog = nullptr;
    Engine::Node* _banDialogContainer = nullptr;
    Engine::Node* _maintenanceDialogContainer = nullptr;
    Engine::Node* _tosDialogContainer = nullptr;
    // The save choice; without one the message box asks (DEVICE / CLOUD).
    SaveSelectionDialog* _saveSelectionDialog = nullptr;
    std::vector<LoadingBar*> _loadingBars;
    std::string _wifiDialogTitle = "DOWNLOAD";
    std::string _wifiDialogBody = "The game needs to download {0} MB of content.";
    std::string _insufficientRamDialogTitle = "LOW MEMORY";
    std::string _insufficientRamDialogBody =
        "This device has less than {0} MB of memory; the game may not run well.";
    std::string _insufficientRamDialogConfirmation = "OK";
    std::string _insufficientGraphicsDeviceDialogTitle = "OLD GRAPHICS";
    std::string _insufficientGraphicsDeviceDialogBody = "This device's graphics are below version {0}.";
    std::string _insufficientGraphicsDeviceDialogConfirmation = "OK";
    std::string _insufficientRamDialogBodyFormatted;
    std::string _insufficientGraphicsDeviceDialogBodyFormatted;
    std::string _incompatibleAssetBundleDialogTitle = "UPDATE REQUIRED";
    std::string _incompatibleAssetBundleDialogBody = "This content needs a newer version of the game.";
    std::string _incompatibleAssetBundleDialogConfirmation = "QUIT";
    float _tipRefreshTime = 5;
    float _crossFadeTime = 0.5f;
    // The current tip line (the scene's tip text shows it).
    std::string _tipsText;
    bool _tipsTextExists = true;

    // --- state ----------------------------------------------------------------------
    bool _remoteSeasonIndexCheckComplete = false;
    bool _isCheckDeviceMinimumSpecsDone = false;
    bool _gameFeaturesLoaded = false;
    bool _assetManagerInitialized = false;
    bool _assetManagerComplete = false;
    std::optional<Engine::Json> _testUrlsData;
    std::optional<Engine::Json> _testGroupsData;
    int64_t _totalBytes = 0;
    int64_t _totalFileSize = 0;
    bool _beginDownloading = false;
    bool _wifiPopupAppeared = false;
    bool _wifiPopupOnScreen = false;
    bool _exitTips = false;
    bool FinishLoading = false;
    bool _closedInsufficientRamDialog = false;
    bool _closedInsufficientGraphicsDeviceDialog = false;
    bool _closedIncompatibleAssetDialog = false;
    bool _errorDialogShowing = false;
    int _defaultCanvasSortingOrder = 0;
    int canvasSortingOrder = 0;
    bool canvasEnabled = true;
    float canvasAlpha = 1;
    const std::string _bugSnagTag = "[Preloader]";

    int _showIdTime = 3;
    int _showIdTapThreshold = 5;
    int _showIdTapCount = 0;
    Engine::RoutineHandle _showIdRoutine;
    bool _didTimeout = false;
    Engine::RoutineHandle _timeoutRoutine;

    bool assetManagerInitialized() const { return _assetManagerInitialized; }
    bool assetManagerComplete() const { return _assetManagerComplete; }
    // The bundle names to load at boot, in order.
    std::vector<std::string> bundlesToLoad() const { return _boot->state().bundlesToLoad; }

    // Stops the preloader's routines and destroys its node. (The reset queue's
    // step only forgets the instance.)
    void Reset();

    // --- screen ---------------------------------------------------------------------
    void Show() { canvasEnabled = true; }
    void Hide() { canvasEnabled = false; }
    void ShowContentDownloadContainer();
    void HideContentDownloadContainer();
    void ShowDialog(const std::string& title, const std::string& content, const std::string& okText,
                    std::function<void()> onCancel, std::function<void()> onOk, bool hideCancel, bool useOk);
    void SetDialogInactive();
    void ShowErrorDialog(const BootError& error);
    void ShowGameBlockingMaintenanceModeErrorDialog();
    void ShowContinueableMaintenanceModeDialog();
    void ShowBanDialog();
    // Shows the terms; the callback gets the dialog (the screen's TOSDialog, or
    // a host's message box standing in for it) and the accept that closes it.
    void ShowToS(std::function<void(DialogBase*, std::function<void()>& onAccept)> setUp);
    using SaveSelectionDetails = SaveChoiceDetails;
    virtual void ShowSaveSelectionDialog(const std::string& remoteSeason, const std::string& remoteLastSave,
                                         int32_t remoteZoltCoins, int32_t remoteLiquor,
                                         const std::string& localSeason, const std::string& localLastSave,
                                         int32_t localZoltCoins, int32_t localLiquor,
                                         SelectionCompletion completion,
                                         const SaveSelectionDetails& details = {});
    // Whether the save choice is on screen (the boot's sign-in wait never gives up then).
    bool IsSaveSelectionDialogShowing() const;
    void HideSaveSelectionDialog();
    void ShowIncompatibleAssetDialog(std::function<void()> onClosed);
    void CloseInsufficientRamDialog();
    void CloseInsufficientGraphicsDeviceDialog();
    void StopLoadingVisuals();
    void CancelLoadTasks();
    void ShowDownloadAssetsErrorDialog();
    void ShowWifiRecommendationPopup();

    void InitializeLoadingBars(int64_t totalBytes);
    void UpdateLoadingBars(int64_t bytes);
    void UpdateLoadingBars(float fraction, const std::string& text);
    void SetLoadingBarsFull();
    void SetLoadingBarsEmpty();

    Engine::Routine TipsSequence(std::function<bool()> exitCondition);
    void IncrementShowIdTap();
    void CheckTimeout();
    void CancelTimeout();

    // The client version the minimum-spec step compares (the app's version by default).
    static std::function<std::string()> clientVersion;

    // --- the boot -------------------------------------------------------------------
    // Takes part in `boot` (before Start), bringing the boot bundles it read.
    void JoinBoot(std::shared_ptr<BootSequence> boot);
    BootState& bootState() { return _boot->state(); }
    const BootState& bootState() const { return _boot->state(); }
    // Called once the boot has finished, before the preloader goes.
    std::function<void()> onBootFinished;

    // The preloader's steps, in the order of boot/BootSteps.cpp.
    Engine::Routine BootConnectivity();
    Engine::Routine BootFeatureFlags();
    Engine::Routine BootRemoteConfiguration();
    Engine::Routine BootServerTime();
    Engine::Routine BootAdvertisingId();
    Engine::Routine BootPlayerId();
    Engine::Routine BootMinimumSpec();
    Engine::Routine BootServerMetadata();
    Engine::Routine BootSeasonIndex();
    Engine::Routine BootAssetBundles();
    Engine::Routine BootAssetsLoaded();
    Engine::Routine BootCompatibility();
    Engine::Routine BootAbTests();
    Engine::Routine BootDataLoad();
    Engine::Routine BootSceneMain();
    Engine::Routine BootFinish();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckDeviceMinimumSpecs();
    Engine::Routine LoadAssetBundles();
    Engine::Routine AutoSignInOnBoot();
    Engine::Routine ShowIdCountdown();
    Engine::Routine Timeout(double seconds);
    void OnAssetVersionReceived(const std::string& version);
    void StartAssetManager(const std::string& versionOverride);
    void OnAssetManagerInitialized();
    void AssetManagerDownloadSize();
    void DownloadWithPermission(int64_t size);
    void BeginAssetBundleDownload();
    void RetryInitialisation();
    void OnAssetError(const Moorfield::Services::AssetManagement::AssetError& error);
    void Step(const std::string& text);
    // Sets one of the boot flags above and tells the boot routine's waits.
    void RaiseBootFlag(bool& flag);
    // The wait for `up`, which RaiseBootFlag announces.
    Engine::Wait UntilBootFlags(std::function<bool()> up) {
        return UntilRaised(_bootFlagRaised, std::move(up));
    }

    std::shared_ptr<BootSequence> _boot = BootSequence::Make();
    bool _joined = false;
    std::vector<Engine::RoutineHandle> _routines;
    bool _firstStatusArrived = false;
    Engine::Event<> _bootFlagRaised;
    // The save choice's answers of its latest showing; a new showing replaces them.
    Engine::Subscription _saveSelectionRemote, _saveSelectionLocal;
    // Ends at OnDestroy: no reply or download callback runs on a torn-down preloader.
    Engine::Lifetime _lifetime;
    // The reset queue's step: forgets the instance.
    struct InstanceReset final : IResettable {
        void Reset() override { SetInstance(nullptr); }
    } _instanceReset;
};
