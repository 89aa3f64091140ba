/*
 * Runs one boot as a chain of coroutine steps that talk to each other through flags instead of
 * return values. Flags private to the preloader go through RaiseBootFlag and are awaited with
 * UntilBootFlags, while those shared with other boot participants live in the BootState that
 * bootState() returns. The longest chain starts in BootAssetBundles and passes by callbacks
 * through StartAssetManager, OnAssetManagerInitialized, DownloadWithPermission and
 * LoadAssetBundles, whose last flag lets the step end. BootDataLoad, BootSceneMain and BootFinish
 * then bring in the data, the scene and the fade-out, after which the preloader destroys its own
 * node. Service replies can arrive late, so callbacks test a watch on _lifetime before touching
 * members.
 */
#include "boot/Preloader.h"

#include <optional>
#include <sstream>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "analytics/sdk/BugSnagReporter.h"
#include "app/ApplicationVersion.h"
#include "app/Constants.h"
#include "app/FeatureSettings.h"
#include "app/MinimumSpecUtility.h"
#include "app/ResetQueue.h"
#include "app/ServiceLocator.h"
#include "app/UnixTimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "assets/BootAssets.h"
#include "backend/PlatformSyncService.h"
#include "boot/BootSteps.h"
#include "boot/ServicesStart.h"
#include "core/BugSnagHelper.h"
#include "core/files/PlayerID.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/ports/RemoteConfigService.h"
#include "engine/Cancellation.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "save/GenericStore.h"
#include "ui/TOSDialog.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/LoadingBar.h"
#include "webshop/XsollaApis.h"

namespace {

// Can be null while no data manager exists, so each caller here tests the result before using it.
DataManager* GameData() {
    return DataManager::instance();
}

// The current preloader, not owned. It is cleared only by the preloader it points to, so an old
// one going away late can't unregister its successor.
Preloader* installed = nullptr;

using Moorfield::Core::ConnectionTester;
using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::BootAssets;
using Moorfield::Services::PlayerID::PlayerID;
using Utilities::BugSnag::BugSnagHelper;

// Dotted version texts compared part by part as numbers; a missing or
// unreadable part counts as 0.
int CompareClientVersions(const std::string& a, const std::string& b) {
    // At most four parts count and the first difference decides: "1.10" against "1.9" ties on 1,
    // then 10 > 9 gives 1, where a plain text comparison would say the opposite. "1.2" against
    // "1.2.0" gives 0, since the absent third part reads as 0.
    std::istringstream sa(a), sb(b);
    for (int i = 0; i < 4; ++i) {
        std::string pa, pb;
        std::getline(sa, pa, '.');
        std::getline(sb, pb, '.');
        long long na = 0, nb = 0;
        // stoll throws on text that doesn't start with a number and on values out of range. The
        // catch leaves the 0 set above, so an odd version text can't end the boot.
        try {
            na = pa.empty() ? 0 : std::stoll(pa);
        } catch (...) {
        }
        try {
            nb = pb.empty() ? 0 : std::stoll(pb);
        } catch (...) {
        }
        if (na != nb)
            return na < nb ? -1 : 1;
    }
    return 0;
}

}  // namespace

// Static, so it outlives the preloader: after a reset, a new preloader in the same process doesn't
// try the silent sign-in again.
bool Preloader::s_HasAttemptedToSingInOnBoot = false;
// Optional override for the version that CheckDeviceMinimumSpecs compares; when unset,
// ApplicationVersion supplies it.
std::function<std::string()> Preloader::clientVersion;

Preloader::~Preloader() {
    // Turns the watches handed to pending callbacks false, so a backend or asset reply that comes
    // later skips this object. OnDestroy does the same, and whichever runs second changes nothing.
    _lifetime.End();
    if (installed == this)
        installed = nullptr;
    // Awake registered the address of a member, so it has to leave the queue before that member's
    // storage is gone.
    ResetQueue::Dequeue(&_instanceReset);
}

Preloader* Preloader::_instance() {
    return installed;
}

void Preloader::SetInstance(Preloader* preloader) {
    installed = preloader;
}

void Preloader::Step(const std::string& text) {
    Engine::Log(Engine::LogType::Log, _bugSnagTag + " " + text);
}

// The flag is set before the event fires, so a waiter that tests its condition on the event
// already sees the new value. Setting the bool directly would leave such waiters asleep.
void Preloader::RaiseBootFlag(bool& flag) {
    flag = true;
    _bootFlagRaised.Invoke();
}

void Preloader::Awake() {
    SetInstance(this);
    bootState().preloader = this;
    // The terms dialog hides this preloader once it shows.
    TOSDialog::SetPreloaderHide([self = Engine::Ref<Preloader>(this)] {
        if (Preloader* preloader = self.Get())
            preloader->Hide();
    });
    IResettableExtensions::RegisterForReset(&_instanceReset);
    // The boot bundles, in order, from the build's download settings.
    if (auto settings = Engine::Resources::Load<Engine::TextAsset>("Data/Settings/AssetDownloadSettings")) {
        std::string error;
        if (const std::optional<Engine::Json> json = Engine::TryParseJson(settings->text, &error)) {
            // Entries that aren't strings are skipped, and a file without "bundlesToLoad" leaves
            // the list as it was. Neither case is logged, unlike a missing or unreadable file.
            if (const Engine::Json* names = Engine::JsonArray(*json, "bundlesToLoad"))
                for (const Engine::Json& name : *names)
                    if (name.is_string())
                        bootState().bundlesToLoad.push_back(name.get<std::string>());
        } else {
            Engine::Log(Engine::LogType::Error,
                        _bugSnagTag + " the asset download settings are not readable: " + error);
        }
        Engine::Resources::UnloadAsset(settings);
    } else {
        Engine::Log(Engine::LogType::Error, _bugSnagTag + " the asset download settings are missing");
    }
}

void Preloader::Start() {
    // Alone (no "Loading" gave it a boot shared with a controller), the
    // preloader runs its own steps.
    if (!_boot->started() && !_joined)
        AddBootSteps(*_boot, nullptr, this);
    _boot->Start();
}

// Replaces the preloader's own boot with a shared one. Call it after Awake, which fills the bundle
// list copied here, and before Start, which runs whatever _boot then holds. A null boot is ignored
// and the preloader keeps its own.
void Preloader::JoinBoot(std::shared_ptr<BootSequence> boot) {
    if (!boot)
        return;
    // Taken over before _boot is replaced, as the names were read into the old boot's state and
    // would be lost with it.
    boot->state().bundlesToLoad = bootState().bundlesToLoad;
    boot->state().preloader = this;
    _boot = std::move(boot);
    _joined = true;
}

void Preloader::OnDestroy() {
    _lifetime.End();
    if (installed == this)
        installed = nullptr;
}

// Routines stop first so that none resumes while the node is being torn down. Destroying the node
// ends this preloader too, so nothing may follow it here.
void Preloader::Reset() {
    StopAllRoutines();
    if (node())
        Engine::Node::Destroy(node());
}

// Maps an asset failure to the kind ShowErrorDialog works with. Two kinds merge: a file that fails
// to load is reported as IO. A kind not listed becomes Other, so a new AssetError kind needs its
// own case to be told apart.
Preloader::ErrorKind Preloader::KindOf(const AssetError& error) {
    using Kind = AssetError::Kind;
    switch (error.kind) {
        case Kind::Web:
            return ErrorKind::Web;
        case Kind::MissingManifestResource:
            return ErrorKind::MissingManifestResource;
        case Kind::FileNotFound:
            return ErrorKind::FileNotFound;
        case Kind::TypeLoad:
            return ErrorKind::TypeLoad;
        case Kind::NullReference:
            return ErrorKind::NullReference;
        case Kind::IO:
        case Kind::FileLoad:
            return ErrorKind::IO;
        default:
            return ErrorKind::Other;
    }
}

// --- the boot's steps (boot/BootSteps.cpp puts them in order) ------------------------

Engine::Routine Preloader::BootConnectivity() {
    // 1. Connectivity watchers, bound to the preloader's life.
    if (node())
        node()->SetSurviveSceneLoads();
    Step("step 1: connectivity watchers");
    // Both tests get a token that is cancelled when this preloader is destroyed, so they don't
    // keep running for an object that has gone.
    ConnectionTester::CheckForReachabilityChange(Engine::GetCancellationTokenOnDestroy(this));
    ConnectionTester::ConnectionTestOnBoot(Engine::GetCancellationTokenOnDestroy(this));
    if (_maintenanceDialogContainer)
        _maintenanceDialogContainer->SetSurviveSceneLoads();
    if (_backgroundContainer)
        _backgroundContainer->SetActive(true);
    if (_assetLoadingContainer)
        _assetLoadingContainer->SetActive(false);
    if (_tipsContainer)
        _tipsContainer->SetActive(true);
    // Kept so RetryInitialisation can put the canvas back where it was before an error dialog.
    _defaultCanvasSortingOrder = canvasSortingOrder;
    co_return;
}

Engine::Routine Preloader::BootFeatureFlags() {
    // 2. Feature flags: requested now, waited for by the data load only.
    Step("step 2: feature flags requested");
    {
        auto alive = _lifetime.Watch();
        // Both callbacks raise the same flag, so the boot goes on whichever of the two is called.
        // The flag means the request has been answered, not that new settings arrived.
        FeatureSettings::instance().LoadFeatureSettings(
            [this, alive] {
                if (alive)
                    RaiseBootFlag(_gameFeaturesLoaded);
            },
            [this, alive] {
                if (alive)
                    RaiseBootFlag(_gameFeaturesLoaded);
            });
    }
    const Engine::Wait loaded = UntilBootFlags([this] { return _gameFeaturesLoaded; });
    co_yield loaded;
}

Engine::Routine Preloader::BootRemoteConfiguration() {
    // 3-4. Remote configuration, then crash reporting, which starts on its first values.
    Step("step 3: remote configuration and crash reporting");
    if (auto* remote = Services::RemoteConfig::RemoteConfigComponent::Instance())
        remote->Initialize();
    // Comes after the remote configuration's Initialize because crash reporting starts on the
    // first values from there.
    if (auto* crashReports = ServiceLocator::instance().GetService<Utilities::BugSnag::BugSnagService>())
        crashReports->Initialize();
    HideSaveSelectionDialog();
    Engine::Time::SetTargetFrameRate(Constants::FRAMERATE);
    // 5-6. "Main" is not loaded; the terms gate is the step "terms-accepted".
    bootState().sceneLoaded = false;
    Step(bootState().trackingPermission ? "step 6: terms of service accepted"
                                        : "step 6: waiting for the terms of service");
    co_return;
}

Engine::Routine Preloader::BootServerTime() {
    // 8. Auxiliary replies for the A/B tests.
    if (auto* backend = BackendServiceCallManager::instance()) {
        auto alive = _lifetime.Watch();
        // The handlers only store the replies. BootAbTests reads them much later and applies test
        // content if both have come by then; it doesn't wait for them.
        backend->AddAuxiliaryDataHandler("testUrls", [this, alive](const Engine::Json& value) {
            if (alive)
                _testUrlsData = value;
        });
        backend->AddAuxiliaryDataHandler("testGroups", [this, alive](const Engine::Json& value) {
            if (alive)
                _testGroupsData = value;
        });
    }
    // 9. Server time.
    Step("step 9: server time");
    if (UnixTimerService* unix = UnixTimerService::instance())
        unix->Initialize();
    co_return;
}

Engine::Routine Preloader::BootAdvertisingId() {
    // 10. The advertising id.
    Step("step 10: advertising id");
    // Made before the request, so an answer given at once counts.
    auto cached = std::make_shared<Engine::Event<>>();
    const Engine::EventWait answered = Engine::WaitForEvent(*cached);
    // The bool result is ignored: any answer ends the wait, so a refused or unavailable id doesn't
    // hold up the boot. The event is shared with the callback, which keeps it valid however late
    // the answer comes.
    PlayerID::CacheAdvertisingID([cached](bool) { cached->Invoke(); });
    co_yield answered;
}

Engine::Routine Preloader::BootPlayerId() {
    // 11. A first connectivity result.
    if (!ConnectionTester::isConnected()) {
        Step("step 11: waiting for a connectivity result");
        // The wait is made before polling starts, so a result raised at once isn't missed. Any
        // status update ends it, including "not connected", and the boot then carries on offline.
        const Engine::EventWait arrived = Engine::WaitForEvent(ConnectionTester::OnConnectionStatusUpdate);
        ConnectionTester::StartConnectionPolling();
        co_yield arrived;
    }
    Step(std::string("step 11: connected: ") + (ConnectionTester::isConnected() ? "yes" : "no"));
    // 12. The build's sources and the player id.
    BootAssets::SetConfigName("BuildConfig");
    bootState().playerId = PlayerID::GetPlayerID();
}

Engine::Routine Preloader::BootMinimumSpec() {
    // 13. Minimum device spec.
    Step("step 13: minimum device spec");
    // Runs as a routine of its own and reports back through the flag, which it raises on each of
    // its exits, including the early one where the check is skipped.
    StartRoutine(CheckDeviceMinimumSpecs());
    const Engine::Wait specsChecked = UntilBootFlags([this] { return _isCheckDeviceMinimumSpecsDone; });
    co_yield specsChecked;
}

Engine::Routine Preloader::BootServerMetadata() {
    // 14. Server metadata, not waited for. The state outlives this preloader.
    std::shared_ptr<BootState> state = _boot->sharedState();
    if (auto* backend = BackendServiceCallManager::instance()) {
        auto alive = _lifetime.Watch();
        backend->GetServerMetadata(
            [this, alive, state](const Engine::Json& reply) {
                std::string version = "???";
                if (reply.is_object() && reply.contains("serverVersion"))
                    version = reply["serverVersion"].is_string() ? reply["serverVersion"].get<std::string>()
                                                                 : reply["serverVersion"].dump();
                state->serverMetadata = version;
                // The web shop's root comes with the metadata.
                Moorfield::Services::ExternalPayment::Extensions::XsollaApis::ApplyServerMetadata(reply);
                if (alive)
                    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " OnGetServerMetaData");
            },
            [state](const BackendError&) { state->serverMetadata = "???"; });
    } else {
        state->serverMetadata = "???";
    }
    co_return;
}

Engine::Routine Preloader::BootSeasonIndex() {
    // 15. The season index (the sources read the preference).
    auto* backend = BackendServiceCallManager::instance();
    if (ConnectionTester::isConnected() && backend) {
        Step("step 15: season index");
        auto alive = _lifetime.Watch();
        backend->GetUserSeasonIndex(
            [this, alive](const Engine::Json& reply) {
                // Only an integer is stored; a missing key, a text or a value such as 3.0 leaves
                // the cached index in place. The preference is written even if the preloader has
                // gone, as that needs no member.
                if (reply.is_object() && reply.contains("seasonIndex") &&
                    reply["seasonIndex"].is_number_integer())
                    Engine::Prefs::SetInt("SeasonIndex", reply["seasonIndex"].get<int32_t>());
                if (alive)
                    RaiseBootFlag(_remoteSeasonIndexCheckComplete);
            },
            [this, alive](const BackendError&) {
                // An error raises the flag as well. Without this a failed request would leave the
                // step waiting and the boot stuck.
                if (alive)
                    RaiseBootFlag(_remoteSeasonIndexCheckComplete);
            });
    } else {
        Step("step 15: offline, keeping the cached season index");
        RaiseBootFlag(_remoteSeasonIndexCheckComplete);
    }
    const Engine::Wait seasonIndexChecked =
        UntilBootFlags([this] { return _remoteSeasonIndexCheckComplete; });
    co_yield seasonIndexChecked;
}

Engine::Routine Preloader::BootAssetBundles() {
    // 16. The asset version and the asset chain.
    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " Getting AssetVersion");
    Step("step 16: asset version");
    if (auto* backend = BackendServiceCallManager::instance()) {
        auto alive = _lifetime.Watch();
        // Needs the playerId set by BootPlayerId. Success and most failures both lead to
        // StartAssetManager, so a backend error alone doesn't stop the boot from trying to load
        // assets.
        backend->GetAssetVersion(
            bootState().playerId,
            [this, alive](const Engine::Json& reply) {
                if (!alive)
                    return;
                std::string version;
                if (reply.is_object() && reply.contains("assetVersion"))
                    version = reply["assetVersion"].is_string() ? reply["assetVersion"].get<std::string>()
                                                                : reply["assetVersion"].dump();
                OnAssetVersionReceived(version);
            },
            [this, alive](const BackendError& error) {
                if (!alive)
                    return;
                // Maintenance blocks only a device that has no downloaded assets to run on. On
                // that path the asset manager isn't started here, so _assetManagerComplete stays
                // down and this step keeps waiting behind the dialog. With earlier assets the boot
                // goes on.
                if (error.errorType == BackendError::BackendErrorTypeKey::MAINTENANCE_MODE &&
                    !BootAssets::HaveAssetsBeenPreviouslyDownloaded()) {
                    ShowGameBlockingMaintenanceModeErrorDialog();
                    return;
                }
                StartAssetManager("");
            });
    } else {
        StartAssetManager("");
    }
    const Engine::Wait bundlesLoaded = UntilBootFlags([this] { return _assetManagerComplete; });
    co_yield bundlesLoaded;
}

Engine::Routine Preloader::BootAssetsLoaded() {
    // 17. Assets loaded: the save may load while the content is checked.
    bootState().Raise(bootState().assetsLoaded);
    co_return;
}

Engine::Routine Preloader::BootCompatibility() {
    // Content and client must agree.
    Step("step 17: bundles loaded, checking content compatibility");
    // The remote configuration is read when the check asks: it may come up while the check waits.
    Moorfield::Core::RemoteSettingsReader remote;
    // Looks the service up on each call instead of capturing it. While there is none, it reports
    // "not fetched", and findSettings below reports no value.
    remote.hasFetched = [] {
        const auto* service = Services::RemoteConfig::RemoteConfigService::instance;
        return service != nullptr && service->HasFetchedConfigs();
    };
    remote.findSettings = [](const std::string& key) -> std::optional<Engine::Json> {
        const auto* service = Services::RemoteConfig::RemoteConfigService::instance;
        return service != nullptr ? service->FindSettings(key) : std::nullopt;
    };
    co_yield BootAssets::EnforceAssetAndClientCompability(
        bootState().assetVersion,
        [this](std::function<void()> onClosed) { ShowIncompatibleAssetDialog(std::move(onClosed)); },
        std::move(remote));
}

Engine::Routine Preloader::BootAbTests() {
    // 18. The save store: the step "save-loaded" before this one has it; a
    // controller's retry may still be loading it.
    Step("step 18: waiting for the save");
    {
        BootState& state = bootState();
        const Engine::Wait storeLoaded =
            UntilRaised(state.raised, [&state] { return state.genericStoreLoaded; });
        co_yield storeLoaded;
    }
    // Gives up one frame between the save's arrival and the test content.
    co_yield nullptr;
    // 19. A/B test content, only with both keys from the backend.
    if (_testUrlsData && _testGroupsData && !BootAssets::abTestsInitialized()) {
        Step("step 19: A/B test content");
        co_yield BootAssets::ApplyTests(BootAssets::BuildTestList(*_testUrlsData));
    }
    // Raised whether or not any test was applied: it tells waiters that the question is settled,
    // not that tests are active.
    bootState().Raise(bootState().abTestsSettled);
}

Engine::Routine Preloader::BootDataLoad() {
    // 20. The design data's load, which the services start follows.
    const Engine::Wait dataMayLoad =
        UntilBootFlags([this] { return _assetManagerInitialized && _gameFeaturesLoaded; });
    // The two conditions come from separate requests that can finish in either order, so both are
    // tested together.
    co_yield dataMayLoad;
    Step("step 20: loading the game data");
    // The load is started but not awaited, so this step ends while files are still coming in. The
    // handle is kept in _routines, and BootFinish reads the progress.
    if (DataManager* data = GameData())
        _routines.push_back(
            StartRoutine(data->LoadDataAsync(ServicesStart::BootConditions(_boot->sharedState()))));
}

void Preloader::OnAssetVersionReceived(const std::string& version) {
    bootState().assetVersion = version;
    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " OnAssetVersionReceivedHandler");
    StartAssetManager(version);
}

void Preloader::StartAssetManager(const std::string& versionOverride) {
    auto alive = _lifetime.Watch();
    BootAssets::Initialize(
        [this, alive] {
            if (alive)
                OnAssetManagerInitialized();
        },
        [this, alive](const AssetError& error) {
            if (alive)
                OnAssetError(error);
        },
        versionOverride);
}

void Preloader::OnAssetError(const AssetError& error) {
    ShowErrorDialog(BootError{KindOf(error), error.message});
}

// Starts the whole asset chain again from the asset manager. The flags raised before stay raised,
// and so does _wifiPopupAppeared, so the player isn't asked about Wi-Fi a second time.
void Preloader::RetryInitialisation() {
    canvasSortingOrder = _defaultCanvasSortingOrder;
    SetDialogInactive();
    StartAssetManager("");
}

void Preloader::OnAssetManagerInitialized() {
    RaiseBootFlag(_assetManagerInitialized);
    // Replaces the version received from the backend with the one the asset manager really uses;
    // BootCompatibility checks against this value.
    bootState().assetVersion = BootAssets::GetOnlineAssetVersion();
    Step("asset manager ready");
    AssetManagerDownloadSize();
}

void Preloader::AssetManagerDownloadSize() {
    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " AssetManagerDownloadSize");
    auto alive = _lifetime.Watch();
    BootAssets::GetBytesToDownload(
        [this, alive](int64_t size) {
            if (alive)
                DownloadWithPermission(size);
        },
        [this, alive](const AssetError&) {
            if (alive)
                ShowDownloadAssetsErrorDialog();
        });
}

void Preloader::DownloadWithPermission(int64_t size) {
    BugSnagHelper::LogBreadCrumb("[" + _bugSnagTag + "] DownloadWithPermission Started");
    // Stored before the downloads start because the progress callback divides its cases by it.
    _totalBytes = size;
    InitializeLoadingBars(size);
    // The popup appears once per preloader, and only if there is something to fetch. A size of 0
    // begins at once; a first size of 5,000,000 shows the popup and holds the download; after a
    // retry the same size begins at once, as the popup has been seen.
    if (size < 1 || _wifiPopupAppeared) {
        _beginDownloading = true;
    } else {
        _beginDownloading = false;
        _wifiPopupAppeared = true;
        ShowWifiRecommendationPopup();
    }
    auto alive = _lifetime.Watch();
    // Called even while permission is pending. The last callback is the gate: it yields frame by
    // frame until BeginAssetBundleDownload sets _beginDownloading, and also ends when the
    // preloader goes, testing the watch before the member.
    BootAssets::DoDownloads(
        [this, alive] {
            if (!alive)
                return;
            BugSnagHelper::LogBreadCrumb(_bugSnagTag +
                                         " OnAssetManagerDownloaded. DownloadWithPermission Done");
            StartRoutine(LoadAssetBundles());
        },
        [this, alive](const AssetError& error) {
            if (alive)
                OnAssetError(error);
        },
        [this, alive](int64_t bytes) {
            if (!alive)
                return;
            if (_totalBytes < 1)
                SetLoadingBarsEmpty();
            else
                UpdateLoadingBars(bytes);
        },
        [this, alive]() -> Engine::Routine {
            while (alive && !_beginDownloading)
                co_yield nullptr;
        });
}

void Preloader::BeginAssetBundleDownload() {
    if (_wifiDialog && _wifiDialog->node())
        _wifiDialog->node()->SetActive(false);
    _beginDownloading = true;
    _wifiPopupOnScreen = false;
}

Engine::Routine Preloader::LoadAssetBundles() {
    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " LoadAssetBundles Started");
    auto alive = _lifetime.Watch();
    // Walks a copy, since the loop is suspended at each load and a change to the shared list
    // meanwhile would invalidate the iteration. Bundles load one after another, in list order.
    for (const std::string& name : std::vector<std::string>(bootState().bundlesToLoad)) {
        // Shared with the error callback, which may run while this routine is suspended. A failure
        // shows the dialog but doesn't end the loop, so the remaining bundles are still tried.
        auto failed = std::make_shared<bool>(false);
        Engine::RoutineHandle load =
            BootAssets::LoadBundle(name, {}, [this, alive, failed](const AssetError& error) {
                *failed = true;
                if (alive)
                    OnAssetError(error);
            });
        co_yield load;
        if (!*failed)
            Step("bundle loaded: " + name);
    }
    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " LoadAssetBundles Done");
    // Means every listed bundle has been tried, not that each is loaded. BootSceneMain therefore
    // asks for the bundles it needs itself.
    RaiseBootFlag(_assetManagerComplete);
    SetLoadingBarsFull();
}

Engine::Routine Preloader::CheckDeviceMinimumSpecs() {
    const bool forceRam = Engine::Prefs::GetInt("forceFailRamCheck", 0) == 1;
    const bool forceGraphics = Engine::Prefs::GetInt("forceFailGraphicsDeviceCheck", 0) == 1;
    std::string version = clientVersion                  ? clientVersion()
                          : ApplicationVersion::instance ? ApplicationVersion::instance->version()
                                                         : std::string();
    const std::string last = Engine::Prefs::GetString("clientVersionOfLastMinimumSpecCheck", "0.0");
    // The check runs once per newer client version. With "1.4.0" against the default "0.0" the
    // result is 1 and it runs; on the next launch "1.4.0" equals the stored text, the result is 0
    // and it is skipped. Either force preference overrides this.
    if (!forceRam && !forceGraphics && CompareClientVersions(version, last) <= 0) {
        RaiseBootFlag(_isCheckDeviceMinimumSpecsDone);
        co_return;
    }
    // Stored before any dialog opens, so a player who quits at the warning isn't warned again by
    // the same version.
    Engine::Prefs::SetString("clientVersionOfLastMinimumSpecCheck", version);
    Engine::Prefs::Save();
    if (forceRam || !MinimumSpecUtility::IsSystemRamSufficient()) {
        // A forced failure works once: the preference is cleared and saved before the dialog, or
        // each later launch would fail again.
        Engine::Prefs::SetInt("forceFailRamCheck", 0);
        Engine::Prefs::Save();
        _insufficientRamDialogBodyFormatted = Engine::FormatComposite(
            _insufficientRamDialogBody, {Engine::FormatArg(MinimumSpecConstants::MINIMUM_RAM_MB)});
        ShowErrorDialog(BootError{ErrorKind::InsufficientMemory, "insufficient memory"});
        const Engine::Wait closed = UntilBootFlags([this] { return _closedInsufficientRamDialog; });
        // A warning, not a stop: once the dialog is closed the boot continues with the graphics
        // check, so a device can get both dialogs in turn.
        co_yield closed;
    }
    if (!MinimumSpecUtility::IsSystemGraphicsDeviceSufficient() || forceGraphics) {
        Engine::Prefs::SetInt("forceFailGraphicsDeviceCheck", 0);
        Engine::Prefs::Save();
        _insufficientGraphicsDeviceDialogBodyFormatted = Engine::FormatComposite(
            _insufficientGraphicsDeviceDialogBody, {Engine::FormatArg(std::string("3.0"))});
        ShowErrorDialog(BootError{ErrorKind::InsufficientGraphicsDevice, "insufficient graphics device"});
        const Engine::Wait closed =
            UntilBootFlags([this] { return _closedInsufficientGraphicsDeviceDialog; });
        co_yield closed;
    }
    RaiseBootFlag(_isCheckDeviceMinimumSpecsDone);
}

Engine::Routine Preloader::BootSceneMain() {
    DataManager* data = GameData();
    // Started alongside this step and not awaited; the wait below needs only the texts, not the
    // finished services.
    if (data)
        _routines.push_back(StartRoutine(ServicesStart::Run(data->shared())));
    // Polled: the data manager raises no event when its texts are in.
    co_yield Engine::WaitForCondition{[] {
        DataManager* d = GameData();
        return d && d->isLocalizationInitialized();
    }};
    Step("texts ready");
    _routines.push_back(StartRoutine(TipsSequence([this] { return _exitTips; })));
    // Polled: the asset manager raises no event per bundle (they are in
    // already, unless one failed to load).
    co_yield Engine::WaitForCondition{[this] {
        return BootBundlesOfGeneratorLoaded(bootState(), "prefabs") &&
               BootAssets::IsBundleLoaded("materials");
    }};
    Step("loading the scene Main");
    InitializeLoadingBars(0);
    // Made before LoadScene so the event can't slip past, and filtered by name so another scene's
    // load doesn't end the wait.
    const Engine::EventWait mainLoaded = Engine::WaitForEvent(
        Engine::SceneManager::sceneLoaded(), [](const std::string& scene) { return scene == "Main"; });
    // The scene is built at the end of this frame.
    Engine::SceneManager::LoadScene("Main");
    co_yield mainLoaded;
    UpdateLoadingBars(1.0f, "Eating Ravioli...");
    SetLoadingBarsFull();
    bootState().Raise(bootState().sceneLoaded);
}

Engine::Routine Preloader::BootFinish() {
    FinishLoading = false;
    Step("scene Main loaded, waiting for the game controller");
    bool introWasActive = false;
    const BootState& state = bootState();
    // Polled each frame because the exit depends on three values at once and the loading bar has
    // to move meanwhile. An active intro holds the loop even when the controller is ready.
    while (true) {
        if (state.controllerInitialized && !state.introActive && _assetManagerComplete)
            break;
        if (state.introActive)
            introWasActive = true;
        if (_assetManagerComplete) {
            // The test for more than 0 files avoids a division by zero, and the casts keep the
            // fraction: 30 of 120 files gives 0.25, where integers would give 0.
            if (DataManager* data = GameData(); data && data->totalFilesLoading() > 0)
                UpdateLoadingBars(float(data->currentFilesLoaded()) / float(data->totalFilesLoading()),
                                  data->loadStage());
        }
        co_yield nullptr;
    }
    co_yield AutoSignInOnBoot();
    co_yield nullptr;  // the engine lets unreferenced assets go
    // After an intro the fade and both pauses are skipped, since the intro already covered the
    // transition.
    if (!introWasActive) {
        co_yield Engine::WaitForSeconds{0.5};
        _exitTips = true;
        // Alpha lost per second. A fade time of 0.5 gives 2, so a frame of 0.1 s takes off 0.2. A
        // time of 0 or less would divide badly, so 1000 is used, which ends the fade within a
        // frame of 1 ms or more.
        const double rate = _crossFadeTime > 0 ? 1.0 / _crossFadeTime : 1000.0;
        float alpha = 1;
        while (alpha > 0) {
            alpha = float(alpha - rate * Engine::Time::deltaTime());
            // Alpha can step below 0 on the last frame, so the canvas gets the clamped value while
            // the loop tests the raw one.
            canvasAlpha = std::max(alpha, 0.0f);
            co_yield nullptr;
        }
        co_yield Engine::WaitForSeconds{0.5};
    }
    // Set again for the intro path, which skipped the assignment above; otherwise the tips routine
    // would not be told to stop.
    _exitTips = true;
    BugSnagHelper::LogBreadCrumb(_bugSnagTag + " launch completed");
    BugSnagHelper::MarkLaunchCompleted();
    // Set before onBootFinished so that the callback already sees the boot as finished. The node
    // is destroyed last, as the steps before it still use members.
    FinishLoading = true;
    if (onBootFinished)
        onBootFinished();
    Step("boot finished");
    if (node())
        Engine::Node::Destroy(node());
}

Engine::Routine Preloader::AutoSignInOnBoot() {
    if (s_HasAttemptedToSingInOnBoot)
        co_return;
    // Marked before any check, so an attempt that turns out to be offline or not allowed also
    // counts as the one attempt.
    s_HasAttemptedToSingInOnBoot = true;
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    // A stored id with no preference yet sets the preference to 1. noAuto below is then true, so
    // neither sign-in in this routine runs.
    if (!Engine::Prefs::HasKey("NO_AUTO_SIGN_IN") && !store.gameServicesID().empty()) {
        Engine::Prefs::SetInt("NO_AUTO_SIGN_IN", 1);
        Engine::Prefs::Save();
    }
    const bool noAuto =
        Engine::Prefs::HasKey("NO_AUTO_SIGN_IN") && Engine::Prefs::GetInt("NO_AUTO_SIGN_IN", 0) != 0;
    PlatformSyncService* sync = PlatformSyncService::instance();
    // Without the platform's game services there is nothing to sign in to.
    if (sync == nullptr)
        co_return;
    const bool connected = ConnectionTester::isConnected();
    // The save is already tied to the game services, so the sign-in is sent without callbacks and
    // the boot doesn't wait for it.
    if (store.loadDataUsingGameServiceID() && !noAuto && connected) {
        sync->AuthenticateWithGameServices(nullptr, nullptr);
        co_return;
    }
    if (sync->IsPlayerAuthenticated() || noAuto || store.loadDataUsingGameServiceID() || !connected)
        co_return;

    _exitTips = true;
    // Shared with the callbacks because the loop below can give up first; an answer after that
    // still finds a valid object.
    auto race = std::make_shared<SilentBootRaceHandler>(true);
    auto alive = _lifetime.Watch();
    auto signedIn = [race, alive](bool success) {
        PlatformSyncService* service = PlatformSyncService::instance();
        // Failure, a vanished service or a destroyed preloader releases the wait at once instead
        // of letting it run to the time limit. On success the race is handed on to the service.
        if (!alive || !success || service == nullptr) {
            race->StopWaitingForGameServices();
            return;
        }
        service->OnGameServicesAuthResponseReceivedHandler(true, nullptr, race);
    };
    sync->AuthenticateWithGameServices(
        [signedIn](bool success, const std::optional<std::string>& error) { signedIn(success && !error); },
        [signedIn](bool success, const std::string&) { signedIn(success); });
    double cooldown = 0;
    while (race->waitForGameServices) {
        co_yield Engine::WaitForNextFrame{};
        cooldown += Engine::Time::deltaTime();
        // The limit doesn't cut off a player who is choosing a save. Time keeps counting behind
        // the dialog, so if it closes after the limit has passed, the next test ends the wait.
        if (cooldown >= SILENT_SIGN_IN_SECONDS && !IsSaveSelectionDialogShowing())
            break;
    }
    Step("silent sign-in done");
}
